// The portable part of exporting an animation: which output a chosen file name and filter
// make, the names of numbered frame files, the frame count and the padded video frame.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "AnimDef.h"

enum class TExportKind { None, Video, Gif, NumberedFiles };

struct TExportTarget {
  TExportKind Kind = TExportKind::None;
  // Numbered files: the name before the last dot, and that dot with at most three more
  // characters.
  std::string BaseName, FrameExt;
};

// FilterIndex 1 is the video entry of the save dialog, whatever the extension. The last
// dot counts only after the last "\" and ":"; a name without one gives None.
TExportTarget ChooseExportTarget(std::string_view FileName, int32_t FilterIndex);
// The numbered-files target of a name, whatever its extension; None without a dot.
TExportTarget NumberedExportTarget(std::string_view FileName);

// N in decimal with leading zeros up to the digit count of Max.
std::string ZeroPaddedNumber(int32_t N, int32_t Max);
// The file of frame N of a numbered export whose frames are 0..LastFrame.
std::string NumberedFrameName(const TExportTarget& Target, int32_t N, int32_t LastFrame);

// Frames an export writes; with MakeLoop the end frames are written once each.
int32_t ExportFrameCount(int32_t Frames, bool MakeLoop);

// The frames-per-second text of the export settings: a whole decimal number greater than
// 0 that fits 32 bits; false for anything else (signs, blanks, other characters).
bool ParseFrameRate(std::string_view Text, int32_t& Rate);

// A video frame: the picture's size rounded up to multiples of 4 and where the picture sits
// in it, centred.
struct TPaddedFrame {
  int32_t Width, Height, Left, Top;
};
// Raises EAnimationError when a padded side would not fit in 32 bits or a side is negative.
TPaddedFrame PadExportFrame(int32_t Width, int32_t Height);
