#include "Huffman.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Reverse(uint32_t Code, uint32_t Length) {
  uint32_t r = 0;
  for (uint32_t i = 0; i < Length; ++i, Code >>= 1) r = (r << 1) | (Code & 1);
  return r;
}

uint32_t SymbolCount(const THuffmanCodeTable& Table) {
  return std::min<uint32_t>(Table.MaxSymbol + 1, THuffmanCodeTable::Capacity);
}

}  // namespace

void InitHuffmanTable(THuffmanCodeTable& Table, int32_t Count) {
  Table.MaxSymbol = uint32_t(std::clamp(Count, 1, THuffmanCodeTable::Capacity) - 1);
}

void InitHuffmanTree(THuffmanTree& Tree, int32_t Count) {
  Tree.MaxSymbol = uint32_t(std::clamp(Count, 1, THuffmanCodeTable::Capacity) - 1);
}

void MakeCanonicalCodes(THuffmanCodeTable& Table, const uint8_t* Lengths, int32_t MaxLength) {
  MaxLength = std::clamp(MaxLength, 1, 31);
  const uint32_t n = SymbolCount(Table);
  uint32_t count[33] = {}, next[33] = {};
  for (uint32_t s = 0; s < n; ++s)
    if (Lengths[s] <= MaxLength) ++count[Lengths[s]];
  count[0] = 0;
  uint32_t code = 0;
  for (int32_t bits = 1; bits <= MaxLength; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  for (uint32_t s = 0; s < n; ++s) {
    const uint32_t len = Lengths[s] <= MaxLength ? Lengths[s] : 0;
    Table.Codes[s].Length = len;
    if (len != 0) Table.Codes[s].Code = Reverse(next[len]++, len);
  }
}

void MakeOptimalCodeLengths(THuffmanCodeTable& Table, uint32_t* Freq, int32_t MaxLength) {
  constexpr int32_t N = THuffmanCodeTable::Capacity;
  std::memset(Table.Codes, 0, sizeof Table.Codes);
  const int32_t n = int32_t(SymbolCount(Table));
  int32_t codeSize[N], others[N];
  std::fill_n(codeSize, n, 0);
  std::fill_n(others, n, -1);

  // K.2: join the two least frequent groups until one is left. The scan of K.2 takes the
  // two smallest in the order (frequency, later symbol first); a heap in that order picks
  // the same pair every round.
  int32_t heap[N];
  int32_t size = 0;
  auto before = [Freq](int32_t a, int32_t b) { return Freq[a] < Freq[b] || (Freq[a] == Freq[b] && a > b); };
  auto push = [&](int32_t v) {
    int32_t i = size++;
    for (; i > 0 && before(v, heap[(i - 1) / 2]); i = (i - 1) / 2) heap[i] = heap[(i - 1) / 2];
    heap[i] = v;
  };
  auto pop = [&] {
    const int32_t top = heap[0], last = heap[--size];
    int32_t i = 0;
    for (int32_t c; (c = 2 * i + 1) < size; i = c) {
      if (c + 1 < size && before(heap[c + 1], heap[c])) ++c;
      if (!before(heap[c], last)) break;
      heap[i] = heap[c];
    }
    heap[i] = last;
    return top;
  };
  for (int32_t s = 0; s < n; ++s)
    if (Freq[s] != 0) push(s);
  if (size == 0) return;
  for (;;) {
    int32_t v1 = pop();
    if (size == 0) {
      if (codeSize[v1] == 0) codeSize[v1] = 1;  // a lone symbol gets a 1-bit code
      break;
    }
    int32_t v2 = pop();
    Freq[v1] += Freq[v2];
    Freq[v2] = 0;
    push(v1);
    ++codeSize[v1];
    while (others[v1] >= 0) ++codeSize[v1 = others[v1]];
    others[v1] = v2;
    ++codeSize[v2];
    while (others[v2] >= 0) ++codeSize[v2 = others[v2]];
  }

  // K.3: count the sizes and move codes longer than MaxLength up the tree.
  int32_t bits[N + 1] = {};
  int32_t largest = 0;
  for (int32_t s = 0; s < n; ++s) {
    ++bits[codeSize[s]];
    largest = std::max(largest, codeSize[s]);
  }
  bits[0] = 0;  // symbols without a code
  for (int32_t i = largest; i > MaxLength; --i) {
    while (bits[i] > 0) {
      int32_t j = i - 2;
      while (bits[j] == 0) --j;
      bits[i] -= 2;
      bits[i - 1] += 1;
      bits[j + 1] += 2;
      bits[j] -= 1;
    }
  }

  // The symbols by code size, then by number, take the lengths in increasing order. The
  // codes of the lengths found are then the canonical ones, as a reader rebuilds them.
  uint8_t lengths[N] = {};
  int32_t len = 1;
  for (int32_t size = 1; size <= largest; ++size) {
    for (int32_t s = 0; s < n; ++s) {
      if (codeSize[s] != size) continue;
      while (len <= MaxLength && bits[len] == 0) ++len;
      --bits[len];
      lengths[s] = uint8_t(len);
    }
  }
  MakeCanonicalCodes(Table, lengths, MaxLength);
}

void MakeFixedLengthCodes(THuffmanCodeTable& Table, int32_t Bits) {
  const uint32_t n = SymbolCount(Table);
  for (uint32_t s = 0; s < n; ++s) Table.Codes[s] = {Reverse(s, uint32_t(Bits)), uint32_t(Bits)};
}

void MakeFixedLiteralCodes(THuffmanCodeTable& Table) {
  uint8_t lengths[THuffmanCodeTable::Capacity] = {};
  for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  InitHuffmanTable(Table, 288);
  // 286 and 287 take part in the code assignment (without them the 9-bit codes would
  // start two places early) but are not valid symbols.
  MakeCanonicalCodes(Table, lengths, 15);
  Table.Codes[286].Length = Table.Codes[287].Length = 0;
}

bool BuildHuffmanTree(THuffmanTree& Tree, const THuffmanCodeTable& Table) {
  constexpr uint16_t none = THuffmanTree::NoNode;
  const uint32_t maxSymbol = std::min<uint32_t>(Table.MaxSymbol, THuffmanCodeTable::Capacity - 1);
  Tree.MaxSymbol = maxSymbol;
  Tree.Root = Tree.NextNode = maxSymbol + 1;
  // A code using every symbol needs MaxSymbol inner nodes: MaxSymbol + 1 ... 2 * MaxSymbol
  // (a lone symbol still needs the root).
  const uint32_t lastInner = std::max(2 * maxSymbol, maxSymbol + 1);
  for (uint32_t i = 0; i <= lastInner; ++i) Tree.Nodes[i] = {none, none, none};
  bool valid = true;
  for (uint32_t s = 0; s <= maxSymbol && valid; ++s) {
    const THuffmanCode c = Table.Codes[s];
    if (c.Length == 0) continue;
    uint32_t node = Tree.Root;
    for (uint32_t b = 0; b + 1 < c.Length; ++b) {
      uint16_t& branch = (c.Code >> b) & 1 ? Tree.Nodes[node].One : Tree.Nodes[node].Zero;
      if (branch == none) {
        if (Tree.NextNode >= lastInner) {
          valid = false;
          break;
        }
        branch = uint16_t(++Tree.NextNode);
        Tree.Nodes[branch].Parent = uint16_t(node);
      } else if (branch <= maxSymbol) {
        valid = false;
        break;
      }
      node = branch;
    }
    if (!valid) break;
    uint16_t& leaf = (c.Code >> (c.Length - 1)) & 1 ? Tree.Nodes[node].One : Tree.Nodes[node].Zero;
    if (leaf != none) {
      valid = false;
      break;
    }
    leaf = uint16_t(s);
    Tree.Nodes[s].Parent = uint16_t(node);
  }
  return valid;
}

bool BuildHuffmanTreeFromLengths(THuffmanTree& Tree, const uint8_t* Lengths, int32_t MaxLength) {
  THuffmanCodeTable scratch;
  InitHuffmanTable(scratch, int32_t(Tree.MaxSymbol + 1));
  MakeCanonicalCodes(scratch, Lengths, MaxLength);
  return BuildHuffmanTree(Tree, scratch);
}

uint32_t THuffmanBitStream::ReadSymbol(const THuffmanTree& Tree) {
  uint32_t node = Tree.Root;
  do {
    node = ReadBit() ? Tree.Nodes[node].One : Tree.Nodes[node].Zero;
  } while (node > Tree.MaxSymbol && node != THuffmanTree::NoNode);
  return node;
}
