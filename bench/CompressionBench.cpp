// Deflate, inflate, LZ77 and the checksums beside zlib (or a plain reference) on the same
// inputs. The counters give both in MB/s and their speed ratio (ours / reference, above 1
// is faster), and for deflate the compressed size against zlib level 6 (size_ratio).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "../tests/TestData.h"
#include "BenchCompare.h"
#include "../tests/TestStreams.h"
#ifndef GLIM_HAVE_ZLIB
#define GLIM_HAVE_ZLIB 1  // the benchmarks always link zlib
#endif
#include "../tests/ZlibOracle.h"
#include "../tests/foundation/LZ77Reference.h"
#include "Adler32.h"
#include "BufStream.h"
#include "CRC32Stream.h"
#include "CompLZ77.h"
#include "Deflate.h"
#include "MemStream.h"

namespace {

using TBytes = std::vector<uint8_t>;

const TBytes& Input(int Kind) {
  static const TBytes text = TextBytes(4 << 20, 1);
  static const TBytes photo = PhotoBytes(1280, 960, 2);  // an uncompressed 24-bit photo
  static const TBytes random = RandomBytes(2 << 20, 3);
  return Kind == 0 ? text : Kind == 1 ? photo : random;
}

TBytes OurDeflate(const TBytes& In) {
  TTestMemStream sink;
  sink.Data.reserve(In.size() + 1024);
  TDeflateStream d(&sink);
  d.Write(In.data(), int32_t(In.size()));
  d.Close();
  return std::move(sink.Data);
}

// Piece: 0 for one call that inflates everything (zlib then keeps no window), else the
// output asked per call, as a stream reader asks (zlib keeps its window after each).
// Staged: the input arrives in pieces of 64 KB copied into an input buffer, as it must
// from a source that cannot be read in place, each piece checksummed when Crc is given.
size_t ZlibInflate(const TBytes& Packed, TBytes& Out, size_t Piece = 0, bool Staged = false, uLong* Crc = nullptr) {
  constexpr size_t StagePiece = 65536;
  static TBytes stage(StagePiece);
  z_stream z{};
  inflateInit2(&z, -15);
  size_t taken = Staged ? 0 : Packed.size();
  z.next_in = const_cast<Bytef*>(Packed.data());
  z.avail_in = uInt(taken);
  int status = Z_OK;
  for (size_t n = 0; status == Z_OK; n = z.total_out) {
    if (z.avail_in == 0 && taken < Packed.size()) {
      const size_t k = std::min(StagePiece, Packed.size() - taken);
      std::memcpy(stage.data(), Packed.data() + taken, k);
      if (Crc) *Crc = crc32(*Crc, stage.data(), uInt(k));
      taken += k;
      z.next_in = stage.data();
      z.avail_in = uInt(k);
    }
    z.next_out = Out.data() + n;
    z.avail_out = uInt(Piece ? std::min(Piece, Out.size() - n) : Out.size() - n);
    status = inflate(&z, Piece ? Z_NO_FLUSH : Z_FINISH);
  }
  if (status != Z_STREAM_END) throw std::runtime_error("zlib inflate");
  const size_t n = z.total_out;
  inflateEnd(&z);
  return n;
}

constexpr size_t ReadPiece = 65536;  // what the inflate benchmarks read per call

// Inflates through the stream in reads of 64 KB, from a seekable source or from a buffered
// stream over one that cannot seek (the inflater then reads in the buffer's look-ahead).
size_t OurInflate(TBaseStream& Source, TBytes& Out) {
  TDeflateStream d(&Source);
  d.SetStrictIO(false);
  size_t n = 0;
  for (int32_t got; (got = d.Read(Out.data() + n, int32_t(std::min(ReadPiece, Out.size() - n)))) > 0;) n += size_t(got);
  return n;
}

const char* const KindNames[] = {"text", "photo", "random"};

void BM_Deflate(benchmark::State& State) {
  const TBytes& in = Input(int(State.range(0)));
  State.SetLabel(KindNames[State.range(0)]);
  size_t ours = 0, zlib = 0;
  Compare(
      State, in.size(), [&] { ours = OurDeflate(in).size(); }, [&] { zlib = ZlibDeflateRaw(in, 6).size(); }, "zlib6");
  State.counters["size_ratio"] = double(ours) / double(zlib);
  State.counters["ours_%"] = 100.0 * double(ours) / double(in.size());
}

// Both decode zlib level 6's stream of the input, and our own. The reference is zlib asked
// for 64 KB a call, as ours is, its input copied in 64 KB at a time where ours comes from
// a source that cannot seek; zlib_one_call is zlib inflating all in one call, in place.
void BM_Inflate(benchmark::State& State) {
  const TBytes& in = Input(int(State.range(0)));
  const bool ownStream = State.range(1) != 0, seekable = State.range(2) != 0;
  State.SetLabel(std::string(KindNames[State.range(0)]) + (ownStream ? ", our stream" : ", zlib's stream") +
                 (seekable ? "" : ", buffered unseekable source"));
  const TBytes packed = ownStream ? OurDeflate(in) : ZlibDeflateRaw(in, 6);
  TBytes out(in.size());
  TTestMemStream mem(packed);
  TTestPipe pipe(packed);
  mem.CanWrite = pipe.CanWrite = false;
  Compare(
      State, in.size(),
      [&] {
        mem.Position = 0;
        pipe.Position = 0;
        if (seekable) {
          benchmark::DoNotOptimize(OurInflate(mem, out));
        } else {
          TBufferedStream buffer(-1, 0, &pipe);
          benchmark::DoNotOptimize(OurInflate(buffer, out));
        }
      },
      [&] { benchmark::DoNotOptimize(ZlibInflate(packed, out, ReadPiece, !seekable)); }, "zlib",
      [&] { benchmark::DoNotOptimize(ZlibInflate(packed, out)); }, "zlib_one_call");
}

// A chunk reader's chain: a buffered file (here in memory), a CRC stream over it, the
// inflater on top. The CRC stream cannot seek; it passes the buffer's look-ahead on. The
// reference does the same work: zlib's inflate, 64 KB a call from input copied in 64 KB at a
// time and checksummed (as the buffered file copies it), and all in one call, in place,
// with one CRC of the compressed bytes.
void BM_InflateChain(benchmark::State& State) {
  const TBytes& in = Input(int(State.range(0)));
  State.SetLabel(std::string(KindNames[State.range(0)]) + ", zlib's stream through buffered and CRC streams");
  const TBytes packed = ZlibDeflateRaw(in, 6);
  TMemStream file;
  file.Write(packed.data(), int32_t(packed.size()));
  TBytes out(in.size());
  Compare(
      State, in.size(),
      [&] {
        file.SetPosition(0);
        TBufferedStream buffer(-1, 0, &file);
        TCRC32Stream crc(&buffer);
        crc.CanWrite = false;  // as the PNG reader's data stream, which only reads
        benchmark::DoNotOptimize(OurInflate(crc, out));
        benchmark::DoNotOptimize(crc.CRC());
      },
      [&] {
        uLong crc = crc32(0, nullptr, 0);
        benchmark::DoNotOptimize(ZlibInflate(packed, out, ReadPiece, true, &crc));
        benchmark::DoNotOptimize(crc);
      },
      "zlib",
      [&] {
        benchmark::DoNotOptimize(ZlibInflate(packed, out));
        benchmark::DoNotOptimize(crc32(0, packed.data(), uInt(packed.size())));
      },
      "zlib_one_call");
}

void BM_LZ77(benchmark::State& State) {
  const bool compress = State.range(0) == 0;
  State.SetLabel(compress ? "compress, project body, n = 3" : "decompress, project body, n = 3");
  const TBytes body = ProjectBytes(1 << 20, 4);
  const TBytes packed = ReferenceLZ77Compress(body, 3);
  LZ77Parameter = 3;
  TBytes out(body.size());
  auto ours = [&] {
    if (compress) {
      TTestMemStream sink;
      TLZ77Stream lz(&sink);
      lz.Write(body.data(), int32_t(body.size()));
      lz.Close();
      benchmark::DoNotOptimize(sink.Data.data());
    } else {
      TTestMemStream source(packed);
      source.CanWrite = false;
      TLZ77Stream lz(&source);
      lz.Read(out.data(), int32_t(out.size()));
    }
  };
  // The reference decoder: the format read nibble by nibble, indices taken modulo W.
  auto reference = [&] {
    if (compress) {
      benchmark::DoNotOptimize(ReferenceLZ77Compress(body, 3).data());
      return;
    }
    std::vector<uint8_t> window(512, 0);
    size_t nib = 0, o = 0, wpos = 0;
    auto nibble = [&] { const uint8_t b = packed[nib >> 1]; return uint32_t((nib++ & 1) ? b >> 4 : b & 15); };
    auto field = [&] { const uint32_t lo = nibble(); return lo | nibble() << 4; };
    auto put = [&](uint8_t b) { wpos = (wpos + 1) % 512; window[wpos] = b; out[o++] = b; };
    while (o < out.size()) {
      const uint32_t h = field();
      if ((h & 7) == 0) {
        for (uint32_t i = 0, c = (h >> 3) + 1; i < c && o < out.size(); ++i) put(uint8_t(field()));
      } else {
        const uint32_t p = (h >> 3) << 4 | nibble(), len = (h & 7) + 1;
        uint8_t copy[8];
        for (uint32_t i = 0; i < len; ++i) copy[i] = window[(p + i) % 512];
        for (uint32_t i = 0; i < len && o < out.size(); ++i) put(copy[i]);
      }
    }
  };
  Compare(State, body.size(), ours, reference, "plain");
}

void BM_Checksum(benchmark::State& State) {
  const bool crc = State.range(0) == 0;
  State.SetLabel(crc ? "CRC-32" : "Adler-32");
  const TBytes& in = Input(2);
  Compare(
      State, in.size(),
      [&] {
        if (crc) {
          benchmark::DoNotOptimize(UpdateCRC32(0xFFFFFFFFu, in.data(), in.size()));
        } else {
          TAdler32 s;
          Adler32Init(s);
          Adler32Update(s, in.data(), int32_t(in.size()));
          benchmark::DoNotOptimize(s);
        }
      },
      [&] {
        if (crc)
          benchmark::DoNotOptimize(crc32(0, in.data(), uInt(in.size())));
        else
          benchmark::DoNotOptimize(adler32(1, in.data(), uInt(in.size())));
      },
      "zlib");
}

}  // namespace

BENCHMARK(BM_Deflate)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1}})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateChain)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LZ77)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checksum)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
