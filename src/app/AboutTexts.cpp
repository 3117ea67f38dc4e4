#include "AboutTexts.h"

#include <cctype>

#include "Format.h"
#include "StringUtils.h"

bool IsLinkAddress(const std::string& Address) {
  std::string scheme;
  for (char c : Address.substr(0, Address.find(':') + 1)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (scheme == "http:" || scheme == "https:" || scheme == "mailto:") && Address.size() > scheme.size();
}

std::string AboutVersionText(const std::string& Caption, uint16_t A, uint16_t B, uint16_t C, uint16_t D) {
  const std::string minor = (B < 10 ? "0" : "") + std::to_string(B);
  std::string text = Caption + Format(" %d.%s     %d", A, minor, C);
  if (D != 0) text += "." + std::to_string(D);
  return text;
}

namespace {

// The caption as the menu shows it: "&" marks the access key, "&&" is one "&".
std::string WithoutAccelerators(const std::string& Caption) {
  std::string out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += Caption[i];
  }
  return out;
}

}  // namespace

void AddMenuItemHelp(const TMenuHelpItem& Item, std::vector<std::string>& Lines, const std::string& Prefix) {
  std::string name = WithoutAccelerators(Item.Caption);
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, "...") == 0) name.resize(name.size() - 3);
  if (!Item.Items.empty()) {
    for (const TMenuHelpItem& sub : Item.Items) AddMenuItemHelp(sub, Lines, Prefix + name + " | ");
    return;
  }
  const size_t bar = Item.Hint.find('|');
  std::string text = TrimRight(bar == std::string::npos ? Item.Hint : Item.Hint.substr(bar + 1));
  if (text.empty()) return;
  if (text.back() != '.') text += '.';
  Lines.push_back(BoldLineMark + Prefix + name);
  Lines.push_back(text);
}
