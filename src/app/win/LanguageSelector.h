// Language files: resource-only libraries named after their language (Deutsch.lrs) in the
// program's folder, holding the string table and the form descriptions translated. The
// chosen one is loaded at start-up, before any window exists, and refused when it was made
// for another program version; the selector picks the language for the next start.
#pragma once
#include <windows.h>

#include <string>

#include "StdControls.h"
#include "win/StyleFormWin.h"

// The setting "Language" of ProgramSetup (default "English") names the language; its file
// is ProgramDirectory + name + ".lrs".
//
// Loads the chosen language file and checks its version text (string VersionTextId)
// against the program's (ProgramVersionText). Raises "Setup not assigned" without
// ProgramSetup.
void LoadLanguage(int32_t VersionTextId);
// Shows the selector; unless Force, only when a language file exists.
void ShowLanguageSelector(bool Force);
// Loads FileName as a resource-only library (never executed) and makes it the resource
// module; false when it cannot be loaded.
bool LoadResourceModule(const std::string& FileName);
// Parts 1, 2 and 4 of the program file's version joined by "." (1.55.2004.0: "1.55.0").
std::string ProgramVersionText();

class TLanguageSelectorForm : public TStyleForm {
public:
  TLanguageSelectorForm();
  TListBox* ListBox = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;
  void FormCreate(TComponent& Sender);
  void FormClose(TComponent& Sender, TCloseAction& Action);
  void OKButtonClick(TComponent& Sender);
};
