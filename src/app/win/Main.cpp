#include "win/Main.h"

#include <float.h>
#include <shellapi.h>

#include <vector>

#include "BMPLoader.h"
#include "BitmapLoaders.h"
#include "JPEGLoader.h"
#include "PCXLoader.h"
#include "FileUtils.h"
#include "PNGLoader.h"
#include "Progress.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "Settings.h"
#include "VersionInfo.h"
#include "win/AVISetup.h"
#include "win/Childwin.h"
#include "win/Cursors.h"
#include "win/ImageDLLLoader.h"
#include "win/LanguageSelector.h"
#include "win/PanelFrame.h"
#include "win/RunAnim.h"
#include "win/WMFLoader.h"

TMainForm* MainForm = nullptr;
const char* const ProgramKey = "Software\\Hollowfen\\Glimmerant";

namespace {

// One module's start-up and shut-down work; either may be absent.
struct TModuleWork {
  void (*Startup)();
  void (*Shutdown)();
};

// In the order the modules build on each other. The settings object is made by the main
// sequence but freed by its module, after the window layer has destroyed the windows
// (the main window writes its settings when it goes).
const TModuleWork ModuleWork[] = {
    {InitFileUtils, nullptr},
    {InitVersionInfo, DoneVersionInfo},
    {nullptr, DoneSettings},
    {VclStartup, VclShutdown},
    {RegisterPanelFrameClasses, nullptr},
    {LoadCustomCursors, nullptr},
    {InitBMPLoader, DoneBMPLoader},
    {InitPCXLoader, DonePCXLoader},
    {InitJPEGLoader, DoneJPEGLoader},
    {InitPNGLoader, DonePNGLoader},
    {InitWMFLoader, DoneWMFLoader},
    // The plug-in bridge comes last: the built-in formats win over plug-ins.
    {InitImageDLLLoader, DoneImageDLLLoader},
};
size_t StartedModules = 0;
// The parameters the main window takes when it is made (it may show while it is made).
std::string ProgramCommandLine;

// The stored window state: 1 (minimised) starts normal; values outside 0..2 take the
// default, maximised.
TWindowState StoredWindowState(int32_t Value) {
  if (Value == 0 || Value == 1) return TWindowState::wsNormal;
  return TWindowState::wsMaximized;
}

// The image windows as the project file sees them.
class TMainWindows : public TAnimationWindows {
public:
  TMainWindows(TMainForm& Form, std::string Folder) : form_(Form), folder_(std::move(Folder)) {}
  std::string ImageFileName(int32_t Role) override {
    for (TForm* f : form_.MDIChildren())
      if (auto* c = dynamic_cast<TMDIChild*>(f); c && c->ImageNumber == Role) return c->FileName;
    return {};
  }
  bool CloseImageWindows() override {
    std::vector<TForm*> children = form_.MDIChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      (*it)->Close();
      Application().ProcessMessages();
    }
    return ImageWindowCount == 0;
  }
  void OpenImageWindow(const std::string& FileName, int32_t Role) override {
    TMDIChild& child = form_.CreateChild(FileName);
    child.ImageNumber = Role;
    child.LoadImageFile();
  }
  std::string ProjectFolder() override { return folder_; }

private:
  TMainForm& form_;
  std::string folder_;
};

}  // namespace

void StartupModules() {
  for (; StartedModules < std::size(ModuleWork); ++StartedModules)
    if (ModuleWork[StartedModules].Startup) ModuleWork[StartedModules].Startup();
}

void ShutdownModules() {
  while (StartedModules > 0) {
    --StartedModules;
    if (ModuleWork[StartedModules].Shutdown) ModuleWork[StartedModules].Shutdown();
  }
}

int RunProgram() {
  try {
    StartupModules();
    Application().Title = "Glimmerant";
    CreateProgramSetup(ProgramKey);
    LoadLanguage(SVersionText);
    Application().OnEndSession = [] {
      if (MainForm) MainForm->WriteSettings();
      DoneSettings();
    };
    ProgramCommandLine = JoinCommandLineParams();
    Application().CreateForm<TMainForm>();
    Application().CreateForm<TAnimForm>();
    Application().CreateForm<TAVISetupForm>();
    Application().Run();
  } catch (const std::exception& e) {
    if (VclStarted())
      Application().ShowException(e);
    else
      MessageBoxA(nullptr, e.what(), "Glimmerant", MB_OK | MB_ICONERROR);
  }
  ShutdownModules();
  return 0;
}

TMainForm::TMainForm() {
  Bind("MainMenu", MainMenu);
  Bind("Window1", Window1);
  Bind("StatusBar", StatusBar);
  Bind("OpenImageDialog", OpenImageDialog);
  Bind("ActionList", ActionList);
  Bind("EditUndoAction", EditUndoAction);
  Bind("EditRedoAction", EditRedoAction);
  Bind("GrayscaleItem", GrayscaleItem);
  Bind("Color24Item", Color24Item);
  Bind("FormCreate", &TMainForm::FormCreate);
  Bind("FormShow", &TMainForm::FormShow);
  Bind("FormDestroy", &TMainForm::FormDestroy);
  Bind("FormResize", &TMainForm::FormResize);
  Bind("FileExitItemClick", &TMainForm::FileExitItemClick);
  Bind("ImageOpenItemClick", &TMainForm::ImageOpenItemClick);
  Bind("EditUndoItemClick", &TMainForm::EditUndoItemClick);
  Bind("EditRedoItemClick", &TMainForm::EditRedoItemClick);
}

TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate(TComponent&) {
  MainForm = this;
  CommandLine = ProgramCommandLine;
  Application().OnHint = Event(this, &TMainForm::ShowHint);
  Screen().OnActiveFormChange = Event(this, &TMainForm::ActiveFormChange);
  InitAnimation(Animation);
  SelectedPoint = 0;
  ImageWindowCount = 0;
  UndoList = std::make_unique<TUndoList>();
  SetAnimationFileName("");
  SetMouseMode(mmZoom);
  SetProgressCallback([this](int Percent) { ShowProgress(Percent); });
  TileMode = TTileMode::tbVertical;
  AnimPath = ImagePath = ProgramDirectory;
  TWindowState state = TWindowState::wsMaximized;
  if (ProgramSetup) {
    AnimPath = ProgramSetup->ReadString("AnimPath", ProgramDirectory);
    ImagePath = ProgramSetup->ReadString("ImagePath", ProgramDirectory);
    state = StoredWindowState(ProgramSetup->ReadInteger("WindowState", 2));
  }
  SetWindowState(state);
  LumenscopePath = LumenscopePluginFolder();
  SubclassMDIClient(*this);
  if (ImageDLLLoaderInstance) ImageDLLLoaderInstance->LoadPlugins(LumenscopePath);
}

void TMainForm::FormShow(TComponent&) {
  _controlfp(_PC_53, _MCW_PC);
  DragAcceptFiles(Handle(), TRUE);
  SetMouseMode(mmZoom);
  const std::string params = CommandLine;
  if (params.empty()) {
    OfferCornerPoints = true;
    return;
  }
  FormResize(*this);
  if (params == "*") {
    ShowLanguageSelector(false);
    OfferCornerPoints = true;
  } else {
    OpenAnimation(params);
  }
}

void TMainForm::FormDestroy(TComponent&) {
  UndoList.reset();
  LastActiveChild = nullptr;
  Screen().OnActiveFormChange = nullptr;
  Application().OnHint = nullptr;
  SetProgressCallback(nullptr);
  WriteSettings();
  FreeAnimation(Animation);
}

void TMainForm::WriteSettings() {
  if (!ProgramSetup) return;
  ProgramSetup->WriteString("AnimPath", AnimPath);
  ProgramSetup->WriteString("ImagePath", ImagePath);
  ProgramSetup->WriteInteger("WindowState", static_cast<int32_t>(WindowState()));
}

void TMainForm::FormResize(TComponent&) {
  int32_t others = 0;
  for (size_t i = 1; i < StatusBar->PanelCount(); ++i) others += StatusBar->Panels(i).Width();
  StatusBar->Panels(0).SetWidth(std::max(120, ClientWidth() - others));
  MaxChildWidth = ClientWidth();
  MaxChildHeight = ClientHeight() - StatusBar->Height();
}

void TMainForm::WndProc(TMessage& M) {
  if (M.Msg == WM_DROPFILES) {
    HDROP drop = reinterpret_cast<HDROP>(M.WParam);
    std::vector<std::string> files;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // Names of any length: the length first, then the name.
      std::string name(DragQueryFileA(drop, i, nullptr, 0), '\0');
      DragQueryFileA(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
      files.push_back(std::move(name));
    }
    DragFinish(drop);
    M.Result = 0;
    DropFiles(files);
    return;
  }
  TStyleForm::WndProc(M);
}

void TMainForm::DropFiles(const std::vector<std::string>& Files) {
  for (const std::string& name : Files) {
    if (UpperCaseExt(ExtractFileExtNoDot(name)) == "GLM")
      OpenAnimation(name);
    else
      LoadImage(name);
  }
  UpdateMenus();
}

void TMainForm::FileExitItemClick(TComponent&) { Close(); }

void TMainForm::ImageOpenItemClick(TComponent&) {
  OpenImageDialog->Filter = LoadResString(SKnownImageFormats) + " (" + BitmapLoaders().GetLoadFilter();
  OpenImageDialog->InitialDir = ImagePath;
  if (!OpenImageDialog->Execute()) return;
  for (const std::string& name : OpenImageDialog->Files) LoadImage(name);
  UpdateMenus();
}

TMDIChild& TMainForm::CreateChild(const std::string& FileName) {
  TMDIChild& child = Application().CreateForm<TMDIChild>();
  child.FileName = FileName;
  child.Cursor = ChildCursor;
  child.UpdateCaption();
  return child;
}

TMDIChild* TMainForm::ActiveImageWindow() { return dynamic_cast<TMDIChild*>(ActiveMDIChild()); }

int32_t TMainForm::NextRole() {
  TMDIChild* active = ActiveImageWindow();
  if (ImageWindowCount <= 0) return 1;
  if (ImageWindowCount == 1) {
    if (!active)
      for (TForm* f : MDIChildren())
        if ((active = dynamic_cast<TMDIChild*>(f))) break;
    return active && active->ImageNumber == 1 ? 2 : 1;
  }
  if (!active) return 0;
  int32_t role = active->ImageNumber;
  active->Close();
  Application().ProcessMessages();
  return ImageWindowCount >= 2 ? 0 : role;
}

void TMainForm::LoadImage(const std::string& FileName) {
  ImagePath = ExtractFilePath(FileName);
  SetStatusText(0, LoadResString(SLoading));
  int32_t role = NextRole();
  if (role != 0) {
    TMDIChild& child = CreateChild(FileName);
    child.ImageNumber = role;
    child.LoadImageFile();
  }
  SetStatusText(0, "");
}

void TMainForm::OpenAnimation(const std::string& FileName) {
  AnimPath = ExtractFilePath(FileName);
  SetStatusText(0, LoadResString(SLoading));
  try {
    SetMouseMode(mmZoom);
    TMainWindows windows(*this, AnimPath);
    LoadAnimation(Animation, FileName, windows);
    SelectedPoint = 0;
    SetAnimationFileName(FileName);
    OfferCornerPoints = false;
  } catch (...) {
    SetStatusText(0, "");
    Application().HandleException(*this);
    return;
  }
  SetStatusText(0, "");
}

void TMainForm::SetStatusText(int32_t Panel, const std::string& Text) {
  StatusBar->Panels(static_cast<size_t>(Panel)).SetText(Text);
  StatusBar->Update();
}

void TMainForm::ShowProgress(int32_t Percent) {
  // Loaders may report from the preview thread: only this thread touches the window.
  if (GetWindowThreadProcessId(Handle(), nullptr) != GetCurrentThreadId()) return;
  SetStatusText(0, Percent >= 100 ? std::string() : FormatRes(SPercent, Percent));
}

void TMainForm::ShowHint(TComponent&) { SetStatusText(0, Application().Hint()); }

void TMainForm::ActiveFormChange(TComponent&) {
  TMDIChild* active = ActiveImageWindow();
  if (active && active != LastActiveChild) {
    if (UndoList) ClearUndo();
    LastActiveChild = active;
  }
  UpdateMenus();
}

void TMainForm::UpdateUndoCaptions() {
  if (!UndoList) return;
  EditUndoAction->SetEnabled(UndoList->Position() >= 1);
  EditUndoAction->SetCaption(LoadResString(SUndoCaption) + " " + UndoList->UndoCaption());
  EditRedoAction->SetEnabled(UndoList->RedoCount() >= 1);
  EditRedoAction->SetCaption(LoadResString(SRedoCaption) + " " + UndoList->RedoCaption());
}

void TMainForm::ClearUndo() {
  UndoList->Clear();
  UpdateUndoCaptions();
}

void TMainForm::UpdateMenus() {
  if (TMDIChild* active = ActiveImageWindow())
    active->UpdateColorMenus();
  else {
    GrayscaleItem->SetEnabled(false);
    Color24Item->SetEnabled(false);
  }
  UpdateUndoCaptions();
}

void TMainForm::SetAnimationFileName(const std::string& FileName) {
  AnimFileName = FileName;
  SetCaption(FileName.empty() ? Application().Title
                              : Application().Title + " - " + RemoveFileExt(ExtractFileName(FileName)));
}

void TMainForm::SetMouseMode(uint8_t Mode) {
  MouseMode = Mode;
  ChildCursor = Mode == mmSetPoints ? int32_t{crDefault} : int32_t{crZoom};
  for (TForm* f : MDIChildren()) f->Cursor = ChildCursor;
}

void TMainForm::EditUndoItemClick(TComponent&) {
  TMDIChild* child = ActiveImageWindow();
  if (!child || UndoList->Position() <= 0) return;
  UndoList->Undo(child->Image);
  child->ImageReplaced();
  child->ModifiedCount = child->ModifiedCount - 1 < 0 ? 10000 : child->ModifiedCount - 1;
  UpdateMenus();
}

void TMainForm::EditRedoItemClick(TComponent&) {
  TMDIChild* child = ActiveImageWindow();
  if (!child || UndoList->RedoCount() <= 0) return;
  UndoList->Redo(child->Image);
  child->ImageReplaced();
  ++child->ModifiedCount;
  UpdateMenus();
}
