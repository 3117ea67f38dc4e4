// Colour-map files (".col"): 256 bytes or more load as the first 256 bytes; fewer raise
// and leave the map as it was.
#include <algorithm>
#include <cstring>

#include "ColorMapper.h"
#include "FuzzTarget.h"
#include "MemStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMemStream file;
  file.Write(Data, int32_t(std::min<size_t>(Size, 1 << 20)));
  file.SetPosition(0);
  TColorMap map;
  map.fill(7);
  const bool loaded = Accepted([&] { LoadMapFromStream(map, file); });
  FUZZ_CHECK(loaded == (Size >= map.size()));
  if (loaded) FUZZ_CHECK(std::memcmp(map.data(), Data, map.size()) == 0);
  else FUZZ_CHECK(std::all_of(map.begin(), map.end(), [](uint8_t v) { return v == 7; }));
  return 0;
}
