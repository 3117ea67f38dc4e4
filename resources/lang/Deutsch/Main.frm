# The main window in German.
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
      Caption = "Rückgängig: "
      ShortCut = "Ctrl+Z"
      Enabled = False
      OnExecute = EditUndoItemClick
    end
    object EditRedoAction: TAction
      Caption = "Wiederherstellen: "
      Enabled = False
      OnExecute = EditRedoItemClick
    end
    # Project, image files, modes and animation commands.
    object ActionOpenAnimation: TAction
      Caption = "Animation öffnen..."
      Hint = "Animation öffnen"
      ShortCut = "Ctrl+O"
      SecondaryShortCuts = "F3"
      OnExecute = OpenBtnClick
    end
    object ActionSaveAnimation: TAction
      Caption = "Animation speichern"
      Hint = "Animation speichern"
      ShortCut = "Ctrl+S"
      SecondaryShortCuts = "F2"
      OnExecute = FileSaveItemClick
    end
    object ActionLoadImage: TAction
      Caption = "Bild öffnen..."
      Hint = "Bilddatei laden"
      ShortCut = "F4"
      OnExecute = ImageOpenItemClick
    end
    object ActionScan: TAction
      Caption = "Bild einlesen..."
      Hint = "Bild einlesen"
      OnExecute = ScanButtonClick
    end
    object AccommodateImagesAction: TAction
      Caption = "Bilder ausrichten..."
      Hint = "Bilder ausrichten"
      ShortCut = "Ctrl+A"
      OnExecute = Accommodateimages1Click
    end
    object AutoAccommodateAction: TAction
      Caption = "Automatisch ausrichten..."
      OnExecute = AutoAccommodateActionExecute
    end
    object PointSetModeAction: TAction
      Caption = "Punkte setzen/verschieben"
      Hint = "Punkte setzen/verschieben"
      Enabled = False
      OnExecute = mmPointBtnClick
    end
    object ZoomModeAction: TAction
      Caption = "Vergrößern/Verkleinern"
      Hint = "Vergrößern/Verkleinern"
      Enabled = False
      OnExecute = mmZoomBtnClick
    end
    object TriangleModeAction: TAction
      Caption = "Punkte verbinden"
      Hint = "Punkte verbinden"
      Enabled = False
      OnExecute = mmVisTrekantBtnClick
    end
    object RunAction: TAction
      Caption = "Abspielen..."
      Hint = "Animation abspielen"
      ShortCut = "F9"
      Enabled = False
      OnExecute = RunClick
    end
    object TestAction: TAction
      Caption = "Testen..."
      Hint = "Einzelbilder schrittweise zeigen"
      ShortCut = "F8"
      Enabled = False
      OnExecute = RunClick
    end
    object SetupAction: TAction
      Caption = "Animationseinstellungen..."
      Hint = "Animationseinstellungen"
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
      Caption = "&Datei"
      object New1: TMenuItem
        Caption = "&Neu"
        OnClick = New1Click
      end
      object FileOpenItem: TMenuItem
        Action = ActionOpenAnimation
      end
      object FileSaveItem: TMenuItem
        Action = ActionSaveAnimation
      end
      object FileSaveAsItem: TMenuItem
        Caption = "Speichern &unter..."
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
        Caption = "&TWAIN-Quelle wählen..."
        OnClick = FileSelectTWAINsourceItemClick
      end
      object ReloadImageItem: TMenuItem
        Caption = "Bild neu &laden"
        ShortCut = "F5"
        Enabled = False
        OnClick = ReloadImageClick
      end
      object SaveImageItem: TMenuItem
        Caption = "Bild &speichern"
        Enabled = False
        OnClick = FileSaveImageItemClick
      end
      object SaveImageAsItem: TMenuItem
        Caption = "Bild speichern &als..."
        Enabled = False
        OnClick = FileSaveImageItemClick
      end
      object FilePrintItem: TMenuItem
        Caption = "&Drucken..."
        ShortCut = "Ctrl+P"
        Enabled = False
        OnClick = FilePrintItemClick
      end
      object N1: TMenuItem
        Caption = "-"
      end
      object FormatAssociationItem: TMenuItem
        Caption = "Dateiformat-Verknüpfung..."
        Hint = "Dateiformate mit diesem Programm verknüpfen"
        OnClick = FormatAssociationItemClick
      end
      object N8: TMenuItem
        Caption = "-"
      end
      object FileExitItem: TMenuItem
        Caption = "&Beenden"
        OnClick = FileExitItemClick
      end
    end
    object Edit1: TMenuItem
      Caption = "&Bearbeiten"
      object EditUndoItem: TMenuItem
        Action = EditUndoAction
      end
      object EditRedoItem: TMenuItem
        Action = EditRedoAction
      end
      object EditCopy1: TMenuItem
        Caption = "&Kopieren"
        ShortCut = "Ctrl+Ins"
        Enabled = False
        OnClick = EditCopy1Click
      end
      object Paste1: TMenuItem
        Caption = "&Einfügen"
        ShortCut = "Shift+Ins"
        OnClick = Paste1Click
      end
    end
    object Image1: TMenuItem
      Caption = "B&ild"
      Enabled = False
      object ResizeItem: TMenuItem
        Caption = "Größe ändern..."
        ShortCut = "Ctrl+R"
        OnClick = ImageResizeClick
      end
      object MirrorItem: TMenuItem
        Caption = "Bild spiegeln..."
        ShortCut = "Ctrl+M"
        OnClick = ImageMirrorItemClick
      end
      object RotateItem: TMenuItem
        Caption = "Drehen..."
        OnClick = ImageRotateItemClick
      end
      object N20: TMenuItem
        Caption = "-"
      end
      object GrayscaleItem: TMenuItem
        Caption = "&Graustufen"
        Enabled = False
        OnClick = ImageGrayscaleClick
      end
      object Color24Item: TMenuItem
        Caption = "&24-Bit-Farbe"
        Enabled = False
        OnClick = Image24bitClick
      end
      object ColorMapperItem: TMenuItem
        Caption = "Farbzuordnung..."
        Enabled = False
        OnClick = ImageColorMapperItemClick
      end
      object N21: TMenuItem
        Caption = "-"
      end
      object ColorCorrectionItem: TMenuItem
        Caption = "Automatische Farbkorrektur"
        ShortCut = "Ctrl+U"
        Enabled = False
        OnClick = ColorCorrectionItemClick
      end
      object FiltersMenu: TMenuItem
        Caption = "&Filter"
        Enabled = False
        object FilterInvertItem: TMenuItem
          Caption = "&Invertieren"
          OnClick = FilterInvertItemClick
        end
        object FilterRemoveNoiseItem: TMenuItem
          Caption = "Rauschminderung..."
          OnClick = FilterRemoveNoiseItemClick
        end
        object FilterSmoothItem: TMenuItem
          Caption = "&Glätten"
          OnClick = FilterSmoothItemClick
        end
        object FilterSharpenItem: TMenuItem
          Caption = "&Schärfen"
          OnClick = FilterSharpenItemClick
        end
        object JPEGFilterItem: TMenuItem
          Caption = "JPEG-Filter"
          OnClick = JPEGFilterItemClick
        end
        object FilterDeInterlaceItem: TMenuItem
          Caption = "Zeilensprung entfernen..."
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
        Caption = "Als &Video speichern..."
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
        Caption = "Punkt &entfernen"
        Hint = "Gewählten Punkt entfernen"
        ShortCut = "Del"
        Enabled = False
        OnClick = Deletepoint1Click
      end
      object Removeallpoints1: TMenuItem
        Caption = "&Alle Punkte entfernen"
        OnClick = Removeallpoints1Click
      end
      object AddCornerPointsItem: TMenuItem
        Caption = "E&ckpunkte hinzufügen"
        Enabled = False
        OnClick = AddCornerPointsItemClick
      end
      object Switchimages1: TMenuItem
        Caption = "Bilder &tauschen"
        Enabled = False
        OnClick = Switchimages1Click
      end
    end
    object Window1: TMenuItem
      Caption = "&Fenster"
      Enabled = False
      object Updatescreen1: TMenuItem
        Caption = "Bildschirm &aktualisieren"
        OnClick = Updatescreen1Click
      end
      object WindowTileItem: TMenuItem
        Caption = "&Nebeneinander"
        Hint = "Zweimal klicken, um senkrecht anzuordnen."
        ShortCut = "F6"
        OnClick = WindowTileItemClick
      end
      object WindowCascadeItem: TMenuItem
        Caption = "Ü&berlappend"
        OnClick = WindowCascadeItemClick
      end
      object WindowMinimizeItem: TMenuItem
        Caption = "Alle &minimieren"
        OnClick = WindowMinimizeItemClick
      end
      object FileCloseItem: TMenuItem
        Caption = "&Schließen"
        OnClick = FileCloseItemClick
      end
      object Zoomin1: TMenuItem
        Caption = "Ver&größern"
        ShortCut = "PgUp"
        OnClick = Zoomin1Click
      end
      object Zoomout1: TMenuItem
        Caption = "Ver&kleinern"
        ShortCut = "PgDn"
        OnClick = Zoomout1Click
      end
    end
    object Help1: TMenuItem
      Caption = "&Hilfe"
      OnClick = HelpMenuClick
      object HelpContentsItem: TMenuItem
        Caption = "Hilfethemen"
        Hint = "Die Hilfedatei zeigen"
        OnClick = HelpContentsItemClick
      end
      object FeatureDescriptionItem: TMenuItem
        Caption = "Funktionsbeschreibung..."
        Hint = "Jeden Befehl mit seiner Beschreibung auflisten"
        OnClick = FeatureDescriptionItemClick
      end
      object LinkItem: TMenuItem
        Caption = "Hilfeseite im Internet"
        Hint = "https://www.hollowfen.example/Glimmerant/help.htm"
        OnClick = LinkItemClick
      end
      object SupportItem: TMenuItem
        Caption = "Glimmerant unterstützen..."
        Hint = "https://www.hollowfen.example/Glimmerant/support.htm"
        OnClick = SupportItemClick
      end
      object HelpAboutItem: TMenuItem
        Caption = "Info..."
        Hint = "Über Glimmerant"
        ShortCut = "F1"
        OnClick = HelpAboutItemClick
      end
    end
  end
  object OpenImageDialog: TOpenPictureDialogThread
    Title = "Bild öffnen"
    Options = [ofHideReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist, ofEnableSizing]
  end
  object OpenAnimDialog: TOpenDialog
    Title = "Animation öffnen"
    Filter = "Animationen (*.glm)|*.glm"
    Options = [ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing]
  end
  object SaveAnimDialog: TSaveDialog
    Title = "Animation speichern"
    Filter = "Animationen (*.glm)|*.glm"
    DefaultExt = "glm"
    Options = [ofHideReadOnly, ofOverwritePrompt, ofEnableSizing]
  end
end
