#include <gtest/gtest.h>

#include <cstring>

#include "Adler32.h"
#include "CRC32Stream.h"
#include "TestData.h"
#include "TestStreams.h"
#include "ZlibOracle.h"

namespace {

uint32_t BitwiseCRC(const std::vector<uint8_t>& Data) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : Data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

}  // namespace

TEST(CRC32Stream, CheckValueAndIndependentChunks) {
  TTestMemStream sink;
  TCRC32Stream crc(&sink);
  EXPECT_TRUE(crc.CanRead && crc.CanWrite);
  EXPECT_EQ(crc.Write("123456789", 9), 9);
  EXPECT_EQ(crc.CRC(), 0xCBF43926u);
  crc.ResetCRC();
  crc.Write("123456789", 9);
  EXPECT_EQ(crc.CRC(), 0xCBF43926u);
  EXPECT_EQ(sink.Data.size(), 18u);

  // Reading folds in only the bytes that arrived.
  TTestMemStream source(std::vector<uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  source.SetStrictIO(false);
  TCRC32Stream in(&source);
  uint8_t buf[20];
  EXPECT_EQ(in.Read(buf, 20), 9);
  EXPECT_EQ(in.CRC(), 0xCBF43926u);
}

TEST(CRC32Stream, EveryLengthAndAlignmentMatchesTheBitwiseDefinition) {
  // Lengths around the 16- and 64-byte steps of both ways to fold (tables, and carry-less
  // multiplication on processors that have it, from 64 bytes on).
  const std::vector<uint8_t> data = RandomBytes(5000, 7);
  for (size_t start = 0; start < 9; ++start)
    for (size_t len : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 255, 291, 1000, 4099}) {
      const std::vector<uint8_t> part(data.begin() + start, data.begin() + start + len);
      EXPECT_EQ(~UpdateCRC32(0xFFFFFFFFu, part.data(), part.size()), BitwiseCRC(part)) << start << " " << len;
    }
}

TEST(Adler32, EmptyValueIsStoredBigEndian) {
  TAdler32 s;
  Adler32Init(s);
  const uint32_t v = Adler32Value(s);
  uint8_t bytes[4];
  std::memcpy(bytes, &v, 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0, 0, 0, 1}));
}

TEST(Adler32, LongRunsMatchTheDefinition) {
  // All 0xFF is the worst case for the deferred reduction.
  for (const std::vector<uint8_t>& data : {RandomBytes(100000, 3), std::vector<uint8_t>(20000, 0xFF)}) {
    uint32_t a = 1, b = 0;
    for (uint8_t x : data) {
      a = (a + x) % 65521;
      b = (b + a) % 65521;
    }
    TAdler32 bulk, bytewise;
    Adler32Init(bulk);
    Adler32Init(bytewise);
    Adler32Update(bulk, data.data(), 5551);
    Adler32Update(bulk, data.data() + 5551, int32_t(data.size() - 5551));
    for (uint8_t x : data) Adler32UpdateByte(bytewise, x);
    EXPECT_EQ(bulk.A, a);
    EXPECT_EQ(bulk.B, b);
    EXPECT_EQ(bytewise.A, a);
    EXPECT_EQ(bytewise.B, b);
    uint8_t stored[4];
    const uint32_t v = Adler32Value(bulk);
    std::memcpy(stored, &v, 4);
    const uint32_t expected = b << 16 | a;
    EXPECT_EQ(uint32_t(stored[0]) << 24 | stored[1] << 16 | stored[2] << 8 | stored[3], expected);
#if GLIM_HAVE_ZLIB
    EXPECT_EQ(adler32(1, data.data(), uInt(data.size())), expected);
#endif
  }
}
