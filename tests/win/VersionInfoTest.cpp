#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "FileUtils.h"
#include "TestUtil.h"
#include "VersionInfo.h"

TEST(VersionInfo, TheProgramsOwnResource) {
  TVersionInfo info;
  GetVersionInfo(ProgramFileName(), info);
  EXPECT_EQ(info.CompanyName, "Hollowfen");
  EXPECT_EQ(info.FileDescription, "Glimmerant image morphing");
  EXPECT_EQ(info.InternalName, "Glimmerant");
  EXPECT_EQ(info.LegalCopyright, "Copyright Hollowfen");
  EXPECT_EQ(info.OriginalFilename, "Glimmerant.exe");
  EXPECT_EQ(info.ProductName, "Glimmerant");
  EXPECT_EQ(info.FileVersionMS, 0x00010037u);  // 1.55
  EXPECT_EQ(info.FileVersionLS, 0x07D40000u);  // 2004.0
  EXPECT_EQ(info.ProductVersionMS, 0x00010037u);
  EXPECT_EQ(info.ProductVersionLS, 0x07D40000u);

  InitVersionInfo();
  EXPECT_EQ(ProgramVersion, "1.55.2004 (build 0)");
  EXPECT_EQ(ProgramVersionInfo.CompanyName, "Hollowfen");
  DoneVersionInfo();
  EXPECT_EQ(ProgramVersion, "");
  EXPECT_EQ(ProgramVersionInfo.ProductVersionMS, 0u);
}

namespace {

// Builds version-resource nodes: a header, the key in UTF-16, the value and the children,
// each aligned to four bytes.
class TVersionNode {
public:
  TVersionNode(const std::string& Key, std::vector<uint8_t> Value, bool Text, std::vector<TVersionNode> Children = {})
      : Key(Key), Value(std::move(Value)), Text(Text), Children(std::move(Children)) {}

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out(6);
    for (char c : Key) Put16(out, static_cast<uint8_t>(c));
    Put16(out, 0);
    Align(out);
    out.insert(out.end(), Value.begin(), Value.end());
    for (const TVersionNode& child : Children) {
      Align(out);
      auto b = child.Bytes();
      out.insert(out.end(), b.begin(), b.end());
    }
    const uint16_t valueLength = static_cast<uint16_t>(Text ? Value.size() / 2 : Value.size());
    Set16(out, 0, static_cast<uint16_t>(out.size()));
    Set16(out, 2, valueLength);
    Set16(out, 4, Text ? 1 : 0);
    return out;
  }

  static std::vector<uint8_t> Utf16(const std::string& S) {
    std::vector<uint8_t> out;
    for (char c : S) Put16(out, static_cast<uint8_t>(c));
    Put16(out, 0);
    return out;
  }

private:
  static void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(x & 0xFF);
    v.push_back(x >> 8);
  }
  static void Set16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = x & 0xFF;
    v[at + 1] = x >> 8;
  }
  static void Align(std::vector<uint8_t>& v) {
    while (v.size() % 4) v.push_back(0);
  }
  std::string Key;
  std::vector<uint8_t> Value;
  bool Text;
  std::vector<TVersionNode> Children;
};

std::vector<uint8_t> FixedInfo(uint32_t Signature, uint32_t ProductMS, uint32_t ProductLS) {
  VS_FIXEDFILEINFO f{};
  f.dwSignature = Signature;
  f.dwStrucVersion = 0x00010000;
  f.dwFileVersionMS = 0x00020003;
  f.dwFileVersionLS = 0x00040005;
  f.dwProductVersionMS = ProductMS;
  f.dwProductVersionLS = ProductLS;
  std::vector<uint8_t> v(sizeof f);
  std::memcpy(v.data(), &f, sizeof f);
  return v;
}

// A copy of the test program whose only resource is Block (none when empty).
void WriteFileWithVersion(const std::string& FileName, const std::vector<uint8_t>& Block) {
  ASSERT_TRUE(CopyFileA(ProgramFileName().c_str(), FileName.c_str(), FALSE));
  HANDLE h = BeginUpdateResourceA(FileName.c_str(), TRUE);
  ASSERT_NE(h, nullptr);
  if (!Block.empty())
    UpdateResourceA(h, RT_VERSION, MAKEINTRESOURCEA(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                    const_cast<uint8_t*>(Block.data()), static_cast<DWORD>(Block.size()));
  ASSERT_TRUE(EndUpdateResourceA(h, FALSE));
}

const uint32_t Signature = 0xFEEF04BD;

TVersionNode Root(std::vector<uint8_t> Fixed, std::vector<TVersionNode> Children) {
  return TVersionNode("VS_VERSION_INFO", std::move(Fixed), false, std::move(Children));
}

TVersionNode Strings(const std::string& Table, std::vector<TVersionNode> Values) {
  return TVersionNode("StringFileInfo", {}, true, {TVersionNode(Table, {}, true, std::move(Values))});
}

TVersionNode Translation(uint16_t Lang, uint16_t CodePage) {
  return TVersionNode("VarFileInfo", {}, true,
                      {TVersionNode("Translation",
                                    {static_cast<uint8_t>(Lang), static_cast<uint8_t>(Lang >> 8),
                                     static_cast<uint8_t>(CodePage), static_cast<uint8_t>(CodePage >> 8)},
                                    false)});
}

}  // namespace

TEST(VersionInfo, ReadsTheTableNamedByTheTranslation) {
  TTempDir dir;
  const std::string file = dir.Path("other.exe");
  // German, Unicode: the table "040704B0"; a decoy table in another language is ignored.
  WriteFileWithVersion(file, Root(FixedInfo(Signature, 0x00010037, 0x0000001B),
                                  {Strings("040704B0", {TVersionNode("CompanyName", TVersionNode::Utf16("Acme"), true),
                                                        TVersionNode("ProductName", TVersionNode::Utf16("Tool"), true)}),
                                   Strings("040904E4", {TVersionNode("InternalName", TVersionNode::Utf16("no"), true)}),
                                   Translation(0x0407, 0x04B0)})
                                 .Bytes());
  TVersionInfo info;
  info.InternalName = "stale";
  GetVersionInfo(file, info);
  EXPECT_EQ(info.CompanyName, "Acme");
  EXPECT_EQ(info.ProductName, "Tool");
  EXPECT_EQ(info.InternalName, "");  // not in the table: empty
  EXPECT_EQ(info.FileVersionMS, 0x00020003u);
  EXPECT_EQ(info.FileVersionLS, 0x00040005u);
  EXPECT_EQ(FormatProgramVersion(info), "1.55.0 (build 27)");
}

TEST(VersionInfo, DamagedOrMissingVersionData) {
  TTempDir dir;
  const std::string plain = dir.Path("plain.txt");
  WriteWholeFile(plain, {'h', 'i'});
  TVersionInfo info;
  EXPECT_THROW_MSG(GetVersionInfo(plain, info), Exception,
                   "No version-info was associated with the requested file \"" + plain + "\"");
  const std::string file = dir.Path("damaged.exe");
  WriteFileWithVersion(file, {});
  EXPECT_THROW_MSG(GetVersionInfo(file, info), Exception,
                   "No version-info was associated with the requested file \"" + file + "\"");

  const std::string fixedError = "An error occurred while reading the FixedFileInfo structure from the file.";
  WriteFileWithVersion(file, Root(FixedInfo(0x12345678, 1, 1), {Translation(0x0409, 1252)}).Bytes());
  EXPECT_THROW_MSG(GetVersionInfo(file, info), Exception, fixedError);
  WriteFileWithVersion(file, Root({}, {Translation(0x0409, 1252)}).Bytes());
  EXPECT_THROW_MSG(GetVersionInfo(file, info), Exception, fixedError);

  WriteFileWithVersion(file, Root(FixedInfo(Signature, 1, 1), {Strings("040904E4", {})}).Bytes());
  EXPECT_THROW_MSG(GetVersionInfo(file, info), Exception,
                   "An error occurred while reading the language/charset description in the file.");
}
