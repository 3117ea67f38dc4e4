# The print window in German.
object PrintForm: TPrintForm
  Caption = "Drucken"
  BorderIcons = [biSystemMenu, biMaximize]
  WindowState = wsMaximized
  Position = poScreenCenter
  Width = 787
  Height = 480
  OnShow = FormShow
  OnResize = FormResize
  KeyPreview = True
  OnKeyDown = FormKeyDown
  object Panel1: TPanel
    Align = alTop
    Height = 30
    BevelOuter = bvNone
    ShowHint = True
    object PrintButton: TSpeedButton
      Bounds = 4, 3, 23, 22
      Glyph = "PRINTGLYPH"
      Hint = "Drucken"
      Flat = True
      OnClick = PrintButtonClick
    end
    object PrinterSetupButton: TSpeedButton
      Bounds = 27, 3, 23, 22
      Glyph = "PRINTERSETUPGLYPH"
      Hint = "Druckereinrichtung"
      Flat = True
      OnClick = PrinterSetupButtonClick
    end
    object CloseButton: TSpeedButton
      Bounds = 50, 3, 23, 22
      Glyph = "CLOSEGLYPH"
      Hint = "Abbrechen"
      Flat = True
      OnClick = CloseButtonClick
    end
    object Label1: TLabel
      Bounds = 84, 8, 32, 13
      Caption = "Größe:"
    end
    object SizeEdit: TEdit
      Bounds = 118, 4, 55, 21
      Text = "100"
      OnChange = SizeEditChange
      OnKeyDown = FormKeyDown
    end
    object SizeUpDown: TUpDown
      Bounds = 173, 4, 16, 21
      Associate = SizeEdit
      Min = 1
      Max = 100000
      Increment = 10
      Position = 100
      Thousands = False
    end
    object Label2: TLabel
      Bounds = 193, 8, 10, 13
      Caption = "%"
    end
    object FitButton: TButton
      Bounds = 210, 4, 60, 22
      Caption = "Einpassen"
      Hint = "An Seite anpassen"
      OnClick = FitButtonClick
    end
    object CenterCheckBox: TCheckBox
      Bounds = 278, 7, 105, 17
      Caption = "Bild zentrieren"
      Checked = True
      OnClick = CenterCheckBoxClick
      OnKeyDown = FormKeyDown
    end
    object HighQualityResizeCheckBox: TCheckBox
      Bounds = 386, 7, 130, 17
      Caption = "Hochwertig skalieren"
      OnKeyDown = FormKeyDown
    end
    object CheckBoxColorMatching: TCheckBox
      Bounds = 520, 7, 130, 17
      Caption = "Farbprofil verwenden"
    end
  end
  object PreviewPanel: TPanel
    Align = alClient
    BevelOuter = bvNone
    object PagePanel: TPanel
      Bounds = 8, 8, 200, 280
      Color = clWhite
      BevelOuter = bvNone
      Hint = "Ziehen, um das Bild zu skalieren"
      ShowHint = True
      OnMouseDown = PagePanelMouseDown
      OnMouseMove = PagePanelMouseMove
      object ImageShape: TPanel
        Bounds = 0, 0, 10, 10
        Color = clNavy
        BevelOuter = bvNone
        Cursor = crHandPoint
        Hint = "Ziehen, um das Bild zu verschieben"
        OnMouseDown = ImageShapeMouseDown
        OnMouseMove = ImageShapeMouseMove
        object SizeLabel: TLabel
          Bounds = 4, 4, 120, 13
          Font.Color = clWhite
        end
      end
    end
  end
  object PrintDialog: TPrintDialog
  end
  object PrinterSetupDialog: TPrinterSetupDialog
  end
end
