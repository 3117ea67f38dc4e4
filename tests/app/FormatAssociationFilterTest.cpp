#include <gtest/gtest.h>

#include "FormatAssociationFilter.h"

TEST(FormatAssociationFilter, BoxesOfAFilter) {
  struct Case {
    const char* filter;
    std::vector<std::string> captions;
    std::vector<std::string> exts;
  };
  const Case cases[] = {
      {"Glimmerant animation (*.glm)|*.glm|", {"Glimmerant animation (*.glm)"}, {".glm"}},
      {"Images (*.bmp;*.pcx)|*.bmp;*.pcx|Photo (*.jpg, *.jpeg)|*.jpg;*.jpeg",
       {"Images (*.bmp)", "Images (*.pcx)", "Photo (*.jpg)", "Photo (*.jpeg)"},
       {".bmp", ".pcx", ".jpg", ".jpeg"}},
      // Generic masks and a description that starts with its mask give no empty name or key.
      {"All files (*.*)|*.*|Odd (*.)|*.|*.png|*.png", {"(*.png)"}, {".png"}},
      {"", {}, {}},
      {"No masks|x|", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> captions, exts;
    for (const TFormatChoice& choice : FilterFormatChoices(c.filter)) {
      captions.push_back(choice.Caption);
      exts.push_back(choice.Ext);
    }
    EXPECT_EQ(captions, c.captions) << c.filter;
    EXPECT_EQ(exts, c.exts) << c.filter;
  }
}

TEST(FormatAssociationFilter, CaptionsGiveBackExtensionAndDescription) {
  EXPECT_EQ(CaptionExtension("Glimmerant animation (*.glm)"), ".glm");
  EXPECT_EQ(CaptionDescription("Glimmerant animation (*.glm)"), "Glimmerant animation");
  EXPECT_EQ(CaptionDescription("(*.png)"), "");
  EXPECT_EQ(CaptionDescription("*.png"), "");
  EXPECT_EQ(CaptionExtension("no mask"), "");
}
