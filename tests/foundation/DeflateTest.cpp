#include <gtest/gtest.h>

#include <functional>

#include "BufStream.h"
#include "CRC32Stream.h"
#include "Deflate.h"
#include "MemStream.h"
#include "DeflateReference.h"
#include "TestData.h"
#include "TestStreams.h"
#include "TestUtil.h"
#include "ZlibOracle.h"

namespace {

const char* const DataError = "Error in compressed data";

std::vector<uint8_t> Bytes(std::initializer_list<int> List) { return std::vector<uint8_t>(List.begin(), List.end()); }

// Compresses In in writes of Chunk bytes, with a flush after every write when asked.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& In, size_t Chunk = SIZE_MAX, bool FlushEach = false) {
  TTestMemStream sink;
  TDeflateStream d(&sink);
  EXPECT_TRUE(d.CanWrite && !d.CanRead);
  for (size_t i = 0; i < In.size(); i += Chunk) {
    const int32_t n = int32_t(std::min(Chunk, In.size() - i));
    EXPECT_EQ(d.Write(In.data() + i, n), n);
    if (FlushEach) d.Flush();
  }
  d.Close();
  return sink.Data;
}

std::vector<uint8_t> ReferenceDeflate(const std::vector<uint8_t>& In, size_t Chunk = SIZE_MAX, bool FlushEach = false) {
  TReferenceDeflater ref;
  for (size_t i = 0; i < In.size(); i += Chunk) {
    ref.Write(In.data() + i, int32_t(std::min(Chunk, In.size() - i)));
    if (FlushEach) ref.Flush();
  }
  return ref.Close();
}

// Decompresses until the end of the stream, in reads of Chunk bytes, from a seekable
// source or from one that cannot seek and hands out at most PerRead bytes a read.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& Packed, bool Seekable = true, size_t Chunk = 65536,
                             int32_t PerRead = 1 << 30) {
  TTestMemStream mem(Packed);
  TTestPipe pipe(Packed, PerRead);
  TBaseStream& source = Seekable ? static_cast<TBaseStream&>(mem) : pipe;
  source.CanWrite = false;
  TDeflateStream d(&source);
  EXPECT_TRUE(d.CanRead && !d.CanWrite);
  d.SetStrictIO(false);
  std::vector<uint8_t> out, buf(Chunk);
  for (;;) {
    const int32_t n = d.Read(buf.data(), int32_t(Chunk));
    out.insert(out.end(), buf.begin(), buf.begin() + n);
    if (n == 0) break;
  }
  d.Close();
  return out;
}

// The tokens of dynamic blocks, decoded bit by bit through the Huffman trees.
struct TToken {
  int32_t Literal = -1, Length = 0, Dist = 0;
  bool operator==(const TToken&) const = default;
};
TToken Lit(int32_t B) { return {B, 0, 0}; }
TToken Match(int32_t L, int32_t D) { return {-1, L, D}; }

std::vector<TToken> DecodeTokens(const std::vector<uint8_t>& Packed, int32_t* Blocks = nullptr) {
  static const uint16_t lenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const uint16_t distBase[30] = {1,   2,   3,   4,   5,    7,    9,    13,   17,   25,   33,   49,    65,    97,    129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  TTestMemStream mem(Packed);
  THuffmanBitStream in(&mem);
  auto bits = [&](int32_t n) {
    uint32_t v = 0;
    for (int32_t i = 0; i < n; ++i) v |= uint32_t(in.ReadBit()) << i;
    return v;
  };
  std::vector<TToken> tokens;
  int32_t blocks = 0;
  for (bool final = false; !final; ++blocks) {
    final = bits(1);
    EXPECT_EQ(bits(2), 2u);
    const uint32_t hlit = bits(5) + 257, hdist = bits(5) + 1, hclen = bits(4) + 4;
    uint8_t cl[19] = {};
    for (uint32_t i = 0; i < hclen; ++i) cl[order[i]] = uint8_t(bits(3));
    THuffmanTree clTree, litTree, distTree;
    InitHuffmanTree(clTree, 19);
    InitHuffmanTree(litTree, 288);
    InitHuffmanTree(distTree, 32);
    EXPECT_TRUE(BuildHuffmanTreeFromLengths(clTree, cl, 7));
    std::vector<uint8_t> lengths;
    while (lengths.size() < hlit + hdist) {
      const uint32_t sym = in.ReadSymbol(clTree);
      if (sym < 16) lengths.push_back(uint8_t(sym));
      if (sym == 16) lengths.insert(lengths.end(), 3 + bits(2), lengths.back());
      if (sym == 17) lengths.insert(lengths.end(), 3 + bits(3), 0);
      if (sym == 18) lengths.insert(lengths.end(), 11 + bits(7), 0);
    }
    std::vector<uint8_t> lit(lengths.begin(), lengths.begin() + hlit), dist(lengths.begin() + hlit, lengths.end());
    lit.resize(288);
    dist.resize(32);
    EXPECT_TRUE(BuildHuffmanTreeFromLengths(litTree, lit.data(), 15));
    EXPECT_TRUE(BuildHuffmanTreeFromLengths(distTree, dist.data(), 15));
    for (;;) {
      const uint32_t sym = in.ReadSymbol(litTree);
      if (sym < 256) {
        tokens.push_back(Lit(int32_t(sym)));
        continue;
      }
      if (sym == 256) break;
      const uint32_t ls = sym - 257;
      const uint32_t len = lenBase[ls] + bits(ls < 8 || ls == 28 ? 0 : int32_t((ls - 4) / 4));
      const uint32_t ds = in.ReadSymbol(distTree);
      const uint32_t d = distBase[ds] + bits(ds < 4 ? 0 : int32_t(ds / 2 - 1));
      tokens.push_back(Match(int32_t(len), int32_t(d)));
    }
  }
  if (Blocks) *Blocks = blocks;
  return tokens;
}

// Builds deflate streams bit by bit: stored and fixed-code blocks, and raw codes for the
// damaged ones.
class TStreamBuilder {
public:
  TStreamBuilder() : Bits(&Sink) { MakeFixedLiteralCodes(Fixed); }
  TStreamBuilder& Put(uint32_t Value, int32_t Count) {
    Bits.WriteBits(Value, Count);
    return *this;
  }
  TStreamBuilder& Stored(const std::vector<uint8_t>& Data, bool Final) {
    Put(Final, 1).Put(0, 2);
    Bits.Flush();
    Put(uint32_t(Data.size()), 16).Put(~uint32_t(Data.size()) & 0xFFFF, 16);
    for (uint8_t b : Data) Put(b, 8);
    return *this;
  }
  TStreamBuilder& FixedHeader(bool Final) { return Put(Final, 1).Put(1, 2); }
  TStreamBuilder& Symbol(uint32_t Sym) { return Put(Fixed.Codes[Sym].Code, int32_t(Fixed.Codes[Sym].Length)); }
  // A fixed-code distance symbol, written first bit first.
  TStreamBuilder& DistSymbol(uint32_t Sym) {
    uint32_t r = 0;
    for (int i = 0; i < 5; ++i) r |= ((Sym >> i) & 1) << (4 - i);
    return Put(r, 5);
  }
  std::vector<uint8_t> Done() {
    Bits.Flush();
    return Sink.Data;
  }

private:
  TTestMemStream Sink;
  TBitStream Bits;
  THuffmanCodeTable Fixed;
};

void ExpectDataError(const std::vector<uint8_t>& Packed, const std::string& Why) {
  for (bool seekable : {true, false}) {
    try {
      Inflate(Packed, seekable);
      ADD_FAILURE() << Why << ": no error";
    } catch (const EInOutError& e) {
      ADD_FAILURE() << Why << ": " << e.what();
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), DataError) << Why;
    }
  }
}

}  // namespace

// ---- Writer -------------------------------------------------------------------------------

TEST(DeflateWriter, ExactBytesOfTheSmallestStreams) {
  EXPECT_EQ(Deflate({}), Bytes({0x05, 0xC0, 0x81, 0x08, 0x00, 0x00, 0x00, 0x00, 0x20, 0x7F, 0xEB, 0x03}));
  EXPECT_EQ(Deflate({0x61}), Bytes({0x05, 0xC0, 0x81, 0x08, 0x00, 0x00, 0x00, 0x00, 0x20, 0xD6, 0xFD, 0x25, 0x4E}));
}

TEST(DeflateWriter, GreedyTokens) {
  std::vector<uint8_t> ab, run = Bytes({'x', 'y', 'z'});
  for (int i = 0; i < 10; ++i) ab.insert(ab.end(), {0x61, 0x62});
  run.insert(run.end(), 300, 0x61);
  struct TCase {
    std::vector<uint8_t> In;
    std::vector<TToken> Tokens;
  };
  const TCase cases[] = {
      {std::vector<uint8_t>(10, 0x61), {Lit(0x61), Lit(0x61), Match(8, 2)}},
      {ab, {Lit(0x61), Lit(0x62), Match(18, 2)}},
      {run, {Lit('x'), Lit('y'), Lit('z'), Lit(0x61), Lit(0x61), Match(258, 2), Match(40, 2)}},
      // Equal lengths: the nearest wins.
      {Bytes({1, 2, 3, 9, 1, 2, 3, 8, 1, 2, 3, 7}), {Lit(1), Lit(2), Lit(3), Lit(9), Match(3, 4), Lit(8), Match(3, 4), Lit(7)}},
  };
  for (const TCase& c : cases) EXPECT_EQ(DecodeTokens(Deflate(c.In)), c.Tokens);
}

// Below the minimum match length, matches become literals; longer ones stay.
TEST(DeflateWriter, MinimumMatchLength) {
  const std::vector<uint8_t> in = Bytes({1, 2, 3, 9, 1, 2, 3, 8, 5, 5, 5, 5, 5, 5, 5, 5});
  TTestMemStream sink;
  TDeflateStream d(&sink, 1, 6);
  d.Write(in.data(), int32_t(in.size()));
  d.Close();
  EXPECT_EQ(DecodeTokens(sink.Data), (std::vector<TToken>{Lit(1), Lit(2), Lit(3), Lit(9), Lit(1), Lit(2), Lit(3), Lit(8),
                                                          Lit(5), Lit(5), Match(6, 2)}));
  EXPECT_EQ(Inflate(sink.Data), in);
}

TEST(DeflateWriter, SameBytesAsTheReferenceWhateverTheWrites) {
  std::vector<uint8_t> mixed = TextBytes(60000, 4);
  const std::vector<uint8_t> noise = RandomBytes(40000, 5);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  mixed.insert(mixed.end(), 70000, 0);
  const std::vector<std::vector<uint8_t>> inputs = {RandomBytes(100000, 1), TextBytes(300000, 2),
                                                    PhotoBytes(300, 200, 3), mixed, std::vector<uint8_t>(3, 7)};
  for (const std::vector<uint8_t>& in : inputs) {
    const std::vector<uint8_t> expected = ReferenceDeflate(in);
    for (size_t chunk : {size_t(1000), size_t(65543), SIZE_MAX}) EXPECT_EQ(Deflate(in, chunk), expected) << in.size();
    EXPECT_EQ(Deflate(in, 40000, true), ReferenceDeflate(in, 40000, true)) << in.size();
  }
  // Flushes that leave one or two bytes for the end of a block, the first ones included.
  const std::vector<uint8_t> small = TextBytes(5000, 7);
  for (size_t chunk : {size_t(1), size_t(2), size_t(259)})
    EXPECT_EQ(Deflate(small, chunk, true), ReferenceDeflate(small, chunk, true)) << chunk;
  EXPECT_EQ(Deflate(TextBytes(3000, 6), 1), ReferenceDeflate(TextBytes(3000, 6)));
}

// Sizes around the matcher's limits: 258 bytes of look-ahead, the 32 KB reach, the 64 KB
// ring the format's window suggests, and the input buffer's 128 KB.
TEST(DeflateWriter, RoundTripsAtTheWindowEdges) {
  const std::vector<uint8_t> text = TextBytes(140000, 27), noise = RandomBytes(140000, 28);
  for (size_t size : {0, 1, 2, 3, 257, 258, 259, 32767, 32768, 32769, 65535, 65536, 65537, 131071, 131072, 131073}) {
    for (const std::vector<uint8_t>* source : {&text, &noise}) {
      const std::vector<uint8_t> in(source->begin(), source->begin() + size);
      const std::vector<uint8_t> packed = Deflate(in);
      EXPECT_EQ(packed, ReferenceDeflate(in)) << size;
      EXPECT_EQ(Inflate(packed, size % 2 == 0), in) << size;
#if GLIM_HAVE_ZLIB
      std::vector<uint8_t> out;
      EXPECT_TRUE(ZlibInflateRaw(packed, out) && out == in) << size;
#endif
    }
  }
}

TEST(DeflateWriter, BlocksEndAfterTheTokenLimit) {
  int32_t blocks = 0;
  const std::vector<uint8_t> in = RandomBytes(200000, 8);
  DecodeTokens(Deflate(in), &blocks);
  EXPECT_EQ(blocks, 4);  // 65,527 tokens per block, nearly all literals
  // A flush after every write: extra non-final blocks, then an empty final one.
  DecodeTokens(Deflate(TextBytes(1000, 9), 100, true), &blocks);
  EXPECT_EQ(blocks, 11);
}

TEST(DeflateWriter, StreamsInflateWithZlib) {
#if GLIM_HAVE_ZLIB
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>& in :
       {std::vector<uint8_t>(), RandomBytes(1, 1), TextBytes(2000000, 10), PhotoBytes(640, 480, 11), RandomBytes(300000, 12)}) {
    ASSERT_TRUE(ZlibInflateRaw(Deflate(in), out)) << in.size();
    EXPECT_EQ(out, in);
    ASSERT_TRUE(ZlibInflateRaw(Deflate(in, 77777, true), out));
    EXPECT_EQ(out, in);
  }
#else
  GTEST_SKIP() << "zlib is linked into the host tree only";
#endif
}

// Past 8 MB the distances to never-used keys no longer fit 32 bits; positions first seen
// there must still end the search.
TEST(DeflateWriter, PastEightMegabytes) {
  std::vector<uint8_t> in = RandomBytes(8700000, 13);
  for (size_t i = 0; i < 8500000; ++i) in[i] &= 0x7F;
  const std::vector<uint8_t> packed = Deflate(in, 1 << 20);
  EXPECT_EQ(Inflate(packed), in);
#if GLIM_HAVE_ZLIB
  std::vector<uint8_t> out;
  ASSERT_TRUE(ZlibInflateRaw(packed, out));
  EXPECT_EQ(out, in);
#endif
}

TEST(DeflateWriter, CloseAndErrors) {
  // Destroyed without Close: the final block is still written.
  TTestMemStream sink;
  { TDeflateStream d(&sink); }
  EXPECT_EQ(sink.Data, Deflate({}));

  TTestMemStream readOnly(Bytes({1, 2}));
  readOnly.CanWrite = false;
  TDeflateStream notWriting(&readOnly, 1);
  EXPECT_FALSE(notWriting.CanRead || notWriting.CanWrite);
  EXPECT_THROW_MSG(notWriting.Write("a", 1), EInOutError, "Stream not open for write");

  TTestMemStream both;
  TDeflateStream writer(&both);
  uint8_t b;
  EXPECT_THROW_MSG(writer.Read(&b, 1), EInOutError, "Cannot read from stream");
  EXPECT_EQ(writer.Available(), 0);
  writer.Close();
  EXPECT_THROW_MSG(writer.Write("a", 1), EInOutError, "Stream not open for write");

  TTestPipe full;
  full.StrictIO = false;
  full.WriteLimit = 5;
  TDeflateStream d(&full);
  const std::vector<uint8_t> data = RandomBytes(1000, 14);
  d.Write(data.data(), 1000);
  EXPECT_THROW_MSG(d.Close(), EInOutError, "Error writing to stream");
}

// ---- Reader -------------------------------------------------------------------------------

TEST(DeflateReader, ReadsOwnStreamsInAnyReadSize) {
  const std::vector<uint8_t> in = TextBytes(200000, 15);
  const std::vector<uint8_t> packed = Deflate(in, SIZE_MAX);
  for (bool seekable : {true, false})
    for (size_t chunk : {size_t(1), size_t(255), size_t(100000)}) EXPECT_EQ(Inflate(packed, seekable, chunk), in);
  EXPECT_EQ(Inflate(Deflate({})), std::vector<uint8_t>());
}

TEST(DeflateReader, ReadsZlibStreams) {
#if GLIM_HAVE_ZLIB
  const std::vector<std::vector<uint8_t>> inputs = {TextBytes(300000, 16), PhotoBytes(400, 300, 17), RandomBytes(100000, 18),
                                                    std::vector<uint8_t>(100000, 3), RandomBytes(1, 19), {}};
  struct TCase {
    int Level, Strategy;
  };
  const TCase cases[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY}, {9, Z_DEFAULT_STRATEGY},
                         {6, Z_FIXED}, {6, Z_HUFFMAN_ONLY}, {6, Z_RLE}};
  for (const TCase& c : cases)
    for (const std::vector<uint8_t>& in : inputs) {
      const std::vector<uint8_t> packed = ZlibDeflateRaw(in, c.Level, c.Strategy);
      EXPECT_EQ(Inflate(packed, true), in) << c.Level << " " << c.Strategy << " " << in.size();
      EXPECT_EQ(Inflate(packed, false, 4096), in) << c.Level << " " << c.Strategy << " " << in.size();
    }
#else
  GTEST_SKIP() << "zlib is linked into the host tree only";
#endif
}

TEST(DeflateReader, StoredAndFixedBlocks) {
  // An empty stored block, stored blocks that pass the 64 KB mark, and a fixed-code block
  // that starts with a match reaching back into them: 30000 bytes, or the farthest a match
  // can, 32 KB, from the end of one long stored block.
  const std::vector<uint8_t> a = RandomBytes(65535, 20), b = RandomBytes(10000, 21);
  struct TCase {
    std::vector<std::vector<uint8_t>> Stored;
    int32_t Distance;
  };
  for (const TCase& c : {TCase{{{}, a, b}, 30000}, TCase{{a}, 32768}}) {
    TStreamBuilder s;
    std::vector<uint8_t> expected;
    for (const std::vector<uint8_t>& block : c.Stored) {
      s.Stored(block, false);
      expected.insert(expected.end(), block.begin(), block.end());
    }
    s.FixedHeader(true);
    s.Symbol(284).Put(31, 5);                      // length 227 + 31 = 258
    s.DistSymbol(29).Put(c.Distance - 24577, 13);  // distances 24577 and up
    s.Symbol(256);
    const std::vector<uint8_t> packed = s.Done();
    for (int i = 0; i < 258; ++i) expected.push_back(expected[expected.size() - size_t(c.Distance)]);
    // Reads of one byte, of 1000, of 40000 and one read of all: the window takes the stored
    // bytes a match may reach at the end of a read or before the coded block within it.
    for (bool seekable : {true, false})
      for (int32_t chunk : {1, 1000, 40000, 1 << 20})
        EXPECT_EQ(Inflate(packed, seekable, chunk), expected) << chunk << " " << c.Distance;
    // A pipe that hands out a few bytes at a time ends no stored block early.
    EXPECT_EQ(Inflate(packed, false, 1000, 3), expected);
  }
}

TEST(DeflateReader, LeavesTheSourceJustAfterTheCompressedData) {
  const std::vector<uint8_t> in = TextBytes(100000, 22);
  std::vector<uint8_t> packed = Deflate(in);
  const size_t size = packed.size();
  packed.insert(packed.end(), {'T', 'A', 'I', 'L'});
  TTestMemStream mem(packed);
  TTestPipe pipe(packed);
  for (TBaseStream* source : {static_cast<TBaseStream*>(&mem), static_cast<TBaseStream*>(&pipe)}) {
    source->CanWrite = false;
    TDeflateStream d(source);
    std::vector<uint8_t> out(in.size());
    EXPECT_EQ(d.Read(out.data(), int32_t(out.size())), int32_t(out.size()));
    EXPECT_EQ(out, in);
    EXPECT_GT(d.Available(), 0);  // the end of the final block is not read yet
    uint8_t more;
    EXPECT_THROW_MSG(d.Read(&more, 1), EInOutError, "Read less than expected");
    EXPECT_EQ(d.Available(), 0);
    d.SetStrictIO(false);
    EXPECT_EQ(d.Read(&more, 1), 0);
    uint8_t tail[4];
    EXPECT_EQ(source->Read(tail, 4), 4);  // the source is strict again
    EXPECT_EQ(std::string(tail, tail + 4), "TAIL");
  }
  EXPECT_EQ(size_t(mem.Position), size + 4);
  EXPECT_EQ(pipe.Position, size + 4);

  // Closed early, a seekable source gets back what was read ahead.
  TTestMemStream early(packed);
  early.CanWrite = false;
  TDeflateStream d(&early);
  uint8_t buf[100];
  d.Read(buf, 100);
  d.Close();
  EXPECT_LT(size_t(early.Position), size / 2);
}

// The PNG reader's chain: a buffered file, a CRC over everything, the inflater, and the
// zlib trailer read from the CRC stream afterwards.
TEST(DeflateReader, WithTheProgramsStreams) {
  const std::vector<uint8_t> in = PhotoBytes(300, 200, 26);
  std::vector<uint8_t> packed = Deflate(in);
  packed.insert(packed.end(), {1, 2, 3, 4});
  TMemStream file;
  file.Write(packed.data(), int32_t(packed.size()));
  for (bool buffered : {true, false}) {
    file.SetPosition(0);
    TBufferedStream buffer(-1, 0, &file);
    TCRC32Stream crc(buffered ? static_cast<TBaseStream*>(&buffer) : &file);
    {
      TDeflateStream inflater(&crc, 0);
      std::vector<uint8_t> out(in.size());
      EXPECT_EQ(inflater.Read(out.data(), int32_t(out.size())), int32_t(out.size()));
      EXPECT_EQ(out, in);
      EXPECT_FALSE(buffer.StrictIO && buffered);
      inflater.SetStrictIO(false);
      EXPECT_EQ(inflater.Read(out.data(), 1), 0);  // reads the end of the final block
    }
    EXPECT_TRUE(crc.StrictIO);
    uint8_t trailer[4];
    EXPECT_EQ(crc.Read(trailer, 4), 4);
    EXPECT_EQ(std::vector<uint8_t>(trailer, trailer + 4), Bytes({1, 2, 3, 4}));
    EXPECT_EQ(crc.CRC(), ~UpdateCRC32(0xFFFFFFFFu, packed.data(), packed.size()));
  }
}

// Chains with look-ahead (a buffered stream over a source that cannot seek, with or without
// a CRC stream on top): the reader reads in the buffer and consumes only what it used, so
// whatever follows the deflate data, or nothing, is next in the chain; the CRC covers
// exactly the compressed bytes. Buffers too small for look-ahead fall back to single bytes.
TEST(DeflateReader, LookAheadChainsEndJustAfterTheData) {
  const std::vector<uint8_t> text = TextBytes(150000, 27), stored = RandomBytes(70000, 28);
  TStreamBuilder s;  // stored blocks (the reader copies them straight), then a fixed block
  s.Stored(std::vector<uint8_t>(stored.begin(), stored.begin() + 65535), false)
      .Stored(std::vector<uint8_t>(stored.begin() + 65535, stored.end()), false)
      .FixedHeader(true)
      .Symbol('!')
      .Symbol(256);
  std::vector<uint8_t> storedOut = stored;
  storedOut.push_back('!');
  struct TData {
    std::vector<uint8_t> Packed, Plain;
  };
  const TData data[] = {{Deflate(text), text}, {s.Done(), storedOut}, {Deflate({}), {}}};
  const std::vector<uint8_t> tails[] = {{}, {'T', 'A', 'I', 'L'}};
  for (const TData& d : data)
    for (const std::vector<uint8_t>& tail : tails)
      for (int32_t bufferSize : {16, 64, 100, 4099, -1})
        for (int32_t perRead : {1 << 30, 7})
          for (bool crcOnTop : {false, true})
            for (size_t chunk : {size_t(65536), size_t(1)}) {
              SCOPED_TRACE(testing::Message() << d.Packed.size() << " tail " << tail.size() << " buffer " << bufferSize
                                              << " per read " << perRead << " crc " << crcOnTop << " chunk " << chunk);
              std::vector<uint8_t> packed = d.Packed;
              packed.insert(packed.end(), tail.begin(), tail.end());
              TTestPipe pipe(packed, perRead);
              pipe.CanWrite = false;
              TBufferedStream buffer(bufferSize, 0, &pipe);
              TCRC32Stream crc(&buffer);
              TBaseStream& top = crcOnTop ? static_cast<TBaseStream&>(crc) : buffer;
              std::vector<uint8_t> out, buf(chunk);
              {
                TDeflateStream inflater(&top, 0);
                inflater.SetStrictIO(false);
                if (!d.Plain.empty()) {
                  EXPECT_GT(inflater.Available(), 0);
                }
                for (int32_t n; (n = inflater.Read(buf.data(), int32_t(chunk))) > 0;)
                  out.insert(out.end(), buf.begin(), buf.begin() + n);
                EXPECT_EQ(inflater.Available(), 0);
              }
              EXPECT_EQ(out, d.Plain);
              EXPECT_TRUE(top.StrictIO);
              EXPECT_EQ(top.Available(), int32_t(tail.size()));
              std::vector<uint8_t> rest(tail.size() + 1);
              top.SetStrictIO(false);
              EXPECT_EQ(top.Read(rest.data(), int32_t(rest.size())), int32_t(tail.size()));
              rest.pop_back();
              EXPECT_EQ(rest, tail);
              if (crcOnTop) {
                EXPECT_EQ(crc.CRC(), ~UpdateCRC32(0xFFFFFFFFu, packed.data(), packed.size()));
              }
            }

  // Every place of a buffer's end near the end of the data, with bits held across it.
  const std::vector<uint8_t> small = TextBytes(3000, 30);
  std::vector<uint8_t> smallPacked = Deflate(small);
  smallPacked.insert(smallPacked.end(), {'E', 'N', 'D'});
  for (int32_t perRead = 1; perRead <= 24; ++perRead)
    for (int32_t bufferSize = 64; bufferSize <= 80; ++bufferSize) {
      TTestPipe pipe(smallPacked, perRead);
      pipe.CanWrite = false;
      TBufferedStream buffer(bufferSize, 0, &pipe);
      std::vector<uint8_t> out(small.size() + 1);
      {
        TDeflateStream inflater(&buffer, 0);
        inflater.SetStrictIO(false);
        EXPECT_EQ(inflater.Read(out.data(), int32_t(out.size())), int32_t(small.size()));
      }
      uint8_t rest[4] = {};
      buffer.SetStrictIO(false);
      EXPECT_EQ(buffer.Read(rest, 4), 3);
      EXPECT_EQ(std::string(rest, rest + 3), "END") << perRead << " " << bufferSize;
    }

  // Closed early, the reader leaves in the buffer what it looked at but did not use.
  const std::vector<uint8_t> packed = Deflate(text);
  TTestPipe pipe(packed);
  pipe.CanWrite = false;
  TBufferedStream buffer(-1, 0, &pipe);
  TCRC32Stream crc(&buffer);
  uint32_t used;
  {
    TDeflateStream inflater(&crc, 0);
    uint8_t b[100];
    inflater.Read(b, 100);
    inflater.Close();
    used = uint32_t(packed.size()) - uint32_t(crc.Available());
  }
  EXPECT_LT(used, packed.size() / 2);
  EXPECT_EQ(crc.CRC(), ~UpdateCRC32(0xFFFFFFFFu, packed.data(), used));
  std::vector<uint8_t> rest(packed.size() - used);
  EXPECT_EQ(crc.Read(rest.data(), int32_t(rest.size())), int32_t(rest.size()));
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), packed.begin() + used));
}

// Damaged or cut data through a look-ahead chain ends in the data error, never in a hang.
TEST(DeflateReader, LookAheadChainsRejectCutData) {
  const std::vector<uint8_t> packed = Deflate(TextBytes(20000, 29));
  for (size_t cut : {size_t(1), size_t(5), packed.size() / 2, packed.size() - 1}) {
    TTestPipe pipe(std::vector<uint8_t>(packed.begin(), packed.begin() + ptrdiff_t(cut)));
    pipe.CanWrite = false;
    TBufferedStream buffer(-1, 0, &pipe);
    TDeflateStream inflater(&buffer, 0);
    std::vector<uint8_t> out(20001);
    SCOPED_TRACE(cut);
    EXPECT_THROW_MSG(inflater.Read(out.data(), int32_t(out.size())), Exception, DataError);
  }
}

TEST(DeflateReader, CopyFromReadsToTheEnd) {
  const std::vector<uint8_t> in = PhotoBytes(200, 100, 23);
  TTestMemStream packed(Deflate(in));
  packed.CanWrite = false;
  TDeflateStream d(&packed);
  TTestMemStream out;
  out.CopyFrom(d);
  EXPECT_EQ(out.Data, in);
  EXPECT_TRUE(d.NoMoreData());
}

TEST(DeflateReader, RejectsInvalidData) {
  struct TCase {
    const char* Why;
    std::function<void(TStreamBuilder&)> Build;
  };
  const TCase cases[] = {
      {"block type 3", [](TStreamBuilder& s) { s.Put(7, 3).Put(0, 16); }},
      {"NLEN not LEN's complement", [](TStreamBuilder& s) { s.Put(1, 3).Put(0, 5).Put(5, 16).Put(5, 16); }},
      // After 40,000 bytes, so that the distances these would give still lie in the output.
      {"distance symbol 30", [](TStreamBuilder& s) { s.Stored(std::vector<uint8_t>(40000, 1), false).FixedHeader(true).Symbol(257).DistSymbol(30).Put(0, 14).Symbol(256); }},
      {"distance symbol 31", [](TStreamBuilder& s) { s.Stored(std::vector<uint8_t>(40000, 1), false).FixedHeader(true).Symbol(257).DistSymbol(31).Put(0, 14).Symbol(256); }},
      {"distance before the start", [](TStreamBuilder& s) { s.FixedHeader(true).Symbol('a').Symbol(257).DistSymbol(1).Symbol(256); }},
      {"literal/length symbol 286", [](TStreamBuilder& s) { s.FixedHeader(true).Put(0x03, 8).Symbol(256); }},
      {"no end of block", [](TStreamBuilder& s) { s.FixedHeader(true).Symbol('a'); }},
      {"HLIT above 286", [](TStreamBuilder& s) { s.Put(5, 3).Put(30, 5).Put(0, 5).Put(0, 4).Put(0, 32); }},
      // Code-length code: symbols 16 and 18 of 1 bit each (lengths stored for 16, 17, 18, 0).
      {"repeat with no length before", [](TStreamBuilder& s) { s.Put(5, 3).Put(0, 10).Put(0, 4).Put(1, 3).Put(0, 3).Put(1, 3).Put(0, 3).Put(0, 1); }},
      {"run past the lengths", [](TStreamBuilder& s) {
         s.Put(5, 3).Put(0, 10).Put(0, 4).Put(1, 3).Put(0, 3).Put(1, 3).Put(0, 3);
         s.Put(1, 1).Put(127, 7).Put(1, 1).Put(127, 7).Put(1, 1).Put(127, 7);
       }},
      {"over-subscribed code-length code", [](TStreamBuilder& s) { s.Put(5, 3).Put(0, 10).Put(0, 4).Put(1, 3).Put(1, 3).Put(1, 3).Put(0, 3); }},
  };
  for (const TCase& c : cases) {
    TStreamBuilder s;
    c.Build(s);
    ExpectDataError(s.Done(), c.Why);
  }
}

TEST(DeflateReader, DamagedStreamsEndInADataError) {
  const std::vector<uint8_t> in = TextBytes(3000, 24);
  const std::vector<uint8_t> packed = Deflate(in);
  for (size_t n = 0; n < packed.size(); ++n)
    ExpectDataError(std::vector<uint8_t>(packed.begin(), packed.begin() + n), "cut to " + std::to_string(n));

  // After an error the stream stays failed.
  TTestMemStream cut(std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 2));
  cut.CanWrite = false;
  TDeflateStream d(&cut);
  std::vector<uint8_t> buf(in.size());
  EXPECT_THROW_MSG(d.Read(buf.data(), int32_t(buf.size())), Exception, DataError);
  EXPECT_THROW_MSG(d.Read(buf.data(), 1), Exception, DataError);

  // Flipped bits: a data error, or bytes (valid codes may still come out).
  std::mt19937 gen(25);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> bad = packed;
    bad[gen() % bad.size()] ^= uint8_t(1u << (gen() % 8));
    try {
      Inflate(bad, i % 2 == 0);
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), DataError);
    }
  }
}
