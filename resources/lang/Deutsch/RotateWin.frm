# Dialog zum Drehen des Bildes.
object RotateDialog: TRotateDialog
  Caption = "Drehen"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 257, 161
  ShowHint = True
  OnCreate = FormCreate
  object DirectionBox: TRadioGroup
    Bounds = 8, 8, 97, 65
    Caption = "Richtung"
    Items = "Links", "Rechts"
  end
  object AngleBox: TRadioGroup
    Bounds = 112, 8, 137, 113
    Caption = "Winkel"
    Items = "90\xB0", "180\xB0", "270\xB0", "Frei:"
    OnClick = AngleBoxClick
  end
  object AngleEdit: TFloatEdit
    Bounds = 176, 90, 65, 21
    Min = "-1e100"
    Max = "1e100"
    FormatString = "0.##"
    OnChangeValue = AngleEditChange
  end
  object ColorPanel: TPanel
    Bounds = 8, 84, 33, 33
    Hint = "Hintergrundfarbe"
    OnClick = ColorPanelClick
  end
  object OkButton: TButton
    Bounds = 88, 129, 75, 25
    Caption = "OK"
    Default = True
    ModalResult = mrOk
  end
  object CancelButton: TButton
    Bounds = 174, 129, 75, 25
    Caption = "Abbrechen"
    Cancel = True
    ModalResult = mrCancel
  end
end
