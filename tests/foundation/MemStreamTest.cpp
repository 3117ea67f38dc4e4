#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MemStream.h"
#include "TestUtil.h"

namespace {
std::vector<int32_t> BlockCapacities(const TMemStream& M) {
  std::vector<int32_t> caps;
  for (const TMemBlock* b = M.FirstBlock(); b; b = b->Next) caps.push_back(b->Capacity);
  return caps;
}

std::vector<uint8_t> Bytes(int32_t N, uint8_t Seed) {
  std::vector<uint8_t> v(static_cast<size_t>(N));
  for (int32_t i = 0; i < N; ++i) v[size_t(i)] = static_cast<uint8_t>(Seed + i * 13);
  return v;
}
}  // namespace

TEST(MemStream, EmptyStreamReadsStrictlyOrNothing) {
  TMemStream m;
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.Available(), 0);
  EXPECT_TRUE(m.CanRead && m.CanWrite && m.StrictIO);
  uint8_t b;
  EXPECT_THROW_MSG(m.Read(&b, 1), EInOutError, "Error reading from stream - TMemStream");
  m.SetStrictIO(false);
  EXPECT_EQ(m.Read(&b, 1), 0);
  m.Truncate();
  m.SetPosition(0);
  EXPECT_EQ(m.Write(&b, 0), 0);
  EXPECT_EQ(m.FirstBlock(), nullptr);
}

TEST(MemStream, BlocksGrowWithoutMovingData) {
  struct Case { std::vector<int32_t> writes; std::vector<int32_t> blocks; };
  const Case cases[] = {{{5000}, {5000}},
                        {{2000, 2000, 2000}, {4096, 4096}},
                        {{4096, 1}, {4096, 4096}},
                        {{100, 9000}, {4096, 5004}}};
  for (const Case& c : cases) {
    TMemStream m;
    int32_t total = 0;
    for (int32_t n : c.writes) {
      m.Write(Bytes(n, uint8_t(total)).data(), n);
      total += n;
    }
    EXPECT_EQ(BlockCapacities(m), c.blocks) << c.writes.size();
    EXPECT_EQ(m.GetSize(), total);
  }
}

TEST(MemStream, OverwriteSeekAndTruncate) {
  TMemStream m;
  auto ten = Bytes(10, 0);
  m.Write(ten.data(), 10);
  m.SetPosition(4);
  m.Write("\xAA\xBB", 2);
  EXPECT_EQ(m.GetSize(), 10);
  EXPECT_EQ(m.GetPosition(), 6);
  ten[4] = 0xAA;
  ten[5] = 0xBB;
  std::vector<uint8_t> back(10);
  m.SetPosition(0);
  m.Read(back.data(), 10);
  EXPECT_EQ(back, ten);

  EXPECT_THROW_MSG(m.SetPosition(11), EInOutError, "Error moving stream pointer");
  EXPECT_THROW_MSG(m.SetPosition(-1), EInOutError, "Error moving stream pointer");
  EXPECT_EQ(m.GetPosition(), 10);
  m.SetPosition(4);
  m.Truncate();
  EXPECT_EQ(m.GetSize(), 4);
  m.SetStrictIO(false);
  EXPECT_EQ(m.Read(back.data(), 1), 0);
  m.Clear();
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.FirstBlock(), nullptr);
}

// Random writes, seeks, reads and truncations across block boundaries against a plain vector.
TEST(MemStream, MatchesAPlainBufferUnderRandomUse) {
  std::mt19937 rng(777);
  auto rnd = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  TMemStream m;
  m.SetStrictIO(false);
  std::vector<uint8_t> model;
  int32_t pos = 0;
  for (int step = 0; step < 3000; ++step) {
    switch (rnd(0, 9)) {
      case 0: case 1: case 2: case 3: {
        int32_t n = rnd(0, step % 50 == 0 ? 9000 : 300);
        auto data = Bytes(n, uint8_t(step));
        ASSERT_EQ(m.Write(data.data(), n), n);
        if (size_t(pos + n) > model.size()) model.resize(size_t(pos + n));
        std::copy(data.begin(), data.end(), model.begin() + pos);
        pos += n;
        break;
      }
      case 4: case 5: case 6: {
        int32_t n = rnd(0, 500);
        std::vector<uint8_t> got(size_t(n) + 1);
        int32_t want = std::min<int32_t>(n, int32_t(model.size()) - pos);
        ASSERT_EQ(m.Read(got.data(), n), want);
        ASSERT_TRUE(std::equal(got.begin(), got.begin() + want, model.begin() + pos));
        pos += want;
        break;
      }
      case 7: case 8:
        pos = rnd(0, int32_t(model.size()));
        m.SetPosition(pos);
        break;
      default:
        if (rnd(0, 3) == 0) {
          m.Truncate();
          model.resize(size_t(pos));
        }
    }
    ASSERT_EQ(m.GetPosition(), pos);
    ASSERT_EQ(m.GetSize(), int32_t(model.size()));
    ASSERT_EQ(m.Available(), int32_t(model.size()) - pos);
  }
}
