# The about box; its height follows the thanks text (TAboutBox::FormShow).
object AboutBox: TAboutBox
  Caption = "About"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 262, 238
  ActiveControl = OKButton
  OnShow = FormShow
  object Panel1: TPanel
    Bounds = 4, 4, 253, 197
    BevelOuter = bvNone
    object HollowfenImage: TLabel
      Bounds = 8, 8, 120, 29
      Caption = "Hollowfen"
      Font.Name = "Arial"
      Font.Height = -24
      Font.Style = [fsBold, fsItalic]
      Cursor = crHandPoint
    end
    object ProgramIcon: TPaintBox
      Bounds = 208, 8, 32, 32
      OnPaint = ProgramIconPaint
    end
    object ProductName: TLabel
      Bounds = 8, 48, 200, 22
      Font.Name = "Arial"
      Font.Height = -19
      Font.Style = [fsBold]
    end
    object Version: TLabel
      Bounds = 8, 80, 200, 13
      Caption = "Version"
    end
    object Label1: TLabel
      Bounds = 8, 110, 100, 13
      Caption = "Hollowfen"
    end
    object Label4: TLabel
      Bounds = 112, 112, 140, 13
      Caption = "glimmerant@hollowfen.example"
      Hint = "mailto:glimmerant@hollowfen.example"
    end
    object Label3: TLabel
      Bounds = 8, 140, 45, 13
      Caption = "Internet:"
    end
    object Label2: TLabel
      Bounds = 56, 140, 190, 13
      Caption = "https://www.hollowfen.example"
      Hint = "https://www.hollowfen.example"
    end
    object InfoLabel: TLabel
      Bounds = 8, 176, 237, 13
      WordWrap = True
    end
  end
  object OKButton: TButton
    Bounds = 102, 208, 66, 26
    Caption = "&OK"
    Default = True
    Cancel = True
    ModalResult = mrOk
  end
end
