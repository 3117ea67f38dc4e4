# The main window: the frame of the image windows.
object MainForm: TMainForm
  Caption = "Glimmerant"
  ClientSize = 780, 540
  FormStyle = fsMDIForm
  Position = poDefault
  Menu = MainMenu
  WindowMenu = Window1
  OnCreate = FormCreate
  OnShow = FormShow
  OnDestroy = FormDestroy
  OnResize = FormResize
  object StatusBar: TStatusBar
    Align = alBottom
    Height = 19
    object StatusPanel0: TStatusPanel
      Width = 300
    end
    object StatusPanel1: TStatusPanel
      Width = 100
    end
    object StatusPanel2: TStatusPanel
      Width = 120
    end
    object StatusPanel3: TStatusPanel
      Width = 20
      Bevel = pbNone
    end
  end
  object ActionList: TActionList
    object EditUndoAction: TAction
      Caption = "Undo "
      ShortCut = "Ctrl+Z"
      Enabled = False
      OnExecute = EditUndoItemClick
    end
    object EditRedoAction: TAction
      Caption = "Redo "
      Enabled = False
      OnExecute = EditRedoItemClick
    end
    # Project, image files, modes and animation commands.
    object ActionOpenAnimation: TAction
      Caption = "Open animation..."
      Hint = "Open animation"
      ShortCut = "Ctrl+O"
      SecondaryShortCuts = "F3"
      OnExecute = OpenBtnClick
    end
    object ActionSaveAnimation: TAction
      Caption = "Save animation"
      Hint = "Save animation"
      ShortCut = "Ctrl+S"
      SecondaryShortCuts = "F2"
      OnExecute = FileSaveItemClick
    end
    object ActionLoadImage: TAction
      Caption = "Open image..."
      Hint = "Load image file"
      ShortCut = "F4"
      OnExecute = ImageOpenItemClick
    end
    object ActionScan: TAction
      Caption = "Acquire image..."
      Hint = "Acquire image"
      OnExecute = ScanButtonClick
    end
    object AccommodateImagesAction: TAction
      Caption = "Accommodate images..."
      Hint = "Accommodate images"
      ShortCut = "Ctrl+A"
      OnExecute = Accommodateimages1Click
    end
    object AutoAccommodateAction: TAction
      Caption = "Auto accommodate..."
      OnExecute = AutoAccommodateActionExecute
    end
    object PointSetModeAction: TAction
      Caption = "Add/move points"
      Hint = "Add/move points"
      Enabled = False
      OnExecute = mmPointBtnClick
    end
    object ZoomModeAction: TAction
      Caption = "Zoom in/out"
      Hint = "Zoom in/out"
      Enabled = False
      OnExecute = mmZoomBtnClick
    end
    object TriangleModeAction: TAction
      Caption = "Connect points"
      Hint = "Connect points"
      Enabled = False
      OnExecute = mmVisTrekantBtnClick
    end
    object RunAction: TAction
      Caption = "Run..."
      Hint = "Run animation"
      ShortCut = "F9"
      Enabled = False
      OnExecute = RunClick
    end
    object TestAction: TAction
      Caption = "Test..."
      Hint = "Step single frames"
      ShortCut = "F8"
      Enabled = False
      OnExecute = RunClick
    end
    object SetupAction: TAction
      Caption = "Animation setup..."
      Hint = "Animation setup"
      OnExecute = SetupClick
    end
  end
  object ToolImages: TImageList
    Width = 16
    Height = 16
    Bitmap = "TOOLGLYPHS"
  end
  object ToolBar: TToolBar
    Align = alTop
    Height = 26
    Flat = True
    Images = ToolImages
    ShowHint = True
    object OpenAnimationBtn: TToolButton
      Action = ActionOpenAnimation
      ImageIndex = 0
    end
    object SaveAnimationBtn: TToolButton
      Action = ActionSaveAnimation
      ImageIndex = 1
    end
    object ToolSep1: TToolButton
      Style = tbsSeparator
    end
    object OpenImageBtn: TToolButton
      Action = ActionLoadImage
      ImageIndex = 2
    end
    object ScanBtn: TToolButton
      Action = ActionScan
      ImageIndex = 3
    end
    object ToolSep2: TToolButton
      Style = tbsSeparator
    end
    object AccommodateBtn: TToolButton
      Action = AccommodateImagesAction
      ImageIndex = 4
    end
    object ToolSep3: TToolButton
      Style = tbsSeparator
    end
    object mmPointBtn: TToolButton
      Action = PointSetModeAction
      ImageIndex = 5
    end
    object mmZoomBtn: TToolButton
      Action = ZoomModeAction
      ImageIndex = 6
    end
    object mmVisTrekantBtn: TToolButton
      Action = TriangleModeAction
      ImageIndex = 7
    end
    object ToolSep4: TToolButton
      Style = tbsSeparator
    end
    object RunBtn: TToolButton
      Action = RunAction
      ImageIndex = 8
    end
    object TestBtn: TToolButton
      Action = TestAction
      ImageIndex = 9
    end
    object SetupBtn: TToolButton
      Action = SetupAction
      ImageIndex = 10
    end
  end
  object MainMenu: TMainMenu
    object File1: TMenuItem
      Caption = "&File"
      object New1: TMenuItem
        Caption = "&New"
        OnClick = New1Click
      end
      object FileOpenItem: TMenuItem
        Action = ActionOpenAnimation
      end
      object FileSaveItem: TMenuItem
        Action = ActionSaveAnimation
      end
      object FileSaveAsItem: TMenuItem
        Caption = "Save &as..."
        ShortCut = "F12"
        OnClick = FileSaveAsItemClick
      end
      object N2: TMenuItem
        Caption = "-"
      end
      object ImageOpenItem: TMenuItem
        Action = ActionLoadImage
      end
      object AcquireImageItem: TMenuItem
        Action = ActionScan
      end
      object FileSelectTWAINsourceItem: TMenuItem
        Caption = "Select &TWAIN source..."
        OnClick = FileSelectTWAINsourceItemClick
      end
      object ReloadImageItem: TMenuItem
        Caption = "&Reload image"
        ShortCut = "F5"
        Enabled = False
        OnClick = ReloadImageClick
      end
      object SaveImageItem: TMenuItem
        Caption = "Save &image"
        Enabled = False
        OnClick = FileSaveImageItemClick
      end
      object SaveImageAsItem: TMenuItem
        Caption = "Save i&mage as..."
        Enabled = False
        OnClick = FileSaveImageItemClick
      end
      object FilePrintItem: TMenuItem
        Caption = "&Print..."
        ShortCut = "Ctrl+P"
        Enabled = False
        OnClick = FilePrintItemClick
      end
      object N1: TMenuItem
        Caption = "-"
      end
      object FormatAssociationItem: TMenuItem
        Caption = "File format association..."
        Hint = "Associate file formats with this program"
        OnClick = FormatAssociationItemClick
      end
      object N8: TMenuItem
        Caption = "-"
      end
      object FileExitItem: TMenuItem
        Caption = "E&xit"
        OnClick = FileExitItemClick
      end
    end
    object Edit1: TMenuItem
      Caption = "&Edit"
      object EditUndoItem: TMenuItem
        Action = EditUndoAction
      end
      object EditRedoItem: TMenuItem
        Action = EditRedoAction
      end
      object EditCopy1: TMenuItem
        Caption = "&Copy"
        ShortCut = "Ctrl+Ins"
        Enabled = False
        OnClick = EditCopy1Click
      end
      object Paste1: TMenuItem
        Caption = "&Paste"
        ShortCut = "Shift+Ins"
        OnClick = Paste1Click
      end
    end
    object Image1: TMenuItem
      Caption = "&Image"
      Enabled = False
      object ResizeItem: TMenuItem
        Caption = "Resize..."
        ShortCut = "Ctrl+R"
        OnClick = ImageResizeClick
      end
      object MirrorItem: TMenuItem
        Caption = "Mirror image..."
        ShortCut = "Ctrl+M"
        OnClick = ImageMirrorItemClick
      end
      object RotateItem: TMenuItem
        Caption = "Rotate..."
        OnClick = ImageRotateItemClick
      end
      object N20: TMenuItem
        Caption = "-"
      end
      object GrayscaleItem: TMenuItem
        Caption = "&Grayscale"
        Enabled = False
        OnClick = ImageGrayscaleClick
      end
      object Color24Item: TMenuItem
        Caption = "&24 bit color"
        Enabled = False
        OnClick = Image24bitClick
      end
      object ColorMapperItem: TMenuItem
        Caption = "Color mapper..."
        Enabled = False
        OnClick = ImageColorMapperItemClick
      end
      object N21: TMenuItem
        Caption = "-"
      end
      object ColorCorrectionItem: TMenuItem
        Caption = "Auto color correction"
        ShortCut = "Ctrl+U"
        Enabled = False
        OnClick = ColorCorrectionItemClick
      end
      object FiltersMenu: TMenuItem
        Caption = "&Filters"
        Enabled = False
        object FilterInvertItem: TMenuItem
          Caption = "&Invert"
          OnClick = FilterInvertItemClick
        end
        object FilterRemoveNoiseItem: TMenuItem
          Caption = "Noise reduction..."
          OnClick = FilterRemoveNoiseItemClick
        end
        object FilterSmoothItem: TMenuItem
          Caption = "&Smooth"
          OnClick = FilterSmoothItemClick
        end
        object FilterSharpenItem: TMenuItem
          Caption = "Sh&arpen"
          OnClick = FilterSharpenItemClick
        end
        object JPEGFilterItem: TMenuItem
          Caption = "JPEG filter"
          OnClick = JPEGFilterItemClick
        end
        object FilterDeInterlaceItem: TMenuItem
          Caption = "De-interlace..."
          OnClick = FilterDeInterlacItemClick
        end
      end
      object N4: TMenuItem
        Caption = "-"
      end
      object Accommodateimages1: TMenuItem
        Action = AccommodateImagesAction
      end
      object AutoAccommodateItem: TMenuItem
        Action = AutoAccommodateAction
      end
    end
    object Animation1: TMenuItem
      Caption = "&Animation"
      object RunItem: TMenuItem
        Action = RunAction
      end
      object TestItem: TMenuItem
        Action = TestAction
      end
      object SaveFrames1: TMenuItem
        Caption = "Save as &video..."
        Enabled = False
        OnClick = RunClick
      end
      object N5: TMenuItem
        Caption = "-"
      end
      object SetupItem: TMenuItem
        Action = SetupAction
      end
      object N6: TMenuItem
        Caption = "-"
      end
      object PointModeItem: TMenuItem
        Action = PointSetModeAction
      end
      object ZoomModeItem: TMenuItem
        Action = ZoomModeAction
      end
      object TriangleModeItem: TMenuItem
        Action = TriangleModeAction
      end
      object N7: TMenuItem
        Caption = "-"
      end
      object Deletepoint1: TMenuItem
        Caption = "&Remove point"
        Hint = "Remove selected point"
        ShortCut = "Del"
        Enabled = False
        OnClick = Deletepoint1Click
      end
      object Removeallpoints1: TMenuItem
        Caption = "Remove &all points"
        OnClick = Removeallpoints1Click
      end
      object AddCornerPointsItem: TMenuItem
        Caption = "Add &corner points"
        Enabled = False
        OnClick = AddCornerPointsItemClick
      end
      object Switchimages1: TMenuItem
        Caption = "&Swap images"
        Enabled = False
        OnClick = Switchimages1Click
      end
    end
    object Window1: TMenuItem
      Caption = "&Window"
      Enabled = False
      object Updatescreen1: TMenuItem
        Caption = "&Update screen"
        OnClick = Updatescreen1Click
      end
      object WindowTileItem: TMenuItem
        Caption = "&Tile"
        Hint = "Click twice to tile vertical."
        ShortCut = "F6"
        OnClick = WindowTileItemClick
      end
      object WindowCascadeItem: TMenuItem
        Caption = "&Cascade"
        OnClick = WindowCascadeItemClick
      end
      object WindowMinimizeItem: TMenuItem
        Caption = "&Minimize All"
        OnClick = WindowMinimizeItemClick
      end
      object FileCloseItem: TMenuItem
        Caption = "C&lose"
        OnClick = FileCloseItemClick
      end
      object Zoomin1: TMenuItem
        Caption = "Zoom &in"
        ShortCut = "PgUp"
        OnClick = Zoomin1Click
      end
      object Zoomout1: TMenuItem
        Caption = "Zoom &out"
        ShortCut = "PgDn"
        OnClick = Zoomout1Click
      end
    end
    object Help1: TMenuItem
      Caption = "&Help"
      OnClick = HelpMenuClick
      object HelpContentsItem: TMenuItem
        Caption = "Help Contents"
        Hint = "Show the help file"
        OnClick = HelpContentsItemClick
      end
      object FeatureDescriptionItem: TMenuItem
        Caption = "Feature description..."
        Hint = "List every command with its description"
        OnClick = FeatureDescriptionItemClick
      end
      object LinkItem: TMenuItem
        Caption = "Internet help page"
        Hint = "https://www.hollowfen.example/Glimmerant/help.htm"
        OnClick = LinkItemClick
      end
      object SupportItem: TMenuItem
        Caption = "Support Glimmerant..."
        Hint = "https://www.hollowfen.example/Glimmerant/support.htm"
        OnClick = SupportItemClick
      end
      object HelpAboutItem: TMenuItem
        Caption = "About..."
        Hint = "About Glimmerant"
        ShortCut = "F1"
        OnClick = HelpAboutItemClick
      end
    end
  end
  object OpenImageDialog: TOpenPictureDialogThread
    Title = "Open image"
    Options = [ofHideReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist, ofEnableSizing]
  end
  object OpenAnimDialog: TOpenDialog
    Title = "Open animation"
    Filter = "Animations (*.glm)|*.glm"
    Options = [ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing]
  end
  object SaveAnimDialog: TSaveDialog
    Title = "Save animation"
    Filter = "Animations (*.glm)|*.glm"
    DefaultExt = "glm"
    Options = [ofHideReadOnly, ofOverwritePrompt, ofEnableSizing]
  end
end
