#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "Registry.h"
#include "RegistryTestUtil.h"
#include "StringLists.h"
#include "TestUtil.h"

namespace {

std::vector<std::string> SortedItems(const TStrings& List) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < List.GetCount(); ++i) v.push_back(List.Get(i));
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(FileUtilsWin, ProgramFileAndCommandLine) {
  InitFileUtils();
  ASSERT_FALSE(ProgramDirectory.empty());
  EXPECT_EQ(ProgramDirectory.back(), '\\');
  EXPECT_EQ(ProgramDirectory + "glim_tests.exe", ProgramFileName());
  EXPECT_NE(GetFileAttributesA(ProgramFileName().c_str()), INVALID_FILE_ATTRIBUTES);

  // The runtime's own split of the command line, joined, for the plain arguments tests get.
  std::string expected;
  for (int i = 1; i < __argc; ++i) expected += (i > 1 ? " " : "") + std::string(__argv[i]);
  EXPECT_EQ(JoinCommandLineParams(), expected);
}

TEST(FileUtilsWin, FindFiles) {
  TTempDir dir;
  const std::string root = dir.Path() + "\\";
  for (const char* f : {"a.lrs", "b.lrs", "e.txt", "h.lrs"}) WriteWholeFile(root + f, {'x'});
  SetFileAttributesA((root + "h.lrs").c_str(), FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(CreateDirectoryA((root + "c.lrs").c_str(), nullptr));  // a folder that matches the mask
  WriteWholeFile(root + "c.lrs\\d.lrs", {'x'});
  ASSERT_TRUE(CreateDirectoryA((root + "c.lrs\\deeper").c_str(), nullptr));
  WriteWholeFile(root + "c.lrs\\deeper\\f.bin", {'x'});

  TOpenStringList list;
  list.Add("kept");
  FindFiles(root + "*.lrs", list, false);
  EXPECT_EQ(SortedItems(list), (std::vector<std::string>{root + "a.lrs", root + "b.lrs", root + "h.lrs", "kept"}));

  list.Clear();
  FindFiles(root, list, true);
  EXPECT_EQ(SortedItems(list),
            (std::vector<std::string>{root + "a.lrs", root + "b.lrs", root + "c.lrs\\d.lrs",
                                      root + "c.lrs\\deeper\\f.bin", root + "e.txt", root + "h.lrs"}));

  list.Clear();
  FindFiles(root + "*.none", list, false);
  FindFiles(root + "missing\\", list, true);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(FileUtilsWin, ExecuteFileReportsTheShellsResult) {
  TTempDir dir;
  EXPECT_EQ(ExecuteFile(dir.Path("missing.txt"), "", "", SW_SHOWNORMAL), SE_ERR_FNF);
  const std::string orphan = dir.Path("x.glimnoassoc");
  WriteWholeFile(orphan, {'x'});
  EXPECT_EQ(ExecuteFile(orphan, "", "", SW_SHOWNORMAL), SE_ERR_NOASSOC);
}

namespace {

// Removes the test's keys under HKEY_CLASSES_ROOT before and after each test.
class FileTypeTest : public testing::Test {
protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    for (const char* k : {".glimtst", "GlimTest.glimtst", "GlimTest.3"}) DeleteKeyTree(HKEY_CLASSES_ROOT, k);
  }
  static std::optional<std::string> Default(const std::string& Key) { return GetRawString(HKEY_CLASSES_ROOT, Key, ""); }
};

}  // namespace

TEST_F(FileTypeTest, AssociateAndRemove) {
  EXPECT_FALSE(IsFileTypeAssociated("glimtst", "Glim Test"));
  AssociateFileType("GLIMTST", "Glim Test", "Glim test file", "C:\\P\\g.exe", 0);
  EXPECT_EQ(Default(".glimtst"), "GlimTest.glimtst");
  EXPECT_EQ(Default("GlimTest.glimtst"), "Glim test file");
  EXPECT_EQ(Default("GlimTest.glimtst\\DefaultIcon"), "\"C:\\P\\g.exe\",0");
  EXPECT_EQ(Default("GlimTest.glimtst\\Shell\\Open\\Command"), "\"C:\\P\\g.exe\" \"%1\"");
  EXPECT_TRUE(IsFileTypeAssociated(".GLIMTST", "Glim Test"));
  EXPECT_TRUE(IsFileTypeAssociated("glimtst", "GlimTest"));
  EXPECT_FALSE(IsFileTypeAssociated("glimtst", "Glim"));
  EXPECT_FALSE(IsFileTypeAssociated("glimtst", "glimtest"));

  // No description: the type key carries the icon index; the running program by default.
  AssociateFileType(".glimtst", "GlimTest", "", "", 3);
  EXPECT_EQ(Default(".glimtst"), "GlimTest.3");
  EXPECT_EQ(Default("GlimTest.3"), "");
  EXPECT_EQ(Default("GlimTest.3\\DefaultIcon"), '"' + ProgramFileName() + "\",3");
  EXPECT_EQ(Default("GlimTest.3\\Shell\\Open\\Command"), '"' + ProgramFileName() + "\" \"%1\"");
  EXPECT_TRUE(IsFileTypeAssociated("glimtst", "GlimTest"));

  // A negative icon index writes no icon.
  DeleteKeyTree(HKEY_CLASSES_ROOT, "GlimTest.glimtst");
  AssociateFileType(".glimtst", "GlimTest", "Described", "C:\\P\\g.exe", -1);
  EXPECT_FALSE(Default("GlimTest.glimtst\\DefaultIcon"));
  EXPECT_EQ(Default("GlimTest.glimtst\\Shell\\Open\\Command"), "\"C:\\P\\g.exe\" \"%1\"");

  // An empty file type removes the association.
  AssociateFileType("glimtst", "", "", "", 0);
  EXPECT_EQ(Default(".glimtst"), "");
  EXPECT_FALSE(IsFileTypeAssociated("glimtst", "GlimTest"));
}

TEST_F(FileTypeTest, WhatCountsAsAssociated) {
  // Only the text before the first "." names the type; no "." names none.
  SetRawString(HKEY_CLASSES_ROOT, ".glimtst", "", "GlimTest");
  EXPECT_FALSE(IsFileTypeAssociated("glimtst", "GlimTest"));
  EXPECT_TRUE(IsFileTypeAssociated("glimtst", ""));
  SetRawString(HKEY_CLASSES_ROOT, ".glimtst", "", "GlimTest.a.b");
  EXPECT_TRUE(IsFileTypeAssociated("glimtst", "GlimTest"));
  // A default value of another type cannot be read: not associated.
  SetRawDword(HKEY_CLASSES_ROOT, ".glimtst", "", 1);
  EXPECT_FALSE(IsFileTypeAssociated("glimtst", ""));
}

namespace {

// The key's default value and whether the key exists, to compare and to put back.
struct TKeyState {
  explicit TKeyState(const std::string& Key) : Key(Key) {
    HKEY k;
    Exists = RegOpenKeyExA(HKEY_CLASSES_ROOT, Key.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS;
    if (Exists) RegCloseKey(k);
    Value = GetRawValue(HKEY_CLASSES_ROOT, Key, "");
  }
  bool operator==(const TKeyState& o) const {
    return Exists == o.Exists && Value.has_value() == o.Value.has_value() &&
           (!Value || (Value->Type == o.Value->Type && Value->Data == o.Value->Data));
  }
  void Restore() const {
    if (!Exists) {
      DeleteKeyTree(HKEY_CLASSES_ROOT, Key);
    } else if (Value) {
      SetRawValue(HKEY_CLASSES_ROOT, Key, "", Value->Type, Value->Data.data(), static_cast<DWORD>(Value->Data.size()));
    }
  }
  std::string Key;
  bool Exists;
  std::optional<TRawValue> Value;
};

}  // namespace

TEST_F(FileTypeTest, IconLikeExtensions) {
  // Without a type nothing at all is done for them.
  const TKeyState ico(".ico");
  AssociateFileType(".ico", "", "", "C:\\P\\g.exe", 0);
  EXPECT_TRUE(TKeyState(".ico") == ico);
  ico.Restore();

  // With one, the type key is named by the extension and the file is its own icon.
  const TKeyState cur(".cur");
  AssociateFileType(".cur", "Glim Test", "", "C:\\P\\g.exe", 2);
  EXPECT_EQ(Default(".cur"), "GlimTest.cur");
  EXPECT_EQ(Default("GlimTest.cur\\DefaultIcon"), "\"%1\"");
  EXPECT_EQ(Default("GlimTest.cur\\Shell\\Open\\Command"), "\"C:\\P\\g.exe\" \"%1\"");
  cur.Restore();
  DeleteKeyTree(HKEY_CLASSES_ROOT, "GlimTest.cur");
}
