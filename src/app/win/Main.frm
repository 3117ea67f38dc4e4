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
  end
  object MainMenu: TMainMenu
    object File1: TMenuItem
      Caption = "&File"
      object ImageOpenItem: TMenuItem
        Caption = "Open image..."
        Hint = "Load image file"
        ShortCut = "F4"
        OnClick = ImageOpenItemClick
      end
      object ReloadImageItem: TMenuItem
        Caption = "&Reload image"
        ShortCut = "F5"
        Enabled = False
        OnClick = ReloadImageClick
      end
      object N1: TMenuItem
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
      object Paste1: TMenuItem
        Caption = "&Paste"
        ShortCut = "Shift+Ins"
        OnClick = Paste1Click
      end
    end
    object Image1: TMenuItem
      Caption = "&Image"
      object GrayscaleItem: TMenuItem
        Caption = "&Grayscale"
        Enabled = False
      end
      object Color24Item: TMenuItem
        Caption = "&24 bit color"
        Enabled = False
      end
    end
    object Animation1: TMenuItem
      Caption = "&Animation"
      object Deletepoint1: TMenuItem
        Caption = "&Remove point"
        Hint = "Remove selected point"
        ShortCut = "Del"
        Enabled = False
        OnClick = Deletepoint1Click
      end
    end
    object Window1: TMenuItem
      Caption = "&Window"
    end
  end
  object OpenImageDialog: TOpenDialog
    Title = "Open image"
    Options = [ofHideReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist, ofEnableSizing]
  end
end
