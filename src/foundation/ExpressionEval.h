// The formula evaluator: every numeric input of the program may be a formula such as w/2,
// sqrt(2)*100 or ":a=3; :f(t)=t*a; f(2)+1", read in one left-to-right pass and computed in
// 80-bit extended precision (long double is the x87 format in both trees). Names are
// looked up in a symbol table (SymbolTable.h); definitions after ":" are stored in it.
//
// Grammar in short: numbers with "." or "," as decimal point, "$" for hexadecimal; binary
// left-associative operators in five levels  | &   = # > <   + -   / * %   ^ ; a leading
// sign only at the start of an expression (and as part of a literal after an operator);
// comparisons give 1 or 0 with a relative tolerance.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Exceptions.h"

class TSymbolTable;

// Every failure of an evaluation. Position is the 1-based index in the evaluated text where
// parsing stood, 0 when the failure is tied to no place.
class EExpressionError : public Exception {
public:
  EExpressionError(std::string Msg, int32_t Position) : Exception(std::move(Msg)), Position(Position) {}
  int32_t Position;
};

// Operator priority by character code, 0 for characters that are no operators. Filled on
// the first evaluation.
extern int32_t OperatorPriority[256];
void InitOperatorPriorities();

// The value of Text. Table nullptr means GlobalSymbols. With RaiseOnEmpty false an
// expression of definitions only gives a quiet NaN instead of "Value expected". Raises
// only EExpressionError; floating-point faults carry the platform's texts.
long double Evaluate(std::string_view Text, TSymbolTable* Table = nullptr, bool RaiseOnEmpty = true);

// S with its first "," replaced by "." (later commas stay).
std::string DecimalCommaToPoint(std::string S);
// The value of a decimal number in C notation: an optional "-" (or "+" when AllowPlus),
// digits with an optional ".", at least one digit, and an optional exponent "e" or "E" with
// an optional sign and digits. False for anything else and for values beyond the range.
bool DecimalTextValue(std::string_view Text, bool AllowPlus, long double& Value);
// S without leading and trailing blanks (tab, line feed, carriage return, space).
std::string TrimBlanks(std::string_view S);

// The character classes of the grammar; names are case-sensitive and may hold points
// ("num.min" is one name).
inline bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r'; }
inline bool IsNameStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
inline bool IsNameChar(char C) { return IsNameStart(C) || (C >= '0' && C <= '9') || C == '.'; }
