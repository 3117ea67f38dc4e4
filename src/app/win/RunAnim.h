// The animation window: plays, steps through (test mode) or exports an animation in its
// own modal window. One instance, AnimForm, is made at start-up and reused for every run.
// Playback is paced by a 50 ms timer inside the window's own message pump; the frames are
// drawn by the portable renderer, and an export hands every shown frame to a video writer
// or saves it as a numbered image file through the loader registry.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "AnimDef.h"
#include "AnimExport.h"
#include "CommonDialogs.h"
#include "FrameGeometry.h"
#include "LinarBitmap.h"
#include "StdControls.h"
#include "win/AVICompr.h"
#include "win/GIFCompressor.h"
#include "win/PanelFrame.h"

class TAnimForm : public TFormFrame {
public:
  TAnimForm();
  ~TAnimForm() override;

  TTimer* Timer1 = nullptr;
  TTrackBar* TrackBar = nullptr;
  TPanel* Panel1 = nullptr;
  TSpeedButton* PlayBtn = nullptr;
  TSpeedButton* LoopPlayBtn = nullptr;
  TSpeedButton* StopBtn = nullptr;
  TSpeedButton* CloseBtn = nullptr;
  TLabel* Label1 = nullptr;
  TSaveDialog* SaveDialog = nullptr;

  // NotTest false: test mode with the track bar; SaveFrames: export every played frame
  // (the output is asked for first). Image1 and Image2 are the same object for a warp.
  // Returns when the window has closed and the writer is closed; a writer that cannot
  // complete its file raises then. Does nothing while a run is on.
  void RunAnimation(TAnimationDef& Animation, TLinearBitmap& Image1, TLinearBitmap& Image2, bool NotTest,
                    bool SaveFrames);
  // Plays once, or back and forth when Sender is LoopPlayBtn (an export with "Make loop"
  // too). Does nothing while playing.
  void PlayAnim(TComponent& Sender);
  // Hands the shown frame to the output.
  void WriteFrame();

  void StopBtnClick(TComponent& Sender);
  void CloseBtnClick(TComponent& Sender);
  void TimerRun(TComponent& Sender);
  void Timer1Timer(TComponent& Sender);
  void FormActivate(TComponent& Sender);
  void FormKeyDown(TComponent& Sender, uint16_t& Key, TShiftState Shift);
  void FormPaint(TComponent& Sender);
  void TrackBarChange(TComponent& Sender);
  void TrackBarKeyDown(TComponent& Sender, uint16_t& Key, TShiftState Shift);
  void WndProc(TMessage& M) override;

  // The run, while RunAnimation runs.
  bool Running() const { return run_ != nullptr; }
  bool Playing() const;
  const TFrameGeometry& Geometry() const;
  int32_t LastRendered() const;
  TLinearBitmap* Image1 = nullptr;
  TLinearBitmap* Image2 = nullptr;
  bool SaveFrames = false;
  bool UsesWriter = false;
  // "Make loop" of the export settings, taken when the export starts.
  bool MakeLoop = false;
  std::unique_ptr<TAVICompressor> Writer;
  std::string OutputName;
  TExportTarget Target;  // numbered files: BaseName and FrameExt
  int32_t OutWidth = 0, OutHeight = 0;
  // Where the frame lies in the written one (a video pads its frames).
  int32_t OutLeft = 0, OutTop = 0;
  int32_t FramesToWrite = 0;
  int32_t FramesWritten = 0;
  bool Closing = false;
  int32_t TickCount = 0;
  int32_t CurrentFrame = 0;

  // Makes the video writer of an export (a TAVICompressor unless set).
  std::function<std::unique_ptr<TAVICompressor>()> NewVideoWriter;
  // Makes the animated-GIF writer of an export (a TGIFCompressor unless set).
  std::function<std::unique_ptr<TGIFCompressor>()> NewGIFWriter;
  // Runs after every frame the play loop shows (and writes).
  TNotifyEvent OnFrameShown;

private:
  struct TRun;
  bool ChooseOutput(const TAnimationDef& Animation);
  bool OpenVideo(const TAnimationDef& Animation);
  bool OpenGIF(const TAnimationDef& Animation);
  void Layout(bool NotTest);
  void WaitForTick(int32_t Last);
  // A play key: stops a play, or starts one as Button would.
  void StopOrPlay(TSpeedButton& Button);
  void EndPlay();
  void CopyFrame(HDC DC);
  void EndRun() noexcept;
  std::unique_ptr<TRun> run_;
  bool startPending_ = false;
};

extern TAnimForm* AnimForm;
