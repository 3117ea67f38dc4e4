#include "VersionInfo.h"

#include "Format.h"

TVersionInfo ProgramVersionInfo;
std::string ProgramVersion;

std::string ByteToHex(uint8_t Value) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  return {Digits[Value >> 4], Digits[Value & 15]};
}

std::string FormatProgramVersion(const TVersionInfo& Info) {
  return Format("%d.%d.%d (build %d)", Info.ProductVersionMS >> 16, Info.ProductVersionMS & 0xFFFF,
                Info.ProductVersionLS >> 16, Info.ProductVersionLS & 0xFFFF);
}

void DoneVersionInfo() {
  ProgramVersionInfo = TVersionInfo();
  ProgramVersion.clear();
}
