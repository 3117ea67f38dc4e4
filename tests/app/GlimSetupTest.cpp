#include <gtest/gtest.h>

#include "AnimDef.h"
#include "GlimSetup.h"

namespace {

TEST(GlimSetup, FrameCountTexts) {
  struct {
    const char* Text;
    std::optional<int32_t> Frames;
  } cases[] = {{"1", std::nullopt},   {"501", std::nullopt}, {"2x", std::nullopt},
               {"", std::nullopt},    {"2", 2},              {"500", 500},
               {"25", 25},            {"-5", std::nullopt},  {"+5", std::nullopt},
               {" 5", std::nullopt},  {"007", 7},            {"99999999999", std::nullopt},
               {"0", std::nullopt},   {"000500", 500}};
  for (auto c : cases) EXPECT_EQ(ParseFrameCount(c.Text), c.Frames) << '"' << c.Text << '"';
}

TEST(GlimSetup, TypesTheWindowCannotShowSurvive) {
  for (int32_t type = atMorph12; type <= atWarp22; ++type) {
    EXPECT_EQ(SetupTypeItem(type), type);
    EXPECT_EQ(SetupTypeResult(SetupTypeItem(type), atMorph12), type);
  }
  for (int32_t type : {int32_t{atWarp11Back}, int32_t{atWarp22Back}, 7, -1}) {
    EXPECT_EQ(SetupTypeItem(type), -1) << type;
    EXPECT_EQ(SetupTypeResult(-1, type), type);  // OK without choosing keeps it
    EXPECT_EQ(SetupTypeResult(atWarp22, type), atWarp22);
  }
}

}  // namespace
