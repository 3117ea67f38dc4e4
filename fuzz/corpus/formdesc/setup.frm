# The animation setup: type, frame count and the two rendering flags of the animation.
object SetupForm: TSetupForm
  Caption = "Animation setup"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 310, 168
  ShowHint = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object RadioGroup1: TRadioGroup
    Bounds = 8, 8, 180, 105
    Caption = "Animation &type"
    Items = "(1) -> (2)  Morph",
            "(2) -> (1)  Morph",
            "(1) -> (1)  Warp",
            "(2) -> (2)  Warp"
  end
  object CheckBox1: TCheckBox
    Bounds = 8, 120, 180, 17
    Caption = "A&ccelerating play"
    Hint = "Run slower in beginning and end of animation"
  end
  object CheckBox2: TCheckBox
    Bounds = 8, 142, 180, 17
    Caption = "&Antialiasing"
    Hint = "Smooth edges"
  end
  object Label1: TLabel
    Bounds = 200, 12, 100, 13
    Caption = "Number of frames:"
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
    Caption = "Cancel"
    Cancel = True
    ModalResult = mrCancel
  end
end
