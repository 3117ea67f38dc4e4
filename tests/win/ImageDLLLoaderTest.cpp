#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "win/ImageDLLLoader.h"
#include "PictureFormats.h"
#include "RegistryTestUtil.h"
#include "TestUtil.h"
#include "image/ImageTestStream.h"
#include "image/ImageTestUtil.h"
#include "WinTestUtil.h"

namespace {

const char* const PluginName = "GlimTestPlugin.dll";

// A file of the test plug-in's format: the result code loading returns, the record's pixel
// format, size and flags (1 palette, 2 no pixels), then the bytes.
std::vector<uint8_t> GTPFile(int32_t Code, int32_t Format, int32_t W, int32_t H, const std::vector<uint8_t>& Bytes,
                             int32_t Flags = 0) {
  std::vector<uint8_t> f = {'G', 'T', 'P', 0};
  for (int32_t v : {Code, Format, W, H, Flags}) {
    for (int i = 0; i < 4; ++i) f.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  }
  f.insert(f.end(), Bytes.begin(), Bytes.end());
  return f;
}

// A folder holding a copy of the test plug-in, and a loader of its own.
class ImageDLLLoaderTest : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy_file(TestFixtureFolder() + PluginName, dir_.Path(PluginName));
    ASSERT_TRUE(loader_.LoadPlugins(dir_.Path()));
    module_ = GetModuleHandleA(dir_.Path(PluginName).c_str());
    ASSERT_NE(module_, nullptr);
  }
  int32_t Counter(const char* Name) {
    return reinterpret_cast<int32_t(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(module_, Name)))();
  }
  std::string LastFormat() {
    return reinterpret_cast<const char*(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(module_, "TestLastFormat")))();
  }
  std::string File(const std::string& Name, const std::vector<uint8_t>& Data) {
    WriteWholeFile(dir_.Path(Name), Data);
    return dir_.Path(Name);
  }

  TTempDir dir_;
  TImageDLLLoader loader_;
  HMODULE module_ = nullptr;
};

}  // namespace

TEST_F(ImageDLLLoaderTest, FiltersAndRoundTripsOfItsFormat) {
  EXPECT_EQ(loader_.GetLoadFilter(), "Glim test picture (*.gtp)|*.gtp;*.GTP");
  EXPECT_EQ(loader_.GetSaveFilter(), "Glim test picture (*.gtp)|*.gtp");
  EXPECT_TRUE(loader_.CanLoad("gtp"));
  EXPECT_FALSE(loader_.CanSave("bmp"));

  TLinearBitmap palette = Pattern(5, 3, pf8bit);
  for (int i = 0; i < PaletteSize; ++i) palette.Palette()[i] = uint8_t(i * 3);
  for (const TLinearBitmap& b : {palette, Pattern(4, 3, pf24bit)}) {
    const std::string name = dir_.Path("round.gtp");
    loader_.SaveToFile(name, "GTP", b);
    TLinearBitmap back;
    loader_.LoadFromFile(name, "GTP", back);
    EXPECT_TRUE(SameImage(back, b));
  }
  EXPECT_EQ(LastFormat(), "GTP");
  // Streams go through a temporary file; the extension reaches the plug-in as given.
  TTestStream s(ReadWholeFile(dir_.Path("round.gtp")));
  TLinearBitmap streamed;
  loader_.LoadFromStream(s, "gtp", streamed);
  EXPECT_EQ(streamed.Width(), 4);
  EXPECT_EQ(LastFormat(), "gtp");
}

TEST_F(ImageDLLLoaderTest, MorePlanesThanThreeLoadThreeAndTellSo) {
  std::vector<uint8_t> planes(2 * 4);
  for (size_t i = 0; i < planes.size(); ++i) planes[i] = uint8_t(10 + i);
  const std::string name = File("planes.gtp", GTPFile(0, 0x14, 2, 1, planes));
  const int32_t freed = Counter("TestFreeCount");
  TLinearBitmap b;
  EXPECT_THROW_MSG(loader_.LoadFromFile(name, "GTP", b), ELinearBitmap,
                   "The image contains 4 color planes, only 3 were loaded");
  ASSERT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(std::vector<uint8_t>(b.Bits(), b.Bits() + b.Size()), (std::vector<uint8_t>{10, 12, 14, 11, 13, 15}));
  EXPECT_EQ(Counter("TestFreeCount"), freed + 1);

  // A record without pixels is damaged data; the plug-in's image is freed all the same.
  const std::string empty = File("empty.gtp", GTPFile(0, 3, 1, 1, {1, 2, 3}, 2));
  EXPECT_THROW_MSG(loader_.LoadFromFile(empty, "GTP", b), ELinearBitmap, "Error in bitmap data");
  EXPECT_EQ(Counter("TestFreeCount"), freed + 2);
}

TEST_F(ImageDLLLoaderTest, ResultCodesRaiseTheirTexts) {
  const int32_t freed = Counter("TestFreeCount");
  TLinearBitmap b;
  EXPECT_THROW_MSG(loader_.LoadFromFile(File("seven.gtp", GTPFile(7, 3, 1, 1, {})), "GTP", b), Exception,
                   "Error in bitmap data: 7");
  EXPECT_THROW_MSG(loader_.LoadFromFile(File("four.gtp", GTPFile(4, 3, 1, 1, {})), "GTP", b), Exception,
                   "Unsupported pixel format");
  EXPECT_THROW_MSG(loader_.LoadFromFile(dir_.Path("missing.gtp"), "GTP", b), Exception, "Unable to open file");
  EXPECT_EQ(Counter("TestFreeCount"), freed);  // nothing to free after a failure
  EXPECT_THROW_MSG(loader_.SaveToFile(dir_.Path("fail7.gtp"), "GTP", Pattern(2, 2, pf24bit)), Exception,
                   "Error writing image file: 7");
  EXPECT_THROW_MSG(loader_.LoadFromFile(dir_.Path("a.xyz"), "XYZ", b), ELinearBitmap, "Unsupported file format");
}

TEST_F(ImageDLLLoaderTest, SixteenBitGreyIsRefusedBeforeThePluginIsCalled) {
  const int32_t saves = Counter("TestSaveCount");
  EXPECT_THROW_MSG(loader_.SaveToFile(dir_.Path("grey.gtp"), "GTP", Pattern(2, 2, pf16bit)), ELinearBitmap,
                   "Unsupported pixel format");
  EXPECT_EQ(Counter("TestSaveCount"), saves);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("grey.gtp")));
}

TEST(ImageDLLLoader, FoldersWithoutUsableLibrariesLoadNothing) {
  const TTempDir empty;
  TImageDLLLoader loader;
  EXPECT_FALSE(loader.LoadPlugins(empty.Path()));
  EXPECT_FALSE(loader.LoadPlugins(empty.Path("missing")));
  // A file named like the plug-in is not a library; the real one elsewhere must not be taken
  // in its place.
  ASSERT_TRUE(std::filesystem::exists(TestFixtureFolder() + PluginName));
  WriteWholeFile(empty.Path(PluginName), {'n', 'o', 't', ' ', 'a', ' ', 'd', 'l', 'l'});
  EXPECT_FALSE(loader.LoadPlugins(empty.Path()));
  EXPECT_EQ(loader.EntryCount(), 0);
  EXPECT_EQ(loader.GetLoadFilter(), "");
  EXPECT_EQ(loader.GetSaveFilter(), "");
  EXPECT_FALSE(loader.CanLoad("GTP"));
}

TEST(ImageDLLLoader, TheInstanceServesTheRegistryAndRegistersExtensionsOnce) {
  const TTempDir dir;
  std::filesystem::copy_file(TestFixtureFolder() + PluginName, dir.Path(PluginName));
  auto gtpFormats = [] {
    int n = 0;
    for (const TPictureFormat& f : PictureFormats().Formats()) n += f.Ext == "GTP";
    return n;
  };
  const int before = gtpFormats();
  InitImageDLLLoader();
  ASSERT_TRUE(ImageDLLLoaderInstance->LoadPlugins(dir.Path()));
  EXPECT_EQ(gtpFormats(), before + 1);
  EXPECT_NE(PictureFormats().CreateGraphic("gtp"), nullptr);

  const TLinearBitmap b = Pattern(3, 3, pf24bit);
  b.SaveToFile(dir.Path("x.gtp"));
  TLinearBitmap back;
  back.LoadFromFile(dir.Path("x.gtp"));
  EXPECT_TRUE(SameImage(back, b));
  DoneImageDLLLoader();
  EXPECT_THROW(back.LoadFromFile(dir.Path("x.gtp")), EUnsupportedFileFormat);
}

TEST(ImageDLLLoader, PluginFolderComesFromTheSettingOrIsTheProgramFolder) {
  const std::string key = std::string(TestKey) + "\\Lumenscope";
  DeleteKeyTree(HKEY_CURRENT_USER, TestKey);
  InitFileUtils();
  EXPECT_EQ(LumenscopePluginFolder(key), ProgramDirectory);
  SetRawDword(HKEY_CURRENT_USER, key, "LumenscopePath", 5);
  EXPECT_EQ(LumenscopePluginFolder(key), ProgramDirectory);
  SetRawString(HKEY_CURRENT_USER, key, "LumenscopePath", "C:\\Plugins");
  EXPECT_EQ(LumenscopePluginFolder(key), "C:\\Plugins");
  DeleteKeyTree(HKEY_CURRENT_USER, TestKey);
}
