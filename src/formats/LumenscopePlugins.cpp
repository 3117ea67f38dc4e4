#include "LumenscopePlugins.h"

#include "Exceptions.h"
#include "Format.h"

// The plug-ins' texts are fixed English ones, not resource strings.
void CheckPluginResult(int32_t Code, const std::string& Msg) {
  switch (Code) {
    case 0: return;
    case 2: throw Exception("Unable to open file");
    case 3: throw Exception("Error in bitmap data");
    case 4: throw Exception("Unsupported pixel format");
    case 5: throw Exception("Unable to close file");
    default: throw Exception(Format(Msg, Code));
  }
}
