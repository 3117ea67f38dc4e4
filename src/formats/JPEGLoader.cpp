#include "JPEGLoader.h"

#include <memory>

#include "LoaderModule.h"
#include "ResStrings.h"

#ifdef GLIM_HAVE_JPEG
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <type_traits>
#include <vector>

#include "BitmapMemory.h"
#include "StreamReading.h"
#include "Streams.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace {

constexpr int32_t BufferSize = 65536;

// libjpeg reports a failure by calling error_exit, which must not return; ours jumps back
// into RunGuarded. The frames it leaves are libjpeg's and the callbacks below, none of which
// holds an object with a destructor at that moment.
struct TErrorManager {
  jpeg_error_mgr Pub;  // first: libjpeg's pointer is ours
  std::jmp_buf Jump;
  std::exception_ptr StreamError;  // what the stream raised inside a callback
};

void ErrorExit(j_common_ptr Info) { std::longjmp(reinterpret_cast<TErrorManager*>(Info->err)->Jump, 1); }
// Warnings (damaged but readable data) are not shown anywhere.
void OutputMessage(j_common_ptr) {}

void InitErrors(TErrorManager& Errors) {
  jpeg_std_error(&Errors.Pub);
  Errors.Pub.error_exit = ErrorExit;
  Errors.Pub.output_message = OutputMessage;
}

// The jump target lives in a frame of its own, so no caller's variables are in question.
[[gnu::noinline]] bool RunGuarded(TErrorManager& Errors, void (*Body)(void*), void* Context) {
  if (setjmp(Errors.Jump)) return false;
  Body(Context);
  return true;
}

// Runs Body under the error manager; false when libjpeg failed in it.
template <typename F>
bool Guarded(TErrorManager& Errors, F&& Body) {
  return RunGuarded(Errors, [](void* c) { (*static_cast<std::remove_reference_t<F>*>(c))(); }, &Body);
}

[[noreturn]] void RaiseFailure(j_common_ptr Info, const TErrorManager& Errors) {
  if (Errors.StreamError) std::rethrow_exception(Errors.StreamError);
  char text[JMSG_LENGTH_MAX];
  (*Info->err->format_message)(Info, text);
  throw EJPEGError(text);
}

// Runs Stream code inside a callback; its exception is kept and libjpeg told to stop.
template <typename F>
void StreamCall(j_common_ptr Info, TErrorManager& Errors, F&& Body) {
  try {
    Body();
  } catch (...) {
    Errors.StreamError = std::current_exception();
  }
  if (Errors.StreamError) ERREXIT(Info, JERR_FILE_READ);
}

// Owns a compressor or decompressor with its error manager; a zeroed one may be destroyed.
template <typename TInfo, void (*Destroy)(TInfo*)>
struct TCodec {
  TCodec() {
    std::memset(&Info, 0, sizeof Info);
    InitErrors(Errors);
    Info.err = &Errors.Pub;
  }
  ~TCodec() { Destroy(&Info); }
  TCodec(const TCodec&) = delete;
  TCodec& operator=(const TCodec&) = delete;
  TInfo Info;
  TErrorManager Errors;
};
using TDecompressor = TCodec<jpeg_decompress_struct, jpeg_destroy_decompress>;
using TCompressor = TCodec<jpeg_compress_struct, jpeg_destroy_compress>;

// libjpeg's data source over one of our streams.
struct TSource {
  jpeg_source_mgr Pub;  // first
  TBaseStream* Stream;
  TErrorManager* Errors;
  std::unique_ptr<JOCTET[]> Buffer = std::make_unique_for_overwrite<JOCTET[]>(BufferSize);
  bool StartOfFile = true;

  static TSource& Of(j_decompress_ptr Info) { return *reinterpret_cast<TSource*>(Info->src); }

  static void Init(j_decompress_ptr Info) { Of(Info).StartOfFile = true; }

  static boolean Fill(j_decompress_ptr Info) {
    TSource& s = Of(Info);
    int32_t n = 0;
    StreamCall(reinterpret_cast<j_common_ptr>(Info), *s.Errors,
               [&] { n = s.Stream->Read(s.Buffer.get(), BufferSize); });
    if (n <= 0) {
      if (s.StartOfFile) ERREXIT(Info, JERR_INPUT_EMPTY);
      // A file cut short ends as libjpeg's own file source ends it: with a warning and an
      // inserted end marker, so the rows read so far are kept.
      WARNMS(Info, JWRN_JPEG_EOF);
      s.Buffer[0] = 0xFF;
      s.Buffer[1] = JPEG_EOI;
      n = 2;
    }
    s.Pub.next_input_byte = s.Buffer.get();
    s.Pub.bytes_in_buffer = size_t(n);
    s.StartOfFile = false;
    return TRUE;
  }

  static void Skip(j_decompress_ptr Info, long Count) {
    TSource& s = Of(Info);
    if (Count <= 0) return;
    while (size_t(Count) > s.Pub.bytes_in_buffer) {
      Count -= static_cast<long>(s.Pub.bytes_in_buffer);
      Fill(Info);
    }
    s.Pub.next_input_byte += Count;
    s.Pub.bytes_in_buffer -= size_t(Count);
  }

  static void Term(j_decompress_ptr) {}

  TSource(TBaseStream& S, TErrorManager& E) : Stream(&S), Errors(&E) {
    Pub.next_input_byte = nullptr;
    Pub.bytes_in_buffer = 0;
    Pub.init_source = Init;
    Pub.fill_input_buffer = Fill;
    Pub.skip_input_data = Skip;
    Pub.resync_to_restart = jpeg_resync_to_restart;
    Pub.term_source = Term;
  }
};

// libjpeg's data destination over one of our streams.
struct TDestination {
  jpeg_destination_mgr Pub;  // first
  TBaseStream* Stream;
  TErrorManager* Errors;
  std::unique_ptr<JOCTET[]> Buffer = std::make_unique_for_overwrite<JOCTET[]>(BufferSize);

  static TDestination& Of(j_compress_ptr Info) { return *reinterpret_cast<TDestination*>(Info->dest); }

  static void Reset(TDestination& d) {
    d.Pub.next_output_byte = d.Buffer.get();
    d.Pub.free_in_buffer = BufferSize;
  }

  static void WriteOut(j_compress_ptr Info, int32_t Count) {
    TDestination& d = Of(Info);
    StreamCall(reinterpret_cast<j_common_ptr>(Info), *d.Errors, [&] {
      if (Count > 0 && d.Stream->Write(d.Buffer.get(), Count) < Count)
        throw EInOutError(LoadResString(SReadLessThanExpected));
    });
  }

  static void Init(j_compress_ptr Info) { Reset(Of(Info)); }

  static boolean Empty(j_compress_ptr Info) {
    WriteOut(Info, BufferSize);
    Reset(Of(Info));
    return TRUE;
  }

  static void Term(j_compress_ptr Info) {
    WriteOut(Info, BufferSize - static_cast<int32_t>(Of(Info).Pub.free_in_buffer));
  }

  TDestination(TBaseStream& S, TErrorManager& E) : Stream(&S), Errors(&E) {
    Pub.init_destination = Init;
    Pub.empty_output_buffer = Empty;
    Pub.term_destination = Term;
    Reset(*this);
  }
};

std::unique_ptr<TJPEGLoader> Loader;

}  // namespace

void TJPEGLoader::LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const {
  const TRelaxedIO relaxed(Stream);  // the source reads ahead in blocks
  TDecompressor d;
  TSource source(Stream, d.Errors);
  j_decompress_ptr info = &d.Info;
  const auto common = reinterpret_cast<j_common_ptr>(info);
  if (!Guarded(d.Errors, [&] {
        jpeg_create_decompress(info);
        info->src = &source.Pub;
        jpeg_read_header(info, TRUE);
      }))
    RaiseFailure(common, d.Errors);

  const bool grey = info->num_components == 1;
  const int64_t line = int64_t{info->image_width} * (grey ? 1 : 3);
  if (line < 1 || line * int64_t{info->image_height} > MaxImageBytes) RaiseInvalidBitmapSize();
  info->out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  info->dct_method = JDCT_ISLOW;
  info->do_fancy_upsampling = TRUE;
  info->do_block_smoothing = TRUE;
  info->scale_num = info->scale_denom = 1;
  if (!Guarded(d.Errors, [&] { jpeg_start_decompress(info); })) RaiseFailure(common, d.Errors);

  TLinearBitmap image(static_cast<int32_t>(info->output_width), static_cast<int32_t>(info->output_height),
                      grey ? pf8bit : pf24bit);  // a new 8-bit image has the grey palette
  if (!Guarded(d.Errors, [&] {
        while (info->output_scanline < info->output_height) {
          JSAMPROW row = image.ScanLine(static_cast<int32_t>(info->output_scanline));
          jpeg_read_scanlines(info, &row, 1);
        }
        jpeg_finish_decompress(info);
      }))
    RaiseFailure(common, d.Errors);
  if (!image.Allocated()) RaiseBitmapDataError();
  Bitmap.TakeOver(image);
}

void EncodeJPEG(TBaseStream& Stream, int32_t Width, int32_t Height, bool Grey, int32_t Quality,
                const std::function<const uint8_t*(int32_t Y)>& Row) {
  TCompressor c;
  TDestination dest(Stream, c.Errors);
  j_compress_ptr info = &c.Info;
  if (!Guarded(c.Errors, [&] {
        jpeg_create_compress(info);
        info->dest = &dest.Pub;
        info->image_width = JDIMENSION(Width);
        info->image_height = JDIMENSION(Height);
        info->input_components = Grey ? 1 : 3;
        info->in_color_space = Grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
        jpeg_set_defaults(info);
        jpeg_set_quality(info, Quality, TRUE);
        info->dct_method = JDCT_ISLOW;
        jpeg_start_compress(info, TRUE);
        for (int32_t y = 0; y < Height; ++y) {
          JSAMPROW r = const_cast<uint8_t*>(Row(y));
          jpeg_write_scanlines(info, &r, 1);
        }
        jpeg_finish_compress(info);
      }))
    RaiseFailure(reinterpret_cast<j_common_ptr>(info), c.Errors);
}

void TJPEGLoader::SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const {
  const TPixelFormat format = Bitmap.PixelFormat();
  if (format != pf8bit && format != pf24bit) RaiseUnsupportedPixelFormat();
  const bool grey = Bitmap.IsGrayScale();
  const int32_t width = Bitmap.Width();
  // 24-bit colour and 8-bit grey rows (index = level) go to libjpeg as they are; the others
  // through a row of levels or of palette colours.
  const bool direct = (format == pf24bit) != grey;
  std::vector<uint8_t> row(direct ? 0 : size_t(width) * (grey ? 1 : 3));
  const uint8_t* palette = Bitmap.Palette();
  EncodeJPEG(Stream, width, Bitmap.Height(), grey, Quality, [&](int32_t y) {
    const uint8_t* s = Bitmap.ScanLine(y);
    if (direct) return s;
    uint8_t* r = row.data();
    if (grey) {
      for (int32_t x = 0; x < width; ++x) r[x] = s[3 * x];
    } else {
      for (int32_t x = 0; x < width; ++x) std::memcpy(r + 3 * x, palette + 3 * s[x], 3);
    }
    return static_cast<const uint8_t*>(r);
  });
}

void InitJPEGLoader() { StartLoader(Loader); }

#else

namespace {
std::unique_ptr<TJPEGLoader> Loader;
}  // namespace

void TJPEGLoader::LoadFromStream(TBaseStream&, const std::string&, TLinearBitmap&) const {
  throw EJPEGError(LoadResString(SUnsupportedFileFormat));
}
void EncodeJPEG(TBaseStream&, int32_t, int32_t, bool, int32_t, const std::function<const uint8_t*(int32_t Y)>&) {
  throw EJPEGError(LoadResString(SUnsupportedFileFormat));
}
void TJPEGLoader::SaveToStream(TBaseStream& Stream, const std::string&, const TLinearBitmap& Bitmap) const {
  EncodeJPEG(Stream, Bitmap.Width(), Bitmap.Height(), false, Quality, nullptr);
}
// Without libjpeg there is no JPEG handler to register.
void InitJPEGLoader() {}

#endif

bool TJPEGLoader::CanLoad(const std::string& Ext) const {
  const std::string ext = UpperCaseExt(Ext);
  return ext == "JPG" || ext == "JPEG" || ext == "JPE";
}

bool TJPEGLoader::CanSave(const std::string& Ext) const {
  const std::string ext = UpperCaseExt(Ext);
  return ext == "JPG" || ext == "JPEG";
}

std::string TJPEGLoader::GetLoadFilter() const {
  return LoadResString(SJPEGDescription) + " (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe";
}

std::string TJPEGLoader::GetSaveFilter() const { return LoadResString(SJPEGDescription) + " (*.jpg)|*.jpg"; }

void DoneJPEGLoader() { StopLoader(Loader); }
