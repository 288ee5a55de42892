// yReliability: the fit summary, the parameter table and the survival table
// of a fitted life distribution. Each cell is its own step: one that fails
// keeps its preset and the rest go on.
#include <cmath>
#include <utility>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/resume.h"
#include "lifedata/fit_anderson_darling.h"
#include "lifedata/life_distribution.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/life_options.h"
#include "lifedata_engine/plotting_positions.h"
#include "lifedata_engine/scalar.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// Fitted survival probability at t: the extreme-value family in its own
// form, the normal and logistic families from the upper tail at the
// standardised value (1 - F would lose every digit beyond 1E-16, and give 0
// where the value is 1E-18).
double FittedSurvival(Host& host, LifeDist d, double t, double para1, double para2) {
  switch (d) {
    case LifeDist::Weibull:
      return Exp(-Pow(Div(t, para1), para2));
    case LifeDist::SmallestExtremeValue:
      return Exp(-Exp(Div(t - para1, para2)));
    case LifeDist::Exponential:
      return Exp(Div(-t, para1));
    case LifeDist::Normal:
    case LifeDist::Lognormal:
    case LifeDist::Logistic:
    case LifeDist::Loglogistic:
      return StandardSurvival(host, d, StandardisedValue(d, t, para1, para2));
    case LifeDist::None:
      break;
  }
  Raise(err::kInvalidArgument);
}

double Gamma(Host& host, double x) {
  return Exp(host.GammaLn(x));
}

// Mean, standard deviation, median and interquartile range; each raises
// when it cannot be formed.
double Characteristic(Host& host, LifeDist d, int which, double p1, double p2) {
  const double pi = PiValue();
  auto q = [&](double pr) { return FittedQuantile(host, d, pr, p1, p2); };
  auto location_q = [&](double w) { return Add(p1, Mul(p2, w)); };
  if (which == 3) {  // median
    switch (d) {
      case LifeDist::Weibull:
      case LifeDist::Exponential:
        return q(0.5);
      case LifeDist::SmallestExtremeValue:
        return location_q(Log(-Log(1 - 0.5)));
      case LifeDist::Normal:
        return location_q(host.NormSInv(0.5));
      case LifeDist::Lognormal:
        return Exp(location_q(host.NormSInv(0.5)));
      case LifeDist::Logistic:
        return location_q(Log(0.5 / (1 - 0.5)));
      case LifeDist::Loglogistic:
        return Exp(location_q(Log(0.5 / (1 - 0.5))));
      default:
        break;
    }
  } else if (which == 4) {  // interquartile range
    switch (d) {
      case LifeDist::Weibull:
      case LifeDist::Exponential:
        return Finite(q(0.75) - q(0.25));
      case LifeDist::SmallestExtremeValue:
        return location_q(Log(-Log(1 - 0.75))) - location_q(Log(-Log(1 - 0.25)));
      case LifeDist::Normal:
        return location_q(host.NormSInv(0.75)) - location_q(host.NormSInv(0.25));
      case LifeDist::Lognormal:
        return Finite(Exp(location_q(host.NormSInv(0.75))) - Exp(location_q(host.NormSInv(0.25))));
      case LifeDist::Logistic:
        return location_q(Log(0.75 / (1 - 0.75))) - location_q(Log(0.25 / (1 - 0.25)));
      case LifeDist::Loglogistic:
        return Finite(Exp(location_q(Log(0.75 / (1 - 0.75)))) -
                      Exp(location_q(Log(0.25 / (1 - 0.25)))));
      default:
        break;
    }
  } else if (which == 1) {  // mean
    switch (d) {
      case LifeDist::Weibull:
        return Mul(p1, Gamma(host, 1 + Div(1, p2)));
      case LifeDist::SmallestExtremeValue:
        return Finite(p1 - 0.5772 * p2);
      case LifeDist::Exponential:
      case LifeDist::Normal:
      case LifeDist::Logistic:
        return p1;
      case LifeDist::Lognormal:
        return Exp(Add(p1, 0.5 * Mul(p2, p2)));
      case LifeDist::Loglogistic:
        return Mul(Exp(p1), Mul(Gamma(host, 1 + p2), Gamma(host, 1 - p2)));
      default:
        break;
    }
  } else {  // standard deviation
    switch (d) {
      case LifeDist::Weibull: {
        const double g1 = Gamma(host, 1 + Div(1, p2));
        return Sqrt(Mul(p1 * p1, Finite(Gamma(host, 1 + Div(2, p2)) - Mul(g1, g1))));
      }
      case LifeDist::SmallestExtremeValue:
        return Mul(std::sqrt(pi * pi / 6), p2);
      case LifeDist::Exponential:
        return p1;
      case LifeDist::Normal:
        return p2;
      case LifeDist::Lognormal:
        return Sqrt(Mul(Exp(Add(2 * p1, Mul(p2, p2))), Exp(Mul(p2, p2)) - 1));
      case LifeDist::Logistic:
        return Mul(std::sqrt(pi * pi / 3), p2);
      case LifeDist::Loglogistic: {
        const double g = Mul(Gamma(host, 1 + p2), Gamma(host, 1 - p2));
        return Sqrt(Mul(Exp(Mul(2, p1)),
                        Finite(Mul(Gamma(host, 1 + 2 * p2), Gamma(host, 1 - 2 * p2)) - Mul(g, g))));
      }
      default:
        break;
    }
  }
  Raise(err::kInvalidArgument);
}

}  // namespace

void yReliability::CalPara(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                           std::string pMtd, std::string dist, double& Para1, double& Para2,
                           Array<double>& Para) {
  const LifeOptions options;  // the caller's texts, warned once
  options.PMtd(pMtd);
  options.Dist("dist", dist, "the characteristics and the Anderson-Darling statistic stay 1E+99");
  // A short EA or FA fails here, with nothing written, rather than being
  // counted and plotted only as far as it goes.
  RequireLifeRows(SA, EA, FA);
  CheckCounts(FA, "FA");
  Para.ReDim(1, 13);
  Para.Fill(0);
  for (int k : {3, 4, 5, 6, 9})
    Para(k) = MissingValue;
  Para(1) = Para1;
  Para(2) = Para2;
  Host& host = *ExcelApp;
  const bool turnbull = pMtd == "Turnbull";
  // The plotted time of each failure point (its end under "Turnbull") and its
  // position.
  Array<double> t, F;
  Resume([&] { GetPlotTimesAndPositions(SA, EA, FA, pMtd, t, F); });

  // Units of each kind, weighted by FA.
  if (SA.Rank() == 1) {
    for (long i = SA.LBound(); i <= SA.UBound(); ++i) {
      Resume([&] {
        const double s = SA(i), e = EA(i), f = FA(i);
        int cell;
        if (turnbull)
          cell = s == e ? 10 : s == MissingValue ? 13 : e == MissingValue ? 11 : 12;
        else
          cell = e == MissingValue ? 8 : 7;
        Para(cell) = Add(Para(cell), f);
      });
    }
  }

  const LifeDist d = LifeDistOf(dist);
  FitAndersonDarling(host, d, t, F, Para1, Para2, Para(9));

  if (d == LifeDist::None) return;
  for (int which = 1; which <= 4; ++which)
    ResumeAssign(Para(2 + which), [&] { return Characteristic(host, d, which, Para1, Para2); });
}

void yReliability::EstPara(double CLevel, double Para1, double Para2, std::string dist, double var1,
                           double var2, Array<double>& ParaEst) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("dist", dist, "every cell stays 1E+99");
  if (var1 == MissingValue) var1 = 0;
  if (var2 == MissingValue) var2 = 0;
  const LifeDist d = LifeDistOf(dist);
  const int rows = d == LifeDist::Exponential ? 1 : 2;
  ParaEst.ReDim(1, rows, 1, 4);
  ParaEst.Fill(MissingValue);
  Host& host = *ExcelApp;
  const double z = ConfidenceQuantile(host, CLevel);
  if (d == LifeDist::None) return;
  enum class Form { Log, LogFloored, Additive };
  auto fill = [&](int r, double P, double v, Form form) {
    ParaEst(r, 1) = P;
    // No variance, or a negative one: standard error and bounds stay missing.
    if (!(v > 0)) return;
    const double se = std::sqrt(v);
    ParaEst(r, 2) = se;
    if (form == Form::Additive) {
      ResumeAssign(ParaEst(r, 3), [&] { return Add(P, -Mul(z, se)); });
      ResumeAssign(ParaEst(r, 4), [&] { return Add(P, Mul(z, se)); });
      return;
    }
    double w;
    if (!ResumeAssign(w, [&] { return Exp(Div(Mul(z, se), P)); })) return;
    const bool floor = form == Form::LogFloored;
    ResumeAssign(ParaEst(r, 3), [&] {
      const double lo = Div(P, w);
      return floor ? host.Max(0.0, lo) : lo;
    });
    ResumeAssign(ParaEst(r, 4), [&] {
      const double hi = Mul(P, w);
      return floor ? host.Max(0.0, hi) : hi;
    });
  };
  const bool log_first = d == LifeDist::Weibull || d == LifeDist::Exponential;
  fill(1, Para1, var1, log_first ? Form::Log : Form::Additive);
  if (rows == 2) fill(2, Para2, var2, Form::LogFloored);
}

void yReliability::CalTimes(double CLevel, double Para1, double Para2, std::string dist,
                            double var1, double var2, double covar12, Array<double>& times,
                            Array<double>& SurvTable) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("dist", dist, "every cell but the time stays 1E+99");
  if (var1 == MissingValue) var1 = 0;
  if (var2 == MissingValue) var2 = 0;
  if (covar12 == MissingValue) covar12 = 0;
  Host& host = *ExcelApp;
  const double z = ConfidenceQuantile(host, CLevel);
  if (times.Rank() != 1 || times.UBound() < 1) return;
  const long n = times.UBound();
  if (!Resume([&] { SurvTable.ReDim(1, n, 1, 4); })) return;
  SurvTable.Fill(MissingValue);
  const LifeDist d = LifeDistOf(dist);
  for (long i = 1; i <= n; ++i) {
    double t;
    if (!ResumeAssign(t, [&] { return times(i); })) continue;
    SurvTable(i, 1) = t;
    if (d == LifeDist::None) continue;
    const bool fitted =
        ResumeAssign(SurvTable(i, 2), [&] { return FittedSurvival(host, d, t, Para1, Para2); });
    // u and V belong to this row: without them (or with V < 0) no bounds.
    double u, s;
    if (!ResumeAssign(u, [&] { return StandardisedValue(d, t, Para1, Para2); })) continue;
    // Far in a tail the fitted form overflows; the tail form still has the value.
    if (!fitted) ResumeAssign(SurvTable(i, 2), [&] { return StandardSurvival(host, d, u); });
    if (!ResumeAssign(
            s, [&] { return Sqrt(StandardisedVariance(d, u, Para1, Para2, var1, var2, covar12)); }))
      continue;
    ResumeAssign(SurvTable(i, 3), [&] { return StandardSurvival(host, d, Add(u, -Mul(z, s))); });
    ResumeAssign(SurvTable(i, 4), [&] { return StandardSurvival(host, d, Add(u, Mul(z, s))); });
    if (SurvTable(i, 3) > SurvTable(i, 4)) std::swap(SurvTable(i, 3), SurvTable(i, 4));
  }
}

}  // namespace kovex
