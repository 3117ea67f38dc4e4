// The main window, the multiple-document frame that holds the image windows, the animation
// record and the undo history, and the program's main sequence: the modules' start-up
// work in one explicit order, the windows, the message loop and the shut-down work in
// reverse order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Actions.h"
#include "AnimDef.h"
#include "CommonControls.h"
#include "CommonDialogs.h"
#include "Menus.h"
#include "UndoList.h"
#include "win/StyleFormWin.h"

class TMDIChild;

// Mouse modes of the image windows.
enum : uint8_t { mmSetPoints = 0, mmZoom = 1, mmTriangles = 2 };

class TMainForm : public TStyleForm {
public:
  TMainForm();
  ~TMainForm() override;

  TMainMenu* MainMenu = nullptr;
  TMenuItem* Window1 = nullptr;
  TStatusBar* StatusBar = nullptr;
  TOpenDialog* OpenImageDialog = nullptr;
  TActionList* ActionList = nullptr;
  TAction* EditUndoAction = nullptr;
  TAction* EditRedoAction = nullptr;
  TMenuItem* GrayscaleItem = nullptr;
  TMenuItem* Color24Item = nullptr;
  TMenuItem* ReloadImageItem = nullptr;
  TMenuItem* Deletepoint1 = nullptr;

  TAnimationDef Animation;
  std::string AnimFileName;
  int32_t ChildCursor = crDefault;
  TMDIChild* LastActiveChild = nullptr;
  uint8_t MouseMode = mmSetPoints;
  std::string ImagePath;
  std::string AnimPath;
  std::string LumenscopePath;
  std::unique_ptr<TUndoList> UndoList;
  int32_t MaxChildWidth = 1, MaxChildHeight = 1;
  bool OfferCornerPoints = false;
  // The parameters joined by blanks, read when the window is first shown: "*" for the
  // first run after installation, else a project file name. Taken from the main sequence
  // at creation.
  std::string CommandLine;

  // A new image window owned by the application, without image, with FileName and the
  // current cursor; the caller sets the role and the image.
  TMDIChild& CreateChild(const std::string& FileName);
  // Opens an image file in a window by the role rule.
  void LoadImage(const std::string& FileName);
  // The role the next image window gets, after closing the active one when two are open;
  // 0 when that one refused to close.
  int32_t NextRole();
  TMDIChild* ActiveImageWindow();
  void SetStatusText(int32_t Panel, const std::string& Text);
  void ShowProgress(int32_t Percent);
  void ShowHint(TComponent& Sender);
  void ActiveFormChange(TComponent& Sender);
  void UpdateUndoCaptions();
  void ClearUndo();
  void UpdateMenus();
  void SetAnimationFileName(const std::string& FileName);
  void SetMouseMode(uint8_t Mode);
  // "AnimPath", "ImagePath" and "WindowState" into ProgramSetup, when there is one.
  void WriteSettings();
  // Opens a project: its images in new windows, then its pairs; errors go to the
  // application's handler and the program goes on without the project.
  void OpenAnimation(const std::string& FileName);

  // Dropped files, one by one in the platform's order: projects (".glm") open as projects,
  // everything else as images by the role rule.
  void DropFiles(const std::vector<std::string>& Files);
  void WndProc(TMessage& M) override;

  void FormCreate(TComponent& Sender);
  void FormShow(TComponent& Sender);
  void FormDestroy(TComponent& Sender);
  void FormResize(TComponent& Sender);
  void FileExitItemClick(TComponent& Sender);
  void ImageOpenItemClick(TComponent& Sender);
  void EditUndoItemClick(TComponent& Sender);
  void EditRedoItemClick(TComponent& Sender);

  // Marker editing, paste and reload.
  // Every image window's view rendered again with every marker but pair Except (0: none),
  // or with the mesh in the triangle view, and shown.
  void RepaintAllViews(int32_t Except);
  void DrawPointInAllViews(int32_t Index, bool Selected);
  void Deletepoint1Click(TComponent& Sender);
  void Paste1Click(TComponent& Sender);
  void ReloadImageClick(TComponent& Sender);
};

// The main window while it exists.
extern TMainForm* MainForm;

// The settings key of the program.
extern const char* const ProgramKey;

// The start-up work of every module in order; ShutdownModules undoes what ran, in reverse.
void StartupModules();
void ShutdownModules();
// The whole program: start-up, settings, language, windows, message loop, shut-down.
int RunProgram();
