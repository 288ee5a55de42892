// yReliability: the curves of a fitted life distribution at the fifteen plot
// probabilities (probability-plot line and band, survival and failure,
// hazard and density). Each cell is its own step: one that fails keeps
// MissingValue and the rest go on.
#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/resume.h"
#include "foundation/text.h"
#include "lifedata/life_distribution.h"
#include "lifedata_engine/life_options.h"
#include "lifedata_engine/scalar.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// Sizes the curve to kPlotPoints cells and fills every cell with MissingValue, so a cell whose
// step later fails keeps that marker.
void PresetCurve(Array<double>& a) {
  a.ReDim(1, kPlotPoints);
  a.Fill(MissingValue);
}

// A band needs all three of these values; one MissingValue among them means no band at all.
bool Available(double var1, double var2, double covar12) {
  return var1 != MissingValue && var2 != MissingValue && covar12 != MissingValue;
}

// Centre of the band at p and its variance (delta method on the time).
struct BandCentre {
  // Plot ordinate at p: log(-log(1-p)) for Weibull, 0 for Exponential, otherwise PlotOrdinate's
  // value.
  double w;
  // Band centre as a time: the fitted quantile, or para1 + para2·w, or its exponential for the
  // log-time distributions.
  double c;
};

// Computes w first and derives c from it and the parameters, except for Weibull, where c comes
// straight from FittedQuantile and Exponential, where c is -log(1-p)·para1.
BandCentre CentreAt(Host& host, LifeDist d, double p, double para1, double para2) {
  switch (d) {
    case LifeDist::Weibull:
      return {Log(-Log(1 - p)), FittedQuantile(host, d, p, para1, para2)};
    case LifeDist::Exponential:
      return {0, Mul(-Log(1 - p), para1)};
    case LifeDist::Lognormal:
    case LifeDist::Loglogistic: {
      const double w = PlotOrdinate(host, d, p);
      return {w, Exp(Add(para1, Mul(para2, w)))};
    }
    default: {
      const double w = PlotOrdinate(host, d, p);
      return {w, Add(para1, Mul(para2, w))};
    }
  }
}

// Propagates the parameter variances and covariance into a variance of the centre c. For the
// log-time distributions the variance of para1 + para2·w is scaled by c², and Exponential uses
// only var1, since c is linear in para1.
double TimeVariance(LifeDist d, double w, double c, double p, double para1, double para2,
                    double var1, double var2, double covar12) {
  switch (d) {
    case LifeDist::Weibull: {
      const double c2 = Mul(c, c);
      return Finite(Div(c2, Mul(para1, para1)) * var1 + Div(Mul(w * w, c2), Pow(para2, 4)) * var2 -
                    Div(Mul(2 * w, c2) * covar12, Mul(para1, para2 * para2)));
    }
    case LifeDist::Exponential: {
      const double l = -Log(1 - p);
      return Mul(l * l, var1);
    }
    case LifeDist::Lognormal:
    case LifeDist::Loglogistic:
      return Mul(Finite(var1 + Mul(w * w, var2) + Mul(2 * w, covar12)), Mul(c, c));
    default:
      return Finite(var1 + Mul(w * w, var2) + Mul(2 * w, covar12));
  }
}

}  // namespace

// Fills five columns per plot probability: 1 the probability, 2 the plot ordinate, 5 the fitted
// time, 3 and 4 the band bounds at -z and +z around the centre.
void yReliability::ProbPlot(double CLevel, double Para1, double Para2, std::string dist,
                            double var1, double var2, double covar12, Array<double>& PlotHVLU) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("dist", dist, "columns 2 to 5 stay 1E+99");
  PlotHVLU.ReDim(1, kPlotPoints, 1, 5);
  PlotHVLU.Fill(MissingValue);
  for (int i = 1; i <= kPlotPoints; ++i)
    PlotHVLU(i, 1) = kPlotProbabilities[i - 1];
  Host& host = *ExcelApp;
  const double z = ConfidenceQuantile(host, CLevel);
  const LifeDist d = LifeDistOf(dist);
  // An unrecognised distribution leaves columns 2 to 5 at MissingValue, as the warning text says.
  if (d == LifeDist::None) return;
  for (int i = 1; i <= kPlotPoints; ++i) {
    const double p = kPlotProbabilities[i - 1];
    ResumeAssign(PlotHVLU(i, 2), [&] { return PlotOrdinate(host, d, p); });
    ResumeAssign(PlotHVLU(i, 5), [&] { return FittedQuantile(host, d, p, Para1, Para2); });
  }
  // Without every variance input the band columns stay MissingValue, while columns 2 and 5 are
  // already filled.
  if (!Available(var1, var2, covar12)) return;
  const bool log_scale = LogScaleBand(d);
  for (int i = 1; i <= kPlotPoints; ++i) {
    const double p = kPlotProbabilities[i - 1];
    BandCentre bc;
    double V;
    // If the centre or its variance fails, that row's bounds stay MissingValue and the next
    // probability is tried.
    if (!ResumeAssign(bc, [&] { return CentreAt(host, d, p, Para1, Para2); })) continue;
    if (!ResumeAssign(
            V, [&] { return TimeVariance(d, bc.w, bc.c, p, Para1, Para2, var1, var2, covar12); }))
      continue;
    ResumeAssign(PlotHVLU(i, 3), [&] { return BandBound(log_scale, bc.c, V, -z); });
    ResumeAssign(PlotHVLU(i, 4), [&] { return BandBound(log_scale, bc.c, V, z); });
  }
}

// Survival curve at each plot probability: x is the fitted time, y is 1 - p, and the band comes
// from the standardised value u at that time, shifted by ±s·z where s is its standard deviation.
// The failure curves mirror the survival ones as 1 minus each value.
void yReliability::SurvFailPlot(double CLevel, double Para1, double Para2, std::string dist,
                                double var1, double var2, double covar12, Array<double>& SurvX,
                                Array<double>& SurvY, Array<double>& SurvYL, Array<double>& SurvYU,
                                Array<double>& FailX, Array<double>& FailY, Array<double>& FailYL,
                                Array<double>& FailYU) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("dist", dist, "every cell stays 1E+99");
  Host& host = *ExcelApp;
  const double z = ConfidenceQuantile(host, CLevel);
  for (Array<double>* a : {&SurvX, &SurvY, &SurvYL, &SurvYU, &FailX, &FailY, &FailYL, &FailYU})
    PresetCurve(*a);
  const LifeDist d = LifeDistOf(dist);
  if (d == LifeDist::None) return;
  const bool band = Available(var1, var2, covar12);
  const bool logistic = d == LifeDist::Logistic || d == LifeDist::Loglogistic;
  for (int i = 1; i <= kPlotPoints; ++i) {
    const double p = kPlotProbabilities[i - 1];
    const bool timed =
        ResumeAssign(SurvX(i), [&] { return FittedQuantile(host, d, p, Para1, Para2); });
    // Set even when the time failed, so the y column is complete while x may hold MissingValue.
    SurvY(i) = 1 - p;
    if (!timed || !band) continue;
    // u and V belong to this row: without them the row has no band.
    double u, s;
    if (!ResumeAssign(u, [&] { return StandardisedValue(d, SurvX(i), Para1, Para2); })) continue;
    if (!ResumeAssign(
            s, [&] { return Sqrt(StandardisedVariance(d, u, Para1, Para2, var1, var2, covar12)); }))
      continue;
    // For the logistic pair, a row where -(u + s·z) reaches 700 is skipped, leaving both bounds
    // MissingValue.
    if (logistic && -(u + s * z) >= 700) continue;
    ResumeAssign(SurvYL(i), [&] { return StandardSurvival(host, d, Add(u, -Mul(s, z))); });
    ResumeAssign(SurvYU(i), [&] { return StandardSurvival(host, d, Add(u, Mul(s, z))); });
  }
  for (int i = 1; i <= kPlotPoints; ++i) {
    FailX(i) = SurvX(i);
    // Only filled cells are mirrored, so a MissingValue survival cell stays MissingValue instead
    // of becoming 1 minus the marker.
    if (SurvY(i) != MissingValue) FailY(i) = 1 - SurvY(i);
    if (SurvYL(i) != MissingValue) FailYL(i) = 1 - SurvYL(i);
    if (SurvYU(i) != MissingValue) FailYU(i) = 1 - SurvYU(i);
  }
}

namespace {

// Density of each distribution at time x from its two parameters; LifeDist::None leaves the switch
// and raises an invalid-argument error.
double Density(LifeDist d, double x, double para1, double para2) {
  const double pi = PiValue();
  switch (d) {
    case LifeDist::Weibull:
      return Finite(Pow(x, para2 - 1) * Div(para2, Pow(para1, para2)) *
                    Exp(-Pow(Div(x, para1), para2)));
    case LifeDist::SmallestExtremeValue: {
      const double v = Div(x - para1, para2);
      return Finite(Div(1, para2) * Exp(v) * Exp(-Exp(v)));
    }
    case LifeDist::Exponential:
      return Finite(Div(1, para1) * Exp(Div(-x, para1)));
    case LifeDist::Normal:
      return Finite(Div(Div(1, Sqrt(2 * pi)), para2) *
                    Exp(Div(Div(-Mul(x - para1, x - para1), 2), Mul(para2, para2))));
    case LifeDist::Lognormal: {
      const double l = Log(x) - para1;
      return Div(Exp(Div(-(l * l), Mul(2, Mul(para2, para2)))), Mul(Sqrt(2 * pi), Mul(para2, x)));
    }
    case LifeDist::Logistic: {
      const double e = Exp(Div(x - para1, para2));
      return Div(e, Mul(Mul(1 + e, 1 + e), para2));
    }
    case LifeDist::Loglogistic: {
      const double v = Div(Log(x) - para1, para2);
      // A standardised log time of 345 or more returns MissingValue instead of evaluating Exp.
      if (v >= 345) return MissingValue;
      const double e = Exp(v);
      return Div(e, Mul(Mul(1 + e, 1 + e), Mul(para2, x)));
    }
    case LifeDist::None:
      break;
  }
  Raise(err::kInvalidArgument);
}

}  // namespace

// Hazard at each plot probability as density over survival; survival at the fitted time of p is 1
// - p, so p = 0.5 with density 0.2 gives hazard 0.4.
void yReliability::HarzPDFPlot(double Para1, double Para2, std::string dist, Array<double>& HarzX,
                               Array<double>& HarzY, Array<double>& PDFX, Array<double>& PDFY) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("dist", dist, "every cell stays 1E+99");
  for (Array<double>* a : {&HarzX, &HarzY, &PDFX, &PDFY})
    PresetCurve(*a);
  const LifeDist d = LifeDistOf(dist);
  if (d == LifeDist::None) return;
  Host& host = *ExcelApp;
  for (int i = 1; i <= kPlotPoints; ++i) {
    const double p = kPlotProbabilities[i - 1];
    // The density is attempted only when the time was found, since it is evaluated at that time.
    if (ResumeAssign(HarzX(i), [&] { return FittedQuantile(host, d, p, Para1, Para2); }))
      ResumeAssign(PDFY(i), [&] { return Density(d, HarzX(i), Para1, Para2); });
    // Copied either way, so a failed time leaves MissingValue in both x columns.
    PDFX(i) = HarzX(i);
    // Without a density the hazard cell stays MissingValue.
    if (PDFY(i) == MissingValue) continue;
    ResumeAssign(HarzY(i), [&] {
      const double h = Div(PDFY(i), 1 - p);
      // Exponential hazards are rounded half-even to 8 decimals; other distributions keep the raw
      // quotient.
      return d == LifeDist::Exponential ? RoundHalfEven(h, 8) : h;
    });
  }
}

}  // namespace kovex
