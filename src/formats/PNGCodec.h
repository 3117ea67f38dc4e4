// The PNG codec's shared pieces: file constants, and the reader and writer behind
// TPNGLoader.
#pragma once
#include <cstdint>

#include "LinarBitmap.h"
#include "PNGLoader.h"
#include "Streams.h"

namespace png {

inline constexpr uint8_t PNGSignature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
inline constexpr uint8_t MNGSignature[8] = {0x8A, 'M', 'N', 'G', 13, 10, 26, 10};

constexpr uint32_t ChunkType(const char (&Name)[5]) {
  return uint32_t(uint8_t(Name[0])) << 24 | uint32_t(uint8_t(Name[1])) << 16 | uint32_t(uint8_t(Name[2])) << 8 |
         uint8_t(Name[3]);
}
inline constexpr uint32_t cIHDR = ChunkType("IHDR"), cPLTE = ChunkType("PLTE"), cIDAT = ChunkType("IDAT"),
                   cIEND = ChunkType("IEND"), cgAMA = ChunkType("gAMA"), ctRNS = ChunkType("tRNS"),
                   cMHDR = ChunkType("MHDR"), cMEND = ChunkType("MEND"), cDEFI = ChunkType("DEFI");
inline constexpr uint32_t MaxChunkLength = 0x7FFFFFFF;
inline constexpr int MNGFilterMethod = 64;

// Reads one PNG or MNG file into Bitmap (empty on entry); State receives the file's gamma
// and transparent colour, also when the read fails part-way. Progress is reported when
// Progress is set.
void ReadPNG(TBaseStream& Stream, TLinearBitmap& Bitmap, bool Progress, TPNGState& State);
// Writes Bitmap (8-bit, 16-bit grey or 24-bit, else "Unsupported pixel format" before
// anything is written) as a PNG file, or an MNG file, carrying State where the image can.
void WritePNG(TBaseStream& Stream, const TLinearBitmap& Bitmap, bool MNG, const TPNGState& State);

}  // namespace png
