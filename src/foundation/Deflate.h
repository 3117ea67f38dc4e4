// Raw deflate (RFC 1951) as a filter stream: data written to it leaves compressed, data read
// from it arrives decompressed. No zlib header or trailer; the PNG codec adds those.
//
// Writing: the output is fixed by the input (see DeflateWriter.h) and only dynamic-code
// blocks are written. The data is complete only after Close, which writes the final block;
// Flush emits everything so far as a non-final block.
//
// Reading: stored, fixed-code and dynamic-code blocks. The reader takes from its source only
// the bytes that hold the compressed data it decoded (so a container can read on after the
// deflate data), keeps the source's StrictIO off while it reads, and raises "Error in
// compressed data" for invalid data or a source that ends inside a block.
#pragma once
#include <cstdint>
#include <memory>

#include "Huffman.h"

class TDeflateWriter;
class TInflater;

class TDeflateStream : public THuffmanBitStream {
public:
  // Mode -1: compress when Source can write, else decompress when it can read; 1: compress
  // (when Source can write); 0: decompress (when Source can read). When compressing,
  // matches shorter than MinMatchLength (3 ... 258) become literals; filtered image rows
  // compress better at 6.
  explicit TDeflateStream(TBaseStream* Source, int32_t Mode = -1, int32_t MinMatchLength = 3);
  ~TDeflateStream() override;  // best-effort Close; errors are swallowed

  // Takes all Count bytes; "Stream not open for write" when not compressing.
  int32_t Write(const void* Buffer, int32_t Count) override;
  // With StrictIO, reading past the final block raises "Read less than expected".
  int32_t Read(void* Buffer, int32_t Count) override;
  // Reading: decoded bytes waiting, plus until the final block has ended the compressed
  // bytes held and left in the source. Writing: 0.
  int32_t Available() override;
  void Flush() override;
  // Writing: emits everything held, the last block marked final, and the final byte.
  // Reading: gives unused read-ahead back to the source.
  void Close() override;

private:
  std::unique_ptr<TDeflateWriter> Encoder;
  std::unique_ptr<TInflater> Decoder;
};
