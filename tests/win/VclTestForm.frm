# A form with a bit of everything the layer builds, for its tests.
object VclTestForm: TVclTestForm
  Caption = "Layer test"
  ClientSize = 300, 200
  Position = poScreenCenter
  KeyPreview = True
  Menu = MainMenu
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  object MainMenu: TMainMenu
    object FileMenu: TMenuItem
      Caption = "&File"
      object OpenItem: TMenuItem
        Action = OpenAction
      end
      object TMenuItem
        Caption = "-"
      end
      object QuitItem: TMenuItem
        Caption = "&Quit"
        ShortCut = "Ctrl+Q"
        Hint = "Quit|Leave the test"
        OnClick = QuitItemClick
      end
    end
  end
  object Actions: TActionList
    object OpenAction: TAction
      Caption = "&Open..."
      Hint = "Open|Open a file"
      ShortCut = "Ctrl+O"
      SecondaryShortCuts = "F3"
      OnExecute = OpenActionExecute
    end
  end
  object ToolPanel: TPanel
    Align = alTop
    Height = 30
    BevelOuter = bvNone
    object OpenButton: TButton
      Bounds = 4, 4, 75, 22
      Action = OpenAction
    end
  end
  object Status: TStatusBar
    object TStatusPanel
      Width = 120
    end
    object TStatusPanel
      Width = 50
      Bevel = pbNone
    end
  end
  object NameEdit: TEdit
    Bounds = 8, 40, 200, 21
    Anchors = [akLeft, akTop, akRight]
    Text = "100% sure"
  end
  object Kind: TRadioGroup
    Bounds = 8, 70, 150, 80
    Caption = "&Kind"
    Items = "Morph",
            "Warp"
    ItemIndex = 1
  end
  object OKButton: TButton
    Bounds = 217, 140, 75, 25
    Anchors = [akRight, akBottom]
    Caption = "OK"
    Default = True
    ModalResult = mrOk
  end
  object Tick: TTimer
    Interval = 10
    Enabled = False
    OnTimer = TickTimer
  end
end
