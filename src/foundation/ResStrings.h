// User-visible texts are resource strings: an id with a built-in English text that a
// language file may replace. The Windows build points the provider at the current
// resource module; without a provider (and for ids it lacks) the built-in text is used.
#pragma once
#include <cstdint>
#include <string>

#include "Format.h"
#include "ResStringIds.h"

// Fills Text and returns true when the provider knows Id.
using TResStringProvider = bool (*)(int32_t Id, std::string& Text);

void SetResStringProvider(TResStringProvider Provider);
std::string LoadResString(int32_t Id);
// The built-in English text; empty for an unknown id.
std::string BuiltInResString(int32_t Id);

template <typename... Args>
std::string FormatRes(int32_t Id, const Args&... args) {
  return Format(LoadResString(Id), args...);
}
