#include "Optimization.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct TPatternSearch {
  double* X;
  int32_t N;
  const TCostFunction& CostFunction;

  double Evaluate() const {
    double C = static_cast<double>(CostFunction(X));
    // NaN and -infinity would otherwise win every comparison they lose or never lose one.
    return std::isfinite(C) ? C : std::numeric_limits<double>::infinity();
  }

  // One pass over the coordinates, each starting from the cost the previous one left.
  void Explore(double& Cost, double Step) const {
    for (int32_t i = 0; i < N; ++i) {
      double X0 = X[i];
      X[i] = X0 + Step;
      double Plus = Evaluate();
      X[i] = X0 - Step;
      double Minus = Evaluate();
      if (Plus < Cost) {
        if (Minus < Plus) {
          Cost = Minus;
        } else {
          Cost = Plus;
          X[i] = X0 + Step;
        }
      } else if (Minus < Cost) {
        Cost = Minus;
      } else {
        X[i] = X0;
      }
    }
  }
};

}  // namespace

double PatternSearchMinimize(double* X, int32_t N, const TCostFunction& CostFunction, double Step, int32_t MaxEvaluations,
                             double MinStep, double TargetCost) {
  TPatternSearch Search{X, N, CostFunction};
  double Cost = Search.Evaluate();
  if (N <= 0 || !(MinStep > 0)) return Cost;
  std::vector<double> Old(X, X + N);
  int64_t Budget = int64_t{MaxEvaluations} - 1;
  double BestCost = Cost;
  Search.Explore(Cost, Step);
  Budget -= 2 * int64_t{N};
  for (;;) {
    if (Cost < BestCost) {
      BestCost = Cost;
      for (int32_t i = 0; i < N; ++i) {
        double Previous = X[i];
        X[i] = (X[i] - Old[i]) + X[i];
        Old[i] = Previous;
      }
      Cost = Search.Evaluate();
      --Budget;
    } else {
      Cost = BestCost;
      for (int32_t i = 0; i < N; ++i) X[i] = Old[i];
      Step /= 2;
    }
    Search.Explore(Cost, Step);
    Budget -= 2 * int64_t{N};
    if (Budget <= 0 || Step < MinStep || BestCost <= TargetCost) break;
  }
  if (BestCost < Cost) {
    for (int32_t i = 0; i < N; ++i) X[i] = Old[i];
    Cost = BestCost;
  }
  return Cost;
}
