#include "win/Main.h"

#include <float.h>
#include <shellapi.h>

#include <vector>

#include "BMPLoader.h"
#include "BitmapLoaders.h"
#include "JPEGLoader.h"
#include "ZoomView.h"
#include "LinarBitmapWin.h"
#include "PCXLoader.h"
#include "FileUtils.h"
#include "GIFLoader.h"
#include "PNGLoader.h"
#include "Progress.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "Settings.h"
#include "StringUtils.h"
#include "SymbolTable.h"
#include "TrekantG.h"
#include "VersionInfo.h"
#include "Accommodate.h"
#include "win/AVISetup.h"
#include "win/AutoWarp.h"
#include "win/Tilpas.h"
#include "win/Childwin.h"
#include "win/ColorMapperWin.h"
#include "win/Cursors.h"
#include "win/DialogsEx.h"
#include "win/GlimSetupWin.h"
#include "win/GIFImageWin.h"
#include "win/ImageDLLLoader.h"
#include "win/About.h"
#include "win/EventUtils.h"
#include "win/FormatAssociation.h"
#include "win/LanguageSelector.h"
#include "win/MJPEGCompressor.h"
#include "win/PanelFrame.h"
#include "win/PrintWin.h"
#include "win/RunAnim.h"
#include "win/TWAIN.h"
#include "win/ValueEditsWin.h"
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
    {InitGlobalSymbols, DoneGlobalSymbols},
    {InitVersionInfo, DoneVersionInfo},
    {nullptr, DoneSettings},
    {VclStartup, VclShutdown},
    {RegisterPanelFrameClasses, nullptr},
    {RegisterValueEditClasses, nullptr},
    {RegisterDialogsExClasses, nullptr},
    // The registry searches its loaders in this order.
    {InitPCXLoader, DonePCXLoader},
    {InitJPEGLoader, DoneJPEGLoader},
    {InitBMPLoader, DoneBMPLoader},
    {InitPNGLoader, DonePNGLoader},
    {InitWMFLoader, DoneWMFLoader},
    {InitGIFImage, DoneGIFImage},
    {InitGIFLoader, DoneGIFLoader},
    {LoadCustomCursors, nullptr},
    {InitMJPEGCompressor, DoneMJPEGCompressor},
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

// Panel 0 shows a busy text while the object lives.
class TBusyStatus {
public:
  TBusyStatus(TMainForm& Form, const std::string& Text) : form_(Form) { form_.SetStatusText(0, Text); }
  ~TBusyStatus() { form_.SetStatusText(0, ""); }
  TBusyStatus(const TBusyStatus&) = delete;
  TBusyStatus& operator=(const TBusyStatus&) = delete;

private:
  TMainForm& form_;
};

// The image windows as the project file sees them.
class TMainWindows : public TAnimationWindows {
public:
  TMainWindows(TMainForm& Form, std::string Folder) : form_(Form), folder_(std::move(Folder)) {}
  std::string ImageFileName(int32_t Role) override {
    TMDIChild* child = form_.ImageWindowWithRole(Role);
    return child ? child->FileName : std::string();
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
    Application().CreateForm<TSetupForm>();
    Application().CreateForm<TAnimForm>();
    Application().CreateForm<TTilpasForm>();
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
  Bind("ColorMapperItem", ColorMapperItem);
  Bind("SaveImageItem", SaveImageItem);
  Bind("SaveImageAsItem", SaveImageAsItem);
  Bind("EditCopy1", EditCopy1);
  Bind("WindowTileItem", WindowTileItem);
  Bind("WindowMinimizeItem", WindowMinimizeItem);
  Bind("FileCloseItem", FileCloseItem);
  Bind("Zoomin1", Zoomin1);
  Bind("Zoomout1", Zoomout1);
  Bind("Color24Item", Color24Item);
  Bind("FormCreate", &TMainForm::FormCreate);
  Bind("FormShow", &TMainForm::FormShow);
  Bind("FormDestroy", &TMainForm::FormDestroy);
  Bind("FormResize", &TMainForm::FormResize);
  Bind("FileExitItemClick", &TMainForm::FileExitItemClick);
  Bind("ImageOpenItemClick", &TMainForm::ImageOpenItemClick);
  Bind("EditUndoItemClick", &TMainForm::EditUndoItemClick);
  Bind("EditRedoItemClick", &TMainForm::EditRedoItemClick);
  Bind("ImageGrayscaleClick", &TMainForm::ImageGrayscaleClick);
  Bind("ImageColorMapperItemClick", &TMainForm::ImageColorMapperItemClick);
  Bind("FileSaveImageItemClick", &TMainForm::FileSaveImageItemClick);
  Bind("EditCopy1Click", &TMainForm::EditCopy1Click);
  Bind("Updatescreen1Click", &TMainForm::Updatescreen1Click);
  Bind("WindowTileItemClick", &TMainForm::WindowTileItemClick);
  Bind("WindowCascadeItemClick", &TMainForm::WindowCascadeItemClick);
  Bind("WindowMinimizeItemClick", &TMainForm::WindowMinimizeItemClick);
  Bind("FileCloseItemClick", &TMainForm::FileCloseItemClick);
  Bind("Zoomin1Click", &TMainForm::Zoomin1Click);
  Bind("Zoomout1Click", &TMainForm::Zoomout1Click);
  Bind("Image24bitClick", &TMainForm::Image24bitClick);
  BindImageCommands();
  // Modes, points, animation and project commands.
  Bind("ToolBar", ToolBar);
  Bind("ActionOpenAnimation", ActionOpenAnimation);
  Bind("ActionSaveAnimation", ActionSaveAnimation);
  Bind("ActionLoadImage", ActionLoadImage);
  Bind("ActionScan", ActionScan);
  Bind("FilePrintItem", FilePrintItem);
  Bind("FilePrintItemClick", &TMainForm::FilePrintItemClick);
  Bind("ScanButtonClick", &TMainForm::ScanButtonClick);
  Bind("FileSelectTWAINsourceItemClick", &TMainForm::FileSelectTWAINsourceItemClick);
  Bind("AccommodateImagesAction", AccommodateImagesAction);
  Bind("AutoAccommodateAction", AutoAccommodateAction);
  Bind("PointSetModeAction", PointSetModeAction);
  Bind("ZoomModeAction", ZoomModeAction);
  Bind("TriangleModeAction", TriangleModeAction);
  Bind("RunAction", RunAction);
  Bind("TestAction", TestAction);
  Bind("SetupAction", SetupAction);
  Bind("New1", New1);
  Bind("FileSaveAsItem", FileSaveAsItem);
  Bind("Removeallpoints1", Removeallpoints1);
  Bind("AddCornerPointsItem", AddCornerPointsItem);
  Bind("Switchimages1", Switchimages1);
  Bind("Image1", Image1);
  Bind("SaveFrames1", SaveFrames1);
  Bind("OpenAnimDialog", OpenAnimDialog);
  Bind("SaveAnimDialog", SaveAnimDialog);
  Bind("mmPointBtnClick", &TMainForm::mmPointBtnClick);
  Bind("mmZoomBtnClick", &TMainForm::mmZoomBtnClick);
  Bind("mmVisTrekantBtnClick", &TMainForm::mmVisTrekantBtnClick);
  Bind("RunClick", &TMainForm::RunClick);
  Bind("SetupClick", &TMainForm::SetupClick);
  Bind("New1Click", &TMainForm::New1Click);
  Bind("Removeallpoints1Click", &TMainForm::Removeallpoints1Click);
  Bind("AddCornerPointsItemClick", &TMainForm::AddCornerPointsItemClick);
  Bind("Switchimages1Click", &TMainForm::Switchimages1Click);
  Bind("Accommodateimages1Click", &TMainForm::Accommodateimages1Click);
  Bind("AutoAccommodateActionExecute", &TMainForm::AutoAccommodateActionExecute);
  Bind("OpenBtnClick", &TMainForm::OpenBtnClick);
  Bind("FileSaveItemClick", &TMainForm::FileSaveItemClick);
  Bind("FileSaveAsItemClick", &TMainForm::FileSaveAsItemClick);
  Bind("ReloadImageItem", ReloadImageItem);
  Bind("Deletepoint1", Deletepoint1);
  Bind("Deletepoint1Click", &TMainForm::Deletepoint1Click);
  Bind("Paste1Click", &TMainForm::Paste1Click);
  Bind("ReloadImageClick", &TMainForm::ReloadImageClick);
  Bind("Help1", Help1);
  Bind("HelpContentsItem", HelpContentsItem);
  Bind("LinkItem", LinkItem);
  Bind("SupportItem", SupportItem);
  Bind("HelpAboutItem", HelpAboutItem);
  Bind("FormatAssociationItemClick", &TMainForm::FormatAssociationItemClick);
  Bind("HelpMenuClick", &TMainForm::HelpMenuClick);
  Bind("HelpContentsItemClick", &TMainForm::HelpContentsItemClick);
  Bind("FeatureDescriptionItemClick", &TMainForm::FeatureDescriptionItemClick);
  Bind("LinkItemClick", &TMainForm::LinkItemClick);
  Bind("SupportItemClick", &TMainForm::SupportItemClick);
  Bind("HelpAboutItemClick", &TMainForm::HelpAboutItemClick);
}

TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate(TComponent&) {
  MainForm = this;
  // In the running program unknown names in formulas read as 0.
  if (GlobalSymbols) GlobalSymbols->RaiseUndefined = false;
  CommandLine = ProgramCommandLine;
  Application().OnHint = Event(this, &TMainForm::ShowHint);
  Screen().OnActiveFormChange = Event(this, &TMainForm::ActiveFormChange);
  InitAnimation(Animation);
  SelectedPoint = 0;
  ImageWindowCount = 0;
  UndoList = std::make_unique<TUndoList>();
  SetAnimationFileName("");
  mmZoomBtnClick(*this);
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
  ShowPleaseSupport(SupportItem->Hint, false);
  _controlfp(_PC_53, _MCW_PC);
  DragAcceptFiles(Handle(), TRUE);
  mmZoomBtnClick(*this);
  const std::string params = CommandLine;
  if (params.empty()) {
    OfferCornerPoints = true;
    return;
  }
  FormResize(*this);
  if (params == "*") {
    ShowLanguageSelector(false);
    ShowProjectAssociation(true);
    OfferCornerPoints = true;
  } else {
    OpenAnimation(params);
    UpdateMenus();
  }
}

void TMainForm::FormatAssociationItemClick(TComponent&) { ShowProjectAssociation(false); }

void TMainForm::ShowProjectAssociation(bool FirstRun) {
  ShowFormatAssociation(LoadResString(SGlimmerantAnimation) + " (*.glm)|*.glm|", 0, FirstRun);
}

void TMainForm::HelpMenuClick(TComponent&) {
  Help1->OnClick = nullptr;
  if (GetFileAttributesA((ProgramDirectory + "GLHelp.chm").c_str()) != INVALID_FILE_ATTRIBUTES) {
    HelpContentsItem->SetShortCut(HelpAboutItem->ShortCut());
    HelpAboutItem->SetShortCut(0);
  } else {
    HelpContentsItem->SetVisible(false);
  }
}

void TMainForm::HelpContentsItemClick(TComponent&) {
  ExecuteFile(ProgramDirectory + "GLHelp.chm", "", "", SW_SHOWNORMAL);
}

void TMainForm::FeatureDescriptionItemClick(TComponent&) { ShowFeatureDescription(MainMenu->Items()); }

void TMainForm::LinkItemClick(TComponent&) { OpenLink(LinkItem->Hint); }

void TMainForm::SupportItemClick(TComponent&) { ShowPleaseSupport(SupportItem->Hint, true); }

void TMainForm::HelpAboutItemClick(TComponent&) {
  AboutThanksText = Format(LoadResString(SThanksText), "the Independent JPEG Group, the libjpeg-turbo project");
  ShowAboutBox();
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
  MaxChildHeight = ClientHeight() - ToolBar->Height() - StatusBar->Height();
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
  // "Known image formats (*.bmp;*.jpg)|*.bmp;*.jpg|...": the first description closes its bracket.
  std::string filter = BitmapLoaders().GetLoadFilter();
  filter.insert(std::min(filter.find('|'), filter.size()), ")");
  OpenImageDialog->Filter = LoadResString(SKnownImageFormats) + " (" + filter;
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
    if (!active) {
      const std::vector<TMDIChild*> windows = ImageWindows();
      if (!windows.empty()) active = windows.front();
    }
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
  TBusyStatus busy(*this, LoadResString(SLoading));
  int32_t role = NextRole();
  if (role != 0) {
    TMDIChild& child = CreateChild(FileName);
    child.ImageNumber = role;
    child.LoadImageFile();
  }
}

void TMainForm::OpenAnimation(const std::string& FileName) {
  AnimPath = ExtractFilePath(FileName);
  try {
    TBusyStatus busy(*this, LoadResString(SLoading));
    SetMouseMode(mmZoom);
    TMainWindows windows(*this, AnimPath);
    LoadAnimation(Animation, FileName, windows);
    SelectedPoint = 0;
    SetAnimationFileName(FileName);
    OfferCornerPoints = false;
  } catch (...) {
    Application().HandleException(*this);
  }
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
  TMDIChild* active = ActiveImageWindow();
  const bool any = ImageWindowCount >= 1, two = ImageWindowCount > 1;
  for (TMenuItem* item : {Deletepoint1, AddCornerPointsItem, Image1, Window1, SaveImageItem, SaveImageAsItem, EditCopy1})
    item->SetEnabled(any);
  for (TAction* action : {PointSetModeAction, ZoomModeAction}) action->SetEnabled(any);
  Switchimages1->SetEnabled(two);
  SaveFrames1->SetEnabled(two);
  for (TAction* action : {RunAction, TestAction, TriangleModeAction, AccommodateImagesAction, AutoAccommodateAction})
    action->SetEnabled(two);
  FilePrintItem->SetEnabled(any);
  if (active)
    active->UpdateColorMenus();
  else {
    GrayscaleItem->SetEnabled(false);
    Color24Item->SetEnabled(false);
    ColorMapperItem->SetEnabled(false);
    UpdateFilterMenus(nullptr);
  }
  ReloadImageItem->SetEnabled(active && active->HasFile);
  UpdateUndoCaptions();
}

void TMainForm::SetAnimationFileName(const std::string& FileName) {
  AnimFileName = FileName;
  SetCaption(FileName.empty() ? Application().Title
                              : Application().Title + " - " + RemoveFileExt(ExtractFileName(FileName)));
}

void TMainForm::SetMouseMode(uint8_t Mode) {
  MouseMode = Mode;
  PointSetModeAction->SetChecked(Mode == mmSetPoints);
  ZoomModeAction->SetChecked(Mode == mmZoom);
  TriangleModeAction->SetChecked(Mode == mmTriangles);
  SetChildCursors(Mode == mmSetPoints ? int32_t{crDefault} : int32_t{crZoom});
  // F7 toggles between points and zoom, whichever path set the mode; from the triangle
  // view it leaves for the mode the view was entered from.
  if (Mode == mmTriangles) return;
  const TShortCut f7 = MakeShortCut(VK_F7, 0);
  (Mode == mmSetPoints ? PointSetModeAction : ZoomModeAction)->SetShortCut(scNone);
  (Mode == mmSetPoints ? ZoomModeAction : PointSetModeAction)->SetShortCut(f7);
}

void TMainForm::SetChildCursors(int32_t Cursor) {
  ChildCursor = Cursor;
  for (TMDIChild* child : ImageWindows()) child->Cursor = Cursor;
}

// Modes, points, animation and project commands.

namespace {

// One role's markers checked against one window's image before the mesh is built.
struct TOutsideCheck {
  TMDIChild* Window;
  int32_t Role;
};

bool IsMorph(int32_t AnimationType) { return AnimationType == atMorph12 || AnimationType == atMorph21; }

// The role of a warp's one image; 0 for a morph or a type the program does not know.
int32_t WarpRole(int32_t AnimationType) {
  switch (AnimationType) {
    case atWarp11:
    case atWarp11Back: return 1;
    case atWarp22:
    case atWarp22Back: return 2;
    default: return 0;
  }
}

// A morph checks each window against its own markers; a warp has one image, on which the
// pairs' positions for both roles must lie.
std::vector<TOutsideCheck> OutsideChecks(TMainForm& Form) {
  std::vector<TOutsideCheck> checks;
  if (IsMorph(Form.Animation.AnimationType))
    for (TMDIChild* child : Form.ImageWindows()) checks.push_back({child, child->ImageNumber});
  else if (int32_t role = WarpRole(Form.Animation.AnimationType))
    if (TMDIChild* child = Form.ImageWindowWithRole(role)) checks = {{child, 1}, {child, 2}};
  return checks;
}

int32_t FirstPointOutside(TMainForm& Form, const std::vector<TOutsideCheck>& Checks) {
  for (const TOutsideCheck& c : Checks)
    if (int32_t index = Form.FindPointOutsideImage(c.Window->Image, c.Role)) return index;
  return 0;
}

bool Outside(const TPointPair& P, int32_t Role, const TLinearBitmap& Image) {
  int32_t x = Role == 1 ? P.X1 : P.X2, y = Role == 1 ? P.Y1 : P.Y2;
  return x < 0 || y < 0 || x >= Image.Width() || y >= Image.Height();
}

bool Confirmed(const std::string& Question, TMsgDlgType Type) {
  return MessageDlg(Question, Type, MsgButtons({mbYes, mbNo}), 0) == mrYes;
}

}  // namespace

std::vector<TMDIChild*> TMainForm::ImageWindows() {
  std::vector<TMDIChild*> list;
  for (TForm* f : MDIChildren())
    if (auto* child = dynamic_cast<TMDIChild*>(f)) list.push_back(child);
  return list;
}

TMDIChild* TMainForm::ImageWindowWithRole(int32_t Role) {
  for (TMDIChild* child : ImageWindows())
    if (child->ImageNumber == Role) return child;
  return nullptr;
}

int32_t TMainForm::FindPointOutsideImage(const TLinearBitmap& Image, int32_t Role) {
  if (Role != 1 && Role != 2) return 0;
  for (int32_t k = 1; k <= Animation.PointCount; ++k)
    if (Outside(Animation.Pair(k), Role, Image)) return k;
  return 0;
}

void TMainForm::RemovePointsOutsideImage(const TLinearBitmap& Image, int32_t Role) {
  if (Role != 1 && Role != 2) return;
  // From the last down: the pair moved into a hole has been checked already.
  for (int32_t k = Animation.PointCount; k >= 1; --k)
    if (Outside(Animation.Pair(k), Role, Image)) DeletePoint(Animation, k);
}

void TMainForm::AddPointIfNew(int32_t X, int32_t Y) {
  if (FindPoint(Animation, 1, X, Y, 0) == 0 && FindPoint(Animation, 2, X, Y, 0) == 0) AddPoint(Animation, X, Y);
}

void TMainForm::ChangeMode(uint8_t Mode) {
  const bool wasTriangles = MouseMode == mmTriangles;
  SetMouseMode(Mode);
  if (wasTriangles) RepaintAllViews(0);
}

void TMainForm::mmPointBtnClick(TComponent&) { ChangeMode(mmSetPoints); }

void TMainForm::mmZoomBtnClick(TComponent&) { ChangeMode(mmZoom); }

void TMainForm::PairsChanged() {
  if (MouseMode == mmTriangles)
    ChangeMode(mmZoom);
  else
    RepaintAllViews(0);
}

void TMainForm::mmVisTrekantBtnClick(TComponent&) {
  if (MouseMode == mmTriangles || Animation.PointCount < 3) return;
  ConnectPoints();
}

void TMainForm::ConnectPoints() {
  TBusyStatus busy(*this, FormatRes(SConnectingPoints, Animation.PointCount));
  const std::vector<TOutsideCheck> checks = OutsideChecks(*this);
  int32_t result = FirstPointOutside(*this, checks);
  if (result != 0 && Confirmed(LoadResString(SPointOutsideImage), TMsgDlgType::mtWarning)) {
    for (const TOutsideCheck& c : checks) RemovePointsOutsideImage(c.Window->Image, c.Role);
    SelectedPoint = 0;  // its pair may be gone, or another may have taken its index
    result = 0;
  }
  if (result == 0) {
    result = Triangulate(Animation.Points.get(), Animation.PointCount, Animation.Triangles.get(),
                         Animation.TriangleCount);
    if (result != 0) MessageDlg(LoadResString(SCrossingLines), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
  }
  if (result == 0) {
    SetMouseMode(mmTriangles);
    SelectedPoint = 0;
  } else if (result <= Animation.PointCount) {
    SelectedPoint = result;
  }
  RepaintAllViews(0);
}

TMainForm::TRunImages TMainForm::ChooseRunImages() {
  // The conversion is undone like the window's own 24-bit command.
  const std::string undo = Color24Item->Caption();
  if (IsMorph(Animation.AnimationType)) {
    TMDIChild* a = ImageWindowWithRole(1);
    TMDIChild* b = ImageWindowWithRole(2);
    if (ImageWindows().size() != 2 || !a || !b) return {};
    ConvertForMixing(*a, *b, undo);
    return {&a->Image, &b->Image};
  }
  const int32_t role = WarpRole(Animation.AnimationType);
  TMDIChild* w = role ? ImageWindowWithRole(role) : nullptr;
  if (!w) return {};
  if (w->ImageKind == 1) {
    w->ConvertTo24Bit(undo);
    UpdateMenus();
  }
  return {&w->Image, &w->Image};
}

void TMainForm::ConvertForMixing(TMDIChild& A, TMDIChild& B, const std::string& Undo) {
  // A palette image mixes only as 24 bits.
  if (A.ImageKind != B.ImageKind || A.ImageKind == 1 || B.ImageKind == 1) {
    A.ConvertTo24Bit(Undo);
    B.ConvertTo24Bit(Undo);
    UpdateMenus();
  }
}

TMainForm::TRunArguments TMainForm::PrepareRun(TComponent& Sender) {
  TRunArguments run;
  run.NotTest = &Sender != TestAction;
  run.SaveFrames = &Sender == SaveFrames1;
  if (OfferCornerPoints) {
    OfferCornerPoints = false;
    if (FindPoint(Animation, 1, 0, 0, 0) == 0 &&
        Confirmed(WithoutFirstAmpersand(AddCornerPointsItem->Caption()), TMsgDlgType::mtConfirmation))
      AddCornerPointsItemClick(Sender);
  }
  // The images may have moved under a finished mesh (rotated, reloaded, undone, replaced):
  // the renderer gets no pair outside its image, so such a mesh is built again.
  if (MouseMode == mmTriangles && FirstPointOutside(*this, OutsideChecks(*this)) != 0) ChangeMode(mmZoom);
  if (MouseMode != mmTriangles) {
    mmVisTrekantBtnClick(Sender);
    if (MouseMode != mmTriangles) return run;
  }
  static_cast<TRunImages&>(run) = ChooseRunImages();
  return run;
}

void TMainForm::RunClick(TComponent& Sender) {
  TRunArguments run = PrepareRun(Sender);
  if (run.Image1 && run.Image2 && AnimForm)
    AnimForm->RunAnimation(Animation, *run.Image1, *run.Image2, run.NotTest, run.SaveFrames);
}

void TMainForm::SetupClick(TComponent&) {
  if (SetupForm) SetupForm->Execute(Animation);
}

void TMainForm::New1Click(TComponent& Sender) {
  Removeallpoints1Click(Sender);
  if (Animation.PointCount != 0) return;
  SelectedPoint = 0;
  Animation.AnimationType = atMorph12;
  Animation.Antialiasing = false;
  SetAnimationFileName("");
}

void TMainForm::Removeallpoints1Click(TComponent&) {
  if (Animation.PointCount == 0 || !Confirmed(LoadResString(SRemoveAllPoints), TMsgDlgType::mtConfirmation)) return;
  Animation.PointCount = 0;
  SelectedPoint = 0;
  PairsChanged();
  OfferCornerPoints = true;
}

void TMainForm::AddCornerPointsItemClick(TComponent&) {
  TMDIChild* active = ActiveImageWindow();
  if (!active) return;
  const int32_t w = active->Image.Width(), h = active->Image.Height();
  AddPointIfNew(0, 0);
  AddPointIfNew(w - 1, 0);
  AddPointIfNew(0, h - 1);
  AddPointIfNew(w - 1, h - 1);
  PairsChanged();
}

void TMainForm::Switchimages1Click(TComponent&) {
  std::vector<TMDIChild*> windows = ImageWindows();
  if (windows.size() < 2) return;
  SwapPointImages(Animation);
  for (TMDIChild* child : windows) {
    child->ImageNumber = 3 - child->ImageNumber;
    child->UpdateCaption();
  }
}

std::pair<TMDIChild*, TMDIChild*> TMainForm::AlignmentWindows() {
  TMDIChild* active = ActiveImageWindow();
  if (ImageWindowCount < 2 || !active || (active->ImageNumber != 1 && active->ImageNumber != 2)) return {};
  TMDIChild* other = ImageWindowWithRole(3 - active->ImageNumber);
  if (!other || other == active) return {};
  return {active, other};
}

void TMainForm::AlignmentDone(TMDIChild& A, TMDIChild& B) {
  ClearUndo();
  if (MouseMode == mmTriangles) SetMouseMode(mmZoom);
  for (TMDIChild* w : {&A, &B}) {
    ++w->ModifiedCount;
    w->ImageReplaced();
    w->Invalidate();
  }
  UpdateMenus();
}

void TMainForm::Accommodateimages1Click(TComponent&) {
  auto [active, other] = AlignmentWindows();
  if (!active || !TilpasForm) return;
  ConvertForMixing(*active, *other, Color24Item->Caption());
  TilpasForm->Animation = &Animation;
  TilpasForm->BaseImage = &active->Image;
  TilpasForm->BaseNumber = active->ImageNumber;
  TilpasForm->MovedImage = &other->Image;
  TilpasForm->MovedNumber = other->ImageNumber;
  if (TilpasForm->ShowModal() == mrOk) AlignmentDone(*active, *other);
}

void TMainForm::AutoAccommodateActionExecute(TComponent&) {
  auto [active, other] = AlignmentWindows();
  if (!active) return;
  if (Animation.PointCount < 4) throw EAnimationError(FormatRes(SAtLeastPoints, 4));
  if (!AutoWarpForm) Application().CreateForm<TAutoWarpForm>();
  AutoWarpForm->Animation = &Animation;
  AutoWarpForm->ActiveImage = &active->Image;
  AutoWarpForm->OtherImage = &other->Image;
  AutoWarpForm->GroupBox1->SetCaption(ExtractFileName(active->FileName));
  // Side 1 of the pairs belongs to the active image for the time of the dialog.
  const bool swapped = active->ImageNumber == 2;
  if (swapped) SwapPointImages(Animation);
  TModalResult result = mrCancel;
  try {
    result = AutoWarpForm->ShowModal();
  } catch (...) {
    if (swapped) SwapPointImages(Animation);
    throw;
  }
  if (swapped) SwapPointImages(Animation);
  if (result == mrOk) AlignmentDone(*active, *other);
}

void TMainForm::OpenBtnClick(TComponent&) {
  OpenAnimDialog->InitialDir = AnimPath;
  if (OpenAnimDialog->Execute()) OpenAnimation(OpenAnimDialog->FileName);
  UpdateMenus();
}

void TMainForm::FileSaveItemClick(TComponent&) {
  if (AnimFileName.empty()) {
    SaveAnimationAs();
    return;
  }
  if (ConfirmProjectImages()) SaveProject(AnimFileName);
}

void TMainForm::FileSaveAsItemClick(TComponent&) { SaveAnimationAs(); }

void TMainForm::SaveAnimationAs() {
  if (!ConfirmProjectImages()) return;
  SaveAnimDialog->InitialDir = AnimPath;
  if (!SaveAnimDialog->Execute()) return;
  const std::string name = SaveAnimDialog->FileName;
  AnimPath = ExtractFilePath(name);
  SetAnimationFileName(name);
  SaveProject(name);
}

bool TMainForm::ConfirmProjectImages() {
  // A pasted or scanned image has only a made-up name, which the project could not open.
  for (int32_t role : {1, 2}) {
    TMDIChild* child = ImageWindowWithRole(role);
    if (child && !child->HasFile &&
        !Confirmed(FormatRes(SImageWithoutFile, child->FileName), TMsgDlgType::mtWarning))
      return false;
  }
  return true;
}

void TMainForm::SaveProject(const std::string& FileName) {
  TBusyStatus busy(*this, LoadResString(SSaving));
  TMainWindows windows(*this, AnimPath);
  SaveAnimation(Animation, FileName, windows);
}

void TMainForm::EditUndoItemClick(TComponent&) {
  TMDIChild* child = ActiveImageWindow();
  if (!child || UndoList->Position() <= 0) return;
  UndoList->Undo(child->Image, &Animation);
  child->ImageReplaced();
  child->ModifiedCount = child->ModifiedCount - 1 < 0 ? 10000 : child->ModifiedCount - 1;
  UpdateMenus();
}

void TMainForm::EditRedoItemClick(TComponent&) {
  TMDIChild* child = ActiveImageWindow();
  if (!child || UndoList->RedoCount() <= 0) return;
  UndoList->Redo(child->Image, &Animation);
  child->ImageReplaced();
  ++child->ModifiedCount;
  UpdateMenus();
}

void TMainForm::ImageGrayscaleClick(TComponent&) {
  TMDIChild* child = ActiveImageWindow();
  if (!child) return;
  child->ConvertToGrayscale(GrayscaleItem->Caption());
  UpdateMenus();
}

void TMainForm::ImageColorMapperItemClick(TComponent&) {
  TMDIChild* child = ActiveImageWindow();
  if (!child) return;
  child->StoreUndo(ColorMapperItem->Caption());
  // A failure keeps the step: something may have been applied before it.
  const bool changed = ShowColorMapper(child->Image, child);
  if (changed) {
    ++child->ModifiedCount;
  } else {
    UndoList->DiscardLast();
    UpdateUndoCaptions();
  }
  child->Invalidate();
}

void TMainForm::FileSaveImageItemClick(TComponent& Sender) {
  TMDIChild* child = ActiveImageWindow();
  if (!child) return;
  {
    TBusyStatus busy(*this, LoadResString(SSaving));
    if (&Sender == SaveImageAsItem)
      child->SaveImageAs();
    else
      child->SaveImage();
  }
  UpdateMenus();
}

void TMainForm::EditCopy1Click(TComponent&) {
  if (TMDIChild* child = ActiveImageWindow()) CopyToClipboard(child->Image, Handle());
}

// Window menu --------------------------------------------------------------------------------

void TMainForm::Updatescreen1Click(TComponent&) {
  Invalidate();
  for (TMDIChild* child : ImageWindows()) child->Invalidate();
}

void TMainForm::WindowTileItemClick(TComponent&) {
  TileMode = TileVertical ? TTileMode::tbVertical : TTileMode::tbHorizontal;
  Tile();
  TileVertical = !TileVertical;
}

void TMainForm::WindowCascadeItemClick(TComponent&) { Cascade(); }

void TMainForm::WindowMinimizeItemClick(TComponent&) {
  const std::vector<TMDIChild*> windows = ImageWindows();
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) (*w)->SetWindowState(TWindowState::wsMinimized);
}

void TMainForm::FileCloseItemClick(TComponent&) {
  if (TMDIChild* child = ActiveImageWindow()) child->Close();
}

void TMainForm::Zoomin1Click(TComponent&) {
  if (TMDIChild* child = ActiveImageWindow()) child->SetZoom(ZoomStep(child->Zoom, false));
}

void TMainForm::Zoomout1Click(TComponent&) {
  if (TMDIChild* child = ActiveImageWindow()) child->SetZoom(ZoomStep(child->Zoom, true));
}

void TMainForm::Image24bitClick(TComponent&) {
  TMDIChild* child = ActiveImageWindow();
  if (!child) return;
  child->ConvertTo24Bit(Color24Item->Caption());
  UpdateMenus();
}

// Marker editing, paste and reload -----------------------------------------------------------

void TMainForm::RepaintAllViews(int32_t Except) {
  for (TMDIChild* child : ImageWindows()) {
    child->PaintView(Except);
    child->ShowView();
  }
}

void TMainForm::DrawPointInAllViews(int32_t Index, bool Selected) {
  for (TMDIChild* child : ImageWindows()) child->DrawPointDirect(Index, Selected);
}

void TMainForm::Deletepoint1Click(TComponent&) {
  if (SelectedPoint <= 0) return;
  DeletePoint(Animation, SelectedPoint);
  SelectedPoint = 0;
  RepaintAllViews(0);
}

void TMainForm::Paste1Click(TComponent&) {
  if (!IsClipboardFormatAvailable(CF_DIB)) return;
  const int32_t role = NextRole();
  if (role == 0) return;
  TMDIChild& child = CreateChild(ImagePath + "Image" + std::to_string(role));
  child.ImageNumber = role;
  child.PasteImage();
  UpdateMenus();
}

void TMainForm::ReloadImageClick(TComponent&) {
  TMDIChild* child = ActiveImageWindow();
  if (!child || !child->HasFile) return;
  {
    TBusyStatus busy(*this, LoadResString(SLoading));
    // Without its undo copy (StoreUndo raises) the image is not replaced.
    child->StoreUndo(ReloadImageItem->Caption());
    child->LoadImageFile();
  }
  UpdateMenus();
}

void TMainForm::FilePrintItemClick(TComponent&) {
  if (TMDIChild* child = ActiveImageWindow()) PrintImage(child->Image);
}

void TMainForm::ScanButtonClick(TComponent&) {
  struct TEnableAgain {
    TMainForm& Form;
    ~TEnableAgain() { EnableWindow(Form.Handle(), TRUE); }
  } enable{*this};
  EnableWindow(Handle(), FALSE);
  AcquireTwainImages(Handle(), [this](HGLOBAL DIB) { ImageAcquired(DIB); });
  UpdateMenus();
}

void TMainForm::FileSelectTWAINsourceItemClick(TComponent&) { SelectTwainSource(Handle()); }

void TMainForm::ImageAcquired(HGLOBAL DIB) {
  TGlobalHandle owned(DIB);
  const int32_t role = NextRole();
  if (role == 0) return;
  TMDIChild& child = CreateChild("noname" + std::to_string(ImageWindowCount + 1));
  child.ImageNumber = role;
  child.AcquireImage(owned.Release(), WithoutFirstAmpersand(GrayscaleItem->Caption()));
  UpdateMenus();
}
