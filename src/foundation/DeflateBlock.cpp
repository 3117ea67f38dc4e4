// The deflate writer's blocks: token bookkeeping, the dynamic codes and the block's bits.
#include <algorithm>
#include <cstring>

#include "DeflateWriter.h"
#include "Huffman.h"

using namespace deflate;

namespace {

// One item of the run-length coded code lengths: a length symbol (0 ... 18) with extra bits.
struct TLengthItem {
  uint8_t Symbol;
  uint8_t ExtraBits;
  uint8_t Extra;
};

// Cuts the code lengths into runs: a non-zero length once, then repeats of 3 ... 6 (16);
// zeros as runs of 3 ... 10 (17) or 11 ... 138 (18); what is left of a run stays plain.
int32_t RunLengthCode(const uint8_t* Lengths, int32_t Count, TLengthItem* Items) {
  int32_t n = 0;
  for (int32_t i = 0; i < Count;) {
    const uint8_t len = Lengths[i];
    int32_t run = 1;
    while (i + run < Count && Lengths[i + run] == len) ++run;
    i += run;
    if (len != 0) {
      Items[n++] = {len, 0, 0};
      --run;
      while (run >= 3) {
        const int32_t k = std::min(run, 6);
        Items[n++] = {16, 2, uint8_t(k - 3)};
        run -= k;
      }
    } else {
      while (run >= 3) {
        if (run <= 10) {
          Items[n++] = {17, 3, uint8_t(run - 3)};
          run = 0;
        } else {
          const int32_t k = std::min(run, 138);
          Items[n++] = {18, 7, uint8_t(k - 11)};
          run -= k;
        }
      }
    }
    for (; run > 0; --run) Items[n++] = {len, 0, 0};
  }
  return n;
}

void PutCode(TBitWriter& Out, const THuffmanCode& C) { Out.Put(C.Code, C.Length); }

}  // namespace

void TDeflateWriter::StartBlock() {
  InBlock = true;
  TokenCount = 0;
  CountedTokens = 0;
  std::fill(std::begin(LitFreq), std::end(LitFreq), 0u);
  std::fill(std::begin(DistFreq), std::end(DistFreq), 0u);
}

void TDeflateWriter::EmitBlock(bool Final) {
  Out.Put(Final ? 1 : 0, 1);
  Out.Put(2, 2);

  ++LitFreq[EndOfBlock];
  THuffmanCodeTable lit, dist, cl;
  InitHuffmanTable(lit, LitLenSymbols);
  InitHuffmanTable(dist, DistSymbols);
  InitHuffmanTable(cl, CodeLengthSymbols);
  uint32_t freq[LitLenSymbols];
  std::copy(std::begin(LitFreq), std::end(LitFreq), freq);
  MakeOptimalCodeLengths(lit, freq, MaxCodeBits);
  std::copy(std::begin(DistFreq), std::end(DistFreq), freq);
  MakeOptimalCodeLengths(dist, freq, MaxCodeBits);

  int32_t hlit = 257, hdist = 1;
  for (int32_t s = 285; s >= 257; --s)
    if (lit.Codes[s].Length) {
      hlit = s + 1;
      break;
    }
  for (int32_t s = 29; s >= 1; --s)
    if (dist.Codes[s].Length) {
      hdist = s + 1;
      break;
    }

  uint8_t lengths[286 + 30];
  for (int32_t s = 0; s < hlit; ++s) lengths[s] = uint8_t(lit.Codes[s].Length);
  for (int32_t s = 0; s < hdist; ++s) lengths[hlit + s] = uint8_t(dist.Codes[s].Length);
  TLengthItem items[286 + 30];
  const int32_t itemCount = RunLengthCode(lengths, hlit + hdist, items);
  uint32_t clFreq[CodeLengthSymbols] = {};
  for (int32_t i = 0; i < itemCount; ++i) ++clFreq[items[i].Symbol];
  MakeOptimalCodeLengths(cl, clFreq, MaxCodeLengthBits);
  int32_t hclen = 4;
  for (int32_t i = CodeLengthSymbols - 1; i >= 4; --i)
    if (cl.Codes[CodeLengthOrder[i]].Length) {
      hclen = i + 1;
      break;
    }

  Out.Put(uint32_t(hlit - 257), 5);
  Out.Put(uint32_t(hdist - 1), 5);
  Out.Put(uint32_t(hclen - 4), 4);
  Out.Settle();
  for (int32_t i = 0; i < hclen; ++i) {
    Out.Put(cl.Codes[CodeLengthOrder[i]].Length, 3);
    Out.Settle();
  }
  for (int32_t i = 0; i < itemCount; ++i) {
    PutCode(Out, cl.Codes[items[i].Symbol]);
    Out.Put(items[i].Extra, items[i].ExtraBits);
    Out.Settle();
  }

  // A literal takes at most 15 bits, a match 48: settled before 56 bits are pending.
  for (int32_t i = 0; i < TokenCount; ++i) {
    const TToken t = Tokens[i];
    if (t.Dist == 0) {
      PutCode(Out, lit.Codes[t.Length]);
      if (Out.PendingBits() > 41) Out.Settle();
    } else {
      Out.Settle();
      const uint32_t ls = LengthSymbol[t.Length], ds = DistSymbol(t.Dist);
      PutCode(Out, lit.Codes[257 + ls]);
      Out.Put(t.Length - LengthBase[ls], LengthExtra[ls]);
      PutCode(Out, dist.Codes[ds]);
      Out.Put(t.Dist - DistBase[ds], DistExtra[ds]);
      Out.Settle();
    }
  }
  Out.Settle();
  PutCode(Out, lit.Codes[EndOfBlock]);
  Out.Settle();
  InBlock = false;
}
