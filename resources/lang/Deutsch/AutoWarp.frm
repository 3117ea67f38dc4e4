# The automatic alignment in German.
object AutoWarpForm: TAutoWarpForm
  Caption = "Automatisch ausrichten"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 258, 138
  ShowHint = True
  object GroupBox1: TGroupBox
    Bounds = 8, 8, 160, 66
    object ResizeBox: TCheckBox
      Bounds = 10, 18, 140, 17
      Caption = "&Skalieren"
      Hint = "Größe ändern erlauben"
      Checked = True
    end
    object RotateBox: TCheckBox
      Bounds = 10, 40, 140, 17
      Caption = "&Drehen"
      Hint = "Drehen des Bildes erlauben"
    end
  end
  object GroupBox2: TGroupBox
    Bounds = 8, 80, 160, 48
    Caption = "Beide Bilder"
    object CropBox: TCheckBox
      Bounds = 10, 20, 140, 17
      Caption = "&Zuschneiden"
      Hint = "Ergebnis auf den gültigen Bereich zuschneiden"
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
    Caption = "Abbrechen"
    Cancel = True
    ModalResult = mrCancel
  end
end
