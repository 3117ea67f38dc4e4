// The image file handlers beside their references on a large photo: JPEG decoding and
// encoding through our loader beside libjpeg called directly with the same settings, and
// BMP reading and writing of a 24-bit image beside a plain copy of its pixel bytes. The
// counters give both rates in MB of pixels per second and their ratio (reference time /
// ours: 1 is no cost, above 1 faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "BMPLoader.h"
#include "JPEGLoader.h"
#include "LinarBitmap.h"
#include "MemStream.h"

#ifdef GLIM_HAVE_JPEG
extern "C" {
#include <jpeglib.h>
}
#endif

namespace {

using TClock = std::chrono::steady_clock;

// A 24-bit photo-like picture: smooth shapes, edges and fine noise.
const TLinearBitmap& Photo() {
  static const TLinearBitmap photo = [] {
    TLinearBitmap b(3000, 2000, pf24bit);
    uint32_t seed = 1;
    for (int y = 0; y < b.Height(); ++y) {
      uint8_t* p = b.ScanLine(y);
      for (int x = 0; x < b.Width(); ++x, p += 3) {
        seed = seed * 1103515245 + 12345;
        const int noise = int(seed >> 28) - 8;
        const double s = std::sin(x * 0.013) * std::cos(y * 0.021);
        const bool edge = ((x / 150) + (y / 110)) % 2;
        p[0] = uint8_t(std::clamp(int(120 + 90 * s) + noise, 0, 255));
        p[1] = uint8_t(std::clamp((edge ? 60 : 170) + int(40 * s) + noise, 0, 255));
        p[2] = uint8_t(std::clamp(x * 255 / b.Width() + noise, 0, 255));
      }
    }
    return b;
  }();
  return photo;
}

size_t PixelBytes() { return size_t(Photo().Size()); }

void Fill(TMemStream& Stream, const std::vector<uint8_t>& Data) {
  Stream.Clear();
  Stream.Write(Data.data(), int32_t(Data.size()));
  Stream.SetPosition(0);
}

std::vector<uint8_t> Contents(TMemStream& Stream) {
  std::vector<uint8_t> d(size_t(Stream.GetSize()));
  Stream.SetPosition(0);
  Stream.Read(d.data(), int32_t(d.size()));
  return d;
}

// Runs Ours and Reference in turn in every iteration, so that both see the same machine
// load; the benchmark's time is ours, the counters give both rates and their ratio.
void Compare(benchmark::State& State, const std::function<void()>& Ours, const std::function<void()>& Reference,
             const char* ReferenceName) {
  double ours = 0, ref = 0;
  int64_t runs = 0;
  for (auto _ : State) {
    const auto t0 = TClock::now();
    Ours();
    const auto t1 = TClock::now();
    Reference();
    const auto t2 = TClock::now();
    const double o = std::chrono::duration<double>(t1 - t0).count();
    State.SetIterationTime(o);
    ours += o;
    ref += std::chrono::duration<double>(t2 - t1).count();
    ++runs;
  }
  const double mb = double(PixelBytes()) * double(runs) / 1e6;
  State.SetBytesProcessed(int64_t(PixelBytes()) * runs);
  State.counters["ours_MB/s"] = mb / ours;
  State.counters[std::string(ReferenceName) + "_MB/s"] = mb / ref;
  State.counters["speed_ratio"] = ref / ours;
}

// A fresh pixel buffer for each decoded image, as the loader allocates one.
std::unique_ptr<uint8_t[]> NewPixels() { return std::make_unique_for_overwrite<uint8_t[]>(PixelBytes() + 1); }

#ifdef GLIM_HAVE_JPEG
std::vector<uint8_t> EncodeWithLibjpeg(const TLinearBitmap& b) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(b.Width());
  c.image_height = JDIMENSION(b.Height());
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, TJPEGLoader::Quality, TRUE);
  c.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < b.Height(); ++y) {
    JSAMPROW row = const_cast<uint8_t*>(b.ScanLine(y));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> data(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return data;
}

void DecodeWithLibjpeg(const std::vector<uint8_t>& Data, uint8_t* Pixels) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, Data.data(), (unsigned long)Data.size());
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_BGR;
  d.dct_method = JDCT_ISLOW;
  d.do_fancy_upsampling = TRUE;
  d.do_block_smoothing = TRUE;
  jpeg_start_decompress(&d);
  const size_t stride = size_t(d.output_width) * 3;
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = Pixels + d.output_scanline * stride;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

void BM_JPEGDecode(benchmark::State& State) {
  const std::vector<uint8_t> jpeg = EncodeWithLibjpeg(Photo());
  State.SetLabel("3000 x 2000 photo, quality 90, " + std::to_string(jpeg.size() / 1024) + " KB");
  TMemStream file;
  Fill(file, jpeg);
  Compare(
      State,
      [&] {
        file.SetPosition(0);
        TLinearBitmap b;
        TJPEGLoader().LoadFromStream(file, "JPG", b);
        benchmark::DoNotOptimize(b.Bits());
      },
      [&] {
        auto pixels = NewPixels();
        DecodeWithLibjpeg(jpeg, pixels.get());
        benchmark::DoNotOptimize(pixels.get());
      },
      "libjpeg");
}

void BM_JPEGEncode(benchmark::State& State) {
  State.SetLabel("3000 x 2000 photo, quality 90");
  TMemStream file;
  Compare(
      State,
      [&] {
        file.Clear();
        TJPEGLoader().SaveToStream(file, "JPG", Photo());
        benchmark::DoNotOptimize(file.GetSize());
      },
      [&] { benchmark::DoNotOptimize(EncodeWithLibjpeg(Photo()).size()); }, "libjpeg");
  file.SetPosition(0);
  if (Contents(file) != EncodeWithLibjpeg(Photo())) throw std::runtime_error("JPEG output differs from libjpeg's");
}

BENCHMARK(BM_JPEGDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_JPEGEncode)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
#endif

std::vector<uint8_t> BMPFile(const TLinearBitmap& b) {
  TMemStream s;
  TBMPLoader().SaveToStream(s, "BMP", b);
  return Contents(s);
}

// The reference moves the same pixel bytes out of the same memory stream into a fresh image
// buffer in one call: memory-copy speed.
void BM_BMPRead(benchmark::State& State) {
  State.SetLabel("3000 x 2000, 24-bit");
  TMemStream file;
  Fill(file, BMPFile(Photo()));
  Compare(
      State,
      [&] {
        file.SetPosition(0);
        TLinearBitmap b;
        TBMPLoader().LoadFromStream(file, "BMP", b);
        benchmark::DoNotOptimize(b.Bits());
      },
      [&] {
        file.SetPosition(54);
        auto pixels = NewPixels();
        file.Read(pixels.get(), int32_t(PixelBytes()));
        benchmark::DoNotOptimize(pixels.get());
      },
      "stream_copy");
}

// Writes into memory set aside beforehand, so that both sides copy into the same place.
class TBufferSink : public TBaseStream {
public:
  explicit TBufferSink(size_t Size) : Data(Size) { CanWrite = true; }
  int32_t Write(const void* Buffer, int32_t Count) override {
    std::memcpy(Data.data() + Pos, Buffer, size_t(Count));
    Pos += size_t(Count);
    return Count;
  }
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Available() override { return 0; }
  std::vector<uint8_t> Data;
  size_t Pos = 0;
};

void BM_BMPWrite(benchmark::State& State) {
  State.SetLabel("3000 x 2000, 24-bit, into memory set aside");
  TBufferSink sink(BMPFile(Photo()).size());
  Compare(
      State,
      [&] {
        sink.Pos = 0;
        TBMPLoader().SaveToStream(sink, "BMP", Photo());
        benchmark::DoNotOptimize(sink.Data.data());
      },
      [&] {
        std::memcpy(sink.Data.data() + 54, Photo().Bits(), PixelBytes());
        benchmark::DoNotOptimize(sink.Data.data());
      },
      "memcpy");
}

BENCHMARK(BM_BMPRead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BMPWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
