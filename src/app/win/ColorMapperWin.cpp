#include "win/ColorMapperWin.h"

#include <cmath>

#include "FileUtils.h"
#include "Format.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "Settings.h"
#include "SymbolTable.h"

TColorMapperForm* ColorMapperForm = nullptr;
std::string LastColorMapFolder;

namespace {
constexpr TColor LightGrey = 0xC0C0C0, GridGrey = 0xD0D0D0;
constexpr TColor RedPen = 0x0000FF, GreenPen = 0x008000, BluePen = 0xFF0000;
constexpr int32_t LuminanceEntry = 4;

// Restores the cursor on every way out.
class TBusyCursor {
public:
  TBusyCursor() { Screen().SetCursor(crHourGlass); }
  ~TBusyCursor() { Screen().SetCursor(crDefault); }
};

// Bars of Hist from the bottom of a Height-pixel area, square roots of the counts if asked.
void DrawBars(TCanvas& Canvas, const TLevelHistogram& Hist, int32_t Height, bool Sqrt) {
  const uint32_t m = HistogramMaxCount(Hist);
  if (m == 0) return;
  const double s = Sqrt ? Height / std::sqrt(double(m)) : double(Height) / m;
  for (int32_t i = 0; i < 256; ++i) {
    const double count = Sqrt ? std::sqrt(double(Hist.Counts[i])) : double(Hist.Counts[i]);
    Canvas.MoveTo(i, Height);
    Canvas.LineTo(i, Height - RoundToInt(count * s) - 1);
  }
}

void FillWhite(TCanvas& Canvas, int32_t Width, int32_t Height) {
  Canvas.Brush.SetStyle(TBrushStyle::bsSolid);
  Canvas.Brush.SetColor(clWhite);
  Canvas.FillRect({0, 0, Width, Height});
}

void DrawCurve(TCanvas& Canvas, const TColorMap& Map, TColor Color) {
  Canvas.Pen.SetColor(Color);
  Canvas.MoveTo(0, 255 - Map[0]);
  for (int32_t x = 1; x < 256; ++x) Canvas.LineTo(x, 255 - Map[x]);
  Canvas.LineTo(256, 255 - Map[255]);
}

void SetTicks(TTrackBar& Bar, const std::vector<int32_t>& Ticks) {
  HWND h = Bar.Handle();
  SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) | TBS_BOTH);  // ticks on both sides
  SendMessageA(h, TBM_CLEARTICS, TRUE, 0);
  for (int32_t t : Ticks) SendMessageA(h, TBM_SETTIC, 0, t);
}
}  // namespace

TColorMapperForm::TColorMapperForm() : MapBitmap(256, 256, pf24bit) {
  Bind("HistogramGroup", HistogramGroup);
  Bind("HistogramInfoLabel", HistogramInfoLabel);
  Bind("HistogramFrame", HistogramFrame);
  Bind("GrayscaleImage1", GrayscaleImage1);
  Bind("MapGroup", MapGroup);
  Bind("MapFrame", MapFrame);
  Bind("GrayscaleImage2", GrayscaleImage2);
  Bind("PresetGroup", PresetGroup);
  Bind("PresetBox", PresetBox);
  Bind("ToolLabel1", ToolLabel1);
  Bind("ToolLabel2", ToolLabel2);
  Bind("FloatEdit1", FloatEdit1);
  Bind("FloatEdit2", FloatEdit2);
  Bind("TrackBar1", TrackBar1);
  Bind("TrackBar2", TrackBar2);
  Bind("SmoothButton", SmoothButton);
  Bind("LoadButton", LoadButton);
  Bind("SaveButton", SaveButton);
  Bind("AutoButton", AutoButton);
  Bind("NormalizeColorRangeBox", NormalizeColorRangeBox);
  Bind("ColorPlaneLabel", ColorPlaneLabel);
  Bind("PlaneSelector", PlaneSelector);
  Bind("LogHistogramCheckBox", LogHistogramCheckBox);
  Bind("AutoPreviewCheck", AutoPreviewCheck);
  Bind("MouseBevel", MouseBevel);
  Bind("MouseLabel1", MouseLabel1);
  Bind("MouseLabel2", MouseLabel2);
  Bind("OkButton", OkButton);
  Bind("ApplyButton", ApplyButton);
  Bind("CancelButton", CancelButton);
  Bind("PreviewButton", PreviewButton);
  Bind("WindowModeButton", WindowModeButton);
  Bind("OpenDialog", OpenDialog);
  Bind("SaveDialog", SaveDialog);
  Bind("FormCreate", &TColorMapperForm::FormCreate);
  Bind("FormShow", &TColorMapperForm::FormShow);
  Bind("FormClose", &TColorMapperForm::FormClose);
  Bind("FormKeyDown", &TColorMapperForm::FormKeyDown);
  Bind("FormResize", &TColorMapperForm::FormResize);
  Bind("PlaneSelectorChange", &TColorMapperForm::PlaneSelectorChange);
  Bind("PresetBoxChange", &TColorMapperForm::PresetBoxChange);
  Bind("FloatEdit1ChangeValue", &TColorMapperForm::FloatEdit1ChangeValue);
  Bind("FloatEdit2ChangeValue", &TColorMapperForm::FloatEdit2ChangeValue);
  Bind("TrackBar1Change", &TColorMapperForm::TrackBar1Change);
  Bind("TrackBar2Change", &TColorMapperForm::TrackBar2Change);
  Bind("AutoButtonClick", &TColorMapperForm::AutoButtonClick);
  Bind("NormalizeColorRangeBoxClick", &TColorMapperForm::NormalizeColorRangeBoxClick);
  Bind("SmoothButtonClick", &TColorMapperForm::SmoothButtonClick);
  Bind("LoadButtonClick", &TColorMapperForm::LoadButtonClick);
  Bind("SaveButtonClick", &TColorMapperForm::SaveButtonClick);
  Bind("LogHistogramCheckBoxClick", &TColorMapperForm::LogHistogramCheckBoxClick);
  Bind("AutoPreviewCheckClick", &TColorMapperForm::AutoPreviewCheckClick);
  Bind("OkButtonClick", &TColorMapperForm::OkButtonClick);
  Bind("ApplyButtonClick", &TColorMapperForm::ApplyButtonClick);
  Bind("CancelButtonClick", &TColorMapperForm::CancelButtonClick);
  Bind("PreviewButtonClick", &TColorMapperForm::PreviewButtonClick);
  Bind("WindowModeButtonClick", &TColorMapperForm::WindowModeButtonClick);
  Bind("MapImageMouseDown", &TColorMapperForm::MapImageMouseDown);
  Bind("MapImageMouseMove", &TColorMapperForm::MapImageMouseMove);
  Bind("MapImageMouseUp", &TColorMapperForm::MapImageMouseUp);
  Bind("GrayscalePaint", &TColorMapperForm::GrayscalePaint);
  ClearHistogram(Histogram);
}

TColorMapperForm::~TColorMapperForm() {
  if (ColorMapperForm == this) ColorMapperForm = nullptr;
}

TSymbolTable& TColorMapperForm::Symbols() {
  if (!GlobalSymbols) InitGlobalSymbols();
  return *GlobalSymbols;
}

bool TColorMapperForm::luminanceSelected() const { return selection_ == LuminanceEntry; }

void TColorMapperForm::RepaintPreview() {
  if (PreviewWindow) PreviewWindow->Invalidate();
}

void TColorMapperForm::FormCreate(TComponent&) {
  PlaneSelector->SetItemIndex(PlaneAll);
  PresetBox->SetItemIndex(0);
  PresetBoxChange(*this);
  if (ProgramSetup && ProgramSetup->ReadBool("SimpleColorMapper", true)) WindowModeButtonClick(*this);
}

void TColorMapperForm::FormShow(TComponent&) {
  DefineMapperSymbols(Symbols());
  WindowModeButton->SetVisible(PreviewWindow != nullptr);
  PreviewButton->SetVisible(PreviewWindow && !SimpleMode);
  AutoPreviewCheck->SetVisible(PreviewWindow && !SimpleMode);
  PreviewButton->SetEnabled(!AutoPreviewCheck->Checked());
  const bool color = Image.Real().PixelFormat() == pf24bit;
  PlaneSelector->SetVisible(color);
  ColorPlaneLabel->SetVisible(color);
  if (!color && PlaneSelector->ItemIndex() != PlaneAll) PlaneSelector->SetItemIndex(PlaneAll);
  PlaneSelectorChange(*this);
  Applied = false;
}

void TColorMapperForm::FormClose(TComponent&, TCloseAction&) {
  if (Image.Attached()) {
    Image.Detach();
    RepaintPreview();
  }
  if (GlobalSymbols) RemoveMapperSymbols(*GlobalSymbols);
  ModalResult = Applied ? mrOk : mrCancel;
  if (ProgramSetup) ProgramSetup->WriteBool("SimpleColorMapper", SimpleMode);
}

void TColorMapperForm::FormKeyDown(TComponent&, uint16_t& Key, TShiftState) {
  if (Key != VK_DELETE || !Model.DeleteSelected()) return;
  DrawMap();
}

void TColorMapperForm::FormResize(TComponent&) { DrawHistogram(); }

void TColorMapperForm::PlaneSelectorChange(TComponent&) {
  int32_t entry = PlaneSelector->ItemIndex();
  if (entry < 0) entry = PlaneAll;
  if (!Image.Attached()) return;
  const bool fromCombined = selection_ == PlaneAll || selection_ == LuminanceEntry;
  if (entry == LuminanceEntry) {
    TBusyCursor busy;
    if (!Image.Luminance()) Image.EnterLuminance();
    RepaintPreview();
  } else if (Image.Luminance()) {
    Image.LeaveLuminance();
  }
  selection_ = entry;
  Model.SelectPlane(entry == LuminanceEntry ? 2 : entry, fromCombined, entry == LuminanceEntry);
  DrawMapBackground();
  FloatEdit1ChangeValue(*this);
  if (AutoPreviewCheck->Checked()) Preview();
}

void TColorMapperForm::PresetBoxChange(TComponent&) {
  TPresetLayout l;
  if (!PresetLayout(PresetBox->ItemIndex(), l)) {
    ShowMessage(LoadResString(SCMNotImplemented));
    PresetBox->SetItemIndex(0);
    PresetLayout(0, l);
  }
  const int32_t preset = PresetBox->ItemIndex();
  Model.ResetPreset(preset);
  updating_ = true;
  scale1_ = l.Scale1;
  AutoButton->SetBounds(FloatEdit2->Left(), FloatEdit2->Top(), FloatEdit2->Width(), SmoothButton->Height());
  if (preset == mpBlackWhitePoint) AutoButton->SetBounds(56, 132, 37, SmoothButton->Height());
  FloatEdit1->SetWidth(FloatEdit2->Width());
  if (preset == mpExpression) FloatEdit1->SetWidth(FloatEdit2->Left() + FloatEdit2->Width() - FloatEdit1->Left());
  static const int32_t labels1[] = {SCMBlackPoint, SCMGamma,     SCMBrightness,     SCMThreshold,  SCMLevels,
                                    SCMQuantizationLevels, SCMZeroPoint, SCMMarkerLocation, SCMMapFunction};
  static const char* const suffixes[] = {"", " T(x)=x^(1/g)", "", "  T(x)=x*255>t", "", "", "", "", ", T(x)="};
  ToolLabel1->SetCaption(LoadResString(labels1[preset]) + suffixes[preset]);
  ToolLabel2->SetCaption(preset == mpBlackWhitePoint ? LoadResString(SCMWhitePoint)
                         : preset == mpBrightnessContrast ? LoadResString(SCMContrast)
                                                          : std::string());
  FloatEdit1->SetMin(-1e100L);
  FloatEdit1->SetMax(1e100L);
  FloatEdit1->SetMin(l.Min1);
  FloatEdit1->SetMax(l.Max1);
  if (preset == mpExpression)
    FloatEdit1->SetCaption(DefaultMapExpression);
  else
    FloatEdit1->SetValue(l.Start1);
  FloatEdit2->SetMin(-1e100L);
  FloatEdit2->SetMax(1e100L);
  FloatEdit2->SetMin(l.Min2);
  FloatEdit2->SetMax(l.Max2);
  FloatEdit2->SetValue(l.Start2);
  FloatEdit1->SetVisible(true);
  FloatEdit2->SetVisible(l.Edit2);
  AutoButton->SetVisible(l.Auto);
  SmoothButton->SetVisible(l.Smooth);
  NormalizeColorRangeBox->SetVisible(l.Normalize);
  if (l.Normalize) NormalizeColorRangeBox->SetChecked(true);
  ToolLabel1->SetVisible(true);
  ToolLabel2->SetVisible(l.Edit2);
  LoadButton->SetVisible(l.Smooth);
  SaveButton->SetVisible(l.Smooth);
  TrackBar1->SetVisible(l.Slider1);
  TrackBar2->SetVisible(l.Edit2 && preset != mpDefineCurve);
  Model.Param1 = preset == mpExpression ? 0 : FloatEdit1->Value();
  Model.Param2 = FloatEdit2->Value();
  if (TrackBar1->Visible()) SetupSlider(*TrackBar1, *FloatEdit1, scale1_, l.Ticks);
  if (TrackBar2->Visible()) SetupSlider(*TrackBar2, *FloatEdit2, 1, l.Ticks);
  updating_ = false;
  AfterMapChange();
}

void TColorMapperForm::SetupSlider(TTrackBar& Bar, TFloatEdit& Edit, int32_t Scale,
                                   const std::vector<int32_t>& Ticks) {
  const TSliderSetup s = SliderSetup(Edit.Min(), Edit.Max(), Edit.Value(), Scale, Ticks);
  Bar.SetRange(s.Min, s.Max);
  Bar.SetPosition(s.Position);
  SetTicks(Bar, s.Ticks);
}

void TColorMapperForm::ParameterChanged(TFloatEdit& Edit, TTrackBar& Bar, int32_t Scale) {
  if (Model.Preset == mpDefineCurve) {
    Model.MoveCurvePoint(RoundToInt(double(FloatEdit1->Value())), RoundToInt(double(FloatEdit2->Value())));
    Preview();
    return;
  }
  // A hidden slider is skipped: the expression field's value may lie far beyond its range.
  if (Bar.Visible()) {
    updating_ = true;
    Bar.SetPosition(SliderPosition(&Edit == FloatEdit1 ? Model.Param1 : Model.Param2, Scale));
    updating_ = false;
  }
  AfterMapChange();
}

void TColorMapperForm::FloatEdit1ChangeValue(TComponent&) {
  if (updating_ || !FloatEdit1->Valid()) return;
  if (Model.Preset != mpExpression) Model.Param1 = FloatEdit1->Value();
  ParameterChanged(*FloatEdit1, *TrackBar1, scale1_);
}

void TColorMapperForm::FloatEdit2ChangeValue(TComponent&) {
  if (updating_ || FloatEdit2->Value() == Model.Param2) return;
  Model.Param2 = FloatEdit2->Value();
  ParameterChanged(*FloatEdit2, *TrackBar2, 1);
}

void TColorMapperForm::SliderChanged(TTrackBar& Bar, TFloatEdit& Edit, long double& Param, int32_t Scale) {
  if (updating_) return;
  Param = SliderParam(Bar.Position(), Scale);
  if (Param == Edit.Value()) return;
  updating_ = true;
  Edit.SetValue(Param);
  updating_ = false;
  AfterMapChange();
}

void TColorMapperForm::TrackBar1Change(TComponent&) { SliderChanged(*TrackBar1, *FloatEdit1, Model.Param1, scale1_); }
void TColorMapperForm::TrackBar2Change(TComponent&) { SliderChanged(*TrackBar2, *FloatEdit2, Model.Param2, 1); }

// From the committed pixels of the plane, as the automatic colour correction finds them.
void TColorMapperForm::AutoButtonClick(TComponent&) {
  if (!Image.Attached() || (Model.Preset != mpBlackWhitePoint && Model.Preset != mpGamma)) return;
  TLevelHistogram hist;
  ClearHistogram(hist);
  Image.CommittedHistogram(hist, Model.Plane);
  if (Model.Preset == mpBlackWhitePoint) {
    int32_t black = 0, white = 255;
    FindClipLevels(hist, int32_t(hist.Total / 10000), black, white);
    FloatEdit1->SetValue(black);
    FloatEdit2->SetValue(white);
    FloatEdit1ChangeValue(*this);
    FloatEdit2ChangeValue(*this);
  } else {
    FloatEdit1->SetValue(EstimateGamma(hist, 0.6, 2.5));
    FloatEdit1ChangeValue(*this);
  }
}

void TColorMapperForm::NormalizeColorRangeBoxClick(TComponent&) {
  if (!updating_) FloatEdit1ChangeValue(*this);
}

// Without auto preview the map view still shows the map being edited.
void TColorMapperForm::AfterMapChange() {
  ComputeMap();
  if (AutoPreviewCheck->Checked())
    Preview();
  else
    DrawMap();
}

void TColorMapperForm::ComputeMap() {
  if (!Image.Attached()) return;
  TLevelHistogram committed;
  ClearHistogram(committed);
  if (Model.Preset == mpEqualization || Model.Preset == mpExpression) Image.CommittedHistogram(committed, Model.Plane);
  Model.ComputeMap(committed, FloatEdit1->Text(), Symbols(), NormalizeColorRangeBox->Checked());
}

void TColorMapperForm::Preview() {
  if (!Image.Attached()) return;
  Image.Apply(Model.Maps, Model.Plane);
  RepaintPreview();
  ComputeHistogram(Histogram, Image.Mapped(), Model.Plane);
  DrawHistogram();
  DrawMap();
  Model.Dragging = false;
}

void TColorMapperForm::PreviewButtonClick(TComponent&) { Preview(); }

void TColorMapperForm::DrawHistogram() {
  if (Histogram.Total == 0 || !HistogramFrame || !HistogramFrame->BufferCanvas.Handle()) return;
  TCanvas& c = HistogramFrame->BufferCanvas;
  const int32_t h = HistogramFrame->Buffer.Height();
  FillWhite(c, HistogramFrame->Buffer.Width(), h);
  c.Pen.SetColor(clBlack);
  DrawBars(c, Histogram, h, LogHistogramCheckBox->Checked());
  HistogramFrame->Invalidate();
  int32_t low, high;
  double mean, dev;
  HistogramStatistics(Histogram, low, high, mean, dev);
  HistogramInfoLabel->SetCaption(FormatRes(SCMHistogramInfo, mean, dev, low, high));
}

void TColorMapperForm::DrawMapBackground() {
  if (!Image.Attached()) return;
  Image.CommittedHistogram(Histogram, Model.Plane);
  TCanvas c(MapBitmap.Canvas());
  FillWhite(c, 256, 256);
  c.Pen.SetColor(LightGrey);
  DrawBars(c, Histogram, 256, LogHistogramCheckBox->Checked());
}

void TColorMapperForm::DrawMap() {
  if (!MapFrame->BufferCanvas.Handle()) return;
  TCanvas& c = MapFrame->BufferCanvas;
  TCanvas source(MapBitmap.Canvas());
  c.CopyRect({0, 0, 256, 256}, source, {0, 0, 256, 256});
  c.Brush.SetStyle(TBrushStyle::bsClear);
  c.Pen.SetColor(GridGrey);
  c.Pen.SetStyle(TPenStyle::psDot);
  for (int32_t x : {63, 127, 191}) {
    c.MoveTo(x, 0);
    c.LineTo(x, 256);
  }
  for (int32_t y : {64, 128, 192}) {
    c.MoveTo(0, y);
    c.LineTo(256, y);
  }
  c.Pen.SetStyle(TPenStyle::psSolid);
  const auto& m = Model.Maps;
  switch (Model.Plane) {
    case 0:
      DrawCurve(c, m[1], RedPen), DrawCurve(c, m[2], GreenPen), DrawCurve(c, m[3], BluePen);
      break;
    case 1:
      DrawCurve(c, m[3], BluePen), DrawCurve(c, m[1], RedPen), DrawCurve(c, m[2], GreenPen);
      break;
    case 2:
      if (luminanceSelected()) DrawCurve(c, m[1], clBlack);
      else DrawCurve(c, m[2], GreenPen), DrawCurve(c, m[3], BluePen), DrawCurve(c, m[1], RedPen);
      break;
    default: DrawCurve(c, m[0], clBlack);
  }
  const TColor last = c.Pen.Color();
  for (size_t i = 0; i < Model.Points.size(); ++i) {
    const TPoint p = Model.Points[i];
    c.Brush.SetStyle(TBrushStyle::bsSolid);
    c.Brush.SetColor(int32_t(i) == Model.SelectedPoint ? last : clWhite);
    c.Rectangle({p.X - 2, 255 - p.Y - 2, p.X + 3, 255 - p.Y + 3});
  }
  MapFrame->Invalidate();
}

// In Define curve the fields show the selected point (written without a change event).
void TColorMapperForm::ShowSelectedPoint() {
  if (Model.Preset != mpDefineCurve) return;
  const TPoint p = Model.Points[Model.SelectedPoint];
  updating_ = true;
  FloatEdit1->SetValue(p.X);
  FloatEdit2->SetValue(p.Y);
  Model.Param2 = FloatEdit2->Value();
  updating_ = false;
}

void TColorMapperForm::MapImageMouseDown(TComponent&, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != TMouseButton::mbLeft) return;
  // The Delete key must reach the window.
  if (!Model.Points.empty()) SetActiveControl(nullptr);
  Model.MouseDown(X, Y);
  ShowSelectedPoint();
  DrawMap();
}

void TColorMapperForm::MapImageMouseMove(TComponent& Sender, TShiftState Shift, int32_t X, int32_t Y) {
  if ((Shift & ssLeft) && &Sender == MapFrame) {
    Model.MouseDrag(X, Y);
    ShowSelectedPoint();
    DrawMap();
  }
  const int32_t x = std::clamp(X, 0, 255);
  MouseLabel1->SetCaption(LoadResString(SCMLevel) + Format(" %d -> %d", x, int32_t(Model.CurrentMap()[x])));
  MouseLabel2->SetCaption(LoadResString(SCMPixelCount) + Format(" %d", int32_t(Histogram.Counts[x])));
}

void TColorMapperForm::MapImageMouseUp(TComponent&, TMouseButton, TShiftState, int32_t, int32_t) {
  if (Model.MouseUp()) Preview();
}

void TColorMapperForm::GrayscalePaint(TComponent& Sender) {
  auto& box = static_cast<TPaintBox&>(Sender);
  for (int32_t i = 0; i < 256; ++i) {
    box.Canvas.Pen.SetColor(TColor(i | i << 8 | i << 16));
    box.Canvas.MoveTo(i, 0);
    box.Canvas.LineTo(i, box.Height());
  }
}

void TColorMapperForm::SmoothButtonClick(TComponent&) {
  Model.Smooth();
  if (AutoPreviewCheck->Checked())
    Preview();
  else
    DrawMap();
}

void TColorMapperForm::LoadButtonClick(TComponent&) {
  OpenDialog->InitialDir = LastColorMapFolder;
  if (!OpenDialog->Execute()) return;
  LastColorMapFolder = ExtractFilePath(OpenDialog->FileName);
  LoadMapFromFile(Model.CurrentMap(), OpenDialog->FileName);
  if (AutoPreviewCheck->Checked()) Preview();
  else DrawMap();
}

void TColorMapperForm::SaveButtonClick(TComponent&) {
  SaveDialog->InitialDir = LastColorMapFolder;
  if (!SaveDialog->Execute()) return;
  LastColorMapFolder = ExtractFilePath(SaveDialog->FileName);
  SaveMapToFile(Model.CurrentMap(), SaveDialog->FileName);
}

void TColorMapperForm::LogHistogramCheckBoxClick(TComponent&) {
  if (!Image.Attached()) return;
  ComputeHistogram(Histogram, Image.Mapped(), Model.Plane);
  DrawHistogram();
  DrawMapBackground();
  DrawMap();
}

void TColorMapperForm::AutoPreviewCheckClick(TComponent&) { PreviewButton->SetEnabled(!AutoPreviewCheck->Checked()); }

void TColorMapperForm::ApplyButtonClick(TComponent&) {
  Image.Apply(Model.Maps, Model.Plane);
  Image.Commit();
  RepaintPreview();
  DrawMapBackground();
  DrawMap();
  Applied = true;
}

void TColorMapperForm::OkButtonClick(TComponent&) {
  Image.Apply(Model.Maps, Model.Plane);
  Image.Commit();
  Applied = true;
  Close();
}

void TColorMapperForm::CancelButtonClick(TComponent&) { Close(); }

void TColorMapperForm::WindowModeButtonClick(TComponent&) {
  SimpleMode = !SimpleMode;
  const bool full = !SimpleMode;
  for (TControl* c : {static_cast<TControl*>(HistogramGroup), static_cast<TControl*>(AutoPreviewCheck),
                      static_cast<TControl*>(PreviewButton), static_cast<TControl*>(MouseBevel)})
    c->SetVisible(full);
  if (full) {
    // Hidden again when there is no preview window.
    PreviewButton->SetVisible(PreviewWindow != nullptr);
    AutoPreviewCheck->SetVisible(PreviewWindow != nullptr);
  }
  if (SimpleMode) {
    WindowModeButton->SetCaption("< >");
    MapGroup->SetLeft(HistogramGroup->Left());
  } else {
    WindowModeButton->SetCaption("> <");
    MapGroup->SetLeft(HistogramGroup->Left() + HistogramGroup->Width() + 8);
    DrawHistogram();
  }
  PresetGroup->SetLeft(MapGroup->Left() + MapGroup->Width() + 8);
  MinWidth = MaxWidth = 0;
  SetClientSize(PresetGroup->Left() + PresetGroup->Width() + 8, ClientHeight());
  MinWidth = MaxWidth = Width();
}

bool ShowColorMapper(TLinearBitmap& Image, TControl* PreviewWindow) {
  if (!Image.Allocated() || Image.Size() == 0) return false;
  if (!ColorMapperForm) ColorMapperForm = &Application().Adopt(NewForm<TColorMapperForm>());
  TColorMapperForm& form = *ColorMapperForm;
  form.Image.Attach(Image);
  form.PreviewWindow = PreviewWindow;
  TModalResult result = mrCancel;
  try {
    result = form.ShowModal();
  } catch (...) {
    form.Image.Detach();
    throw;
  }
  form.Image.Detach();
  return result == mrOk;
}
