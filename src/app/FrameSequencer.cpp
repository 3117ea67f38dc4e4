#include "FrameSequencer.h"

bool TFrameSequencer::Start(bool BackAndForth, int32_t FrameLimit) {
  if (FPlaying) return false;
  FCurrentFrame = FDirection > 0 ? 0 : FLastFrame;
  FBackAndForth = BackAndForth;
  FLimit = FrameLimit;
  FShown = 0;
  FStopRequested = false;
  FPlaying = true;
  return true;
}

bool TFrameSequencer::Next(int32_t& Frame) {
  if (!FPlaying) return false;
  if (FStopRequested || FCurrentFrame < 0 || FCurrentFrame > FLastFrame || (FLimit >= 0 && FShown >= FLimit)) {
    Finish();
    return false;
  }
  Frame = FCurrentFrame;
  ++FShown;
  FCurrentFrame += FDirection;
  // Turning at an end skips the end frame, so it is not shown twice in a row.
  if (FBackAndForth && (FCurrentFrame < 0 || FCurrentFrame > FLastFrame)) {
    FDirection = -FDirection;
    FCurrentFrame += 2 * FDirection;
  }
  return true;
}

void TFrameSequencer::Finish() {
  if (!FPlaying) return;
  FPlaying = false;
  FStopRequested = false;
  FCurrentFrame -= FDirection;
}
