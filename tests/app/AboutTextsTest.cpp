#include <gtest/gtest.h>

#include "AboutTexts.h"

TEST(AboutTexts, OnlyWebAndMailAddressesAreLinks) {
  const std::pair<const char*, bool> cases[] = {
      {"https://www.hollowfen.example/Glimmerant/support.htm", true}, {"HTTP://x.example/", true},
      {"mailto:glimmerant@hollowfen.example", true}, {"C:\\Windows\\system32\\cmd.exe", false},
      {"cmd.exe /c del x", false}, {"file:///C:/x.exe", false}, {"http:", false}, {"", false},
      {"javascript:alert(1)", false}, {"\\\\server\\share\\x.exe", false}};
  for (const auto& [address, ok] : cases) EXPECT_EQ(IsLinkAddress(address), ok) << address;
}

TEST(AboutTexts, VersionLine) {
  EXPECT_EQ(AboutVersionText("Version", 1, 55, 2004, 0), "Version 1.55     2004");
  EXPECT_EQ(AboutVersionText("Version", 2, 5, 2010, 3), "Version 2.05     2010.3");
}

TEST(AboutTexts, FeatureDescriptionOfAMenu) {
  const TMenuHelpItem file{"&File", "", {{"&Open...", "Open a file", {}}, {"-", "", {}},
                                         {"Save &as", "Save|Save under a new name.  ", {}},
                                         {"&Recent", "", {{"A && B", "Long|", {}}, {"&One", "|One file", {}}}}}};
  std::vector<std::string> lines;
  AddMenuItemHelp(file, lines, "");
  EXPECT_EQ(lines, (std::vector<std::string>{"\xA7" "File | Open", "Open a file.", "\xA7" "File | Save as",
                                             "Save under a new name.", "\xA7" "File | Recent | One", "One file."}));
}
