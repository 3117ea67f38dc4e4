#include "win/DialogsEx.h"

#include <dlgs.h>

#include <algorithm>
#include <cstring>

#include "BitmapLoaders.h"
#include "BitmapResize.h"
#include "FileUtils.h"
#include "FormReader.h"
#include "LinarBitmapWin.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "win/ImageDLLLoader.h"
#include "win/PanelFrame.h"

// Loader ----------------------------------------------------------------------------------

void LoadPreviewImage(TLinearBitmap& Bitmap, const std::string& FileName) {
  const std::string ext = UpperCaseExt(ExtractImageExt(FileName));
  if (dynamic_cast<const TImageDLLLoader*>(&BitmapLoaders().FindLoader(ext)))
    throw EUnsupportedFileFormat(LoadResString(SPreviewNotAvailable));
  Bitmap.LoadFromFile(FileName);
  if (!Bitmap.Allocated()) throw ELinearBitmap(LoadResString(SBitmapDataError));
}

TImageLoader::TImageLoader(TPreviewLoadedEvent OnLoaded) : onLoaded_(std::move(OnLoaded)) {}

TImageLoader::~TImageLoader() {
  {
    TLock lock(lock_);
    onLoaded_ = nullptr;
    requestedName_.clear();
  }
  Terminate();
  wake_.SetEvent();
  WaitFor();
}

void TImageLoader::RequestFile(const std::string& FileName) {
  {
    TLock lock(lock_);
    requestedName_ = FileName;
  }
  if (!Started())
    Start();
  else
    wake_.SetEvent();
}

std::string TImageLoader::RequestedName() {
  TLock lock(lock_);
  return requestedName_;
}

void TImageLoader::Execute() {
  bitmap_ = std::make_unique<TLinearBitmap>();
  while (!Terminated()) {
    {
      TLock lock(lock_);
      currentName_ = requestedName_;
    }
    text_.clear();
    if (!currentName_.empty()) Load();
    if (Terminated()) break;
    wake_.WaitFor();
  }
  bitmap_.reset();
}

void TImageLoader::Load() {
  bool loaded = false;
  try {
    LoadPreviewImage(*bitmap_, currentName_);
    loaded = true;
  } catch (const std::exception& e) {
    text_ = e.what();
  } catch (...) {
    text_ = LoadResString(SPreviewNotAvailable);
  }
  // A failure is shown too; a success only while it is still the file wanted.
  if (!loaded || RequestedName() == currentName_) {
    try {
      Synchronize([this] { CallLoaded(); });
    } catch (...) {
      // The dialog's own failure must not end the thread; the next request goes on.
    }
  }
  bitmap_->Deallocate();
}

void TImageLoader::CallLoaded() {
  TPreviewLoadedEvent call;
  {
    TLock lock(lock_);
    if (currentName_ != requestedName_) return;
    call = onLoaded_;
  }
  if (call) call(*this, *bitmap_, text_);
}

// Dialog ----------------------------------------------------------------------------------

namespace {
// A panel living in a window that is not ours (the system dialog).
class THostedPanel : public TPanel {
public:
  HWND Host = nullptr;

protected:
  void CreateParams(TCreateParams& P) override {
    TPanel::CreateParams(P);
    P.ParentWindow = Host;
  }
};

bool IsExistingFile(const std::string& Name) {
  const DWORD a = GetFileAttributesA(Name.c_str());
  return !Name.empty() && a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void Put16(std::vector<uint8_t>& B, uint16_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}
void Put32(std::vector<uint8_t>& B, uint32_t V) {
  Put16(B, uint16_t(V));
  Put16(B, uint16_t(V >> 16));
}
void PutText(std::vector<uint8_t>& B, const char* Text) {
  for (; *Text; ++Text) Put16(B, uint8_t(*Text));
  Put16(B, 0);
}
void AlignTo4(std::vector<uint8_t>& B) {
  while (B.size() % 4) B.push_back(0);
}

// The child template: 316 x 76 dialog units with the standard controls' placeholder
// (stc32) of 204 x 76 at its origin; the preview takes the rest.
std::vector<uint8_t> PreviewTemplate() {
  std::vector<uint8_t> b;
  Put32(b, WS_CHILD | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT);
  Put32(b, 0);
  Put16(b, 1);  // one control
  for (uint16_t v : {0, 0, 316, 76}) Put16(b, v);
  Put16(b, 0);  // no menu
  Put16(b, 0);  // the dialog class
  Put16(b, 0);  // no title
  Put16(b, 8);
  PutText(b, "MS Sans Serif");
  AlignTo4(b);
  Put32(b, WS_CHILD);
  Put32(b, 0);
  for (uint16_t v : {0, 0, 204, 76}) Put16(b, v);
  Put16(b, stc32);
  Put16(b, 0xFFFF);
  Put16(b, 0x0082);  // static
  Put16(b, 0);       // no text
  Put16(b, 0);       // no creation data
  AlignTo4(b);
  return b;
}
}  // namespace

TOpenPictureDialogThread::TOpenPictureDialogThread() : Picture(std::make_unique<TBitmap>()) {}

TOpenPictureDialogThread::~TOpenPictureDialogThread() { Loader.reset(); }

BOOL TOpenPictureDialogThread::RunDialog(OPENFILENAMEA& Ofn) {
  if (!(Options & ofOldStyleDialog)) {
    template_ = PreviewTemplate();
    Ofn.Flags = (Ofn.Flags & ~OFN_ENABLETEMPLATE) | OFN_ENABLETEMPLATEHANDLE;
    Ofn.hInstance = reinterpret_cast<HINSTANCE>(template_.data());
  }
  return TOpenDialog::RunDialog(Ofn);
}

void TOpenPictureDialogThread::DoShow() {
  // In the child dialog of the template, which lies over the system dialog's own area.
  HWND dialog = HookWindow();
  RECT client, standard{};
  GetClientRect(dialog, &client);
  if (HWND placeholder = GetDlgItem(dialog, stc32)) {
    GetWindowRect(placeholder, &standard);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&standard), 2);
  }
  if (!PicturePanel) {
    auto& panel = Create<THostedPanel>();
    panel.Host = dialog;
    panel.Bevels.BorderWidth = 6;
    panel.TabOrder = 1;
    PicturePanel = &panel;
    PictureLabel = &panel.Create<TLabel>();
    PictureLabel->AutoSize = false;
    PictureLabel->SetAlign(TAlign::alTop);
    PictureLabel->SetHeight(23);
    PictureLabel->SetParent(&panel);
    PaintBox = &panel.Create<TPaintBox>();
    PaintBox->SetAlign(TAlign::alClient);
    PaintBox->OnPaint = Event(this, &TOpenPictureDialogThread::PaintBoxPaint);
    PaintBox->OnDblClick = Event(this, &TOpenPictureDialogThread::PaintBoxDblClick);
    PaintBox->SetParent(&panel);
  }
  PicturePanel->SetBounds(standard.right, client.top + 4, std::max<LONG>(client.right - standard.right, 1),
                          std::max<LONG>(client.bottom - client.top - 4, 1));
  PicturePanel->Handle();
  ClearPicture();
  PictureLabel->SetCaption("");
  if (!Loader)
    Loader = std::make_unique<TImageLoader>(
        [this](TImageLoader& S, TLinearBitmap& I, std::string& T) { PreviewLoaded(S, I, T); });
  TOpenDialog::DoShow();
}

void TOpenPictureDialogThread::ClearPicture() {
  Picture = std::make_unique<TBitmap>();
  FullImage.reset();
  if (PaintBox) PaintBox->Cursor = crDefault;
}

void TOpenPictureDialogThread::DoSelectionChange() {
  const std::string name = SelectedFileName();
  if (Loader && IsExistingFile(name)) {
    Loader->RequestFile(name);
    if (PictureLabel) PictureLabel->SetCaption(LoadResString(SLoading));
  } else if (PictureLabel) {
    PictureLabel->SetCaption("");
    ClearPicture();
    PaintBox->Invalidate();
  }
  TOpenDialog::DoSelectionChange();
}

void TOpenPictureDialogThread::DoClose() {
  TOpenDialog::DoClose();
  Loader.reset();
  // Our controls go before the system dialog's window does.
  if (PicturePanel) {
    TComponentPtr<TComponent> panel = RemoveComponent(*PicturePanel);
    PicturePanel = nullptr;
    PictureLabel = nullptr;
    PaintBox = nullptr;
  }
}

void TOpenPictureDialogThread::PreviewLoaded(TImageLoader& Sender, TLinearBitmap& Image, std::string& Text) {
  if (!PaintBox) return;
  ClearPicture();
  if (Text.empty() && Image.Allocated()) {
    PictureLabel->SetCaption(std::to_string(Image.Width()) + " x " + std::to_string(Image.Height()));
    const int32_t bw = std::max(PaintBox->Width(), 1), bh = std::max(PaintBox->Height(), 1);
    if (Image.Width() > bw || Image.Height() > bh) {
      const double s = std::min(double(bw) / Image.Width(), double(bh) / Image.Height());
      const int32_t w = std::max(1, RoundToInt(Image.Width() * s)), h = std::max(1, RoundToInt(Image.Height() * s));
      FullImage = std::make_unique<TLinearBitmap>();
      FullImage->TakeOver(Image);
      ResizeBitmapTo(*FullImage, Image, w, h);
    }
    AssignToBitmap(Image, *Picture);
    PaintBox->Cursor = crHandPoint;
    PreviewFileName = Sender.RequestedName();
  } else {
    PictureLabel->SetCaption(LoadResString(SPreviewNotAvailable));
  }
  PaintBox->Invalidate();
}

void TOpenPictureDialogThread::PaintBoxPaint(TComponent&) {
  if (Picture->Empty()) return;
  BitBlt(PaintBox->Canvas.Handle(), 0, 0, Picture->Width(), Picture->Height(), Picture->Canvas(), 0, 0, SRCCOPY);
}

void TOpenPictureDialogThread::PaintBoxDblClick(TComponent&) {
  if (Picture->Empty() || Picture->Width() == 0 || Picture->Height() == 0) return;
  TLinearBitmap shown;
  if (!FullImage) AssignFromBitmap(shown, *Picture);
  const TLinearBitmap& image = FullImage ? *FullImage : shown;
  TComponentPtr<TFormFrame> view = NewFormInCode<TFormFrame>();
  view->SetCaption(PreviewFileName);
  view->SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
  view->KeyPreview = true;
  view->Position = TPosition::poScreenCenter;
  view->OnKeyPress = [&](TComponent&, char& Key) {
    if (Key == 27) view->Close();
  };
  view->OnPaint = [&](TComponent&) {
    const int32_t cw = view->ClientWidth(), ch = view->ClientHeight();
    const double ratio = double(image.Height()) / image.Width();
    int32_t w = cw, h = RoundToInt(cw * ratio);
    if (h > ch) {
      w = RoundToInt(ch / ratio);
      h = ch;
    }
    const int32_t l = (cw - w + 1) / 2, t = (ch - h + 1) / 2;
    PaintToDC(image, view->Canvas.Handle(), {l, t, l + w, t + h}, true);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    const RECT rest[] = {{0, 0, cw, t}, {0, t + h, cw, ch}, {0, t, l, t + h}, {l + w, t, cw, t + h}};
    for (const RECT& r : rest) FillRect(view->Canvas.Handle(), &r, face);
  };
  view->OnResize = [&](TComponent&) { view->Invalidate(); };
  view->SetClientSize(image.Width(), image.Height());
  // A window the screen limits keeps the image's aspect ratio.
  const int32_t cw = view->ClientWidth(), ch = view->ClientHeight();
  if (cw != image.Width() || ch != image.Height()) {
    if (double(image.Width()) / image.Height() >= double(cw) / std::max(ch, 1))
      view->SetClientSize(cw, RoundToInt(double(cw) / image.Width() * image.Height()));
    else
      view->SetClientSize(RoundToInt(double(ch) / image.Height() * image.Width()), ch);
  }
  view->ShowModal();
}

void RegisterDialogsExClasses() { RegisterComponentClass<TOpenPictureDialogThread>("TOpenPictureDialogThread"); }
