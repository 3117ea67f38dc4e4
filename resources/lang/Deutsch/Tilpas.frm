# The accommodate window in German.
object TilpasForm: TTilpasForm
  Caption = "Bilder ausrichten"
  BorderIcons = [biSystemMenu, biMaximize]
  ClientSize = 600, 400
  KeyPreview = True
  OnCreate = FormCreate
  OnShow = FormShow
  OnClose = FormClose
  OnResize = FormResize
  OnPaint = FormPaint
  OnKeyDown = FormKeyDown
  OnMouseDown = FormMouseDown
  OnMouseMove = FormMouseMove
  OnMouseUp = FormMouseUp
  object Panel1: TPanel
    Align = alTop
    Height = 28
    BevelOuter = bvNone
    object mmMoveBtn: TSpeedButton
      Bounds = 2, 3, 23, 22
      Glyph = "MOVEGLYPH"
      Hint = "Bild verschieben|"
      ShowHint = True
      Flat = True
      GroupIndex = 1
      OnClick = mmMoveBtnClick
    end
    object mmSqrSelectBtn: TSpeedButton
      Bounds = 25, 3, 23, 22
      Glyph = "SELECTGLYPH"
      Hint = "Zuschneidebereich wählen|"
      ShowHint = True
      Flat = True
      GroupIndex = 1
      OnClick = mmSqrSelectBtnClick
    end
    object mmZoomBtn: TSpeedButton
      Bounds = 48, 3, 23, 22
      Glyph = "ZOOMGLYPH"
      Hint = "Vergrößern/verkleinern|"
      ShowHint = True
      Flat = True
      GroupIndex = 1
      OnClick = mmZoomBtnClick
    end
    object Label2: TLabel
      Bounds = 82, 7, 40, 13
      Caption = "Maßstab:"
    end
    object ResizeButton: TButton
      Bounds = 124, 3, 64, 22
      Caption = "100%"
      Hint = "Klicken, um die Größe zu ändern"
      ShowHint = True
      OnClick = ResizeButtonClick
    end
    object ResizeEdit: TEdit
      Bounds = 124, 3, 64, 22
      Visible = False
      OnChange = ResizeEditChange
      OnKeyPress = ResizeEditKeyPress
    end
    object Label1: TLabel
      Bounds = 196, 7, 230, 13
    end
    object OkBtn: TButton
      Bounds = 436, 3, 75, 22
      Caption = "OK"
      Hint = "Änderungen übernehmen|"
      ShowHint = True
      OnClick = OkBtnClick
    end
    object CancelBtn: TButton
      Bounds = 516, 3, 75, 22
      Caption = "Abbrechen"
      Hint = "Änderungen verwerfen|"
      ShowHint = True
      OnClick = CancelBtnClick
    end
  end
  object HScrollBar: TScrollBar
    Bounds = 0, 383, 583, 17
    SmallChange = 8
    LargeChange = 50
    TabStop = False
    OnChange = ScrollBarChange
  end
  object VScrollBar: TScrollBar
    Bounds = 583, 28, 17, 355
    Kind = sbVertical
    SmallChange = 8
    LargeChange = 50
    TabStop = False
    OnChange = ScrollBarChange
  end
  object Panel2: TPanel
    Bounds = 583, 383, 17, 17
    BevelOuter = bvNone
  end
end
