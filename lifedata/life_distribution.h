// The plain life distributions as the curves and tables of a fitted model see
// them: what the two parameters mean, the fitted quantile, the probability-plot
// ordinate, the standardised variable and the two forms of confidence bound.
//
//   Weibull                 scale, shape              band on the log scale
//   Smallest Extreme Value  location, scale of t      linear
//   Exponential             mean (second not read)    log
//   Normal                  mean, sd of t             linear
//   Lognormal               location, scale of ln t   log
//   Logistic                location, scale of t      linear
//   Loglogistic             location, scale of ln t   log
//
// Names are compared exactly. Every routine that evaluates something raises
// the run-time error of the failing operation (guarded arithmetic or a host
// function outside its domain), so that a caller in error-resume mode skips
// just that cell.
#pragma once

#include <string>

#include "foundation/host.h"

namespace kovex {

enum class LifeDist {
  None,
  Weibull,
  SmallestExtremeValue,
  Exponential,
  Normal,
  Lognormal,
  Logistic,
  Loglogistic
};

// The distribution named by dist, None for any other text.
LifeDist LifeDistOf(const std::string& dist);

// The fifteen probabilities at which every fitted curve is tabulated.
inline constexpr int kPlotPoints = 15;
inline constexpr double kPlotProbabilities[kPlotPoints] = {
    0.001, 0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99, 0.999};

// True for the distributions whose band is formed on the log of time.
bool LogScaleBand(LifeDist d);

// The time at which the fitted cumulative probability equals p.
double FittedQuantile(Host& host, LifeDist d, double p, double para1, double para2);

// The linearised probability of the plot: ln(-ln(1 - p)) for the extreme-value
// family, NormSInv(p) for the normal family, ln(p / (1 - p)) for the logistic.
double PlotOrdinate(Host& host, LifeDist d, double p);

// The standardised variable u(t); u(FittedQuantile(p)) = PlotOrdinate(p).
double StandardisedValue(LifeDist d, double t, double para1, double para2);

// Delta-method variance of u(t) from the parameters' variances and covariance.
double StandardisedVariance(LifeDist d, double u, double para1, double para2, double var1,
                            double var2, double covar12);

// The survival function of the standard form at x from the log tails
// (lifedata_engine/tails.h): exp(-exp(x)) for the extreme-value family,
// 1 - Phi(x) from erfc, exp(-ln(1 + e^x)) for the logistic; each keeps its
// relative accuracy far into its upper tail, and an x beyond either end gives
// 0 or 1, never an overflow. A NaN x is an invalid argument (5).
double StandardSurvival(Host& host, LifeDist d, double x);

// The cells of a table formed on the log scale (a percentile, its standard
// error, a bound, a characteristic life: e^x) whose value lies beyond the range of a double are written as
// MissingValue and counted; below it they round to 0. After the table,
// Warn names the table and the number of such cells (no warning
// without one).
struct BeyondDouble {
  long cells = 0;
  double Exp(double x);
  void Warn(const std::string& table) const;
};

// z = NormSInv((1 + CLevel) / 2); 0 when the host cannot evaluate it.
double ConfidenceQuantile(Host& host, double CLevel);

// One bound of a centre c with variance V: c + k V^0.5 on the linear scale,
// exp(ln c + k V^0.5 / c) on the log scale; k = -z gives the lower bound and
// k = z the upper. Raises when it cannot be formed (negative V, c not
// positive on the log scale, overflow).
double BandBound(bool log_scale, double c, double V, double k);

}  // namespace kovex
