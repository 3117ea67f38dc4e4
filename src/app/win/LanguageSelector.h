// Language files: resource-only libraries named after their language (Deutsch.lrs) in the
// program's folder, holding the string table and the form descriptions translated. The
// chosen one is loaded at start-up, before any window exists, and refused when it was made
// for another program version; the selector picks the language for the next start.
#pragma once
#include <windows.h>

#include <string>

#include "StdControls.h"
#include "win/StyleFormWin.h"

// What the language check takes from the rest of the program: the setting "Language"
// (default "English") of the settings store, the program's version text and its folder.
class TLanguageHost {
public:
  virtual ~TLanguageHost() = default;
  virtual std::string ReadLanguage() = 0;
  virtual void WriteLanguage(const std::string& Name) = 0;
  // Parts 1, 2 and 4 of the program file's version, joined by "." ("1.55.0").
  virtual std::string ProgramVersionText() = 0;
  // With its trailing backslash.
  virtual std::string ProgramDirectory() = 0;
};
// The host (borrowed) the functions below use; nullptr means there is no settings store.
void SetLanguageHost(TLanguageHost* Host);

// Loads the chosen language file and checks its version text (string VersionTextId).
// Raises "Setup not assigned" without a host.
void LoadLanguage(int32_t VersionTextId);
// Shows the selector; unless Force, only when a language file exists.
void ShowLanguageSelector(bool Force);
// Loads FileName as a resource-only library (never executed) and makes it the resource
// module; false when it cannot be loaded.
bool LoadResourceModule(const std::string& FileName);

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
