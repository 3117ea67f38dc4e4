#include <windows.h>

#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "Exceptions.h"
#include "FileUtils.h"
#include "ResStrings.h"
#include "VersionInfo.h"

namespace {

// The query paths are written with doubled backslashes, which the query function accepts.
bool Query(const std::vector<uint8_t>& Block, const std::string& Path, const void*& Data, UINT& Len) {
  void* p = nullptr;
  Len = 0;
  if (!VerQueryValueA(Block.data(), Path.c_str(), &p, &Len)) {
    Len = 0;
    return false;
  }
  Data = p;
  return true;
}

std::string Hex4(uint16_t Value) { return ByteToHex(static_cast<uint8_t>(Value >> 8)) + ByteToHex(Value & 0xFF); }

}  // namespace

void GetVersionInfo(const std::string& FileName, TVersionInfo& Info) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(FileName.c_str(), &handle);
  if (size == 0) throw Exception(FormatRes(SNoVersionInfo, FileName));
  std::vector<uint8_t> block(size);
  if (!GetFileVersionInfoA(FileName.c_str(), 0, size, block.data()))
    throw Exception(FormatRes(SNoVersionInfo, FileName));

  const void* data = nullptr;
  UINT len = 0;
  Query(block, "\\\\", data, len);
  VS_FIXEDFILEINFO fixed;
  if (len != sizeof fixed) throw Exception(LoadResString(SFixedFileInfoError));
  std::memcpy(&fixed, data, sizeof fixed);
  if (fixed.dwSignature != 0xFEEF04BD) throw Exception(LoadResString(SFixedFileInfoError));
  Info.FileVersionMS = fixed.dwFileVersionMS;
  Info.FileVersionLS = fixed.dwFileVersionLS;
  Info.ProductVersionMS = fixed.dwProductVersionMS;
  Info.ProductVersionLS = fixed.dwProductVersionLS;

  Query(block, "\\\\VarFileInfo\\\\Translation", data, len);
  if (len < 4) throw Exception(LoadResString(STranslationError));
  uint16_t translation[2];
  std::memcpy(translation, data, sizeof translation);
  const std::string table = "\\\\StringFileInfo\\\\" + Hex4(translation[0]) + Hex4(translation[1]) + "\\\\";

  const std::pair<const char*, std::string*> values[] = {
      {"CompanyName", &Info.CompanyName},       {"InternalName", &Info.InternalName},
      {"FileDescription", &Info.FileDescription}, {"LegalCopyright", &Info.LegalCopyright},
      {"OriginalFilename", &Info.OriginalFilename}, {"ProductName", &Info.ProductName}};
  for (const auto& [name, field] : values) {
    field->clear();
    if (Query(block, table + name, data, len) && len > 0) {
      const char* text = static_cast<const char*>(data);
      field->assign(text, strnlen(text, len));  // without the terminating zero
    }
  }
}

void InitVersionInfo() {
  try {
    TVersionInfo info;
    GetVersionInfo(ProgramFileName(), info);
    ProgramVersionInfo = info;
    ProgramVersion = FormatProgramVersion(info);
  } catch (const std::exception&) {
    // A program without readable version data still runs, with no version text.
    ProgramVersion.clear();
  }
}
