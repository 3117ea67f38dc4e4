#include "InflateTables.h"

#include <algorithm>
#include <array>

#include "DeflateCodes.h"

namespace inflate {

namespace {

struct TAlphabetInfo {
  unsigned Symbols;
  unsigned PrimaryBits;
  const uint32_t* Entries;  // per symbol: the entry without its code length
};

constexpr std::array<uint32_t, 288> MakeLitLenEntries() {
  std::array<uint32_t, 288> t{};
  for (uint32_t s = 0; s < 256; ++s) t[s] = kLiteral | s << 16;
  t[256] = kEnd;
  for (uint32_t i = 0; i < 29; ++i) t[257 + i] = kValue | uint32_t(deflate::LengthBase[i]) << 16 | deflate::LengthExtra[i];
  return t;  // 286 and 287 form no valid symbol
}
constexpr std::array<uint32_t, 32> MakeDistEntries() {
  std::array<uint32_t, 32> t{};
  for (uint32_t i = 0; i < 30; ++i) t[i] = kValue | uint32_t(deflate::DistBase[i]) << 16 | deflate::DistExtra[i];
  return t;  // 30 and 31 are not valid in deflate
}
constexpr std::array<uint32_t, 19> MakeCodeLengthEntries() {
  std::array<uint32_t, 19> t{};
  for (uint32_t s = 0; s < 19; ++s) t[s] = kLiteral | s << 16;
  return t;
}

constexpr std::array<uint32_t, 288> LitLenEntries = MakeLitLenEntries();
constexpr std::array<uint32_t, 32> DistEntries = MakeDistEntries();
constexpr std::array<uint32_t, 19> CodeLengthEntries = MakeCodeLengthEntries();

TAlphabetInfo Info(TAlphabet A) {
  switch (A) {
    case TAlphabet::LitLen: return {288, LitLenBits, LitLenEntries.data()};
    case TAlphabet::Dist: return {32, DistBits, DistEntries.data()};
    default: return {19, CodeLengthBits, CodeLengthEntries.data()};
  }
}

uint32_t Reverse(uint32_t Code, unsigned Length) {
  uint32_t r = 0;
  for (unsigned i = 0; i < Length; ++i, Code >>= 1) r = (r << 1) | (Code & 1);
  return r;
}

}  // namespace

bool BuildDecodeTable(uint32_t* Table, TAlphabet Alphabet, const uint8_t* Lengths, unsigned* Shortest) {
  const TAlphabetInfo a = Info(Alphabet);
  // The per-symbol entries hold extra bits in their low byte; the code length is added to
  // it and recorded in bits 8-11.
  const unsigned pb = a.PrimaryBits, primary = 1u << pb;
  unsigned count[16] = {};
  for (unsigned s = 0; s < a.Symbols; ++s) {
    if (Lengths[s] > 15) return false;
    ++count[Lengths[s]];
  }
  count[0] = 0;
  if (Shortest) {
    *Shortest = 16;
    for (unsigned len = 15; len >= 1; --len)
      if (count[len]) *Shortest = len;
  }
  int32_t left = 1;
  for (unsigned len = 1; len <= 15; ++len) {
    left = (left << 1) - int32_t(count[len]);
    if (left < 0) return false;
  }

  // Canonical codes, stored reversed so that the first bit read is the lowest.
  uint32_t next[16] = {}, code = 0;
  for (unsigned len = 1; len <= 15; ++len) next[len] = code = (code + count[len - 1]) << 1;
  uint32_t reversed[288];
  uint8_t subBits[1u << LitLenBits] = {};
  for (unsigned s = 0; s < a.Symbols; ++s) {
    const unsigned len = Lengths[s];
    if (len == 0) continue;
    reversed[s] = Reverse(next[len]++, len);
    if (len > pb) {
      uint8_t& sb = subBits[reversed[s] & (primary - 1)];
      sb = std::max<uint8_t>(sb, uint8_t(len - pb));
    }
  }

  std::fill_n(Table, primary, 0u);
  uint32_t offset = primary;
  for (unsigned p = 0; p < primary; ++p) {
    if (subBits[p] == 0) continue;
    Table[p] = kSub | offset << 16 | uint32_t(subBits[p]) << 8 | pb;
    std::fill_n(Table + offset, 1u << subBits[p], 0u);
    offset += 1u << subBits[p];
  }

  for (unsigned s = 0; s < a.Symbols; ++s) {
    const unsigned len = Lengths[s];
    if (len == 0) continue;
    const uint32_t base = a.Entries[s];
    const uint32_t entry = (base & kValue) ? base + (len << 8) + len : (base ? base | len : 0);
    if (len <= pb) {
      for (uint32_t i = reversed[s]; i < primary; i += 1u << len) Table[i] = entry;
    } else {
      const uint32_t sub = Table[reversed[s] & (primary - 1)];
      uint32_t* t = Table + (sub >> 16);
      const uint32_t size = 1u << ((sub >> 8) & 15);
      for (uint32_t i = reversed[s] >> pb; i < size; i += 1u << (len - pb)) t[i] = entry;
    }
  }
  return true;
}

namespace {

struct TFixedTables {
  uint32_t LitLen[LitLenTableSize];
  uint32_t Dist[DistTableSize];
  TFixedTables() {
    uint8_t lengths[288];
    for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    BuildDecodeTable(LitLen, TAlphabet::LitLen, lengths);
    std::fill_n(lengths, 32, uint8_t(5));
    BuildDecodeTable(Dist, TAlphabet::Dist, lengths);
  }
};

const TFixedTables& Fixed() {
  static const TFixedTables tables;
  return tables;
}

}  // namespace

const uint32_t* FixedLitLenTable() { return Fixed().LitLen; }
const uint32_t* FixedDistTable() { return Fixed().Dist; }

}  // namespace inflate
