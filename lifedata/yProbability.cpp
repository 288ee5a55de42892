// yProbability: the probability plot of a complete sample with its
// Anderson-Darling statistic.
#include "lifedata/yProbability.h"
#include "lifedata_engine/life_options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "foundation/option_text.h"
#include "foundation/resume.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "lifedata/life_distribution.h"

namespace kovex {

namespace {

// The terms of the statistic are formed as ln F and ln(1 - F) directly, never
// as the logarithm of a rounded probability: a point far in a tail has F equal
// to 0 or 1 in double precision, and its term (the largest of the sum) would
// otherwise be lost.

// ln of the standard normal distribution function.
double LogPhi(double z) {
  const double r2 = std::numbers::sqrt2;
  if (z > 0) return std::log1p(-0.5 * std::erfc(z / r2));
  if (z > -35) return std::log(0.5 * std::erfc(-z / r2));
  // Far tail (where erfc would underflow): the asymptotic series of Mills'
  // ratio, its truncation error below 1E-14 here.
  const double r = 1 / (z * z);
  const double series = 1 - r * (1 - 3 * r * (1 - 5 * r * (1 - 7 * r * (1 - 9 * r))));
  return Add(-0.5 * Mul(z, z),
             -std::log(-z) - 0.5 * std::log(2 * std::numbers::pi) + std::log(series));
}

// ln(1 - exp(-H)) for the cumulative hazard H = exp(u).
double LogOneMinusExpNeg(double u) {
  if (u < -36) return u - 0.5 * std::exp(u);  // ln H + ln(1 - H/2 + ...)
  if (u > 6.6) return 0;                      // exp(-H) below 1E-300
  const double h = std::exp(u);
  return h < std::numbers::ln2 ? std::log(-std::expm1(-h)) : std::log1p(-std::exp(-h));
}

// ln(1 + exp(z)).
double Softplus(double z) {
  return std::max(z, 0.0) + std::log1p(std::exp(-std::fabs(z)));
}

// A scale, shape or time that must be positive.
double Positive(double v) {
  if (!(v > 0)) Raise(err::kInvalidArgument);
  return v;
}

// ln F(x) (upper = false) or ln(1 - F(x)) (upper = true) of the distribution d
// with the reported pair m, s in internal order. Raises where the value cannot
// be formed: outside the distribution's domain (a time below 0, a scale not
// positive), at ln 0, or where it overflows.
double LogProbability(LifeDist d, double x, double m, double s, bool upper) {
  switch (d) {
    case LifeDist::Normal:
    case LifeDist::Lognormal: {
      if (d == LifeDist::Lognormal) x = Log(x);
      const double z = Div(Add(x, -m), Positive(s));
      return upper ? LogPhi(-z) : LogPhi(z);
    }
    case LifeDist::Weibull:
    case LifeDist::Exponential: {
      // Weibull: shape s, scale m; exponential: mean m.
      const double shape = d == LifeDist::Weibull ? Positive(s) : 1.0;
      Positive(m);
      if (x < 0) Raise(err::kInvalidArgument);
      if (upper && x == 0) return 0;
      const double u = Mul(shape, Add(Log(x), -Log(m)));  // ln of the cumulative hazard
      return upper ? -Exp(u) : LogOneMinusExpNeg(u);
    }
    case LifeDist::SmallestExtremeValue: {
      const double u = Div(Add(x, -m), s);
      return upper ? -Exp(u) : LogOneMinusExpNeg(u);
    }
    case LifeDist::Logistic:
    case LifeDist::Loglogistic: {
      if (d == LifeDist::Loglogistic) x = Log(x);
      const double z = Div(Add(x, -m), s);
      return upper ? -Softplus(z) : -Softplus(-z);
    }
    case LifeDist::None:
      break;
  }
  return 0;
}

// S = sum of ((2i - 1) / n) (ln F(y(i)) + ln(1 - F(y(n + 1 - i)))) over the
// ascending sample y; raises when a term cannot be formed.
double AndersonDarlingSum(LifeDist d, const Array<double>& y, double n, double m, double s) {
  if (d == LifeDist::None) return 0;
  const double* v = y.data();
  const long len = y.size();
  double S = 0;
  for (long i = 1; i <= len; ++i) {
    const double lower = LogProbability(d, v[i - 1], m, s, false);
    const double upper = LogProbability(d, v[len - i], m, s, true);
    S = Add(S, Mul(Div(2.0 * static_cast<double>(i) - 1, n), Add(lower, upper)));
  }
  return S;
}

// A given parameter of 0 or below that the family takes positive only (the
// Weibull shape and scale, the mean, a scale) fails naming it: with 5, or
// with 11 for a scale of 0 of the two families whose standardised value
// divides by it (Logistic, Smallest Extreme Value).
void NameNonPositive(const std::string& dist, const std::string& given1,
                     const std::string& given2) {
  const bool weibull = dist == "Weibull", exponential = dist == "Exponential";
  const bool divides = dist == "Logistic" || dist == "Smallest Extreme Value";
  struct Named {
    const char* name;
    const std::string& text;
    bool positive;
    const char* what;
  } params[] = {
      {"HistPara1", given1, weibull || exponential, weibull ? "the Weibull shape" : "the mean"},
      {"HistPara2", given2, !exponential, weibull ? "the Weibull scale" : "the scale"}};
  for (const Named& p : params) {
    double x = 0;
    if (p.positive && TryTextToNumber(p.text, x) && x <= 0)
      RaiseWithHint(
          divides && x == 0 && &p == &params[1] ? err::kDivisionByZero : err::kInvalidArgument,
          std::string(p.name) + " is " + p.what + ", above 0 (it was " + NumToText(x) + ")");
  }
}

}  // namespace

void yProbability::ProbPlotOutput(Array<double>& dataarrayY, std::string Distribution,
                                  std::string HistPara1, std::string& HistPara2, double CLevel,
                                  Array<double>& pp, std::string& Pvalue, Array<double>& PlotX,
                                  Array<double>& PlotY, Array<double>& PlotHVLU) {
  // Para_LS and ProbPlot are handed Distribution, which this call names itself.
  const LifeOptions quiet_inner_calls;
  // A parameter given at 0 or below where the family takes only positive
  // ones fails before any fit, naming it: below 0 the fit would go on with
  // it (no Anderson-Darling statistic, a p-value said to lie below the
  // table, a fitted line of negative or falling times).
  NameNonPositive(Distribution, HistPara1, HistPara2);
  const LifeDist dist = LifeDistOf(Distribution);
  const bool weibull = Distribution == "Weibull";
  const bool exponential = Distribution == "Exponential";
  const bool normalFamily = Distribution == "Normal" || Distribution == "Lognormal";

  // The given texts in internal order: the caller passes the Weibull shape
  // first, the internal order is scale then shape.
  std::string first = HistPara1, second = HistPara2;
  if (weibull) {
    first = HistPara2;
    second = HistPara1;
    HistPara2 = HistPara1;
  }
  const bool known1 = !first.empty(), known2 = !second.empty();
  // Blanks alone are given, and no number: named where they are converted.
  const char* const first_name = weibull ? "HistPara2" : "HistPara1";
  const char* const second_name = weibull ? "HistPara1" : "HistPara2";

  pp.ReDim(1, 4);

  // A complete sample: every value an exact failure.
  Array<double> SA = dataarrayY, EA = dataarrayY, FA = dataarrayY;
  FA.Fill(1);

  Array<double> hold;
  if (exponential) {
    hold.ReDim(1, 1);
    hold(1) = MissingValue;
  } else {
    hold.ReDim(1, 2);
    hold.Fill(MissingValue);
    if (known2 && !known1) hold(2) = GivenNumber(second_name, second);
    if (known1 && !known2) hold(1) = GivenNumber(first_name, first);
  }

  Array<double> P;
  double corr = MissingValue;
  reliability_.Para_LS(SA, EA, FA, "Median rank", Distribution, P, corr, PlotX, PlotY,
                       MissingValue);

  // The start vector and the reported pair (m, s); the normal family reports
  // the sample mean and standard deviation (of ln x for "Lognormal").
  double m = MissingValue, s = MissingValue;
  if (normalFamily) {
    Array<double> x = dataarrayY;
    if (Distribution == "Lognormal") {
      for (double& v : x)
        v = Log(v);
    }
    m = GetMean(x);
    s = GetStdDev(x);
    P.ReDim(1, 2);
    P(1) = m;
    P(2) = s;
  } else if (exponential) {
    m = s = P(1);
  } else {
    m = P(1);
    s = P(2);
  }

  Array<double> MLO, FM;
  reliability_.Para_ML(SA, EA, FA, Distribution, P, MLO, FM, hold);
  if (!normalFamily) {
    m = P(1);
    s = exponential ? P(1) : P(2);
  }

  // Given values replace the fitted ones.
  if (exponential) {
    if (known1) m = GivenNumber(first_name, first);
  } else if (known2 && !known1) {
    s = hold(2);
  } else if (known1 && !known2) {
    m = hold(1);
  } else if (known1 && known2) {
    m = GivenNumber(first_name, first);
    s = GivenNumber(second_name, second);
  }

  const double n = static_cast<double>(dataarrayY.UBound(1));

  // From here on every step that fails is skipped.
  Array<double> Y1 = dataarrayY;  // ascending; read backwards it is the descending copy
  Resume([&] { QuickSortD(Y1, 0, 0, true); });

  double S = 0;
  const bool formed = Resume([&] { S = AndersonDarlingSum(dist, Y1, n, m, s); });
  const double A2 = formed ? -n - S : MissingValue;

  Resume([&] {
    pp(1) = weibull ? s : m;
    pp(2) = weibull ? m : s;
    pp(3) = n;
    pp(4) = A2;
  });

  if (formed)
    ResumeAssign(Pvalue, [&] { return CalADPValue(Distribution, A2, n, known1, known2); });
  else
    Pvalue = ADPValueAbove(Distribution, known1, known2);

  // Variances of the band: a given parameter has none; with both given the
  // band keeps those of the free fit.
  double var1 = 0, var2 = 0, covar12 = 0;
  const bool onlyFirst = known1 && !known2, onlySecond = known2 && !known1;
  if (exponential) {
    if (!onlyFirst) ResumeAssign(var1, [&] { return Div(1, FM(1, 1)); });
  } else if (onlyFirst) {
    ResumeAssign(var2, [&] { return Div(1, FM(2, 2)); });
  } else if (onlySecond) {
    ResumeAssign(var1, [&] { return Div(1, FM(1, 1)); });
  } else {
    // The information matrix is inverted on its balanced form: its entries
    // differ by the square of the data's unit, and a unit far from 1 must
    // not read as a singular matrix. One that truly has no inverse leaves
    // the band on the line, and says so.
    const bool inverted = Resume([&] {
      const Array<double> V = MatInverseBalanced(FM);
      const double v11 = V(1, 1), v22 = V(2, 2), v12 = V(1, 2);
      var1 = v11;
      var2 = v22;
      covar12 = v12;
    });
    if (!inverted)
      Warn(
          "the information matrix of the fit has no inverse: the parameters' variances are "
          "taken as 0, and the band lies on the fitted line");
  }

  Resume([&] { reliability_.ProbPlot(CLevel, m, s, Distribution, var1, var2, covar12, PlotHVLU); });
}

}  // namespace kovex
