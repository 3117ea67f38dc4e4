#include <gtest/gtest.h>

#include <algorithm>

#include "uninstall/UninstallPlan.h"

using namespace uninstall;

namespace {

const char* const kInstallFolder = "C:\\Program Files\\Glim 100%\\";
const char* const kProgram = "C:\\Program Files\\Glim 100%\\Uninstall.exe";
const char* const kBatch = "C:\\Temp\\Uninstall66982.bat";

const SpecialFolders kSpecial{"C:\\Menu\\Programs", "C:\\Menu\\", "", "C:\\Desk"};

// As the installer writes it: values, sections in any order, blank lines anywhere.
const char* const kIniText =
    "Name=Glimmerant\r\n"
    "Icon=Glimmerant.exe\r\n"
    "Run=Glimmerant.exe\r\n"
    ":3\r\n"
    "Glimmerant.exe\r\n"
    "\r\n"
    "Lang\\Deutsch.lrs\r\n"
    "Lang\\\r\n"
    ":1\r\n"
    "SOFTWARE\\Hollowfen\\Glimmerant\r\n"
    ":4\r\n"
    "Glimmerant\\Glimmerant.lnk\r\n"
    "Glimmerant\\\r\n"
    ":6\r\n"
    "Glimmerant.lnk\r\n"
    ":2\r\n"
    "Software\\Hollowfen\\Glimmerant\r\n"
    ":7\r\n"
    "50% off.lnk\r\n"
    ":8\r\n"
    ".glm\r\n"
    "Glimmerant animation\r\n"
    "\r\n"
    "\r\n";

}  // namespace

TEST(UninstallPlan, RemovalGoldenCase) {
  const RemovalPlan plan = PlanRemoval(SplitLines(kIniText), kInstallFolder, kSpecial);
  EXPECT_EQ(plan.Name, "Glimmerant");
  EXPECT_EQ(plan.UninstallKey, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Glimmerant");
  EXPECT_EQ(plan.LocalMachineKeys, Lines{"SOFTWARE\\Hollowfen\\Glimmerant"});
  EXPECT_EQ(plan.CurrentUserKeys, Lines{"Software\\Hollowfen\\Glimmerant"});
  EXPECT_EQ(plan.ClassesRootKeys, (Lines{".glm", "Glimmerant animation"}));
  // Sections :4 to :7 first, then :3; the Startup folder is unknown, so :6 is skipped.
  EXPECT_EQ(plan.Files, (Lines{"C:\\Menu\\Programs\\Glimmerant\\Glimmerant.lnk", "C:\\Desk\\50% off.lnk",
                               "C:\\Program Files\\Glim 100%\\Glimmerant.exe",
                               "C:\\Program Files\\Glim 100%\\Lang\\Deutsch.lrs"}));
  EXPECT_EQ(plan.Folders,
            (Lines{"C:\\Menu\\Programs\\Glimmerant", "C:\\Program Files\\Glim 100%\\Lang"}));

  EXPECT_EQ(JoinLines(BatchLines(plan, kProgram, kInstallFolder, kBatch)),
            "@prompt $g\r\n"
            "rmdir \"C:\\Menu\\Programs\\Glimmerant\"\r\n"
            "rmdir \"C:\\Program Files\\Glim 100%%\\Lang\"\r\n"
            "@echo off\r\n"
            "cd ..\r\n"
            "set /a Tries=0\r\n"
            ":Repeat\r\n"
            "del \"C:\\Program Files\\Glim 100%%\\Uninstall.exe\"\r\n"
            "if not exist \"C:\\Program Files\\Glim 100%%\\Uninstall.exe\" goto Removed\r\n"
            "set /a Tries+=1\r\n"
            "if %Tries% geq 60 goto Removed\r\n"
            "ping -n 2 127.0.0.1 >nul\r\n"
            "goto Repeat\r\n"
            ":Removed\r\n"
            "rmdir \"C:\\Program Files\\Glim 100%%\"\r\n"
            "del \"C:\\Temp\\Uninstall66982.bat\"\r\n");
}

TEST(UninstallPlan, RegistrationDropsTrailingLinesAndNeedsAName) {
  Lines list = SplitLines(kIniText);
  RegistrationPlan plan = PlanRegistration(list, kProgram, kInstallFolder);
  EXPECT_EQ(plan.KeyPath, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Glimmerant");
  EXPECT_EQ(plan.DisplayName, "Glimmerant");
  EXPECT_EQ(plan.UninstallString, kProgram);
  EXPECT_EQ(plan.DisplayIcon, "C:\\Program Files\\Glim 100%\\Glimmerant.exe");
  EXPECT_EQ(plan.RunFile, "C:\\Program Files\\Glim 100%\\Glimmerant.exe");

  // Without Icon and Run nothing is shown or started; a first line counts.
  plan = PlanRegistration({"name=First", "Name=Second", ":1"}, kProgram, kInstallFolder);
  EXPECT_EQ(plan.DisplayName, "First");
  EXPECT_EQ(plan.DisplayIcon, "");
  EXPECT_EQ(plan.RunFile, "");

  // No Name line, or values only after the last section line (dropped): the values would
  // land in the list of all installed programs itself.
  const Lines noName[] = {{":3", "a.exe"}, {":1", "Name=Late"}, {"Name=Early"}, {}};
  for (const Lines& l : noName) {
    EXPECT_THROW(PlanRegistration(l, kProgram, kInstallFolder), EInstallList) << l.size();
  }
}

TEST(UninstallPlan, EntriesOutsideTheirFoldersRefuseTheRemoval) {
  struct Case {
    const char* section;
    const char* entry;
    bool ok;
  };
  const Case cases[] = {
      {":3", "Glimmerant.exe", true},     {":3", "Lang\\", true},         {":3", "a..b.txt", true},
      {":3", "sub\\.\\x.dll", true},      {":3", "..\\Windows\\x.dll", false},
      {":3", "Lang\\..\\..\\", false},    {":3", "\\Windows\\", false},   {":3", "/etc", false},
      {":3", "C:\\boot.ini", false},      {":3", "C:x", false},           {":3", "\\\\server\\share\\f", false},
      {":4", "\\", false},                {":5", ".\\", false},           {":6", "...", false},
      {":7", " ", false},                 {":3", "x\\. .\\", false},      {":1", "\\", false},
      {":2", "Software\\..\\x", true},  // the registry has no "..": a missing key is passed over
      {":8", "\\\\", false},          {":3", "..=a\\b", true},       {":3", "x\t.dll", false},
  };
  for (const Case& c : cases) {
    const Lines list{"Name=Glimmerant", c.section, c.entry, ":3", "kept.exe"};
    if (c.ok) {
      EXPECT_NO_THROW(PlanRemoval(list, kInstallFolder, kSpecial)) << c.section << " " << c.entry;
    } else {
      EXPECT_THROW(PlanRemoval(list, kInstallFolder, kSpecial), EInstallList) << c.section << " " << c.entry;
    }
  }
  // A zero byte would end the name early, here at "..".
  EXPECT_THROW(PlanRemoval({":3", std::string("..\0x", 4)}, kInstallFolder, kSpecial), EInstallList);
}

TEST(UninstallPlan, RemovalWithoutNameOrSectionsAndAtADriveRoot) {
  const RemovalPlan plan = PlanRemoval({"x=1", ":3"}, "D:\\", kSpecial);
  EXPECT_EQ(plan.UninstallKey, "");  // nothing to delete, and never the parent key
  EXPECT_TRUE(plan.Files.empty() && plan.Folders.empty() && plan.LocalMachineKeys.empty());
  const Lines batch = BatchLines(plan, "D:\\Uninstall.exe", "D:\\", "T:\\b.bat");
  EXPECT_EQ(std::count(batch.begin(), batch.end(), "rmdir \"D:\""), 0);  // never a drive's current folder
  EXPECT_EQ(batch.back(), "del \"T:\\b.bat\"");
}

TEST(UninstallPlan, LineSplittingAndSections) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(SplitLines(""), Lines{});
  Lines entries;
  EXPECT_FALSE(SectionEntries({":10", "x"}, ":1", entries));
  EXPECT_TRUE(SectionEntries({":1", "x", "y", ":", "z"}, ":1", entries));
  EXPECT_EQ(entries, (Lines{"x", "y"}));
  EXPECT_EQ(ExcludeTrailingChar("ab\\"), "ab");
  EXPECT_EQ(ExcludeTrailingChar(""), "");
}
