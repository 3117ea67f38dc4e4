// The file-type registration window under Wine, with the registry read back.
#include <gtest/gtest.h>
#include <windows.h>

#include "FileUtils.h"
#include "RegistryTestUtil.h"
#include "WinTestUtil.h"
#include "win/FormatAssociation.h"

namespace {

const char* const Title = "Glim Test App";  // the file type drops the blanks
const char* const TypeKeys[] = {".glmtesta", ".glmtestb", "GlimTestApp.glmtesta", "GlimTestApp.glmtestb",
                                "GlimTestApp.0"};

class FormatAssociation : public testing::Test {
protected:
  static void SetUpTestSuite() { StartVcl(); }
  void SetUp() override {
    savedTitle_ = Application().Title;
    Application().Title = Title;
    for (const char* k : TypeKeys) DeleteKeyTree(HKEY_CLASSES_ROOT, k);
  }
  void TearDown() override {
    for (const char* k : TypeKeys) DeleteKeyTree(HKEY_CLASSES_ROOT, k);
    Application().Title = savedTitle_;
  }
  static std::optional<std::string> Default(const std::string& Key) { return GetRawString(HKEY_CLASSES_ROOT, Key, ""); }
  std::string savedTitle_;
};

struct TShown {
  std::string Caption;
  std::vector<std::string> Boxes;
  std::vector<bool> Checked;
  bool SelectButtons = false;
};

// Records the window as shown, then runs Act on it.
void Drive(TModalDriver& Driver, TShown& Shown, std::function<void(TFormatAssociateForm&)> Act) {
  Driver.Then([&Shown, Act](TForm& f) {
    auto& form = static_cast<TFormatAssociateForm&>(f);
    Shown.Caption = form.Caption();
    for (TCheckBox* b : form.Boxes) {
      Shown.Boxes.push_back(b->Caption());
      Shown.Checked.push_back(b->Checked());
    }
    Shown.SelectButtons = form.AllButton->Visible() && form.NoneButton->Visible();
    Act(form);
  });
}

}  // namespace

TEST_F(FormatAssociation, OneBoxFirstRunWithoutDescription) {
  TModalDriver driver;
  TShown shown;
  Drive(driver, shown, [](TFormatAssociateForm& f) {
    f.DescriptionBox->SetChecked(false);
    f.AssociateButton->Click();
  });
  ShowFormatAssociation("Test animation (*.glmtesta)|*.glmtesta|", 0, true);
  EXPECT_EQ(shown.Caption, std::string("Associate file formats with ") + Title);
  EXPECT_EQ(shown.Boxes, std::vector<std::string>{"Test animation (*.glmtesta)"});
  EXPECT_EQ(shown.Checked, std::vector<bool>{true});
  EXPECT_FALSE(shown.SelectButtons);
  EXPECT_EQ(Default(".glmtesta"), "GlimTestApp.0");
  EXPECT_EQ(Default("GlimTestApp.0"), "");  // no description
  EXPECT_TRUE(IsFileTypeAssociated(".glmtesta", Title));
}

TEST_F(FormatAssociation, TwoBoxesKeepForeignRegistrations) {
  AssociateFileType(".glmtesta", Title, "Test", "", 0);
  SetRawString(HKEY_CLASSES_ROOT, ".glmtestb", "", "Other.type");
  {
    TModalDriver driver;
    TShown shown;
    Drive(driver, shown, [](TFormatAssociateForm& f) {
      f.NoneButton->Click();
      f.AssociateButton->Click();
    });
    ShowFormatAssociation("Two (*.glmtesta;*.glmtestb)|*.glmtesta;*.glmtestb|All files (*.*)|*.*|", 0, false);
    EXPECT_EQ(shown.Boxes, (std::vector<std::string>{"Two (*.glmtesta)", "Two (*.glmtestb)"}));
    EXPECT_EQ(shown.Checked, (std::vector<bool>{true, false}));
    EXPECT_TRUE(shown.SelectButtons);
  }
  EXPECT_FALSE(IsFileTypeAssociated(".glmtesta", Title));
  EXPECT_EQ(Default(".glmtestb"), "Other.type");

  // Checked with the description: the name is registered as the type's description.
  TModalDriver driver;
  TShown shown;
  Drive(driver, shown, [](TFormatAssociateForm& f) {
    f.AllButton->Click();
    f.AssociateButton->Click();
  });
  ShowFormatAssociation("Two (*.glmtesta;*.glmtestb)|*.glmtesta;*.glmtestb|", 0, false);
  EXPECT_EQ(Default("GlimTestApp.glmtestb"), "Two");
  EXPECT_TRUE(IsFileTypeAssociated(".glmtestb", Title));
}

TEST_F(FormatAssociation, NoExtensionsNoWindow) {
  TModalDriver driver;
  ShowFormatAssociation("", 0, true);
  ShowFormatAssociation("All files (*.*)|*.*|", 0, true);
  EXPECT_TRUE(driver.Seen().empty());
  EXPECT_FALSE(Default(".*").has_value());
}
