#include <gtest/gtest.h>

#include "CompLZ77.h"
#include "LZ77Reference.h"
#include "TestData.h"
#include "TestStreams.h"
#include "TestUtil.h"

namespace {

// Sets LZ77Parameter for one scope.
struct TParameter {
  explicit TParameter(int32_t N) : Old(LZ77Parameter) { LZ77Parameter = N; }
  ~TParameter() { LZ77Parameter = Old; }
  int32_t Old;
};

std::vector<uint8_t> Compress(const std::vector<uint8_t>& In, int32_t N, size_t Chunk = SIZE_MAX) {
  TParameter param(N);
  TTestMemStream sink;
  TLZ77Stream lz(&sink);
  EXPECT_TRUE(lz.CanWrite);
  for (size_t i = 0; i < In.size(); i += Chunk) {
    const int32_t n = int32_t(std::min(Chunk, In.size() - i));
    EXPECT_EQ(lz.Write(In.data() + i, n), n);
  }
  lz.Close();
  return sink.Data;
}

// From a source that hands out at most PerRead bytes a read.
std::vector<uint8_t> Decompress(const std::vector<uint8_t>& Packed, int32_t N, size_t Size, size_t Chunk = SIZE_MAX,
                                int32_t PerRead = 1 << 30) {
  TParameter param(N);
  TTestPipe source(Packed, PerRead);
  source.CanWrite = false;
  source.StrictIO = false;  // a short read is no error here, only a read of none the end
  TLZ77Stream lz(&source);
  EXPECT_TRUE(lz.CanRead);
  std::vector<uint8_t> out(Size);
  for (size_t i = 0; i < Size; i += Chunk) {
    const int32_t n = int32_t(std::min(Chunk, Size - i));
    EXPECT_EQ(lz.Read(out.data() + i, n), n);
  }
  // The reader took exactly the compressed bytes.
  EXPECT_EQ(source.Position, Packed.size());
  return out;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> List) { return std::vector<uint8_t>(List.begin(), List.end()); }

}  // namespace

TEST(LZ77Stream, FormatExamples) {
  const std::vector<uint8_t> abc = Bytes({0x61, 0x62, 0x63, 0x61, 0x62, 0x63, 0x61, 0x62, 0x63, 0x61, 0x62, 0x63});
  std::vector<uint8_t> count40, runs3 = {0xF8}, runs4 = {0xF0};
  for (int i = 1; i <= 40; ++i) count40.push_back(uint8_t(i));
  for (int i = 1; i <= 40; ++i) {
    runs3.push_back(uint8_t(i));
    runs4.push_back(uint8_t(i));
    if (i == 32) runs3.push_back(0x38);
    if (i == 16) runs4.push_back(0xF0);
    if (i == 32) runs4.push_back(0x70);
  }
  struct TCase {
    int32_t N;
    std::vector<uint8_t> In, Out;
  };
  const TCase cases[] = {
      {3, abc, Bytes({0x10, 0x61, 0x62, 0x63, 0x02, 0x41, 0x10, 0x00, 0x63})},
      {4, abc, Bytes({0x20, 0x61, 0x62, 0x63, 0x02, 0x41, 0x10, 0x00, 0x63})},
      {3, std::vector<uint8_t>(10, 0x61), Bytes({0x08, 0x61, 0x61, 0x01, 0x31, 0x10, 0x08, 0x61, 0x61})},
      {4, std::vector<uint8_t>(10, 0x61), Bytes({0x10, 0x61, 0x61, 0x01, 0x31, 0x10, 0x10, 0x61, 0x61})},
      {3, std::vector<uint8_t>(4, 0), Bytes({0x02, 0x00, 0x00, 0x00})},
      {4, std::vector<uint8_t>(4, 0), Bytes({0x02, 0x00, 0x00, 0x00})},
      {3, {}, {}},
      {3, count40, runs3},
      {4, count40, runs4},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Compress(c.In, c.N), c.Out) << "n = " << c.N << ", " << c.In.size() << " bytes";
    EXPECT_EQ(ReferenceLZ77Compress(c.In, c.N), c.Out);
    EXPECT_EQ(Decompress(c.Out, c.N, c.In.size()), c.In);
  }
}

TEST(LZ77Stream, MatchesTheReferenceAndRoundTrips) {
  for (int32_t n : {3, 4}) {
    const size_t a = size_t(1) << n, w = size_t(16) << (8 - n);
    std::vector<std::vector<uint8_t>> inputs;
    for (size_t size : {size_t(1), a - 1, a, a + 1, w - 1, w, w + 1, size_t(5000)}) inputs.push_back(RandomBytes(size, uint32_t(size)));
    inputs.push_back(TextBytes(20000, 1));
    inputs.push_back(ProjectBytes(20000, 2));
    inputs.push_back(std::vector<uint8_t>(3000, 0x55));
    for (const std::vector<uint8_t>& in : inputs) {
      const std::vector<uint8_t> expected = ReferenceLZ77Compress(in, n);
      for (size_t chunk : {size_t(1), size_t(7), size_t(16), SIZE_MAX}) EXPECT_EQ(Compress(in, n, chunk), expected);
      for (size_t chunk : {size_t(1), size_t(13), SIZE_MAX}) EXPECT_EQ(Decompress(expected, n, in.size(), chunk), in);
      // Literal runs arrive whole from a pipe that hands out a few bytes at a time.
      EXPECT_EQ(Decompress(expected, n, in.size(), SIZE_MAX, 3), in);
    }
  }
}

TEST(LZ77Stream, FlushStartsAFreshByteAndDestroyingFlushes) {
  TParameter param(3);
  TTestMemStream sink;
  {
    TLZ77Stream lz(&sink);
    lz.Write("abcabcabcabc", 12);
    lz.Flush();
    EXPECT_EQ(sink.Data, Bytes({0x10, 0x61, 0x62, 0x63, 0x02, 0x41, 0x10, 0x00, 0x63}));
    lz.Write("ab", 2);
  }  // not closed: the destructor still writes what was held
  EXPECT_EQ(sink.Data.size(), 9u + 1u + 2u);
  TTestMemStream source(sink.Data);
  source.CanWrite = false;
  TLZ77Stream in(&source);
  std::vector<uint8_t> out(14);
  EXPECT_EQ(in.Read(out.data(), 12), 12);
  in.Flush();
  EXPECT_EQ(in.Read(out.data() + 12, 2), 2);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcabcabcabcab");
}

TEST(LZ77Stream, Errors) {
  for (int32_t bad : {2, 5}) {
    TParameter param(bad);
    TTestMemStream sink;
    EXPECT_THROW_MSG(TLZ77Stream lz(&sink), EBadFormat, "Bad compression parameters");
  }
  TParameter param(3);
  TTestMemStream sink;
  TLZ77Stream writer(&sink);
  uint8_t buf[4];
  EXPECT_THROW_MSG(writer.Read(buf, 4), EInOutError, "Cannot read from stream");
  TTestPipe source({0x10, 0x61});
  source.CanWrite = false;
  TLZ77Stream reader(&source);
  EXPECT_THROW_MSG(reader.Write(buf, 4), EInOutError, "Stream not open for write");
  // Past the end of the data, the source decides: a strict one raises, else a short read.
  EXPECT_THROW_MSG(reader.Read(buf, 4), EInOutError, "Read less than expected");

  // A sink that takes only 3 bytes.
  const std::vector<uint8_t> data = RandomBytes(64, 9);
  for (bool strict : {true, false}) {
    TTestPipe full;
    full.WriteLimit = 3;
    full.StrictIO = false;
    TLZ77Stream lz(&full);
    lz.StrictIO = strict;
    if (strict) {
      EXPECT_THROW_MSG(lz.Write(data.data(), 64), EInOutError, "Error writing to stream");
    } else {
      const int32_t n = lz.Write(data.data(), 64);
      EXPECT_GT(n, 0);
      EXPECT_LT(n, 64);
    }
    EXPECT_THROW_MSG(lz.Close(), EInOutError, "Error writing to stream");
  }
}
