// Shared by the evaluator's tests: a table of texts with their values or failures.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "ExpressionEval.h"
#include "SymbolTable.h"

namespace evaltest {

constexpr long double Inf = std::numeric_limits<long double>::infinity();

struct TCase {
  const char* Text;
  long double Value;            // when Error is null
  const char* Error = nullptr;  // the message
  int32_t Position = -1;        // -1: not checked
};

// A failure, or none.
inline std::optional<EExpressionError> Failure(const std::string& Text, TSymbolTable& Table,
                                               bool RaiseOnEmpty = true) {
  try {
    Evaluate(Text, &Table, RaiseOnEmpty);
  } catch (const EExpressionError& e) {
    return e;
  }
  return std::nullopt;
}

inline void Check(const TCase& c, TSymbolTable& Table) {
  SCOPED_TRACE(c.Text);
  if (c.Error) {
    auto e = Failure(c.Text, Table);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message, c.Error);
    if (c.Position >= 0) {
      EXPECT_EQ(e->Position, c.Position);
    }
  } else {
    long double v = 0;
    ASSERT_NO_THROW(v = Evaluate(c.Text, &Table));
    if (std::isinf(c.Value)) {
      EXPECT_EQ(v, c.Value);
    } else {
      const double tolerance = 1e-15 * std::max(1.0, std::fabs(double(c.Value)));
      EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.Value), tolerance);
    }
  }
}

}  // namespace evaltest
