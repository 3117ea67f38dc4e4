#include "WMFLoader.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BitmapConversion.h"
#include "BitmapMemory.h"
#include "ByteOrder.h"
#include "ColorMapper.h"
#include "GdiHandles.h"
#include "LinarBitmapWin.h"
#include "LoaderModule.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "StreamReading.h"

namespace {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableHeaderSize = 22;
constexpr size_t EnhHeaderMinSize = 88;  // up to and with szlMillimeters
constexpr uint32_t EnhSignature = 0x464D4520;  // " EMF"
// More metafile data than this is not taken.
constexpr int64_t MaxMetafileBytes = int64_t{1} << 30;

[[noreturn]] void RaiseInvalid() { throw ELinearBitmap(LoadResString(SMetafileInvalid)); }
[[noreturn]] void RaiseBadSize() { throw ELinearBitmap(LoadResString(SMetafileBadSize)); }

class TEnhMetafile {
public:
  explicit TEnhMetafile(HENHMETAFILE Handle) : handle_(Handle) {
    if (!handle_) RaiseInvalid();
  }
  ~TEnhMetafile() { DeleteEnhMetaFile(handle_); }
  TEnhMetafile(const TEnhMetafile&) = delete;
  TEnhMetafile& operator=(const TEnhMetafile&) = delete;
  HENHMETAFILE Get() const { return handle_; }

private:
  HENHMETAFILE handle_;
};

// A metafile being recorded; one not finished with Close is thrown away.
class TMetafileRecorder {
public:
  TMetafileRecorder(HDC Reference, const RECT& Frame) : dc_(CreateEnhMetaFileA(Reference, nullptr, &Frame, nullptr)) {
    if (!dc_) throw ELinearBitmap(LoadResString(SOutOfResources));
  }
  ~TMetafileRecorder() {
    if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
  }
  TMetafileRecorder(const TMetafileRecorder&) = delete;
  TMetafileRecorder& operator=(const TMetafileRecorder&) = delete;
  HDC Get() const { return dc_; }
  HENHMETAFILE Close() {
    const HENHMETAFILE h = CloseEnhMetaFile(dc_);
    dc_ = nullptr;
    if (!h) throw ELinearBitmap(LoadResString(SOutOfResources));
    return h;
  }

private:
  HDC dc_;
};

struct TPixelSize {
  int32_t Width, Height;
};

// Units * Num / Den for each side, rounded; no image or one beyond the limits raises.
TPixelSize Scaled(double Width, double Height) {
  const double w = RoundHalfEven(Width), h = RoundHalfEven(Height);
  if (!(w >= 1 && h >= 1) || w * h * 3 > double(MaxImageBytes) || w * 3 > double(MaxImageBytes)) RaiseBadSize();
  return {static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

int32_t Signed32(const uint8_t* p) { return static_cast<int32_t>(GetLE32(p)); }

uint16_t PlaceableChecksum(const uint8_t* Header) {
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= GetLE16(Header + 2 * i);
  return sum;
}

// The pixel sizes of the two kinds, from the header bytes alone.
TPixelSize PlaceableSize(const uint8_t* h, const TScreenDC& Screen) {
  const int32_t width = GetLE16Signed(h + 10) - GetLE16Signed(h + 6);
  const int32_t height = GetLE16Signed(h + 12) - GetLE16Signed(h + 8);
  const uint16_t inch = GetLE16(h + 14);
  if (inch == 0 || width <= 0 || height <= 0) RaiseBadSize();
  return Scaled(double(width) * Screen.Caps(LOGPIXELSX) / inch, double(height) * Screen.Caps(LOGPIXELSY) / inch);
}

TPixelSize EnhancedSize(const uint8_t* h) {
  const double frameWidth = double(Signed32(h + 32)) - Signed32(h + 24);
  const double frameHeight = double(Signed32(h + 36)) - Signed32(h + 28);
  const int32_t deviceX = Signed32(h + 72), deviceY = Signed32(h + 76);
  const int32_t mmX = Signed32(h + 80), mmY = Signed32(h + 84);
  if (frameWidth <= 0 || frameHeight <= 0 || deviceX <= 0 || deviceY <= 0 || mmX <= 0 || mmY <= 0) RaiseBadSize();
  return Scaled(frameWidth * deviceX / (mmX * 100.0), frameHeight * deviceY / (mmY * 100.0));
}

void Play(const TEnhMetafile& Metafile, TPixelSize Size, uint32_t Background, TLinearBitmap& Image) {
  TBitmap canvas(Size.Width, Size.Height, pf24bit);
  const RECT r{0, 0, Size.Width, Size.Height};
  const TGdiObject<HBRUSH> brush(CreateSolidBrush(Background));
  FillRect(canvas.Canvas(), &r, brush.Get());
  // A record the system cannot play is left out, as when the picture is shown.
  PlayEnhMetaFile(canvas.Canvas(), Metafile.Get(), &r);
  GdiFlush();
  AssignFromBitmap(Image, canvas);
}

std::unique_ptr<TWMFLoader> Loader;

}  // namespace

bool TWMFLoader::CanLoad(const std::string& Ext) const {
  const std::string ext = UpperCaseExt(Ext);
  return ext == "WMF" || ext == "EMF";
}

bool TWMFLoader::CanSave(const std::string& Ext) const { return CanLoad(Ext); }

std::string TWMFLoader::GetLoadFilter() const {
  return LoadResString(SWMFDescription) + " (*.wmf,*.emf)|*.wmf;*.emf";
}

std::string TWMFLoader::GetSaveFilter() const {
  return LoadResString(SEMFDescription) + " (*.emf)|*.emf|" + LoadResString(SWMFDescription) + " (*.wmf)|*.wmf";
}

void TWMFLoader::LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const {
  const std::vector<uint8_t> data = ReadUpTo(Stream, MaxMetafileBytes + 1);
  if (int64_t(data.size()) > MaxMetafileBytes) RaiseBadSize();
  const TScreenDC screen;
  if (!screen.Get()) throw ELinearBitmap(LoadResString(SOutOfResources));
  TPixelSize size;
  std::unique_ptr<TEnhMetafile> metafile;
  if (data.size() > PlaceableHeaderSize && GetLE32(data.data()) == PlaceableKey) {
    if (PlaceableChecksum(data.data()) != GetLE16(data.data() + 20)) RaiseInvalid();
    size = PlaceableSize(data.data(), screen);
    // The picture's physical size in 0.01 mm, into which the system maps the records.
    METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, nullptr};
    const uint16_t inch = GetLE16(data.data() + 14);
    picture.xExt = MulDiv(GetLE16Signed(data.data() + 10) - GetLE16Signed(data.data() + 6), 2540, inch);
    picture.yExt = MulDiv(GetLE16Signed(data.data() + 12) - GetLE16Signed(data.data() + 8), 2540, inch);
    metafile = std::make_unique<TEnhMetafile>(SetWinMetaFileBits(UINT(data.size() - PlaceableHeaderSize),
                                                                 data.data() + PlaceableHeaderSize, nullptr, &picture));
  } else if (data.size() >= EnhHeaderMinSize && GetLE32(data.data()) == EMR_HEADER &&
             GetLE32(data.data() + 40) == EnhSignature) {
    size = EnhancedSize(data.data());
    metafile = std::make_unique<TEnhMetafile>(SetEnhMetaFileBits(UINT(data.size()), data.data()));
  } else {
    RaiseInvalid();
  }

  TLinearBitmap image;
  Play(*metafile, size, BackgroundColor, image);
  if (CountColors(image) <= 256) {
    if (image.IsGrayScale()) ConvertToGrayscale(image);
    else ConvertTo8Bit(image, nullptr);
  }
  Bitmap.TakeOver(image);
}

void TWMFLoader::SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const {
  if (!Bitmap.Allocated()) RaiseUnsupportedPixelFormat();
  const bool enhanced = !Ext.empty() && (Ext[0] == 'E' || Ext[0] == 'e');
  const int32_t width = Bitmap.Width(), height = Bitmap.Height();
  const TScreenDC screen;
  if (!screen.Get()) throw ELinearBitmap(LoadResString(SOutOfResources));
  const int dpiX = screen.Caps(LOGPIXELSX), dpiY = screen.Caps(LOGPIXELSY);
  // A placeable box of one unit per screen pixel must fit its 16-bit fields.
  const double boxHeight = RoundHalfEven(double(height) * dpiX / dpiY);
  if (!enhanced && (width > INT16_MAX || boxHeight > INT16_MAX)) RaiseBadSize();

  const RECT frame{0, 0, static_cast<LONG>(RoundHalfEven(width * screen.Caps(HORZSIZE) * 100.0 / screen.Caps(HORZRES))),
                   static_cast<LONG>(RoundHalfEven(height * screen.Caps(VERTSIZE) * 100.0 / screen.Caps(VERTRES)))};
  TPaletteHandle palette;  // outlives the recording it is selected into
  TMetafileRecorder recorder(screen.Get(), frame);
  if (Bitmap.PixelFormat() == pf8bit) {
    palette = CreateHPalette(Bitmap.Palette(), PaletteEntries);
    SelectPalette(recorder.Get(), palette.Get(), FALSE);
    RealizePalette(recorder.Get());
  }
  PaintToDC(Bitmap, recorder.Get(), RECT{0, 0, width, height}, true);
  const TEnhMetafile metafile(recorder.Close());

  std::vector<uint8_t> data;
  if (enhanced) {
    data.resize(GetEnhMetaFileBits(metafile.Get(), 0, nullptr));
    if (data.empty() || !GetEnhMetaFileBits(metafile.Get(), UINT(data.size()), data.data()))
      throw ELinearBitmap(LoadResString(SOutOfResources));
  } else {
    const UINT size = GetWinMetaFileBits(metafile.Get(), 0, nullptr, MM_ANISOTROPIC, screen.Get());
    data.resize(PlaceableHeaderSize + size);
    if (!size || !GetWinMetaFileBits(metafile.Get(), size, data.data() + PlaceableHeaderSize, MM_ANISOTROPIC,
                                     screen.Get()))
      throw ELinearBitmap(LoadResString(SOutOfResources));
    uint8_t* h = data.data();
    PutLE32(h, PlaceableKey);
    PutLE16(h + 4, 0);
    PutLE32(h + 6, 0);  // left, top
    PutLE16(h + 10, uint32_t(width));
    PutLE16(h + 12, uint32_t(boxHeight));
    PutLE16(h + 14, uint32_t(dpiX));  // units per inch: one unit per screen pixel
    PutLE32(h + 16, 0);
    PutLE16(h + 20, PlaceableChecksum(h));
  }
  Stream.Write(data.data(), static_cast<int32_t>(data.size()));
}

void InitWMFLoader() { StartLoader(Loader); }

void DoneWMFLoader() { StopLoader(Loader); }
