// The project files' LZ77 streams. The first byte picks the parameter (3 or 4), the rest is
// compressed data: decoding it never fails, and gives the same in one read as byte by byte
// from a pipe; what it gives compresses and decodes back, taking exactly the compressed
// bytes; and the rest, taken as plain data, round trips too. (The unit tests hold the
// compressor's bytes against the reference.)
#include "CompLZ77.h"
#include "FuzzTarget.h"
#include "TestStreams.h"

namespace {

std::vector<uint8_t> Compress(const std::vector<uint8_t>& In) {
  TTestMemStream sink;
  {
    TLZ77Stream lz(&sink);
    FUZZ_CHECK(lz.Write(In.data(), int32_t(In.size())) == int32_t(In.size()));
    lz.Close();
  }
  return sink.Data;
}

// Decodes until Packed runs out, in reads of Chunk bytes from a source giving PerRead bytes
// at a time.
std::vector<uint8_t> DecodeAll(const std::vector<uint8_t>& Packed, int32_t PerRead, int32_t Chunk) {
  TTestPipe source(Packed, PerRead);
  source.CanWrite = false;
  TLZ77Stream lz(&source);
  lz.SetStrictIO(false);
  std::vector<uint8_t> out, buf(static_cast<size_t>(Chunk));
  for (;;) {
    const int32_t n = lz.Read(buf.data(), Chunk);
    FUZZ_CHECK(n >= 0 && n <= Chunk);
    out.insert(out.end(), buf.begin(), buf.begin() + n);
    if (n < Chunk) break;
  }
  FUZZ_CHECK(source.Position == Packed.size());
  return out;
}

// Exactly Expected.size() bytes decoded from Packed, which the reader must use up.
void CheckDecodes(const std::vector<uint8_t>& Packed, const std::vector<uint8_t>& Expected) {
  TTestPipe source(Packed);
  source.CanWrite = false;
  TLZ77Stream lz(&source);
  std::vector<uint8_t> out(Expected.size());
  if (!out.empty()) FUZZ_CHECK(lz.Read(out.data(), int32_t(out.size())) == int32_t(out.size()));
  FUZZ_CHECK(out == Expected);
  FUZZ_CHECK(source.Position == Packed.size());
}

// The compressor scans its whole window for every byte: longer data skip the round trip of
// what was decoded.
constexpr size_t RoundTripLimit = 8192;

void CheckRoundTrip(const std::vector<uint8_t>& Plain) {
  const std::vector<uint8_t> packed = Compress(Plain);
  CheckDecodes(packed, Plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  LZ77Parameter = Data[0] & 1 ? 3 : 4;
  const std::vector<uint8_t> rest(Data + 1, Data + Size);
  const std::vector<uint8_t> decoded = DecodeAll(rest, 1 << 20, 65536);
  FUZZ_CHECK(DecodeAll(rest, 1, 1 + int32_t(Size % 37)) == decoded);
  if (decoded.size() <= RoundTripLimit) CheckRoundTrip(decoded);
  CheckRoundTrip(rest);
  return 0;
}
