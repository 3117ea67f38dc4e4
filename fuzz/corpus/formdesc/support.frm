# The support reminder, shown at start-up until switched off.
object PleaseSupportForm: TPleaseSupportForm
  Caption = "Please support"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 391, 281
  object Label1: TLabel
    Bounds = 8, 12, 373, 105
    WordWrap = True
    Caption = "If you like this software then please support my work and the future development of the program, the documentation and the website.\n" +
      "Without your support keeping the website running is only an expense for me."
  end
  object Label2: TLabel
    Bounds = 8, 112, 200, 13
    Caption = "What can I do?"
  end
  object Label3: TLabel
    Bounds = 16, 132, 300, 13
    Caption = "\xB7 The easiest is to make a donation"
  end
  object Label5: TLabel
    Bounds = 16, 152, 300, 13
    Caption = "\xB7 Help improving the documentation"
  end
  object Label6: TLabel
    Bounds = 16, 172, 300, 13
    Caption = "\xB7 Translate the program to your language"
  end
  object Label7: TLabel
    Bounds = 16, 192, 300, 13
    Caption = "\xB7 Develop plugins"
  end
  object Label4: TLabel
    Bounds = 8, 220, 200, 13
    Caption = "Click here to see how"
    ShowHint = True
  end
  object CheckBox1: TCheckBox
    Bounds = 92, 252, 210, 17
    Caption = "Show this message on startup"
  end
  object CloseButton: TButton
    Bounds = 308, 248, 75, 25
    Caption = "Continue"
    Default = True
    Cancel = True
    ModalResult = mrCancel
  end
end
