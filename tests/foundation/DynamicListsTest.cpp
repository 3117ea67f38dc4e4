#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DynamicLists.h"
#include "MemStream.h"
#include "TestUtil.h"

namespace {
std::vector<uint8_t> StreamBytes(TMemStream& M) {
  std::vector<uint8_t> v(size_t(M.GetSize()));
  M.SetPosition(0);
  M.Read(v.data(), int32_t(v.size()));
  M.SetPosition(0);
  return v;
}
}  // namespace

TEST(DynamicList, GrowthSteps) {
  struct Case { int32_t delta; std::vector<int32_t> capacities; };
  const Case cases[] = {{0, {16, 32, 64}}, {10, {10, 20, 30}}, {-3, {16, 32, 64}}, {1, {1, 2, 3}}};
  for (const Case& c : cases) {
    TDynamicList list(4);
    list.Delta = c.delta;
    std::vector<int32_t> seen;
    while (seen.size() < c.capacities.size()) {
      list.Add();
      if (seen.empty() || seen.back() != list.Capacity()) seen.push_back(list.Capacity());
    }
    EXPECT_EQ(seen, c.capacities) << c.delta;
  }
}

TEST(DynamicList, OwnersPointerFollowsTheData) {
  int32_t* items = nullptr;
  {
    TDynamicList list(sizeof(int32_t), &items);
    for (int32_t i = 0; i < 100; ++i) {
      list.Add();
      ASSERT_EQ(items, list.Data());
      items[i] = i * 3;
    }
    list.Delete(0);
    list.Delete(98);
    EXPECT_EQ(list.Count(), 98);
    EXPECT_EQ(items[0], 3);
    EXPECT_EQ(items[97], 294);
    EXPECT_THROW_MSG(list.Delete(98), EListError, "List index out of bounds (98)");
    EXPECT_THROW_MSG(list.Delete(-1), EListError, "List index out of bounds (-1)");
    list.SetCapacity(10);
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(items[9], 30);
    EXPECT_THROW_MSG(list.SetCount(-1), EListError, "List count out of bounds (-1)");
  }
  EXPECT_EQ(items, nullptr);

  TTypedList<double> typed;
  typed.Add(1.5);
  typed.Add(-2);
  EXPECT_EQ(typed.Count(), 2);
  EXPECT_EQ(typed[1], -2);
}

TEST(DynamicList, StreamFormat) {
  TMemStream m;
  TDynamicList empty(3);
  empty.SaveToStream(m);
  EXPECT_EQ(StreamBytes(m), (std::vector<uint8_t>{0, 0, 0, 0}));
  TDynamicList loaded(3);
  loaded.SetCount(5);
  loaded.LoadFromStream(m);
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_EQ(loaded.Capacity(), 0);

  m.Clear();
  TDynamicList pairs(2);
  for (uint8_t i = 0; i < 3; ++i) {
    auto p = static_cast<uint8_t*>(pairs.Add());
    p[0] = i;
    p[1] = 0xF0 | i;
  }
  pairs.SaveToStream(m);
  EXPECT_EQ(StreamBytes(m), (std::vector<uint8_t>{3, 0, 0, 0, 0, 0xF0, 1, 0xF1, 2, 0xF2}));
  TDynamicList back(2);
  back.LoadFromStream(m);
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(std::memcmp(back.Data(), pairs.Data(), 6), 0);
}

TEST(DynamicList, HostileCountsAreRefusedBeforeAllocating) {
  struct Case { uint32_t count; int32_t itemSize; };
  // -1; 2^31 - 1 items of 4 bytes; 2^29 items of 8 bytes, exactly 2^32 bytes (0 in 32 bits).
  for (Case c : {Case{0xFFFFFFFFu, 1}, {0x7FFFFFFFu, 4}, {0x20000000u, 8}}) {
    TMemStream m;
    const uint8_t head[4] = {uint8_t(c.count), uint8_t(c.count >> 8), uint8_t(c.count >> 16), uint8_t(c.count >> 24)};
    m.Write(head, 4);
    m.SetPosition(0);
    TDynamicList list(c.itemSize);
    EXPECT_THROW_MSG(list.LoadFromStream(m), EListError,
                     "List count out of bounds (" + std::to_string(int32_t(c.count)) + ")");
    EXPECT_EQ(list.Capacity(), 0);
  }
  // A count that fits but is not backed by data fails as the stream ends, not by claiming 400 MB.
  TMemStream m;
  const uint8_t head[8] = {0x00, 0xE1, 0xF5, 0x05, 1, 2, 3, 4};  // 100,000,000 items
  m.Write(head, 8);
  m.SetPosition(0);
  TDynamicList list(4);
  EXPECT_THROW_MSG(list.LoadFromStream(m), EInOutError, "Error reading from stream - TMemStream");
  EXPECT_LE(list.Capacity(), 65536);
  // Without strict I/O the items that arrived are kept.
  m.SetPosition(0);
  m.SetStrictIO(false);
  list.LoadFromStream(m);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(static_cast<int32_t*>(list.Data())[0], 0x04030201);
}

TEST(DynamicList, AssignCopiesOnlyBetweenListsOfOneItemSize) {
  TTypedList<int16_t> small, other;
  for (int i = 0; i < 3; ++i) small.Add(int16_t(100 + i));
  other.Add(7);
  other.Assign(small);
  ASSERT_EQ(other.Count(), 3);
  EXPECT_EQ(other.Items, other.Data());  // the owner's pointer follows the copy
  EXPECT_EQ(other[2], 102);
  other.Assign(other);
  EXPECT_EQ(other.Count(), 3);
  // A typed owner's list keeps its item size: another one is refused, nothing changes.
  TTypedList<double> wide;
  wide.Add(2.5);
  EXPECT_THROW_MSG(wide.Assign(small), EListError, "Cannot assign a list of 2-byte items to a list of 8-byte items");
  EXPECT_EQ(wide.ItemSize(), 8);
  ASSERT_EQ(wide.Count(), 1);
  EXPECT_EQ(wide[0], 2.5);
  EXPECT_THROW(small.Assign(wide), EListError);
  EXPECT_EQ(small.Count(), 3);
  struct TOther : TAssignObject {} unrelated;
  EXPECT_THROW_MSG(wide.Assign(unrelated), Exception, "Cannot assign TOther to TTypedList");
}

TEST(DynamicList, SavesAndLoadsThroughFiles) {
  TTempDir dir;
  TTypedList<int32_t> out;
  for (int32_t i = 0; i < 50000; ++i) out.Add(i * 40503);
  out.SaveToFile(dir.Path("list.bin"));
  EXPECT_EQ(ReadWholeFile(dir.Path("list.bin")).size(), 4u + 4 * 50000);
  TTypedList<int32_t> in;
  in.LoadFromFile(dir.Path("list.bin"));
  ASSERT_EQ(in.Count(), 50000);
  EXPECT_EQ(std::memcmp(in.Items, out.Items, 4 * 50000), 0);
}
