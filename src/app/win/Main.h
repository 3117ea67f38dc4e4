// The main window, the multiple-document frame that holds the image windows, the animation
// record and the undo history, and the program's main sequence: the modules' start-up
// work in one explicit order, the windows, the message loop and the shut-down work in
// reverse order.
#pragma once
#include <cstdint>
#include <functional>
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

class TLinearBitmap;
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
  TMenuItem* ColorMapperItem = nullptr;
  TMenuItem* SaveImageItem = nullptr;
  TMenuItem* SaveImageAsItem = nullptr;
  TMenuItem* EditCopy1 = nullptr;
  TMenuItem* WindowTileItem = nullptr;
  TMenuItem* WindowMinimizeItem = nullptr;
  TMenuItem* FileCloseItem = nullptr;
  TMenuItem* Zoomin1 = nullptr;
  TMenuItem* Zoomout1 = nullptr;
  TMenuItem* Color24Item = nullptr;
  TMenuItem* ReloadImageItem = nullptr;
  TMenuItem* Deletepoint1 = nullptr;
  TMenuItem* FilePrintItem = nullptr;

  // Modes, points, animation and project commands.
  TToolBar* ToolBar = nullptr;
  TAction* ActionOpenAnimation = nullptr;
  TAction* ActionSaveAnimation = nullptr;
  TAction* ActionLoadImage = nullptr;
  TAction* ActionScan = nullptr;
  TAction* AccommodateImagesAction = nullptr;
  TAction* AutoAccommodateAction = nullptr;
  TAction* PointSetModeAction = nullptr;
  TAction* ZoomModeAction = nullptr;
  TAction* TriangleModeAction = nullptr;
  TAction* RunAction = nullptr;
  TAction* TestAction = nullptr;
  TAction* SetupAction = nullptr;
  TMenuItem* New1 = nullptr;
  TMenuItem* FileSaveAsItem = nullptr;
  TMenuItem* Removeallpoints1 = nullptr;
  TMenuItem* AddCornerPointsItem = nullptr;
  TMenuItem* Switchimages1 = nullptr;
  TMenuItem* Image1 = nullptr;
  TMenuItem* SaveFrames1 = nullptr;
  TOpenDialog* OpenAnimDialog = nullptr;
  TSaveDialog* SaveAnimDialog = nullptr;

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
  // The mode with its checked action and cursor; in point and zoom mode F7 goes to the
  // other one's action.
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
  // The file-type registration and Help menu commands; the registration window checks
  // every box on the first run (the command line "*").
  TMenuItem* Help1 = nullptr;
  TMenuItem* HelpContentsItem = nullptr;
  TMenuItem* LinkItem = nullptr;
  TMenuItem* SupportItem = nullptr;
  TMenuItem* HelpAboutItem = nullptr;
  void FormatAssociationItemClick(TComponent& Sender);
  void ShowProjectAssociation(bool FirstRun);
  void HelpMenuClick(TComponent& Sender);
  void HelpContentsItemClick(TComponent& Sender);
  void FeatureDescriptionItemClick(TComponent& Sender);
  void LinkItemClick(TComponent& Sender);
  void SupportItemClick(TComponent& Sender);
  void HelpAboutItemClick(TComponent& Sender);
  void FormDestroy(TComponent& Sender);
  void FormResize(TComponent& Sender);
  void FileExitItemClick(TComponent& Sender);
  void ImageOpenItemClick(TComponent& Sender);
  void EditUndoItemClick(TComponent& Sender);
  void EditRedoItemClick(TComponent& Sender);
  void ImageGrayscaleClick(TComponent& Sender);
  void ImageColorMapperItemClick(TComponent& Sender);
  // Save image and Save image as (told apart by Sender), with "Saving..." meanwhile.
  void FileSaveImageItemClick(TComponent& Sender);
  void EditCopy1Click(TComponent& Sender);
  void Updatescreen1Click(TComponent& Sender);
  // Tiles in the current direction (vertical at first), then switches it for the next time.
  void WindowTileItemClick(TComponent& Sender);
  void WindowCascadeItemClick(TComponent& Sender);
  void WindowMinimizeItemClick(TComponent& Sender);
  void FileCloseItemClick(TComponent& Sender);
  void Zoomin1Click(TComponent& Sender);
  void Zoomout1Click(TComponent& Sender);
  bool TileVertical = true;
  void Image24bitClick(TComponent& Sender);

  // Modes, points, animation and project commands.

  // The image windows in window order.
  std::vector<TMDIChild*> ImageWindows();
  // The first image window, in window order, with role Role; none when there is none.
  TMDIChild* ImageWindowWithRole(int32_t Role);
  // The cursor of the image windows, also for those made later.
  void SetChildCursors(int32_t Cursor);
  // The lowest pair whose marker for Role lies outside Image; 0 when none does.
  int32_t FindPointOutsideImage(const TLinearBitmap& Image, int32_t Role);
  // Deletes every pair whose marker for Role lies outside Image.
  void RemovePointsOutsideImage(const TLinearBitmap& Image, int32_t Role);
  // A pair at (X, Y) in both images, unless one sits exactly there in either image.
  void AddPointIfNew(int32_t X, int32_t Y);

  // The two sides a run plays; none when a window it needs is not open.
  struct TRunImages {
    TLinearBitmap* Image1 = nullptr;
    TLinearBitmap* Image2 = nullptr;
  };
  // The images for the record's type, after converting them to 24 bits as the type needs
  // (an undo step only for the active window, whose history it is).
  TRunImages ChooseRunImages();
  // Both images as one kind the renderer and the hand alignment can mix: both 24 bits
  // unless both are grey or both 24-bit; Undo captions the active window's step.
  void ConvertForMixing(TMDIChild& A, TMDIChild& B, const std::string& Undo);
  // The active image window and the window of the other role, when both are open.
  std::pair<TMDIChild*, TMDIChild*> AlignmentWindows();
  // After an alignment changed both images and the markers: no undo step may restore one
  // image alone, no mesh is drawn over markers it no longer fits, the windows show the result.
  void AlignmentDone(TMDIChild& A, TMDIChild& B);
  // What RunClick hands the animation window.
  struct TRunArguments : TRunImages {
    bool NotTest = true;
    bool SaveFrames = false;
  };
  // Everything a run does before the animation window: the corner-point offer, the mesh
  // (built again when a pair lies outside its image), the images. No images when the run
  // ends there. Sender is the command: the Test action, the video item or Run.
  TRunArguments PrepareRun(TComponent& Sender);

  void mmPointBtnClick(TComponent& Sender);
  void mmZoomBtnClick(TComponent& Sender);
  void mmVisTrekantBtnClick(TComponent& Sender);
  void RunClick(TComponent& Sender);
  void SetupClick(TComponent& Sender);
  void New1Click(TComponent& Sender);
  void Removeallpoints1Click(TComponent& Sender);
  void AddCornerPointsItemClick(TComponent& Sender);
  void Switchimages1Click(TComponent& Sender);
  void Accommodateimages1Click(TComponent& Sender);
  void AutoAccommodateActionExecute(TComponent& Sender);
  void OpenBtnClick(TComponent& Sender);
  void FileSaveItemClick(TComponent& Sender);
  void FileSaveAsItemClick(TComponent& Sender);

  // Marker editing, paste and reload.
  // Every image window's view rendered again with every marker but pair Except (0: none),
  // or with the mesh in the triangle view, and shown.
  void RepaintAllViews(int32_t Except);
  void DrawPointInAllViews(int32_t Index, bool Selected);
  void Deletepoint1Click(TComponent& Sender);
  void Paste1Click(TComponent& Sender);
  void ReloadImageClick(TComponent& Sender);

  // Printing and scanning.
  void FilePrintItemClick(TComponent& Sender);
  void ScanButtonClick(TComponent& Sender);
  void FileSelectTWAINsourceItemClick(TComponent& Sender);
  // Each scanned image in a new window by the role rule, named "noname" and a number; the
  // window owns the DIB's memory, which is freed also when no window opens.
  void ImageAcquired(HGLOBAL DIB);
  // The Image menu's resize, mirror, rotate and filter commands (MainImage.cpp). The
  // filters, like the colour commands, are disabled for palette images.
  TMenuItem* ResizeItem = nullptr;
  TMenuItem* MirrorItem = nullptr;
  TMenuItem* RotateItem = nullptr;
  TMenuItem* ColorCorrectionItem = nullptr;
  TMenuItem* FiltersMenu = nullptr;
  TMenuItem* FilterInvertItem = nullptr;
  TMenuItem* FilterRemoveNoiseItem = nullptr;
  TMenuItem* FilterSmoothItem = nullptr;
  TMenuItem* FilterSharpenItem = nullptr;
  TMenuItem* JPEGFilterItem = nullptr;
  TMenuItem* FilterDeInterlaceItem = nullptr;
  // The filter items and auto colour correction, for the active window's image kind.
  void UpdateFilterMenus(const TMDIChild* Active);
  void ImageResizeClick(TComponent& Sender);
  void ImageMirrorItemClick(TComponent& Sender);
  void ImageRotateItemClick(TComponent& Sender);
  void FilterInvertItemClick(TComponent& Sender);
  void ColorCorrectionItemClick(TComponent& Sender);
  void FilterRemoveNoiseItemClick(TComponent& Sender);
  void FilterSmoothItemClick(TComponent& Sender);
  void FilterSharpenItemClick(TComponent& Sender);
  void JPEGFilterItemClick(TComponent& Sender);
  void FilterDeInterlacItemClick(TComponent& Sender);

private:
  void BindImageCommands();
  // The active window unless it shows a palette image, which the filters refuse.
  TMDIChild* FilterTarget();
  // Undo step, Operation on the image, one modification, repaint.
  void RunImageOperation(TMDIChild& Child, TMenuItem& Item, const std::function<void(TLinearBitmap&)>& Operation);
  // Point or zoom mode; leaving the triangle view redraws the markers.
  void ChangeMode(uint8_t Mode);
  // After the pairs changed in bulk: out of the triangle view, every window redrawn.
  void PairsChanged();
  void ConnectPoints();
  // False when an image of the project has no file and the user keeps the project unsaved.
  bool ConfirmProjectImages();
  void SaveAnimationAs();
  void SaveProject(const std::string& FileName);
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
