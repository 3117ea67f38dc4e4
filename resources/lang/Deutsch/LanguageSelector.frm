# The language selector in German.
object LanguageSelectorForm: TLanguageSelectorForm
  Caption = "Programmsprache wählen"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 250, 132
  OnCreate = FormCreate
  OnClose = FormClose
  object ListBox: TListBox
    Bounds = 8, 8, 153, 117
    Sorted = True
  end
  object OKButton: TButton
    Bounds = 168, 8, 75, 25
    Caption = "OK"
    Default = True
    OnClick = OKButtonClick
  end
  object CancelButton: TButton
    Bounds = 168, 40, 75, 25
    Caption = "Abbrechen"
    Cancel = True
    ModalResult = mrCancel
  end
end
