#include "win/RunAnim.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "BitmapConversion.h"
#include "BitmapLoaders.h"
#include "FrameRenderer.h"
#include "FrameSequencer.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "win/AVISetup.h"
#include "win/GIFCompressor.h"
#include "win/Main.h"

TAnimForm* AnimForm = nullptr;

namespace {

// Row bands drawn at once (the pixels do not depend on how many).
int32_t RenderThreads() { return int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

// The button-face colour as 0xRRGGBB.
uint32_t ButtonFaceRgb() {
  const COLORREF c = GetSysColor(COLOR_BTNFACE);
  return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

TPixelView ViewOf(TBitmap& Bitmap) {
  return {Bitmap.ScanLine(0), Bitmap.Width(), Bitmap.Height(), int32_t(Bitmap.RowStride())};
}

}  // namespace

// Everything one run owns; freed when the run ends, however it ends.
struct TAnimForm::TRun {
  TRun(const TAnimationDef& Animation, const TLinearBitmap& Image1, const TLinearBitmap& Image2, bool NotTest)
      : Geometry(ComputeFrameGeometry(Animation, {Image1.Width(), Image1.Height()},
                                      {Image2.Width(), Image2.Height()}, !NotTest)),
        Source1(SourceImageOf(Image1)), Source2(SourceImageOf(Image2)),
        FrameBitmap(Geometry.FrameWidth, Geometry.FrameHeight, pf24bit),
        Sequencer(Geometry.LastFrame, Geometry.Direction) {
    if (Geometry.Antialiasing)
      RenderBitmap = std::make_unique<TBitmap>(Geometry.RenderWidth, Geometry.RenderHeight, pf24bit);
    const TPixelView frame = ViewOf(FrameBitmap);
    Renderer = std::make_unique<TFrameRenderer>(Geometry, Animation.Triangles.get(), Animation.TriangleCount,
                                                Source1, Source2, RenderBitmap ? ViewOf(*RenderBitmap) : frame,
                                                frame, ButtonFaceRgb(), RenderThreads());
  }
  TFrameGeometry Geometry;
  TSourceImage Source1, Source2;
  TBitmap FrameBitmap;
  std::unique_ptr<TBitmap> RenderBitmap;  // twice the frame size; none without antialiasing
  std::unique_ptr<TFrameRenderer> Renderer;
  TFrameSequencer Sequencer;
  RECT FrameRect{}, ViewRect{};
};

TAnimForm::TAnimForm() {
  Bind("Timer1", Timer1);
  Bind("TrackBar", TrackBar);
  Bind("Panel1", Panel1);
  Bind("PlayBtn", PlayBtn);
  Bind("LoopPlayBtn", LoopPlayBtn);
  Bind("StopBtn", StopBtn);
  Bind("CloseBtn", CloseBtn);
  Bind("Label1", Label1);
  Bind("SaveDialog", SaveDialog);
  Bind("PlayAnim", &TAnimForm::PlayAnim);
  Bind("StopBtnClick", &TAnimForm::StopBtnClick);
  Bind("CloseBtnClick", &TAnimForm::CloseBtnClick);
  Bind("TrackBarChange", &TAnimForm::TrackBarChange);
  Bind("TrackBarKeyDown", &TAnimForm::TrackBarKeyDown);
  AnimForm = this;
}

TAnimForm::~TAnimForm() {
  if (AnimForm == this) AnimForm = nullptr;
}

bool TAnimForm::Playing() const { return run_ && run_->Sequencer.Playing(); }
const TFrameGeometry& TAnimForm::Geometry() const { return run_->Geometry; }
int32_t TAnimForm::LastRendered() const { return run_ ? run_->Renderer->LastRendered() : -1; }

void TAnimForm::RunAnimation(TAnimationDef& Animation, TLinearBitmap& AImage1, TLinearBitmap& AImage2, bool NotTest,
                             bool ASaveFrames) {
  // The main window's shortcuts still reach the message loop while this window is up.
  if (run_) return;
  struct TEnd {
    TAnimForm& Form;
    ~TEnd() { Form.EndRun(); }
  } end{*this};
  Image1 = &AImage1;
  Image2 = &AImage2;
  UsesWriter = false;
  SaveFrames = false;
  MakeLoop = false;
  FramesToWrite = FramesWritten = 0;
  // The geometry comes first: a record that cannot run asks for no output file.
  run_ = std::make_unique<TRun>(Animation, AImage1, AImage2, NotTest);
  if (ASaveFrames) {
    if (!ChooseOutput(Animation)) return;
  } else {
    Label1->SetCaption("");
  }
  SaveFrames = ASaveFrames;
  CurrentFrame = run_->Geometry.CurrentFrame;
  Closing = false;
  TickCount = 0;
  Layout(NotTest);
  OnPaint = Event(this, &TAnimForm::FormPaint);
  ShowModal();
  if (UsesWriter) {
    UsesWriter = false;
    const std::unique_ptr<TAVICompressor> writer = std::move(Writer);
    const int32_t result = writer->Close();
    if (result == AVIERR_MEMORY) throw EAnimationError(FormatRes(SGIFOutOfMemory, OutputName));
    if (result != 0)
      throw EAnimationError(FormatRes(Target.Kind == TExportKind::Gif ? SGIFNotCompleted : SVideoNotCompleted, OutputName));
  }
}

void TAnimForm::EndRun() noexcept {
  Timer1->SetEnabled(false);
  Timer1->OnTimer = nullptr;
  OnPaint = nullptr;
  OnKeyDown = nullptr;
  OnActivate = nullptr;
  startPending_ = false;
  UsesWriter = false;
  Writer.reset();
  run_.reset();
  Image1 = Image2 = nullptr;
}

void TAnimForm::Layout(bool NotTest) {
  TRun& r = *run_;
  const int32_t fw = r.Geometry.FrameWidth, fh = r.Geometry.FrameHeight;
  r.FrameRect = {0, 0, fw, fh};
  Panel1->SetVisible(NotTest);
  TrackBar->SetVisible(!NotTest);
  if (NotTest) {
    SetBorderIcons(0);
    SetClientSize(fw, Panel1->Height() + fh);
    CloseBtn->SetLeft(ClientWidth() - CloseBtn->Width() - 2);
    r.ViewRect = {0, Panel1->Height(), fw, Panel1->Height() + fh};
    StopBtn->SetEnabled(false);
    PlayBtn->SetEnabled(true);
    LoopPlayBtn->SetEnabled(true);
    KeyPreview = true;
    OnKeyDown = Event(this, &TAnimForm::FormKeyDown);
    Timer1->SetOnTimer(Event(this, &TAnimForm::TimerRun));
    OnActivate = Event(this, &TAnimForm::FormActivate);
    startPending_ = true;
    SetActiveControl(nullptr);  // the track bar of an earlier test run is hidden now
  } else {
    SetBorderIcons(biSystemMenu);
    SetClientSize(fw, TrackBar->Height() + fh);
    r.ViewRect = r.FrameRect;
    TrackBar->SetBounds(0, fh, fw, TrackBar->Height());
    // The dialog keys would take Escape from the track bar: the form sees it first.
    KeyPreview = true;
    OnKeyDown = Event(this, &TAnimForm::TrackBarKeyDown);
    TrackBar->SetPosition(99 - CurrentFrame);
    SetActiveControl(TrackBar);
  }
  if (Width() > Screen().Width()) SetWidth(Screen().Width());
  if (Height() > Screen().Height()) SetHeight(Screen().Height());
}

bool TAnimForm::ChooseOutput(const TAnimationDef& Animation) {
  SaveDialog->Filter = LoadResString(SVideoClip) + " (*.avi)|*.avi|" + BitmapLoaders().GetSaveFilter();
  SaveDialog->FileName.clear();
  SaveDialog->InitialDir = MainForm ? MainForm->ImagePath : std::string();
  if (!SaveDialog->Execute()) return false;
  OutputName = SaveDialog->FileName;
  Target = ChooseExportTarget(OutputName, SaveDialog->FilterIndex);
  switch (Target.Kind) {
    case TExportKind::None: return false;
    case TExportKind::Video:
      if (!OpenVideo(Animation)) return false;
      break;
    case TExportKind::Gif:
      if (!OpenGIF(Animation)) return false;
      break;
    case TExportKind::NumberedFiles: FramesToWrite = Animation.Frames; break;
  }
  FramesWritten = 0;
  Label1->SetCaption(FormatRes(SRenderingFrame, 1));
  return true;
}

bool TAnimForm::OpenVideo(const TAnimationDef& Animation) {
  if (!AVISetupForm || !AVISetupForm->ExecuteAVI()) return false;
  TAVIOptions& options = AVISetupForm->Options;
  const TPaddedFrame padded = PadExportFrame(Image1->Width(), Image1->Height());
  OutWidth = options.Width = padded.Width;
  OutHeight = options.Height = padded.Height;
  OutLeft = padded.Left;
  OutTop = padded.Top;
  std::unique_ptr<TAVICompressor> writer = NewVideoWriter ? NewVideoWriter() : std::make_unique<TAVICompressor>();
  const int32_t result = writer->Open(OutputName, options);
  if (result == -1) return false;  // the user cancelled the codec dialog
  if (result != 0) {
    MessageDlg(LoadResString(SErrorCreatingAVI), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
    return false;
  }
  MakeLoop = AVISetupForm->MakeLoop->Checked();
  FramesToWrite = ExportFrameCount(Animation.Frames, MakeLoop);
  Writer = std::move(writer);
  UsesWriter = true;
  return true;
}

// Grey images give grey frames; otherwise "Global palette" makes one palette of both
// images' most frequent colours. Empty: each frame gets its own table.
static bool ChooseGIFPalette(const TLinearBitmap& Image1, const TLinearBitmap& Image2, bool Global, TPalette& Palette) {
  if (Image1.PixelFormat() == pf8bit || Image2.PixelFormat() == pf8bit ||
      (Image1.IsGrayScale() && Image2.IsGrayScale())) {
    Palette = GrayPalette;
    return true;
  }
  if (!Global) return false;
  TLinearBitmap both(Image1.Width(), Image1.Height() + Image2.Height(), pf24bit);
  // Where Image2 is narrower the rest stays black, never uninitialised memory.
  both.FillColor(0);
  for (const auto& [image, top] : {std::pair{&Image1, 0}, std::pair{&Image2, Image1.Height()}}) {
    TLinearBitmap copy(*image);
    copy.ChangePixelFormat(pf24bit);
    both.PasteImage(copy, 0, top);
  }
  ReduceColorCount(both, 512, nullptr);
  MakePaletteFromColors(both, Palette.data(), 256);
  return true;
}

bool TAnimForm::OpenGIF(const TAnimationDef& Animation) {
  if (!AVISetupForm || !AVISetupForm->ExecuteGIF()) return false;
  TAVIOptions& options = AVISetupForm->Options;
  OutWidth = options.Width = Image1->Width();
  OutHeight = options.Height = Image1->Height();
  OutLeft = OutTop = 0;
  std::unique_ptr<TGIFCompressor> writer = NewGIFWriter ? NewGIFWriter() : std::make_unique<TGIFCompressor>();
  if (writer->Open(OutputName, options) != 0) {
    MessageDlg(FormatRes(SGIFNotCompleted, OutputName), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
    return false;
  }
  TPalette palette;
  if (ChooseGIFPalette(*Image1, *Image2, AVISetupForm->OptimizePalBox->Checked(), palette))
    writer->SetPalette(palette.data());
  MakeLoop = AVISetupForm->MakeLoop->Checked();
  FramesToWrite = ExportFrameCount(Animation.Frames, MakeLoop);
  Writer = std::move(writer);
  UsesWriter = true;
  return true;
}

void TAnimForm::FormActivate(TComponent&) {
  if (!startPending_) return;
  startPending_ = false;
  Timer1->SetEnabled(true);
}

void TAnimForm::TimerRun(TComponent&) {
  Timer1->SetOnTimer(Event(this, &TAnimForm::Timer1Timer));
  // A key may have started a play before this first tick: the tick then only paces it.
  if (Playing()) {
    ++TickCount;
    return;
  }
  Timer1->SetEnabled(false);
  PlayAnim(*this);
}

void TAnimForm::Timer1Timer(TComponent&) { ++TickCount; }

void TAnimForm::PlayAnim(TComponent& Sender) {
  if (!run_) return;
  TFrameSequencer& sequencer = run_->Sequencer;
  const bool backAndForth = &Sender == LoopPlayBtn || (UsesWriter && MakeLoop);
  if (!sequencer.Start(backAndForth, SaveFrames ? FramesToWrite : -1)) return;
  StopBtn->SetEnabled(!SaveFrames);
  PlayBtn->SetEnabled(false);
  LoopPlayBtn->SetEnabled(false);
  Application().ProcessMessages();
  Timer1->SetEnabled(true);
  try {
    int32_t lastTick = TickCount;
    for (bool first = true;; first = false) {
      if (!first) WaitForTick(lastTick);
      lastTick = TickCount;
      int32_t frame;
      if (Closing || ModalResult != mrNone || !sequencer.Next(frame)) break;
      CurrentFrame = frame;
      run_->Renderer->Update(CurrentFrame);
      CopyFrame(TWindowDC(Handle()).Get());
      if (SaveFrames) WriteFrame();
      if (OnFrameShown) OnFrameShown(*this);
    }
  } catch (...) {
    EndPlay();
    throw;
  }
  EndPlay();
}

void TAnimForm::WaitForTick(int32_t Last) {
  while (TickCount == Last && !Closing && ModalResult == mrNone) {
    Application().HandleMessage();
    if (Application().Terminated()) Closing = true;
  }
}

void TAnimForm::EndPlay() {
  run_->Sequencer.Finish();
  Timer1->SetEnabled(false);
  PlayBtn->SetEnabled(true);
  LoopPlayBtn->SetEnabled(true);
  StopBtn->SetEnabled(false);
  if (Closing || SaveFrames) Close();
}

void TAnimForm::WriteFrame() {
  Label1->SetCaption(FormatRes(SWritingFrame, FramesWritten + 1));
  Label1->Repaint();
  Application().ProcessMessages();
  TRun& r = *run_;
  const TPixelFormat format = Image1->PixelFormat();
  TLinearBitmap frame(r.Geometry.FrameWidth, r.Geometry.FrameHeight, format);
  for (int32_t y = 0; y < frame.Height(); ++y) {
    const uint8_t* in = r.FrameBitmap.ScanLine(y);
    uint8_t* out = frame.ScanLine(y);
    if (format == pf8bit) {
      for (int32_t x = 0; x < frame.Width(); ++x) out[x] = in[3 * x];
    } else {
      std::memcpy(out, in, size_t(frame.Width()) * 3);
    }
  }
  if (format == pf8bit) std::memcpy(frame.Palette(), GrayPalette.data(), GrayPalette.size());
  if (UsesWriter) {
    frame.ChangePixelFormat(pf24bit);
    frame.ResizeCanvas(OutWidth, OutHeight, OutLeft, OutTop, 0);
    const std::vector<uint8_t> dib = frame.SaveToDIB();
    if (Writer->WriteFrame(dib.data()) != 0) {
      // A refused frame ends the export quietly; what was written stays.
      r.Sequencer.Stop();
      return;
    }
  } else {
    frame.SaveToFile(NumberedFrameName(Target, FramesWritten, r.Geometry.LastFrame));
  }
  ++FramesWritten;
  if (FramesWritten < FramesToWrite) Label1->SetCaption(FormatRes(SRenderingFrame, FramesWritten + 1));
  Label1->Repaint();
}

void TAnimForm::StopBtnClick(TComponent&) {
  if (run_) run_->Sequencer.Stop();
}

void TAnimForm::CloseBtnClick(TComponent&) {
  if (Playing())
    Closing = true;
  else
    Close();
}

void TAnimForm::StopOrPlay(TSpeedButton& Button) {
  if (Playing())
    StopBtnClick(*StopBtn);
  else
    PlayAnim(Button);
}

void TAnimForm::FormKeyDown(TComponent&, uint16_t& Key, TShiftState) {
  switch (Key) {
    case VK_SPACE:
    case VK_RETURN:
    case VK_F9: StopOrPlay(*PlayBtn); break;
    case VK_F5: StopOrPlay(*LoopPlayBtn); break;
    case VK_ESCAPE: CloseBtnClick(*CloseBtn); break;
    default: return;
  }
  Key = 0;
}

void TAnimForm::TrackBarKeyDown(TComponent&, uint16_t& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  Key = 0;
  CloseBtnClick(*CloseBtn);
}

void TAnimForm::TrackBarChange(TComponent&) {
  if (!run_) return;
  CurrentFrame = 99 - TrackBar->Position();
  if (CurrentFrame != run_->Renderer->LastRendered()) Invalidate();
}

void TAnimForm::WndProc(TMessage& M) {
  // Enter, Escape and Space are the window's own keys while it runs, not dialog keys.
  if (M.Msg == WM_GETDLGCODE && OnKeyDown) {
    M.Result = DLGC_WANTALLKEYS;
    return;
  }
  TFormFrame::WndProc(M);
}

void TAnimForm::FormPaint(TComponent&) {
  if (!run_) return;
  run_->Renderer->Update(CurrentFrame);
  CopyFrame(Canvas.Handle());
}

void TAnimForm::CopyFrame(HDC DC) {
  const TRun& r = *run_;
  const RECT& v = r.ViewRect;
  BitBlt(DC, v.left, v.top, v.right - v.left, v.bottom - v.top, r.FrameBitmap.Canvas(), 0, 0, SRCCOPY);
  // The system may keep the window wider than a small frame: the rest shows the face.
  const int32_t cw = ClientWidth(), ch = ClientHeight();
  if (cw > v.right) {
    const RECT rest{v.right, v.top, cw, std::min<int32_t>(ch, v.bottom)};
    FillRect(DC, &rest, GetSysColorBrush(COLOR_BTNFACE));
  }
}
