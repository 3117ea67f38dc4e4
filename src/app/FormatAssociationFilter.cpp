#include "FormatAssociationFilter.h"

namespace {

// The extension that follows the "*." at Pos: "." and the characters up to a blank, ")",
// "," or ";". Empty for a wildcard or an empty one, which would register keys named "." or
// ".*".
std::string ExtensionAt(const std::string& Text, size_t Pos) {
  const size_t start = Pos + 2;
  const size_t end = Text.find_first_of(" ),;", start);
  const std::string ext = Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (ext.empty() || ext.find_first_of("*?|") != std::string::npos) return {};
  return '.' + ext;
}

// Text up to the Skip characters before the first "*.", or all of it before.
std::string TextBeforeMask(const std::string& Text, size_t Skip) {
  const size_t star = Text.find("*.");
  if (star == std::string::npos) return Text;
  return Text.substr(0, star >= Skip ? star - Skip : 0);
}

// Cuts the text up to the next "|" (or all of it) from Filter and returns it.
std::string TakeField(std::string& Filter) {
  const size_t bar = Filter.find('|');
  std::string field = Filter.substr(0, bar);
  Filter.erase(0, bar == std::string::npos ? std::string::npos : bar + 1);
  return field;
}

}  // namespace

std::vector<TFormatChoice> FilterFormatChoices(const std::string& Filter) {
  std::vector<TFormatChoice> choices;
  std::string rest = Filter;
  while (!rest.empty()) {
    const std::string description = TakeField(rest);
    TakeField(rest);  // the mask
    const std::string name = TextBeforeMask(description, 1);
    for (size_t pos = description.find("*."); pos != std::string::npos; pos = description.find("*.", pos + 2)) {
      const std::string ext = ExtensionAt(description, pos);
      if (!ext.empty()) choices.push_back({name + "(*" + ext + ")", ext});
    }
  }
  return choices;
}

std::string CaptionExtension(const std::string& Caption) {
  const size_t pos = Caption.find("*.");
  return pos == std::string::npos ? std::string() : ExtensionAt(Caption, pos);
}

std::string CaptionDescription(const std::string& Caption) { return TextBeforeMask(Caption, 2); }
