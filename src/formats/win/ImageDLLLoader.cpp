#include "ImageDLLLoader.h"

#include <algorithm>
#include <cstring>

#include "FileUtils.h"
#include "LumenscopePlugins.h"
#include "PictureFormats.h"
#include "Registry.h"
#include "LoaderModule.h"
#include "ResStrings.h"

std::unique_ptr<TImageDLLLoader> ImageDLLLoaderInstance;

namespace {

// Owns a file search.
class TFindHandle {
public:
  explicit TFindHandle(HANDLE Handle) : handle_(Handle) {}
  ~TFindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  TFindHandle(const TFindHandle&) = delete;
  TFindHandle& operator=(const TFindHandle&) = delete;
  HANDLE Get() const { return handle_; }

private:
  HANDLE handle_;
};

// No system message box for a file that is no loadable library.
class TQuietLoading {
public:
  TQuietLoading() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_); }
  ~TQuietLoading() { SetThreadErrorMode(old_, nullptr); }
  TQuietLoading(const TQuietLoading&) = delete;
  TQuietLoading& operator=(const TQuietLoading&) = delete;

private:
  DWORD old_ = 0;
};

template <typename F>
F Entry(HMODULE Module, const char* Name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
}

std::string FilterText(HMODULE Module, const char* Name) {
  const auto get = Entry<TLibGetFilter>(Module, Name);
  const char* text = get ? get() : nullptr;
  return text ? text : "";
}

bool IsExtChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Every extension of the filter, upper-cased, registered once with itself as description.
void RegisterExtensions(const std::string& Filter) {
  const std::string text = UpperCaseExt(Filter) + "|";
  std::vector<std::string> seen;
  for (size_t pos = text.find("*."); pos != std::string::npos; pos = text.find("*.", pos)) {
    pos += 2;
    size_t end = pos;
    while (end < text.size() && IsExtChar(text[end])) ++end;
    const std::string ext = text.substr(pos, end - pos);
    pos = end;
    if (ext.empty() || std::find(seen.begin(), seen.end(), ext) != seen.end()) continue;
    seen.push_back(ext);
    PictureFormats().RegisterFileFormat(ext, ext, MakeGraphic<TLinearGraphic>);
  }
}

bool FilterNames(const std::string& Filter, const std::string& Ext) {
  return !Ext.empty() && UpperCaseExt(Filter).find("*." + UpperCaseExt(Ext)) != std::string::npos;
}

std::string JoinFilters(const std::vector<std::string>& Filters) {
  std::string text;
  for (const std::string& f : Filters) {
    if (!text.empty() && text.back() != '|') text += '|';
    text += f;
  }
  return text;
}

// The extension in the plug-ins' fixed buffer, cut to fit.
struct TFormatBuffer {
  explicit TFormatBuffer(const std::string& Ext) {
    const size_t n = std::min(Ext.size(), PluginFormatBufferSize - 1);
    std::memcpy(Text, Ext.data(), n);
    Text[n] = 0;
  }
  char Text[PluginFormatBufferSize] = {};
};

}  // namespace

bool TImageDLLLoader::LoadPlugins(const std::string& Folder) {
  const std::string folder = IncludeTrailingBackslash(Folder);
  WIN32_FIND_DATAA found;
  const TFindHandle search(FindFirstFileA((folder + "*.dll").c_str(), &found));
  if (search.Get() == INVALID_HANDLE_VALUE) return false;
  const TQuietLoading quiet;
  bool retained = false;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The full name: a library of the same name elsewhere on the search path is never taken,
    // and the plug-in's own dependencies are looked for in its folder first.
    const std::string name = folder + found.cFileName;
    auto info =
        std::make_unique<TImageDLLInfo>(LoadLibraryExA(name.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    const HMODULE module = info->Module.Get();
    if (!module) continue;
    info->LoadImage = Entry<TLibLoadImage>(module, LibLoadImageName);
    info->SaveImage = Entry<TLibSaveImage>(module, LibSaveImageName);
    info->FreeImage = Entry<TLibFreeImage>(module, LibFreeImageName);
    if (!info->FreeImage || (!info->LoadImage && !info->SaveImage)) continue;  // unloaded again
    info->LoadFilter = FilterText(module, LibGetLoadFilterName);
    RegisterExtensions(info->LoadFilter);
    info->SaveFilter = FilterText(module, LibGetSaveFilterName);
    std::lock_guard<std::mutex> guard(lock_);
    entries_.push_back(std::move(info));
    retained = true;
  } while (FindNextFileA(search.Get(), &found));
  return retained;
}

int32_t TImageDLLLoader::EntryCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int32_t>(entries_.size());
}

std::string TImageDLLLoader::Filters(bool Saving) const {
  std::vector<std::string> filters;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& e : entries_) {
    const std::string& filter = Saving ? e->SaveFilter : e->LoadFilter;
    if ((Saving ? e->SaveImage != nullptr : e->LoadImage != nullptr) && !filter.empty()) filters.push_back(filter);
  }
  return JoinFilters(filters);
}

std::string TImageDLLLoader::GetLoadFilter() const { return Filters(false); }

std::string TImageDLLLoader::GetSaveFilter() const { return Filters(true); }

// Entries stay until the loader goes, so the pointer outlives the lock.
const TImageDLLInfo* TImageDLLLoader::FindEntry(const std::string& Ext, bool Saving) const {
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& e : entries_) {
    if (Saving ? e->SaveImage && FilterNames(e->SaveFilter, Ext) : e->LoadImage && FilterNames(e->LoadFilter, Ext))
      return e.get();
  }
  throw ELinearBitmap(LoadResString(SUnsupportedFileFormat));
}

void TImageDLLLoader::LoadFromFile(const std::string& FileName, const std::string& Ext, TLinearBitmap& Bitmap) const {
  const TImageDLLInfo& entry = *FindEntry(Ext, false);
  std::string name = FileName;
  TFormatBuffer format(Ext);
  TImageContainer image = {};
  CheckPluginResult(entry.LoadImage(name.data(), format.Text, &image), LoadResString(SBitmapDataError) + ": %d");
  struct TFreeImage {
    const TImageDLLInfo& Entry;
    TImageContainer& Image;
    ~TFreeImage() { Entry.FreeImage(&Image); }
  } release{entry, image};
  ImageContainerToLinearBitmap(Bitmap, image);
  const int32_t planes = PluginPlaneCount(image.PixelFormat);
  if (planes > 3) throw ELinearBitmap(FormatRes(SPluginPlaneNotice, planes));
}

void TImageDLLLoader::SaveToFile(const std::string& FileName, const std::string& Ext,
                                 const TLinearBitmap& Bitmap) const {
  const TImageDLLInfo& entry = *FindEntry(Ext, true);
  TImageContainer image;
  LinearBitmapToImageContainer(Bitmap, image);
  std::string name = FileName;
  TFormatBuffer format(Ext);
  CheckPluginResult(entry.SaveImage(name.data(), format.Text, &image), "Error writing image file: %d");
}

void InitImageDLLLoader() { StartLoader(ImageDLLLoaderInstance); }

void DoneImageDLLLoader() { StopLoader(ImageDLLLoaderInstance); }

std::string LumenscopePluginFolder(const std::string& Key) {
  std::string folder;
  TRegistry registry(HKEY_CURRENT_USER, KEY_READ);
  if (registry.OpenKeyReadOnly(Key) && registry.TryReadString("LumenscopePath", folder)) return folder;
  if (ProgramDirectory.empty()) InitFileUtils();
  return ProgramDirectory;
}
