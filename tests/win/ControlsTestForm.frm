# The common controls, scroll bars and the paint panels, for their tests.
object ControlsTestForm: TControlsTestForm
  Caption = "Controls"
  ClientSize = 400, 300
  ShowHint = True
  HorzScrollBar.Increment = 16
  HorzScrollBar.Tracking = True
  VertScrollBar.Increment = 16
  object Tools: TToolBar
    Images = Glyphs
    object OpenTool: TToolButton
      ImageIndex = 0
      Hint = "Open|Open an animation"
      OnClick = OpenToolClick
    end
    object TToolButton
      Style = tbsSeparator
    end
    object ModeTool: TToolButton
      Style = tbsCheck
      Hint = "Mode"
    end
  end
  object Glyphs: TImageList
    Width = 16
    Height = 16
  end
  object Slider: TTrackBar
    Bounds = 8, 40, 150, 30
    Min = 0
    Max = 99
    TickStyle = tsNone
    OnChange = SliderChange
  end
  object Number: TEdit
    Bounds = 8, 80, 60, 21
    Text = "5"
  end
  object Stepper: TUpDown
    Associate = Number
    Min = 1
    Max = 10
    Position = 5
  end
  object Names: TListBox
    Bounds = 8, 110, 120, 80
    Sorted = True
    Items = "pear", "Apple", "fig"
    OnClick = NamesClick
  end
  object Methods: TComboBox
    Bounds = 140, 110, 120, 21
    Style = csDropDownList
    Items = "Nearest", "Bilinear", "Spline"
    ItemIndex = 2
    OnChange = MethodsChange
  end
  object Aspect: TCheckBox
    Bounds = 140, 140, 120, 17
    Caption = "Keep &aspect"
    Checked = True
    OnClick = AspectClick
  end
  object MoveBtn: TSpeedButton
    Bounds = 270, 40, 23, 22
    GroupIndex = 1
    Down = True
    Hint = "Move image|"
  end
  object ZoomBtn: TSpeedButton
    Bounds = 296, 40, 23, 22
    GroupIndex = 1
  end
  object Frame: TDoubleBufferedPanel
    Bounds = 270, 80, 100, 60
    BevelOuter = bvLowered
    BevelInner = bvRaised
    BorderWidth = 2
    OnPaint = FramePaint
  end
  object Box: TScrollBox
    Bounds = 8, 200, 150, 60
    object Far: TLabel
      Bounds = 4, 150, 40, 13
      Caption = "far"
    end
  end
  object Text: TRichEdit
    Bounds = 170, 200, 200, 60
    ReadOnly = True
    ScrollBars = ssVertical
  end
  object Bar: TStatusBar
    object TStatusPanel
      Width = 200
    end
    object TStatusPanel
      Width = 50
    end
  end
end
