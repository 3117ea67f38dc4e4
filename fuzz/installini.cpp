// "Install.ini" as the uninstaller reads it: both plans are made from any text, and a removal
// plan never names anything outside its folders.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "uninstall/UninstallPlan.h"

using namespace uninstall;

namespace {
const std::string Folder = "C:\\Program Files\\Glimmerant\\";
const SpecialFolders Special{"C:\\Menu\\Programs\\", "C:\\Menu\\", "C:\\Startup\\", "C:\\Desktop\\"};

bool Inside(const std::string& Name) {
  for (const std::string* base : {&Folder, &Special.Programs, &Special.StartMenu, &Special.Startup, &Special.Desktop}) {
    if (Name.size() > base->size() && Name.compare(0, base->size(), *base) == 0) {
      // Below its base: no part that climbs, nothing the system would end early.
      const std::string rest = Name.substr(base->size());
      if (rest[0] == '\\' || rest.find(':') != std::string::npos || rest.find('\0') != std::string::npos) return false;
      size_t start = 0;
      while (start <= rest.size()) {
        const size_t end = std::min(rest.find('\\', start), rest.size());
        const std::string part = rest.substr(start, end - start);
        if (part == ".." || (!part.empty() && part.find_first_not_of(". ") == std::string::npos && part.find("..") != std::string::npos))
          return false;
        start = end + 1;
      }
      return true;
    }
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const Lines lines = SplitLines(std::string(reinterpret_cast<const char*>(Data), Size));
  try {
    PlanRegistration(lines, Folder + "Uninstall.exe", Folder);
  } catch (const EInstallList&) {
  }
  try {
    const RemovalPlan plan = PlanRemoval(lines, Folder, Special);
    for (const std::string& f : plan.Files) if (!Inside(f)) std::abort();
    for (const std::string& f : plan.Folders) if (!Inside(f)) std::abort();
    JoinLines(BatchLines(plan, Folder + "Uninstall.exe", Folder, "C:\\Temp\\Uninstall66982.bat"));
  } catch (const EInstallList&) {
  }
  return 0;
}
