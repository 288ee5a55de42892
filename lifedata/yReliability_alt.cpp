// yReliability::ALTOutput, the accelerated life test analysis: the frame,
// the stress levels, the start values and the model fit with its retry.
//
// Steps, in order: (1) stress levels; (2) a separate plain fit of every
// level with its probability-plot coordinates; (3) regression start values
// of b0 and b1; (4) the start of P1; (5) the maximum-likelihood fit of the
// model with its covariance, retried from scaled start values; (6) the
// coefficient table; (7) percentiles and (8) probabilities at new stresses;
// (9) model values and lines; (10, 11) residual analyses; (12) the relation
// plot. Steps 5 to 12 are retried together (FitRetry); a failure before them
// fails the call with its error, what was written before it staying. A later
// step that fails at the fitted model ends in the retry's message without a
// refit, and a warning names the step and what it left unwritten. Data without a
// maximum-likelihood estimate (ml_existence.h) end in that message after
// step 4, so that idvl and the level plots are written and the errors of
// steps 3 and 4 stay; a distribution outside the seven names fails before
// step 1. Warnings name
// the first row the model cannot read, every level whose own fit gave up and
// a residual analysis that gave up beside a fitted model.
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/memory_scratch.h"
#include "lifedata/alt_model.h"
#include "lifedata/fit_retry.h"
#include "lifedata/life_residuals.h"
#include "lifedata/life_rows.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/fit_coordinates.h"
#include "lifedata_engine/fit_existence.h"
#include "lifedata_engine/held_values.h"
#include "lifedata_engine/life_options.h"
#include "lifedata_engine/ml_existence.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace alt {

Levels GroupLevels(const Array<double>& AA) {
  Levels lv;
  const long n = AA.UBound(1);
  (void)AA(1);                             // a column without an element 1 has no levels
  std::unordered_map<double, long> index;  // 0 and -0 are one key, as they compare equal
  std::vector<double> values;
  for (long i = 1; i <= n; ++i) {
    const double s = AA(i);
    auto [it, added] = index.try_emplace(s, static_cast<long>(values.size()));
    if (added) {
      values.push_back(s);
      lv.rows.emplace_back();
    }
    lv.rows[static_cast<size_t>(it->second)].push_back(i);
  }
  lv.levels = Array<double>::From(std::move(values));
  return lv;
}

bool LogTimeFamily(const std::string& dist) {
  return dist == "Weibull" || dist == "Exponential" || dist == "Lognormal" || dist == "Loglogistic";
}

}  // namespace alt

namespace {

constexpr double MV = MissingValue;

// Step 3: b0 and b1 of the least-squares line of y (ln t for the log
// families) on x = g(stress) over the rows with a time (EA under "Turnbull",
// SA otherwise; a log family's row (0, EA] has none); b1 = 0 and b0 = mean y when the x or the y
// are all equal.
void StartRegression(Host& host, Array<double>& SA, Array<double>& EA, Array<double>& AA,
                     const std::string& dist, const std::string& pMtd, StressRelationship rel,
                     double& b0, double& b1) {
  const long n = SA.UBound(1);
  const bool turnbull = pMtd == "Turnbull";
  const bool log_time = alt::LogTimeFamily(dist);
  std::vector<double> xs, ys;
  if (n > 0) GuardScratch(static_cast<size_t>(n), 2 * sizeof(double));
  for (long i = 1; i <= n; ++i) {
    const double t = turnbull ? EA(i) : SA(i);
    if (t == MV) continue;
    // In a log-time family a row (0, EA] is left-censored at EA, as the model
    // reads it: left out like the other left-censored rows.
    if (log_time && !turnbull && t == 0 && EA(i) != MV && EA(i) != 0) continue;
    ys.push_back(log_time ? Log(t) : t);
    xs.push_back(TransformStress(rel, AA(i)));
  }
  if (ys.empty())  // no first pair
    RaiseWithHint(err::kSubscript,
                  turnbull ? "no row has an end time (every EA is 1E+99): the start of the stress "
                             "relationship is a line through the rows' times, and there is none"
                           : "every row is left-censored (no start time: SA is 1E+99" +
                                 std::string(log_time ? ", or 0" : "") +
                                 "): the start of the stress relationship is a line through the "
                                 "rows' start times, and there is none");
  bool x_equal = true, y_equal = true;
  for (size_t i = 1; i < ys.size(); ++i) {
    x_equal = x_equal && xs[i] == xs[i - 1];
    y_equal = y_equal && ys[i] == ys[i - 1];
  }
  if (x_equal || y_equal) {
    double sum = 0;
    for (double y : ys)
      sum = Add(sum, y);
    b1 = 0;
    b0 = Div(sum, static_cast<double>(ys.size()));
    return;
  }
  Array<double> X = Array<double>::From(std::move(xs)), Y = Array<double>::From(std::move(ys));
  b0 = host.Intercept(Y, X);
  b1 = host.Slope(Y, X);
}

}  // namespace

void yReliability::ALTOutput(
    Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& AA, double CLevel,
    std::string dist, std::string pMtd, std::string estimate, std::string accf,
    Array<double>& Percent, Array<double>& relpercent, Array<double>& predictT,
    Array<double>& times, Array<double>& hold, Array<double>& idvl, Array<double>& regtable,
    Array<double>& modelf, Array<double>& SResitable, Array<double>& CSResitable,
    Array<double>& ptiletable, Array<double>& timestable, Array<double>& PlotXi,
    Array<double>& PlotYi, Array<double>& PlotHi, Array<double>& PlotVi, Array<double>& PlotLi,
    Array<double>& PlotUi, Array<double>& PlotLinei, Array<double>& LineXYm,
    Array<double>& PlotX_RS, Array<double>& PlotY_RS, Array<double>& PlotHVLU_RS,
    Array<double>& PlotX_RCS, Array<double>& PlotY_RCS, Array<double>& PlotHVLU_RCS,
    Array<double>& RelX, Array<double>& RelA, Array<double>& RelACIL, Array<double>& RelACIU) {
  const LifeOptions options;  // the caller's texts, warned once
  options.PMtd(pMtd);
  options.Estimate(estimate);
  options.Accf(accf);
  Host& host = *ExcelApp;
  CheckCounts(FA, "FA");
  // The held values of P1 and b0, read before anything is written (the
  // separate fits need the first two entries); b1's entry is read by every
  // attempt of the fit.
  double held[4] = {0, hold(1), hold(2), 0};

  alt::Model m;
  m.dist = dist;
  m.d = LifeDistOf(dist);
  m.rel = StressRelationshipNamed(accf);
  m.exponential = dist == "Exponential";
  // A distribution outside the seven names has no fit of any level and no
  // model: the call fails (6, as the mean of no level's scale would) before
  // anything is fitted or written.
  if (m.d == LifeDist::None) Raise(err::kOverflow);
  // A held shape or scale is taken at its size, by the model and the
  // separate fits alike (the Exponential's is 1, whatever hold gives).
  if (!m.exponential) held[1] = HeldInEffect(dist + "|", hold)(1);

  // The caller's rows: the first one the model cannot read is named; the
  // fits on a level's rows and on the residuals, numbered otherwise, say
  // nothing of theirs.
  WarnUnreadableRow(SA, EA, ModelTimeReading(alt::LogTimeFamily(dist)), dist);
  QuietRowWarnings quiet_inner_fits;

  // Steps 1 and 2: the levels and their separate fits, written whatever the
  // model gives.
  alt::Levels lv = alt::GroupLevels(AA);
  alt::LevelFits fits =
      alt::SeparateFits(*this, lv, SA, EA, FA, CLevel, dist, pMtd, estimate, Percent, held[1], idvl,
                        PlotXi, PlotYi, PlotHi, PlotVi, PlotLi, PlotUi, PlotLinei);
  // Level plots of points of which none can be drawn (every failure row
  // left-censored): row 2 of PlotXi holds the points' times.
  const long level_points = PlotXi.IsDimmed() && PlotXi.Rank() == 2 ? PlotXi.UBound(2) : 0;
  if (NoPointToDraw(level_points, [&](long c) { return PlotXi(2, c); }))
    WarnNoPointToDraw("the stress levels' probability plots (PlotXi, PlotYi)", true, level_points,
                      "rows", pMtd,
                      ", and no level's Anderson-Darling statistic is formed over them (idvl "
                      "column 4 is 1E+99)");

  // Step 3.
  double b0 = 0, b1 = 0;
  StartRegression(host, SA, EA, AA, dist, pMtd, m.rel, b0, b1);

  // Step 4: P1 starts at the mean of the levels' second parameters; where no
  // level has one (one inspection time per level, say), at the spread of
  // all the rows.
  double p1 = 1;
  if (!m.exponential) {
    double sum = 0;
    long count = 0;
    for (double v : fits.second) {
      if (v == MV) continue;
      sum = Add(sum, v);
      ++count;
    }
    if (count > 0 ||
        !ScaleStartFromRows(
            dist, alt::LogTimeFamily(dist), SA, EA, [&](long i) { return FA(i); }, p1)) {
      // Rows that all weigh 0 give no level a fit and the rows no spread.
      if (count == 0 && EveryWeightZero(FA))
        RaiseWithHint(err::kOverflow, EveryWeightZeroText("FA"));
      p1 = Div(sum, static_cast<double>(count));
    }
  }
  const double P0[4] = {0, p1, b0, b1};

  // Data from which no model can be estimated end here, after the steps
  // before the fit (whose own failures come first).
  ExistenceModel e = ExistenceModelOf(dist);
  e.scale_free = !m.exponential && held[1] == MV;
  e.held = {held[2], hold.IsDimmed() && hold.UBound(1) >= 3 ? hold(3) : MV};
  if (NoMaximumLikelihood(
          SA, EA, [&](long i) { return FA(i); },
          [&](long i, long j) { return j == 1 ? 1.0 : m.X(AA(i)); }, e)) {
    if (EveryWeightZero(FA)) Warn(EveryWeightZeroText("FA"));
    GiveUpFit();
    alt::WarnLevelsWithoutFit(lv, fits, alt::ModelOutcome::NotFitted);
    return;
  }

  // The model's rows: (weight, x), so that a row counts by its FA; the fit
  // runs on the stress transformed here, as "<dist>|Linear". A stress that
  // cannot be transformed fails here, before the fit.
  const long n = SA.UBound(1);
  Array<double> W(1, n, 1, 2);
  for (long i = 1; i <= n; ++i) {
    W(i, 1) = FA(i);
    W(i, 2) = W(i, 1) == 0 ? 0 : m.X(AA(i));
  }

  // Step 5, the fit and its covariance, and all later steps, retried. A pass
  // that has fitted the model and then fails in a later step settles the
  // outcome: the fit is at its maximum, and the failing step is named.
  const bool hold_short = StepFails([&] { (void)hold(3); });
  const std::string model = dist + "|Linear";
  Array<double> P(1, 3);
  for (long k = 1; k <= 3; ++k)
    P(k) = P0[k];
  bool fitted = false;
  ResidualOutcome residuals;
  LaterPhases phases;
  // After the last failure the message has been shown and the call returns.
  const bool ok = FitRetry(
      P, Array<double>(),
      [&](Array<double>& Q) {
        fitted = false;
        phases.Reset();
        // A fresh copy of the held values each attempt; "Exponential" holds P1 at 1.
        Array<double> h(1, 3);
        held[3] = hold(3);
        for (long k = 1; k <= 3; ++k)
          h(k) = held[k];
        if (m.exponential) h(1) = 1;
        for (long k = 1; k <= 3; ++k) {
          m.held[k] = h(k) != MV;
          if (m.held[k]) Q(k) = h(k);
        }
        Array<double> MLO, FM;
        {
          const RowsJudged judged(SA, EA, W);  // decided above
          FitAttempt(SA, EA, W, model, Q, MLO, FM, h);
        }
        // Judged on the fit's own coordinates where it kept them: a stress
        // far from 0 makes the caller's matrix a sum that cancels far below
        // its terms, whose factor can fail by rounding alone.
        const std::shared_ptr<const InternalInformation> internal = LastInternalInformation();
        const bool on_internal = internal && internal->At(Q);
        if (!InformationPositiveDefinite(on_internal ? internal->FM : FM,
                                         [&](long k) { return !m.held[k]; }))
          Raise(err::kMatSingular);
        for (long k = 1; k <= 3; ++k)
          m.P[k] = Q(k);
        alt::Covariance(host, FM, m, LastInternalInformation().get());
        fitted = true;
        // Steps 6 to 12, each named with what it and the later ones leave
        // unwritten when it fails.
        const char* const rest[] = {
            "regtable, ptiletable, timestable, modelf, LineXYm, ",
            "ptiletable is written only up to the failing row; timestable, modelf, LineXYm, ",
            "timestable is written only up to the failing row; modelf, LineXYm, ",
            "modelf and LineXYm may be incomplete; "};
        auto unwritten = [&](int step) -> std::string {
          const std::string rel = "RelX, RelA, RelACIL and RelACIU";
          if (step == 5) return rel + " are not written or incomplete";
          if (step == 4)
            return "SResitable, CSResitable, " + rel +
                   " are not written (the residual plots may hold the points of the analysis "
                   "before the failure)";
          return rest[step] + ("SResitable, CSResitable, the residual plots, " + rel) +
                 " are not written";
        };
        phases.Run("the coefficient table", unwritten(0), [&] {
          m.z = host.NormSInv((CLevel + 1) / 2);
          alt::CoefficientTable(m, regtable, host);
        });
        phases.Run("the percentile table", unwritten(1),
                   [&] { alt::PercentileTable(host, m, Percent, predictT, ptiletable); });
        phases.Run("the probability table", unwritten(2),
                   [&] { alt::ProbabilityTable(host, m, predictT, times, timestable); });
        phases.Run("the model values", unwritten(3), [&] {
          alt::ModelValues(*this, m, lv, SA, EA, FA, pMtd, predictT, modelf, LineXYm);
        });
        phases.Run("the residual analysis", unwritten(4), [&] {
          residuals = alt::Residuals(*this, m, SA, EA, FA, AA, CLevel, pMtd, estimate, Percent,
                                     SResitable, CSResitable, PlotX_RS, PlotY_RS, PlotHVLU_RS,
                                     PlotX_RCS, PlotY_RCS, PlotHVLU_RCS);
        });
        phases.Run("the relation plot", unwritten(5), [&] {
          alt::RelationPlot(host, m, lv, relpercent, RelX, RelA, RelACIL, RelACIU);
        });
      },
      [&] { return hold_short || fitted; });
  phases.Warn();
  alt::WarnLevelsWithoutFit(lv, fits,
                            ok                ? alt::ModelOutcome::Fitted
                            : phases.Failed() ? alt::ModelOutcome::LaterStepFailed
                                              : alt::ModelOutcome::NotFitted);
  if (ok) WarnResidualsWithoutFit(residuals);
}

}  // namespace kovex
