# The language selector: the language of the next start.
object LanguageSelectorForm: TLanguageSelectorForm
  Caption = "Select program language"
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
    Caption = "Cancel"
    Cancel = True
    ModalResult = mrCancel
  end
end
