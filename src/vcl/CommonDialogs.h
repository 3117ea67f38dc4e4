// The system's common dialogs as components: open and save a file (with hooks for
// dialogs that add their own panel), choose a colour, print and set up the printer.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "Controls.h"
#include "Graphics.h"
#include "Handles.h"

// The owner of a system dialog: the active window, else the main form (nullptr without one).
HWND DialogOwner();

enum : uint32_t {
  ofReadOnly = 1, ofOverwritePrompt = 2, ofHideReadOnly = 4, ofAllowMultiSelect = 8, ofPathMustExist = 16,
  ofFileMustExist = 32, ofEnableSizing = 64, ofNoChangeDir = 128, ofOldStyleDialog = 256
};
using TOpenOptions = uint32_t;

class TOpenDialog : public TComponent {
public:
  std::string Title;
  // Pairs of a description and masks, each followed by "|": "Animations (*.glm)|*.glm".
  std::string Filter;
  int32_t FilterIndex = 1;
  std::string InitialDir;
  std::string FileName;
  std::string DefaultExt;
  TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
  // Every file chosen (several with ofAllowMultiSelect), with folders.
  std::vector<std::string> Files;
  // A child dialog template resource of the program, added below the standard controls.
  std::string TemplateName;

  // Shows the dialog; true when the user chose.
  bool Execute();
  // While the dialog is shown: its window, and the file now selected in it.
  HWND Handle() const { return dialog_; }
  // The child dialog of the template (the hook's window).
  HWND HookWindow() const { return hook_; }
  std::string SelectedFileName() const;

  TNotifyEvent OnShow, OnClose, OnSelectionChange, OnFolderChange;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  virtual BOOL RunDialog(OPENFILENAMEA& Ofn);
  // The events of the shown dialog; each runs the matching On... handler.
  virtual void DoShow();
  virtual void DoSelectionChange();
  virtual void DoFolderChange();
  virtual void DoClose();

private:
  static UINT_PTR CALLBACK HookProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam);
  void ReadResult(const std::vector<char>& Buffer, const OPENFILENAMEA& Ofn);
  HWND dialog_ = nullptr, hook_ = nullptr;
};

class TSaveDialog : public TOpenDialog {
protected:
  BOOL RunDialog(OPENFILENAMEA& Ofn) override;
};

class TColorDialog : public TComponent {
public:
  TColor Color = clBlack;
  COLORREF CustomColors[16] = {};
  bool FullOpen = false;
  bool Execute();
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
};

// The printer chosen in the print and set-up dialogs (the system's default until then).
class TPrinterSettings {
public:
  // Device context of the chosen printer; empty when there is none.
  TDCHandle CreatePrinterDC();
  TGlobalHandle DevMode, DevNames;
};
TPrinterSettings& PrinterSettings();

class TPrintDialog : public TComponent {
public:
  bool Execute();
};

class TPrinterSetupDialog : public TComponent {
public:
  bool Execute();
};
