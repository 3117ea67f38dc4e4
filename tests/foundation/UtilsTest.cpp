#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Exceptions.h"
#include "FileUtils.h"
#include "MathUtils.h"
#include "MemUtils.h"
#include "SortUtils.h"
#include "StringUtils.h"
#include "TestUtil.h"

namespace {

// An exactly sized heap copy, so the sanitizer tree catches a read past either end.
template <size_t N>
std::unique_ptr<uint8_t[]> HeapCopy(const uint8_t (&Bytes)[N]) {
  auto buf = std::make_unique<uint8_t[]>(N);
  std::memcpy(buf.get(), Bytes, N);
  return buf;
}

}  // namespace

TEST(MemUtils, IndexOfByteStaysInsideTheRange) {
  const uint8_t bytes[] = {5, 7, 9, 7};
  auto buf = HeapCopy(bytes);
  EXPECT_EQ(IndexOfByte(7, 4, 0, buf.get()), 1);
  EXPECT_EQ(IndexOfByte(7, 4, 2, buf.get()), 3);
  EXPECT_EQ(IndexOfByte(7, 3, 2, buf.get()), -1);
  EXPECT_EQ(IndexOfByte(1, 4, 0, buf.get()), -1);
  // An empty or reversed range reads nothing.
  EXPECT_EQ(IndexOfByte(7, 2, 2, nullptr), -1);
  EXPECT_EQ(IndexOfByte(7, 1, 3, nullptr), -1);
}

TEST(MemUtils, IndexOfWordNeedsBothBytesInsideTheRange) {
  const uint8_t bytes[] = {0x34, 0x12, 0x34, 0x12};
  auto buf = HeapCopy(bytes);
  EXPECT_EQ(IndexOfWord(0x1234, 4, 0, buf.get()), 0);
  EXPECT_EQ(IndexOfWord(0x1234, 4, 1, buf.get()), 2);
  EXPECT_EQ(IndexOfWord(0x3412, 4, 0, buf.get()), 1);  // little-endian pairs at any offset
  EXPECT_EQ(IndexOfWord(0x1234, 1, 0, buf.get()), -1);  // high byte would lie outside
  EXPECT_EQ(IndexOfWord(0x1234, 3, 1, buf.get()), -1);
  EXPECT_EQ(IndexOfWord(0x1234, 4, 4, nullptr), -1);
  EXPECT_EQ(IndexOfWord(0x1234, 4, 3, buf.get()), -1);  // one byte left: reads nothing past the end
}

TEST(MathUtils, SincEnsureRangeAlign) {
  EXPECT_EQ(Sinc(0), 1.0);
  EXPECT_EQ(Sinc(-5e-9), 1.0);
  // sin of pi rounded to a double is not 0.
  EXPECT_NE(Sinc(1), 0.0);
  EXPECT_NEAR(Sinc(1), 3.9e-17, 0.1e-17);
  EXPECT_NEAR(Sinc(0.5), 2 / 3.141592653589793, 1e-15);
  EXPECT_EQ(EnsureRange(5, 10, 1), 10);  // Min is tested first
  EXPECT_EQ(EnsureRange(-3, 0, 255), 0);
  EXPECT_EQ(EnsureRange(300, 0, 255), 255);
  EXPECT_EQ(EnsureRange(7, 0, 255), 7);
  EXPECT_EQ(EnsureRangeFloat(5, 10, 1), 10);
  EXPECT_EQ(EnsureRangeFloat(0.5, 0, 1), 0.5);
  EXPECT_EQ(AlignToDWord(0), 0);
  EXPECT_EQ(AlignToDWord(1), 4);
  EXPECT_EQ(AlignToDWord(4), 4);
  EXPECT_EQ(AlignToDWord(2147483646), static_cast<int32_t>(0x80000000u));  // wraps, no UB
}

TEST(MathUtils, SolveTridiagonal) {
  // Rows (sub, diag, super); the solution is 1, 2, 3.
  std::vector<TTridiagonalRow> a = {{0, 2, 1}, {1, 3, 1}, {1, 4, 0}};
  std::vector<double> b = {4, 10, 14};
  SolveTridiagonal(a, b);
  EXPECT_NEAR(b[0], 1, 1e-12);
  EXPECT_NEAR(b[1], 2, 1e-12);
  EXPECT_NEAR(b[2], 3, 1e-12);

  // Count limits the rows: the first row alone is 2 x = 4.
  a = {{0, 2, 1}, {1, 3, 1}, {1, 4, 0}};
  b = {4, 10, 14};
  SolveTridiagonal(a, b, 1);
  EXPECT_EQ(b, (std::vector<double>{2, 10, 14}));

  // A zero pivot, given or produced by the elimination, raises instead of giving inf/NaN.
  a = {{0, 0, 1}, {1, 3, 0}};
  b = {1, 1};
  EXPECT_THROW_MSG(SolveTridiagonal(a, b), EZeroDivide, "Floating point division by zero");
  a = {{0, 1, 1}, {1, 1, 0}};
  b = {1, 1};
  EXPECT_THROW_MSG(SolveTridiagonal(a, b), EZeroDivide, "Floating point division by zero");

  a.resize(3);
  EXPECT_THROW_MSG(SolveTridiagonal(a, b), Exception, "Range check error");  // B too short
  EXPECT_THROW_MSG(SolveTridiagonal(a, b, -1), Exception, "Range check error");
}

namespace {

// The pair sort as first given: left part by recursion first, then the right part. The
// order it leaves equal keys in is what callers rely on.
void ReferenceSort(TKeyValue* p, int32_t l, int32_t r) {
  const int32_t pivot = p[(l + r) >> 1].Key;
  int32_t i = l, j = r;
  do {
    while (p[i].Key > pivot) ++i;
    while (p[j].Key < pivot) --j;
    if (i <= j) std::swap(p[i++], p[j--]);
  } while (i <= j);
  if (j > l) ReferenceSort(p, l, j);
  if (i < r) ReferenceSort(p, i, r);
}

std::vector<std::pair<int32_t, int32_t>> AsPairs(const std::vector<TKeyValue>& v) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const TKeyValue& kv : v) out.emplace_back(kv.Key, kv.Value);
  return out;
}

}  // namespace

TEST(SortDescending, KeepsTheGivenOrderOfEqualKeys) {
  std::vector<TKeyValue> v = {{3, 0}, {7, 1}, {7, 2}, {1, 3}};
  SortDescending(v.data(), 4);
  EXPECT_EQ(AsPairs(v), (std::vector<std::pair<int32_t, int32_t>>{{7, 2}, {7, 1}, {3, 0}, {1, 3}}));

  std::vector<TKeyValue> none = {{1, 0}, {2, 1}};
  SortDescending(none.data(), 0);
  SortDescending(none.data(), -4);
  EXPECT_EQ(none[0].Key, 1);

  std::mt19937 rng(12345);
  for (int size : {2, 3, 17, 100, 1000}) {
    for (int keys : {2, 10, 1000}) {
      std::vector<TKeyValue> a(size);
      for (int i = 0; i < size; ++i) a[i] = {static_cast<int32_t>(rng() % keys) - keys / 2, i};
      std::vector<TKeyValue> expected = a;
      ReferenceSort(expected.data(), 0, size - 1);
      SortDescending(a.data(), size);
      ASSERT_EQ(AsPairs(a), AsPairs(expected)) << size << " items, " << keys << " keys";
    }
  }
}

namespace {

// Keys on which every partition splits off a single element: the pivot in the middle is
// always the smallest key of its range. A left-first recursion then nests Count deep.
std::vector<TKeyValue> AdversarialKeys(int32_t n) {
  std::vector<int32_t> slot(n), key(n);
  for (int32_t i = 0; i < n; ++i) slot[i] = i;
  int32_t next = 0;
  for (int32_t r = n - 1; r > 0; --r) {
    const int32_t m = r / 2;
    key[slot[m]] = next++;
    std::swap(slot[m], slot[r]);
  }
  key[slot[0]] = next;
  std::vector<TKeyValue> v(n);
  for (int32_t i = 0; i < n; ++i) v[i] = {key[i], i};
  return v;
}

struct TSortJob {
  std::vector<TKeyValue>* Pairs;
};

void* RunSort(void* Arg) {
  auto* job = static_cast<TSortJob*>(Arg);
  SortDescending(job->Pairs->data(), static_cast<int32_t>(job->Pairs->size()));
  return nullptr;
}

}  // namespace

TEST(SortDescending, AdversarialInputNeedsLittleStack) {
  const int32_t n = 16384;
  std::vector<TKeyValue> v = AdversarialKeys(n);
  // A recursion n deep needs far more than this stack; the sort must not.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  TSortJob job{&v};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, RunSort, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  for (int32_t i = 0; i < n; ++i) ASSERT_EQ(v[i].Key, n - 1 - i);
}

TEST(StringUtils, TrimRightAndEndsWith) {
  const std::pair<const char*, const char*> trims[] = {
      {"ab  ", "ab"}, {"  ", ""}, {"", ""}, {" a", " a"}, {"a\t", "a\t"}, {"a \t ", "a \t"}};
  for (const auto& [in, out] : trims) EXPECT_EQ(TrimRight(in), out) << '"' << in << '"';

  EXPECT_FALSE(EndsWith(".glm", "x.GLM"));
  EXPECT_TRUE(EndsWith(".glm", "x.glm"));
  EXPECT_TRUE(EndsWith(".glm", ".glm"));
  EXPECT_FALSE(EndsWith("x.glm", ".glm"));  // suffix first, then the string
  EXPECT_TRUE(EndsWith("", "abc"));
}

TEST(FileUtils, PathHelpers) {
  const std::pair<const char*, const char*> exts[] = {
      {"a.txt", "txt"}, {"a.tar.gz", "gz"}, {"C:\\a.b\\c", ""}, {"c:x", ""},
      {"x.y:z", ""},    {"a.", ""},         {".profile", "profile"}, {"", ""}};
  for (const auto& [in, out] : exts) EXPECT_EQ(ExtractFileExtNoDot(in), out) << in;

  const std::pair<const char*, const char*> removed[] = {
      {"C:\\a.b\\c", "C:\\a.b\\c"}, {"c.tar.gz", "c.tar"}, {"C:\\p\\x.glm", "C:\\p\\x"},
      {"a.", "a"},                  {"x:a.b", "x:a"},      {"noext", "noext"}};
  for (const auto& [in, out] : removed) EXPECT_EQ(RemoveFileExt(in), out) << in;

  const std::pair<const char*, const char*> slashed[] = {
      {"", ""}, {"C:\\a", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"}, {"a/", "a/"}, {"C:", "C:\\"}};
  for (const auto& [in, out] : slashed) EXPECT_EQ(IncludeTrailingBackslash(in), out) << in;
}

TEST(FileUtils, SplitCommandLine) {
  using V = std::vector<std::string>;
  const std::pair<const char*, V> cases[] = {
      {"\"C:\\Program Files\\g.exe\" *", V{"C:\\Program Files\\g.exe", "*"}},
      {"g.exe \"C:\\My Files\\a.glm\"", V{"g.exe", "C:\\My Files\\a.glm"}},
      {"g.exe  a\tb ", V{"g.exe", "a", "b"}},
      {"g.exe \"\" x", V{"g.exe", "x"}},
      {"g.exe a\"b c\"d", V{"g.exe", "ab cd"}},
      {"g.exe \"C:\\dir\\\"", V{"g.exe", "C:\\dir\\"}},  // no escapes: a backslash is a backslash
      {"g.exe \"open", V{"g.exe", "open"}},
      {"", V{}},
      {"   ", V{}},
  };
  for (const auto& [line, items] : cases) EXPECT_EQ(SplitCommandLine(line), items) << line;
}
