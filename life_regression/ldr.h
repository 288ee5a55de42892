// Life-data regression (yReliability::LDROutput): a life distribution whose
// location is linear in the columns 2 to m of the design XA (column 1 is the
// row weight, column 2 the constant 1), fitted by maximum likelihood.
//
// The method runs in phases, each a function of the fit state below, so that
// every table can be formed (and tested) from a given state:
//   LdrStartValues      start vector: least squares on the times, pooled fit
//   LdrFit              the fit, covariance and standard errors (retried)
//   LdrCoefficientTable z, regtable, regtablelabel
//   LdrPercentileTable  ptiletable
//   LdrSurvivalTable    timestable
//   LdrResiduals        residual sets and their analyses
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/host.h"
#include "lifedata/life_residuals.h"
#include "lifedata_engine/centred_location.h"
#include "lifedata_engine/fit_coordinates.h"

namespace kovex {

class yReliability;

// The state of LDROutput after its fit.
struct LdrFitState {
  std::string Distribution;  // the caller's distribution name
  std::string model;         // "LDR" & Distribution
  long n = 0;                // life-data rows
  long m = 0;                // model parameters (columns of XA)
  Array<double> P;           // (1 to m): shape or scale, intercept, coefficients
  Array<double> V;           // (1 to m, 1 to m): inverse of the information matrix (where no cov)
  Array<double> SE;          // (1 to m): standard errors; 0 for the fixed exponential shape
  double z = 0;              // two-sided normal quantile of CLevel
  // The fit's information on its internal coordinates (set by the fit step
  // from yReliability::LastInternalInformation) and the covariance formed
  // there, which gives the standard errors and the tables' variances; where
  // there is none (a fit on the caller's parameters, a state given by a
  // caller), V gives them.
  std::shared_ptr<const InternalInformation> internal;
  std::shared_ptr<const InternalCovariance> cov;
};

// The variance D' V D of a function of the parameters k0 to m with gradient
// D (by index, entry 0 unused): from the internal covariance where the state
// has one, else from V.
double LdrVariance(const LdrFitState& s, const std::vector<double>& D, long k0);

// The location of the fitted model at a setting in its centred form
// (centred_location.h), where the fit kept its internal point at the
// estimates in P; nullptr otherwise.
std::shared_ptr<const CentredLocation> LdrCentre(const LdrFitState& s);

// The location sum over j = 2 to m of P(j) x(j) with x(2) = 1 (the
// intercept enters without a factor), x by index (entries 0 and 1 not
// read): from `centre` where given, else the caller's sum.
double LdrLocation(const LdrFitState& s, const CentredLocation* centre,
                   const std::vector<double>& x);

// Whether the family's model takes the logarithm of the times.
bool LdrLogFamily(const std::string& Distribution);

// The time at which row i enters the start regression and the residuals: SA,
// or EA for a left-censored row (SA = MissingValue) and, in a log family, for
// a row (0, EA].
double LdrRowTime(const Array<double>& SA, const Array<double>& EA, long i, bool log_family);

// Start vector (1 to m). The coefficients come from least squares of the row
// times (their logarithms, except that the three location-scale families take
// the times themselves when some time is 0 or below) on XA columns 2 to m;
// P(1) from the pooled fit of the plain distribution (ParaAnalysis, which
// resizes H to its parameter vector), or from the spread of the rows by their
// weights (XA column 1) where the pooled fit gives up (*pooled_gave_up then
// true); with `one_sided_start` (data that have an estimate), rows that are
// all one-sided replace both by their maximum (LdrBinaryStart), and under
// maximum likelihood the pooled fit is then not run (H is resized as it would
// resize it), nor without `one_sided_start` (data without an estimate: no
// fit follows); where that maximum lies at an infinite scale (no estimate),
// *no_finite_scale (when given) is set and the start is that of least
// squares. Fails with the error of the first step that fails (a time <= 0
// in a log family: 5; a singular design: 5012/5014; a hold without entry 2 or
// an FA shorter than SA: 9).
Array<double> LdrStartValues(yReliability& rel, Array<double>& SA, Array<double>& EA,
                             Array<double>& FA, Array<double>& XA, const std::string& Distribution,
                             const std::string& pMtd, const std::string& estimate,
                             Array<double>& Percent, Array<double>& H, double CLevel,
                             bool one_sided_start, bool* pooled_gave_up = nullptr,
                             bool* no_finite_scale = nullptr);

// What the maximum of rows that are all one-sided says (LdrBinaryStart).
enum class OneSidedStart {
  kNone,        // not such rows, or no maximum found: the fit decides
  kFound,       // the maximum, at a positive, finite scale, is in P
  kNoEstimate,  // the maximum lies at an infinite scale, or runs off: no estimate
};

// The start of a regression whose rows of nonzero weight are all one-sided
// (running or failed before their time, by XA column 1 as the fit weights
// them, negative weights included) and whose family has a free scale: the
// maximum of their likelihood, found as that of a binary response
// (ldr_binary_start.cpp), written into P (1 to m). kNone, P unchanged, where
// the rows are not all one-sided, a row cannot be read, or no maximum is
// found; kNoEstimate, P unchanged, where it has a shape or 1 / scale of 0
// or below, or where with a negative weight among the rows Newton's ascent
// (damped where the curvature is not that of a maximum) finds none (where it
// leaps onto the rise without bound, ascents from 32 starts spread over the
// coefficients find none either).
OneSidedStart LdrBinaryStart(const Array<double>& SA, const Array<double>& EA,
                             const Array<double>& XA, const std::string& Distribution,
                             Array<double>& P);

// The start of the shape or scale from the pooled estimate: rounded to two
// decimals, halves to even, or the estimate itself when that rounds to 0.
double LdrStartScale(double pooled);

// One fit: P holds the start on entry and the estimates on return; FM the
// information matrix (1 to m, 1 to m).
using LdrFitStep = std::function<void(Array<double>& P, Array<double>& FM)>;

// The fit under the retry rule (FitRetry): fit, V = MatInverse(FM), the
// internal covariance where the step left the fit's internal information
// for the estimates it returned, SE, and then `later` (the phases that read
// the fit state), all in one attempt. A
// fit whose information matrix is not positive definite over its free
// parameters fails its attempt. On success the state's P, V and SE are set
// and true is returned; after ten failing attempts, or after the first
// attempt that fitted and then failed in `later` (no refit: the fit is at its
// maximum), the message "Cannot Find solution" has been shown, the state's P,
// V and SE are not dimensioned and false is returned.
bool LdrFit(LdrFitState& s, const Array<double>& start, const LdrFitStep& fit,
            const std::function<void()>& later = {});

// The row count of a table: a product beyond the 32-bit range overflows, and
// a table without rows cannot be allocated (9).
long LdrTableRows(long a, long b);

// z = NormSInv((CLevel + 1) / 2) into the state, then regtable (1 to m, 1 to
// 6) and regtablelabel (1 to m). Nothing is written when a value fails.
void LdrCoefficientTable(LdrFitState& s, Host& host, double CLevel,
                         const Array<std::string>& XALabel, Array<double>& regtable,
                         Array<std::string>& regtablelabel);

// ptiletable (1 to nP * nX, 1 to 5) when Percent and XAnew are dimensioned;
// otherwise left as passed. The log-time families form each row from ln t_p
// and its standard error (delta method on the log scale): a cell below the
// range of a double is 0, one above it 1E+99, counted in a warning. A failing
// cell ends the table with its error, the cells written before it staying.
void LdrPercentileTable(const LdrFitState& s, Host& host, const Array<double>& Percent,
                        const Array<double>& XAnew, Array<double>& ptiletable);

// timestable (1 to nX * nT, 1 to 5) when times and XAnew are dimensioned;
// otherwise left as passed. Failures as for the percentile table.
void LdrSurvivalTable(const LdrFitState& s, Host& host, const Array<double>& times,
                      const Array<double>& XAnew, Array<double>& timestable);

// The residual sets of the fitted model and their two analyses (shared with
// the accelerated life test, lifedata/life_residuals.h). SResitable and
// CSResitable are written last. Returns which analyses made their summary.
ResidualOutcome LdrResiduals(yReliability& rel, const LdrFitState& s, Array<double>& SA,
                             Array<double>& EA, Array<double>& XA, const std::string& pMtd,
                             const std::string& estimate, Array<double>& Percent,
                             const Array<double>& hold, double CLevel, Array<double>& SResitable,
                             Array<double>& CSResitable, Array<double>& PlotX_RS,
                             Array<double>& PlotY_RS, Array<double>& PlotHVLU_RS,
                             Array<double>& PlotX_RCS, Array<double>& PlotY_RCS,
                             Array<double>& PlotHVLU_RCS);

}  // namespace kovex
