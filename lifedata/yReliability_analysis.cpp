// yReliability: the parametric analysis (ParaAnalysis) and the curves of its
// graphs (ParaAnalysisPlot).
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "foundation/resume.h"
#include "foundation/text.h"
#include "lifedata/fit_retry.h"
#include "lifedata/life_rows.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/held_values.h"
#include "lifedata_engine/life_options.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/log_scale_information.h"
#include "lifedata_engine/ml_existence.h"
#include "lifedata_engine/one_sided_end.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// Attempts of the maximum-likelihood fit before "Cannot Find solution".
constexpr int kAttempts = 10;
// A free parameter without a start value starts from this.
constexpr double kDefaultStart = 2;

// A flag is on only when it equals True: the truth value True or the number
// -1. Any other value (1 among them, or a text) leaves its step out.
bool IsTrue(const Variant& flag) {
  switch (flag.type()) {
    case VType::Bool:
    case VType::Int16:
    case VType::Int32:
    case VType::Double:
      return flag.ToDouble() == -1;
    default:
      return false;
  }
}

// Every element of P times f; an overflow fails (6) rather than leaving an
// infinity in P.
void Scale(Array<double>& P, double f) {
  for (long k = 1; k <= P.UBound(1); ++k)
    P(k) = Mul(f, P(k));
}

// The start of a location-scale family from the rows' own centre and spread
// (RowsCentreAndSpread by the counts, on the family's time scale: ln t for
// "Lognormal", "Loglogistic" and "Weibull"). False for the Exponential and
// where the ends give no finite centre and positive spread.
bool CentreAndSpread(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                     const Array<double>& FA, double& centre, double& spread) {
  const bool log_time = dist == "Lognormal" || dist == "Loglogistic" || dist == "Weibull";
  if (!log_time && dist != "Smallest Extreme Value" && dist != "Normal" && dist != "Logistic")
    return false;
  return RowsCentreAndSpread(
      log_time, SA, EA, [&](long i) { return FA(i); }, centre, spread);
}

// Whether the likelihood of the rows can be formed at P (every term finite).
bool Formed(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
            Array<double>& P, Array<double>& hold) {
  try {
    LikelihoodObjective objective(SA, EA, FA, dist, hold);
    Array<double> Q = P;
    return std::isfinite(objective(Q));
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return false;
  }
}

// With the other parameter held, the location among the rows' own ends (at
// most 17 distinct ones, evenly through their sorted order) where the likelihood
// is formed and is largest. A held scale small beside the rows' spread forms
// the terms only near the units running (or found failed) furthest out: the
// least-squares line through the failures, and the rows' centre, can lie
// thousands of scales from them. False where no end forms it.
bool FormedLocation(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                    const std::string& dist, Array<double>& P, Array<double>& hold) {
  const bool log_time = dist == "Lognormal" || dist == "Loglogistic";
  std::vector<double> ends;
  for (long i = 1; i <= SA.UBound(1); ++i)
    for (double t : {SA(i), EA(i)})
      if (t != MissingValue && std::isfinite(t) && (!log_time || t > 0) &&
          (dist != "Weibull" || t > 0))
        ends.push_back(log_time ? std::log(t) : t);
  if (ends.empty()) return false;
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  constexpr size_t kCandidates = 17;
  double best = INFINITY, location = 0;
  for (size_t c = 0; c < kCandidates; ++c) {
    const size_t k = ends.size() == 1 ? 0 : c * (ends.size() - 1) / (kCandidates - 1);
    Array<double> Q = P;
    Q(1) = ends[k];
    try {
      LikelihoodObjective objective(SA, EA, FA, dist, hold);
      const double f = objective(Q);
      if (std::isfinite(f) && f < best) {
        best = f;
        location = ends[k];
      }
    } catch (const Error& e) {
      if (e.number() == err::kOutOfMemory) throw;
    }
  }
  if (!std::isfinite(best)) return false;
  P(1) = location;
  return true;
}

// The weighted median of the rows' ends and their weighted median absolute
// deviation from it (times 1.4826, the standard deviation of a normal
// sample), on the family's time scale, ends of weight 0 or less and 1E+99
// left out: the centre and spread of the body of the rows, which a few ends
// far out (a unit found failed before 1e12 beside inspections near 1000) do
// not move. False for the Exponential and where the spread is not positive.
bool RowsBody(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
              const Array<double>& FA, double& centre, double& spread) {
  const bool log_time = dist == "Lognormal" || dist == "Loglogistic" || dist == "Weibull";
  if (!log_time && dist != "Smallest Extreme Value" && dist != "Normal" && dist != "Logistic")
    return false;
  std::vector<std::pair<double, double>> ends;
  for (long i = 1; i <= SA.UBound(1); ++i) {
    const double w = FA(i);
    if (!(w > 0) || !std::isfinite(w)) continue;
    for (double t : {SA(i), EA(i)}) {
      if (t == MissingValue || !std::isfinite(t) || (log_time && !(t > 0))) continue;
      ends.emplace_back(log_time ? std::log(t) : t, w);
      if (SA(i) == EA(i)) break;
    }
  }
  if (ends.empty()) return false;
  auto median = [](std::vector<std::pair<double, double>> v) {
    std::sort(v.begin(), v.end());
    double total = 0;
    for (const auto& e : v)
      total += e.second;
    double run = 0;
    for (const auto& e : v) {
      run += e.second;
      if (run >= total / 2) return e.first;
    }
    return v.back().first;
  };
  centre = median(ends);
  for (auto& e : ends)
    e.first = std::fabs(e.first - centre);
  spread = 1.4826 * median(ends);
  return std::isfinite(centre) && spread > 0 && std::isfinite(spread);
}

// Whether the start P (on the family's scale: location and scale, the
// Weibull's ln eta and 1 / shape) lies far from the body of the rows: its
// location more than kFar spreads from their centre, or its scale more than
// kFar times theirs, or less than 1 / kFar of it. A least-squares line drawn
// through a point far out (a unit found failed before 1e12) starts there.
bool FarFromBody(const std::string& dist, const Array<double>& P, double centre, double spread) {
  constexpr double kFar = 1000;
  const bool weibull = dist == "Weibull";
  if (!(P(1) != MissingValue && P(2) != MissingValue)) return false;
  const double m = weibull ? (P(1) > 0 ? std::log(P(1)) : NAN) : P(1);
  const double c = weibull ? (P(2) != 0 ? 1 / std::fabs(P(2)) : NAN) : std::fabs(P(2));
  if (!std::isfinite(m) || !std::isfinite(c)) return true;
  return std::fabs(m - centre) > kFar * spread || c > kFar * spread || c < spread / kFar;
}

// The variances of a plain Weibull fit at the scale eta from L, its
// information in (ln eta, shape) (LastLogScaleInformation): Var(eta) =
// eta^2 Var(ln eta) and Cov(eta, shape) = eta Cov(ln eta, shape), each
// multiplied step by step; one beyond a double is MissingValue, counted in
// `beyond`. False where L is not positive definite.
bool LogScaleVariances(const Array<double>& L, double eta, double& var1, double& var2,
                       double& covar12, long& beyond) {
  if (!InformationPositiveDefinite(L, [](long) { return true; })) return false;
  const Array<double> V = MatInverseBalanced(L);
  beyond = 0;
  auto carried = [&](double v, int times) {
    double x = v;
    for (int k = 0; k < times; ++k)
      x *= eta;
    if (WithinDoubleRange(x, v)) return x;
    ++beyond;
    return MissingValue;
  };
  if (!std::isfinite(V(2, 2)) || !(V(1, 1) > 0) || !std::isfinite(V(1, 1))) return false;
  var1 = carried(V(1, 1), 2);
  covar12 = carried(V(1, 2), 1);
  var2 = V(2, 2);
  return true;
}

// The warning of ParaAnalysis's variances beyond a double (L as above).
std::string ScaleVariancesBeyondDouble(long cells, double eta, const Array<double>& L) {
  const Array<double> V = MatInverseBalanced(L);
  return "var1 and covar12: " + std::to_string(cells) +
         " cell(s) beyond the range of a double (below 2.2E-308 or above 1.8E+308) are written "
         "as 1E+99: at the Weibull scale " +
         NumToText(eta) +
         " the variance of the scale is the scale squared times that of its logarithm, and no "
         "double holds it (the variance of ln of the scale is " +
         NumToText(V(1, 1)) + ", its covariance with the shape " + NumToText(V(1, 2)) +
         "); the standard errors and bounds that rest on it (PM and PMM columns 2 to 4, ParaEst "
         "row 1 columns 2 to 4, SurvTable columns 3 and 4) are 1E+99 too";
}

}  // namespace

void yReliability::FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                              const std::string& dist, Array<double>& P, Array<double>& MLO,
                              Array<double>& FM, Array<double>& hold) {
  Para_ML(SA, EA, FA, dist, P, MLO, FM, hold);
}

void yReliability::ParaAnalysisPlot(
    std::string dist, double& Para1, double& Para2, double& var1, double& var2, double& /*var3*/,
    double& covar12, double& /*covar13*/, double& /*covar23*/, Array<double>& PlotHVLU,
    Array<double>& HarzX, Array<double>& HarzY, Array<double>& PDFX, Array<double>& PDFY,
    Array<double>& SurvX, Array<double>& SurvY, Array<double>& SurvYL, Array<double>& SurvYU,
    Array<double>& FailX, Array<double>& FailY, Array<double>& FailYL, Array<double>& FailYU,
    Variant BProbPlot, Variant BSurvFailPlot, Variant BHarzPDF, double CLevel) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("dist", dist, "curves stay 1E+99");
  if (IsTrue(BProbPlot)) ProbPlot(CLevel, Para1, Para2, dist, var1, var2, covar12, PlotHVLU);
  if (IsTrue(BSurvFailPlot))
    SurvFailPlot(CLevel, Para1, Para2, dist, var1, var2, covar12, SurvX, SurvY, SurvYL, SurvYU,
                 FailX, FailY, FailYL, FailYU);
  if (IsTrue(BHarzPDF)) HarzPDFPlot(Para1, Para2, dist, HarzX, HarzY, PDFX, PDFY);
}

void yReliability::ParaAnalysis(Array<double>& SA0, Array<double>& EA0, Array<double>& FA0,
                                std::string dist, std::string pMtd, std::string estimate,
                                Array<double>& Percent, Array<double>& times, Array<double>& P,
                                Array<double>& PM, Array<std::string>& PMS, Array<double>& PMM,
                                Array<double>& Para, double& corr, Array<double>& PlotX,
                                Array<double>& PlotY, Array<double>& ParaEst,
                                Array<double>& SurvTable, Array<double>& given_hold, double& var1,
                                double& var2, double& var3, double& covar12, double& covar13,
                                double& covar23, Variant BPercMTTF, Variant BCalPara,
                                Variant BEstPara, Variant BCalTimes, double CLevel) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("dist", dist, "no fit, the message \"Cannot Find solution\" and a normal return");
  options.PMtd(pMtd);
  options.Estimate(estimate);
  // hold is indexed from 1 and has an element 2 (the held slope of the
  // least-squares step); otherwise nothing is written.
  (void)given_hold(2);
  if (given_hold.LBound(1) != 1) Raise(err::kSubscript);
  // The held values as both estimates take them (a shape or scale at its
  // size, named); the caller's array is only cut to the number of parameters.
  Array<double> hold = HeldInEffect(dist, given_hold);
  const double holdslope = hold(2);
  // Every row needs its end and its count: a short column fails here, with
  // nothing written, rather than in every attempt of the fit.
  RequireLifeRows(SA0, EA0, FA0);
  CheckCounts(FA0, "FA0");
  // A row the fit cannot read makes every attempt fail: name it.
  const RowScan rows = WarnUnreadableRow(SA0, EA0, PlainTimeReading(dist), dist, &FA0);
  const bool least_squares = estimate == "Least squares";

  // The steps work on copies: the least-squares step sorts them, and every
  // later step sees them sorted. The caller's rows are never reordered.
  Array<double> SA = SA0, EA = EA0, FA = FA0;
  Para_LS(SA, EA, FA, pMtd, dist, P, corr, PlotX, PlotY, holdslope);
  if (least_squares && P(1) == MissingValue) {
    MsgBox("Least square estimates cannot be calculated");
    Raise(err::kDivisionByZero);
  }
  // A plot of points of which none can be drawn (every failure row
  // left-censored) is said so; an analysis that runs this one on its own
  // rows says what its own plots hold.
  if (!InnerFitsQuiet() && PlotX.IsDimmed() && PlotX.Rank() == 1 &&
      NoPointToDraw(PlotX.size(), [&](long k) { return PlotX(PlotX.LBound() + k - 1); }))
    WarnNoPointToDraw("the probability plot (PlotX, PlotY)", false, PlotX.size(), "rows", pMtd,
                      IsTrue(BCalPara)
                          ? ", and no Anderson-Darling statistic is formed over them (cell 9 "
                            "of Para is 1E+99)"
                          : "");
  const Array<double> saved = P;
  const long n = P.UBound(1);
  given_hold.ReDimPreserve(n);
  hold.ReDimPreserve(n);
  const bool exponential = dist == "Exponential";

  // Rows that all weigh 0 have no maximum: the message is said to be theirs
  // (an analysis that fits its own rows here names its own weights).
  auto warn_weightless = [&] {
    if (!InnerFitsQuiet() && EveryWeightZero(FA0)) Warn(EveryWeightZeroText("FA0"));
  };
  bool all_held = true;
  for (long k = 1; k <= n; ++k)
    all_held = all_held && hold(k) != MissingValue;
  auto held = [&](long k) { return k <= n && hold(k) != MissingValue; };

  double Para1 = 0, Para2 = 0;
  // Whether the information FM (2 x 2) and the variances of its inverse
  // lie within the range of a double.
  auto VariancesInScale = [](const Array<double>& FM) {
    for (long i = 1; i <= 2; ++i)
      for (long j = 1; j <= 2; ++j)
        if (FM(i, j) == MissingValue) return false;
    const Array<double> V = MatInverseBalanced(FM);
    for (long i = 1; i <= 2; ++i)
      for (long j = 1; j <= 2; ++j)
        if (!WithinDoubleRange(V(i, j), FM(i, j) == 0 && i != j ? 0 : 1)) return false;
    return true;
  };
  long variances_beyond = 0;     // var1 and covar12 beyond a double (MissingValue)
  Array<double> variances_from;  // the information in (ln eta, shape) they came from
  double variances_scale = 0;    // and the scale eta where it was formed
  // Steps 7d to 7g, after the fit (or without one when every parameter is
  // held: a fit of nothing cannot run, and the variances are all 0).
  auto report = [&](const Array<double>* FM) {
    const double fitted_scale = P(1);  // where FM was formed
    if (least_squares) P = saved;
    Para1 = P(1);
    Para2 = exponential ? P(1) : P(2);
    var1 = var2 = var3 = covar12 = covar13 = covar23 = MissingValue;
    // A plain Weibull fit whose information in eta, or whose variances in
    // eta, lie beyond a double (a scale far from 1) takes them from the
    // information in ln eta (LastLogScaleInformation) at that point.
    const Array<double>* log_scale = FM && n == 2 && dist == "Weibull" && !held(1) && !held(2) &&
                                             LastLogScaleInformation().IsDimmed() &&
                                             !VariancesInScale(*FM)
                                         ? &LastLogScaleInformation()
                                         : nullptr;
    // A point whose information matrix is not positive definite over the
    // free parameters is no estimate (its variances would be meaningless):
    // the attempt fails here, as where the matrix has no inverse.
    if (FM && !log_scale && !InformationPositiveDefinite(*FM, [&](long k) { return !held(k); }))
      Raise(err::kMatSingular);
    if (n == 1) {
      var1 = held(1) || !FM ? 0 : Div(1, (*FM)(1, 1));
      var2 = var3 = covar12 = covar13 = covar23 = 0;
      return;
    }
    if (FM && log_scale) {
      // A Weibull scale far from 1: the variances from the information in
      // ln eta, each carried to eta where a double holds it.
      long beyond = 0;
      if (!LogScaleVariances(*log_scale, fitted_scale, var1, var2, covar12, beyond))
        Raise(err::kMatSingular);
      variances_beyond = beyond;
      variances_from = *log_scale;
      variances_scale = fitted_scale;
    } else if (FM) {
      // Parameters in different units (a scale near 1e6 beside a shape near
      // 1) give pivots far below MatInverse's repair threshold.
      const Array<double> V = MatInverseBalanced(*FM);
      var1 = held(1) ? 0 : V(1, 1);
      var2 = held(2) ? 0 : V(2, 2);
      covar12 = held(1) || held(2) ? 0 : V(1, 2);
    } else {
      var1 = var2 = covar12 = 0;
    }
  };

  if (all_held) {
    for (long k = 1; k <= n; ++k)
      P(k) = hold(k);
    report(nullptr);
  } else if (rows.below_zero || PlainFitHasNoEstimate(SA, EA, FA, dist, hold) ||
             OneSidedRowsHaveNoEstimate(dist, SA, EA, FA, hold)) {
    // No estimate exists (ml_existence.h; on one-sided rows, a maximum at
    // the plateau of an infinite scale, one_sided_end.h, decided as the fit
    // decides its end, in every unit), or a row puts a lifetime below 0
    // into a model of t > 0, which no estimate can mean (the Exponential's
    // terms would still take it): no attempt can find one. P keeps what the
    // least-squares step wrote.
    warn_weightless();
    MsgBox("Cannot Find solution");
    return;
  } else {
    Array<double> MLO, FM;
    bool defaulted = false;  // a parameter without a least-squares start
    for (long k = 1; k <= n; ++k)
      defaulted = defaulted || (saved(k) == MissingValue && !held(k));
    // The first attempt's start (the held values in place).
    Array<double> start = saved;
    for (long k = 1; k <= n; ++k)
      if (held(k)) start(k) = hold(k);
    // FM's cells beyond a double are said in the words of the variances.
    const QuietInformationWords quiet(*this);
    for (int attempt = 1;; ++attempt) {
      try {
        for (long k = 1; k <= n; ++k)
          if (hold(k) != MissingValue) P(k) = hold(k);
        for (long k = 1; k <= P.UBound(1); ++k)
          if (P(k) == MissingValue) P(k) = kDefaultStart;
        // Rows all one-sided (current status): the first attempt starts at
        // their maximum, which a few Newton passes find on their binary form.
        // From a line drawn through the plotted points the minimiser creeps
        // along the nearly flat ridge of such rows for hundreds of
        // evaluations, and the end is judged against that maximum anyway.
        // (The exponential's fit starts at its own maximum, Para_ML's.)
        if (attempt == 1 &&
            JudgeOneSidedEnd(dist, SA, EA, FA, hold, P, true) == OneSidedEnd::ScaleBeyondDouble) {
          // A maximum no attempt can report (a Weibull scale beyond a
          // double): the message at once, with what the rows gave.
          OneSidedMaximum at;
          JudgeOneSidedEnd(dist, SA, EA, FA, hold, P, true, &at);
          P = saved;
          Warn("\"Cannot Find solution\": " +
               OneSidedRefusalHint(OneSidedEnd::ScaleBeyondDouble, at) +
               "; P keeps what the least-squares step wrote");
          MsgBox("Cannot Find solution");
          return;
        }
        FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
        // A point whose information matrix is not positive definite over the
        // free parameters is no estimate (its variances would be meaningless).
        report(&FM);
        break;
      } catch (const Error& e) {
        if (e.number() == err::kOutOfMemory) throw;
      }
      double centre = 0, spread = 0;
      if (attempt == 1 && !defaulted && n == 2 && !Formed(SA, EA, FA, dist, start, hold) &&
          CentreAndSpread(dist, SA, EA, FA, centre, spread)) {
        // Least squares draws its line through the failures alone. Where
        // units running (or found failed) far beyond them put that start so
        // many scales out that their terms cannot be formed (6 failures near
        // 1 beside 60 units running at 1000: a Weibull shape in the hundreds,
        // an extreme-value scale of 0.2 there), no attempt from it or from
        // its multiples can begin: the fit starts again from the rows' own
        // centre and spread.
        P = start;
        if (!held(1)) P(1) = dist == "Weibull" ? Exp(centre) : centre;
        if (!held(2)) P(2) = dist == "Weibull" ? Div(1, spread) : spread;
        // A held scale (or shape) too small for the centre to form every
        // term: the location from the rows' ends instead.
        if (held(2) && !held(1) && !Formed(SA, EA, FA, dist, P, hold))
          FormedLocation(SA, EA, FA, dist, P, hold);
      } else if (attempt == 1 && !defaulted && n == 2 && !held(1) && !held(2) &&
                 RowsBody(dist, SA, EA, FA, centre, spread) &&
                 FarFromBody(dist, start, centre, spread)) {
        // A least-squares line drawn through an end far from the others
        // starts the fit thousands of spreads from the body of the rows,
        // where the surface is flat: the fit starts again from that body.
        P = start;
        P(1) = dist == "Weibull" ? Exp(centre) : centre;
        P(2) = dist == "Weibull" ? Div(1, spread) : spread;
      } else if (attempt == 1 && defaulted && CentreAndSpread(dist, SA, EA, FA, centre, spread)) {
        // Where least squares gave no start and the start of 2 failed, a
        // location-scale family starts again from the rows' own centre and
        // spread (2 lies hundreds of scales from data in large units; a
        // Weibull shape of 2 at a scale of 2 can lead the fit to the flat
        // limit of a vanishing shape, where it stops short of the maximum).
        P = saved;
        P(1) = dist == "Weibull" ? Exp(centre) : centre;
        P(2) = dist == "Weibull" ? Div(1, spread) : spread;
      } else if (attempt < kAttempts) {
        if (attempt == 1) {
          // The retry scales the start the first attempt used: an estimate
          // the least-squares step could not give started from 2.
          P = saved;
          for (long k = 1; k <= n; ++k)
            if (P(k) == MissingValue) P(k) = kDefaultStart;
        }
        Scale(P, 0.9);
      } else {
        Scale(P, 1.1);
        // A held parameter is reported as it is held, here too.
        for (long k = 1; k <= n; ++k)
          if (held(k)) P(k) = hold(k);
        warn_weightless();
        MsgBox("Cannot Find solution");
        return;
      }
    }
  }

  // The optional results; a step that fails leaves its results as the
  // callee left them. Where var1 or covar12 lies beyond a double, every
  // standard error and bound that rests on it is 1E+99 (the tables read an
  // absent variance as 0).
  auto blank = [&](Array<double>& T, long first_row, long last_row, long first, long last) {
    if (variances_beyond == 0 || !T.IsDimmed() || T.Rank() != 2) return;
    for (long r = std::max(first_row, T.LBound(1)); r <= std::min(last_row, T.UBound(1)); ++r)
      for (long c = std::max(first, T.LBound(2)); c <= std::min(last, T.UBound(2)); ++c)
        T(r, c) = MissingValue;
  };
  if (variances_beyond > 0 && !InnerFitsQuiet())
    Warn(ScaleVariancesBeyondDouble(variances_beyond, variances_scale, variances_from));
  if (IsTrue(BPercMTTF)) {
    Resume(
        [&] { PercMTTF(CLevel, dist, Percent, Para1, Para2, var1, var2, covar12, PM, PMS, PMM); });
    blank(PM, 1, LONG_MAX, 2, 4);
    blank(PMM, 1, LONG_MAX, 2, 4);
    // At such a scale a percentile or characteristic (the mean: the scale
    // times Gamma(1 + 1 / shape)) can itself lie beyond a double.
    long cells = 0;
    for (const Array<double>* T : {&PM, &PMM})
      if (variances_beyond > 0 && T->IsDimmed() && T->Rank() == 2)
        for (long r = T->LBound(1); r <= T->UBound(1); ++r)
          cells += (*T)(r, 1) == MissingValue;
    if (cells > 0 && !InnerFitsQuiet())
      Warn("PM and PMM: " + std::to_string(cells) +
           " cell(s) of column 1 beyond the range of a double (above 1.8E+308) are written as "
           "1E+99: at the Weibull scale " +
           NumToText(P(1)) + " and shape " + NumToText(P(2)) +
           " a percentile or characteristic lies there");
  }
  if (IsTrue(BCalPara)) Resume([&] { CalPara(SA, EA, FA, pMtd, dist, Para1, Para2, Para); });
  if (IsTrue(BEstPara)) {
    Resume([&] { EstPara(CLevel, Para1, Para2, dist, var1, var2, ParaEst); });
    blank(ParaEst, 1, 1, 2, 4);
  }
  if (IsTrue(BCalTimes)) {
    Resume([&] { CalTimes(CLevel, Para1, Para2, dist, var1, var2, covar12, times, SurvTable); });
    blank(SurvTable, 1, LONG_MAX, 3, 4);
  }
}

}  // namespace kovex
