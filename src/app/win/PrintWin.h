// The print window: the printer's page as a white rectangle with the image on it as a navy
// one. The user sets the printed size in percent of one printer dot per image pixel, fits
// or centres the image, drags it to a place or drags on the page to scale it, and prints.
// The arithmetic is TPrintLayout (PrintLayout.h).
#pragma once
#include <windows.h>

#include <string>

#include "CommonControls.h"
#include "CommonDialogs.h"
#include "ExtControls.h"
#include "PrintLayout.h"
#include "StdControls.h"
#include "win/StyleFormWin.h"

class TLinearBitmap;

// Prints Bitmap through the print window; false without an image, without a printer (after
// saying so) or when the window was closed without printing.
bool PrintImage(TLinearBitmap& Bitmap);

// The printer's page in dots, its resolution and whether it takes bitmaps above 64 kb;
// all 0 without a printer.
struct TPrinterPage {
  int32_t Width = 0, Height = 0, DotsPerInchX = 0, DotsPerInchY = 0;
  bool LargeBitmaps = false;
};
TPrinterPage ReadPrinterPage();

class TPrintForm : public TStyleForm {
public:
  TPrintForm();

  TPanel* Panel1 = nullptr;
  TSpeedButton* PrintButton = nullptr;
  TSpeedButton* PrinterSetupButton = nullptr;
  TSpeedButton* CloseButton = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* SizeEdit = nullptr;
  TUpDown* SizeUpDown = nullptr;
  TLabel* Label2 = nullptr;
  TButton* FitButton = nullptr;
  TCheckBox* CenterCheckBox = nullptr;
  TCheckBox* HighQualityResizeCheckBox = nullptr;
  TCheckBox* CheckBoxColorMatching = nullptr;
  TPanel* PreviewPanel = nullptr;
  TPanel* PagePanel = nullptr;
  TPanel* ImageShape = nullptr;
  TLabel* SizeLabel = nullptr;
  TPrintDialog* PrintDialog = nullptr;
  TPrinterSetupDialog* PrinterSetupDialog = nullptr;

  TLinearBitmap* Bitmap = nullptr;  // not owned
  TPrintLayout Layout;
  int32_t DragX = 0, DragY = 0;
  int32_t DragStartSize = 0;

  // True when the window was closed by a successful print.
  bool Execute(TLinearBitmap& Bitmap);
  // The size field's value within its range; 100 while it holds no number.
  int32_t SizePercent();
  void SetSizePercent(int32_t Percent);

  void FormShow(TComponent& Sender);
  void FormResize(TComponent& Sender);
  void FormKeyDown(TComponent& Sender, uint16_t& Key, TShiftState Shift);
  void PrintButtonClick(TComponent& Sender);
  void PrinterSetupButtonClick(TComponent& Sender);
  void CloseButtonClick(TComponent& Sender);
  void SizeEditChange(TComponent& Sender);
  void FitButtonClick(TComponent& Sender);
  void CenterCheckBoxClick(TComponent& Sender);
  void PagePanelMouseDown(TComponent& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void PagePanelMouseMove(TComponent& Sender, TShiftState Shift, int32_t X, int32_t Y);
  void ImageShapeMouseDown(TComponent& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void ImageShapeMouseMove(TComponent& Sender, TShiftState Shift, int32_t X, int32_t Y);

private:
  // The printer's page read again (after showing, the print and the set-up dialogs); Print
  // and Fit are enabled only with a page to lay out on.
  void ReadPage();
  void LayOut();
  void Print();
  bool largeBitmaps_ = false;
  std::string caption_;
};
