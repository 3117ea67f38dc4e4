// The colour mapper window: level maps of one colour plane (or all bytes, or the luminance)
// from nine presets, freehand drawing or a curve, previewed in the image window while the
// user works. Its rules are ColorMapperModel.h; one instance lives for the whole run, so
// the presets, maps, plane and layout carry over from one use to the next.
#pragma once
#include "Bitmap.h"
#include "ColorMapperModel.h"
#include "CommonControls.h"
#include "CommonDialogs.h"
#include "ExtControls.h"
#include "StdControls.h"
#include "win/PanelFrame.h"
#include "win/StyleFormWin.h"
#include "win/ValueEditsWin.h"

class TColorMapperForm : public TStyleForm {
public:
  TColorMapperForm();
  ~TColorMapperForm() override;

  TGroupBox* HistogramGroup = nullptr;
  TLabel* HistogramInfoLabel = nullptr;
  TDoubleBufferedPanel* HistogramFrame = nullptr;
  TPaintBox* GrayscaleImage1 = nullptr;
  TGroupBox* MapGroup = nullptr;
  TDoubleBufferedPanel* MapFrame = nullptr;
  TPaintBox* GrayscaleImage2 = nullptr;
  TGroupBox* PresetGroup = nullptr;
  TComboBox* PresetBox = nullptr;
  TLabel* ToolLabel1 = nullptr;
  TLabel* ToolLabel2 = nullptr;
  TFloatEdit* FloatEdit1 = nullptr;
  TFloatEdit* FloatEdit2 = nullptr;
  TTrackBar* TrackBar1 = nullptr;
  TTrackBar* TrackBar2 = nullptr;
  TButton* SmoothButton = nullptr;
  TButton* LoadButton = nullptr;
  TButton* SaveButton = nullptr;
  TButton* AutoButton = nullptr;
  TCheckBox* NormalizeColorRangeBox = nullptr;
  TLabel* ColorPlaneLabel = nullptr;
  TComboBox* PlaneSelector = nullptr;
  TCheckBox* LogHistogramCheckBox = nullptr;
  TCheckBox* AutoPreviewCheck = nullptr;
  TPanel* MouseBevel = nullptr;
  TLabel* MouseLabel1 = nullptr;
  TLabel* MouseLabel2 = nullptr;
  TButton* OkButton = nullptr;
  TButton* ApplyButton = nullptr;
  TButton* CancelButton = nullptr;
  TButton* PreviewButton = nullptr;
  TButton* WindowModeButton = nullptr;
  TOpenDialog* OpenDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;

  TColorMapperModel Model;
  TMapperImage Image;
  TLevelHistogram Histogram{};
  TBitmap MapBitmap;
  TControl* PreviewWindow = nullptr;
  bool Applied = false;
  bool SimpleMode = false;

  void FormCreate(TComponent& Sender);
  void FormShow(TComponent& Sender);
  void FormClose(TComponent& Sender, TCloseAction& Action);
  void FormKeyDown(TComponent& Sender, uint16_t& Key, TShiftState Shift);
  void FormResize(TComponent& Sender);
  void PlaneSelectorChange(TComponent& Sender);
  void PresetBoxChange(TComponent& Sender);
  void FloatEdit1ChangeValue(TComponent& Sender);
  void FloatEdit2ChangeValue(TComponent& Sender);
  void TrackBar1Change(TComponent& Sender);
  void TrackBar2Change(TComponent& Sender);
  void AutoButtonClick(TComponent& Sender);
  void NormalizeColorRangeBoxClick(TComponent& Sender);
  void SmoothButtonClick(TComponent& Sender);
  void LoadButtonClick(TComponent& Sender);
  void SaveButtonClick(TComponent& Sender);
  void LogHistogramCheckBoxClick(TComponent& Sender);
  void AutoPreviewCheckClick(TComponent& Sender);
  void OkButtonClick(TComponent& Sender);
  void ApplyButtonClick(TComponent& Sender);
  void CancelButtonClick(TComponent& Sender);
  void PreviewButtonClick(TComponent& Sender);
  void WindowModeButtonClick(TComponent& Sender);
  void MapImageMouseDown(TComponent& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void MapImageMouseMove(TComponent& Sender, TShiftState Shift, int32_t X, int32_t Y);
  void MapImageMouseUp(TComponent& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void GrayscalePaint(TComponent& Sender);

  void ComputeMap();
  void Preview();
  void DrawHistogram();
  void DrawMapBackground();
  void DrawMap();

private:
  TSymbolTable& Symbols();
  void RepaintPreview();
  void ShowParameters();
  void SetupSlider(TTrackBar& Bar, TFloatEdit& Edit, int32_t Scale, const std::vector<int32_t>& Ticks);
  void ParameterChanged(TFloatEdit& Edit, TTrackBar& Bar, int32_t Scale);
  void SliderChanged(TTrackBar& Bar, TFloatEdit& Edit, long double& Param, int32_t Scale);
  void AfterMapChange();
  void ShowSelectedPoint();
  bool luminanceSelected() const;
  int32_t selection_ = PlaneAll;  // the selector's entry the maps were made for
  int32_t scale1_ = 1;
  bool updating_ = false;         // sliders and fields set by code
};

// The one instance; made on first use, owned by the application.
extern TColorMapperForm* ColorMapperForm;
// Initial folder of the map file dialogs.
extern std::string LastColorMapFolder;

// Maps Image in the window, PreviewWindow repainted after every preview. False at once for
// an image without pixels; otherwise true exactly when something was committed (OK, or
// Apply before the window closed).
bool ShowColorMapper(TLinearBitmap& Image, TControl* PreviewWindow);
