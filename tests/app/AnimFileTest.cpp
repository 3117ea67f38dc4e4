#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AnimDef.h"
#include "AnimDefBackend.h"
#include "CompLZ77.h"
#include "TestStreams.h"
#include "TestUtil.h"
#include "TrekantG.h"

namespace {

// The main window's part: image windows with roles, closing, opening, the project folder.
class TFakeWindows : public TAnimationWindows {
public:
  struct TWindow {
    std::string Name;
    int32_t Role;
    bool operator==(const TWindow&) const = default;
  };
  std::string ImageFileName(int32_t Role) override {
    for (const TWindow& w : Windows)
      if (w.Role == Role) return w.Name;
    return "";
  }
  bool CloseImageWindows() override {
    ++Closes;
    if (Refuse) return false;
    Windows.clear();
    return true;
  }
  void OpenImageWindow(const std::string& Name, int32_t Role) override { Windows.push_back({Name, Role}); }
  std::string ProjectFolder() override { return Folder; }

  std::vector<TWindow> Windows;
  std::string Folder;
  bool Refuse = false;
  int Closes = 0;
};

void Put32(std::vector<uint8_t>& B, int32_t V) {
  for (int i = 0; i < 4; ++i) B.push_back(uint8_t(uint32_t(V) >> (8 * i)));
}

// A body as the file holds it: names, pair count, pairs, frames, type, then Tail bytes.
std::vector<uint8_t> Body(const std::string& Name1, const std::string& Name2, int32_t Count,
                          const std::vector<TPointPair>& Pairs, int32_t Frames, int32_t Type,
                          std::vector<uint8_t> Tail) {
  std::vector<uint8_t> b;
  for (const std::string* n : {&Name1, &Name2}) {
    Put32(b, int32_t(n->size()));
    b.insert(b.end(), n->begin(), n->end());
  }
  Put32(b, Count);
  for (const TPointPair& p : Pairs)
    for (int32_t v : {p.X1, p.Y1, p.X2, p.Y2}) Put32(b, v);
  Put32(b, Frames);
  Put32(b, Type);
  b.insert(b.end(), Tail.begin(), Tail.end());
  return b;
}

// The current form: "GLM", 1 and the body through the LZ77 stream with parameter 3.
std::vector<uint8_t> CurrentForm(const std::vector<uint8_t>& Body) {
  const int32_t old = LZ77Parameter;
  LZ77Parameter = 3;
  TTestMemStream sink;
  {
    TLZ77Stream lz(&sink);
    lz.Write(Body.data(), int32_t(Body.size()));
    lz.Close();
  }
  LZ77Parameter = old;
  std::vector<uint8_t> file = {'G', 'L', 'M', 1};
  file.insert(file.end(), sink.Data.begin(), sink.Data.end());
  return file;
}

std::vector<uint8_t> Decompressed(const std::vector<uint8_t>& File, size_t Size) {
  const int32_t old = LZ77Parameter;
  LZ77Parameter = 3;
  TTestMemStream source(std::vector<uint8_t>(File.begin() + 4, File.end()));
  source.CanWrite = false;
  std::vector<uint8_t> out(Size);
  TLZ77Stream lz(&source);
  lz.Read(out.data(), int32_t(Size));
  LZ77Parameter = old;
  return out;
}

std::vector<TPointPair> SomePairs(int32_t N) {
  std::vector<TPointPair> p;
  for (int32_t k = 0; k < N; ++k) p.push_back({k * 3, -k, 1000 + k, k * k});
  return p;
}

class AnimFileTest : public testing::Test {
protected:
  void SetUp() override {
    InitAnimation(Anim);
    // A record and windows in use: a bad file must leave them as they are.
    AddPoint(Anim, 5, 6);
    AddPoint(Anim, 7, 8);
    Anim.Frames = 60;
    Anim.TriangleCount = 1;
    Windows.Windows = {{"old1.bmp", 1}, {"old2.bmp", 2}};
    Windows.Folder = Dir.Path("") + AnimDefBackend::PathDelimiter;
  }
  void TearDown() override { FreeAnimation(Anim); }

  std::string File(const std::vector<uint8_t>& Bytes, const std::string& Name = "p.glm") {
    WriteWholeFile(Dir.Path(Name), Bytes);
    return Dir.Path(Name);
  }
  std::string Image(const std::string& Name) {
    WriteWholeFile(Dir.Path(Name), {1, 2, 3});
    return Dir.Path(Name);
  }
  void ExpectUntouched(const std::string& What) {
    EXPECT_EQ(Anim.PointCount, 2) << What;
    EXPECT_EQ(Anim.Pair(2), (TPointPair{7, 8, 7, 8})) << What;
    EXPECT_EQ(Anim.Frames, 60) << What;
    EXPECT_EQ(Anim.TriangleCount, 1) << What;
    EXPECT_EQ(Windows.Closes, 0) << What;
    EXPECT_EQ(Windows.Windows.size(), 2u) << What;
  }

  TTempDir Dir;
  TAnimationDef Anim;
  TFakeWindows Windows;
};

TEST_F(AnimFileTest, SavedProjectLoadsBackWithNamesPairsAndSettings) {
  // Names are 8-bit bytes of the ANSI code page, kept exactly.
  const std::string name1 = Image("Caf\xE9 1.bmp"), name2 = Image(std::string(180, 'n') + ".png");
  for (bool flags : {false, true}) {
    InitAnimation(Anim);
    for (const TPointPair& p : SomePairs(MaxPoints)) SetPoint(Anim, AddPoint(Anim, p.X1, p.Y1), 2, p.X2, p.Y2);
    SetPoint(Anim, 3, 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Anim.Frames = 77;
    Anim.AnimationType = 5;
    Anim.Antialiasing = flags;
    Anim.AcceleratingPlay = !flags;
    Windows.Windows = {{name2, 2}, {name1, 1}, {"later.bmp", 1}};
    const std::string file = Dir.Path("round.glm");
    SaveAnimation(Anim, file, Windows);

    TAnimationDef loaded;
    InitAnimation(loaded);
    AddPoint(loaded, 1, 1);
    loaded.TriangleCount = 5;
    TFakeWindows other;
    LoadAnimation(loaded, file, other);
    EXPECT_EQ(other.Closes, 1);
    EXPECT_EQ(other.Windows, (std::vector<TFakeWindows::TWindow>{{name1, 1}, {name2, 2}}));
    ASSERT_EQ(loaded.PointCount, MaxPoints);
    for (int32_t k = 1; k <= MaxPoints; ++k) ASSERT_EQ(loaded.Pair(k), Anim.Pair(k)) << k;
    EXPECT_EQ(loaded.Frames, 77);
    EXPECT_EQ(loaded.AnimationType, 5);
    EXPECT_EQ(loaded.Antialiasing, flags);
    EXPECT_EQ(loaded.AcceleratingPlay, !flags);
    EXPECT_EQ(loaded.TriangleCount, 0);  // the mesh is built again
    FreeAnimation(loaded);
  }
}

TEST_F(AnimFileTest, WriterStoresTheFileLayout) {
  const std::vector<TPointPair> pairs = SomePairs(3);
  InitAnimation(Anim);
  for (const TPointPair& p : pairs) SetPoint(Anim, AddPoint(Anim, p.X1, p.Y1), 2, p.X2, p.Y2);
  Anim.Frames = 25;
  Anim.AnimationType = 1;
  Anim.Antialiasing = true;
  Windows.Windows = {{"C:\\a.bmp", 1}};
  SaveAnimation(Anim, Dir.Path("layout.glm"), Windows);
  const std::vector<uint8_t> file = ReadWholeFile(Dir.Path("layout.glm"));
  const std::vector<uint8_t> body = Body("C:\\a.bmp", "", 3, pairs, 25, 1, {1, 1, 0});
  EXPECT_TRUE(file == CurrentForm(body));
  EXPECT_TRUE(Decompressed(file, body.size()) == body);
}

TEST_F(AnimFileTest, EarlierUncompressedFormIsRead) {
  const std::string image = Image("e.bmp");
  struct Case { std::vector<uint8_t> tail; bool aa, accel; };
  const Case cases[] = {{{0, 1, 1}, true, true}, {{1, 0, 0}, false, false}, {{1}, true, false}, {{0}, false, false}};
  for (const Case& c : cases) {
    Windows = {};
    InitAnimation(Anim);
    // Its first four bytes are L1, so the fourth is 0.
    LoadAnimation(Anim, File(Body(image, "", 2, SomePairs(2), 9, 3, c.tail)), Windows);
    EXPECT_EQ(Anim.PointCount, 2);
    EXPECT_EQ(Anim.Pair(2), SomePairs(2)[1]);
    EXPECT_EQ(Anim.Frames, 9);
    EXPECT_EQ(Anim.AnimationType, 3);
    EXPECT_EQ(Anim.Antialiasing, c.aa) << c.tail.size();
    EXPECT_EQ(Anim.AcceleratingPlay, c.accel) << c.tail.size();
    EXPECT_EQ(Windows.Windows, (std::vector<TFakeWindows::TWindow>{{image, 1}}));
  }
}

TEST_F(AnimFileTest, DamagedFilesChangeNothing) {
  const std::vector<uint8_t> good = Body("", "", 2, SomePairs(2), 9, 0, {1, 0, 0});
  std::vector<uint8_t> version2 = CurrentForm(good), signature = CurrentForm(good);
  version2[3] = 2;
  signature[2] = 'X';
  struct Case { const char* what; std::vector<uint8_t> bytes; const char* message; };
  const Case cases[] = {
      {"fourth byte 2", version2, "Error reading file"},
      {"another signature", signature, "Error reading file"},
      {"name of 5001 bytes", CurrentForm(Body(std::string(5001, 'x'), "", 0, {}, 9, 0, {1, 0, 0})), "Error reading file"},
      {"negative name length", CurrentForm({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), "Error reading file"},
      {"earlier form, first name of 16 MB", {0xFF, 0xFF, 0xFF, 0x00}, "Error reading file"},
      {"second name of 5001 bytes", Body("", std::string(5001, 'y'), 0, {}, 9, 0, {1}), "Error reading file"},
      {"ends after the type", CurrentForm(Body("", "", 2, SomePairs(2), 9, 0, {})), "Read less than expected"},
      {"ends inside the pairs", Body("", "", 3, SomePairs(2), 9, 0, {}), "Read less than expected"},
      {"ends in a name", {7, 0, 0, 0, 'a', 'b'}, "Read less than expected"},
      {"shorter than a header", {'G', 'L'}, "Read less than expected"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW_MSG(LoadAnimation(Anim, File(c.bytes), Windows), EInOutError, c.message);
    ExpectUntouched(c.what);
  }
  // A name of exactly 5000 bytes is allowed.
  LoadAnimation(Anim, File(CurrentForm(Body(std::string(5000, 'x'), "", 0, {}, 9, 0, {1, 0, 0}))), Windows);
  EXPECT_EQ(Anim.Frames, 9);
}

TEST_F(AnimFileTest, PairsBeyondTheCapacityArePassedOver) {
  const std::vector<TPointPair> pairs = SomePairs(900);
  for (bool compressed : {false, true}) {
    const std::vector<uint8_t> body = Body("", "", 900, pairs, 31, 2, {1, 1, 1});
    LoadAnimation(Anim, File(compressed ? CurrentForm(body) : body), Windows);
    ASSERT_EQ(Anim.PointCount, MaxPoints);
    EXPECT_EQ(Anim.Pair(MaxPoints), pairs[MaxPoints - 1]);
    // The fields after the pairs come from their place.
    EXPECT_EQ(Anim.Frames, 31);
    EXPECT_EQ(Anim.AnimationType, 2);
    EXPECT_TRUE(Anim.Antialiasing);
    EXPECT_TRUE(Anim.AcceleratingPlay);
  }
  // A negative count is no pairs.
  LoadAnimation(Anim, File(Body("", "", -5, {}, 4, 0, {1, 0, 0})), Windows);
  EXPECT_EQ(Anim.PointCount, 0);
  EXPECT_EQ(Anim.Frames, 4);
}

TEST_F(AnimFileTest, ImagesAreLookedForInTheProjectFolder) {
  const std::string existing = Image("here.bmp");
  const std::string moved = Dir.Path("gone") + AnimDefBackend::PathDelimiter + "moved.bmp";  // no such folder
  const std::string bare = "bare.bmp";
  Windows.Folder = "PROJECT/";
  LoadAnimation(Anim, File(CurrentForm(Body(bare, existing, 0, {}, 9, 0, {1, 0, 0}))), Windows);
  // A bare name is the project file's folder's, looked for there; a full name is kept.
  EXPECT_EQ(Windows.Windows, (std::vector<TFakeWindows::TWindow>{{"PROJECT/bare.bmp", 1}, {existing, 2}}));
  Windows.Windows.clear();
  OpenAnimationImage(moved, 2, Windows);
  OpenAnimationImage("", 1, Windows);
  EXPECT_EQ(Windows.Windows, (std::vector<TFakeWindows::TWindow>{{"PROJECT/moved.bmp", 2}}));
  // A bare name that exists in the project file's folder is opened there.
  Image("bare.bmp");
  Windows.Windows.clear();
  LoadAnimation(Anim, File(CurrentForm(Body(bare, "", 0, {}, 9, 0, {1, 0, 0}))), Windows);
  EXPECT_EQ(Windows.Windows, (std::vector<TFakeWindows::TWindow>{{Dir.Path("bare.bmp"), 1}}));
}

TEST_F(AnimFileTest, WindowThatRefusesToCloseStopsTheLoad) {
  Windows.Refuse = true;
  EXPECT_THROW_MSG(LoadAnimation(Anim, File(Body("", "", 0, {}, 9, 0, {1, 0, 0})), Windows), Exception,
                   "Unexepected error");
  EXPECT_EQ(Windows.Closes, 1);
  EXPECT_EQ(Anim.PointCount, 2);
  EXPECT_EQ(Anim.Frames, 60);
}

TEST_F(AnimFileTest, FailedSaveKeepsThePreviousProject) {
  const std::string file = File({'o', 'l', 'd'}, "keep.glm");
  // The temporary file cannot take the place of a folder.
  std::filesystem::create_directory(Dir.Path("folder.glm"));
  EXPECT_THROW(SaveAnimation(Anim, Dir.Path("folder.glm"), Windows), EInOutError);
  EXPECT_THROW(SaveAnimation(Anim, Dir.Path("missing") + "/x.glm", Windows), EInOutError);
  EXPECT_TRUE(ReadWholeFile(file) == (std::vector<uint8_t>{'o', 'l', 'd'}));
  // Nothing is left behind, and a successful save replaces the old file.
  SaveAnimation(Anim, file, Windows);
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(Dir.Path(""))) entries += e.path().filename() != "folder.glm";
  EXPECT_EQ(entries, 1u);
  TAnimationDef loaded;
  InitAnimation(loaded);
  LoadAnimation(loaded, file, Windows);
  EXPECT_EQ(loaded.Frames, 60);
  EXPECT_EQ(loaded.Pair(2), (TPointPair{7, 8, 7, 8}));
  FreeAnimation(loaded);
}

// The demo project: bare image names, every pair inside both 451 x 300
// photos, and a mesh that the run can build.
TEST(DemoProject, LoadsAndMeshes) {
  TFakeWindows windows;
  TAnimationDef anim;
  InitAnimation(anim);
  // Lexically: the data folder need not exist in a fresh checkout.
  const std::filesystem::path demo = std::filesystem::path(TestDataPath("../../samples/Demo.glm")).lexically_normal();
  LoadAnimation(anim, demo.string(), windows);
  // The photos themselves are fetched at set-up; where they are looked for is the reader's
  // concern, tested above.
  ASSERT_EQ(windows.Windows.size(), 2u);
  EXPECT_EQ(std::filesystem::path(windows.Windows[0].Name).filename(), "astronaut.png");
  EXPECT_EQ(std::filesystem::path(windows.Windows[1].Name).filename(), "chelsea.png");
  EXPECT_EQ(windows.Windows[1].Role, 2);
  EXPECT_GE(anim.PointCount, 4);
  for (int32_t i = 1; i <= anim.PointCount; ++i) {
    const TPointPair& p = anim.Pair(i);
    for (int32_t v : {p.X1, p.X2}) EXPECT_TRUE(v >= 0 && v < 451) << i;
    for (int32_t v : {p.Y1, p.Y2}) EXPECT_TRUE(v >= 0 && v < 300) << i;
  }
  int32_t count = 0;
  EXPECT_EQ(Triangulate(anim.Points.get(), anim.PointCount, anim.Triangles.get(), count), 0);
  EXPECT_GT(count, 0);
  FreeAnimation(anim);
}

}  // namespace
