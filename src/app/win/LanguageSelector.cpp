#include "win/LanguageSelector.h"

#include "Exceptions.h"
#include "ResStrings.h"
#include "ResStringsWin.h"

namespace {

TLanguageHost* Host = nullptr;

TLanguageHost& RequireHost() {
  if (!Host) throw Exception("Setup not assigned");
  return *Host;
}

// A string of the resource module itself, without the built-in fallback.
bool ModuleString(int32_t Id, std::string& Text) {
  char buf[256];
  int n = LoadStringA(ResourceModule(), static_cast<UINT>(Id), buf, sizeof buf);
  if (n <= 0) return false;
  Text.assign(buf, static_cast<size_t>(n));
  return true;
}

// The names of the language files in Folder, without folder and extension.
std::vector<std::string> LanguageFiles(const std::string& Folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  TFindHandle search(FindFirstFileA((Folder + "*.lrs").c_str(), &found));
  if (!search) return names;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string name = found.cFileName;
    if (size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    names.push_back(name);
  } while (FindNextFileA(search.Get(), &found));
  return names;
}

}  // namespace

void SetLanguageHost(TLanguageHost* NewHost) { Host = NewHost; }

bool LoadResourceModule(const std::string& FileName) {
  HMODULE module = LoadLibraryExA(FileName.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return false;
  SetResourceModule(module);
  return true;
}

void LoadLanguage(int32_t VersionTextId) {
  TLanguageHost& host = RequireHost();
  std::string name = host.ReadLanguage();
  if (name == "English") return;
  if (!LoadResourceModule(host.ProgramDirectory() + name + ".lrs")) return;
  std::string version;
  if (ModuleString(VersionTextId, version) && version == host.ProgramVersionText()) return;
  host.WriteLanguage("English");
  // Back to the program's own resources; this unloads the language file.
  SetResourceModule(GetModuleHandleA(nullptr));
  MessageDlg("Language file from other program version selected", TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
}

void ShowLanguageSelector(bool Force) {
  RequireHost();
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
  TLanguageHost& host = RequireHost();
  TListItems& items = ListBox->Items();
  for (const std::string& name : LanguageFiles(host.ProgramDirectory())) items.Add(name);
  items.Add("English");
  ListBox->SetItemIndex(items.IndexOf(host.ReadLanguage()));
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
  TLanguageHost& host = RequireHost();
  int32_t index = ListBox->ItemIndex();
  if (index < 0) return;
  std::string chosen = ListBox->Items()[static_cast<size_t>(index)];
  if (chosen == host.ReadLanguage()) return;
  host.WriteLanguage(chosen);
  MessageDlg(LoadResString(SRestartForLanguage), TMsgDlgType::mtInformation, MsgButtons({mbOK}), 0);
}
