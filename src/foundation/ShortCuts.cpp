#include "ShortCuts.h"

#include <cctype>

#include "ResStrings.h"

namespace {

struct TKeyName {
  uint8_t Key;
  const char* English;
  int32_t Id;  // resource string of the shown name; 0: the English text is shown
};

// Virtual-key codes of the keys that have names (the rest are letters, digits, F-keys
// and the number pad, handled in code).
constexpr TKeyName KeyNames[] = {
    {0x08, "BkSp", SmkcBkSp},   {0x09, "Tab", SmkcTab},     {0x0D, "Enter", SmkcEnter},
    {0x1B, "Esc", SmkcEsc},     {0x20, "Space", SmkcSpace}, {0x21, "PgUp", SmkcPgUp},
    {0x22, "PgDn", SmkcPgDn},   {0x23, "End", SmkcEnd},     {0x24, "Home", SmkcHome},
    {0x25, "Left", SmkcLeft},   {0x26, "Up", SmkcUp},       {0x27, "Right", SmkcRight},
    {0x28, "Down", SmkcDown},   {0x2D, "Ins", SmkcIns},     {0x2E, "Del", SmkcDel},
    {0xBA, ";", 0},             {0xBB, "=", 0},             {0xBC, ",", 0},
    {0xBD, "-", 0},             {0xBE, ".", 0},             {0xBF, "/", 0},
    {0xC0, "`", 0},             {0xDB, "[", 0},             {0xDC, "\\", 0},
    {0xDD, "]", 0},             {0xDE, "'", 0},
};

// The number pad's operator keys, after "Num ".
constexpr struct {
  uint8_t Key;
  char Sign;
} NumPadSigns[] = {{0x6A, '*'}, {0x6B, '+'}, {0x6D, '-'}, {0x6E, '.'}, {0x6F, '/'}};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The key part; English names when Shown is false, else the resource texts.
std::string KeyText(uint8_t key, bool shown) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x70 + 1);
  std::string num = shown ? LoadResString(SmkcNum) : "Num ";
  if (key >= 0x60 && key <= 0x69) return num + static_cast<char>('0' + key - 0x60);
  for (const auto& n : NumPadSigns)
    if (n.Key == key) return num + n.Sign;
  for (const TKeyName& n : KeyNames)
    if (n.Key == key) return shown && n.Id ? LoadResString(n.Id) : n.English;
  return {};
}

}  // namespace

std::string ShortCutToText(TShortCut ShortCut) {
  std::string key = KeyText(ShortCutKey(ShortCut), true);
  if (key.empty()) return {};
  std::string s;
  if (ShortCut & scShift) s += LoadResString(SmkcShift);
  if (ShortCut & scCtrl) s += LoadResString(SmkcCtrl);
  if (ShortCut & scAlt) s += LoadResString(SmkcAlt);
  return s + key;
}

TShortCut TextToShortCut(std::string_view Text) {
  TShortCut modifiers = 0;
  for (;;) {
    bool found = false;
    for (auto [name, bit] : {std::pair<std::string_view, TShortCut>{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}}) {
      if (Text.size() > name.size() && EqualNoCase(Text.substr(0, name.size()), name)) {
        modifiers |= bit;
        Text.remove_prefix(name.size());
        found = true;
      }
    }
    if (!found) break;
  }
  for (int key = 1; key < 256; ++key) {
    std::string name = KeyText(static_cast<uint8_t>(key), false);
    if (!name.empty() && EqualNoCase(name, Text)) return MakeShortCut(static_cast<uint8_t>(key), modifiers);
  }
  return scNone;
}
