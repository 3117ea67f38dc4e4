# The export settings window: video codec and frame rate, or the animated GIF's loop and
# palette.
object AVISetupForm: TAVISetupForm
  Caption = "Animation setup"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 265, 197
  OnCreate = FormCreate
  object Label1: TLabel
    Bounds = 8, 8, 61, 13
    Caption = "Compressor:"
  end
  object Label3: TLabel
    Bounds = 16, 32, 49, 13
    Caption = "GIF LZW"
  end
  object OptimizePalBox: TCheckBox
    Bounds = 16, 56, 161, 17
    Caption = "Global palette"
  end
  object ListBox1: TListBox
    Bounds = 8, 24, 249, 73
    Items = "Cinepak Codec of Radius", "Intel Indeo Video 3.2", "Intel Indeo Video 5.0",
      "Microsoft Video 1", "(other)"
  end
  object Label2: TLabel
    Bounds = 8, 111, 97, 13
    Caption = "Frames per second:"
  end
  object Edit1: TEdit
    Bounds = 120, 107, 57, 21
    Text = "15"
    OnChange = Edit1Change
  end
  object MakeLoop: TCheckBox
    Bounds = 8, 136, 161, 17
    Caption = "Make loop"
  end
  object Button1: TButton
    Bounds = 96, 164, 75, 25
    Caption = "&OK"
    Default = True
    ModalResult = mrOk
  end
  object Button2: TButton
    Bounds = 182, 164, 75, 25
    Caption = "&Cancel"
    Cancel = True
    ModalResult = mrCancel
  end
end
