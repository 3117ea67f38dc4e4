#include <gtest/gtest.h>

#include "BitStream.h"
#include "TestStreams.h"
#include "TestUtil.h"

TEST(BitStream, WritesLeastSignificantBitFirst) {
  TTestMemStream sink;
  {
    TBitStream bits(&sink);
    bits.WriteBits(5, 3);
    bits.WriteBits(33, 6);
    bits.Flush();
    EXPECT_EQ(sink.Data, (std::vector<uint8_t>{0x0D, 0x01}));
    // After a flush the next bits start a fresh byte.
    bits.WriteBits(0xABCDE, 20);
    bits.WriteBits(0x7FFFFFFF, 32);
  }
  EXPECT_EQ(sink.Data, (std::vector<uint8_t>{0x0D, 0x01, 0xDE, 0xBC, 0xFA, 0xFF, 0xFF, 0xFF, 0x07}));
}

TEST(BitStream, ReadsBitsBackAndStopsAtTheEnd) {
  TTestPipe source({0x0D, 0x01, 0xA5});
  TBitStream bits(&source);
  uint8_t v[4] = {};
  EXPECT_EQ(bits.ReadBits(v, 3), 3);
  EXPECT_EQ(v[0], 5);
  EXPECT_EQ(bits.ReadBits(v, 6), 6);
  EXPECT_EQ(v[0], 33);
  bits.Flush();  // drops the rest of the second byte
  EXPECT_EQ(bits.ReadBit(), 1);
  EXPECT_EQ(bits.ReadBits(v, 12), 7);
  EXPECT_EQ(v[0], 0xA5 >> 1);
  EXPECT_THROW_MSG(bits.ReadBit(), Exception, "Error in compressed data");
}

TEST(BitStream, TakesOnlyTheBytesItNeeds) {
  // Not seekable: one byte per source read, never one too many.
  TTestPipe pipe({1, 2, 3, 4, 5});
  TBitStream bits(&pipe);
  uint8_t v[2];
  bits.ReadBits(v, 9);
  EXPECT_EQ(pipe.Position, 2u);
  EXPECT_FALSE(pipe.StrictIO);  // off while the reader reads
  bits.Close();
  EXPECT_TRUE(pipe.StrictIO);

  // Seekable: reads ahead, and seeks back over what it did not use.
  TTestMemStream mem(std::vector<uint8_t>(100, 7));
  TBitStream ahead(&mem);
  ahead.ReadBits(v, 12);
  EXPECT_GT(mem.Position, 2);
  ahead.Close();
  EXPECT_EQ(mem.Position, 2);
}
