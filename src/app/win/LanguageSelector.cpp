#include "win/LanguageSelector.h"

#include "Exceptions.h"
#include "FileUtils.h"
#include "Format.h"
#include "ResStrings.h"
#include "ResStringsWin.h"
#include "Settings.h"
#include "StringLists.h"
#include "VersionInfo.h"

namespace {

TProgramSetup& RequireSetup() {
  if (!ProgramSetup) throw Exception("Setup not assigned");
  return *ProgramSetup;
}

std::string LanguageSetting() { return RequireSetup().ReadString("Language", "English"); }

// A string of the resource module itself, without the built-in fallback.
bool ModuleString(int32_t Id, std::string& Text) {
  char buf[256];
  int n = LoadStringA(ResourceModule(), static_cast<UINT>(Id), buf, sizeof buf);
  if (n <= 0) return false;
  Text.assign(buf, static_cast<size_t>(n));
  return true;
}

}  // namespace

std::string ProgramVersionText() {
  const TVersionInfo& v = ProgramVersionInfo;
  return Format("%u.%u.%u", v.FileVersionMS >> 16, v.FileVersionMS & 0xFFFF, v.FileVersionLS & 0xFFFF);
}

bool LoadResourceModule(const std::string& FileName) {
  HMODULE module = LoadLibraryExA(FileName.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return false;
  SetResourceModule(module);
  return true;
}

void LoadLanguage(int32_t VersionTextId) {
  std::string name = LanguageSetting();
  if (name == "English") return;
  if (!LoadResourceModule(ProgramDirectory + name + ".lrs")) return;
  std::string version;
  if (ModuleString(VersionTextId, version) && version == ProgramVersionText()) return;
  ProgramSetup->WriteString("Language", "English");
  // Back to the program's own resources; this unloads the language file.
  SetResourceModule(GetModuleHandleA(nullptr));
  MessageDlg("Language file from other program version selected", TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
}

void ShowLanguageSelector(bool Force) {
  RequireSetup();
  TComponentPtr<TLanguageSelectorForm> form = NewForm<TLanguageSelectorForm>();
  if (!Force && form->ListBox->Items().Count() < 2) return;
  form->ShowModal();
}

TLanguageSelectorForm::TLanguageSelectorForm() {
  Bind("ListBox", ListBox);
  Bind("OKButton", OKButton);
  Bind("CancelButton", CancelButton);
  Bind("FormCreate", &TLanguageSelectorForm::FormCreate);
  Bind("FormClose", &TLanguageSelectorForm::FormClose);
  Bind("OKButtonClick", &TLanguageSelectorForm::OKButtonClick);
}

void TLanguageSelectorForm::FormCreate(TComponent& Sender) {
  TOpenStringList files;
  FindFiles(ProgramDirectory + "*.lrs", files, false);
  TListItems& items = ListBox->Items();
  for (int32_t i = 0; i < files.GetCount(); ++i) {
    std::string file = files.Get(i);
    items.Add(RemoveFileExt(file.substr(file.rfind('\\') + 1)));
  }
  items.Add("English");
  ListBox->SetItemIndex(items.IndexOf(LanguageSetting()));
}

void TLanguageSelectorForm::OKButtonClick(TComponent& Sender) {
  if (ListBox->ItemIndex() < 0) {
    MessageDlg(LoadResString(SNoLanguageSelected), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
    return;
  }
  ModalResult = mrOk;
}

void TLanguageSelectorForm::FormClose(TComponent& Sender, TCloseAction& Action) {
  if (ModalResult != mrOk) return;
  int32_t index = ListBox->ItemIndex();
  if (index < 0) return;
  std::string chosen = ListBox->Items()[static_cast<size_t>(index)];
  if (chosen == LanguageSetting()) return;
  ProgramSetup->WriteString("Language", chosen);
  MessageDlg(LoadResString(SRestartForLanguage), TMsgDlgType::mtInformation, MsgButtons({mbOK}), 0);
}
