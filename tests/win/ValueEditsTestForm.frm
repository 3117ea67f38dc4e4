# The numeric edit fields, for their tests: Value before Min and Max on purpose.
object ValueEditsTestForm: TValueEditsTestForm
  Caption = "Value edits"
  ClientSize = 240, 140
  object Pixels: TIntegerEdit
    Bounds = 8, 8, 120, 24
    Value = 640
    Min = 1
    Max = 32767
    OnChangeValue = FieldChange
  end
  object Percent: TFloatEdit
    Bounds = 8, 40, 120, 24
    Value = "12.5"
    Min = 0
    Max = 1000000000
    FormatString = "0.##"
    OnChangeValue = FieldChange
  end
  object PlainInteger: TIntegerEdit
    Bounds = 8, 72, 120, 24
    SimpleValue = True
    Max = 1000
    InvalidTextColor = clBlue
  end
  object PlainReal: TFloatEdit
    Bounds = 8, 104, 120, 24
    SimpleValue = True
  end
end
