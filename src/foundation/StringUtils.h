// Small string routines.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// S without trailing space characters (only ' ').
std::string TrimRight(std::string_view S);
// Whether S ends with Suffix, case-sensitively. Note the argument order.
bool EndsWith(std::string_view Suffix, std::string_view S);
// S without its first "&" (the accelerator mark of a caption).
std::string WithoutFirstAmpersand(std::string S);
// The number that Text gives when it is only decimal digits (no sign, no blanks) and lies in
// Min..Max (Min >= 0); none for anything else, however long.
std::optional<int32_t> ParseBoundedDecimal(std::string_view Text, int32_t Min, int32_t Max);
