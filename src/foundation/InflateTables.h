// Decode tables of the inflater: one lookup on the next bits gives a symbol with its code
// length; codes longer than the primary bits continue in a subtable.
#pragma once
#include <cstddef>
#include <cstdint>

namespace inflate {

// An entry: bits 0-3 the code length (a subtable pointer: the primary bits), bits 4-7 the
// extra bits of a length or distance (a pointer: the subtable's index bits), one kind flag,
// and bits 16-31 the literal, the base value or the subtable's offset. An entry with no kind
// flag stands for bits that form no code.
enum : uint32_t {
  kLiteral = 1u << 8,
  kValue = 1u << 9,  // a match length or distance
  kEnd = 1u << 10,   // end of block
  kSub = 1u << 11,
  kValid = kLiteral | kValue | kEnd,
};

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
// space (not a prefix code).
bool BuildDecodeTable(uint32_t* Table, TAlphabet Alphabet, const uint8_t* Lengths);

// The fixed codes of RFC 1951 3.2.6, built once.
const uint32_t* FixedLitLenTable();
const uint32_t* FixedDistTable();

}  // namespace inflate
