// Which texts the numeric edit fields accept, and how they write their values.
#include <gtest/gtest.h>

#include <cmath>

#include "SymbolTable.h"
#include "ValueEdits.h"

namespace {

TEST(ValueEdits, IntegerFieldTexts) {
  TSymbolTable table;
  table.DefineValue("w", 640);
  struct TCase {
    const char* Text;
    bool Simple;
    int32_t Value;  // 0: not acceptable
  } cases[] = {
      {"2*3", false, 6},       {"2.5", false, 0},     {"2.00005", false, 2},  {"2.0002", false, 0},
      {"0", false, 0},         {"40000", false, 0},   {"32767", false, 32767}, {"1e20", false, 0},
      {"1/0", false, 0},       {"-1/0", false, 0},    {"w/2", false, 320},    {"v", false, 0},
      {"1e2", false, 100},     {"$10", false, 16},    {"2 3", false, 0},      {"", false, 0},
      // Plain numbers: the platform's integer conversion.
      {"$10", true, 16},       {"x10", true, 16},     {"0x1F", true, 31},     {"  12", true, 12},
      {"+7", true, 7},         {"2*3", true, 0},      {"12 ", true, 0},       {"2.5", true, 0},
      {"", true, 0},           {"99999999999", true, 0},
  };
  for (const TCase& c : cases) {
    const std::optional<int32_t> v = IntegerFieldValue(c.Text, c.Simple, &table, 1, 32767);
    EXPECT_EQ(v.value_or(0), c.Value) << c.Text << (c.Simple ? " (plain)" : "");
  }
  // The whole int32 range, and nothing beyond it.
  EXPECT_EQ(IntegerFieldValue("-2147483648", false, &table, INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(IntegerFieldValue("2147483647.00001", false, &table, INT32_MIN, INT32_MAX), INT32_MAX);
  EXPECT_FALSE(IntegerFieldValue("2147483648", false, &table, INT32_MIN, INT32_MAX));
  EXPECT_EQ(TextToInteger("-2147483648"), INT32_MIN);
  EXPECT_FALSE(TextToInteger("2147483648"));
  EXPECT_EQ(TextToInteger("$FFFFFFFF"), -1);
  EXPECT_EQ(TextToInteger("-$10"), -16);
  EXPECT_FALSE(TextToInteger("$100000000"));
  EXPECT_FALSE(TextToInteger("-"));
}

TEST(ValueEdits, FloatFieldTexts) {
  TSymbolTable table;
  struct TCase {
    const char* Text;
    bool Simple;
    std::optional<long double> Value;
  } cases[] = {
      {"12,5", false, 12.5L}, {"12,5", true, 12.5L},   {"12.5", true, 12.5L},  {" 1e1", true, 10}, 
      {"1E+1", true, 10},     {".5", true, 0.5L},      {"2*3", true, {}},      {"2*3", false, 6},
      {"101", false, {}},     {"1/0", false, {}},      {"-0.5", false, {}},    {"1,5,3", true, {}},
      {"1e99999", true, {}},  {"", true, {}},          {"100", true, 100},     {"0", false, 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FloatFieldValue(c.Text, c.Simple, &table, 0, 100), c.Value) << c.Text << (c.Simple ? " (plain)" : "");
  // NaN is never in range.
  EXPECT_FALSE(FloatFieldValue(":a=1", false, &table, -1e30L, 1e30L));
  table.DefineValue("n", std::nanl(""));
  EXPECT_FALSE(FloatFieldValue("n", false, &table, -1e30L, 1e30L));
}

TEST(ValueEdits, FormatFloat) {
  struct TCase {
    const char* Format;
    long double Value;
    char Separator;
    const char* Text;
  } cases[] = {
      {"0.##", 12.5L, ',', "12,5"}, {"0.##", 12.5L, '.', "12.5"}, {"0.##", 3, '.', "3"},
      {"0.##", 2.0 / 3, '.', "0.67"}, {"0.##", -0.001L, '.', "0"},  {"0.##", -1.25L, '.', "-1.25"},
      {"0.##", 1e9L, '.', "1000000000"}, {"0.00", 1.5L, ',', "1,50"}, {"0", 2.5L, '.', "2"},
      {"00.0#", 1.255L, '.', "01.25"}, {"#.##", 0.5L, '.', ".5"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatFloat(c.Format, c.Value, c.Separator), c.Text) << c.Format << " " << double(c.Value);
}

}  // namespace
