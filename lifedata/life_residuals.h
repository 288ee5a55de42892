// Residual analysis of a fitted regression-type life model (accelerated life
// test, life-data regression).
//
// Every life-data row gets a standardized residual (its time on the
// standardized scale of the fitted distribution at the row's location) and a
// Cox-Snell residual (minus the log of the fitted survival probability at its
// time). Each kind becomes a life-data set of its own, in which a row
// censored on the right or on the left stays so at the residual of its known
// end (both residuals rise with the time), an interval row is an exact row at
// the residuals of its start, and the two sets are analysed as ordinary life
// data: the standardized residuals against "Smallest Extreme Value", the
// Cox-Snell residuals against "Exponential", whatever the model's family.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/host.h"

namespace kovex {

class yReliability;

struct ResidualOptions {
  // Frequency of the residual rows: FA(i) when given (dimensioned), else 1.
  const Array<double>* FA = nullptr;
};

// The residuals of one time t. M is the model value at the row (exp(mu) for
// "Weibull" and "Exponential", mu for the other families) and e the raw
// residual (ln t - mu for the four log-time families, t - mu otherwise).
struct RowResiduals {
  double standardized = 0;
  double cox_snell = 0;
  // -ln S beyond the range of a double (cox_snell is then kBeyondResidual):
  // a unit so far above its location that only a left-censored row can stand
  // there (its term is 0 at any fit).
  bool cox_snell_beyond = false;
};

// The Cox-Snell residual written for one beyond the range of a double: the
// square root of the largest double (1.34E+154), so that a fit of the set
// can square and sum it.
extern const double kBeyondResidual;

// M and e of a time t at location mu. For "Weibull" and "Exponential" a
// location beyond the range of exp gives M = the largest double, a mark that
// ResidualsFrom reads.
void ModelValueAndRaw(const std::string& dist, double mu, double t, double& M, double& e);

// The residuals from M and e: standardized e * P1 ("Weibull") or e / P1;
// Cox-Snell -ln(1 - F(t)) with F the fitted distribution function (host
// NormDist and LogNormDist for "Normal" and "Lognormal"; F is formed before
// 1 - F). Only a unit so far out that 1 - F evaluates to 0, or so far below
// a logistic location that F cannot be formed (e^-z overflows), and in
// "Weibull" and "Exponential" a row whose t / M = e^e lies near or beyond the
// range of a double (|e| > 700, or M the mark of ModelValueAndRaw), takes
// -ln S(z) from the log tails (lifedata_engine/tails.h) at its standardized
// value z (e for "Exponential"), as does a row whose F cannot be formed
// because its terms overflow. A Cox-Snell residual beyond the range of a
// double is kBeyondResidual, marked (RowResiduals::cox_snell_beyond). A
// name outside the seven families gets a Cox-Snell residual of 0. Raises the
// error of a value that cannot be formed (ln of a time <= 0 in a log-time
// family, P1 = 0, a standardized residual beyond the range of a double).
RowResiduals ResidualsFrom(Host& host, const std::string& dist, double P1, double M, double e,
                           double t);

// The two residual life-data sets, rows 1 to n in input order.
struct ResidualSets {
  Array<double> RS_SA, RS_EA;    // standardized
  Array<double> RCS_SA, RCS_EA;  // Cox-Snell
  Array<double> FA;              // shared frequencies
  // An exact (or interval) or running Cox-Snell row beyond the range of a
  // double: no mean of the exponential is finite, so that set has no
  // estimate.
  bool cox_snell_without_estimate = false;
  // The model an extreme-value one ("Weibull", "Smallest Extreme Value")
  // and every row exact or running: at the model's maximum the standardized
  // set's own maximum is (0, 1), where its location's and scale's scores are
  // those of the model's intercept and scale (rows weighed alike).
  bool standardized_at_unit = false;
};

// The residual sets of rows 1 to n = UBound(SA), the location of row i being
// mu(i). Each row keeps its kind, at the residuals of its ends:
// - right-censored (EA = MissingValue): right-censored at the residuals of SA;
// - left-censored (SA = MissingValue, and in a log-time family a row (0, EA],
//   whose start 0 is an open start as in the likelihood): left-censored at
//   the residuals of EA;
// - every other row, an interval (SA < EA) among them: an exact row at the
//   residuals of SA (EA only tells it from a right-censored row).
// Read as an exact failure at its end, a left-censored row would stand for a
// unit failing as late as it can, and one such row would move the whole
// residual fit. A Cox-Snell residual beyond the range of a double
// (cox_snell_beyond) stays kBeyondResidual: as the end of a left-censored row
// it says only that the unit failed before a residual no double holds, its
// term 0 at any fit, as at its own value; a row that stands there (exact,
// interval or running) leaves the Cox-Snell set without an estimate
// (cox_snell_without_estimate), while the standardized set is whole. Fails
// with the error of the first row that fails, before anything is returned.
ResidualSets BuildResidualSets(Host& host, const std::string& dist, double P1,
                               const Array<double>& mu, const Array<double>& SA,
                               const Array<double>& EA, const ResidualOptions& opt);

// The same with the model value and raw residual of each row given by the
// caller: model(i, t, M, e) sets them for row i at its time t.
template <class Model>
ResidualSets BuildResidualSetsWith(Host& host, const std::string& dist, double P1,
                                   const Array<double>& SA, const Array<double>& EA,
                                   const ResidualOptions& opt, Model&& model);

// The two analyses of the residual sets on `rel`: ParaAnalysis (summary on,
// hold a fresh copy of `hold`, nothing else) and ParaAnalysisPlot (probability
// plot only) for the standardized set with "Smallest Extreme Value", then the
// same for the Cox-Snell set with "Exponential". The points go to PlotX_RS,
// PlotY_RS (PlotX_RCS, PlotY_RCS), the fitted line to PlotHVLU_RS
// (PlotHVLU_RCS), the summaries to SResitable and CSResitable, which are
// written last. When a residual fit gives up (its summary not made), that
// analysis skips its plot, its PlotHVLU and summary result keep what the
// caller passed, and the other analysis goes on. A Cox-Snell set without an
// estimate (cox_snell_without_estimate) is not fitted: it gives up at once
// with "Cannot Find solution", as a fit of data without an estimate does.
// Left-censored residual rows have no time where pMtd places points at their
// starts (every method but "Turnbull"): their plot points stand at 1E+99, and
// where every point does, a warning says why the plots have none to draw. A
// failure that ParaAnalysis passes on ends the routine with its error.
// Returns which analyses made their summary.
struct ResidualOutcome {
  bool standardized = true;
  bool cox_snell = true;
};
ResidualOutcome AnalyseResiduals(yReliability& rel, ResidualSets& sets, const std::string& pMtd,
                                 const std::string& estimate, Array<double>& Percent,
                                 const Array<double>& hold, double CLevel,
                                 Array<double>& SResitable, Array<double>& CSResitable,
                                 Array<double>& PlotX_RS, Array<double>& PlotY_RS,
                                 Array<double>& PlotHVLU_RS, Array<double>& PlotX_RCS,
                                 Array<double>& PlotY_RCS, Array<double>& PlotHVLU_RCS);

// A warning for each residual analysis that gave up beside a fitted model:
// its summary and line are not written, the model's tables are.
void WarnResidualsWithoutFit(const ResidualOutcome& outcome);

// ---- implementation of the template ----

namespace residuals_detail {
enum class RowKind { kExact, kRight, kLeft };
// The kind of row i and the time its residuals are taken at (SA, or EA for
// a left-censored row).
struct RowTimes {
  RowKind kind = RowKind::kExact;
  double time = 0;
};
RowTimes TimesOf(const Array<double>& SA, const Array<double>& EA, long i, bool log_time);
// r the residuals at the row's time.
void StoreRow(ResidualSets& sets, long i, RowKind kind, const RowResiduals& r, double freq);
bool LogTimeFamily(const std::string& dist);
}  // namespace residuals_detail

template <class Model>
ResidualSets BuildResidualSetsWith(Host& host, const std::string& dist, double P1,
                                   const Array<double>& SA, const Array<double>& EA,
                                   const ResidualOptions& opt, Model&& model) {
  namespace d = residuals_detail;
  long n = SA.UBound(1);
  ResidualSets sets;
  sets.RS_SA = Array<double>(1, n);
  sets.RS_EA = Array<double>(1, n);
  sets.RCS_SA = Array<double>(1, n);
  sets.RCS_EA = Array<double>(1, n);
  sets.FA = Array<double>(1, n);
  const bool log_time = d::LogTimeFamily(dist);
  const bool weighted = opt.FA && opt.FA->IsDimmed();
  bool ordinary = dist == "Weibull" || dist == "Smallest Extreme Value";
  for (long i = 1; i <= n; ++i) {
    const d::RowTimes row = d::TimesOf(SA, EA, i, log_time);
    ordinary = ordinary && (row.kind == d::RowKind::kRight || SA(i) == EA(i));
    double M = 0, e = 0;
    model(i, row.time, M, e);
    const RowResiduals r = ResidualsFrom(host, dist, P1, M, e, row.time);
    d::StoreRow(sets, i, row.kind, r, weighted ? (*opt.FA)(i) : 1.0);
  }
  sets.standardized_at_unit = ordinary;
  return sets;
}

}  // namespace kovex
