# The resize window: size in pixels or percent, the aspect lock and the method.
object ResizeForm: TResizeForm
  Caption = "Resize"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 289, 177
  object Label1: TLabel
    Bounds = 8, 12, 40, 13
    Caption = "&Width:"
  end
  object XEdit: TIntegerEdit
    Bounds = 64, 8, 73, 21
    Min = 1
    Max = 32767
    OnChangeValue = XEditChange
  end
  object Label2: TLabel
    Bounds = 142, 12, 30, 13
    Caption = "pixels"
  end
  object XProc: TFloatEdit
    Bounds = 184, 8, 73, 21
    Min = 0
    Max = 1000000000
    FormatString = "0.##"
    OnChangeValue = XProcChange
  end
  object Label3: TLabel
    Bounds = 262, 12, 12, 13
    Caption = "%"
  end
  object Label4: TLabel
    Bounds = 8, 40, 40, 13
    Caption = "&Height:"
  end
  object YEdit: TIntegerEdit
    Bounds = 64, 36, 73, 21
    Min = 1
    Max = 32767
    OnChangeValue = YEditChange
  end
  object Label5: TLabel
    Bounds = 142, 40, 30, 13
    Caption = "pixels"
  end
  object YProc: TFloatEdit
    Bounds = 184, 36, 73, 21
    Min = 0
    Max = 1000000000
    FormatString = "0.##"
    OnChangeValue = YProcChange
  end
  object Label6: TLabel
    Bounds = 262, 40, 12, 13
    Caption = "%"
  end
  object CheckBoxAspect: TCheckBox
    Bounds = 8, 66, 273, 17
    Caption = "Maintain aspect &ratio"
    Checked = True
    OnClick = CheckBoxAspectClick
  end
  object Label7: TLabel
    Bounds = 8, 94, 120, 13
    Caption = "Resampling &method:"
  end
  object MethodComboBox: TComboBox
    Bounds = 8, 110, 273, 21
    Style = csDropDownList
  end
  object OkBtn: TButton
    Bounds = 120, 144, 75, 25
    Caption = "OK"
    Default = True
    OnClick = OkBtnClick
  end
  object CancelBtn: TButton
    Bounds = 206, 144, 75, 25
    Caption = "Cancel"
    Cancel = True
    ModalResult = mrCancel
  end
end
