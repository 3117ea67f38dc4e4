// Decode tables of the inflater: one lookup on the next bits gives a symbol with its code
// length; codes longer than the primary bits continue in a subtable.
#pragma once
#include <cstddef>
#include <cstdint>

namespace inflate {

// An entry: bits 0-7 the bits to drop (a literal's or end's code length; a length's or
// distance's code length plus its extra bits; a subtable pointer's primary bits), bits 8-11
// the code length of a length or distance (where its extra bits start) or a subtable's index
// bits, one kind flag, and bits 16-30 the base value or the subtable's offset. A literal has
// bit 31 set and its byte in bits 16-23. An entry with no flag stands for bits that form no
// code.
enum : uint32_t {
  kValue = 1u << 12,  // a match length or distance
  kEnd = 1u << 13,    // end of block
  kSub = 1u << 14,
  kLiteral = 1u << 31,
  kValid = kLiteral | kValue | kEnd,
};

inline bool IsLiteral(uint32_t Entry) { return int32_t(Entry) < 0; }
// The base plus the extra bits that follow the code in Bits.
inline uint32_t EntryValue(uint32_t Entry, uint64_t Bits) {
  const uint32_t total = Entry & 0xFF, code = (Entry >> 8) & 15;
  return ((Entry >> 16) & 0x7FFF) + ((uint32_t(Bits) & ((1u << total) - 1)) >> code);
}

constexpr unsigned LitLenBits = 11;
constexpr unsigned DistBits = 8;
constexpr unsigned CodeLengthBits = 7;
// Room for the primary part and one subtable per code longer than the primary bits.
constexpr size_t LitLenTableSize = (size_t(1) << LitLenBits) + 288 * (1 << (15 - LitLenBits));
constexpr size_t DistTableSize = (size_t(1) << DistBits) + 32 * (1 << (15 - DistBits));
constexpr size_t CodeLengthTableSize = size_t(1) << CodeLengthBits;

enum class TAlphabet { LitLen, Dist, CodeLength };

// Builds the table of the canonical code given by Lengths (0 ... 15, one per symbol of the
// alphabet). Bit patterns that belong to no code stay invalid entries, so an incomplete
// code decodes until such a pattern is met; false for lengths that over-subscribe the code
// space (not a prefix code). Shortest gets the shortest code length (16 for an empty code).
bool BuildDecodeTable(uint32_t* Table, TAlphabet Alphabet, const uint8_t* Lengths, unsigned* Shortest = nullptr);

// The fixed codes of RFC 1951 3.2.6, built once; their shortest codes have 7 and 5 bits.
constexpr unsigned FixedLitLenShortest = 7;
constexpr unsigned FixedDistShortest = 5;
const uint32_t* FixedLitLenTable();
const uint32_t* FixedDistTable();

}  // namespace inflate
