// yReliability::LDROutput: life-data regression. The frame, the start values
// and the residual phase; the fit and the coefficient table are in
// ldr_fit.cpp, the percentile and survival tables in ldr_tables.cpp.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/design_layout.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/least_squares.h"
#include "foundation/level_index.h"
#include "foundation/matrix.h"
#include "foundation/text.h"
#include "life_regression/ldr.h"
#include "lifedata/fit_retry.h"
#include "lifedata/life_residuals.h"
#include "lifedata/life_rows.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/fit_existence.h"
#include "lifedata_engine/held_values.h"
#include "lifedata_engine/life_options.h"
#include "lifedata_engine/ml_existence.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

bool LocationScaleFamily(const std::string& d) {
  return d == "Smallest Extreme Value" || d == "Normal" || d == "Logistic";
}

// The design's layout, where the caller's arrays do not follow it: XA holds
// the row weights in column 1 and the constant in column 2, XAnew the
// predictors only (XA columns 3 to m).
void WarnDesignLayout(const Array<double>& XA, const Array<double>& XAnew, bool tables) {
  const std::string constant = NotConstantColumn(XA, 2, "XA", "the design's constant");
  if (!constant.empty())
    Warn(constant +
         ": XA holds the row weights in column 1, the constant 1 in column 2, then the "
         "predictors; the model is fitted as given, column 2 in the constant's place, so it "
         "has no intercept");
  if (!tables || !XA.IsDimmed() || XA.Rank() != 2 || !XAnew.IsDimmed() || XAnew.Rank() != 2) return;
  const long predictors = XA.UBound(2) - 2, given = XAnew.UBound(2);
  if (given <= predictors) return;  // fewer columns fail the tables with 9
  auto columns = [](long k) { return std::to_string(k) + (k == 1 ? " column" : " columns"); };
  const std::string design = predictors == 0 ? "no predictor"
                             : predictors == 1
                                 ? "1 predictor (XA column 3)"
                                 : std::to_string(predictors) + " predictors (XA columns 3 to " +
                                       std::to_string(predictors + 2) + ")";
  Warn("XAnew has " + columns(given) + ", the design " + design +
       ": XAnew holds the predictors only, column c going with XA column c + "
       "2; the tables read its first " +
       columns(predictors) + " as given and not the rest");
}

// The hint of a design whose columns are dependent: each aliased column (by
// its XA number, X column j being XA column j + 1) with the columns before it
// that it is a combination of, found by fitting it on them. A column takes
// part where its term is more than 2^-26 of the aliased column's largest
// value (rounding leaves the others far below that).
std::string AliasedColumnsHint(const std::vector<const double*>& columns, long n,
                               const LeastSquaresFit& line) {
  auto xa = [](size_t j) { return "XA column " + std::to_string(j + 2); };
  std::string said;
  LeastSquaresOptions coefficients;
  coefficients.intercept = true;
  coefficients.residuals = coefficients.covariance = coefficients.effects = coefficients.sse =
      false;
  for (size_t j = 0; j < columns.size(); ++j) {
    if (!line.aliased[j]) continue;
    std::vector<const double*> before;
    std::vector<size_t> which;
    for (size_t k = 0; k < j; ++k)
      if (!line.aliased[k]) {
        before.push_back(columns[k]);
        which.push_back(k);
      }
    double largest = 0;
    for (long i = 0; i < n; ++i)
      largest = std::max(largest, std::fabs(columns[j][i]));
    std::vector<std::string> parts;
    if (!before.empty()) {
      const LeastSquaresFit f = LeastSquares(before, n, columns[j], coefficients);
      for (size_t k = 0; k < which.size(); ++k) {
        double term = 0;
        for (long i = 0; i < n; ++i)
          term = std::max(term, std::fabs(f.coef[k] * before[k][i]));
        if (term > std::ldexp(largest, -26))
          parts.push_back(which[k] == 0 ? "the constant (XA column 2)" : xa(which[k]));
      }
    }
    std::string of;
    for (size_t k = 0; k < parts.size(); ++k)
      of += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
    if (!said.empty()) said += "; ";
    said += xa(j) + (parts.empty() ? " is 0 in every row" : " is a combination of " + of);
  }
  return said +
         ": the design has no coefficient for what the columns before it already give (a "
         "predictor that is another plus a number, as kelvin beside degrees Celsius, repeats it "
         "beside the constant); leave such a column out of XA";
}

}  // namespace

Array<double> LdrStartValues(yReliability& rel, Array<double>& SA, Array<double>& EA,
                             Array<double>& FA, Array<double>& XA, const std::string& Distribution,
                             const std::string& pMtd, const std::string& estimate,
                             Array<double>& Percent, Array<double>& H, double CLevel,
                             bool one_sided_start, bool* pooled_gave_up, bool* no_finite_scale) {
  long n = SA.UBound(1);
  long m = XA.UBound(2);
  if (m < 2) Raise(err::kSubscript);  // the design has no constant column
  // More coefficients than rows: X'X below has rank n < m - 1 and no inverse.
  // Say so before forming and inverting it, which would cost O(m^3) for a
  // design of a few rows and thousands of columns.
  if (m - 1 > n) Raise(err::kMatSingular);
  Array<double> P(1, m);

  // Coefficients: least squares of the times (or their logarithms) on XA
  // columns 2 to m, every row once.
  bool log_family = LdrLogFamily(Distribution);
  Array<double> Y(1, n, 1, 1);
  bool take_log = true;
  for (long i = 1; i <= n; ++i) {
    double t = LdrRowTime(SA, EA, i, log_family);
    Y(i, 1) = t;
    if (t <= 0 && LocationScaleFamily(Distribution)) take_log = false;
  }
  if (take_log)
    for (long i = 1; i <= n; ++i)
      Y(i, 1) = Log(Y(i, 1));
  // The coefficients b of X b ~ Y by an orthogonal decomposition of the
  // design with its constant (least_squares.h): the normal equations on the
  // raw columns lose every digit of predictors far from 0 (a value near 1e7
  // beside a spread of 1e-2) and then find no inverse where the rows fix the
  // line well. A design whose columns are dependent (a column aliased) has no
  // such line: the call fails as the inverse of X'X failed for it.
  Array<double> X(1, n, 1, m - 1);
  std::vector<const double*> columns;
  for (long j = 1; j <= m - 1; ++j) {
    for (long i = 1; i <= n; ++i)
      X(i, j) = XA(i, j + 1);
    columns.push_back(&X(1, j));
  }
  LeastSquaresOptions only_coefficients;
  only_coefficients.intercept = true;
  only_coefficients.residuals = only_coefficients.covariance = only_coefficients.effects =
      only_coefficients.sse = false;
  const LeastSquaresFit line = LeastSquares(columns, n, &Y(1, 1), only_coefficients);
  if (line.AnyAliased())
    RaiseWithHint(Error(err::kMatSingular, kMatTextSingular), AliasedColumnsHint(columns, n, line));
  for (long j = 1; j <= m - 1; ++j)
    P(j + 1) = line.coef[static_cast<size_t>(j - 1)];

  // Rows that are all one-sided (current status) start at their maximum,
  // which replaces the pooled fit's shape or scale. Under maximum likelihood
  // that fit is then not run (on such rows it can spend all its attempts on
  // a ridge of its own and end in its message beside the regression's
  // answer); what it reads first is checked as it checks it, and H takes its
  // size. Nor is it run for data without an estimate (no fit follows): on
  // rows whose failures the predictors part, the pooled rows are nearly
  // time-free, and their fit can creep for tens of thousands of evaluations
  // towards a shape near 0, or give up with a message of its own.
  const long n0 = Distribution == "Exponential" ? 1 : 2;
  Array<double> binary = P;
  const OneSidedStart outcome =
      one_sided_start ? LdrBinaryStart(SA, EA, XA, Distribution, binary) : OneSidedStart::kNone;
  const bool one_sided = outcome == OneSidedStart::kFound;
  const bool vanishing = outcome == OneSidedStart::kNoEstimate || !one_sided_start;
  if (outcome == OneSidedStart::kNoEstimate && no_finite_scale) *no_finite_scale = true;
  if ((one_sided || vanishing) && estimate != "Least squares") {
    (void)H(2);
    if (H.LBound(1) != 1) Raise(err::kSubscript);
    RequireRows(FA, n);
    H.ReDimPreserve(n0);
    if (vanishing) P(1) = 1;
    return vanishing ? P : binary;
  }

  // Shape or scale: the pooled fit of the plain distribution.
  Array<double> P0(1, n0);
  Array<double> times, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
  Array<std::string> PMS;
  // var1 stays MissingValue when the pooled fit gives up (a fit sets it).
  double corr = 0, var1 = MissingValue, var2 = 0, var3 = 0, covar12 = 0, covar13 = 0, covar23 = 0;
  rel.ParaAnalysis(SA, EA, FA, Distribution, pMtd, estimate, Percent, times, P0, PM, PMS, PMM, Para,
                   corr, PlotX, PlotY, ParaEst, SurvTable, H, var1, var2, var3, covar12, covar13,
                   covar23, false, false, false, false, CLevel);
  if (Distribution == "Exponential") {
    P(1) = 1;
    return P;
  }
  // Where the pooled rows have no estimate while the regression may (the
  // predictors explain what the pooled times cannot), the shape or scale
  // starts from the spread of the regression's rows instead of what the
  // pooled fit left.
  const bool gave_up = var1 == MissingValue;
  if (pooled_gave_up) *pooled_gave_up = gave_up;
  if (one_sided) return binary;
  double pooled = P0(2), spread = 0;
  if (gave_up && ScaleStartFromRows(
                     Distribution, log_family, SA, EA, [&](long i) { return XA(i, 1); }, spread))
    pooled = spread;
  P(1) = LdrStartScale(pooled);
  return P;
}

double LdrStartScale(double pooled) {
  // A scale that rounds to 0 would be divided by in every attempt.
  double start = RoundHalfEven(pooled, 2);
  return start == 0 ? pooled : start;
}

ResidualOutcome LdrResiduals(yReliability& rel, const LdrFitState& s, Array<double>& SA,
                             Array<double>& EA, Array<double>& XA, const std::string& pMtd,
                             const std::string& estimate, Array<double>& Percent,
                             const Array<double>& hold, double CLevel, Array<double>& SResitable,
                             Array<double>& CSResitable, Array<double>& PlotX_RS,
                             Array<double>& PlotY_RS, Array<double>& PlotHVLU_RS,
                             Array<double>& PlotX_RCS, Array<double>& PlotY_RCS,
                             Array<double>& PlotHVLU_RCS) {
  long n = SA.UBound(1);
  Array<double> mu(1, n);
  const std::shared_ptr<const CentredLocation> centre = LdrCentre(s);
  std::vector<double> x(static_cast<size_t>(s.m) + 1, 1.0);
  for (long i = 1; i <= n; ++i) {
    for (long j = 3; j <= s.m; ++j)
      x[static_cast<size_t>(j)] = XA(i, j);
    mu(i) = LdrLocation(s, centre.get(), x);
  }
  // Every row counts once (neither FA nor the weights of XA column 1).
  ResidualSets sets = BuildResidualSets(*rel.ExcelApp, s.Distribution, s.P(1), mu, SA, EA, {});
  return AnalyseResiduals(rel, sets, pMtd, estimate, Percent, hold, CLevel, SResitable, CSResitable,
                          PlotX_RS, PlotY_RS, PlotHVLU_RS, PlotX_RCS, PlotY_RCS, PlotHVLU_RCS);
}

void yReliability::LDROutput(
    Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& XA,
    Array<std::string>& XALabel, double CLevel, std::string Distribution, std::string pMtd,
    std::string estimate, Array<double>& Percent, Array<double>& times, Array<double>& XAnew,
    Array<double>& hold, Array<double>& regtable, Array<std::string>& regtablelabel,
    Array<double>& ptiletable, Array<double>& timestable, Array<double>& SResitable,
    Array<double>& CSResitable, Array<double>& PlotX_RS, Array<double>& PlotY_RS,
    Array<double>& PlotHVLU_RS, Array<double>& LineXY_RS, Array<double>& PlotX_RCS,
    Array<double>& PlotY_RCS, Array<double>& PlotHVLU_RCS, Array<double>& LineXY_RCS) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("Distribution", Distribution,
               "no fit, \"Cannot Find solution\", the results are not written");
  options.PMtd(pMtd);
  options.Estimate(estimate);
  (void)LineXY_RS;  // the residual lines are not formed
  (void)LineXY_RCS;
  CheckCounts(FA, "FA");
  // hold is read by the pooled fit of the distribution and the residual
  // fits, which take a held shape or scale of the distribution at its size
  // (named once, here); the caller's hold is never changed.
  const Array<double> held = HeldInEffect(Distribution, hold);
  WarnDesignLayout(XA, XAnew, (IsDimmedD(Percent) || IsDimmedD(times)));
  LdrFitState s;
  s.Distribution = Distribution;
  s.model = "LDR" + Distribution;
  s.n = SA.UBound(1);
  s.m = XA.UBound(2);
  Array<double> H = held;  // the pooled fit cuts it to its parameters
  // The caller's rows: the first one the model cannot read is named; the
  // pooled and residual fits say nothing of theirs.
  WarnUnreadableRow(SA, EA, ModelTimeReading(LdrLogFamily(Distribution)), Distribution);
  QuietRowWarnings quiet_inner_fits;
  bool pooled_gave_up = false, no_finite_scale = false;
  // Data without an estimate (ml_existence.h) end before the fit, with one
  // message: under maximum likelihood the pooled fit of the start values is
  // not run for them; under least squares it has shown it already when it
  // had a parameter to fit and its rows (by FA) have no estimate either.
  // Decided first, so that only data with an estimate start from the maximum
  // of one-sided rows.
  ExistenceModel model = ExistenceModelOf(Distribution);
  model.held.assign(static_cast<size_t>(s.m - 1), MissingValue);
  const bool no_estimate = NoMaximumLikelihood(
      SA, EA, [&](long i) { return XA(i, 1); }, [&](long i, long j) { return XA(i, j + 1); },
      model);
  // Rows that all weigh 0 (XA column 1) have no maximum: the message is said
  // to be theirs.
  auto warn_weightless = [&] {
    if (EveryWeightZero(s.n, [&](long i) { return XA(i, 1); }))
      Warn(EveryWeightZeroText("XA column 1"));
  };
  Array<double> start;
  try {
    start = LdrStartValues(*this, SA, EA, FA, XA, Distribution, pMtd, estimate, Percent, H, CLevel,
                           !no_estimate, &pooled_gave_up, &no_finite_scale);
  } catch (const Error& e) {
    // The pooled fit reads two held values: a shorter hold fails there.
    const long entries = hold.IsDimmed() ? hold.size() : 0;
    if (e.number() != err::kSubscript || entries >= 2 || !FaultHint(e).empty()) throw;
    RaiseWithHint(err::kSubscript,
                  "hold has " + std::to_string(entries) + (entries == 1 ? " entry" : " entries") +
                      "; it holds one value per parameter of the distribution, two (1E+99 "
                      "leaves one free: \"1E+99, 1E+99\" holds none)");
  }
  // One-sided rows whose maximum lies at an infinite scale (found in the
  // start, rows of negative weight included): one message, the pooled fit's
  // where it ran and gave up.
  if (no_finite_scale) {
    warn_weightless();
    if (!pooled_gave_up) GiveUpFit();
    return;
  }
  if (no_estimate) {
    // Under maximum likelihood the pooled fit has not run: the message is
    // this call's. Under least squares it has, and has shown it already
    // where it had a parameter to fit and its rows have no estimate either.
    warn_weightless();
    bool pooled_free = false;
    for (long k = H.LBound(1); k <= H.UBound(1); ++k)
      pooled_free = pooled_free || H(k) == MissingValue;
    if (!(estimate == "Least squares" && pooled_free &&
          PlainFitHasNoEstimate(SA, EA, FA, Distribution, H)))
      GiveUpFit();
    return;
  }
  // The fit and every phase after it under one retry; after the last failure
  // the message has been shown and the call returns. A phase that fails at
  // the fitted model ends the retry there (no refit) and is named.
  const bool percentiles = IsDimmedD(Percent) && IsDimmedD(XAnew);
  const bool survival = IsDimmedD(times) && IsDimmedD(XAnew);
  // What a failing phase and the phases after it leave unwritten.
  auto unwritten = [&](int from) {
    std::string tables;
    if (from <= 1) tables = "regtable, regtablelabel, ";
    if (from <= 2 && percentiles) tables += "ptiletable, ";
    if (from <= 3 && survival) tables += "timestable, ";
    std::string clause;
    if (from == 2 && percentiles) clause = "ptiletable is written only up to the failing row; ";
    if (from == 3 && survival) clause = "timestable is written only up to the failing row; ";
    if (!clause.empty()) tables = tables.substr(tables.find(", ") + 2);  // named in the clause
    return clause + tables +
           "SResitable, CSResitable and the residual plots are not written (the residual plots "
           "may hold the points of the analysis before the failure)";
  };
  LaterPhases phases;
  ResidualOutcome residuals;
  const bool ok = LdrFit(
      s, start,
      [&](Array<double>& P, Array<double>& FM) {
        phases.Reset();
        Array<double> MLO;
        const RowsJudged judged(SA, EA, XA);  // decided above
        FitAttempt(SA, EA, XA, s.model, P, MLO, FM, H);
        s.internal = LastInternalInformation();
      },
      [&] {
        phases.Run("the coefficient table", unwritten(1), [&] {
          LdrCoefficientTable(s, *ExcelApp, CLevel, XALabel, regtable, regtablelabel);
        });
        phases.Run("the percentile table", unwritten(2),
                   [&] { LdrPercentileTable(s, *ExcelApp, Percent, XAnew, ptiletable); });
        phases.Run("the survival table", unwritten(3),
                   [&] { LdrSurvivalTable(s, *ExcelApp, times, XAnew, timestable); });
        phases.Run("the residual analysis", unwritten(4), [&] {
          residuals = LdrResiduals(*this, s, SA, EA, XA, pMtd, estimate, Percent, held, CLevel,
                                   SResitable, CSResitable, PlotX_RS, PlotY_RS, PlotHVLU_RS,
                                   PlotX_RCS, PlotY_RCS, PlotHVLU_RCS);
        });
      });
  phases.Warn();
  if (!ok) {
    warn_weightless();
    return;
  }
  // The pooled fit's message beside a fitted model.
  if (pooled_gave_up)
    Warn(
        "the pooled fit of all the rows, which gives the start of the shape or scale, found no "
        "solution (one \"Cannot Find solution\" is that fit's); the model is fitted");
  WarnResidualsWithoutFit(residuals);
}

}  // namespace kovex
