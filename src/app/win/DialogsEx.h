// The picture-open dialog: the system's file-open dialog with a preview panel right of its
// standard controls. The selected file is loaded on a worker thread (TImageLoader), the
// only work of the program that runs off the user-interface thread, so that the dialog
// stays responsive; only the result of the file still selected is shown.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Bitmap.h"
#include "CommonDialogs.h"
#include "ExtControls.h"
#include "LinarBitmap.h"
#include "StdControls.h"
#include "Threads.h"

class TImageLoader;
// Run on the user-interface thread; Text is empty, or the message of the failed load.
using TPreviewLoadedEvent = std::function<void(TImageLoader& Sender, TLinearBitmap& Image, std::string& Text)>;

class TImageLoader : public TThread {
public:
  explicit TImageLoader(TPreviewLoadedEvent OnLoaded);
  // Ends the thread after the load in progress, whose result is then dropped; meanwhile
  // the synchronised calls of the thread are served, so a callback cannot deadlock this.
  ~TImageLoader() override;
  // User-interface thread: load FileName next (a load in progress finishes first).
  void RequestFile(const std::string& FileName);
  std::string RequestedName();

protected:
  void Execute() override;

private:
  void Load();
  void CallLoaded();
  TCriticalSection lock_;
  TEvent wake_{false, false};
  std::string requestedName_;  // under lock_
  TPreviewLoadedEvent onLoaded_;  // under lock_
  std::string currentName_, text_;  // the thread's own
  std::unique_ptr<TLinearBitmap> bitmap_;
};

// Loads FileName on the calling thread for a preview: image plug-ins are refused (their
// libraries are not known to be safe off the user-interface thread), and an empty result
// raises ELinearBitmap "Error in bitmap data".
void LoadPreviewImage(TLinearBitmap& Bitmap, const std::string& FileName);

class TOpenPictureDialogThread : public TOpenDialog {
public:
  TOpenPictureDialogThread();
  ~TOpenPictureDialogThread() override;
  std::unique_ptr<TBitmap> Picture;
  TPanel* PicturePanel = nullptr;
  TLabel* PictureLabel = nullptr;
  TPaintBox* PaintBox = nullptr;
  std::unique_ptr<TLinearBitmap> FullImage;
  std::unique_ptr<TImageLoader> Loader;
  std::string PreviewFileName;

  void PreviewLoaded(TImageLoader& Sender, TLinearBitmap& Image, std::string& Text);

protected:
  BOOL RunDialog(OPENFILENAMEA& Ofn) override;
  void DoShow() override;
  void DoSelectionChange() override;
  void DoClose() override;

private:
  void ClearPicture();
  void PaintBoxPaint(TComponent& Sender);
  void PaintBoxDblClick(TComponent& Sender);
  std::vector<uint8_t> template_;
};

// Registers TOpenPictureDialogThread for form descriptions (part of the program's start-up).
void RegisterDialogsExClasses();
