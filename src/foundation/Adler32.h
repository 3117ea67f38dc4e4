// The Adler-32 checksum of the zlib format (RFC 1950), as the PNG codec needs it.
#pragma once
#include <cstdint>

struct TAdler32 {
  uint32_t A;
  uint32_t B;
};

void Adler32Init(TAdler32& S);
void Adler32Update(TAdler32& S, const void* Buffer, int32_t Count);
void Adler32UpdateByte(TAdler32& S, uint8_t Byte);
// (B shl 16) or A, arranged so that storing the value in memory gives its big-endian bytes,
// the order of the zlib trailer, on any host.
uint32_t Adler32Value(const TAdler32& S);
