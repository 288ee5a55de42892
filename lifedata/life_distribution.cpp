/*
 * Maps distribution names to LifeDist and evaluates each family's fitted quantile, plot ordinate,
 * standardised value and its delta-method variance, standard survival and one-sided bounds. Each
 * evaluating routine switches on LifeDist; None, or a case no branch returns from, ends in
 * Raise(err::kInvalidArgument). BeyondDouble counts table cells whose exponential is not finite,
 * so that one warning can follow the table.
 */
#include "lifedata/life_distribution.h"

#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/resume.h"
#include "lifedata_engine/tails.h"

namespace kovex {

LifeDist LifeDistOf(const std::string& dist) {
  if (dist == "Weibull") return LifeDist::Weibull;
  if (dist == "Smallest Extreme Value") return LifeDist::SmallestExtremeValue;
  if (dist == "Exponential") return LifeDist::Exponential;
  if (dist == "Normal") return LifeDist::Normal;
  if (dist == "Lognormal") return LifeDist::Lognormal;
  if (dist == "Logistic") return LifeDist::Logistic;
  if (dist == "Loglogistic") return LifeDist::Loglogistic;
  return LifeDist::None;
}

bool LogScaleBand(LifeDist d) {
  return d == LifeDist::Weibull || d == LifeDist::Exponential || d == LifeDist::Lognormal ||
         d == LifeDist::Loglogistic;
}

// Weibull example: p = 0.5, scale 100, shape 2 gives -ln 0.5 = 0.693, 0.693^0.5 = 0.833, so 83.3.
double FittedQuantile(Host& host, LifeDist d, double p, double para1, double para2) {
  switch (d) {
    case LifeDist::Weibull:
      return Mul(para1, Pow(-Log(1 - p), Div(1, para2)));
    case LifeDist::SmallestExtremeValue:
      return Add(para1, Mul(Log(-Log(1 - p)), para2));
    case LifeDist::Exponential:
      return Mul(-para1, Log(1 - p));
    case LifeDist::Normal:
      return host.NormInv(p, para1, para2);
    case LifeDist::Lognormal:
      return host.LogInv(p, para1, para2);
    case LifeDist::Logistic:
      // -ln(1/p - 1) is ln(p / (1 - p)), so p = 0.5 gives the location itself.
      return Add(para1, Mul(-Log(Div(1, p) - 1), para2));
    case LifeDist::Loglogistic:
      return Exp(Add(para1, Mul(-Log(Div(1, p) - 1), para2)));
    case LifeDist::None:
      break;
  }
  Raise(err::kInvalidArgument);
}

double PlotOrdinate(Host& host, LifeDist d, double p) {
  switch (d) {
    case LifeDist::Weibull:
    case LifeDist::SmallestExtremeValue:
    case LifeDist::Exponential:
      return Log(-Log(1 - p));
    case LifeDist::Normal:
    case LifeDist::Lognormal:
      return host.NormSInv(p);
    case LifeDist::Logistic:
    case LifeDist::Loglogistic:
      return Log(Div(p, 1 - p));
    case LifeDist::None:
      break;
  }
  Raise(err::kInvalidArgument);
}

double StandardisedValue(LifeDist d, double t, double para1, double para2) {
  switch (d) {
    case LifeDist::Weibull:
      // Dividing by 1/shape multiplies by the shape, so u = shape (ln t - ln scale); at the fitted
      // quantile this is ln(-ln(1 - p)), the plot ordinate.
      return Div(Log(t) - Log(para1), Div(1, para2));
    case LifeDist::Exponential:
      return Log(t) - Log(para1);
    case LifeDist::SmallestExtremeValue:
    case LifeDist::Normal:
    case LifeDist::Logistic:
      return Div(Add(t, -para1), para2);
    case LifeDist::Lognormal:
    case LifeDist::Loglogistic:
      return Div(Log(t) - para1, para2);
    case LifeDist::None:
      break;
  }
  Raise(err::kInvalidArgument);
}

// Delta method: the Weibull branch uses du/dscale = -shape/scale and du/dshape = u/shape; the
// default uses du/dlocation = -1/scale and du/dscale = -u/scale, with var1, var2 and covar12 in
// parameter order.
double StandardisedVariance(LifeDist d, double u, double para1, double para2, double var1,
                            double var2, double covar12) {
  switch (d) {
    case LifeDist::Weibull:
      return Finite(Div(Mul(u * u, var2), para2 * para2) +
                    Div(Mul(para2 * para2, var1), para1 * para1) - Div(Mul(2 * u, covar12), para1));
    case LifeDist::Exponential:
      return Div(var1, Mul(para1, para1));
    case LifeDist::None:
      Raise(err::kInvalidArgument);
    default:
      return Div(Finite(Mul(u * u, var2) + var1 + Mul(2 * u, covar12)), Mul(para2, para2));
  }
}

double StandardSurvival(Host& /*host*/, LifeDist d, double x) {
  // The NaN check comes before the switch, so a NaN x raises for every family.
  if (std::isnan(x)) Raise(err::kInvalidArgument);
  switch (d) {
    case LifeDist::Weibull:
    case LifeDist::SmallestExtremeValue:
    case LifeDist::Exponential:
      return std::exp(LogExtremeUpper(x));
    case LifeDist::Normal:
    case LifeDist::Lognormal:
      return NormalUpper(x);
    case LifeDist::Logistic:
    case LifeDist::Loglogistic:
      return std::exp(LogLogisticUpper(x));
    case LifeDist::None:
      break;
  }
  Raise(err::kInvalidArgument);
}

double ConfidenceQuantile(Host& host, double CLevel) {
  double z = 0;
  // CLevel 0.95 asks for NormSInv(0.975), about 1.96.
  ResumeAssign(z, [&] { return host.NormSInv((1 + CLevel) / 2); });
  return z;
}

double BandBound(bool log_scale, double c, double V, double k) {
  const double s = Sqrt(V);
  if (!log_scale) return Add(c, Mul(s, k));
  // On the log scale the bound is c exp(k s / c): c = 100, V = 100, k = 1.96 gives 100 e^0.196,
  // about 121.7.
  return Exp(Add(Log(c), Div(Mul(s, k), c)));
}

double BeyondDouble::Exp(double x) {
  double v = std::exp(x);
  // An underflow to 0 is returned as it is; only a result that is not finite (an overflow, or a
  // NaN x) is counted.
  if (std::isfinite(v)) return v;
  ++cells;
  return MissingValue;
}

void BeyondDouble::Warn(const std::string& table) const {
  if (cells == 0) return;
  kovex::Warn(table + ": " + std::to_string(cells) +
              " cell(s) beyond the range of a double (above 1.8E+308) are written as 1E+99");
}

}  // namespace kovex
