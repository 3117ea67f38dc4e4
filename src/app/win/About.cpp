#include "win/About.h"

#include "AboutTexts.h"
#include "CommonControls.h"
#include "Forms.h"
#include "ResStrings.h"
#include "Settings.h"
#include "VersionInfo.h"
#include "win/EventUtils.h"

std::string AboutThanksText;

TAboutBox::TAboutBox() {
  Bind("Panel1", Panel1);
  Bind("HollowfenImage", HollowfenImage);
  Bind("ProgramIcon", ProgramIcon);
  Bind("ProductName", ProductName);
  Bind("Version", Version);
  Bind("Label2", Label2);
  Bind("Label4", Label4);
  Bind("InfoLabel", InfoLabel);
  Bind("OKButton", OKButton);
  Bind("FormShow", &TAboutBox::FormShow);
  Bind("ProgramIconPaint", &TAboutBox::ProgramIconPaint);
}

void TAboutBox::FormShow(TComponent&) {
  if (!ProgramVersion.empty()) {
    const TVersionInfo& v = ProgramVersionInfo;
    Version->SetCaption(AboutVersionText(Version->Caption(), v.ProductVersionMS >> 16, v.ProductVersionMS & 0xFFFF,
                                         v.ProductVersionLS >> 16, v.ProductVersionLS & 0xFFFF));
  } else {
    Version->SetCaption("");
  }
  ProductName->SetCaption(Application().Title);
  InfoLabel->SetWidth(Panel1->Width() - 2 * InfoLabel->Left());
  InfoLabel->SetCaption(AboutThanksText);
  if (AboutThanksText.empty()) InfoLabel->SetHeight(0);
  Panel1->SetHeight(InfoLabel->Top() + InfoLabel->Height() + HollowfenImage->Top() + 1);
  OKButton->SetTop(Panel1->Top() + Panel1->Height() + 8);
  SetClientSize(ClientWidth(), OKButton->Top() + OKButton->Height() + Panel1->Top());
}

void TAboutBox::ProgramIconPaint(TComponent&) {
  if (Application().Icon) DrawIconEx(ProgramIcon->Canvas.Handle(), 0, 0, Application().Icon, 32, 32, 0, nullptr, DI_NORMAL);
}

void ShowAboutBox() {
  auto box = NewForm<TAboutBox>();
  box->HollowfenImage->Hint = box->Label2->Hint;
  box->HollowfenImage->OnClick = [](TComponent& Sender) { TLinkExecute::Click(Sender); };
  MakeLinkLabel(*box->Label2);
  MakeLinkLabel(*box->Label4);
  box->ShowModal();
}

TPleaseSupportForm::TPleaseSupportForm() {
  Bind("Label4", Label4);
  Bind("CheckBox1", CheckBox1);
  Bind("CloseButton", CloseButton);
}

void ShowPleaseSupport(const std::string& Url, bool Force) {
  const bool show = ProgramSetup ? ProgramSetup->ReadBool("ShowPleaseSupport", true) : true;
  if (!Force && !show) return;
  auto form = NewForm<TPleaseSupportForm>();
  form->SetCaption(form->Caption() + " " + Application().Title);
  form->Label4->Hint = Url;
  MakeLinkLabel(*form->Label4);
  form->CheckBox1->SetChecked(show);
  form->ShowModal();
  if (ProgramSetup) ProgramSetup->WriteBool("ShowPleaseSupport", form->CheckBox1->Checked());
}

namespace {

TMenuHelpItem HelpItemOf(TMenuItem& Item) {
  TMenuHelpItem help{Item.Caption(), Item.Hint, {}};
  for (size_t i = 0; i < Item.Count(); ++i) help.Items.push_back(HelpItemOf(Item.Items(i)));
  return help;
}

}  // namespace

std::vector<std::string> FeatureDescriptionLines(TMenuItem& MenuItems) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < MenuItems.Count(); ++i) AddMenuItemHelp(HelpItemOf(MenuItems.Items(i)), lines, "");
  return lines;
}

void ShowFeatureDescription(TMenuItem& MenuItems) {
  auto form = NewFormInCode<TStyleForm>();
  form->SetCaption(LoadResString(SFeatureDescription));
  form->SetBounds(0, 0, 500, 400);
  form->SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
  form->Position = TPosition::poScreenCenter;
  TRichEdit& text = form->Create<TRichEdit>();
  text.SetParent(form.get());
  text.SetAlign(TAlign::alClient);
  text.ReadOnly = true;
  text.ScrollBars = TScrollStyle::ssBoth;
  text.WordWrap = true;
  text.Font().SetName("Arial");
  text.Font().SetSize(10);
  if (Application().MainForm()) text.Font().SetCharset(Application().MainForm()->Font().Charset());
  TForm* window = form.get();
  text.OnKeyPress = [window](TComponent&, char& Key) {
    if (Key == VK_ESCAPE) window->Close();
  };
  std::vector<std::string> lines = FeatureDescriptionLines(MenuItems);
  std::vector<bool> bold;
  for (std::string& line : lines) {
    bold.push_back(line.rfind(BoldLineMark, 0) == 0);
    if (bold.back()) line.erase(0, 1);
  }
  text.SetLines(lines);
  int32_t start = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (bold[i]) {
      text.SetSelection(start, static_cast<int32_t>(lines[i].size()));
      text.SetSelBold(true);
    }
    start += static_cast<int32_t>(lines[i].size()) + 1;  // the rich-edit control counts a line end as one
  }
  text.SetSelection(start, 0);
  form->ShowModal();
}
