#include <gtest/gtest.h>

#include "FormDesc.h"
#include "TestUtil.h"

namespace {

using TKind = TFormValue::TKind;

const char* const GoodForm = R"(# A form with every kind of value.
object MainForm: TMainForm
  Caption = "Glim \"mer\"\\ant\t\xE9"   # trailing comment
  ClientSize = 250, 132
  Color = 0x8000000F
  Left = -12
  Anchors = [akLeft, akTop]
  Empty = []
  Font.Style = [fsBold,
                fsItalic]
  Items = "English",
          "Deutsch"
  Text = "one " +
         "two" + " three"
  OnCreate = FormCreate

  object Panel1: TPanel
    Align = alClient
    object OKButton: TButton
      Default = True
    end
  end
  object TMenuItem
  end
end
)";

TEST(FormDesc, ParsesObjectsPropertiesAndEveryValueKind) {
  TFormObject form = ParseFormDesc(GoodForm);
  EXPECT_EQ(form.Name, "MainForm");
  EXPECT_EQ(form.ClassName, "TMainForm");
  EXPECT_EQ(form.Line, 2);
  ASSERT_EQ(form.Properties.size(), 10u);

  const TFormProperty* caption = form.Find("Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Value.Kind, TKind::String);
  EXPECT_EQ(caption->Value.Text, "Glim \"mer\"\\ant\t\xE9");
  EXPECT_EQ(caption->Line, 3);

  const TFormValue& size = form.Find("ClientSize")->Value;
  ASSERT_EQ(size.Kind, TKind::List);
  ASSERT_EQ(size.Items.size(), 2u);
  EXPECT_EQ(size.Items[0].Int, 250);
  EXPECT_EQ(size.Items[1].Int, 132);
  EXPECT_EQ(form.Find("Color")->Value.Int, 0x8000000F);
  EXPECT_EQ(form.Find("Left")->Value.Int, -12);

  const TFormValue& anchors = form.Find("Anchors")->Value;
  ASSERT_EQ(anchors.Kind, TKind::Set);
  ASSERT_EQ(anchors.Items.size(), 2u);
  EXPECT_EQ(anchors.Items[1].Text, "akTop");
  EXPECT_EQ(form.Find("Empty")->Value.Kind, TKind::Set);
  EXPECT_TRUE(form.Find("Empty")->Value.Items.empty());
  EXPECT_EQ(form.Find("Font.Style")->Value.Items.size(), 2u);

  const TFormValue& items = form.Find("Items")->Value;
  ASSERT_EQ(items.Items.size(), 2u);
  EXPECT_EQ(items.Items[1].Text, "Deutsch");
  EXPECT_EQ(form.Find("Text")->Value.Text, "one two three");
  EXPECT_EQ(form.Find("Text")->Line, 13);
  EXPECT_EQ(form.Find("OnCreate")->Value.Kind, TKind::Ident);
  EXPECT_EQ(form.Find("OnCreate")->Value.Text, "FormCreate");
  EXPECT_EQ(form.Find("Missing"), nullptr);

  ASSERT_EQ(form.Children.size(), 2u);
  const TFormObject& panel = form.Children[0];
  EXPECT_EQ(panel.Name, "Panel1");
  EXPECT_EQ(panel.Line, 17);
  ASSERT_EQ(panel.Children.size(), 1u);
  EXPECT_EQ(panel.Children[0].ClassName, "TButton");
  EXPECT_EQ(panel.Children[0].Find("Default")->Value.Text, "True");
  EXPECT_EQ(form.Children[1].Name, "");
  EXPECT_EQ(form.Children[1].ClassName, "TMenuItem");
}

TEST(FormDesc, BrokenDescriptionsNameTheLine) {
  struct Case {
    const char* Text;
    const char* Message;
  };
  const Case cases[] = {
      {"", "empty form description"},
      {"# only a comment\n\n", "empty form description"},
      {"object A: TA\n  Width = 1\n", "line 1: object A not closed by \"end\""},
      {"end\n", "line 1: \"end\" without an open object"},
      {"Width = 1\n", "line 1: \"object\" expected"},
      {"object A: TA\nend\nobject B: TB\nend\n", "line 3: text after the end of the root object"},
      {"object A: TA\n  Caption = \"open\nend\n", "line 2: string not closed"},
      {"object A: TA\n  Width =\nend\n", "line 2: value expected"},
      {"object A: TA\n  Width 5\nend\n", "line 2: \"=\" expected"},
      {"object A: TA\n  Width = 5 6\nend\n", "line 2: unexpected text"},
      {"object A: TA\n  Width = 1\n  Width = 2\nend\n", "line 3: property Width set twice"},
      {"object A: TA\n  object B: TB\n  end\n  object B: TC\n  end\nend\n",
       "line 4: component name B used twice (first in line 2)"},
      {"object A: TA\n  object B: TB\n  end\n  Width = 1\nend\n", "line 4: property Width after the first child object"},
      {"object A: TA\n  Width = 0x100000000\nend\n", "line 2: number out of range"},
      {"object A: TA\n  Width = -2147483649\nend\n", "line 2: number out of range"},
      {"object A: TA\n  Width = 12ab\nend\n", "line 2: bad number"},
      {"object A: TA\n  Caption = \"\\q\"\nend\n", "line 2: unknown escape \\q"},
      {"object A: TA\n  Caption = \"\\x4\"\nend\n", "line 2: two hexadecimal digits expected after \\x"},
      {"object A: TA\n  Items = 1,\n\nend\n", "line 3: value expected"},
      {"object A: TA\n  Items = 1,", "line 2: value expected"},
      {"object A: TA\n  Text = \"a\" + 5\nend\n", "line 2: string expected after \"+\""},
      {"object A: TA\n  Anchors = [akLeft akTop]\nend\n", "line 2: \",\" expected"},
      {"object A: TA\n  Font. = 1\nend\n", "line 2: name expected after \".\""},
      {"object 1A: TA\nend\n", "line 1: name expected"},
      {"object A: TA\n  Width = @\nend\n", "line 2: value expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_THROW_MSG(ParseFormDesc(c.Text), EFormDescError, c.Message);
  }
}

// A damaged language file cannot nest objects deep enough to exhaust the stack.
TEST(FormDesc, NestingIsBounded) {
  auto nested = [](int Depth) {
    std::string text;
    for (int i = 0; i < Depth; ++i) text += "object A" + std::to_string(i) + ": TPanel\n";
    for (int i = 0; i < Depth; ++i) text += "end\n";
    return text;
  };
  EXPECT_NO_THROW(ParseFormDesc(nested(MaxFormNesting)));
  EXPECT_THROW_MSG(ParseFormDesc(nested(MaxFormNesting + 1)), EFormDescError, "line 65: objects nested deeper than 64");
  EXPECT_THROW(ParseFormDesc(nested(200000)), EFormDescError);
}

TEST(FormDesc, ErrorCarriesLineAndDetailAndAcceptsWindowsLineEnds) {
  try {
    ParseFormDesc("object A: TA\r\n  Width = 1\r\n  Width = 2\r\nend\r\n");
    FAIL() << "no error";
  } catch (const EFormDescError& e) {
    EXPECT_EQ(e.Line, 3);
    EXPECT_EQ(e.Detail, "property Width set twice");
  }
  EXPECT_EQ(ParseFormDesc("object A: TA\r\n  Width = 7\r\nend").Find("Width")->Value.Int, 7);
  EXPECT_EQ(FormResourceName("TLanguageSelectorForm"), "TLANGUAGESELECTORFORM");
}

}  // namespace
