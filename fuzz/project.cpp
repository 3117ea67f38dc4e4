// Project files (".glm"), read through a file as the program does: what loads saves and
// loads again to the same record and opens the same images.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "AnimDef.h"
#include "FuzzTarget.h"

namespace {

// The image windows of one load: the names the project opens, by role.
class TFuzzWindows : public TAnimationWindows {
public:
  std::string ImageFileName(int32_t Role) override { return Opened[Role - 1]; }
  bool CloseImageWindows() override { return true; }
  void OpenImageWindow(const std::string& FileName, int32_t Role) override {
    FUZZ_CHECK(Role == 1 || Role == 2);
    Opened[Role - 1] = FileName;
  }
  std::string ProjectFolder() override { return "/glim-fuzz-absent/"; }
  std::string Opened[2];
};

// One file per process, in a folder of its own.
const std::string& ProjectFile() {
  static const std::string name = [] {
    char folder[] = "/tmp/glim-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(folder) != nullptr);
    static const std::string dir = folder;
    std::atexit([] {
      std::remove((dir + "/p.glm").c_str());
      rmdir(dir.c_str());
    });
    return dir + "/p.glm";
  }();
  return name;
}

void WriteFile(const std::string& Name, const uint8_t* Data, size_t Size) {
  std::FILE* f = std::fopen(Name.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(std::fwrite(Data, 1, Size, f) == Size);
  FUZZ_CHECK(std::fclose(f) == 0);
}

bool SameRecord(const TAnimationDef& A, const TAnimationDef& B) {
  if (A.PointCount != B.PointCount || A.Frames != B.Frames || A.AnimationType != B.AnimationType ||
      A.Antialiasing != B.Antialiasing || A.AcceleratingPlay != B.AcceleratingPlay || A.TriangleCount != B.TriangleCount)
    return false;
  for (int32_t k = 1; k <= A.PointCount; ++k)
    if (!(A.Pair(k) == B.Pair(k))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string& file = ProjectFile();
  WriteFile(file, Data, Size);
  TAnimationDef anim;
  InitAnimation(anim);
  TFuzzWindows windows;
  if (!Accepted([&] { LoadAnimation(anim, file, windows); })) return 0;
  FUZZ_CHECK(anim.PointCount >= 0 && anim.PointCount <= MaxPoints && anim.TriangleCount == 0);

  SaveAnimation(anim, file, windows);
  TAnimationDef again;
  InitAnimation(again);
  TFuzzWindows reopened;
  LoadAnimation(again, file, reopened);
  FUZZ_CHECK(SameRecord(again, anim));
  FUZZ_CHECK(reopened.Opened[0] == windows.Opened[0] && reopened.Opened[1] == windows.Opened[1]);
  return 0;
}
