#include "win/PrintWin.h"

#include <algorithm>

#include "LinarBitmap.h"
#include "LinarBitmapWin.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "Streams.h"
#include "StringUtils.h"

namespace {

// The page panel's offset in the preview.
constexpr int32_t PreviewMargin = 8;

// The print job of one page; a job that is not ended is aborted.
class TPrintJob {
public:
  TPrintJob(HDC DC, const std::string& Title) : dc_(DC) {
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = Title.c_str();
    if (StartDocA(dc_, &info) <= 0) throw Exception(LastErrorMessage());
    started_ = true;
    if (StartPage(dc_) <= 0) throw Exception(LastErrorMessage());
  }
  ~TPrintJob() {
    if (started_) AbortDoc(dc_);
  }
  void End() {
    started_ = false;
    if (EndPage(dc_) <= 0 || EndDoc(dc_) <= 0) {
      AbortDoc(dc_);
      throw Exception(LastErrorMessage());
    }
  }

private:
  HDC dc_;
  bool started_ = false;
};

}  // namespace

TPrinterPage ReadPrinterPage() {
  TPrinterPage page;
  TDCHandle dc = PrinterSettings().CreatePrinterDC();
  if (!dc) return page;
  page.Width = GetDeviceCaps(dc.Get(), HORZRES);
  page.Height = GetDeviceCaps(dc.Get(), VERTRES);
  page.DotsPerInchX = GetDeviceCaps(dc.Get(), LOGPIXELSX);
  page.DotsPerInchY = GetDeviceCaps(dc.Get(), LOGPIXELSY);
  page.LargeBitmaps = (GetDeviceCaps(dc.Get(), RASTERCAPS) & RC_BITMAP64) != 0;
  return page;
}

bool PrintImage(TLinearBitmap& Bitmap) {
  if (!Bitmap.Allocated()) return false;
  // Without a printer there is no page to lay the image out on.
  if (ReadPrinterPage().Width <= 0) {
    MessageDlg(LoadResString(SNoPrinter), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
    return false;
  }
  auto form = NewForm<TPrintForm>();
  return form->Execute(Bitmap);
}

TPrintForm::TPrintForm() {
  Bind("Panel1", Panel1);
  Bind("PrintButton", PrintButton);
  Bind("PrinterSetupButton", PrinterSetupButton);
  Bind("CloseButton", CloseButton);
  Bind("Label1", Label1);
  Bind("SizeEdit", SizeEdit);
  Bind("SizeUpDown", SizeUpDown);
  Bind("Label2", Label2);
  Bind("FitButton", FitButton);
  Bind("CenterCheckBox", CenterCheckBox);
  Bind("HighQualityResizeCheckBox", HighQualityResizeCheckBox);
  Bind("CheckBoxColorMatching", CheckBoxColorMatching);
  Bind("PreviewPanel", PreviewPanel);
  Bind("PagePanel", PagePanel);
  Bind("ImageShape", ImageShape);
  Bind("SizeLabel", SizeLabel);
  Bind("PrintDialog", PrintDialog);
  Bind("PrinterSetupDialog", PrinterSetupDialog);
  Bind("FormShow", &TPrintForm::FormShow);
  Bind("FormResize", &TPrintForm::FormResize);
  Bind("FormKeyDown", &TPrintForm::FormKeyDown);
  Bind("PrintButtonClick", &TPrintForm::PrintButtonClick);
  Bind("PrinterSetupButtonClick", &TPrintForm::PrinterSetupButtonClick);
  Bind("CloseButtonClick", &TPrintForm::CloseButtonClick);
  Bind("SizeEditChange", &TPrintForm::SizeEditChange);
  Bind("FitButtonClick", &TPrintForm::FitButtonClick);
  Bind("CenterCheckBoxClick", &TPrintForm::CenterCheckBoxClick);
  Bind("PagePanelMouseDown", &TPrintForm::PagePanelMouseDown);
  Bind("PagePanelMouseMove", &TPrintForm::PagePanelMouseMove);
  Bind("ImageShapeMouseDown", &TPrintForm::ImageShapeMouseDown);
  Bind("ImageShapeMouseMove", &TPrintForm::ImageShapeMouseMove);
}

bool TPrintForm::Execute(TLinearBitmap& Image) {
  Bitmap = &Image;
  Layout.SetBitmapSize(Image.Width(), Image.Height());
  ReadPage();
  Layout.SetPercent(100, true);
  SetSizePercent(100);
  return ShowModal() == mrOk;
}

int32_t TPrintForm::SizePercent() {
  if (std::optional<int32_t> p = ParseBoundedDecimal(SizeEdit->Text(), MinPrintPercent, MaxPrintPercent)) return *p;
  return 100;
}

void TPrintForm::SetSizePercent(int32_t Percent) {
  SizeEdit->SetText(std::to_string(std::clamp(Percent, MinPrintPercent, MaxPrintPercent)));
}

void TPrintForm::ReadPage() {
  const TPrinterPage page = ReadPrinterPage();
  Layout.SetPage(page.Width, page.Height, page.DotsPerInchX, page.DotsPerInchY);
  largeBitmaps_ = page.LargeBitmaps;
  const bool can = Layout.CanPrint();
  PrintButton->SetEnabled(can);
  FitButton->SetEnabled(can);
  PagePanel->SetVisible(can);
}

void TPrintForm::FormShow(TComponent&) {
  caption_ = Caption();
  ReadPage();
  SizeLabel->SetCaption(std::string());
  LayOut();
  SizeEditChange(*SizeEdit);
}

void TPrintForm::FormResize(TComponent&) { LayOut(); }

void TPrintForm::LayOut() {
  if (!Bitmap) return;
  const TPreviewRects r = Layout.Preview(PreviewPanel->ClientWidth(), PreviewPanel->ClientHeight(), PreviewMargin);
  PagePanel->SetBounds(PreviewMargin, PreviewMargin, r.PageWidth, r.PageHeight);
  ImageShape->SetBounds(r.ImageLeft, r.ImageTop, r.ImageWidth, r.ImageHeight);
}

void TPrintForm::SizeEditChange(TComponent&) {
  if (!Bitmap) return;
  Layout.SetPercent(SizePercent(), CenterCheckBox->Checked());
  SizeLabel->SetCaption(Layout.SizeText());
  LayOut();
}

void TPrintForm::FitButtonClick(TComponent&) {
  if (!Layout.CanPrint()) return;
  CenterCheckBox->SetChecked(true);
  SetSizePercent(Layout.FitPercent());
}

void TPrintForm::CenterCheckBoxClick(TComponent&) {
  if (!CenterCheckBox->Checked()) return;
  Layout.CenterImage();
  LayOut();
}

void TPrintForm::ImageShapeMouseDown(TComponent&, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != TMouseButton::mbLeft) return;
  DragX = X;
  DragY = Y;
}

void TPrintForm::ImageShapeMouseMove(TComponent&, TShiftState Shift, int32_t X, int32_t Y) {
  if (!(Shift & ssLeft)) return;
  const int32_t left = ImageShape->Left() + X - DragX, top = ImageShape->Top() + Y - DragY;
  ImageShape->SetBounds(left, top, ImageShape->Width(), ImageShape->Height());
  Layout.MoveFromPreview(left, top, PagePanel->Width(), PagePanel->Height());
  CenterCheckBox->SetChecked(false);
}

void TPrintForm::PagePanelMouseDown(TComponent&, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != TMouseButton::mbLeft) return;
  DragX = X;
  DragY = Y;
  DragStartSize = SizePercent();
}

void TPrintForm::PagePanelMouseMove(TComponent&, TShiftState Shift, int32_t X, int32_t Y) {
  if (!(Shift & ssLeft)) return;
  SetSizePercent(DragStartSize + (X - DragX) + (Y - DragY));
}

void TPrintForm::FormKeyDown(TComponent&, uint16_t& Key, TShiftState) {
  // The form sees keys first: in the size field the dialog keys would take Escape.
  if (Key != VK_ESCAPE) return;
  Key = 0;
  Close();
}

void TPrintForm::CloseButtonClick(TComponent&) { Close(); }

void TPrintForm::PrinterSetupButtonClick(TComponent& Sender) {
  PrinterSetupDialog->Execute();
  FormShow(Sender);
}

void TPrintForm::PrintButtonClick(TComponent&) {
  if (!Layout.CanPrint() || !PrintDialog->Execute()) return;
  // The dialog may have switched to another printer with another page and resolution.
  ReadPage();
  SizeEditChange(*SizeEdit);
  if (!Layout.CanPrint()) return;
  Print();
  ModalResult = mrOk;
}

void TPrintForm::Print() {
  struct TRestore {
    TPrintForm& Form;
    ~TRestore() {
      Screen().SetCursor(crDefault);
      Form.SetCaption(Form.caption_);
    }
  } restore{*this};
  if (caption_.empty()) caption_ = Caption();
  SetCaption(LoadResString(SPreparingImage));
  Screen().SetCursor(crHourGlass);
  Repaint();
  const TLinearBitmap* printed = Bitmap;
  TLinearBitmap resampled;
  if (HighQualityResizeCheckBox->Checked()) {
    ResamplePrintedImage(*Bitmap, Layout.ImageWidth, Layout.ImageHeight, resampled);
    printed = &resampled;
  }
  SetCaption(LoadResString(SPrintingImage));
  Repaint();
  TDCHandle dc = PrinterSettings().CreatePrinterDC();
  // The printer went away since the dialog: nothing is printed, so the window stays open.
  if (!dc) throw Exception(LoadResString(SNoPrinter));
  TPrintJob job(dc.Get(), Application().Title + " " + LoadResString(SPicture));
  const bool large = (GetDeviceCaps(dc.Get(), RASTERCAPS) & RC_BITMAP64) != 0;
  if (PaddedImageBytes(printed->Width(), printed->Height(), printed->PixelSize() * 8) > MaxSmallBitmapBytes && !large)
    throw Exception(LoadResString(SNoLargeBitmaps));
  SetICMMode(dc.Get(), CheckBoxColorMatching->Checked() ? ICM_ON : ICM_OFF);
  const RECT rect{Layout.ImageLeft, Layout.ImageTop, Layout.ImageLeft + Layout.ImageWidth,
                  Layout.ImageTop + Layout.ImageHeight};
  PaintToDC(*printed, dc.Get(), rect, false);
  job.End();
}
