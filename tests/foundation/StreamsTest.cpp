#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BufStream.h"
#include "MemStream.h"
#include "StreamUtils.h"
#include "TestUtil.h"

namespace {
std::vector<uint8_t> Pattern(size_t N) {
  std::vector<uint8_t> v(N);
  for (size_t i = 0; i < N; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return v;
}

// The message of an I/O error with the system's text after " - ": the text must be there,
// without the line break or full stop the system ends it with.
void ExpectSystemText(const std::string& Message, const std::string& Prefix) {
  ASSERT_EQ(Message.substr(0, Prefix.size()), Prefix) << Message;
  std::string text = Message.substr(Prefix.size());
  ASSERT_FALSE(text.empty()) << Message;
  EXPECT_NE(text.back(), '\n') << Message;
  EXPECT_NE(text.back(), '.') << Message;
}

template <typename F>
std::string MessageOf(F&& Statement) {
  try {
    Statement();
  } catch (const EInOutError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no EInOutError";
  return "";
}

// A sink with room for Room bytes that fails further writes as a full disk does.
class TFullDiskStream : public TBaseStream {
public:
  explicit TFullDiskStream(int32_t Room, bool* Freed = nullptr) : room_(Room), freed_(Freed) { CanWrite = true; }
  ~TFullDiskStream() override {
    if (freed_) *freed_ = true;
  }
  int32_t Write(const void* Buffer, int32_t Count) override {
    if (Count > room_) throw EInOutError("Error writing to stream - No space left on device");
    room_ -= Count;
    Written += Count;
    return Count;
  }
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Available() override { return 0; }
  int32_t Written = 0;

private:
  int32_t room_;
  bool* freed_;
};

// Claims to have data but never delivers any.
class TStuckStream : public TBaseStream {
public:
  TStuckStream() { CanRead = true; }
  int32_t Write(const void*, int32_t) override { return 0; }
  int32_t Read(void*, int32_t) override {
    if (++Reads > 100) throw Exception("still reading");
    return 0;
  }
  int32_t Available() override { return 1; }
  int Reads = 0;
};
}  // namespace

// ---- TFileStream

TEST(FileStream, OpenModesAndOpenErrors) {
  TTempDir dir;
  const std::string missing = dir.Path("missing.bin");
  for (uint32_t mode : {0u, 4u, 8u, 16u, 28u}) {
    SCOPED_TRACE(mode);
    EXPECT_THROW_MSG((TFileStream{missing, mode}), EInOutError,
                     "Either read, write or full access must be specified in call to CreateFile");
  }
  for (uint32_t mode : {1u, 9u, 3u})
    ExpectSystemText(MessageOf([&] { TFileStream f(missing, mode); }), "Error opening \"" + missing + "\" - ");

  TFileStream created(missing, fmRead | fmWrite | fmCreate | fmShareRead);
  EXPECT_TRUE(created.CanRead && created.CanWrite);
  EXPECT_EQ(created.FileName, missing);
  TFileStream readOnly(missing, fmRead | fmShareRead | fmShareWrite);
  EXPECT_TRUE(readOnly.CanRead && !readOnly.CanWrite);
}

TEST(FileStream, ShortReadsRaiseOnlyUnderStrictIO) {
  TTempDir dir;
  WriteWholeFile(dir.Path("four"), {1, 2, 3, 4});
  TFileStream f(dir.Path("four"), fmRead);
  uint8_t buf[10];
  EXPECT_THROW_MSG(f.Read(buf, 10), EInOutError, "Read less than expected");
  f.SetPosition(0);
  f.SetStrictIO(false);
  EXPECT_EQ(f.Read(buf, 10), 4);
  EXPECT_EQ(buf[3], 4);
  EXPECT_EQ(f.Read(buf, 10), 0);
  EXPECT_TRUE(f.NoMoreData());
}

TEST(FileStream, PositionSizeTruncateAndErrors) {
  TTempDir dir;
  const std::string name = dir.Path("f.bin");
  TFileStream f(name, fmRead | fmWrite | fmCreate | fmShareRead);
  auto data = Pattern(10);
  EXPECT_EQ(f.Write(data.data(), 10), 10);
  EXPECT_EQ(f.GetSize(), 10);
  EXPECT_EQ(f.GetPosition(), 10);
  f.SetPosition(4);
  EXPECT_EQ(f.Available(), 6);
  f.Truncate();
  EXPECT_EQ(f.GetSize(), 4);
  f.SetPosition(1);
  EXPECT_EQ(f.Available(), 3);
  f.Flush();
  ExpectSystemText(MessageOf([&] { f.SetPosition(-1); }), "Error moving file pointer - ");
  EXPECT_EQ(f.GetPosition(), 1);
  f.Close();
  EXPECT_EQ(ReadWholeFile(name), std::vector<uint8_t>(data.begin(), data.begin() + 4));

  // A closed stream reports the system's error instead of touching a stale handle.
  uint8_t b;
  ExpectSystemText(MessageOf([&] { f.Read(&b, 1); }), "Error reading from stream - ");
  ExpectSystemText(MessageOf([&] { f.Write(&b, 1); }), "Error writing to stream - ");
  ExpectSystemText(MessageOf([&] { f.GetSize(); }), "IO-error: ");
  ExpectSystemText(MessageOf([&] { f.Truncate(); }), "Error truncating file \"" + name + "\" - ");
}

TEST(FileStream, ClosedHandleIsNeverClosedAgain) {
  TTempDir dir;
  WriteWholeFile(dir.Path("a"), {1});
  WriteWholeFile(dir.Path("b"), {2});
  auto first = std::make_unique<TFileStream>(dir.Path("a"), fmRead);
  first->Close();
  first->Close();
  // The system is free to hand the same handle value to the next file.
  TFileStream second(dir.Path("b"), fmRead);
  first.reset();
  uint8_t b = 0;
  EXPECT_EQ(second.Read(&b, 1), 1);
  EXPECT_EQ(b, 2);
}

TEST(FileStream, CloseAndDeleteAndHandleAdoption) {
  TTempDir dir;
  const std::string name = dir.Path("gone.bin");
  TFileStream f(name, fmRead | fmWrite | fmCreate);
  f.CloseAndDelete();
  EXPECT_FALSE(std::filesystem::exists(name));
  ExpectSystemText(MessageOf([&] { f.CloseAndDelete(); }), "Error deleting \"" + name + "\" - ");

  EXPECT_THROW(TFileStream::CreateFromHandle(TFileStream::InvalidHandle), EInOutError);
  TFileStream owner(dir.Path("h.bin"), fmRead | fmWrite | fmCreate);
  auto adopted = TFileStream::CreateFromHandle(owner.Handle);
  owner.Handle = TFileStream::InvalidHandle;
  EXPECT_TRUE(adopted->CanRead && adopted->CanWrite);
  EXPECT_EQ(adopted->FileName, "");
  EXPECT_EQ(adopted->Write("xyz", 3), 3);
  EXPECT_EQ(adopted->GetSize(), 3);
}

// ---- TBufferedStream

TEST(BufferedStream, BufferSizesAreCheckedBeforeTheSourceChanges) {
  TMemStream source;
  for (auto [r, w] : {std::pair{1, 0}, {0, 1}, {-2, -1}, {-1, INT32_MIN}}) {
    SCOPED_TRACE(testing::Message() << r << " " << w);
    EXPECT_THROW_MSG((TBufferedStream{r, w, &source}), EStreamCreate, "Invalid buffer size");
    EXPECT_TRUE(source.StrictIO);
  }
  TFullDiskStream writeOnly(100);
  TBufferedStream b(-1, -1, &writeOnly);
  EXPECT_EQ(b.ReadBufferSize(), 0);
  EXPECT_EQ(b.WriteBufferSize(), TBufferedStream::DefaultBufferSize);
  EXPECT_TRUE(b.CanWrite && !b.CanRead);
  TBufferedStream unbuffered(0, 0, &source);
  EXPECT_EQ(unbuffered.Write("ab", 2), 2);
  EXPECT_EQ(source.GetSize(), 2);  // passed straight through
  EXPECT_TRUE(source.StrictIO);
}

TEST(BufferedStream, ReadsFromAShortFileAndHandsStrictIOBack) {
  TTempDir dir;
  WriteWholeFile(dir.Path("three"), {7, 8, 9});
  TFileStream file(dir.Path("three"), fmRead | fmShareRead);
  {
    TBufferedStream b(-1, 0, &file);
    EXPECT_FALSE(file.StrictIO);
    uint8_t buf[5] = {};
    EXPECT_EQ(b.Read(buf, 1), 1);
    EXPECT_EQ(b.Available(), 2);  // two in the buffer, none left in the file
    EXPECT_EQ(file.Available(), 0);
    EXPECT_THROW_MSG(b.Read(buf, 5), EInOutError, "Read less than expected");
    EXPECT_EQ(buf[1], 9);
    EXPECT_TRUE(b.NoMoreData());
  }
  EXPECT_TRUE(file.StrictIO);
}

TEST(BufferedStream, StrictIOBackOnDoesNotReArmTheSourceUnderTheReadBuffer) {
  TTempDir dir;
  WriteWholeFile(dir.Path("three"), {7, 8, 9});
  TFileStream file(dir.Path("three"), fmRead);
  TBufferedStream b(-1, 0, &file);
  b.SetStrictIO(false);
  b.SetStrictIO(true);
  EXPECT_TRUE(b.StrictIO);
  EXPECT_FALSE(file.StrictIO);
  uint8_t buf[2];
  EXPECT_EQ(b.Read(buf, 2), 2);  // the read-ahead at the end of the file comes back short
  b.Close();
  EXPECT_TRUE(file.StrictIO);

  // Switched off while buffered: the source stays off afterwards.
  file.SetPosition(0);
  TBufferedStream c(-1, 0, &file);
  c.SetStrictIO(false);
  EXPECT_EQ(c.Read(buf, 2), 2);
  c.Close();
  EXPECT_FALSE(file.StrictIO);
}

TEST(BufferedStream, FullWriteBufferStaysUntilOneMoreByte) {
  TMemStream sink;
  TBufferedStream b(0, 8, &sink);
  auto data = Pattern(9);
  EXPECT_EQ(b.Write(data.data(), 8), 8);
  EXPECT_EQ(sink.GetSize(), 0);
  EXPECT_EQ(b.PendingBytes(), 8);
  EXPECT_EQ(b.Write(data.data() + 8, 1), 1);
  EXPECT_EQ(sink.GetSize(), 8);
  EXPECT_EQ(b.PendingBytes(), 1);
  b.Flush();
  EXPECT_EQ(sink.GetSize(), 9);
  EXPECT_EQ(b.PendingBytes(), 0);
}

// Chunks of every size around the buffer sizes, through both buffers, against the plain bytes.
TEST(BufferedStream, RandomChunksRoundTrip) {
  std::mt19937 rng(12345);
  const auto data = Pattern(20000);
  TMemStream mem;
  {
    TBufferedStream w(0, 7, &mem);
    for (size_t at = 0; at < data.size();) {
      int32_t n = std::min<int32_t>(std::uniform_int_distribution<int32_t>(0, 20)(rng), int32_t(data.size() - at));
      ASSERT_EQ(w.Write(data.data() + at, n), n);
      at += n;
    }
    w.Close();
  }
  ASSERT_EQ(mem.GetSize(), int32_t(data.size()));
  mem.SetPosition(0);
  TBufferedStream r(5, 0, &mem);
  std::vector<uint8_t> back(data.size());
  for (size_t at = 0; at < back.size();) {
    int32_t n = std::min<int32_t>(std::uniform_int_distribution<int32_t>(0, 13)(rng), int32_t(back.size() - at));
    ASSERT_EQ(r.Available(), int32_t(back.size() - at));
    ASSERT_EQ(r.Read(back.data() + at, n), n);
    at += n;
  }
  EXPECT_EQ(back, data);
  EXPECT_TRUE(r.NoMoreData());
}

// ---- Chains

TEST(StreamChain, FreesEveryLinkFromTheOutsideInAndRaisesTheFirstError) {
  static std::vector<std::string> log;
  struct TLink : TFilterStream {
    TLink(std::string name, bool fail, TBaseStream* source) : TFilterStream(source), name(name), fail(fail) {}
    ~TLink() override { log.push_back("free " + name); }
    void Close() override {
      log.push_back("close " + name);
      if (fail) throw EInOutError("close failed: " + name);
    }
    std::string name;
    bool fail;
  };
  struct TEnd : TMemStream {
    ~TEnd() override { log.push_back("free end"); }
    void Close() override { log.push_back("close end"); }
  };
  log.clear();
  EXPECT_THROW_MSG(FreeStreamChain(new TLink("a", false, new TLink("b", true, new TLink("c", true, new TEnd)))),
                   EInOutError, "close failed: b");
  EXPECT_EQ(log, (std::vector<std::string>{"close a", "free a", "close b", "free b", "close c", "free c",
                                           "close end", "free end"}));
  FreeStreamChain(nullptr);
}

TEST(StreamChain, SaveToAFullDiskReportsTheError) {
  bool sinkFreed = false;
  auto sink = std::make_unique<TFullDiskStream>(100, &sinkFreed);
  TFullDiskStream* disk = sink.get();
  TStreamChain<TBufferedStream> chain(new TBufferedStream(0, -1, sink.release()));
  auto data = Pattern(300);
  EXPECT_EQ(chain->Write(data.data(), 300), 300);  // all still in the buffer
  EXPECT_EQ(disk->Written, 0);
  EXPECT_THROW_MSG(FreeStreamChain(chain), EInOutError, "Error writing to stream - No space left on device");
  EXPECT_TRUE(sinkFreed);

  // Dropped without FreeStreamChain, the same failure is swallowed, never thrown from a destructor.
  sinkFreed = false;
  {
    TStreamChain<TBufferedStream> quiet(new TBufferedStream(0, -1, new TFullDiskStream(1, &sinkFreed)));
    quiet->Write(data.data(), 2);
  }
  EXPECT_TRUE(sinkFreed);
  bool bareFreed = false;
  {
    TFullDiskStream bare(1, &bareFreed);
    TBufferedStream b(0, -1, &bare);
    b.Write(data.data(), 2);
  }
  EXPECT_TRUE(bareFreed);
}

TEST(StreamChain, BufferedFileWrittenAndReadBack) {
  TTempDir dir;
  const std::string name = dir.Path("chain.bin");
  const auto data = Pattern(3 * TBufferedStream::DefaultBufferSize / 2 + 17);
  auto out = OpenBufferedFile(name, true);
  out->Write(data.data(), 1000);
  out->Write(data.data() + 1000, int32_t(data.size()) - 1000);
  FreeStreamChain(out);
  EXPECT_EQ(ReadWholeFile(name), data);  // complete, and closed: it can be replaced
  auto in = OpenBufferedFile(name, false);
  std::vector<uint8_t> back(data.size());
  EXPECT_EQ(in->Available(), int32_t(data.size()));
  EXPECT_EQ(in->Read(back.data(), 10), 10);
  EXPECT_EQ(in->Read(back.data() + 10, int32_t(back.size()) - 10), int32_t(back.size()) - 10);
  EXPECT_EQ(back, data);
  uint8_t extra;
  EXPECT_THROW_MSG(in->Read(&extra, 1), EInOutError, "Read less than expected");
  FreeStreamChain(in);
  std::filesystem::remove(name);
  EXPECT_FALSE(std::filesystem::exists(name));
  ExpectSystemText(MessageOf([&] { OpenBufferedFile(name, false); }), "Error opening \"" + name + "\" - ");
}

// ---- Copying

TEST(CopyStream, CountsNilDestinationAndEndOfSource) {
  const auto data = Pattern(10000);
  struct Case { int32_t count; bool toNil; int32_t copied; };
  for (Case c : {Case{0, false, 0}, {5000, false, 5000}, {4096, true, 4096}, {20000, false, 10000}}) {
    TMemStream src, dst;
    src.Write(data.data(), int32_t(data.size()));
    src.SetPosition(0);
    src.SetStrictIO(false);
    CopyStream(src, c.toNil ? nullptr : &dst, c.count);
    EXPECT_EQ(src.GetPosition(), c.copied) << c.count;
    EXPECT_EQ(dst.GetSize(), c.toNil ? 0 : c.copied) << c.count;
  }
  TMemStream src, dst;
  src.Write(data.data(), int32_t(data.size()));
  src.SetPosition(0);
  dst.CopyFrom(src);
  EXPECT_TRUE(src.StrictIO);
  ASSERT_EQ(dst.GetSize(), int32_t(data.size()));
  std::vector<uint8_t> back(data.size());
  dst.SetPosition(0);
  dst.Read(back.data(), int32_t(back.size()));
  EXPECT_EQ(back, data);
}

TEST(CopyStream, StopsOnAReadOfNothing) {
  TStuckStream stuck;
  TMemStream dst;
  CopyStream(stuck, &dst, 100);
  EXPECT_EQ(stuck.Reads, 1);
  dst.CopyFrom(stuck);
  EXPECT_EQ(stuck.Reads, 2);
  EXPECT_EQ(dst.GetSize(), 0);
}

TEST(StreamClass, UnimplementedOperationsNameTheClass) {
  struct TPlain : TStreamClass {};
  TPlain p;
  TMemStream m;
  EXPECT_THROW_MSG(p.SaveToStream(m), Exception, "TPlain.SaveToStream not implemented");
  EXPECT_THROW_MSG(p.LoadFromStream(m), Exception, "TPlain.LoadFromStream not implemented");
}
