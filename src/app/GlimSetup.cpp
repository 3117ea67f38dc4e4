#include "GlimSetup.h"

#include "AnimDef.h"
#include "StringUtils.h"

std::optional<int32_t> ParseFrameCount(std::string_view Text) {
  return ParseBoundedDecimal(Text, MinSetupFrames, MaxSetupFrames);
}

int32_t SetupTypeItem(int32_t AnimationType) {
  return AnimationType >= atMorph12 && AnimationType <= atWarp22 ? AnimationType : -1;
}

int32_t SetupTypeResult(int32_t ItemIndex, int32_t AnimationType) {
  return ItemIndex >= atMorph12 && ItemIndex <= atWarp22 ? ItemIndex : AnimationType;
}
