// The length and distance codes of raw deflate (RFC 1951 3.2.5), shared by writer and reader.
#pragma once
#include <array>
#include <cstdint>

namespace deflate {

constexpr int32_t MinMatch = 3;
constexpr int32_t MaxMatch = 258;
constexpr int32_t WindowSize = 32768;  // the farthest a back-reference reaches
constexpr int32_t EndOfBlock = 256;
constexpr int32_t LitLenSymbols = 288;
constexpr int32_t DistSymbols = 32;
constexpr int32_t CodeLengthSymbols = 19;
constexpr int32_t MaxCodeBits = 15;
constexpr int32_t MaxCodeLengthBits = 7;

// Length symbols 257 ... 285, indexed from 0.
constexpr uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbols 0 ... 29; 30 and 31 are not valid.
constexpr uint16_t DistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129,
                                   193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The order in which the code-length code's lengths are stored.
constexpr uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Length 3 ... 258 to its symbol offset (symbol - 257).
constexpr std::array<uint8_t, MaxMatch + 1> MakeLengthSymbols() {
  std::array<uint8_t, MaxMatch + 1> t{};
  for (int s = 0; s < 28; ++s)
    for (int len = LengthBase[s]; len < LengthBase[s] + (1 << LengthExtra[s]); ++len) t[len] = uint8_t(s);
  t[MaxMatch] = 28;
  return t;
}
constexpr std::array<uint8_t, MaxMatch + 1> LengthSymbol = MakeLengthSymbols();

// Distance 1 ... 256 by d - 1, larger ones by (d - 1) >> 7.
constexpr std::array<uint8_t, 512> MakeDistSymbols() {
  std::array<uint8_t, 512> t{};
  for (int s = 0; s < 30; ++s)
    for (int d = DistBase[s]; d < DistBase[s] + (1 << DistExtra[s]); ++d) {
      if (d <= 256)
        t[d - 1] = uint8_t(s);
      else
        t[256 + ((d - 1) >> 7)] = uint8_t(s);
    }
  return t;
}
constexpr std::array<uint8_t, 512> DistSymbolTable = MakeDistSymbols();

inline uint32_t DistSymbol(uint32_t Dist) {
  return Dist <= 256 ? DistSymbolTable[Dist - 1] : DistSymbolTable[256 + ((Dist - 1) >> 7)];
}

}  // namespace deflate
