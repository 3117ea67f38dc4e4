# The print window: the printer's page with the image on it, its printed size and place.
object PrintForm: TPrintForm
  Caption = "Print"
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
      Hint = "Print"
      Flat = True
      OnClick = PrintButtonClick
    end
    object PrinterSetupButton: TSpeedButton
      Bounds = 27, 3, 23, 22
      Glyph = "PRINTERSETUPGLYPH"
      Hint = "Printer setup"
      Flat = True
      OnClick = PrinterSetupButtonClick
    end
    object CloseButton: TSpeedButton
      Bounds = 50, 3, 23, 22
      Glyph = "CLOSEGLYPH"
      Hint = "Abort"
      Flat = True
      OnClick = CloseButtonClick
    end
    object Label1: TLabel
      Bounds = 84, 8, 30, 13
      Caption = "Size:"
    end
    object SizeEdit: TEdit
      Bounds = 116, 4, 57, 21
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
      Bounds = 210, 4, 49, 22
      Caption = "Fit"
      Hint = "Fit to page"
      OnClick = FitButtonClick
    end
    object CenterCheckBox: TCheckBox
      Bounds = 270, 7, 105, 17
      Caption = "Center image"
      Checked = True
      OnClick = CenterCheckBoxClick
      OnKeyDown = FormKeyDown
    end
    object HighQualityResizeCheckBox: TCheckBox
      Bounds = 380, 7, 130, 17
      Caption = "High quality resize"
      OnKeyDown = FormKeyDown
    end
    object CheckBoxColorMatching: TCheckBox
      Bounds = 515, 7, 120, 17
      Caption = "Use color profile"
    end
  end
  object PreviewPanel: TPanel
    Align = alClient
    BevelOuter = bvNone
    object PagePanel: TPanel
      Bounds = 8, 8, 200, 280
      Color = clWhite
      BevelOuter = bvNone
      Hint = "Drag to scale image"
      ShowHint = True
      OnMouseDown = PagePanelMouseDown
      OnMouseMove = PagePanelMouseMove
      object ImageShape: TPanel
        Bounds = 0, 0, 10, 10
        Color = clNavy
        BevelOuter = bvNone
        Cursor = crHandPoint
        Hint = "Drag to move image"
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
