// The working state of one call of yReliability::PercMTTF and the pieces that
// its distribution branches share: the delta method, forward-difference
// partial derivatives and the two rules for confidence bounds.
//
// Every numbered step of the tables is an error-resume unit: a step whose
// arithmetic fails (a guarded operation raises) stores nothing and the next
// step runs. Working values of a row (quantiles, perturbed values, difference
// quotients) are std::optional and start unset in each row, so a row never
// reads what an earlier row left behind.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "foundation/arith.h"
#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/resume.h"
#include "foundation/text.h"

namespace kovex::perc {

// The value of a working value that was formed; a step that needs one that was
// not formed fails.
inline double Need(const std::optional<double>& v) {
  if (!v) Raise(err::kInvalidArgument);
  return *v;
}

// Squares and small products written as the tables write them (x^2).
inline double Sq(double x) {
  return Mul(x, x);
}

// -x without producing a negative zero.
inline double Neg(double x) {
  return 0.0 - x;
}

// The logit ln(p / (1 - p)) of a percent, p = percent / 100.
inline double Logit(double percent) {
  double p = percent / 100;
  return Log(Div(p, 1 - p));
}

struct Table {
  Host& host;
  const std::string& dist;
  const Array<double>& Percent;
  double Para1, Para2, var1, var2, covar12;
  long n = 0;    // percentile rows
  double z = 0;  // stays 0 when the confidence quantile cannot be formed
  double h = 0;
  Array<double>& PM;
  Array<std::string>& PMS;
  Array<double>& PMM;

  // A step that stores its value in a cell only when it succeeds.
  template <class F>
  static void Set(double& cell, F&& f) {
    ResumeAssign(cell, std::forward<F>(f));
  }
  template <class F>
  static void Set(std::optional<double>& v, F&& f) {
    ResumeAssign(v, [&]() -> std::optional<double> { return f(); });
  }

  // The guard of a row: cell (r, c) of T holds a value (not MissingValue).
  static bool Has(const Array<double>& T, long r, long c) {
    bool has = false;
    Resume([&] { has = T(r, c) != MissingValue; });
    return has;
  }

  // A row of T for a percent: reads the percent (a step that cannot read it
  // fails) and fills the row's four cells.
  using Percentile =
      std::function<void(Array<double>& T, long r, const std::function<double()>& pct)>;

  // The percentile rows of PM with their texts.
  void PercentRows(const Percentile& row) {
    // A row whose index lies below the list's lower bound has no percent to
    // read: it gets its name and keeps the pre-fill (read row by row, each of
    // its steps would fail).
    long first = n > 0 ? std::max(1L, Percent.LBound(1)) : 1;
    for (long i = 1; i <= n; ++i) {
      Resume([&] { PMS(i, 1) = dist; });
      if (i < first) continue;
      Resume([&] { PMS(i, 2) = NumToText(Percent(i)); });
      row(PM, i, [&, i] { return Percent(i); });
    }
  }
  // Rows 3, 4 and 5 of PMM: the median, the first and the third quartile.
  void QuartileRows(const Percentile& row) {
    static constexpr double kPercents[] = {50, 25, 75};
    for (long r = 3; r <= 5; ++r) {
      double pc = kPercents[r - 3];
      row(PMM, r, [pc] { return pc; });
    }
  }

  // (d1^2 var1 + 2 d1 d2 covar12 + d2^2 var2)^0.5, summed left to right.
  double Delta(double d1, double d2) const {
    double s = Mul(Sq(d1), var1);
    s = Add(s, Mul(Mul(Mul(2, d1), d2), covar12));
    s = Add(s, Mul(Sq(d2), var2));
    return Pow(s, 0.5);
  }

  // Lower and upper bound of row r of T: exp(ln E -/+ (S / E) z).
  void LogBounds(Array<double>& T, long r) const {
    if (!Has(T, r, 2)) return;
    Set(T(r, 3), [&] { return Exp(Log(T(r, 1)) - Mul(Div(T(r, 2), T(r, 1)), z)); });
    Set(T(r, 4), [&] { return Exp(Add(Log(T(r, 1)), Mul(Div(T(r, 2), T(r, 1)), z))); });
  }
  // Lower and upper bound of row r of T: E - z S and z S + E.
  void AddBounds(Array<double>& T, long r) const {
    if (!Has(T, r, 2)) return;
    Set(T(r, 3), [&] { return Finite(T(r, 1) - Mul(z, T(r, 2))); });
    Set(T(r, 4), [&] { return Add(Mul(z, T(r, 2)), T(r, 1)); });
  }

  // Row r of T for a quantity g(Para1, Para2) whose estimate stands in column
  // 1: the forward-difference partial derivatives with the relative step h,
  // each assignment a step of its own (all taken before the guard on column
  // 1), then the standard error by the delta method. A difference quotient
  // that cannot be formed leaves the standard error unset.
  void ForwardSE(Array<double>& T, long r, const std::function<double(double, double)>& g) const {
    std::optional<double> a1, b1, G1, a2, b2, G2, d1, d2;
    Set(a1, [&] { return Mul(1 + h, Para1); });
    Set(b1, [&] { return Para2; });
    Set(G1, [&] { return g(Need(a1), Need(b1)); });
    Set(a2, [&] { return Para1; });
    Set(b2, [&] { return Mul(1 + h, Para2); });
    Set(G2, [&] { return g(Need(a2), Need(b2)); });
    Set(d1, [&] { return Div(Finite(Need(G1) - T(r, 1)), Need(a1) - Para1); });
    Set(d2, [&] { return Div(Finite(Need(G2) - T(r, 1)), Need(b2) - Para2); });
    if (!Has(T, r, 1)) return;
    Set(T(r, 2), [&] { return Delta(Need(d1), Need(d2)); });
  }

  // Γ(x) = exp(GammaLn(x)) from the host, one call per value.
  double Gamma(double x) const { return Exp(host.GammaLn(x)); }
};

// The branches, one per distribution.
void Weibull(Table& t);
void SmallestExtremeValue(Table& t);
void Exponential(Table& t);
void Normal(Table& t);
void Lognormal(Table& t);
void Logistic(Table& t);
void Loglogistic(Table& t);

}  // namespace kovex::perc
