# Dialog der Rauschminderung.
object AdaptiveSmoothFilterForm: TAdaptiveSmoothFilterForm
  Caption = "Adaptive Rauschminderung"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 265, 169
  ShowHint = True
  OnClose = FormClose
  object Label1: TLabel
    Bounds = 8, 12, 80, 13
    Caption = "&Filterstärke:"
  end
  object FilterStrengthEdit: TIntegerEdit
    Bounds = 104, 8, 65, 21
    MaxLength = 5
    Min = 1
    Max = 100000
    Hint = "Höhere Werte mindern das Rauschen stärker"
    OnChangeValue = FilterModified
  end
  object FilterSizeRadioGroup: TRadioGroup
    Bounds = 8, 36, 161, 89
    Caption = "Filter&größe"
    Hint = "Größere Filter für stärker verrauschte Bilder"
    Items = "3 x 3", "5 x 5", "7 x 7"
    OnClick = FilterModified
  end
  object DoubleSizeCheckBox: TCheckBox
    Bounds = 8, 136, 161, 17
    Caption = "Bild in &doppelter Größe filtern"
    OnClick = FilterModified
  end
  object OKBtn: TButton
    Bounds = 182, 8, 75, 25
    Caption = "&OK"
    Default = True
    OnClick = OKBtnClick
  end
  object PreviewButton: TButton
    Bounds = 182, 40, 75, 25
    Caption = "&Vorschau"
    OnClick = PreviewButtonClick
  end
  object CancelBtn: TButton
    Bounds = 182, 72, 75, 25
    Caption = "&Abbrechen"
    Cancel = True
    ModalResult = mrCancel
  end
end
