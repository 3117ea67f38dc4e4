// Memory helpers shared by the image modules: the one size limit of pixel data, checked
// allocation and row copies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Largest pixel data of one image: its Size + 1 spare byte must fit an int32.
inline constexpr int64_t MaxImageBytes = INT32_MAX - 1;

// An uninitialised block of Bytes bytes; raises EOutOfMemory "Out of memory" when the
// system refuses it. Callers check Bytes against their limits first.
std::unique_ptr<uint8_t[]> NewImageBlock(int64_t Bytes);

// Copies Rows rows of RowBytes bytes between buffers with their own row distances; one
// block copy when both are gapless.
void CopyRows(uint8_t* Dest, ptrdiff_t DestStride, const uint8_t* Source, ptrdiff_t SourceStride, size_t RowBytes,
              int32_t Rows);
