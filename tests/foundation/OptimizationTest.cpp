#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "Optimization.h"

namespace {

struct TCounted {
  int Calls = 0;
  std::function<long double(const double*)> F;
  TCostFunction Cost() {
    return [this](const double* X) {
      ++Calls;
      return F(X);
    };
  }
};

TEST(PatternSearch, ShiftedQuadraticFollowsThePatternMovesAndStopsAtTheTarget) {
  TCounted C{0, [](const double* X) { return (long double)(X[0] - 3) * (X[0] - 3); }};
  std::vector<double> X{0};
  EXPECT_EQ(PatternSearchMinimize(X.data(), 1, C.Cost(), 1, 100000, 1e-30, 0.1), 0);
  EXPECT_EQ(X[0], 3);
  EXPECT_EQ(C.Calls, 9);
}

TEST(PatternSearch, ReachesMinimaWithinTheFinalStep) {
  struct TCase {
    const char* Name;
    std::function<long double(const double*)> F;
    std::vector<double> Start, Min;
    double Tolerance;
  };
  const TCase Cases[] = {
      {"quadratic in 3 unknowns",
       [](const double* X) {
         return (long double)(X[0] - 1.25) * (X[0] - 1.25) + 4 * (X[1] + 7.5) * (X[1] + 7.5) + (X[2] - 0.3) * (X[2] - 0.3);
       },
       {0, 0, 0},
       {1.25, -7.5, 0.3},
       1e-6},
      {"Rosenbrock valley",
       [](const double* X) {
         double A = 1 - X[0], B = X[1] - X[0] * X[0];
         return (long double)A * A + 100 * B * B;
       },
       {-1.2, 1},
       {1, 1},
       1e-3},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TCounted C{0, Case.F};
    std::vector<double> X = Case.Start;
    double Cost = PatternSearchMinimize(X.data(), int32_t(X.size()), C.Cost(), 1, 1000000, 1e-9, 0);
    for (size_t i = 0; i < X.size(); ++i) EXPECT_NEAR(X[i], Case.Min[i], Case.Tolerance);
    EXPECT_LT(Cost, 1e-6);
    EXPECT_EQ(Cost, double(Case.F(X.data())));  // the returned cost belongs to the point left in X
  }
}

TEST(PatternSearch, NoImprovementHalvesTheStepUntilBelowTheSmallest) {
  // Minimum at the start: every pass fails, the step goes 1, 1/2, ... below 1/8.
  TCounted C{0, [](const double* X) { return (long double)X[0] * X[0] + X[1] * X[1]; }};
  std::vector<double> X{0, 0};
  EXPECT_EQ(PatternSearchMinimize(X.data(), 2, C.Cost(), 1, 100000, 0.125, -1), 0);
  EXPECT_EQ(X, (std::vector<double>{0, 0}));
  // Start, then exploration passes at steps 1, 1/2, 1/4, 1/8, 1/16 of four evaluations.
  EXPECT_EQ(C.Calls, 1 + 5 * 4);
}

TEST(PatternSearch, TieBetweenPlusAndMinusTakesThePlusSide) {
  // Both trials cost 0 against 1 at the start; everything farther out costs more.
  TCounted C{0, [](const double* X) { return (long double)(X[0] == 0 ? 1 : std::fabs(X[0]) == 1 ? 0 : 5); }};
  std::vector<double> X{0};
  EXPECT_EQ(PatternSearchMinimize(X.data(), 1, C.Cost(), 1, 100000, 1e-30, 0.5), 0);
  EXPECT_EQ(X[0], 1);
}

TEST(PatternSearch, BudgetIsCheckedOnlyAfterEachLoopStep) {
  TCounted C{0, [](const double* X) { return (long double)(X[0] - 100) * (X[0] - 100); }};
  std::vector<double> X{0};
  PatternSearchMinimize(X.data(), 1, C.Cost(), 1, 1, 1e-30, 0);
  // Start, exploration, pattern move, exploration.
  EXPECT_EQ(C.Calls, 1 + 2 + 1 + 2);
  EXPECT_EQ(X[0], 3);
}

TEST(PatternSearch, NonFiniteCostsAreNeverAccepted) {
  const double Values[] = {std::nan(""), -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  for (double Bad : Values) {
    SCOPED_TRACE(Bad);
    // Bad everywhere right of 0.5: the search must go left towards -2.
    TCounted C{0, [Bad](const double* X) { return X[0] > 0.5 ? (long double)Bad : (long double)(X[0] + 2) * (X[0] + 2); }};
    std::vector<double> X{0};
    double Cost = PatternSearchMinimize(X.data(), 1, C.Cost(), 1, 100000, 1e-12, 0);
    EXPECT_NEAR(X[0], -2, 1e-6);
    EXPECT_TRUE(std::isfinite(Cost));
    // A start that is itself bad reports +infinity, never NaN or -infinity.
    std::vector<double> Y{1};
    TCounted Flat{0, [Bad](const double*) { return (long double)Bad; }};
    EXPECT_EQ(PatternSearchMinimize(Y.data(), 1, Flat.Cost(), 1, 1000, 1e-3, 0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Y[0], 1);
  }
}

TEST(PatternSearch, NoParametersOrNoSmallestStepReturnsTheStartCost) {
  TCounted C{0, [](const double* X) { return (long double)(X[0] - 5) * (X[0] - 5); }};
  std::vector<double> X{1};
  EXPECT_EQ(PatternSearchMinimize(X.data(), 0, C.Cost(), 1, 100000, 1e-30, 0), 16);
  EXPECT_EQ(PatternSearchMinimize(X.data(), 1, C.Cost(), 1, 100000, 0, 0), 16);
  EXPECT_EQ(PatternSearchMinimize(X.data(), 1, C.Cost(), 1, 100000, -1, 0), 16);
  EXPECT_EQ(X[0], 1);
  EXPECT_EQ(C.Calls, 3);
}

TEST(PatternSearch, ExceptionsFromTheCostPassThrough) {
  TCostFunction Throwing = [](const double* X) -> long double {
    if (X[0] > 0) throw std::runtime_error("cost");
    return 1;
  };
  std::vector<double> X{0};
  EXPECT_THROW(PatternSearchMinimize(X.data(), 1, Throwing, 1, 100, 1e-3, 0), std::runtime_error);
}

}  // namespace
