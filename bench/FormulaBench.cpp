// Formula evaluation of typical field texts and of a colour map of 256 levels: ours beside
// a straightforward evaluator (tokens in strings, recursive descent, names in a std::map),
// on the same texts with the same names. The goal is well under a microsecond per field
// text, so that a colour map is computed between two keystrokes.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchCompare.h"
#include "ExpressionEval.h"
#include "SymbolTable.h"

namespace {

// The reference: the grammar's common part (numbers, names, + - * / ^, calls of one
// argument, parentheses) and definitions ":f(t)=body;" of one-parameter functions.
class TReference {
public:
  std::map<std::string, long double> Values{{"pi", 3.14159265358979323846L}};
  std::map<std::string, long double (*)(long double)> Functions{
      {"sqrt", [](long double x) { return std::sqrt(x); }}, {"sin", [](long double x) { return std::sin(x); }}};

  long double Evaluate(const std::string& Text) {
    size_t start = 0;
    while (start < Text.size() && Text[start] == ':') {
      const size_t end = Text.find(';', start);
      Define(Text.substr(start + 1, end - start - 1));
      start = end + 1;
    }
    std::vector<std::string> tokens = Tokens(Text.substr(start));
    size_t pos = 0;
    return Sum(tokens, pos);
  }

private:
  struct TUserFunction {
    std::string Param, Body;
  };
  std::map<std::string, TUserFunction> user_;

  void Define(const std::string& D) {
    const size_t open = D.find('('), close = D.find(')'), eq = D.find('=');
    user_[Trim(D.substr(0, open))] = {Trim(D.substr(open + 1, close - open - 1)), D.substr(eq + 1)};
  }
  static std::string Trim(const std::string& S) {
    const size_t b = S.find_first_not_of(' '), e = S.find_last_not_of(' ');
    return b == std::string::npos ? "" : S.substr(b, e - b + 1);
  }
  static std::vector<std::string> Tokens(const std::string& S) {
    std::vector<std::string> t;
    for (size_t i = 0; i < S.size();) {
      const unsigned char c = S[i];
      if (c == ' ') {
        ++i;
      } else if (std::isdigit(c) || c == '.') {
        size_t j = i;
        while (j < S.size() && (std::isdigit(static_cast<unsigned char>(S[j])) || S[j] == '.')) ++j;
        t.push_back(S.substr(i, j - i)), i = j;
      } else if (std::isalpha(c)) {
        size_t j = i;
        while (j < S.size() && std::isalnum(static_cast<unsigned char>(S[j]))) ++j;
        t.push_back(S.substr(i, j - i)), i = j;
      } else {
        t.push_back(std::string(1, S[i++]));
      }
    }
    return t;
  }
  long double Sum(const std::vector<std::string>& T, size_t& P) {
    long double v = Product(T, P);
    while (P < T.size() && (T[P] == "+" || T[P] == "-")) v = T[P++] == "+" ? v + Product(T, P) : v - Product(T, P);
    return v;
  }
  long double Product(const std::vector<std::string>& T, size_t& P) {
    long double v = Power(T, P);
    while (P < T.size() && (T[P] == "*" || T[P] == "/")) v = T[P++] == "*" ? v * Power(T, P) : v / Power(T, P);
    return v;
  }
  long double Power(const std::vector<std::string>& T, size_t& P) {
    long double v = Primary(T, P);
    while (P < T.size() && T[P] == "^") ++P, v = std::pow(v, Primary(T, P));
    return v;
  }
  long double Primary(const std::vector<std::string>& T, size_t& P) {
    const std::string& t = T.at(P++);
    if (t == "-") return -Primary(T, P);
    if (t == "(") {
      const long double v = Sum(T, P);
      ++P;
      return v;
    }
    if (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.') return std::strtold(t.c_str(), nullptr);
    if (P < T.size() && T[P] == "(") {
      ++P;
      const long double x = Sum(T, P);
      ++P;
      if (auto f = Functions.find(t); f != Functions.end()) return f->second(x);
      const TUserFunction& u = user_.at(t);
      auto saved = Values.find(u.Param);
      const bool had = saved != Values.end();
      const long double old = had ? saved->second : 0;
      Values[u.Param] = x;
      const long double r = Evaluate(u.Body);
      if (had) Values[u.Param] = old;
      else Values.erase(u.Param);
      return r;
    }
    return Values.at(t);
  }
};

// Each run evaluates every text once, in both evaluators, after checking that they agree.
void CompareTexts(benchmark::State& State, const std::vector<std::string>& Texts, size_t Repeats,
                  const std::vector<std::pair<std::string, long double>>& Names) {
  TSymbolTable table;
  TReference reference;
  for (const auto& [name, value] : Names) table.DefineValue(name, value), reference.Values[name] = value;
  for (const std::string& t : Texts)
    if (std::fabs(Evaluate(t, &table) - reference.Evaluate(t)) > 1e-9L) throw std::logic_error("results differ: " + t);
  size_t bytes = 0;
  for (const std::string& t : Texts) bytes += t.size() * Repeats;
  long double sink = 0;
  const TCompareTimes times = Compare(
      State, bytes,
      [&] {
        for (size_t r = 0; r < Repeats; ++r)
          for (const std::string& t : Texts) sink += Evaluate(t, &table);
      },
      [&] {
        for (size_t r = 0; r < Repeats; ++r)
          for (const std::string& t : Texts) sink += reference.Evaluate(t);
      },
      "plain");
  benchmark::DoNotOptimize(sink);
  const double evaluations = double(Texts.size() * Repeats);
  State.counters["ours_ns"] = times.Ours * 1e9 / evaluations;
  State.counters["plain_ns"] = times.Reference * 1e9 / evaluations;
}

void BM_FieldText(benchmark::State& State, std::string Text) {
  CompareTexts(State, {Text}, 100, {{"w", 640}, {"h", 480}});
}
BENCHMARK_CAPTURE(BM_FieldText, Half, std::string("w/2"))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FieldText, Sqrt, std::string("sqrt(2)*100"))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FieldText, UserFunction, std::string(":f(t)=t*t/(w+h); f(w/2)+1"))->UseManualTime()->Unit(benchmark::kMicrosecond);

// A colour map: x runs over the 256 levels (written by name, as the colour mapper does),
// each level one evaluation of a gamma curve.
void BM_ColorMap256(benchmark::State& State) {
  const std::string text = "255*x^0.45";
  TSymbolTable table;
  TReference reference;
  long double sink = 0;
  const TCompareTimes times = Compare(
      State, text.size() * 256,
      [&] {
        for (int i = 0; i < 256; ++i) {
          table.DefineValue("x", i / 255.0L);
          sink += Evaluate(text, &table);
        }
      },
      [&] {
        for (int i = 0; i < 256; ++i) {
          reference.Values["x"] = i / 255.0L;
          sink += reference.Evaluate(text);
        }
      },
      "plain");
  benchmark::DoNotOptimize(sink);
  State.counters["ours_ns"] = times.Ours * 1e9 / 256;
  State.counters["plain_ns"] = times.Reference * 1e9 / 256;
  State.counters["map_us"] = times.Ours * 1e6;
}
BENCHMARK(BM_ColorMap256)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
