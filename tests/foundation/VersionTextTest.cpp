#include <gtest/gtest.h>

#include "VersionInfo.h"

TEST(VersionInfo, VersionTextAndHexDigits) {
  TVersionInfo info;
  info.ProductVersionMS = (1u << 16) | 55;
  info.ProductVersionLS = 27;
  EXPECT_EQ(FormatProgramVersion(info), "1.55.0 (build 27)");
  info.ProductVersionMS = 0xFFFFFFFF;  // parts are unsigned words
  info.ProductVersionLS = 0x00010000;
  EXPECT_EQ(FormatProgramVersion(info), "65535.65535.1 (build 0)");
  EXPECT_EQ(ByteToHex(0), "00");
  EXPECT_EQ(ByteToHex(9), "09");
  EXPECT_EQ(ByteToHex(0xAB), "AB");
  EXPECT_EQ(ByteToHex(0xFF), "FF");
}
