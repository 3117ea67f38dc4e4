#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Huffman.h"
#include "TestStreams.h"

namespace {

std::vector<uint32_t> Lengths(const THuffmanCodeTable& T) {
  std::vector<uint32_t> v;
  for (uint32_t s = 0; s <= T.MaxSymbol; ++s) v.push_back(T.Codes[s].Length);
  return v;
}

std::vector<uint32_t> Codes(const THuffmanCodeTable& T) {
  std::vector<uint32_t> v;
  for (uint32_t s = 0; s <= T.MaxSymbol; ++s) v.push_back(T.Codes[s].Length ? T.Codes[s].Code : 0);
  return v;
}

THuffmanCodeTable Optimal(std::vector<uint32_t> Freq, int32_t MaxLength) {
  THuffmanCodeTable t;
  InitHuffmanTable(t, int32_t(Freq.size()));
  MakeOptimalCodeLengths(t, Freq.data(), MaxLength);
  return t;
}

// Writes every coded symbol, then reads them back through a tree that starts as zeros, the
// contents a missed initialisation would leave.
void ExpectTreeDecodesEverySymbol(const THuffmanCodeTable& Table) {
  auto tree = std::make_unique<THuffmanTree>();
  std::memset(tree.get(), 0, sizeof(THuffmanTree));
  InitHuffmanTree(*tree, int32_t(Table.MaxSymbol + 1));
  ASSERT_TRUE(BuildHuffmanTree(*tree, Table));
  TTestMemStream mem;
  {
    TBitStream out(&mem);
    for (uint32_t s = 0; s <= Table.MaxSymbol; ++s)
      if (Table.Codes[s].Length) {
        out.WriteBits(Table.Codes[s].Code, int32_t(Table.Codes[s].Length));
      }
  }
  mem.Position = 0;
  THuffmanBitStream in(&mem);
  for (uint32_t s = 0; s <= Table.MaxSymbol; ++s)
    if (Table.Codes[s].Length) {
      EXPECT_EQ(in.ReadSymbol(*tree), s);
    }
}

// The code-size procedure step by step as ISO/IEC 10918-1 K.2, K.3 and C.2 give it: a
// scan for the two least frequent groups, the length limiting, codes in list order and the
// re-sort of equal lengths after limiting. Returns (length, stored code) per symbol.
std::vector<std::pair<uint32_t, uint32_t>> JpegCodes(std::vector<uint32_t> freq, int32_t m) {
  const int32_t n = int32_t(freq.size());
  std::vector<int32_t> size(n, 0), others(n, -1);
  for (;;) {
    int32_t v1 = -1, v2 = -1;
    for (int32_t s = 0; s < n; ++s) {
      if (freq[s] == 0) continue;
      if (v1 < 0 || freq[s] <= freq[v1]) {
        v2 = v1;
        v1 = s;
      } else if (v2 < 0 || freq[s] <= freq[v2]) {
        v2 = s;
      }
    }
    if (v1 < 0) return std::vector<std::pair<uint32_t, uint32_t>>(n, {0, 0});
    if (v2 < 0) {
      if (size[v1] == 0) size[v1] = 1;
      break;
    }
    freq[v1] += freq[v2];
    freq[v2] = 0;
    for (++size[v1]; others[v1] >= 0;) ++size[v1 = others[v1]];
    others[v1] = v2;
    for (++size[v2]; others[v2] >= 0;) ++size[v2 = others[v2]];
  }
  // Room for deeper trees than a deflate block can need (the skewed cases go beyond 2M).
  std::vector<int32_t> bits(64, 0);
  for (int32_t s = 0; s < n; ++s)
    if (size[s]) ++bits[size[s]];
  bool changed = false;
  for (int32_t i = 63; i > m; --i)
    while (bits[i] > 0) {
      int32_t j = i - 2;
      while (bits[j] == 0) --j;
      bits[i] -= 2;
      bits[i - 1] += 1;
      bits[j + 1] += 2;
      bits[j] -= 1;
      changed = true;
    }
  std::vector<int32_t> order;
  for (int32_t len = 1; len < 64; ++len)
    for (int32_t s = 0; s < n; ++s)
      if (size[s] == len) order.push_back(s);
  std::vector<std::pair<uint32_t, uint32_t>> out(n, {0, 0});
  uint32_t code = 0;
  size_t k = 0;
  for (int32_t len = 1; len <= m; ++len) {
    for (int32_t c = 0; c < bits[len]; ++c) out[order[k++]] = {uint32_t(len), code++};
    code <<= 1;
  }
  if (changed)
    for (int32_t a = 0; a < n; ++a)
      for (int32_t b = a + 1; b < n; ++b)
        if (out[a].first && out[a].first == out[b].first && out[a].second > out[b].second) std::swap(out[a].second, out[b].second);
  for (auto& [len, c] : out) {
    uint32_t r = 0;
    for (uint32_t i = 0; i < len; ++i) r |= ((c >> i) & 1) << (len - 1 - i);
    c = r;
  }
  return out;
}

}  // namespace

TEST(Huffman, OptimalCodesFollowTheCodeSizeProcedure) {
  std::mt19937 gen(31);
  for (int i = 0; i < 3000; ++i) {
    // Code-length codes (19 symbols, 7 bits) and literal codes; small counts give many ties.
    const bool small = i % 2 == 0;
    const int32_t n = small ? 19 : 2 + int32_t(gen() % 287);
    const int32_t m = small ? 7 : 15;
    std::vector<uint32_t> freq(n);
    const uint32_t range = i % 3 == 0 ? 3 : i % 3 == 1 ? 20 : 1000;
    for (auto& f : freq) f = gen() % 4 == 0 ? 0 : gen() % range;
    if (small && i % 4 == 0) {  // skewed counts that need limiting to 7 bits
      uint32_t a = 1, b = 1;
      for (auto& f : freq) f = a, a = b, b += f;
    }
    const THuffmanCodeTable t = Optimal(freq, m);
    const auto expected = JpegCodes(freq, m);
    for (int32_t s = 0; s < n; ++s) {
      ASSERT_EQ(t.Codes[s].Length, expected[s].first) << i << " " << s;
      if (expected[s].first) {
        ASSERT_EQ(t.Codes[s].Code, expected[s].second) << i << " " << s;
      }
    }
  }
}

TEST(Huffman, OptimalCodeLengths) {
  struct TCase {
    std::vector<uint32_t> Freq, Lengths, Codes;  // codes as stored, bit-reversed
  };
  const TCase cases[] = {
      {{0, 0, 5, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{1, 1, 1, 1}, {2, 2, 2, 2}, {0, 2, 1, 3}},
      {{4, 2, 1, 1}, {1, 2, 3, 3}, {0, 1, 3, 7}},
      // Ties go to the later symbol, so the first symbol gets the short code.
      {{1, 1, 1}, {1, 2, 2}, {0, 1, 3}},
  };
  for (const TCase& c : cases) {
    const THuffmanCodeTable t = Optimal(c.Freq, 15);
    EXPECT_EQ(Lengths(t), c.Lengths);
    EXPECT_EQ(Codes(t), c.Codes);
  }
}

TEST(Huffman, LimitedLengthsStayCompleteAndCanonical) {
  // Fibonacci counts would need codes of 24 bits.
  std::vector<uint32_t> freq(25);
  freq[0] = freq[1] = 1;
  for (size_t i = 2; i < freq.size(); ++i) freq[i] = freq[i - 1] + freq[i - 2];
  for (int32_t maxLength : {7, 15}) {
    const THuffmanCodeTable t = Optimal(freq, maxLength);
    double kraft = 0;
    std::vector<uint8_t> lengths;
    for (uint32_t len : Lengths(t)) {
      EXPECT_GE(len, 1u);
      EXPECT_LE(len, uint32_t(maxLength));
      kraft += 1.0 / double(1u << len);
      lengths.push_back(uint8_t(len));
    }
    EXPECT_EQ(kraft, 1.0);
    THuffmanCodeTable canonical;
    InitHuffmanTable(canonical, int32_t(freq.size()));
    MakeCanonicalCodes(canonical, lengths.data(), maxLength);
    EXPECT_EQ(Codes(t), Codes(canonical));
  }
}

TEST(Huffman, FixedLiteralCodes) {
  THuffmanCodeTable t;
  MakeFixedLiteralCodes(t);
  struct TCase {
    uint32_t Symbol, Code, Length;  // Code first bit first, as RFC 1951 lists it
  };
  const TCase cases[] = {{0, 0x30, 8},   {143, 0xBF, 8}, {144, 0x190, 9}, {255, 0x1FF, 9}, {256, 0, 7},
                         {279, 0x17, 7}, {280, 0xC0, 8}, {285, 0xC5, 8},  {286, 0, 0},     {287, 0, 0}};
  for (const TCase& c : cases) {
    EXPECT_EQ(t.Codes[c.Symbol].Length, c.Length) << c.Symbol;
    uint32_t reversed = 0;
    for (uint32_t i = 0; i < c.Length; ++i) reversed |= ((c.Code >> i) & 1) << (c.Length - 1 - i);
    if (c.Length) {
      EXPECT_EQ(t.Codes[c.Symbol].Code, reversed) << c.Symbol;
    }
  }
}

TEST(Huffman, TreesOfCodesThatUseEverySymbol) {
  THuffmanCodeTable dist;
  InitHuffmanTable(dist, 32);
  MakeFixedLengthCodes(dist, 5);
  ExpectTreeDecodesEverySymbol(dist);
  ExpectTreeDecodesEverySymbol(Optimal({3, 9}, 15));
  ExpectTreeDecodesEverySymbol(Optimal(std::vector<uint32_t>(19, 1), 7));
  ExpectTreeDecodesEverySymbol(Optimal({7}, 15));
  THuffmanCodeTable lit;
  MakeFixedLiteralCodes(lit);
  ExpectTreeDecodesEverySymbol(lit);
}

TEST(Huffman, InvalidAndIncompleteCodes) {
  THuffmanTree tree;
  InitHuffmanTree(tree, 3);
  const uint8_t oversubscribed[] = {1, 1, 1};
  EXPECT_FALSE(BuildHuffmanTreeFromLengths(tree, oversubscribed, 15));
  const uint8_t prefixClash[] = {1, 2, 1};
  EXPECT_FALSE(BuildHuffmanTreeFromLengths(tree, prefixClash, 15));

  // Lengths 1 and 2 leave the pattern 11 unassigned: symbols 0 = 0, 1 = 10.
  const uint8_t incomplete[] = {1, 2, 0};
  ASSERT_TRUE(BuildHuffmanTreeFromLengths(tree, incomplete, 15));
  TTestMemStream mem(std::vector<uint8_t>{0x1A});  // bits 0, then 1 0, then 1 1
  THuffmanBitStream in(&mem);
  EXPECT_EQ(in.ReadSymbol(tree), 0u);
  EXPECT_EQ(in.ReadSymbol(tree), 1u);
  EXPECT_EQ(in.ReadSymbol(tree), THuffmanTree::NoNode);
}
