#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <thread>

#include "BitmapLoaders.h"
#include "ImageTestStream.h"
#include "LinarGraphic.h"
#include "TestUtil.h"

namespace {

class TFilterLoader : public TBitmapLoader {
public:
  explicit TFilterLoader(std::string load, std::string save = "") : load_(std::move(load)), save_(std::move(save)) {}
  std::string GetLoadFilter() const override { return load_; }
  std::string GetSaveFilter() const override { return save_.empty() ? TBitmapLoader::GetSaveFilter() : save_; }

private:
  std::string load_, save_;
};

// Registered with the program's registry for one test.
class TRegistration {
public:
  explicit TRegistration(const TBitmapLoader& loader) : loader_(loader) { RegisterBitmapLoader(loader); }
  ~TRegistration() { BitmapLoaders().Remove(loader_); }

private:
  const TBitmapLoader& loader_;
};

// A file-based handler, as the plug-in bridge is: it reads and writes whole files, so the
// stream operations take the base class's temporary-file routes. The "image" is the file's
// bytes in one 8-bit row.
class TFileLoader : public TFilterLoader {
public:
  TFileLoader() : TFilterLoader("Test file (*.glq)|*.glq") {}
  void LoadFromFile(const std::string& FileName, const std::string& Ext, TLinearBitmap& Bitmap) const override {
    LastName = FileName;
    LastExt = Ext;
    WasEmpty = !Bitmap.Allocated();
    if (Fail) throw EConvertError("loader failed");
    if (NoMemory) throw std::bad_alloc();
    const std::vector<uint8_t> data = ReadWholeFile(FileName);
    Bitmap.Allocate(int32_t(data.size()), 1, pf8bit);
    std::copy(data.begin(), data.end(), Bitmap.Bits());
  }
  void SaveToFile(const std::string& FileName, const std::string& Ext, const TLinearBitmap& Bitmap) const override {
    LastName = FileName;
    LastExt = Ext;
    WriteWholeFile(FileName, std::vector<uint8_t>(Bitmap.Bits(), Bitmap.Bits() + Bitmap.Size()));
  }
  // Read by one test thread at a time only.
  mutable std::string LastName, LastExt;
  mutable bool WasEmpty = false;
  bool Fail = false, NoMemory = false;
};

// A stream-based handler, as the built-in ones are: the file operations take the base
// class's routes through the file stream.
class TStreamLoader : public TFilterLoader {
public:
  TStreamLoader() : TFilterLoader("Stream test (*.gls)|*.gls") {}
  void LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const override {
    LastExt = Ext;
    uint8_t b[3];
    Stream.Read(b, 3);
    Bitmap.Allocate(3, 1, pf8bit);
    std::copy(b, b + 3, Bitmap.Bits());
  }
  void SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const override {
    Stream.Write(Bitmap.Bits(), Bitmap.Size());
  }
  mutable std::string LastExt;
};

bool FileExists(const std::string& Name) {
  std::FILE* f = std::fopen(Name.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

TLinearBitmap Row(const std::vector<uint8_t>& bytes) {
  TLinearBitmap b(int32_t(bytes.size()), 1, pf8bit);
  std::copy(bytes.begin(), bytes.end(), b.Bits());
  return b;
}

std::vector<uint8_t> Bytes(const TLinearBitmap& b) { return std::vector<uint8_t>(b.Bits(), b.Bits() + b.Size()); }

}  // namespace

TEST(BitmapLoaders, DialogFiltersAreSortedAndJoined) {
  TBitmapLoaders registry;
  const TFilterLoader zeta("Zeta image (*.zet)|*.zet");
  const TFilterLoader alphaBeta("Alpha image (*.alp;*.al2)|*.alp;*.al2|Beta image (*.bet)|*.bet");
  registry.Add(zeta);
  registry.Add(alphaBeta);
  EXPECT_EQ(registry.GetLoadFilter(),
            "*.alp;*.al2;*.bet;*.zet|*.alp;*.al2;*.bet;*.zet|Alpha image (*.alp;*.al2)|*.alp;*.al2|"
            "Beta image (*.bet)|*.bet|Zeta image (*.zet)|*.zet|");
  EXPECT_EQ(registry.GetSaveFilter(),
            "Alpha image (*.alp;*.al2)|*.alp;*.al2|Beta image (*.bet)|*.bet|Zeta image (*.zet)|*.zet");

  // Sorted without regard to case; the all-formats list is in lower case, each mask once.
  TBitmapLoaders other;
  const TFilterLoader upper("Beta (*.BT)|*.BT|beta copy (*.BT)|*.BT"), lower("alpha (*.al)|*.al", "alpha (*.a)|*.a");
  other.Add(upper);
  other.Add(lower);
  EXPECT_EQ(other.GetLoadFilter(), "*.al;*.bt|*.al;*.bt|alpha (*.al)|*.al|Beta (*.BT)|*.BT|beta copy (*.BT)|*.BT|");
  EXPECT_EQ(other.GetSaveFilter(), "alpha (*.a)|*.a|Beta (*.BT)|*.BT|beta copy (*.BT)|*.BT");
}

TEST(BitmapLoaders, FindLoaderTakesTheFirstThatAccepts) {
  TBitmapLoaders registry;
  const TFilterLoader jpeg("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg", "JPEG (*.jpg)|*.jpg");
  const TFilterLoader second("Other JPEG (*.jpeg)|*.jpeg");
  registry.Add(jpeg);
  registry.Add(second);
  EXPECT_EQ(&registry.FindLoader("jpeg"), &jpeg);
  EXPECT_EQ(&registry.FindLoader("JP"), &jpeg);  // a substring test, as the filters are searched
  EXPECT_EQ(&registry.FindSaver("JPG"), &jpeg);
  EXPECT_EQ(&registry.FindSaver("jpeg"), &second);
  EXPECT_THROW_MSG(registry.FindLoader("xyz"), EUnsupportedFileFormat, "Unsupported file format: XYZ");
  EXPECT_THROW_MSG(registry.FindLoader(""), EUnsupportedFileFormat, "Unsupported file format: ");
  registry.Remove(jpeg);
  EXPECT_EQ(&registry.FindLoader("jpeg"), &second);
  EXPECT_EQ(registry.Count(), 1);
}

TEST(BitmapLoaders, ExtractImageExt) {
  const struct { const char* name; const char* ext; } cases[] = {
      {"photo.png", "png"}, {"a.tar.GZ", "GZ"}, {"noext", ""},           {"C:\\x.y\\file", ""},
      {"x.y/file", ""},     {"C:.bmp", "bmp"},  {"D:file", ""},          {"dir\\.hidden", "hidden"},
      {"trailing.", ""},    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractImageExt(c.name), c.ext) << c.name;
}

TEST(BitmapLoaders, BitmapLoadsByExtensionThroughTheRegistry) {
  TFileLoader loader;
  TRegistration registered(loader);
  TTempDir dir;
  WriteWholeFile(dir.Path("a.glq"), {1, 2, 3});
  WriteWholeFile(dir.Path("b.GLQ"), {4});

  TLinearBitmap b = Row({9, 9});
  EXPECT_EQ(&b.LoadFromFile(dir.Path("a.glq")), &loader);
  EXPECT_TRUE(loader.WasEmpty);  // emptied before the loader runs
  EXPECT_EQ(loader.LastExt, "GLQ");
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(&b.LoadFromFile(dir.Path("b.GLQ")), &loader);
  EXPECT_EQ(loader.LastExt, "GLQ");

  const TLinearBitmap before(b);
  EXPECT_THROW_MSG(b.LoadFromFile(dir.Path("photo.xyz")), EUnsupportedFileFormat, "Unsupported file format: XYZ");
  EXPECT_THROW(b.LoadFromFile(dir.Path("folder.glq") + "/name"), EUnsupportedFileFormat);
  EXPECT_EQ(Bytes(b), Bytes(before));  // untouched

  b.SaveToFile(dir.Path("c.glq"));
  EXPECT_EQ(ReadWholeFile(dir.Path("c.glq")), (std::vector<uint8_t>{4}));

  // A loader that runs out of memory is reported in the program's words, on both routes.
  loader.NoMemory = true;
  EXPECT_THROW_MSG(b.LoadFromFile(dir.Path("a.glq")), EOutOfMemory, "Out of memory");
  TTestStream s({1, 2, 3});
  EXPECT_THROW_MSG(b.LoadFromStream(s, "GLQ"), EOutOfMemory, "Out of memory");
}

TEST(BitmapLoaders, StreamRoutesGoThroughATemporaryFile) {
  TFileLoader loader;
  TRegistration registered(loader);
  TTestStream in({5, 6, 7, 8});
  TLinearBitmap b;
  b.LoadFromStream(in, "glq");
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{5, 6, 7, 8}));
  EXPECT_EQ(loader.LastExt, "glq");  // as the caller gave it
  EXPECT_FALSE(in.StrictWhileReading);
  EXPECT_TRUE(in.StrictIO);
  const std::filesystem::path temp(loader.LastName);
  EXPECT_EQ(temp.extension(), ".glq");
  EXPECT_FALSE(FileExists(loader.LastName));

  TTestStream out;
  b.SaveToStream(out, "glq");
  EXPECT_EQ(out.Data, (std::vector<uint8_t>{5, 6, 7, 8}));
  EXPECT_FALSE(FileExists(loader.LastName));

  // A failing loader's error passes unchanged, and the file goes all the same.
  loader.Fail = true;
  TTestStream again({1});
  EXPECT_THROW_MSG(b.LoadFromStream(again, "glq"), EConvertError, "loader failed");
  EXPECT_FALSE(FileExists(loader.LastName));
  EXPECT_TRUE(again.StrictIO);
}

TEST(BitmapLoaders, TemporaryNamesAreSafe) {
  TFileLoader loader;
  TTestStream in({1});
  TLinearBitmap b;
  loader.LoadFromStream(in, "x/../..\\evil:name*", b);
  EXPECT_EQ(loader.LastExt, "x/../..\\evil:name*");
  const std::string name = loader.LastName;
  const size_t dot = name.rfind('.');
  EXPECT_EQ(name.substr(dot), ".x_______evil_nam");  // letters, digits and "_" only, 16 at most
  EXPECT_EQ(name.find_first_of("/\\", name.find_last_of("/\\") + 1), std::string::npos);

  // Two threads load through the route at once; each must get its own data back.
  auto worker = [](uint8_t seed, bool* ok) {
    TFileLoader own;
    for (int i = 0; i < 40; ++i) {
      const std::vector<uint8_t> data(64, uint8_t(seed + i));
      TTestStream s(data);
      TLinearBitmap image;
      own.LoadFromStream(s, "glq", image);
      *ok = *ok && Bytes(image) == data;
    }
  };
  bool ok1 = true, ok2 = true;
  std::thread t1(worker, 0, &ok1), t2(worker, 100, &ok2);
  t1.join();
  t2.join();
  EXPECT_TRUE(ok1 && ok2);
}

TEST(BitmapLoaders, StreamDataBeyondTheLimitAreRefused) {
  TFileLoader loader;
  TCountingStream huge(int64_t{TBitmapLoader::TempFileLimit} + 1);
  TLinearBitmap b;
  EXPECT_THROW_MSG(loader.LoadFromStream(huge, "glq", b), ELinearBitmap,
                   "Image data too large (more than 104857600 bytes)");
  EXPECT_TRUE(loader.LastName.empty());  // the loader never saw a cut-off file
}

TEST(BitmapLoaders, FileRoutesGoThroughTheFileStream) {
  TStreamLoader loader;
  TRegistration registered(loader);
  TTempDir dir;
  const TLinearBitmap image = Row({7, 8, 9});
  image.SaveToFile(dir.Path("x.gls"));
  EXPECT_EQ(ReadWholeFile(dir.Path("x.gls")), (std::vector<uint8_t>{7, 8, 9}));
  TLinearBitmap b;
  b.LoadFromFile(dir.Path("x.gls"));
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(loader.LastExt, "GLS");
}

TEST(LinearGraphic, SizeAndFiles) {
  TLinearGraphic g;
  EXPECT_TRUE(g.Empty());
  g.SetWidth(5);  // the height is still 0
  EXPECT_TRUE(g.Empty());
  g.Image = Row({1, 2});
  g.SetWidth(4);
  EXPECT_EQ(Bytes(g.Image), (std::vector<uint8_t>{1, 2, 0, 0}));
  g.SetHeight(2);
  EXPECT_EQ(g.Height(), 2);
  EXPECT_EQ(g.Image.PixelAddress(3, 1)[0], 0);

  TLinearGraphic copy;
  copy.Assign(g);
  EXPECT_EQ(Bytes(copy.Image), Bytes(g.Image));
  TLinearBitmap plain;
  g.AssignTo(plain);
  EXPECT_EQ(Bytes(plain), Bytes(g.Image));

  TFileLoader loader;
  TRegistration registered(loader);
  TTempDir dir;
  g.SaveToFile(dir.Path("g.glq"));
  TLinearGraphic loaded;
  loaded.LoadFromFile(dir.Path("g.glq"));
  EXPECT_EQ(loaded.Width(), 8);
}
