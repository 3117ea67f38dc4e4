# The animation setup in German.
object SetupForm: TSetupForm
  Caption = "Animationseinstellungen"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 310, 168
  ShowHint = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object RadioGroup1: TRadioGroup
    Bounds = 8, 8, 180, 105
    Caption = "Animations&typ"
    Items = "(1) -> (2)  Morphing",
            "(2) -> (1)  Morphing",
            "(1) -> (1)  Verzerrung",
            "(2) -> (2)  Verzerrung"
  end
  object CheckBox1: TCheckBox
    Bounds = 8, 120, 180, 17
    Caption = "&Beschleunigte Wiedergabe"
    Hint = "Am Anfang und Ende der Animation langsamer abspielen"
  end
  object CheckBox2: TCheckBox
    Bounds = 8, 142, 180, 17
    Caption = "&Kantenglättung"
    Hint = "Kanten glätten"
  end
  object Label1: TLabel
    Bounds = 200, 12, 105, 13
    Caption = "Anzahl der Bilder:"
  end
  object Edit1: TEdit
    Bounds = 200, 30, 100, 21
    MaxLength = 6
    OnChange = Edit1Change
  end
  object OkBtn: TButton
    Bounds = 225, 104, 75, 25
    Caption = "OK"
    Default = True
    ModalResult = mrOk
  end
  object Button2: TButton
    Bounds = 225, 136, 75, 25
    Caption = "Abbrechen"
    Cancel = True
    ModalResult = mrCancel
  end
end
