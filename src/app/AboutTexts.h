// Texts of the help windows, portable so that they are tested natively: which addresses a
// link may open, the about box's version line and the feature description of a menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Links open only web pages and mail addresses: hints come from language files, and the
// shell would start any program a hint named.
bool IsLinkAddress(const std::string& Address);

// The version label's caption from the product version a.b.c.d: Caption + " a.bb     c",
// then ".d" when d is not 0 (1.55.2004.0 gives "Version 1.55     2004").
std::string AboutVersionText(const std::string& Caption, uint16_t A, uint16_t B, uint16_t C, uint16_t D);

// A menu item as the feature description sees it.
struct TMenuHelpItem {
  std::string Caption;
  std::string Hint;
  std::vector<TMenuHelpItem> Items;
};

// Appends the lines of Item and its sub-items: "§" + path of captions (bold), then the long
// hint as a sentence. Items without a hint, or with an empty long part, give nothing.
void AddMenuItemHelp(const TMenuHelpItem& Item, std::vector<std::string>& Lines, const std::string& Prefix);
// The bold-line marker: a line that begins with it is shown in bold, without it.
inline const char* const BoldLineMark = "\xA7";  // "§" in code page 1252
