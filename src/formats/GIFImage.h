// The GIF codec: a GIF file held in memory as a tree of objects (the image owns a header
// with the logical screen and the global colour table, and a list of frames; each frame
// owns its descriptor, local colour table, pixel indexes and extensions), read from and
// written to a TStream. Colour tables and the palettes made from them are portable values;
// platform palette objects are made from them only at the Windows edge.
//
// The reader is in GIFReader.cpp with its LZW decoder in GIFDecoder.cpp, the writer in
// GIFWriter.cpp with the LZW encoder in GIFEncoder.cpp, the extensions in GIFExtensions.cpp.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "MemUtils.h"
#include "VclStream.h"

GLIM_EXCEPTION(EInvalidGraphic, Exception);
GLIM_EXCEPTION(GIFException, EInvalidGraphic);

[[noreturn]] void RaiseGIFError(const std::string& Message);
// Raises the resource string Id.
[[noreturn]] void RaiseGIFError(int32_t Id);

enum TGIFVersion : uint8_t { gvUnknown = 0, gv87a = 1, gv89a = 2 };
// "87a" and "89a" for gv87a and gv89a; empty for gvUnknown.
extern const char* const GIFVersionText[3];

inline constexpr int32_t GIFMaxColors = 256;
// Frame and screen sides are 16-bit fields on file.
inline constexpr int32_t GIFMaxDimension = 65535;
// The largest pixel buffer of one frame (1 GiB: beyond it a 32-bit process cannot hope to
// allocate); larger frames raise "Frame too large". A fuzzer lowers it to keep runs small.
extern int64_t GIFMaxFrameBytes;
// The LZW tables hold 4096 codes: a larger minimum code size cannot be decoded.
inline constexpr int32_t GIFMaxCodeSize = 11;

struct TGIFColor {
  uint8_t Red, Green, Blue;
  bool operator==(const TGIFColor&) const = default;
};
// A palette made from a colour table: up to 256 entries. Shared by the caches that hold it.
using TGIFPalette = std::vector<TGIFColor>;
using TGIFPaletteRef = std::shared_ptr<const TGIFPalette>;
// The 216-colour web palette: entry r * 36 + g * 6 + b is (51 r, 51 g, 51 b).
TGIFPaletteRef GIFWebPalette();

// Module defaults taken by new images; the GIF loader sets its own at start-up and when it
// saves a 24-bit image. Atomic: the preview thread makes images while the user saves.
extern std::atomic<uint8_t> GIFDefaultReduction;
extern std::atomic<int32_t> GIFDefaultReductionBits;
extern std::atomic<uint8_t> GIFDefaultDither;
// True on a display of 8 bits per pixel or less; measured at the Windows edge.
extern bool GIFPaletteDisplay;

class TGIFImage;
class TGIFSubImage;
class TGIFHeader;

// Handler of warnings: sender, severity (always 1 here), message.
using TGIFWarningEvent = std::function<void(const TAssignObject* Sender, uint8_t Severity, const std::string& Message)>;

// Read helpers. ReadExact raises "Premature end of data" on a short read; ReadByteFrom
// answers 0 for a failed read; ReadByte tells whether a byte came.
void ReadExact(TStream& Stream, void* Buffer, int32_t Count);
uint8_t ReadByteFrom(TStream& Stream);
bool ReadByte(TStream& Stream, uint8_t& Value);
void WriteByteTo(TStream& Stream, uint8_t Value);
// Data sub-blocks, one string each, up to the zero length byte (or the end of the stream).
void ReadSubBlockStrings(TStream& Stream, std::vector<std::string>& Strings);
// Writes each string as sub-blocks of at most 255 bytes, then the zero length byte.
void WriteSubBlockStrings(TStream& Stream, const std::vector<std::string>& Strings);

// 0 for 0; 1 for up to 2; else the least k >= 2 with 2^k >= N.
int32_t BitsForColors(int32_t N);

// Everything stored as a block of the file.
class TGIFItem : public TAssignObject {
public:
  explicit TGIFItem(TGIFImage& Image) : Image(&Image) {}
  TGIFItem(const TGIFItem&) = delete;
  TGIFItem& operator=(const TGIFItem&) = delete;

  virtual TGIFVersion GetVersion() const { return gv87a; }
  virtual void Warning(uint8_t Severity, const std::string& Message);
  virtual void SaveToStream(TStream& Stream) = 0;
  virtual void LoadFromStream(TStream& Stream) = 0;

  TGIFImage* Image;  // not owned
};

// An owning list of items. Delete takes the item out before freeing it, so an item whose
// destructor takes itself out of its list (a frame, an extension) is freed once.
class TGIFList : public TAssignObject {
public:
  explicit TGIFList(TGIFImage& Image) : Image(&Image) {}
  TGIFList(const TGIFList&) = delete;
  TGIFList& operator=(const TGIFList&) = delete;
  ~TGIFList() override { Clear(); }

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TGIFItem* Item(int32_t Index) const { return items_.at(static_cast<size_t>(Index)).get(); }
  int32_t IndexOf(const TGIFItem* Item) const;
  // Appends the item and answers its index.
  int32_t Add(std::unique_ptr<TGIFItem> Item);
  void Delete(int32_t Index);
  void Clear();
  // Takes the item out without freeing it; the caller owns it then. Nothing when absent.
  std::unique_ptr<TGIFItem> Remove(const TGIFItem* Item);

  virtual void Warning(uint8_t Severity, const std::string& Message);
  // Every item in list order.
  virtual void SaveToStream(TStream& Stream);

  TGIFImage* Image;  // not owned

private:
  std::vector<std::unique_ptr<TGIFItem>> items_;
};

class TGIFImageList : public TGIFList {
public:
  using TGIFList::TGIFList;
  TGIFSubImage* Images(int32_t Index) const;
  // The frames up to the trailer (GIFReader.cpp).
  void LoadFromStream(TStream& Stream, TGIFImage& Image);
};

class TGIFExtension;
class TGIFExtensionList : public TGIFList {
public:
  using TGIFList::TGIFList;
  TGIFExtension* Extensions(int32_t Index) const;
  // The extensions in front of a frame's descriptor (GIFReader.cpp).
  void LoadFromStream(TStream& Stream, TGIFSubImage& Frame);
};

// A colour table: entries red, green, blue as on file.
class TGIFColorMap : public TAssignObject {
public:
  TGIFColorMap() = default;
  TGIFColorMap(const TGIFColorMap&) = delete;
  TGIFColorMap& operator=(const TGIFColorMap&) = delete;

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(data_.size()); }
  // The entries in use; nullptr for an empty table.
  const TGIFColor* Data() const { return count_ > 0 ? data_.data() : nullptr; }
  const TGIFColor& operator[](int32_t Index) const { return data_.at(static_cast<size_t>(Index)); }
  bool Optimized = false;  // sorted by decreasing use: written as the sort flag

  void Clear();
  // Grows only: to 16 entries up to 16, else to a multiple of 32, at most 256.
  void SetCapacity(int32_t N);
  int32_t BitsPerPixel() const { return BitsForColors(count_); }
  // Count entries (2..256) from the stream; Changed is not called.
  void LoadFromStream(TStream& Stream, int32_t Count);
  // The entries padded with black to a power of two of at least 2; nothing when empty.
  void SaveToStream(TStream& Stream) const;
  // Replaces the entries with the first Count (at most 256) of Table; Changed when any.
  void ImportColorTable(const TGIFColor* Table, int32_t Count);
  void ImportPalette(const TGIFPalette& Palette);
  // Quads are blue, green, red, reserved.
  void ImportDIBColors(const uint8_t* Quads, int32_t Count);
  // nullptr for an empty table.
  TGIFPaletteRef ExportPalette() const;

  virtual void Warning(uint8_t Severity, const std::string& Message) = 0;
  // The entries changed: drops the palette made from them.
  virtual void Changed() = 0;

private:
  std::vector<TGIFColor> data_;  // Capacity entries
  int32_t count_ = 0;
};

class TGIFGlobalColorMap : public TGIFColorMap {
public:
  explicit TGIFGlobalColorMap(TGIFHeader& Header) : Header(&Header) {}
  void Warning(uint8_t Severity, const std::string& Message) override;
  void Changed() override;
  TGIFHeader* Header;
};

class TGIFLocalColorMap : public TGIFColorMap {
public:
  explicit TGIFLocalColorMap(TGIFSubImage& SubImage) : SubImage(&SubImage) {}
  void Warning(uint8_t Severity, const std::string& Message) override;
  void Changed() override;
  TGIFSubImage* SubImage;
};

// The signature, the logical screen descriptor (kept as stored) and the global table.
class TGIFHeader : public TGIFItem {
public:
  explicit TGIFHeader(TGIFImage& Image) : TGIFItem(Image), ColorMap(*this) {}
  void Clear();
  int32_t BitsPerPixel() const { return ColorMap.BitsPerPixel(); }
  int32_t ColorResolution() const { return BitsPerPixel() - 1; }
  // The packed fields for writing: table flag, sort flag, colour resolution and size.
  void PrepareFlags();
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  uint16_t ScreenWidth = 0, ScreenHeight = 0;
  uint8_t PackedFields = 0, BackgroundColorIndex = 0, AspectRatio = 0;
  TGIFGlobalColorMap ColorMap;
};

struct TGIFImageDescriptor {
  uint8_t Separator = ',';
  uint16_t Left = 0, Top = 0, Width = 0, Height = 0;
  uint8_t PackedFields = 0;
};

class TGIFGraphicControlExtension;

// One frame: descriptor, local table, pixel indexes (one byte each, rows top-down) and the
// extensions in front of it.
class TGIFSubImage : public TGIFItem {
public:
  explicit TGIFSubImage(TGIFImage& Image);
  // Takes the frame out of its image's frame list first.
  ~TGIFSubImage() override;

  int32_t Left() const { return ImageDescriptor.Left; }
  int32_t Top() const { return ImageDescriptor.Top; }
  int32_t Width() const { return ImageDescriptor.Width; }
  int32_t Height() const { return ImageDescriptor.Height; }
  void SetLeft(int32_t V) { SetBounds(V, Top(), Width(), Height()); }
  void SetTop(int32_t V) { SetBounds(Left(), V, Width(), Height()); }
  void SetWidth(int32_t V) { SetBounds(Left(), Top(), V, Height()); }
  void SetHeight(int32_t V) { SetBounds(Left(), Top(), Width(), V); }
  // A new size reallocates zeroed pixels; the logical screen grows to hold the frame, with
  // warnings when it had a size. Sides and extents above 65535 raise GIFException.
  void SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height);

  bool Empty() const { return data_.empty() || Width() == 0 || Height() == 0; }
  // Zeroed pixels of Width x Height; a frame too large for memory raises GIFException.
  void NewImage();
  void FreeImage();
  uint8_t* Data() { return data_.empty() ? nullptr : data_.data(); }
  const uint8_t* Data() const { return data_.empty() ? nullptr : data_.data(); }
  int32_t DataSize() const { return static_cast<int32_t>(data_.size()); }
  bool Interlaced() const { return (ImageDescriptor.PackedFields & 0x40) != 0; }
  int32_t BitsPerPixel() const { return ColorMap.BitsPerPixel(); }
  int32_t ColorResolution() const { return BitsPerPixel() - 1; }
  // The local table when it has entries, else the global one when it has, else the local.
  TGIFColorMap& ActiveColorMap();
  TGIFVersion GetVersion() const override;
  void Clear();

  // The palette for showing the frame: the one set, the web palette when the image dithers,
  // the image's palette without a local table, else one made from the local table.
  TGIFPaletteRef GetPalette();
  void SetPalette(TGIFPaletteRef Value);

  // Descriptor flags for writing (GIFWriter.cpp).
  void PrepareDescriptor();
  void SaveToStream(TStream& Stream) override;
  // The image data: code size byte, sub-blocks, terminator.
  void Compress(TStream& Stream);
  void LoadFromStream(TStream& Stream) override;
  // Decodes the image data into the pixels (GIFDecoder.cpp).
  void Decompress(TStream& Stream);

  TGIFLocalColorMap ColorMap;
  TGIFImageDescriptor ImageDescriptor;
  TGIFExtensionList Extensions;
  bool Transparent = false;
  TGIFGraphicControlExtension* GraphicControlExtension = nullptr;  // not owned
  TGIFPaletteRef Palette;

private:
  std::vector<uint8_t> data_;
};

class TGIFTrailer : public TGIFItem {
public:
  using TGIFItem::TGIFItem;
  void SaveToStream(TStream& Stream) override;
  // Warns "Invalid Image trailer" for a byte other than ';'; the end of data is accepted.
  void LoadFromStream(TStream& Stream) override;
};

// The whole file. Graphic glue (drawing, bitmaps, colour reduction) lives elsewhere.
class TGIFImage : public TAssignObject {
public:
  TGIFImage();
  ~TGIFImage() override;
  TGIFImage(const TGIFImage&) = delete;
  TGIFImage& operator=(const TGIFImage&) = delete;

  void Clear();
  bool Empty() const { return Images.Count() == 0; }
  int32_t Width() const { return Header.ScreenWidth; }
  int32_t Height() const { return Header.ScreenHeight; }
  // Every frame must fit: else "Image width (height) too small for contained frames".
  void SetWidth(int32_t Value);
  void SetHeight(int32_t Value);
  // The largest frame version; gvUnknown without frames.
  TGIFVersion Version() const;
  // The largest over the global table (even empty) and every local table.
  int32_t BitsPerPixel() const;
  int32_t ColorResolution() const { return BitsPerPixel() - 1; }
  void SetAnimationSpeed(int32_t Value);
  // 3..8, else "Invalid Bits Per Pixel value".
  void SetReductionBits(int32_t Value);
  // Appends a frame made for this image and answers its index.
  int32_t Add(std::unique_ptr<TGIFSubImage> Frame);
  bool IsTransparent() const;
  bool DoDither() const;

  TGIFPaletteRef GetPalette();
  void SetPalette(TGIFPaletteRef Value);

  // Replaces the content. On failure the stream goes back to where it was and the frames
  // read before the failure stay. The stream must be able to seek.
  void LoadFromStream(TStream& Stream);
  // Writes the file with the lowest version its content needs; no frames raise
  // "Unsupported GIF version" before anything is written.
  void SaveToStream(TStream& Stream);
  // The file read whole into memory and loaded; saving creates (or truncates) the file.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

  virtual void Warning(const TAssignObject* Sender, uint8_t Severity, const std::string& Message);
  // The content changed; sets Modified.
  virtual void Changed() { Modified = true; }

  TGIFImageList Images;
  TGIFHeader Header;
  TGIFPaletteRef GlobalPalette;
  uint16_t DrawOptions = 0x060F;
  uint8_t ColorReduction;
  int32_t ReductionBits;
  uint8_t DitherMode;
  uint8_t Compression = 0;
  int32_t AnimationSpeed = 100;
  TGIFWarningEvent OnWarning;
  bool Modified = false;
  bool PaletteModified = false;

private:
  bool paletteGuard_ = false;
};
