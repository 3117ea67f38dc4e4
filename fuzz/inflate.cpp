// The deflate reader, with zlib as the oracle: it accepts what zlib accepts, giving the same
// bytes and taking the same input bytes, and beyond that only codes that zlib refuses as
// incomplete; a pipe read in small pieces gives the same as a seekable source; and what it
// gives, the deflate writer packs so that both read it back.
#include <algorithm>
#include <string>

#include "Deflate.h"
#include "FuzzTarget.h"
#include "TestStreams.h"
#include "ZlibOracle.h"

namespace {

// Decoding stops here; such inputs are only checked for faults.
constexpr size_t OutputLimit = size_t(16) << 20;
// The writer round trip is for outputs up to this size, to keep the runs fast.
constexpr size_t RoundTripLimit = size_t(1) << 20;

struct TResult {
  bool Ended = false;  // the final block ended
  bool Capped = false;
  std::vector<uint8_t> Out;
  size_t Consumed = 0;
};

// Reads Source to its end in reads of Chunk bytes.
void ReadAll(TBaseStream& Source, int32_t Chunk, TResult& R) {
  TDeflateStream d(&Source, 0);
  FUZZ_CHECK(d.CanRead && !d.CanWrite);
  d.SetStrictIO(false);
  std::vector<uint8_t> buf(static_cast<size_t>(Chunk));
  for (;;) {
    const int32_t n = d.Read(buf.data(), Chunk);
    FUZZ_CHECK(n >= 0 && n <= Chunk);
    R.Out.insert(R.Out.end(), buf.begin(), buf.begin() + n);
    if (n < Chunk) break;
    if (R.Out.size() > OutputLimit) {
      R.Capped = true;
      return;
    }
  }
  R.Ended = true;
  d.Close();
}

TResult FromMemory(const std::vector<uint8_t>& In, int32_t Chunk) {
  TTestMemStream mem(In);
  mem.CanWrite = false;
  TResult r;
  Accepted([&] { ReadAll(mem, Chunk, r); });
  r.Consumed = size_t(mem.Position);
  return r;
}

TResult FromPipe(const std::vector<uint8_t>& In, int32_t PerRead, int32_t Chunk) {
  TTestPipe pipe(In, PerRead);
  pipe.CanWrite = false;
  TResult r;
  Accepted([&] { ReadAll(pipe, Chunk, r); });
  r.Consumed = pipe.Position;
  return r;
}

// zlib's refusals of incomplete code sets and of 31 or 32 distance codes.
bool AcceptedBeyondZlib(const std::string& Message) {
  for (const char* m : {"invalid literal/lengths set", "invalid distances set", "invalid code lengths set",
                        "too many length or distance symbols"})
    if (Message == m) return true;
  return false;
}

std::vector<uint8_t> OurDeflate(const std::vector<uint8_t>& In) {
  TTestMemStream sink;
  {
    TDeflateStream d(&sink);
    d.Write(In.data(), int32_t(In.size()));
    d.Close();
  }
  return sink.Data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> in = FuzzBytes(Data, Size);
  const TResult ours = FromMemory(in, 65536);
  if (ours.Capped) return 0;

  const TZlibInflated z = ZlibInflateRawPrefix(in);
  if (z.Ended) {
    FUZZ_CHECK(ours.Ended && ours.Out == z.Out && ours.Consumed == z.Consumed);
  } else if (ours.Ended) {
    // Beyond zlib, the reader takes incomplete codes (and up to 32 distance codes, as the
    // format allows): what zlib gave before refusing those is where ours goes on from.
    FUZZ_CHECK(AcceptedBeyondZlib(z.Message));
    FUZZ_CHECK(z.Out.size() <= ours.Out.size() && std::equal(z.Out.begin(), z.Out.end(), ours.Out.begin()));
  }

  // The same from a source that cannot seek, in other piece sizes.
  const TResult piped = FromPipe(in, 1 + int32_t(Size % 7), 1 + int32_t(Size % 1000));
  FUZZ_CHECK(piped.Ended == ours.Ended);
  if (ours.Ended) {
    FUZZ_CHECK(piped.Out == ours.Out);
    FUZZ_CHECK(piped.Consumed == ours.Consumed);
  }

  if (!ours.Ended || ours.Out.size() > RoundTripLimit) return 0;
  const std::vector<uint8_t> packed = OurDeflate(ours.Out);
  const TResult back = FromMemory(packed, 65536);
  FUZZ_CHECK(back.Ended && back.Out == ours.Out && back.Consumed == packed.size());
  std::vector<uint8_t> zback;
  FUZZ_CHECK(ZlibInflateRaw(packed, zback) && zback == ours.Out);
  return 0;
}
