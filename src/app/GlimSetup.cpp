#include "GlimSetup.h"

#include "AnimDef.h"

std::optional<int32_t> ParseFrameCount(std::string_view Text) {
  if (Text.empty()) return std::nullopt;
  int32_t value = 0;
  for (char c : Text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > MaxSetupFrames) return std::nullopt;  // also keeps long texts from overflowing
  }
  if (value < MinSetupFrames) return std::nullopt;
  return value;
}

int32_t SetupTypeItem(int32_t AnimationType) {
  return AnimationType >= atMorph12 && AnimationType <= atWarp22 ? AnimationType : -1;
}

int32_t SetupTypeResult(int32_t ItemIndex, int32_t AnimationType) {
  return ItemIndex >= atMorph12 && ItemIndex <= atWarp22 ? ItemIndex : AnimationType;
}
