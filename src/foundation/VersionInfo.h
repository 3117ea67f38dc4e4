// The version resource of an executable file, and the program's own version.
#pragma once
#include <cstdint>
#include <string>

// Each version number holds four 16-bit parts, the high word of the MS value first.
struct TVersionInfo {
  std::string CompanyName;
  std::string FileDescription;
  uint32_t FileVersionMS = 0;
  uint32_t FileVersionLS = 0;
  std::string InternalName;
  std::string LegalCopyright;
  std::string OriginalFilename;
  std::string ProductName;
  uint32_t ProductVersionMS = 0;
  uint32_t ProductVersionLS = 0;
};

// Two upper-case hexadecimal digits.
std::string ByteToHex(uint8_t Value);
// The product version as "1.55.0 (build 27)": parts one to three, then the fourth.
std::string FormatProgramVersion(const TVersionInfo& Info);

// Set by InitVersionInfo from the program's own file; ProgramVersion stays empty when that
// fails.
extern TVersionInfo ProgramVersionInfo;
extern std::string ProgramVersion;
// Shut-down work of the module: clears both.
void DoneVersionInfo();

#ifdef _WIN32
// Fills Info from FileName's version resource. Raises Exception with the file name when
// there is none, and when its fixed part or its translation table cannot be read.
void GetVersionInfo(const std::string& FileName, TVersionInfo& Info);
// Start-up work of the module: reads the program's own version resource.
void InitVersionInfo();
#endif
