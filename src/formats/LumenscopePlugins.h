// The result codes of the image plug-in libraries turned into exceptions.
#pragma once
#include <cstdint>
#include <string>

// 0 is success; 2 "Unable to open file", 3 "Error in bitmap data", 4 "Unsupported pixel
// format", 5 "Unable to close file"; any other code raises Msg formatted with the code
// (Msg holds one "%d"). Raises Exception.
void CheckPluginResult(int32_t Code, const std::string& Msg);
