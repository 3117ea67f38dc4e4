# Automatic alignment of the active image onto the other by their markers.
object AutoWarpForm: TAutoWarpForm
  Caption = "Auto accommodate"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 258, 138
  ShowHint = True
  object GroupBox1: TGroupBox
    Bounds = 8, 8, 160, 66
    object ResizeBox: TCheckBox
      Bounds = 10, 18, 140, 17
      Caption = "&Resize"
      Hint = "Allow resizing"
      Checked = True
    end
    object RotateBox: TCheckBox
      Bounds = 10, 40, 140, 17
      Caption = "R&otate"
      Hint = "Allow rotation of image"
    end
  end
  object GroupBox2: TGroupBox
    Bounds = 8, 80, 160, 48
    Caption = "Both images"
    object CropBox: TCheckBox
      Bounds = 10, 20, 140, 17
      Caption = "&Crop"
      Hint = "Crop result to valid area"
      Checked = True
    end
  end
  object OKBtn: TButton
    Bounds = 176, 14, 75, 25
    Caption = "OK"
    Default = True
    OnClick = OKBtnClick
  end
  object CancelBtn: TButton
    Bounds = 176, 46, 75, 25
    Caption = "Cancel"
    Cancel = True
    ModalResult = mrCancel
  end
end
