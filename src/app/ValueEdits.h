// The rules of the numeric edit fields that need no platform: which texts give an
// acceptable value, and how a value is written. The fields themselves are in
// win/ValueEditsWin.h.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TSymbolTable;

// The whole text as an int32: leading spaces, an optional sign, then decimal digits or a
// hexadecimal number after "$", "x" or "0x" (up to eight digits, two's complement).
std::optional<int32_t> TextToInteger(std::string_view Text);
// The whole text as a real number: leading spaces, an optional sign, digits with an
// optional point, an optional exponent with an optional sign. Values beyond the range are
// none.
std::optional<long double> TextToFloat(std::string_view Text);

// An integer field's value for Text, or none when the text is unacceptable. A formula
// (SimpleValue false, Defines nullptr meaning GlobalSymbols) must give a real number within
// the int32 range that lies within 0.0001 of the integer nearest to it (halves to even);
// that integer must lie in Min..Max.
std::optional<int32_t> IntegerFieldValue(const std::string& Text, bool SimpleValue, TSymbolTable* Defines,
                                         int32_t Min, int32_t Max);
// A real field's value for Text (a plain number may use "," as its point), or none when it
// is unacceptable: outside Min..Max, NaN, or not a number at all.
std::optional<long double> FloatFieldValue(const std::string& Text, bool SimpleValue, TSymbolTable* Defines,
                                           long double Min, long double Max);

// Value written by a format of the form "0.##": the zeros before the point are the least
// number of integer digits, after it the zeros are decimals always written and the "#"s
// decimals written when they are not zero; DecimalSeparator stands for the point. Rounds
// to the nearest representable decimal.
std::string FormatFloat(std::string_view Format, long double Value, char DecimalSeparator);
