# The support reminder in German.
object PleaseSupportForm: TPleaseSupportForm
  Caption = "Bitte unterst\xFCtzen"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 391, 281
  object Label1: TLabel
    Bounds = 8, 12, 373, 105
    WordWrap = True
    Caption = "Wenn Ihnen diese Software gef\xE4llt, unterst\xFCtzen Sie bitte meine Arbeit und die weitere Entwicklung des Programms, der Dokumentation und der Website.\n" +
      "Ohne Ihre Unterst\xFCtzung ist der Betrieb der Website f\xFCr mich nur eine Ausgabe."
  end
  object Label2: TLabel
    Bounds = 8, 112, 200, 13
    Caption = "Was kann ich tun?"
  end
  object Label3: TLabel
    Bounds = 16, 132, 300, 13
    Caption = "\xB7 Am einfachsten ist eine Spende"
  end
  object Label5: TLabel
    Bounds = 16, 152, 300, 13
    Caption = "\xB7 Bei der Verbesserung der Dokumentation helfen"
  end
  object Label6: TLabel
    Bounds = 16, 172, 300, 13
    Caption = "\xB7 Das Programm in Ihre Sprache \xFCbersetzen"
  end
  object Label7: TLabel
    Bounds = 16, 192, 300, 13
    Caption = "\xB7 Plug-ins entwickeln"
  end
  object Label4: TLabel
    Bounds = 8, 220, 200, 13
    Caption = "Hier klicken, um zu sehen, wie"
    ShowHint = True
  end
  object CheckBox1: TCheckBox
    Bounds = 92, 252, 210, 17
    Caption = "Diese Meldung beim Start zeigen"
  end
  object CloseButton: TButton
    Bounds = 308, 248, 75, 25
    Caption = "Weiter"
    Default = True
    Cancel = True
    ModalResult = mrCancel
  end
end
