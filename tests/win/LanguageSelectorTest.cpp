// Language files under Wine: loading, the version check, the fallback to the program's
// own texts, and the selector window.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "FileUtils.h"
#include "RegistryTestUtil.h"
#include "ResStrings.h"
#include "ResStringsWin.h"
#include "Settings.h"
#include "TestUtil.h"
#include "VersionInfo.h"
#include "WinTestUtil.h"
#include "win/LanguageSelector.h"

namespace {

class LanguageFiles : public testing::Test {
protected:
  static void SetUpTestSuite() {
    StartVcl();
    InitVersionInfo();
  }
  void SetUp() override {
    DeleteKeyTree(HKEY_CURRENT_USER, TestKey);
    CreateProgramSetup(Key);
    savedDirectory_ = ProgramDirectory;
    ProgramDirectory = dir_.Path() + "\\";
  }
  void TearDown() override {
    SetResourceModule(nullptr);
    ProgramDirectory = savedDirectory_;
    DoneSettings();
    DeleteKeyTree(HKEY_CURRENT_USER, TestKey);
  }
  // Puts a built language file (a shipped one, or a test fixture) into the program folder
  // under Name.
  void Install(const std::string& Built, const std::string& Name) {
    std::filesystem::copy_file(Built, dir_.Path(Name + ".lrs"));
  }
  void SetLanguage(const std::string& Name) { ProgramSetup->WriteString("Language", Name); }
  std::string Language() { return ProgramSetup->ReadString("Language", "?"); }

  const std::string Key = std::string(TestKey) + "\\Language";
  TTempDir dir_;
  std::string savedDirectory_;
};

TEST_F(LanguageFiles, TheProgramsVersionText) {
  EXPECT_EQ(ProgramVersionText(), "1.55.0");  // file version 1.55.2004.0
  EXPECT_EQ(BuiltInResString(SVersionText), ProgramVersionText());
}

TEST_F(LanguageFiles, RightVersionReplacesStringsAndForms) {
  Install(ProgramFolder() + "Deutsch.lrs", "Deutsch");
  SetLanguage("Deutsch");
  TModalDriver driver;
  LoadLanguage(SVersionText);
  EXPECT_TRUE(driver.Seen().empty());
  EXPECT_EQ(Language(), "Deutsch");
  EXPECT_NE(ResourceModule(), GetModuleHandleA(nullptr));
  EXPECT_EQ(LoadResString(SMsgDlgWarning), "Warnung");
  EXPECT_EQ(ShortCutToText(TextToShortCut("Ctrl+Del")), "Strg+Entf");

  auto form = NewForm<TLanguageSelectorForm>();
  EXPECT_EQ(form->Caption(), "Programmsprache w\xE4hlen");
  EXPECT_EQ(form->CancelButton->Caption(), "Abbrechen");

  // The message dialogs speak the language too.
  driver.Then([](TForm& f) { PressKey(f, VK_ESCAPE); });
  EXPECT_EQ(MessageDlg("?", TMsgDlgType::mtWarning, MsgButtons({mbYes, mbNo}), 0), mrNo);
  ASSERT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(driver.Seen()[0].Caption, "Warnung");
  EXPECT_EQ(driver.Seen()[0].Buttons, (std::vector<std::string>{"&Ja", "&Nein"}));
}

TEST_F(LanguageFiles, WhatAFileLacksComesFromTheProgram) {
  Install(TestFixtureFolder() + "Partial.lrs", "Teilweise");
  SetLanguage("Teilweise");
  LoadLanguage(SVersionText);
  EXPECT_NE(ResourceModule(), GetModuleHandleA(nullptr));
  EXPECT_EQ(LoadResString(SMsgDlgWarning), "Warnung (teilweise)");
  EXPECT_EQ(LoadResString(SNoVersionInfo), BuiltInResString(SNoVersionInfo));
  auto form = NewForm<TLanguageSelectorForm>();
  EXPECT_EQ(form->Caption(), "Select program language");
}

TEST_F(LanguageFiles, OtherVersionIsRefusedWithOneMessage) {
  for (const char* built : {"OldVersion.lrs", "NoVersion.lrs"}) {
    SCOPED_TRACE(built);
    std::filesystem::remove(dir_.Path("Alt.lrs"));
    Install(TestFixtureFolder() + built, "Alt");
    SetLanguage("Alt");
    TModalDriver driver;
    driver.Then([](TForm& f) { PressKey(f, VK_RETURN); });
    LoadLanguage(SVersionText);
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].Text, "Language file from other program version selected");
    EXPECT_EQ(driver.Seen()[0].Caption, "Error");
    EXPECT_EQ(Language(), "English");
    // The program's own texts are back, and the file is let go.
    EXPECT_EQ(ResourceModule(), GetModuleHandleA(nullptr));
    EXPECT_EQ(LoadResString(SMsgDlgWarning), "Warning");
    EXPECT_EQ(GetModuleHandleA(dir_.Path("Alt.lrs").c_str()), nullptr);
  }
}

TEST_F(LanguageFiles, MissingFilesAndEnglishNeedNoMessage) {
  for (const char* name : {"English", "english", "Klingon"}) {
    SCOPED_TRACE(name);
    SetLanguage(name);
    TModalDriver driver;
    LoadLanguage(SVersionText);
    EXPECT_TRUE(driver.Seen().empty());
    EXPECT_EQ(Language(), name);  // the setting keeps the name
    EXPECT_EQ(ResourceModule(), GetModuleHandleA(nullptr));
  }
  DoneSettings();
  EXPECT_THROW_MSG(LoadLanguage(SVersionText), Exception, "Setup not assigned");
  EXPECT_THROW_MSG(ShowLanguageSelector(true), Exception, "Setup not assigned");
}

TEST_F(LanguageFiles, SelectorOnlyWhenThereIsAChoiceUnlessForced) {
  {
    TModalDriver driver;
    ShowLanguageSelector(false);  // only English: nothing shown
    EXPECT_TRUE(driver.Seen().empty());
  }
  TModalDriver driver;
  std::vector<std::string> items;
  int selected = -2;
  driver.Then([&](TForm& f) {
    auto& s = static_cast<TLanguageSelectorForm&>(f);
    for (size_t i = 0; i < s.ListBox->Items().Count(); ++i) items.push_back(s.ListBox->Items()[i]);
    selected = s.ListBox->ItemIndex();
    PressKey(f, VK_ESCAPE);
  });
  ShowLanguageSelector(true);
  ASSERT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(driver.Seen()[0].Caption, "Select program language");
  EXPECT_EQ(items, std::vector<std::string>{"English"});
  EXPECT_EQ(selected, 0);
}

TEST_F(LanguageFiles, ChoosingALanguageWritesTheSettingForTheNextStart) {
  Install(ProgramFolder() + "Deutsch.lrs", "Deutsch");
  Install(TestFixtureFolder() + "OldVersion.lrs", "Alt");
  std::filesystem::create_directory(dir_.Path("Folder.lrs"));  // not a language file
  auto choose = [&](int index, std::vector<std::string>* items = nullptr) {
    TModalDriver driver;
    driver.Then([&, index](TForm& f) {
      auto& s = static_cast<TLanguageSelectorForm&>(f);
      if (items)
        for (size_t i = 0; i < s.ListBox->Items().Count(); ++i) items->push_back(s.ListBox->Items()[i]);
      s.ListBox->SetItemIndex(index);
      SendMessageA(s.OKButton->Handle(), BM_CLICK, 0, 0);
    });
    driver.Then([](TForm& f) { PressKey(f, VK_RETURN); });  // the message that may follow
    ShowLanguageSelector(false);
    std::vector<std::string> messages;
    for (size_t i = 1; i < driver.Seen().size(); ++i) messages.push_back(driver.Seen()[i].Text);
    return messages;
  };
  std::vector<std::string> items;
  EXPECT_EQ(choose(1, &items), std::vector<std::string>{"Program must be restarted for changes to take effect"});
  EXPECT_EQ(items, (std::vector<std::string>{"Alt", "Deutsch", "English"}));
  EXPECT_EQ(Language(), "Deutsch");
  EXPECT_EQ(ResourceModule(), GetModuleHandleA(nullptr));  // the language in use stays

  EXPECT_TRUE(choose(1).empty());  // the language already set: no message
  EXPECT_EQ(Language(), "Deutsch");

  // Nothing chosen: a message, and the window stays until cancelled.
  TModalDriver driver;
  driver.Then([](TForm& f) {
    auto& s = static_cast<TLanguageSelectorForm&>(f);
    s.ListBox->SetItemIndex(-1);
    SendMessageA(s.OKButton->Handle(), BM_CLICK, 0, 0);
    RunLater(50, [&f] { PressKey(f, VK_ESCAPE); });
  });
  driver.Then([](TForm& f) { PressKey(f, VK_RETURN); });
  ShowLanguageSelector(false);
  ASSERT_EQ(driver.Seen().size(), 2u);
  EXPECT_EQ(driver.Seen()[1].Text, "No language selected");
  EXPECT_EQ(Language(), "Deutsch");
}

}  // namespace
