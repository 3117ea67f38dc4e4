// The about box, the support reminder, the feature description, the Help menu and the
// first run, in the main window under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "CommonControls.h"
#include "Exceptions.h"
#include "ProgramFixture.h"
#include "VersionInfo.h"
#include "win/About.h"
#include "win/EventUtils.h"
#include "win/FormatAssociation.h"
#include "win/LanguageSelector.h"
#include "ResStrings.h"
#include "ResStringsWin.h"

namespace {

class HelpWindows : public ProgramTest {
protected:
  static void SetUpTestSuite() {
    ProgramTest::SetUpTestSuite();
    InitVersionInfo();
  }
  void TearDown() override {
    AboutThanksText.clear();
    ProgramTest::TearDown();
  }
};

struct TAboutSeen {
  std::string Version;
  int32_t InfoHeight = -1;
  int32_t ClientHeight = 0;
};

TAboutSeen ShowAbout() {
  TModalDriver driver;
  TAboutSeen seen;
  driver.Then([&](TForm& f) {
    auto& box = static_cast<TAboutBox&>(f);
    seen = {box.Version->Caption(), box.InfoLabel->Height(), box.ClientHeight()};
    box.OKButton->Click();
  });
  ShowAboutBox();
  return seen;
}

}  // namespace

TEST_F(HelpWindows, AboutBoxShowsTheVersionResourceAndFitsTheThanks) {
  const TAboutSeen plain = ShowAbout();
  EXPECT_EQ(plain.Version, "Version 1.55     2004");  // product version 1.55.2004.0
  EXPECT_EQ(plain.InfoHeight, 0);
  AboutThanksText = "I would like to thank many people for many things, across more than one line of text.";
  const TAboutSeen thanked = ShowAbout();
  EXPECT_GT(thanked.InfoHeight, 0);
  EXPECT_EQ(thanked.ClientHeight - plain.ClientHeight, thanked.InfoHeight);
}

TEST_F(HelpWindows, SupportReminderRemembersItsBox) {
  ProgramSetup->WriteBool("ShowPleaseSupport", true);
  const std::string url = "https://www.hollowfen.example/Glimmerant/support.htm";
  std::vector<bool> boxes;
  {
    TModalDriver driver;
    driver.Then([&](TForm& f) {
      auto& form = static_cast<TPleaseSupportForm&>(f);
      EXPECT_EQ(form.Label4->Hint, url);
      boxes.push_back(form.CheckBox1->Checked());
      form.CheckBox1->SetChecked(false);
      form.CloseButton->Click();
    });
    ShowPleaseSupport(url, false);
    EXPECT_EQ(driver.Seen().size(), 1u);
  }
  EXPECT_FALSE(ProgramSetup->ReadBool("ShowPleaseSupport", true));
  {
    TModalDriver driver;
    ShowPleaseSupport(url, false);  // the next start shows nothing
    EXPECT_TRUE(driver.Seen().empty());
  }
  TModalDriver driver;
  driver.Then([&](TForm& f) {
    boxes.push_back(static_cast<TPleaseSupportForm&>(f).CheckBox1->Checked());
    PressKey(f, VK_ESCAPE);
  });
  ShowPleaseSupport(url, true);  // the Help menu's command
  EXPECT_EQ(boxes, (std::vector<bool>{true, false}));
}

TEST_F(HelpWindows, FeatureDescriptionOfTheMainMenu) {
  OpenMain();
  const std::vector<std::string> lines = FeatureDescriptionLines(Main->MainMenu->Items());
  auto at = std::find(lines.begin(), lines.end(), "\xA7Help | About");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), "About Glimmerant.");
  // Action items show their action's caption and hint.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\xA7" "File | Open animation"), lines.end());

  TModalDriver driver;
  std::vector<std::string> shown;
  bool bold = false, plain = true;
  driver.Then([&](TForm& f) {
    EXPECT_EQ(f.Caption(), "Feature description");
    TRichEdit* text = dynamic_cast<TRichEdit*>(f.Controls().at(0));
    ASSERT_NE(text, nullptr);
    shown = text->Lines();
    text->SetSelection(0, 4);
    bold = text->SelBold();
    const int32_t second = static_cast<int32_t>(shown[0].size()) + 1;
    text->SetSelection(second, 4);
    plain = text->SelBold();
    text->SetFocus();
    PressKey(f, VK_ESCAPE);
  });
  ShowFeatureDescription(Main->MainMenu->Items());
  ASSERT_EQ(driver.Seen().size(), 1u);  // Escape closed it
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "File | Open animation");
  EXPECT_TRUE(bold);
  EXPECT_FALSE(plain);
}

TEST_F(HelpWindows, F1MovesToTheHelpFileOnlyWhenItExists) {
  const std::string saved = ProgramDirectory;
  for (bool present : {false, true}) {
    ProgramDirectory = Dir.Path() + "\\";
    if (present) std::ofstream(Dir.Path("GLHelp.chm")) << "x";
    OpenMain();
    EXPECT_EQ(Main->HelpAboutItem->ShortCut(), VK_F1);
    Main->Help1->OnClick(*Main->Help1);
    EXPECT_EQ(Main->Help1->OnClick, nullptr);  // once only
    EXPECT_EQ(Main->HelpContentsItem->Visible(), present);
    EXPECT_EQ(Main->HelpContentsItem->ShortCut(), present ? VK_F1 : 0);
    EXPECT_EQ(Main->HelpAboutItem->ShortCut(), present ? 0 : VK_F1);
    CloseMain();
  }
  ProgramDirectory = saved;
}

TEST_F(HelpWindows, LinksOpenOnlyWebAndMailAddresses) {
  EXPECT_THROW(OpenLink("C:\\windows\\system32\\notepad.exe"), Exception);
  EXPECT_THROW(OpenLink("file:///C:/windows/system32/notepad.exe"), Exception);
}

TEST_F(HelpWindows, FirstRunShowsTheRegistrationWindowWithEveryBoxChecked) {
  TModalDriver driver;
  std::vector<bool> checked;
  std::string caption;
  auto registration = [&](TForm& f) {
    auto* form = dynamic_cast<TFormatAssociateForm*>(&f);
    if (!form) return PressKey(f, VK_ESCAPE);  // the language selector, when languages exist
    caption = form->Boxes.empty() ? "" : form->Boxes[0]->Caption();
    for (TCheckBox* b : form->Boxes) checked.push_back(b->Checked());
    form->CloseButton->Click();
  };
  driver.Then(registration);
  driver.Then(registration);
  Main = NewForm<TMainForm>();
  Main->CommandLine = "*";  // read in the show event
  Application().SetMainForm(Main.get());
  Main->SetWindowState(TWindowState::wsNormal);
  Main->Show();
  PumpUntil([&] { return !checked.empty(); }, 3000);
  EXPECT_EQ(caption, "Glimmerant animation (*.glm)");
  EXPECT_EQ(checked, std::vector<bool>{true});
}

TEST_F(HelpWindows, GermanFormsAndTexts) {
  ASSERT_TRUE(LoadResourceModule(ProgramFolder() + "Deutsch.lrs"));
  EXPECT_EQ(NewForm<TFormatAssociateForm>()->Caption(), "Dateiformate verkn\xFCpfen mit");
  EXPECT_EQ(NewForm<TAboutBox>()->Caption(), "Info");
  EXPECT_EQ(NewForm<TPleaseSupportForm>()->Caption(), "Bitte unterst\xFCtzen");
  EXPECT_EQ(LoadResString(SFeatureDescription), "Funktionsbeschreibung");
  SetResourceModule(nullptr);
}
