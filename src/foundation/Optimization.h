// Derivative-free minimisation of a cost over a few real parameters: a pattern search with
// exploratory and pattern moves and a step halved whenever no move improves.
#pragma once
#include <cstdint>
#include <functional>

// The cost of the parameter vector (the caller's whole array); smaller is better.
using TCostFunction = std::function<long double(const double* X)>;

// Varies X[0 .. N-1] in place from its starting value with the same Step for every
// parameter, until the evaluations run out (checked after each loop step, so up to
// 2 N + 1 more are made), Step drops below MinStep or the best cost reaches TargetCost.
// Returns the lowest cost found and leaves its point in X. Costs that are NaN or infinite
// count as +infinity and never as an improvement. N <= 0 or MinStep <= 0 returns the
// starting cost after one evaluation. Exceptions from CostFunction pass through.
double PatternSearchMinimize(double* X, int32_t N, const TCostFunction& CostFunction, double Step, int32_t MaxEvaluations,
                             double MinStep, double TargetCost);
