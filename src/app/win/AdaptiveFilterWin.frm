# The noise-reduction dialog.
object AdaptiveSmoothFilterForm: TAdaptiveSmoothFilterForm
  Caption = "Adaptive noise reduction"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 265, 169
  ShowHint = True
  OnClose = FormClose
  object Label1: TLabel
    Bounds = 8, 12, 80, 13
    Caption = "&Filter strength:"
  end
  object FilterStrengthEdit: TIntegerEdit
    Bounds = 104, 8, 65, 21
    MaxLength = 5
    Min = 1
    Max = 100000
    Hint = "Use higher values for more noise reduction"
    OnChangeValue = FilterModified
  end
  object FilterSizeRadioGroup: TRadioGroup
    Bounds = 8, 36, 161, 89
    Caption = "Filter &size"
    Hint = "Use larger filters fore more noisy images"
    Items = "3 x 3", "5 x 5", "7 x 7"
    OnClick = FilterModified
  end
  object DoubleSizeCheckBox: TCheckBox
    Bounds = 8, 136, 161, 17
    Caption = "Filter &double size image"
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
    Caption = "&Preview"
    OnClick = PreviewButtonClick
  end
  object CancelBtn: TButton
    Bounds = 182, 72, 75, 25
    Caption = "&Cancel"
    Cancel = True
    ModalResult = mrCancel
  end
end
