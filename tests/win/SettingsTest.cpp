#include <gtest/gtest.h>

#include "Registry.h"
#include "RegistryTestUtil.h"
#include "Settings.h"
#include "TestUtil.h"

namespace {

class RegistryTest : public testing::Test {
protected:
  void SetUp() override { DeleteKeyTree(HKEY_CURRENT_USER, TestKey); }
  void TearDown() override { DeleteKeyTree(HKEY_CURRENT_USER, TestKey); }
  const std::string Key = std::string(TestKey) + "\\Settings";
};

}  // namespace

TEST_F(RegistryTest, OnlyStringAndIntegerTypesCount) {
  SetRawString(HKEY_CURRENT_USER, Key, "Str", "text");
  SetRawString(HKEY_CURRENT_USER, Key, "Exp", "%TEMP%", REG_EXPAND_SZ);
  SetRawString(HKEY_CURRENT_USER, Key, "NumStr", "12");
  SetRawDword(HKEY_CURRENT_USER, Key, "Int", 0xFFFFFFFE);
  SetRawValue(HKEY_CURRENT_USER, Key, "Bin", REG_BINARY, "\x01\x00\x00\x00", 4);
  SetRawValue(HKEY_CURRENT_USER, Key, "NoZero", REG_SZ, "abc", 3);     // no terminating zero
  SetRawValue(HKEY_CURRENT_USER, Key, "Embedded", REG_SZ, "ab\0cd", 6);  // text ends at the zero

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Key, false));
  EXPECT_EQ(reg.GetDataType("Str"), TRegDataType::rdString);
  EXPECT_EQ(reg.GetDataType("Exp"), TRegDataType::rdExpandString);
  EXPECT_EQ(reg.GetDataType("Int"), TRegDataType::rdInteger);
  EXPECT_EQ(reg.GetDataType("Bin"), TRegDataType::rdBinary);
  EXPECT_FALSE(reg.GetDataType("Missing").has_value());

  std::string s = "unchanged";
  EXPECT_FALSE(reg.TryReadString("Exp", s));
  EXPECT_FALSE(reg.TryReadString("Int", s));
  EXPECT_FALSE(reg.TryReadString("Missing", s));
  EXPECT_EQ(s, "unchanged");
  EXPECT_TRUE(reg.TryReadString("Str", s));
  EXPECT_EQ(s, "text");
  EXPECT_TRUE(reg.TryReadString("NoZero", s));
  EXPECT_EQ(s, "abc");
  EXPECT_TRUE(reg.TryReadString("Embedded", s));
  EXPECT_EQ(s, "ab");

  int32_t i = 7;
  EXPECT_FALSE(reg.TryReadInteger("NumStr", i));
  EXPECT_FALSE(reg.TryReadInteger("Bin", i));
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(reg.TryReadInteger("Int", i));
  EXPECT_EQ(i, -2);
}

TEST_F(RegistryTest, AFailedOpenHoldsNoKey) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Key, true));
  reg.WriteString("Before", "x");
  // The registry refuses a leading backslash. The key opened before must not stay in use.
  EXPECT_FALSE(reg.OpenKey("\\" + Key, true));
  EXPECT_FALSE(reg.HasCurrentKey());
  std::string s;
  EXPECT_FALSE(reg.TryReadString("Before", s));
  EXPECT_THROW_MSG(reg.WriteString("After", "y"), ERegistryException, "Failed to set data for 'After'");
  EXPECT_THROW_MSG(reg.WriteInteger("After", 1), ERegistryException, "Failed to set data for 'After'");
  EXPECT_FALSE(GetRawValue(HKEY_CURRENT_USER, Key, "After"));
  EXPECT_FALSE(reg.OpenKey(Key + "\\Missing", false));  // without creating
}

TEST_F(RegistryTest, SettingsReadWithDefaults) {
  SetRawString(HKEY_CURRENT_USER, Key, "Exp", "C:\\x", REG_EXPAND_SZ);
  SetRawString(HKEY_CURRENT_USER, Key, "NumStr", "12");
  SetRawDword(HKEY_CURRENT_USER, Key, "Two", 2);
  SetRawDword(HKEY_CURRENT_USER, Key, "Zero", 0);

  TProgramSetup setup(Key);
  EXPECT_EQ(setup.ReadString("Exp", "def"), "def");  // an expandable string counts as missing
  EXPECT_EQ(setup.ReadInteger("NumStr", 5), 5);      // so does an integer stored as text
  EXPECT_EQ(setup.ReadString("Two", "def"), "def");
  EXPECT_TRUE(setup.ReadBool("Two", false));
  EXPECT_FALSE(setup.ReadBool("Zero", true));
  EXPECT_TRUE(setup.ReadBool("Missing", true));
  EXPECT_FALSE(setup.ReadBool("NumStr", false));
  bool b = true;
  EXPECT_FALSE(setup.TryReadBool("Missing", b));
  EXPECT_TRUE(b);

  setup.WriteString("AnimPath", "C:\\Anims\\");
  setup.WriteInteger("WindowState", -1);
  setup.WriteBool("Flag", true);
  setup.WriteBool("Off", false);
  EXPECT_EQ(setup.ReadString("AnimPath", ""), "C:\\Anims\\");
  EXPECT_EQ(setup.ReadInteger("WindowState", 2), -1);
  auto flag = GetRawValue(HKEY_CURRENT_USER, Key, "Flag");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->Type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(flag->Data, std::string("\x01\x00\x00\x00", 4));
  EXPECT_FALSE(setup.ReadBool("Off", true));
}

TEST_F(RegistryTest, SettingsOnAnUnopenableKey) {
  TProgramSetup setup("\\" + Key);  // the registry refuses this name
  EXPECT_EQ(setup.ReadString("AnimPath", "def"), "def");
  EXPECT_EQ(setup.ReadInteger("WindowState", 2), 2);
  EXPECT_THROW_MSG(setup.WriteString("GlimTestProbe", "x"), ERegistryException,
                   "Failed to set data for 'GlimTestProbe'");
  EXPECT_THROW(setup.WriteBool("GlimTestProbe", true), ERegistryException);
  // Nothing went to the root key either.
  EXPECT_FALSE(GetRawValue(HKEY_CURRENT_USER, "", "GlimTestProbe"));
}

TEST_F(RegistryTest, CreateProgramSetupReplacesTheInstance) {
  EXPECT_EQ(ProgramSetup, nullptr);
  TProgramSetup& first = CreateProgramSetup(Key + "\\A");
  EXPECT_EQ(&first, ProgramSetup.get());
  TProgramSetup& second = CreateProgramSetup(Key + "\\B");
  EXPECT_EQ(&second, ProgramSetup.get());
  EXPECT_EQ(ProgramSetup->Key, Key + "\\B");
  ProgramSetup->WriteInteger("N", 3);
  EXPECT_TRUE(GetRawValue(HKEY_CURRENT_USER, Key + "\\B", "N"));
  EXPECT_FALSE(GetRawValue(HKEY_CURRENT_USER, Key + "\\A", "N"));
  DoneSettings();
  EXPECT_EQ(ProgramSetup, nullptr);
}
