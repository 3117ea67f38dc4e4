#include "win/ColorDialog.h"

#include <cstdio>
#include <cstdlib>

#include "CommonDialogs.h"

std::string CustomColors;

namespace {
void ReadCustomColors(const std::string& Text, COLORREF (&Colors)[16]) {
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    const std::string line = Text.substr(start, end - start);
    start = end + 1;
    if (line.size() < 8 || line.compare(0, 5, "Color") != 0 || line[6] != '=') continue;
    const int index = line[5] - 'A';
    if (index < 0 || index >= 16) continue;
    char* stop = nullptr;
    const unsigned long value = std::strtoul(line.c_str() + 7, &stop, 16);
    if (stop != line.c_str() + 7 && value <= 0xFFFFFF) Colors[index] = static_cast<COLORREF>(value);
  }
}

std::string CustomColorsText(const COLORREF (&Colors)[16]) {
  std::string text;
  for (int i = 0; i < 16; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "Color%c=%06lX\n", 'A' + i, static_cast<unsigned long>(Colors[i] & 0xFFFFFF));
    text += line;
  }
  return text;
}
}  // namespace

bool SelectColor(TColor& Color, bool FullOpen) {
  TColorDialog dialog;
  dialog.Color = Color;
  dialog.FullOpen = FullOpen;
  for (COLORREF& c : dialog.CustomColors) c = 0xFFFFFF;
  ReadCustomColors(CustomColors, dialog.CustomColors);
  if (!dialog.Execute()) return false;
  CustomColors = CustomColorsText(dialog.CustomColors);
  Color = dialog.Color;
  return true;
}
