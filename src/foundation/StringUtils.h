// Two small string routines.
#pragma once
#include <string>
#include <string_view>

// S without trailing space characters (only ' ').
std::string TrimRight(std::string_view S);
// Whether S ends with Suffix, case-sensitively. Note the argument order.
bool EndsWith(std::string_view Suffix, std::string_view S);
