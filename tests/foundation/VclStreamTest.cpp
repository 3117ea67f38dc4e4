// The adapters between the program's streams and the platform-style TStream.
#include <gtest/gtest.h>

#include "MemStream.h"
#include "TestUtil.h"
#include "VclStream.h"

namespace {

TEST(VclStream, SeekRules) {
  TMemStream mem;
  mem.Write("0123456789", 10);
  TVclStream plain(mem);
  EXPECT_FALSE(mem.StrictIO);  // short reads are normal through TStream
  EXPECT_THROW_MSG(plain.Seek(0, soFromBeginning), EStreamError, "Seeking not supported");
  TSeekableVclStream s(mem);
  EXPECT_EQ(s.Seek(4, soFromBeginning), 4);
  EXPECT_EQ(s.Seek(2, soFromCurrent), 6);
  EXPECT_EQ(s.Seek(-3, soFromEnd), 7);
  EXPECT_THROW_MSG(s.Seek(0, 3), EStreamError, "Unknown seek origin");
  // Skipping past the end stops at the end; the next read comes back short.
  EXPECT_EQ(s.Seek(100, soFromCurrent), 10);
  char c;
  EXPECT_EQ(s.Read(&c, 1), 0);
  EXPECT_EQ(s.GetSize(), 10);
}

TEST(VclStream, SetSizeTruncatesOnly) {
  TMemStream mem;
  mem.Write("0123456789", 10);
  TSeekableVclStream s(mem);
  s.SetPosition(2);
  s.SetSize(20);
  EXPECT_EQ(s.GetSize(), 10);
  EXPECT_EQ(s.GetPosition(), 2);
  s.SetSize(5);
  EXPECT_EQ(s.GetSize(), 5);
  EXPECT_EQ(s.GetPosition(), 2);
  s.SetPosition(5);
  s.SetSize(3);
  EXPECT_EQ(s.GetPosition(), 3);  // the old position lay past the new end
}

TEST(VclStream, FilterStreamPresentsATStream) {
  TMemStream mem;
  TSeekableVclStream inner(mem);
  TVclFilterStream f(inner);
  EXPECT_TRUE(f.CanRead && f.CanWrite);
  EXPECT_EQ(f.Write("abcdef", 6), 6);
  EXPECT_EQ(f.GetSize(), 6);
  f.SetPosition(1);
  EXPECT_EQ(f.Available(), 5);
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 8), 5);  // no strict I/O: the short count comes back
  EXPECT_STREQ(buf, "bcdef");
  f.SetPosition(3);
  f.Truncate();
  EXPECT_EQ(mem.GetSize(), 3);
}

}  // namespace
