#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "StringLists.h"
#include "Streams.h"
#include "TestUtil.h"

namespace {

std::vector<std::string> Items(const TStrings& List) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < List.GetCount(); ++i) v.push_back(List.Get(i));
  return v;
}
using V = std::vector<std::string>;

// Records its own destruction, so a test sees exactly which objects a list freed.
class TTracked : public TObject {
public:
  TTracked(std::vector<int>& Freed, int Id) : Freed(Freed), Id(Id) {}
  ~TTracked() override { Freed.push_back(Id); }

private:
  std::vector<int>& Freed;
  int Id;
};

}  // namespace

TEST(StringLists, SortedDuplicatesPolicies) {
  TOpenStringList ignore;
  ignore.SetSorted(true);
  EXPECT_EQ(ignore.Add("x"), 0);
  EXPECT_EQ(ignore.Add("a"), 0);
  EXPECT_EQ(ignore.Add("x"), 1);
  EXPECT_EQ(ignore.GetCount(), 2);
  // AddObject under dupIgnore replaces the existing item's object.
  TObject o1, o2;
  ignore.PutObject(1, &o1);
  EXPECT_EQ(ignore.AddObject("x", &o2), 1);
  EXPECT_EQ(ignore.GetObject(1), &o2);

  TOpenStringList accept;
  accept.SetSorted(true);
  accept.Duplicates = dupAccept;
  accept.AddObject("x", &o1);
  accept.Add("y");
  EXPECT_EQ(accept.AddObject("x", &o2), 0);  // before the first equal item
  EXPECT_EQ(Items(accept), (V{"x", "x", "y"}));
  EXPECT_EQ(accept.GetObject(0), &o2);
  int32_t index = -1;
  EXPECT_TRUE(accept.Find("x", index));
  EXPECT_EQ(index, 0);

  TOpenStringList error;
  error.SetSorted(true);
  error.Duplicates = dupError;
  error.Add("x");
  EXPECT_THROW_MSG(error.Add("x"), EListError, "String list does not allow duplicates");
  EXPECT_EQ(Items(error), (V{"x"}));
}

TEST(StringLists, SortedSearchIsByteWiseAndCaseSensitive) {
  TOpenStringList sorted;
  sorted.SetSorted(true);
  for (const char* s : {"abc", "Abc", "ab", "B", "a", "\xE9", "z"}) sorted.Add(s);
  EXPECT_EQ(Items(sorted), (V{"Abc", "B", "a", "ab", "abc", "z", "\xE9"}));
  EXPECT_EQ(sorted.IndexOf("ABC"), -1);
  EXPECT_EQ(sorted.IndexOf("abc"), 4);
  int32_t index = -1;
  EXPECT_FALSE(sorted.Find("aa", index));
  EXPECT_EQ(index, 3);  // where it would go

  // Unsorted, IndexOf is the general case-insensitive search.
  TOpenStringList plain;
  plain.Add("x");
  plain.Add("abc");
  plain.Add("\xC9t\xE9");
  EXPECT_EQ(plain.IndexOf("ABC"), 1);
  EXPECT_EQ(plain.IndexOf("\xE9T\xC9"), 2);  // Windows-1252 letters fold too
  EXPECT_EQ(plain.IndexOf("ab"), -1);

  EXPECT_LT(CompareStringsOrdinal("B", "a"), 0);
  EXPECT_EQ(CompareStringsOrdinal("ab", "abc"), -1);
  EXPECT_EQ(CompareStringsOrdinal("\x80", "a"), 0x80 - 'a');  // bytes compare unsigned
}

TEST(StringLists, IndexAndSortedOperationErrors) {
  TOpenStringList list;
  list.Add("a");
  list.Insert(1, "b");  // Count itself appends
  EXPECT_EQ(Items(list), (V{"a", "b"}));
  EXPECT_THROW_MSG(list.Insert(3, "c"), EListError, "List index out of bounds (3)");
  EXPECT_THROW_MSG(list.Insert(-1, "c"), EListError, "List index out of bounds (-1)");
  EXPECT_THROW_MSG(list.Get(-1), EListError, "List index out of bounds (-1)");
  EXPECT_THROW_MSG(list.Get(2), EListError, "List index out of bounds (2)");
  EXPECT_THROW_MSG(list.GetObject(2), EListError, "List index out of bounds (2)");
  EXPECT_THROW_MSG(list.PutObject(5, nullptr), EListError, "List index out of bounds (5)");
  EXPECT_THROW_MSG(list.Delete(2), EListError, "List index out of bounds (2)");
  EXPECT_THROW_MSG(list.Exchange(0, 2), EListError, "List index out of bounds (2)");
  list.Put(0, "c");
  EXPECT_EQ(Items(list), (V{"c", "b"}));

  list.SetSorted(true);
  EXPECT_EQ(Items(list), (V{"b", "c"}));
  EXPECT_THROW_MSG(list.Put(0, "a"), EListError, "Operation not allowed on sorted string list");
  EXPECT_THROW_MSG(list.Insert(0, "a"), EListError, "Operation not allowed on sorted string list");
  EXPECT_EQ(Items(list), (V{"b", "c"}));
}

TEST(StringLists, CapacityGrowthAndCount) {
  TOpenStringList list;
  EXPECT_EQ(list.GetCapacity(), 0);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 100; ++i) {
    list.Add(std::to_string(i));
    if (capacities.empty() || capacities.back() != list.GetCapacity()) capacities.push_back(list.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));

  // Clearing frees the array; clearing an empty list keeps what it has.
  list.Clear();
  EXPECT_EQ(list.GetCapacity(), 0);
  list.SetCapacity(10);
  list.Clear();
  EXPECT_EQ(list.GetCapacity(), 10);

  list.SetCount(3);
  EXPECT_EQ(Items(list), (V{"", "", ""}));
  EXPECT_EQ(list.GetObject(2), nullptr);
  list.SetCount(12);
  EXPECT_EQ(list.GetCapacity(), 12);
  list.Put(0, "a");
  list.SetCount(1);
  EXPECT_EQ(Items(list), (V{"a"}));
  // A capacity below the count, or a negative count, would corrupt the list.
  EXPECT_THROW_MSG(list.SetCapacity(0), EListError, "List capacity out of bounds (0)");
  EXPECT_THROW_MSG(list.SetCount(-1), EListError, "List count out of bounds (-1)");
  EXPECT_EQ(Items(list), (V{"a"}));
}

TEST(StringLists, SortAndCustomSort) {
  std::mt19937 rng(7);
  std::set<std::string> unique;
  while (unique.size() < 500) {
    std::string s;
    for (int n = 1 + rng() % 6; n > 0; --n) s += static_cast<char>(rng() % 256);
    unique.insert(s);
  }
  std::vector<std::string> strings(unique.begin(), unique.end());
  std::shuffle(strings.begin(), strings.end(), rng);
  TOpenStringList list;
  for (const std::string& s : strings) list.Add(s);
  list.SetSorted(true);
  std::vector<std::string> expected(unique.begin(), unique.end());  // std::string orders bytes unsigned
  EXPECT_EQ(Items(list), expected);
  for (const std::string& s : expected) ASSERT_EQ(list.Get(list.IndexOf(s)), s);

  // Exchange is allowed on a sorted list and not undone; a list marked sorted is not sorted again.
  list.Exchange(0, 1);
  list.CustomSort(CompareItems);
  EXPECT_EQ(list.Get(0), expected[1]);

  // A custom order on an unsorted list, with objects moving along with their strings.
  TOpenStringList byLength;
  TObject objs[4];
  const char* words[] = {"ccc", "a", "dddd", "bb"};
  for (int i = 0; i < 4; ++i) byLength.AddObject(words[i], &objs[i]);
  byLength.CustomSort([](TOpenStringList& l, int32_t i, int32_t j) {
    return static_cast<int32_t>(l.Get(j).size()) - static_cast<int32_t>(l.Get(i).size());
  });
  EXPECT_EQ(Items(byLength), (V{"dddd", "ccc", "bb", "a"}));
  EXPECT_EQ(byLength.GetObject(0), &objs[2]);
  EXPECT_EQ(byLength.GetObject(3), &objs[1]);
}

TEST(StringObjectList, FreesExactlyTheObjectsItOwns) {
  std::vector<int> freed;
  {
    TStringObjectList list;
    for (int i = 0; i < 5; ++i) list.AddObject("s" + std::to_string(i), new TTracked(freed, i));
    list.Delete(1);
    EXPECT_EQ(freed, (std::vector<int>{1}));

    // Replacing an object frees nothing: the caller keeps the old one.
    TObject* old = list.GetObject(0);
    list.PutObject(0, new TTracked(freed, 10));
    EXPECT_TRUE(freed.size() == 1);
    delete old;
    freed.clear();

    list.SetCount(2);  // shrinking deletes from the end, freeing on the way
    EXPECT_EQ(freed, (std::vector<int>{4, 3}));
    freed.clear();
    list.Clear();
    EXPECT_EQ(freed, (std::vector<int>{10, 2}));
    freed.clear();
    list.AddObject("x", new TTracked(freed, 20));
    list.AddObject("y", new TTracked(freed, 21));
  }
  EXPECT_EQ(freed, (std::vector<int>{20, 21}));  // the destructor frees the rest
}

namespace {

// A bare subclass: only the five required primitives and the update hook. The general
// operations of the base must work through them alone.
class TPlainStrings : public TStrings {
public:
  std::string Get(int32_t Index) const override { return Lines.at(Index); }
  int32_t GetCount() const override { return static_cast<int32_t>(Lines.size()); }
  void Clear() override { Lines.clear(); }
  void Delete(int32_t Index) override { Lines.erase(Lines.begin() + Index); }
  void Insert(int32_t Index, const std::string& S) override { Lines.insert(Lines.begin() + Index, S); }
  std::vector<std::string> Lines;
  std::vector<bool> Updates;

protected:
  void SetUpdateState(bool Updating) override { Updates.push_back(Updating); }
};

// An in-memory stream over a string.
class TStringStream : public TBaseStream {
public:
  explicit TStringStream(std::string Data = "") : Data(std::move(Data)) {}
  int32_t Write(const void* Buffer, int32_t Count) override {
    Data.append(static_cast<const char*>(Buffer), Count);
    return Count;
  }
  int32_t Read(void* Buffer, int32_t Count) override {
    const int32_t n = std::min<int32_t>(Count, Available());
    Data.copy(static_cast<char*>(Buffer), n, Pos);
    Pos += n;
    if (n < Count && StrictIO) throw EStreamError("short read");
    return n;
  }
  int32_t Available() override { return static_cast<int32_t>(Data.size() - Pos); }
  std::string Data;
  size_t Pos = 0;
};

}  // namespace

TEST(Strings, TextAndStreamsThroughAnySubclass) {
  TPlainStrings list;
  list.SetText("a\r\nb\nc\rd\n\r\ne");  // CR LF is one break; LF CR are two
  EXPECT_EQ(list.Lines, (V{"a", "b", "c", "d", "", "e"}));
  EXPECT_EQ(list.Updates, (std::vector<bool>{true, false}));  // one batch
  list.SetText("x\r\n\r\n");
  EXPECT_EQ(list.Lines, (V{"x", ""}));
  EXPECT_EQ(list.GetText(), "x\r\n\r\n");
  list.SetText("");
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetText(), "");

  TStringStream in(std::string(5000, 'q') + "\r\nend");
  list.LoadFromStream(in);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Get(0).size(), 5000u);
  EXPECT_TRUE(in.StrictIO);  // restored after reading to the end
  TStringStream out;
  list.SaveToStream(out);
  EXPECT_EQ(out.Data, std::string(5000, 'q') + "\r\nend\r\n");
}

TEST(Strings, NameValueAccess) {
  TPlainStrings list;
  list.SetText("Width=10\nHeight=20\nnoequals\n=empty name\nPath=C:\\a=b");
  EXPECT_EQ(list.IndexOfName("height"), 1);  // names compare case-insensitively
  EXPECT_EQ(list.IndexOfName("noequals"), -1);
  EXPECT_EQ(list.IndexOfName(""), 3);
  EXPECT_EQ(list.GetName(0), "Width");
  EXPECT_EQ(list.GetName(2), "");
  EXPECT_EQ(list.GetValue("Path"), "C:\\a=b");  // split at the first "="
  EXPECT_EQ(list.GetValue("Depth"), "");
  list.SetValue("WIDTH", "11");
  list.SetValue("Depth", "3");
  list.SetValue("Height", "");
  EXPECT_EQ(list.Lines, (V{"WIDTH=11", "noequals", "=empty name", "Path=C:\\a=b", "Depth=3"}));

  // A sorted list takes new names (Put would be refused).
  TOpenStringList sorted;
  sorted.SetSorted(true);
  sorted.SetValue("b", "1");
  sorted.SetValue("a", "2");
  EXPECT_EQ(Items(sorted), (V{"a=2", "b=1"}));
}

TEST(Strings, GeneralOperationsOverThePrimitives) {
  TPlainStrings plain;
  plain.SetText("one\ntwo\nthree");
  plain.Put(1, "TWO");  // base Put: delete and insert
  plain.Exchange(0, 2);
  EXPECT_EQ(plain.Lines, (V{"three", "TWO", "one"}));
  EXPECT_EQ(plain.IndexOf("two"), 1);
  EXPECT_EQ(plain.GetObject(0), nullptr);
  EXPECT_EQ(plain.AddObject("four", nullptr), 3);

  TObject a, b;
  TOpenStringList source;
  source.AddObject("x", &a);
  source.AddObject("y", &b);
  TOpenStringList list;
  list.Add("w");
  list.AddStrings(source);
  EXPECT_EQ(Items(list), (V{"w", "x", "y"}));
  EXPECT_EQ(list.IndexOfObject(&b), 2);
  EXPECT_EQ(list.IndexOfObject(nullptr), 0);
  list.AddStrings(list);  // adding a list to itself doubles it once
  EXPECT_EQ(list.GetCount(), 6);
  list.Assign(source);
  EXPECT_EQ(Items(list), (V{"x", "y"}));
  EXPECT_EQ(list.GetObject(0), &a);
  list.InsertObject(0, "v", &b);
  EXPECT_EQ(list.GetObject(0), &b);

  plain.Assign(list);
  EXPECT_EQ(plain.Lines, (V{"v", "x", "y"}));
  plain.Updates.clear();
  plain.BeginUpdate();
  plain.AddStrings(list);  // nested batches notify once
  plain.EndUpdate();
  EXPECT_EQ(plain.Updates, (std::vector<bool>{true, false}));
}

TEST(Strings, FilesRoundTripAndReplaceTheOldContents) {
  TTempDir dir;
  const std::string name = dir.Path("list.txt");
  TOpenStringList list;
  list.SetText("first\r\nsecond");
  list.SaveToFile(name);
  EXPECT_EQ(ReadWholeFile(name), (std::vector<uint8_t>{'f', 'i', 'r', 's', 't', '\r', '\n', 's', 'e', 'c',
                                                       'o', 'n', 'd', '\r', '\n'}));
  list.SetText("x");
  list.SaveToFile(name);  // a shorter list leaves no tail of the old file
  TOpenStringList back;
  back.LoadFromFile(name);
  EXPECT_EQ(Items(back), (std::vector<std::string>{"x"}));
  EXPECT_THROW(back.LoadFromFile(dir.Path("missing.txt")), EInOutError);
}
