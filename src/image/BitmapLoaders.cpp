#include "BitmapLoaders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>

#include "ResStrings.h"
#include "StreamUtils.h"
#include "Streams.h"

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsExtChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool FilterHasExt(const std::string& Filter, const std::string& Ext) {
  return !Ext.empty() && UpperCaseExt(Filter).find("*." + UpperCaseExt(Ext)) != std::string::npos;
}

// Case-insensitive order of filter items (ASCII letters fold; other bytes by value).
bool FilterItemLess(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) {
    return static_cast<unsigned char>(UpperAscii(a)) < static_cast<unsigned char>(UpperAscii(b));
  });
}

// The items of all filters, sorted, joined by "|".
std::string JoinSortedItems(std::vector<std::string> Items) {
  std::stable_sort(Items.begin(), Items.end(), FilterItemLess);
  std::string text;
  for (const std::string& item : Items) {
    if (!text.empty() && text.back() != '|') text += '|';
    text += item;
  }
  return text;
}

// "*.a;*.b" of every extension named in Text, in lower case, each once.
std::string AllMasks(const std::string& Text) {
  std::string list;
  for (size_t pos = Text.find("*."); pos != std::string::npos; pos = Text.find("*.", pos)) {
    pos += 2;
    size_t end = pos;
    while (end < Text.size() && IsExtChar(Text[end])) ++end;
    std::string piece = "*.";
    for (size_t i = pos; i < end; ++i) piece += LowerAscii(Text[i]);
    piece += ';';
    if (list.find(piece) == std::string::npos) list += piece;
    pos = end;
  }
  if (!list.empty()) list.pop_back();
  return list;
}

// Temporary files of the stream routes -------------------------------------------------

std::string TempFolder() {
  std::string folder;
  for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
    if (const char* value = std::getenv(name); value && *value) {
      folder = value;
      break;
    }
  }
  if (folder.empty()) folder = std::filesystem::temp_directory_path().string();
  const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
  if (folder.back() != '\\' && folder.back() != '/') folder += separator;
  return folder;
}

// Only letters, digits and "_" of Ext reach the file name, at most 16 of them.
std::string SafeExt(const std::string& Ext) {
  std::string safe;
  for (char c : Ext) {
    if (safe.size() == 16) break;
    safe += IsExtChar(c) ? c : '_';
  }
  return safe.empty() ? "tmp" : safe;
}

// The folder, the decimal of (a random number below 2^31 - 1 plus the millisecond tick) as an
// unsigned 32-bit sum, "." and the extension. The generator is shared by all threads.
std::string NewTempFileName(const std::string& Ext) {
  static std::mutex lock;
  static std::mt19937 random{std::random_device{}()};
  uint32_t r;
  {
    std::lock_guard<std::mutex> guard(lock);
    r = std::uniform_int_distribution<uint32_t>(0, 2147483646)(random);
  }
  const auto tick = static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
  return TempFolder() + std::to_string(static_cast<uint32_t>(r + tick)) + "." + SafeExt(Ext);
}

// Deletes the file when it goes, whatever happened meanwhile.
struct TTempFile {
  explicit TTempFile(std::string name) : Name(std::move(name)) {}
  ~TTempFile() { std::remove(Name.c_str()); }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  const std::string Name;
};

// Lets reads come back short for a while.
struct TRelaxedIO {
  explicit TRelaxedIO(TBaseStream& s) : Stream(s), WasStrict(s.StrictIO) {
    if (WasStrict) Stream.SetStrictIO(false);
  }
  ~TRelaxedIO() {
    if (WasStrict) Stream.SetStrictIO(true);
  }
  TBaseStream& Stream;
  const bool WasStrict;
};

}  // namespace

std::string UpperCaseExt(const std::string& Ext) {
  std::string s = Ext;
  for (char& c : s) c = UpperAscii(c);
  return s;
}

std::string ExtractImageExt(const std::string& FileName) {
  const size_t dot = FileName.rfind('.');
  const size_t folder = FileName.find_last_of("\\/:");
  if (dot == std::string::npos || (folder != std::string::npos && folder > dot)) return {};
  return FileName.substr(dot + 1);
}

void AddFilterPairs(const std::string& Filter, std::vector<std::string>& Items) {
  size_t pos = 0;
  while (pos < Filter.size()) {
    const size_t first = Filter.find('|', pos);
    const size_t second = first == std::string::npos ? first : Filter.find('|', first + 1);
    if (second == std::string::npos) {
      Items.push_back(Filter.substr(pos));
      return;
    }
    Items.push_back(Filter.substr(pos, second - pos));
    pos = second + 1;
  }
}

// TBitmapLoader ----------------------------------------------------------------------------

bool TBitmapLoader::CanLoad(const std::string& Ext) const { return FilterHasExt(GetLoadFilter(), Ext); }

bool TBitmapLoader::CanSave(const std::string& Ext) const { return FilterHasExt(GetSaveFilter(), Ext); }

std::string TBitmapLoader::GetLoadFilter() const { return {}; }

std::string TBitmapLoader::GetSaveFilter() const { return GetLoadFilter(); }

void TBitmapLoader::LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const {
  const TTempFile temp(NewTempFileName(Ext));
  {
    const TRelaxedIO relaxed(Stream);
    TFileStream file(temp.Name, fmWrite | fmCreate | fmShareRead);
    CopyStream(Stream, &file, TempFileLimit);
    uint8_t probe;
    if (!Stream.NoMoreData() && Stream.Read(&probe, 1) > 0)
      throw ELinearBitmap(FormatRes(SImageDataTooLarge, TempFileLimit));
    file.Close();
  }  // the loader opens the file only after it is closed here
  LoadFromFile(temp.Name, Ext, Bitmap);
}

void TBitmapLoader::SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const {
  const TTempFile temp(NewTempFileName(Ext));
  TFileStream(temp.Name, fmWrite | fmCreate).Close();
  SaveToFile(temp.Name, Ext, Bitmap);
  TFileStream file(temp.Name, fmRead);
  Stream.CopyFrom(file);
}

void TBitmapLoader::LoadFromFile(const std::string& FileName, const std::string& Ext, TLinearBitmap& Bitmap) const {
  TFileStream file(FileName, fmRead | fmShareRead);
  LoadFromStream(file, Ext, Bitmap);
}

void TBitmapLoader::SaveToFile(const std::string& FileName, const std::string& Ext,
                               const TLinearBitmap& Bitmap) const {
  TFileStream file(FileName, fmRead | fmWrite | fmCreate);
  SaveToStream(file, Ext, Bitmap);
  file.Close();
}

// TBitmapLoaders ---------------------------------------------------------------------------

void TBitmapLoaders::Add(const TBitmapLoader& Loader) {
  std::lock_guard<std::mutex> guard(lock_);
  list_.push_back(&Loader);
}

void TBitmapLoaders::Remove(const TBitmapLoader& Loader) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase(list_, &Loader);
}

int32_t TBitmapLoaders::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int32_t>(list_.size());
}

// The loaders are called outside the lock, so that they may use the registry themselves.
std::vector<const TBitmapLoader*> TBitmapLoaders::Snapshot() const {
  std::lock_guard<std::mutex> guard(lock_);
  return list_;
}

const TBitmapLoader& TBitmapLoaders::FindLoader(const std::string& Ext) const {
  const std::string ext = UpperCaseExt(Ext);
  for (const TBitmapLoader* loader : Snapshot()) {
    if (loader->CanLoad(ext)) return *loader;
  }
  throw EUnsupportedFileFormat(LoadResString(SUnsupportedFileFormat) + ": " + ext);
}

const TBitmapLoader& TBitmapLoaders::FindSaver(const std::string& Ext) const {
  const std::string ext = UpperCaseExt(Ext);
  for (const TBitmapLoader* loader : Snapshot()) {
    if (loader->CanSave(ext)) return *loader;
  }
  throw EUnsupportedFileFormat(LoadResString(SUnsupportedFileFormat) + ": " + ext);
}

std::string TBitmapLoaders::GetLoadFilter() const {
  std::vector<std::string> items;
  for (const TBitmapLoader* loader : Snapshot()) AddFilterPairs(loader->GetLoadFilter(), items);
  std::string text = JoinSortedItems(std::move(items));
  if (!text.empty() && text.back() != '|') text += '|';
  const std::string masks = AllMasks(text);
  return masks + "|" + masks + "|" + text;
}

std::string TBitmapLoaders::GetSaveFilter() const {
  std::vector<std::string> items;
  for (const TBitmapLoader* loader : Snapshot()) AddFilterPairs(loader->GetSaveFilter(), items);
  return JoinSortedItems(std::move(items));
}

TBitmapLoaders& BitmapLoaders() {
  static TBitmapLoaders registry;
  return registry;
}

void RegisterBitmapLoader(const TBitmapLoader& Loader) { BitmapLoaders().Add(Loader); }

// The registry routes of TLinearBitmap ----------------------------------------------------

namespace {
// A loader that runs out of memory anywhere says so in the program's own words.
template <typename TLoad>
void LoadReportingMemory(TLoad Load) {
  try {
    Load();
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(LoadResString(SOutOfMemory));
  }
}
}  // namespace

const TBitmapLoader& TLinearBitmap::LoadFromFile(const std::string& FileName) {
  const std::string ext = UpperCaseExt(ExtractImageExt(FileName));
  const TBitmapLoader& loader = BitmapLoaders().FindLoader(ext);
  Deallocate();
  LoadReportingMemory([&] { loader.LoadFromFile(FileName, ext, *this); });
  return loader;
}

void TLinearBitmap::SaveToFile(const std::string& FileName) const {
  const std::string ext = UpperCaseExt(ExtractImageExt(FileName));
  BitmapLoaders().FindSaver(ext).SaveToFile(FileName, ext, *this);
}

void TLinearBitmap::LoadFromStream(TBaseStream& Stream, const std::string& Ext) {
  const TBitmapLoader& loader = BitmapLoaders().FindLoader(Ext);
  Deallocate();
  LoadReportingMemory([&] { loader.LoadFromStream(Stream, Ext, *this); });
}

void TLinearBitmap::SaveToStream(TBaseStream& Stream, const std::string& Ext) const {
  BitmapLoaders().FindSaver(Ext).SaveToStream(Stream, Ext, *this);
}
