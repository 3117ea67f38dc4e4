// The rules of the animation setup window that need no platform: which frame counts it
// accepts and how it shows and takes back the animation type. The window itself is in
// win/GlimSetupWin.h.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

constexpr int32_t MinSetupFrames = 2;
constexpr int32_t MaxSetupFrames = 500;

// The frame count a text gives: only digits (no sign, no blanks) forming a number from
// MinSetupFrames to MaxSetupFrames; none for anything else.
std::optional<int32_t> ParseFrameCount(std::string_view Text);

// The radio item for a record's type: the type itself for the four types the window
// offers, -1 (no item) for the others that a project file may carry.
int32_t SetupTypeItem(int32_t AnimationType);
// The type after OK: the chosen item, or the record's type unchanged when no item was
// chosen, so that a type the window cannot show survives a change of the other settings.
int32_t SetupTypeResult(int32_t ItemIndex, int32_t AnimationType);
