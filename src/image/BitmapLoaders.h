// The image-loader registry: every format handler is a TBitmapLoader registered once at
// start-up; images are loaded and saved by extension through the first loader that accepts
// it, and the registry builds the filter texts of the open and save dialogs.
//
// Extensions are without the dot; the registry upper-cases them for the tests. Safe to use
// from the preview thread while the user-interface thread uses it too.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "LinarBitmap.h"

class TBaseStream;

GLIM_EXCEPTION(EUnsupportedFileFormat, Exception);

// A format handler. The stream and file operations of each pair call each other by default
// (the stream ones through a temporary file), so a handler overrides at least one of
// LoadFromStream / LoadFromFile and one of SaveToStream / SaveToFile.
class TBitmapLoader {
public:
  virtual ~TBitmapLoader() = default;

  // Whether "*." + Ext occurs in the load (save) filter, both upper-cased; never for "".
  virtual bool CanLoad(const std::string& Ext) const;
  virtual bool CanSave(const std::string& Ext) const;
  // Dialog filters: pairs of a description and a ";"-separated mask list, all joined by "|".
  virtual std::string GetLoadFilter() const;  // empty
  virtual std::string GetSaveFilter() const;  // the load filter
  // Through a temporary file named after Ext and LoadFromFile. At most TempFileLimit bytes
  // of stream data are accepted; more raise an error instead of a cut-off image.
  virtual void LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const;
  // SaveToFile into a temporary file, whose contents are then copied to Stream.
  virtual void SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const;
  // Opens the file (read, others may read) and calls LoadFromStream.
  virtual void LoadFromFile(const std::string& FileName, const std::string& Ext, TLinearBitmap& Bitmap) const;
  // Creates the file (read, write, create) and calls SaveToStream.
  virtual void SaveToFile(const std::string& FileName, const std::string& Ext, const TLinearBitmap& Bitmap) const;

  static constexpr int32_t TempFileLimit = 104857600;
};

// The list of loaders in registration order. It does not own them.
class TBitmapLoaders {
public:
  void Add(const TBitmapLoader& Loader);
  // Takes a loader out again, for a module that frees its loader before the registry goes.
  void Remove(const TBitmapLoader& Loader);
  int32_t Count() const;

  // The first loader, in registration order, whose CanLoad (CanSave) accepts the upper-case
  // Ext; none: EUnsupportedFileFormat "Unsupported file format: EXT".
  const TBitmapLoader& FindLoader(const std::string& Ext) const;
  const TBitmapLoader& FindSaver(const std::string& Ext) const;

  // The open-dialog filter: first an entry of all masks, then every description and mask
  // pair of every loader, sorted case-insensitively, ending with "|".
  std::string GetLoadFilter() const;
  // The save-dialog filter: every pair of every save filter, sorted, without a final "|".
  std::string GetSaveFilter() const;
  // The loaders in registration order, copied (others may register meanwhile).
  std::vector<const TBitmapLoader*> Snapshot() const;

private:
  mutable std::mutex lock_;
  std::vector<const TBitmapLoader*> list_;
};

// The program's one registry.
TBitmapLoaders& BitmapLoaders();
// BitmapLoaders().Add(Loader); each format module calls it once when it starts.
void RegisterBitmapLoader(const TBitmapLoader& Loader);

// The text after the last "." of FileName when that dot follows the last "\", "/" and ":";
// otherwise empty.
std::string ExtractImageExt(const std::string& FileName);
// ASCII upper case, as extensions are compared.
std::string UpperCaseExt(const std::string& Ext);

// Filter texts cut into items of one description and its mask list ("Desc|*.a;*.b").
void AddFilterPairs(const std::string& Filter, std::vector<std::string>& Items);
