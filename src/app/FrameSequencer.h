// Which frame a play shows at each tick: once through in the run's direction, or back and
// forth until stopped, optionally ending after a number of frames (an export's count).
#pragma once
#include <cstdint>

class TFrameSequencer {
public:
  // Frames 0..LastFrame; Direction +1 or -1 is the way the first play goes.
  TFrameSequencer(int32_t LastFrame, int32_t Direction) : FLastFrame(LastFrame), FDirection(Direction) {}

  // Starts a play at frame 0 going up, or at LastFrame going down. FrameLimit < 0 means no
  // limit. Does nothing and gives false while a play runs: a key or tick arriving during
  // the loop must not start a second one inside it.
  bool Start(bool BackAndForth, int32_t FrameLimit = -1);
  // The frame to show now, or false when the play has ended (out of range, stopped or the
  // limit reached); the play is then finished.
  bool Next(int32_t& Frame);
  // Asks the play to end at the next Next().
  void Stop() { FStopRequested = true; }
  // Ends the play at once (also after a render or write error): CurrentFrame goes back to
  // the frame last shown. Does nothing when no play runs.
  void Finish();

  bool Playing() const { return FPlaying; }
  int32_t CurrentFrame() const { return FCurrentFrame; }
  int32_t Direction() const { return FDirection; }
  int32_t FramesShown() const { return FShown; }

private:
  int32_t FLastFrame;
  int32_t FDirection;
  int32_t FCurrentFrame = 0;
  int32_t FLimit = -1;
  int32_t FShown = 0;
  bool FBackAndForth = false;
  bool FPlaying = false;
  bool FStopRequested = false;
};
