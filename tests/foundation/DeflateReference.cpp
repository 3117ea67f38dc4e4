#include "DeflateReference.h"

#include <algorithm>
#include <cstring>

#include "Huffman.h"

namespace {

const uint8_t ClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

}  // namespace

TReferenceDeflater::TReferenceDeflater()
    : Window(65536, 0), Slots(size_t(65536) * 64), Counters(65536, 128) {
  std::memset(Slots.data(), 128, Slots.size() * sizeof(int64_t));
}

void TReferenceDeflater::WriteBits(uint32_t Value, int32_t Count) {
  while (Count > 0) {
    const int32_t k = std::min(Count, 8);
    const uint32_t b = Value & ((1u << k) - 1);
    BitByte = uint8_t(BitByte | (b << OutBits));
    if (OutBits + k >= 8) {
      Out.push_back(BitByte);
      BitByte = uint8_t(b >> (8 - OutBits));
      OutBits -= 8;
    }
    OutBits += k;
    Count -= k;
    Value >>= 8;
  }
}

void TReferenceDeflater::Write(const uint8_t* Data, int32_t Count) { Take(Data, Count); }

void TReferenceDeflater::Take(const uint8_t* Data, int32_t Count) {
  int32_t taken = 0;
  while (taken < Count || Flushing) {
    const int32_t k = std::min({Count - taken, 32767 - Pending, 65536 - int32_t(CopyPos)});
    for (int32_t i = 0; i < k; ++i) Window[uint16_t(CopyPos + i)] = Data[taken + i];
    CopyPos = uint16_t(CopyPos + k);
    Pending += k;
    taken += k;
    if (Pending >= 258 || Flushing) Collect();
  }
}

void TReferenceDeflater::Collect() {
  if (!InBlock) {
    Tokens.clear();
    InBlock = true;
  }
  while (InBlock && (Pending >= 258 || (Flushing && Pending >= 3))) {
    Group();
    if (Tokens.size() > 65526) EmitBlock();
  }
  if (Flushing) {
    while (Pending > 0) {
      Tokens.push_back({Window[WindowPos], 65535});
      Advance(1);
    }
    EmitBlock();
  }
}

void TReferenceDeflater::Group() {
  const uint16_t a = WindowPos;
  const uint32_t key = Window[a] + 256u * Window[uint16_t(a + 1)];
  int32_t best = 2;
  int64_t bestDist = 0;
  const int64_t* slots = &Slots[size_t(key) * 64];
  for (int32_t i = 0; i < 64; ++i) {
    const int64_t p = slots[(Counters[key] - 1 - i) & 63];
    const int64_t d = AbsPos - p + 1;
    if (d <= 0 || d > 32768) break;
    if (Window[uint16_t(a - d + best)] != Window[uint16_t(a + best)]) continue;
    int32_t len = 2;
    while (Window[uint16_t(a - d + len)] == Window[uint16_t(a + len)] && len < Pending && len < 258) ++len;
    if (len > best) {
      best = len;
      bestDist = d;
    }
  }
  if (best < 3) {
    Tokens.push_back({Window[a], 65535});
    Advance(1);
    return;
  }
  if (best <= 10) {
    Tokens.push_back({uint16_t(254 + best), 65535});
  } else if (best == 258) {
    Tokens.push_back({285, 65535});
  } else {
    int32_t e = 1;
    while (!(best - 3 < 8 * (1 << e))) ++e;
    const int32_t base = 3 + 4 * (1 << e);
    Tokens.push_back({uint16_t(261 + 4 * e + ((best - base) >> e)), 65535});
    Tokens.push_back({uint16_t((best - base) & ((1 << e) - 1)), uint16_t(e)});
  }
  const int32_t dm1 = int32_t(bestDist - 1);
  if (dm1 < 4) {
    Tokens.push_back({uint16_t(dm1), 65534});
  } else {
    int32_t log2 = 0;
    while ((dm1 >> (log2 + 1)) != 0) ++log2;
    const int32_t e = log2 - 1;
    Tokens.push_back({uint16_t(2 * e + 2 + ((dm1 >> e) & 1)), 65534});
    Tokens.push_back({uint16_t(dm1 & ((1 << e) - 1)), uint16_t(e)});
  }
  Advance(best);
}

void TReferenceDeflater::Advance(int32_t N) {
  for (int32_t i = 0; i < N; ++i) {
    if (AbsPos != 0) {
      const uint32_t key = Window[uint16_t(WindowPos - 1)] + 256u * Window[WindowPos];
      Slots[size_t(key) * 64 + (Counters[key] & 63)] = AbsPos;
      ++Counters[key];
    }
    ++WindowPos;
    ++AbsPos;
  }
  Pending -= N;
}

void TReferenceDeflater::EmitBlock() {
  const bool final = Pending == 0 && LastBlock;
  if (final) LastBlock = false;
  WriteBits(final ? 1 : 0, 1);
  WriteBits(2, 2);
  Tokens.push_back({256, 65535});

  uint32_t litFreq[288] = {}, distFreq[32] = {};
  for (const TToken& t : Tokens) {
    if (t.Tag == 65535) ++litFreq[t.Value];
    if (t.Tag == 65534) ++distFreq[t.Value];
  }
  THuffmanCodeTable lit, dist, cl;
  InitHuffmanTable(lit, 288);
  InitHuffmanTable(dist, 32);
  InitHuffmanTable(cl, 19);
  MakeOptimalCodeLengths(lit, litFreq, 15);
  MakeOptimalCodeLengths(dist, distFreq, 15);
  int32_t hlit = 257, hdist = 1;
  for (int32_t s = 285; s >= 1; --s)
    if (lit.Codes[s].Length != 0) {
      hlit = std::max(s + 1, 257);
      break;
    }
  for (int32_t s = 29; s >= 1; --s)
    if (dist.Codes[s].Length != 0) {
      hdist = s + 1;
      break;
    }

  std::vector<uint32_t> seq;
  for (int32_t s = 0; s < hlit; ++s) seq.push_back(lit.Codes[s].Length);
  for (int32_t s = 0; s < hdist; ++s) seq.push_back(dist.Codes[s].Length);
  struct TItem {
    uint32_t Symbol, Extra, Bits;
  };
  std::vector<TItem> items;
  for (size_t i = 0; i < seq.size();) {
    size_t j = i;
    while (j < seq.size() && seq[j] == seq[i]) ++j;
    int32_t remaining = int32_t(j - i);
    const uint32_t len = seq[i];
    if (len != 0) {
      items.push_back({len, 0, 0});
      --remaining;
      while (remaining >= 3) {
        const int32_t n = std::min(remaining, 6);
        items.push_back({16, uint32_t(n - 3), 2});
        remaining -= n;
      }
    } else {
      while (remaining >= 3) {
        if (remaining <= 10) {
          items.push_back({17, uint32_t(remaining - 3), 3});
          remaining = 0;
        } else {
          const int32_t n = std::min(remaining, 138);
          items.push_back({18, uint32_t(n - 11), 7});
          remaining -= n;
        }
      }
    }
    while (remaining-- > 0) items.push_back({len, 0, 0});
    i = j;
  }
  uint32_t clFreq[19] = {};
  for (const TItem& it : items) ++clFreq[it.Symbol];
  MakeOptimalCodeLengths(cl, clFreq, 7);
  int32_t count = 4;
  for (int32_t pos = 18; pos >= 1; --pos)
    if (cl.Codes[ClOrder[pos]].Length != 0) {
      count = std::max(pos + 1, 4);
      break;
    }

  WriteBits(uint32_t(hlit - 257), 5);
  WriteBits(uint32_t(hdist - 1), 5);
  WriteBits(uint32_t(count - 4), 4);
  for (int32_t i = 0; i < count; ++i) WriteBits(cl.Codes[ClOrder[i]].Length, 3);
  for (const TItem& it : items) {
    WriteBits(cl.Codes[it.Symbol].Code, int32_t(cl.Codes[it.Symbol].Length));
    WriteBits(it.Extra, int32_t(it.Bits));
  }
  for (const TToken& t : Tokens) {
    if (t.Tag == 65535)
      WriteBits(lit.Codes[t.Value].Code, int32_t(lit.Codes[t.Value].Length));
    else if (t.Tag == 65534)
      WriteBits(dist.Codes[t.Value].Code, int32_t(dist.Codes[t.Value].Length));
    else
      WriteBits(t.Value, t.Tag);
  }
  Flushing = false;
  InBlock = false;
}

void TReferenceDeflater::Flush() {
  while (Pending > 0 || InBlock || LastBlock) {
    Flushing = true;
    Take(nullptr, 0);
  }
}

std::vector<uint8_t> TReferenceDeflater::Close() {
  LastBlock = true;
  Flush();
  if (OutBits > 0) Out.push_back(BitByte);
  BitByte = 0;
  OutBits = 0;
  return Out;
}
