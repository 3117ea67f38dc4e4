// Keyboard shortcuts of menu items and actions as one number: the virtual-key code in the
// low byte and modifier bits above it. Descriptions name them in English ("Ctrl+O",
// "Shift+F3", "Del"); menus show them with the key names of the resource strings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

inline TShortCut MakeShortCut(uint8_t Key, TShortCut Modifiers) { return static_cast<TShortCut>(Key | Modifiers); }
inline uint8_t ShortCutKey(TShortCut S) { return static_cast<uint8_t>(S & 0xFF); }

// The text a menu shows; empty for scNone or a key without a name.
std::string ShortCutToText(TShortCut ShortCut);
// The shortcut named by an English text (modifiers in any order, letters in either case);
// scNone when the text names none.
TShortCut TextToShortCut(std::string_view Text);
