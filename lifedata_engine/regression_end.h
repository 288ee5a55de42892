// The end point of a regression fit ("LDRWeibull", "LDRSmallest Extreme
// Value", "LDRNormal", "LDRLognormal", "LDRLogistic", "LDRLoglogistic")
// judged by the log-likelihood's derivatives in closed form.
//
// Rows that nearly separate on their predictors (most of them censored on
// one side, a few exact failures fixing the scale) give a ridge along which
// the log-likelihood's curvature is a hundred-billionth of its largest: a
// matrix differenced from the sum, and a gradient differenced within the
// sum's rounding, cannot see it, and a point 1E-3 of a standard error and
// more along the ridge passes every test made of them. Each row's terms are
// simple functions of its standardised residual z, so the gradient and the
// matrix are formed exactly (to the rounding of their own sums) and the
// Newton step they give measures the distance to the maximum in standard
// errors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/array.h"
#include "lifedata_engine/likelihood.h"

namespace kovex {

enum class RegressionEnd : uint8_t {
  NotCovered,  // another model, interval rows, a matrix not negative definite: P as it was
  AtMaximum,   // the Newton step is within 1E-3 of a standard error: P as it was
  Moved,       // P carried there by Newton steps
  Short,       // Newton steps cannot carry P there: no maximum is found
};

// Whether another matrix at P vouches for the information in closed form
// (in the caller's parameters) there.
using RegressionAgreement = std::function<bool(const Array<double>&)>;

// Judges P (the caller's parameters of `dist`) of a fit to the rows SA, EA,
// FA. `information` (1 to n, 1 to n; minus the matrix of second derivatives
// in the caller's parameters) is written at the point returned, at the
// maximum or moved there, where it is trusted: where P stays and `agrees`
// vouches for it, or else where it agrees with the gradient in closed form
// differenced over a tenth of the scale's standard error (a wrong term of a
// row shows there); elsewhere it is left not dimmed.
RegressionEnd JudgeRegressionEnd(const std::string& dist, const Array<double>& SA,
                                 const Array<double>& EA, const Array<double>& FA, Array<double>& P,
                                 Array<double>& information,
                                 const RegressionAgreement* agrees = nullptr);

// Where the fit of a regression stopped short of its maximum
// (a ridge whose differenced gradient is swamped by the sum's rounding), the
// Newton steps in closed form from P go on to that maximum. The point is
// certified only where the matrix stays negative definite at every step and
// the Newton step falls quadratically (each at most the square of the last,
// in standard errors) to the gradient's rounding within a few steps: along a
// separation, where the log-likelihood rises towards a limit it never
// reaches, the step shrinks by about a constant factor instead. True, with P
// moved there (its last step within 1E-3 of a standard error), `information`
// as JudgeRegressionEnd writes it and `steps` the steps taken; false with P
// as it was otherwise.
bool CertifyRegressionMaximum(const std::string& dist, const Array<double>& SA,
                              const Array<double>& EA, const Array<double>& FA, Array<double>& P,
                              Array<double>& information, int& steps);

// The observed information in closed form of a plain model (every name but
// "ArbTurnbull") at P, the caller's parameters with held entries as the
// caller gave them, from the same terms in z, in one pass over the rows: the
// plain model is the regression on a column of ones. The matrix is minus the
// second derivatives at P itself (the gradient's share included), in the
// caller's parameters, a held parameter's row and column 0. False,
// `information` as it was, where a row is an interval, a term cannot be
// formed, or (both parameters free) the matrix disagrees with its own
// gradient differenced; that test (two more passes over the rows) is left
// out where `agrees` vouches for the matrix (another matrix at P whose
// standard errors it gives). `prepared`, where given, are the same rows as
// a fit prepared them (their ln t is taken from there).
bool PlainInformation(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                      const Array<double>& FA, const Array<double>& hold, const Array<double>& P,
                      Array<double>& information, const RegressionAgreement* agrees = nullptr,
                      const PlainRows* prepared = nullptr);

}  // namespace kovex
