# The export settings window in German.
object AVISetupForm: TAVISetupForm
  Caption = "Animationseinstellungen"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 265, 197
  OnCreate = FormCreate
  object Label1: TLabel
    Bounds = 8, 8, 70, 13
    Caption = "Kompressor:"
  end
  object Label3: TLabel
    Bounds = 16, 32, 49, 13
    Caption = "GIF LZW"
  end
  object OptimizePalBox: TCheckBox
    Bounds = 16, 56, 161, 17
    Caption = "Globale Palette"
  end
  object ListBox1: TListBox
    Bounds = 8, 24, 249, 73
    Items = "Cinepak Codec of Radius", "Intel Indeo Video 3.2", "Intel Indeo Video 5.0",
      "Microsoft Video 1", "(anderer)"
  end
  object Label2: TLabel
    Bounds = 8, 111, 110, 13
    Caption = "Bilder pro Sekunde:"
  end
  object Edit1: TEdit
    Bounds = 124, 107, 57, 21
    Text = "15"
    OnChange = Edit1Change
  end
  object MakeLoop: TCheckBox
    Bounds = 8, 136, 161, 17
    Caption = "Schleife bilden"
  end
  object Button1: TButton
    Bounds = 96, 164, 75, 25
    Caption = "&OK"
    Default = True
    ModalResult = mrOk
  end
  object Button2: TButton
    Bounds = 182, 164, 75, 25
    Caption = "&Abbrechen"
    Cancel = True
    ModalResult = mrCancel
  end
end
