# The animation window in German.
object AnimForm: TAnimForm
  Caption = "Glimmerant"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 320, 240
  object Timer1: TTimer
    Interval = 50
    Enabled = False
  end
  object Panel1: TPanel
    Align = alTop
    Height = 26
    BevelOuter = bvNone
    object PlayBtn: TSpeedButton
      Bounds = 2, 2, 23, 22
      Glyph = "PLAYGLYPH"
      Hint = "Abspielen"
      ShowHint = True
      Flat = True
      OnClick = PlayAnim
    end
    object LoopPlayBtn: TSpeedButton
      Bounds = 25, 2, 23, 22
      Glyph = "LOOPPLAYGLYPH"
      Hint = "Endlos abspielen"
      ShowHint = True
      Flat = True
      OnClick = PlayAnim
    end
    object StopBtn: TSpeedButton
      Bounds = 48, 2, 23, 22
      Glyph = "STOPGLYPH"
      Hint = "Anhalten"
      ShowHint = True
      Flat = True
      Enabled = False
      OnClick = StopBtnClick
    end
    object Label1: TLabel
      Bounds = 78, 6, 180, 13
    end
    object CloseBtn: TSpeedButton
      Bounds = 298, 4, 18, 18
      Glyph = "CLOSEGLYPH"
      Flat = True
      OnClick = CloseBtnClick
    end
  end
  object TrackBar: TTrackBar
    Bounds = 0, 240, 320, 30
    Max = 99
    PageSize = 10
    TickStyle = tsNone
    OnChange = TrackBarChange
    OnKeyDown = TrackBarKeyDown
  end
  object SaveDialog: TSaveDialog
    Title = "Bilder speichern unter..."
    DefaultExt = "avi"
    Options = [ofHideReadOnly, ofPathMustExist, ofOverwritePrompt, ofEnableSizing]
  end
end
