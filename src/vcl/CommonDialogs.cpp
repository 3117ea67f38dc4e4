#include "CommonDialogs.h"

#include <cstring>

#include "Exceptions.h"
#include "FormReader.h"
#include "Forms.h"
#include "Format.h"

namespace {

const char* const DialogProp = "GlimDialog";
// Made by the first print or set-up dialog, freed at the layer's shut-down.
TPrinterSettings* Printer = nullptr;

// A dialog that failed (not cancelled) raises its error code.
void CheckDialogError() {
  if (DWORD e = CommDlgExtendedError()) throw Exception(Format("Common dialog error %X", static_cast<unsigned>(e)));
}

}  // namespace

HWND DialogOwner() {
  if (HWND w = GetActiveWindow()) return w;
  TForm* main = Application().MainForm();
  return main && main->HandleAllocated() ? main->Handle() : nullptr;
}

// Open and save.

UINT_PTR CALLBACK TOpenDialog::HookProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* self = static_cast<TOpenDialog*>(GetPropA(Dialog, DialogProp));
  try {
    if (Msg == WM_INITDIALOG) {
      self = reinterpret_cast<TOpenDialog*>(reinterpret_cast<OPENFILENAMEA*>(LParam)->lCustData);
      SetPropA(Dialog, DialogProp, self);
      self->hook_ = Dialog;
      self->dialog_ = GetParent(Dialog);
      return 0;
    }
    if (!self) return 0;
    if (Msg == WM_NOTIFY) {
      switch (reinterpret_cast<OFNOTIFYA*>(LParam)->hdr.code) {
        case CDN_INITDONE: self->DoShow(); break;
        case CDN_SELCHANGE: self->DoSelectionChange(); break;
        case CDN_FOLDERCHANGE: self->DoFolderChange(); break;
      }
    } else if (Msg == WM_DESTROY) {
      self->DoClose();
      RemovePropA(Dialog, DialogProp);
    }
  } catch (...) {
    Application().HandleException(*self);
  }
  return 0;
}

void TOpenDialog::DoShow() {
  if (OnShow) OnShow(*this);
}
void TOpenDialog::DoSelectionChange() {
  if (OnSelectionChange) OnSelectionChange(*this);
}
void TOpenDialog::DoFolderChange() {
  if (OnFolderChange) OnFolderChange(*this);
}
void TOpenDialog::DoClose() {
  if (OnClose) OnClose(*this);
}

std::string TOpenDialog::SelectedFileName() const {
  if (!dialog_) return FileName;
  char path[MAX_PATH * 4] = {};
  LRESULT n = SendMessageA(dialog_, CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
  return n > 0 ? std::string(path) : std::string();
}

BOOL TOpenDialog::RunDialog(OPENFILENAMEA& Ofn) { return GetOpenFileNameA(&Ofn); }
BOOL TSaveDialog::RunDialog(OPENFILENAMEA& Ofn) { return GetSaveFileNameA(&Ofn); }

bool TOpenDialog::Execute() {
  std::string filter = Filter;
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.append(2, '\0');
  std::vector<char> buffer(65536, '\0');
  std::strncpy(buffer.data(), FileName.c_str(), buffer.size() - 1);

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = DialogOwner();
  ofn.hInstance = GetModuleHandleA(nullptr);
  ofn.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(FilterIndex);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
  ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
  if (Options & ofReadOnly) ofn.Flags |= OFN_READONLY;
  if (Options & ofOverwritePrompt) ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (Options & ofHideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  if (Options & ofAllowMultiSelect) ofn.Flags |= OFN_ALLOWMULTISELECT;
  if (Options & ofPathMustExist) ofn.Flags |= OFN_PATHMUSTEXIST;
  if (Options & ofFileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
  if (Options & ofEnableSizing) ofn.Flags |= OFN_ENABLESIZING;
  if (Options & ofNoChangeDir) ofn.Flags |= OFN_NOCHANGEDIR;
  if (!TemplateName.empty() && !(Options & ofOldStyleDialog)) {
    ofn.Flags |= OFN_ENABLETEMPLATE;
    ofn.lpTemplateName = TemplateName.c_str();
  }
  ofn.lpfnHook = HookProc;
  ofn.lCustData = reinterpret_cast<LPARAM>(this);

  BOOL ok = RunDialog(ofn);
  dialog_ = hook_ = nullptr;
  if (!ok) {
    CheckDialogError();
    return false;
  }
  FilterIndex = static_cast<int32_t>(ofn.nFilterIndex);
  ReadResult(buffer, ofn);
  return true;
}

void TOpenDialog::ReadResult(const std::vector<char>& Buffer, const OPENFILENAMEA& Ofn) {
  Files.clear();
  const char* p = Buffer.data();
  std::string first = p;
  p += first.size() + 1;
  if ((Options & ofAllowMultiSelect) && *p) {
    // A folder, then the names in it, each ended by a zero; two zeros end the list.
    std::string folder = first;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    while (*p) {
      std::string name = p;
      Files.push_back(folder + name);
      p += name.size() + 1;
    }
  } else {
    Files.push_back(first);
  }
  FileName = Files.front();
}

void TOpenDialog::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Title") Title = R.String(P);
  else if (n == "Filter") Filter = R.String(P);
  else if (n == "FilterIndex") FilterIndex = R.Int(P);
  else if (n == "InitialDir") InitialDir = R.String(P);
  else if (n == "FileName") FileName = R.String(P);
  else if (n == "DefaultExt") DefaultExt = R.String(P);
  else if (n == "Options")
    Options = R.Set(P, {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofAllowMultiSelect", "ofPathMustExist",
                        "ofFileMustExist", "ofEnableSizing", "ofNoChangeDir", "ofOldStyleDialog"});
  else if (n == "OnShow") OnShow = R.Handler<TNotifyEvent>(P);
  else if (n == "OnClose") OnClose = R.Handler<TNotifyEvent>(P);
  else if (n == "OnSelectionChange") OnSelectionChange = R.Handler<TNotifyEvent>(P);
  else if (n == "OnFolderChange") OnFolderChange = R.Handler<TNotifyEvent>(P);
  else TComponent::SetProperty(R, P);
}

// Colours.

bool TColorDialog::Execute() {
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = DialogOwner();
  cc.rgbResult = ColorToRGB(Color);
  cc.lpCustColors = CustomColors;
  cc.Flags = CC_RGBINIT | CC_ANYCOLOR | (FullOpen ? CC_FULLOPEN : 0);
  if (!ChooseColorA(&cc)) {
    CheckDialogError();
    return false;
  }
  Color = static_cast<TColor>(cc.rgbResult);
  return true;
}

void TColorDialog::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Color") Color = R.Color(P);
  else if (P.Name == "FullOpen") FullOpen = R.Bool(P);
  else TComponent::SetProperty(R, P);
}

// Printers.

TPrinterSettings& PrinterSettings() {
  if (!Printer) Printer = new TPrinterSettings;
  return *Printer;
}

void ReleasePrinterSettings() {
  delete Printer;
  Printer = nullptr;
}

TDCHandle TPrinterSettings::CreatePrinterDC() {
  if (!DevNames) {
    // The system's default printer, without a dialog.
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    if (!PrintDlgA(&pd)) return TDCHandle();
    DevMode.Reset(pd.hDevMode);
    DevNames.Reset(pd.hDevNames);
  }
  TGlobalLock<DEVNAMES> names(DevNames.Get());
  TGlobalLock<DEVMODEA> mode(DevMode.Get());
  if (!names.Get()) return TDCHandle();
  const char* base = reinterpret_cast<const char*>(names.Get());
  return TDCHandle(::CreateDCA(base + names.Get()->wDriverOffset, base + names.Get()->wDeviceOffset, nullptr, mode.Get()));
}

namespace {

bool RunPrintDialog(DWORD Flags) {
  TPrinterSettings& s = PrinterSettings();
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = DialogOwner();
  pd.hDevMode = s.DevMode.Get();
  pd.hDevNames = s.DevNames.Get();
  pd.Flags = Flags;
  pd.nCopies = 1;
  BOOL ok = PrintDlgA(&pd);
  // The dialog may have replaced the blocks it was given.
  if (pd.hDevMode != s.DevMode.Get()) {
    (void)s.DevMode.Release();
    s.DevMode.Reset(pd.hDevMode);
  }
  if (pd.hDevNames != s.DevNames.Get()) {
    (void)s.DevNames.Release();
    s.DevNames.Reset(pd.hDevNames);
  }
  if (!ok) CheckDialogError();
  return ok;
}

}  // namespace

bool TPrintDialog::Execute() { return RunPrintDialog(PD_ALLPAGES | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE); }

bool TPrinterSetupDialog::Execute() { return RunPrintDialog(PD_PRINTSETUP); }

void RegisterDialogClasses() {
  RegisterComponentClass<TOpenDialog>("TOpenDialog");
  RegisterComponentClass<TSaveDialog>("TSaveDialog");
  RegisterComponentClass<TColorDialog>("TColorDialog");
  RegisterComponentClass<TPrintDialog>("TPrintDialog");
  RegisterComponentClass<TPrinterSetupDialog>("TPrinterSetupDialog");
}
