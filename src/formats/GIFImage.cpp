// The GIF object model: items and lists, colour tables, header, frames and the image.
#include "GIFImage.h"

#include <algorithm>
#include <new>

#include "GIFExtensions.h"
#include "ResStrings.h"

const char* const GIFVersionText[3] = {"", "87a", "89a"};
std::atomic<uint8_t> GIFDefaultReduction = 6;
std::atomic<int32_t> GIFDefaultReductionBits = 8;
std::atomic<uint8_t> GIFDefaultDither = 0;
bool GIFPaletteDisplay = false;
int64_t GIFMaxFrameBytes = int64_t{1} << 30;

void RaiseGIFError(const std::string& Message) { throw GIFException(Message); }
void RaiseGIFError(int32_t Id) { throw GIFException(LoadResString(Id)); }

TGIFPaletteRef GIFWebPalette() {
  static const TGIFPaletteRef web = [] {
    auto p = std::make_shared<TGIFPalette>();
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) p->push_back({uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b)});
    return p;
  }();
  return web;
}

// --- read helpers -------------------------------------------------------------------------

void ReadExact(TStream& Stream, void* Buffer, int32_t Count) {
  if (Count > 0 && Stream.Read(Buffer, Count) != Count) RaiseGIFError(SGIFPrematureEnd);
}

bool ReadByte(TStream& Stream, uint8_t& Value) { return Stream.Read(&Value, 1) == 1; }

uint8_t ReadByteFrom(TStream& Stream) {
  uint8_t b = 0;
  return ReadByte(Stream, b) ? b : 0;
}

void WriteByteTo(TStream& Stream, uint8_t Value) { Stream.Write(&Value, 1); }

void ReadSubBlockStrings(TStream& Stream, std::vector<std::string>& Strings) {
  Strings.clear();
  uint8_t size;
  while (ReadByte(Stream, size) && size != 0) {
    std::string s(size, '\0');
    ReadExact(Stream, s.data(), size);
    Strings.push_back(std::move(s));
  }
}

void WriteSubBlockStrings(TStream& Stream, const std::vector<std::string>& Strings) {
  for (const std::string& s : Strings)
    for (size_t at = 0; at < s.size(); at += 255) {
      const auto n = static_cast<uint8_t>(std::min<size_t>(255, s.size() - at));
      WriteByteTo(Stream, n);
      Stream.Write(s.data() + at, n);
    }
  WriteByteTo(Stream, 0);
}

int32_t BitsForColors(int32_t N) {
  if (N <= 0) return 0;
  if (N <= 2) return 1;
  int32_t k = 2;
  while ((int32_t{1} << k) < N) ++k;
  return k;
}

// --- items and lists ----------------------------------------------------------------------

void TGIFItem::Warning(uint8_t Severity, const std::string& Message) { Image->Warning(this, Severity, Message); }

int32_t TGIFList::IndexOf(const TGIFItem* Item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == Item) return static_cast<int32_t>(i);
  return -1;
}

int32_t TGIFList::Add(std::unique_ptr<TGIFItem> Item) {
  items_.push_back(std::move(Item));
  return Count() - 1;
}

void TGIFList::Delete(int32_t Index) {
  std::unique_ptr<TGIFItem> item = std::move(items_.at(static_cast<size_t>(Index)));
  items_.erase(items_.begin() + Index);
  item.reset();  // out of the list first: its destructor finds nothing to take out
}

void TGIFList::Clear() {
  while (!items_.empty()) Delete(Count() - 1);
}

std::unique_ptr<TGIFItem> TGIFList::Remove(const TGIFItem* Item) {
  const int32_t i = IndexOf(Item);
  if (i < 0) return nullptr;
  std::unique_ptr<TGIFItem> item = std::move(items_[static_cast<size_t>(i)]);
  items_.erase(items_.begin() + i);
  return item;
}

void TGIFList::Warning(uint8_t Severity, const std::string& Message) { Image->Warning(this, Severity, Message); }

void TGIFList::SaveToStream(TStream& Stream) {
  for (auto& item : items_) item->SaveToStream(Stream);
}

TGIFSubImage* TGIFImageList::Images(int32_t Index) const { return static_cast<TGIFSubImage*>(Item(Index)); }

TGIFExtension* TGIFExtensionList::Extensions(int32_t Index) const {
  return static_cast<TGIFExtension*>(Item(Index));
}

// --- colour tables ------------------------------------------------------------------------

void TGIFColorMap::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  count_ = 0;
  Optimized = false;
}

void TGIFColorMap::SetCapacity(int32_t N) {
  if (N < Capacity()) return;
  const int32_t capacity = N <= 16 ? 16 : std::min((N + 31) / 32 * 32, GIFMaxColors);
  data_.resize(static_cast<size_t>(capacity), TGIFColor{});
}

void TGIFColorMap::LoadFromStream(TStream& Stream, int32_t Count) {
  Clear();
  Count = std::clamp(Count, 0, GIFMaxColors);
  SetCapacity(Count);
  ReadExact(Stream, data_.data(), Count * 3);
  count_ = Count;
}

void TGIFColorMap::SaveToStream(TStream& Stream) const {
  if (count_ == 0) return;
  std::vector<TGIFColor> table(size_t{1} << BitsPerPixel(), TGIFColor{});
  std::copy_n(data_.begin(), count_, table.begin());
  Stream.Write(table.data(), static_cast<int32_t>(table.size() * 3));
}

void TGIFColorMap::ImportColorTable(const TGIFColor* Table, int32_t Count) {
  Count = std::clamp(Count, 0, GIFMaxColors);
  // Copied first: Table may be this table's own entries.
  const std::vector<TGIFColor> copy(Table, Table + Count);
  Clear();
  if (Count == 0) return;
  SetCapacity(Count);
  std::copy(copy.begin(), copy.end(), data_.begin());
  count_ = Count;
  Changed();
}

void TGIFColorMap::ImportPalette(const TGIFPalette& Palette) {
  ImportColorTable(Palette.data(), static_cast<int32_t>(std::min<size_t>(Palette.size(), GIFMaxColors)));
}

void TGIFColorMap::ImportDIBColors(const uint8_t* Quads, int32_t Count) {
  Count = std::clamp(Count, 0, GIFMaxColors);
  std::vector<TGIFColor> colors(static_cast<size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) colors[size_t(i)] = {Quads[4 * i + 2], Quads[4 * i + 1], Quads[4 * i]};
  ImportColorTable(colors.data(), Count);
}

TGIFPaletteRef TGIFColorMap::ExportPalette() const {
  if (count_ == 0) return nullptr;
  return std::make_shared<TGIFPalette>(data_.begin(), data_.begin() + count_);
}

void TGIFGlobalColorMap::Warning(uint8_t Severity, const std::string& Message) {
  Header->Image->Warning(this, Severity, Message);
}
void TGIFGlobalColorMap::Changed() { Header->Image->SetPalette(nullptr); }

void TGIFLocalColorMap::Warning(uint8_t Severity, const std::string& Message) {
  SubImage->Image->Warning(this, Severity, Message);
}
void TGIFLocalColorMap::Changed() { SubImage->SetPalette(nullptr); }

// --- header -------------------------------------------------------------------------------

void TGIFHeader::Clear() {
  ColorMap.Clear();
  ScreenWidth = ScreenHeight = 0;
  PackedFields = BackgroundColorIndex = AspectRatio = 0;
}

void TGIFHeader::PrepareFlags() {
  PackedFields = 0;
  // The global table is written at its own size, whatever the local tables hold.
  int32_t bits = Image->BitsPerPixel();
  if (ColorMap.Count() > 0) {
    PackedFields |= 0x80;
    if (ColorMap.Optimized) PackedFields |= 0x08;
    bits = ColorMap.BitsPerPixel();
  }
  PackedFields |= uint8_t(((Image->ColorResolution() << 4) & 0x70) | ((bits - 1) & 7));
}

// --- frames -------------------------------------------------------------------------------

TGIFSubImage::TGIFSubImage(TGIFImage& Image) : TGIFItem(Image), ColorMap(*this), Extensions(Image) {}

TGIFSubImage::~TGIFSubImage() {
  Image->Images.Remove(this).release();  // the list no longer owns this frame
  Clear();
}

void TGIFSubImage::SetBounds(int32_t NewLeft, int32_t NewTop, int32_t NewWidth, int32_t NewHeight) {
  const auto inRange = [](int32_t v) { return v >= 0 && v <= GIFMaxDimension; };
  if (!inRange(NewLeft) || !inRange(NewTop) || !inRange(NewWidth) || !inRange(NewHeight) ||
      NewLeft + NewWidth > GIFMaxDimension || NewTop + NewHeight > GIFMaxDimension)
    RaiseGIFError(SGIFBadBounds);
  const bool resized = NewWidth != Width() || NewHeight != Height();
  ImageDescriptor.Left = uint16_t(NewLeft);
  ImageDescriptor.Top = uint16_t(NewTop);
  ImageDescriptor.Width = uint16_t(NewWidth);
  ImageDescriptor.Height = uint16_t(NewHeight);
  if (resized) {
    FreeImage();
    NewImage();
  }
  bool tooSmall = false;
  if (Image->Width() < NewLeft + NewWidth) {
    if (Image->Width() > 0) {
      tooSmall = true;
      Warning(1, LoadResString(SGIFWidthTooSmall));
    }
    Image->SetWidth(NewLeft + NewWidth);
  }
  if (Image->Height() < NewTop + NewHeight) {
    if (Image->Height() > 0) {
      tooSmall = true;
      Warning(1, LoadResString(SGIFHeightTooSmall));
    }
    Image->SetHeight(NewTop + NewHeight);
  }
  if (tooSmall) Warning(1, LoadResString(SGIFImageExceedsScreen));
}

void TGIFSubImage::NewImage() {
  FreeImage();
  const int64_t size = int64_t{Width()} * Height();
  if (size > GIFMaxFrameBytes) RaiseGIFError(SGIFFrameTooLarge);
  try {
    data_.assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    RaiseGIFError(SGIFFrameTooLarge);
  }
}

void TGIFSubImage::FreeImage() {
  data_.clear();
  data_.shrink_to_fit();
}

TGIFColorMap& TGIFSubImage::ActiveColorMap() {
  if (ColorMap.Count() > 0) return ColorMap;
  if (Image->Header.ColorMap.Count() > 0) return Image->Header.ColorMap;
  return ColorMap;
}

TGIFVersion TGIFSubImage::GetVersion() const {
  return ColorMap.Optimized || Extensions.Count() > 0 ? gv89a : gv87a;
}

void TGIFSubImage::Clear() {
  Extensions.Clear();
  ColorMap.Clear();
  FreeImage();
  ImageDescriptor.Height = 0;
  ImageDescriptor.Width = 0;
  Transparent = false;
  GraphicControlExtension = nullptr;
}

TGIFPaletteRef TGIFSubImage::GetPalette() {
  if (Palette) return Palette;
  if (Image->DoDither()) return Palette = GIFWebPalette();
  if (ColorMap.Count() == 0) return Image->GetPalette();
  return Palette = ColorMap.ExportPalette();
}

void TGIFSubImage::SetPalette(TGIFPaletteRef Value) {
  if (Value == Palette) return;
  Palette = std::move(Value);
}

// --- image --------------------------------------------------------------------------------

TGIFImage::TGIFImage()
    : Images(*this), Header(*this), ColorReduction(GIFDefaultReduction), ReductionBits(GIFDefaultReductionBits),
      DitherMode(GIFDefaultDither) {
  Clear();
}

TGIFImage::~TGIFImage() { Images.Clear(); }

void TGIFImage::Clear() {
  Images.Clear();
  Header.ColorMap.Clear();
  Header.ScreenWidth = Header.ScreenHeight = 0;
  Header.PrepareFlags();
  SetPalette(nullptr);
}

// Every frame must end within Value along the side that Extent measures.
template <typename TExtent>
static void CheckScreenSide(const TGIFImageList& Images, int32_t Value, TExtent Extent, int32_t ErrorId) {
  for (int32_t i = 0; i < Images.Count(); ++i)
    if (Extent(*Images.Images(i)) > Value) RaiseGIFError(ErrorId);
  if (Value < 0 || Value > GIFMaxDimension) RaiseGIFError(SGIFBadBounds);
}

void TGIFImage::SetWidth(int32_t Value) {
  CheckScreenSide(Images, Value, [](const TGIFSubImage& f) { return f.Left() + f.Width(); }, SGIFWidthTooSmall);
  if (Value != Header.ScreenWidth) {
    Header.ScreenWidth = uint16_t(Value);
    Changed();
  }
}

void TGIFImage::SetHeight(int32_t Value) {
  CheckScreenSide(Images, Value, [](const TGIFSubImage& f) { return f.Top() + f.Height(); }, SGIFHeightTooSmall);
  if (Value != Header.ScreenHeight) {
    Header.ScreenHeight = uint16_t(Value);
    Changed();
  }
}

TGIFVersion TGIFImage::Version() const {
  TGIFVersion v = gvUnknown;
  for (int32_t i = 0; i < Images.Count(); ++i) v = std::max(v, Images.Images(i)->GetVersion());
  return v;
}

int32_t TGIFImage::BitsPerPixel() const {
  int32_t bits = Header.BitsPerPixel();
  for (int32_t i = 0; i < Images.Count(); ++i) bits = std::max(bits, Images.Images(i)->BitsPerPixel());
  return bits;
}

void TGIFImage::SetAnimationSpeed(int32_t Value) { AnimationSpeed = std::clamp(Value, 0, 1000); }

void TGIFImage::SetReductionBits(int32_t Value) {
  if (Value < 3 || Value > 8) RaiseGIFError(SGIFInvalidBitsPerPixel);
  ReductionBits = Value;
}

int32_t TGIFImage::Add(std::unique_ptr<TGIFSubImage> Frame) {
  const int32_t index = Images.Add(std::move(Frame));
  Changed();
  return index;
}

bool TGIFImage::IsTransparent() const {
  for (int32_t i = 0; i < Images.Count(); ++i) {
    const TGIFGraphicControlExtension* gce = Images.Images(i)->GraphicControlExtension;
    if (gce && gce->Transparent()) return true;
  }
  return false;
}

bool TGIFImage::DoDither() const {
  return (DrawOptions & 0x0200) != 0 && ((DrawOptions & 0x0400) == 0 || GIFPaletteDisplay);
}

TGIFPaletteRef TGIFImage::GetPalette() {
  // The image and its first frame ask each other when neither has a colour table.
  if (paletteGuard_) RaiseGIFError(SGIFNoColorTable);
  paletteGuard_ = true;
  struct TGuard {
    bool& flag;
    ~TGuard() { flag = false; }
  } guard{paletteGuard_};
  if (GlobalPalette) return GlobalPalette;
  if (DoDither()) return GlobalPalette = GIFWebPalette();
  if (Header.ColorMap.Count() > 0) return GlobalPalette = Header.ColorMap.ExportPalette();
  if (Images.Count() > 0) return Images.Images(0)->GetPalette();
  return nullptr;
}

void TGIFImage::SetPalette(TGIFPaletteRef Value) {
  if (Value == GlobalPalette) return;
  GlobalPalette = std::move(Value);
}

void TGIFImage::Warning(const TAssignObject* Sender, uint8_t Severity, const std::string& Message) {
  if (OnWarning) OnWarning(Sender, Severity, Message);
}
