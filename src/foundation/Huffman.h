// Huffman code construction and tree decoding. The construction routines decide the exact
// bits of every block the deflate writer emits, so their tie-breaks are part of the format.
#pragma once
#include <cstdint>

#include "BitStream.h"

// One code per symbol. Codes are stored bit-reversed within their length, so that writing
// the Length low bits of Code least-significant first puts the code's first bit first.
struct THuffmanCode {
  uint32_t Code;
  uint32_t Length;  // 0: the symbol has no code
};

struct THuffmanCodeTable {
  static constexpr int32_t Capacity = 289;
  uint32_t MaxSymbol;  // the number of symbols - 1
  THuffmanCode Codes[Capacity];
};

// A decoding tree: nodes 0 ... MaxSymbol are the leaves (the symbols themselves), the inner
// nodes start at MaxSymbol + 1, which is the root.
struct THuffmanTree {
  static constexpr uint16_t NoNode = 65535;
  static constexpr int32_t Capacity = 578;
  struct TNode {
    uint16_t One, Zero, Parent;
  };
  TNode Nodes[Capacity];
  uint32_t MaxSymbol;
  uint32_t NextNode;  // the last node index handed out
  uint32_t Root;
};

void InitHuffmanTable(THuffmanCodeTable& Table, int32_t Count);
void InitHuffmanTree(THuffmanTree& Tree, int32_t Count);

// Canonical codes from per-symbol lengths (RFC 1951 3.2.2). Lengths above MaxLength
// (at most 31) are not valid and give the symbol no code.
void MakeCanonicalCodes(THuffmanCodeTable& Table, const uint8_t* Lengths, int32_t MaxLength);
// Lengths of at most MaxLength bits and their canonical codes from symbol counts, by the
// code-size method of ISO/IEC 10918-1 K.2 and K.3. Consumes Frequencies.
void MakeOptimalCodeLengths(THuffmanCodeTable& Table, uint32_t* Frequencies, int32_t MaxLength);
// Every symbol s gets Bits bits and the code s.
void MakeFixedLengthCodes(THuffmanCodeTable& Table, int32_t Bits);
// The fixed literal/length code of RFC 1951 3.2.6 for symbols 0 ... 285 (286 and 287 get none).
void MakeFixedLiteralCodes(THuffmanCodeTable& Table);

// The decoding tree of a code table; false when the codes are not a prefix code (a branch
// already holds a leaf, or more inner nodes are needed than the tree has).
bool BuildHuffmanTree(THuffmanTree& Tree, const THuffmanCodeTable& Table);
bool BuildHuffmanTreeFromLengths(THuffmanTree& Tree, const uint8_t* Lengths, int32_t MaxLength);

class THuffmanBitStream : public TBitStream {
public:
  using TBitStream::TBitStream;
  // Walks the tree from the root, one bit per step; NoNode when the bits lead to no node.
  uint32_t ReadSymbol(const THuffmanTree& Tree);
};
