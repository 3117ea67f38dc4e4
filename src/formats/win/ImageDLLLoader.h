// Image formats of the plug-in libraries of Lumenscope: every library of a folder that
// exports the load or save entry point and the free entry point, found by their exact
// decorated names (stdcall). The loader routes loading and saving by extension to the first
// library whose filter names it; plug-ins work on files, so streams go through the
// temporary-file routes of TBitmapLoader. Windows only.
#pragma once
#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BitmapLoaders.h"
#include "PluginLinearBitmap.h"

using TLibLoadImage = int32_t(__stdcall*)(char* FileName, char* Format, TImageContainer* Image);
using TLibSaveImage = int32_t(__stdcall*)(char* FileName, char* Format, TImageContainer* Image);
using TLibFreeImage = int32_t(__stdcall*)(TImageContainer* Image);
using TLibGetFilter = char*(__stdcall*)();

// The exact export names of the entry points.
inline constexpr const char* LibLoadImageName = "?LibLoadImage@@YGHPAD0PAUTImageContainer@@@Z";
inline constexpr const char* LibSaveImageName = "?LibSaveImage@@YGHPAD0PAUTImageContainer@@@Z";
inline constexpr const char* LibFreeImageName = "?LibFreeImage@@YGHPAUTImageContainer@@@Z";
inline constexpr const char* LibGetLoadFilterName = "?LibGetLoadFilter@@YGPADXZ";
inline constexpr const char* LibGetSaveFilterName = "?LibGetSaveFilter@@YGPADXZ";

// The extension reaches a plug-in in a buffer of this many bytes, zero included.
inline constexpr size_t PluginFormatBufferSize = 260;

// One loaded library; it is freed when the entry goes.
class TLibraryHandle {
public:
  explicit TLibraryHandle(HMODULE Module) : module_(Module) {}
  ~TLibraryHandle() {
    if (module_) FreeLibrary(module_);
  }
  TLibraryHandle(const TLibraryHandle&) = delete;
  TLibraryHandle& operator=(const TLibraryHandle&) = delete;
  HMODULE Get() const { return module_; }

private:
  HMODULE module_;
};

struct TImageDLLInfo {
  explicit TImageDLLInfo(HMODULE Library) : Module(Library) {}
  TLibraryHandle Module;
  std::string LoadFilter;
  std::string SaveFilter;
  TLibLoadImage LoadImage = nullptr;
  TLibSaveImage SaveImage = nullptr;
  TLibFreeImage FreeImage = nullptr;
};

class TImageDLLLoader : public TBitmapLoader {
public:
  // Loads every library of Folder (only from there, by full name) that has the entry
  // points; the others are skipped silently. Each extension of a load filter is registered
  // once with the picture formats as a TLinearGraphic. True when one was retained.
  bool LoadPlugins(const std::string& Folder);

  // The filters of the entries with the matching entry point, joined by "|".
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;
  // The plug-in's result codes raise through CheckPluginResult; an image of more than three
  // planes raises ELinearBitmap "The image contains N color planes, only 3 were loaded"
  // after the first three were loaded. The plug-in's image is freed in every case.
  void LoadFromFile(const std::string& FileName, const std::string& Ext, TLinearBitmap& Bitmap) const override;
  // 8-bit and 24-bit images; others raise before the plug-in is called.
  void SaveToFile(const std::string& FileName, const std::string& Ext, const TLinearBitmap& Bitmap) const override;

  int32_t EntryCount() const;

private:
  std::string Filters(bool Saving) const;
  const TImageDLLInfo* FindEntry(const std::string& Ext, bool Saving) const;

  mutable std::mutex lock_;
  std::vector<std::unique_ptr<TImageDLLInfo>> entries_;  // freed only with the loader
};

// The one instance, registered last of all loaders, with no plug-ins until the main window
// calls LoadPlugins.
extern std::unique_ptr<TImageDLLLoader> ImageDLLLoaderInstance;
// Start-up work: creates and registers ImageDLLLoaderInstance (again: nothing). Shut-down
// work: unregisters it and frees it with every library.
void InitImageDLLLoader();
void DoneImageDLLLoader();

// The folder of the plug-ins: the string value "LumenscopePath" of HKEY_CURRENT_USER\Key,
// or the program's own folder when it is missing or not a string.
inline constexpr const char* LumenscopeKey = "Software\\Hollowfen\\Lumenscope";
std::string LumenscopePluginFolder(const std::string& Key = LumenscopeKey);
