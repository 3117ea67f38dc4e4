# The colour mapper in German.
object ColorMapperForm: TColorMapperForm
  Caption = "Farbzuordnung"
  BorderStyle = bsDialog
  Position = poScreenCenter
  Scaled = False
  ShowHint = True
  ClientSize = 728, 388
  Constraints.MinWidth = 736
  Constraints.MaxWidth = 736
  Constraints.MinHeight = 415
  OnCreate = FormCreate
  OnShow = FormShow
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  OnResize = FormResize
  object HistogramGroup: TGroupBox
    Bounds = 8, 8, 272, 312
    Caption = "Histogramm"
    object HistogramInfoLabel: TLabel
      Bounds = 8, 18, 256, 13
    end
    object HistogramFrame: TDoubleBufferedPanel
      Bounds = 8, 36, 256, 256
      OnMouseMove = MapImageMouseMove
    end
    object GrayscaleImage1: TPaintBox
      Bounds = 8, 294, 256, 10
      OnPaint = GrayscalePaint
    end
  end
  object MapGroup: TGroupBox
    Bounds = 288, 8, 272, 312
    Caption = "Farbtabelle"
    object MapFrame: TDoubleBufferedPanel
      Bounds = 8, 20, 256, 256
      OnMouseDown = MapImageMouseDown
      OnMouseMove = MapImageMouseMove
      OnMouseUp = MapImageMouseUp
    end
    object GrayscaleImage2: TPaintBox
      Bounds = 8, 280, 256, 10
      OnPaint = GrayscalePaint
    end
  end
  object PresetGroup: TGroupBox
    Bounds = 568, 8, 160, 312
    Caption = "Vorgaben"
    object PresetBox: TComboBox
      Bounds = 8, 18, 144, 21
      Style = csDropDownList
      DropDownCount = 9
      Items = "Schwarz-/Weißpunkt", "Gamma", "Helligkeit & Kontrast", "Schwelle", "Histogrammausgleich", "Quantisierer", "Nullpunkt", "Kurve festlegen", "Ausdruck"
      OnChange = PresetBoxChange
    end
    object ToolLabel1: TLabel
      Bounds = 8, 46, 144, 13
    end
    object FloatEdit1: TFloatEdit
      Bounds = 8, 62, 64, 21
      FormatString = "0.##"
      OnChangeValue = FloatEdit1ChangeValue
    end
    object ToolLabel2: TLabel
      Bounds = 8, 86, 144, 13
    end
    object FloatEdit2: TFloatEdit
      Bounds = 88, 62, 64, 21
      FormatString = "0.##"
      OnChangeValue = FloatEdit2ChangeValue
    end
    object TrackBar1: TTrackBar
      Bounds = 8, 104, 45, 200
      Orientation = trVertical
      PageSize = 10
      TickStyle = tsManual
      OnChange = TrackBar1Change
    end
    object TrackBar2: TTrackBar
      Bounds = 104, 104, 45, 200
      Orientation = trVertical
      PageSize = 10
      TickStyle = tsManual
      OnChange = TrackBar2Change
    end
    object SmoothButton: TButton
      Bounds = 56, 108, 50, 23
      Caption = "&Glätten"
      OnClick = SmoothButtonClick
    end
    object LoadButton: TButton
      Bounds = 56, 136, 50, 23
      Caption = "&Laden"
      OnClick = LoadButtonClick
    end
    object SaveButton: TButton
      Bounds = 56, 164, 50, 23
      Caption = "Spei&chern"
      OnClick = SaveButtonClick
    end
    object AutoButton: TButton
      Bounds = 88, 62, 64, 23
      Caption = "Auto"
      OnClick = AutoButtonClick
    end
    object NormalizeColorRangeBox: TCheckBox
      Bounds = 8, 88, 144, 17
      Caption = "Farbbereich [0;1]"
      Checked = True
      Visible = False
      OnClick = NormalizeColorRangeBoxClick
    end
  end
  object ColorPlaneLabel: TLabel
    Bounds = 8, 330, 68, 13
    Caption = "&Farbebene:"
  end
  object PlaneSelector: TComboBox
    Bounds = 80, 326, 92, 21
    Style = csDropDownList
    Items = "Blau", "Grün", "Rot", "Alle", "Luminanz"
    OnChange = PlaneSelectorChange
  end
  object LogHistogramCheckBox: TCheckBox
    Bounds = 180, 328, 108, 17
    Caption = "Wurzel-Histogramm"
    OnClick = LogHistogramCheckBoxClick
  end
  object AutoPreviewCheck: TCheckBox
    Bounds = 292, 328, 100, 17
    Caption = "A&utom. Vorschau"
    Checked = True
    OnClick = AutoPreviewCheckClick
  end
  object MouseBevel: TPanel
    Bounds = 400, 324, 200, 36
    BevelOuter = bvLowered
    object MouseLabel1: TLabel
      Bounds = 6, 4, 188, 13
    end
    object MouseLabel2: TLabel
      Bounds = 6, 19, 188, 13
    end
  end
  object OkButton: TButton
    Bounds = 8, 358, 75, 25
    Caption = "&OK"
    Default = True
    OnClick = OkButtonClick
  end
  object ApplyButton: TButton
    Bounds = 88, 358, 75, 25
    Caption = "&Anwenden"
    OnClick = ApplyButtonClick
  end
  object CancelButton: TButton
    Bounds = 168, 358, 75, 25
    Caption = "Abbrechen"
    Cancel = True
    OnClick = CancelButtonClick
  end
  object PreviewButton: TButton
    Bounds = 248, 358, 75, 25
    Caption = "&Vorschau"
    OnClick = PreviewButtonClick
  end
  object WindowModeButton: TButton
    Bounds = 328, 358, 40, 25
    Caption = "> <"
    Hint = "Fensterart wechseln"
    OnClick = WindowModeButtonClick
  end
  object OpenDialog: TOpenDialog
    Title = "Farbtabelle laden"
    Filter = "Farbtabellen (*.col)|*.col|Alle Dateien|*.*"
    DefaultExt = "col"
    Options = [ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing]
  end
  object SaveDialog: TSaveDialog
    Title = "Farbtabelle speichern"
    Filter = "Farbtabellen (*.col)|*.col|Alle Dateien|*.*"
    DefaultExt = "col"
    Options = [ofHideReadOnly, ofOverwritePrompt, ofPathMustExist, ofEnableSizing]
  end
end
