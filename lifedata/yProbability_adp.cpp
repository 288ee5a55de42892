// yProbability: the p-value text of the Anderson-Darling statistic. The
// normal family with an estimated standard deviation uses the closed-form
// approximations of D'Agostino and Stephens on the modified statistic; every
// other case interpolates linearly in a table of critical values and answers
// with a bound text outside it.
#include <cmath>

#include "foundation/arith.h"
#include "foundation/text.h"
#include "lifedata/yProbability.h"

namespace kovex {

namespace {

// A table of significance levels L and increasing critical values C.
struct CriticalTable {
  const double* L;
  const double* C;
  int m;
};

constexpr double kLevels8[] = {0.25, 0.15, 0.10, 0.05, 0.025, 0.01, 0.005, 0.0025};
constexpr double kLevels5[] = {0.25, 0.10, 0.05, 0.025, 0.01};
constexpr double kLevels9[] = {0.25, 0.20, 0.15, 0.10, 0.05, 0.025, 0.01, 0.005, 0.0025};
constexpr double kLevels6[] = {0.25, 0.10, 0.05, 0.025, 0.01, 0.005};

constexpr double kNormalFT[] = {0.644, 0.782, 0.894, 1.087, 1.285, 1.551, 1.756, 1.964};
constexpr double kNormalTT[] = {1.072, 1.43, 1.743, 2.308, 2.898, 3.702, 4.324, 4.954};
constexpr double kWeibullFT[] = {0.736, 1.062, 1.321, 1.591, 1.959};
constexpr double kWeibullTT[] = {1.06, 1.725, 2.277, 2.854, 3.64};
constexpr double kWeibullOther[] = {0.474, 0.637, 0.757, 0.877, 1.038};
constexpr double kExponential[] = {0.736, 0.816, 0.916, 1.062, 1.321, 1.591, 1.959, 2.244, 2.534};
constexpr double kLogisticFT[] = {0.615, 0.857, 1.046, 1.241, 1.505, 1.71};
constexpr double kLogisticTT[] = {1.043, 1.725, 2.29, 2.88, 3.685, 4.308};
constexpr double kLogisticOther[] = {0.426, 0.563, 0.66, 0.769, 0.906, 1.01};

// How A2 becomes the modified statistic A'.
enum class Modifier {
  None,
  NormalFormula,
  PerN03,
  PerRootN02,
  PerN06,
  PerN015,
  LogisticTT,
  PerN025
};

enum class RuleKind { None, Table, Formula };

struct Rule {
  RuleKind kind = RuleKind::None;
  Modifier modifier = Modifier::None;
  CriticalTable table{};
  const char* above = "None";
};

Rule ChooseRule(const std::string& d, bool known1, bool known2) {
  if (d == "Normal" || d == "Lognormal") {
    if (!known2) return {RuleKind::Formula, Modifier::NormalFormula, {}, "0"};
    if (known1) return {RuleKind::Table, Modifier::None, {kLevels8, kNormalTT, 8}, "<0.0025"};
    return {RuleKind::Table, Modifier::None, {kLevels8, kNormalFT, 8}, "<0.0025"};
  }
  if (d == "Weibull" || d == "Smallest Extreme Value") {
    if (!known2)
      return {RuleKind::Table, Modifier::PerRootN02, {kLevels5, kWeibullOther, 5}, "<0.01"};
    if (known1) return {RuleKind::Table, Modifier::None, {kLevels5, kWeibullTT, 5}, "<0.01"};
    return {RuleKind::Table, Modifier::PerN03, {kLevels5, kWeibullFT, 5}, "<0.01"};
  }
  if (d == "Exponential")
    return {RuleKind::Table, Modifier::PerN06, {kLevels9, kExponential, 9}, "<0.0025"};
  if (d == "Logistic" || d == "Loglogistic") {
    if (!known2)
      return {RuleKind::Table, Modifier::PerN025, {kLevels6, kLogisticOther, 6}, "<0.005"};
    if (known1)
      return {RuleKind::Table, Modifier::LogisticTT, {kLevels6, kLogisticTT, 6}, "<0.005"};
    return {RuleKind::Table, Modifier::PerN015, {kLevels6, kLogisticFT, 6}, "<0.005"};
  }
  return {};
}

double Modified(Modifier mod, double A2, double n) {
  switch (mod) {
    case Modifier::NormalFormula:
      return Mul(A2, Add(Add(1, Div(0.75, n)), Div(2.25, Mul(n, n))));
    case Modifier::PerN03:
      return Mul(A2, Add(1, Div(0.3, n)));
    case Modifier::PerRootN02:
      return Mul(A2, Add(1, Div(0.2, Sqrt(n))));
    case Modifier::PerN06:
      return Mul(A2, Add(1, Div(0.6, n)));
    case Modifier::PerN015:
      return Mul(A2, Add(1, Div(0.15, n)));
    case Modifier::LogisticTT: {
      const double k = Mul(0.6, n);
      return Div(Add(Mul(k, A2), -1.8), Add(k, -1));
    }
    case Modifier::PerN025:
      return Mul(A2, Add(1, Div(0.25, n)));
    case Modifier::None:
      break;
  }
  return A2;
}

// p rounded to three decimals, half to even, in its shortest plain form.
std::string PText(double p) {
  return NumToText(RoundHalfEven(p, 3));
}

// Past this the last formula has long rounded to 0 (below 1E-22 up to its
// minimum at 153.5); beyond the minimum it would rise again, pass 1 and
// overflow, so the text stays "0" there.
constexpr double kFormulaCap = 10;

std::string FormulaText(double a) {
  if (a >= kFormulaCap) return "0";
  double p;
  if (a < 0.2)
    p = 1 - Exp(Add(Add(-13.436, Mul(101.14, a)), -Mul(223.73, Mul(a, a))));
  else if (a < 0.34)
    p = 1 - Exp(-8.318 + 42.796 * a - 59.938 * a * a);
  else if (a < 0.6)
    p = Exp(0.9177 - 4.279 * a - 1.38 * a * a);
  else
    p = Exp(1.2937 - 5.709 * a + 0.0186 * a * a);
  return PText(p);
}

std::string TableText(const CriticalTable& t, double a, const char* above) {
  if (a < t.C[0]) return ">0.25";
  if (a > t.C[t.m - 1]) return above;
  int i = 1;
  while (i < t.m - 1 && a > t.C[i])
    ++i;  // the first interval C(i-1) <= a <= C(i)
  const double p = t.L[i - 1] + (t.L[i] - t.L[i - 1]) * (a - t.C[i - 1]) / (t.C[i] - t.C[i - 1]);
  return PText(p);
}

}  // namespace

std::string yProbability::CalADPValue(std::string Distribution, double A2, double n, bool known1,
                                      bool known2) {
  const Rule rule = ChooseRule(Distribution, known1, known2);
  if (rule.kind == RuleKind::None) return "None";
  const double a = Modified(rule.modifier, A2, n);
  if (rule.kind == RuleKind::Formula) return FormulaText(a);
  return TableText(rule.table, a, rule.above);
}

std::string yProbability::ADPValueAbove(const std::string& Distribution, bool known1, bool known2) {
  return ChooseRule(Distribution, known1, known2).above;
}

}  // namespace kovex
