// The end point of a fit whose rows are all one-sided (current status:
// every unit inspected once and found failed or still running).
//
// On such rows the life model's likelihood is that of a binary response:
// a unit at time y (ln t for the log families) with location x'b is found
// failed with probability F((y - x'b) / sigma). In the coefficients
// (1 / sigma, -b / sigma) of the columns (y, x) the log-likelihood is
// concave, so Newton's method finds its one maximum in a few passes over the
// rows, whatever the fit's minimiser did. As the scale grows without bound
// (the coefficient of y falls to 0) the log-likelihood tends to a plateau:
// that of the same rows without the column y, every F equal to the pooled
// fraction of its rows (per stress level or predictor value). A fit's end is
// its maximum only if that maximum beats the plateau by more than the
// rounding of the sum (BinarySumRounding, binary_response.h: the gain is
// formed row by row, the rounding from the size of the weighted terms, the
// same in every family), and only if the end lies within 1E-3 of a standard
// error of it, measured by the curvature at the maximum (the curvature at a
// point on a nearly flat ridge, or on the way to the plateau, says nothing of
// how far the maximum is). Where the maximum lies at the plateau or beyond
// it (the same failed fraction at every inspection time, or one that falls
// with the time) there is no estimate in any unit, nor where it beats the
// plateau by no more than that rounding (no sum of the rows' terms tells it
// from the plateau).
//
// A fit whose end lies within the tolerance is reported at the maximum
// itself, point and information, so that every table is formed at one
// point. Rows of other kinds (exact, interval), negative weights, a held
// parameter, the exponential families and rows a model cannot take are left
// to the fit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"

namespace kovex {

enum class OneSidedEnd : uint8_t {
  NotOneSided,        // not such rows, or no maximum found: P as it was
  AtMaximum,          // P lay within 1E-3 of a standard error of the maximum: now the maximum
  Moved,              // P replaced by the maximum
  NoEstimate,         // the maximum lies at an infinite scale: P as it was
  WithinRounding,     // the maximum beats that plateau by no more than the sum's
                      // rounding: no estimate either, P as it was
  ScaleBeyondDouble,  // a plain Weibull maximum whose scale exp(ln eta) a double
                      // cannot hold (a shape near 0): P as it was
};

// Whether the rows of an end judged so can give no fit (no estimate, or one
// that cannot be reported): the fit is refused with the hint below.
inline bool OneSidedRefused(OneSidedEnd end) {
  return end == OneSidedEnd::NoEstimate || end == OneSidedEnd::WithinRounding ||
         end == OneSidedEnd::ScaleBeyondDouble;
}

// The plain Weibull maximum of ScaleBeyondDouble: its shape and ln eta.
struct WeibullBeyondDouble {
  double shape = 0, log_scale = 0;
};

// The hint of a fit refused for rows judged NoEstimate or WithinRounding.
const char* OneSidedRefusalHint(OneSidedEnd end);

// The maximum of one-sided rows on their binary form: the information of
// its coefficients there and their derivatives by the caller's parameters,
// from which the information of the parameters follows exactly (the
// gradient is 0 there). A finite-difference matrix of the life model on a
// ridge whose scale is thousands of times its own size is not to be trusted.
struct OneSidedMaximum {
  std::vector<double> information;            // (p x p, lower triangle)
  std::vector<std::vector<double>> jacobian;  // per coefficient, by parameter 1 .. n (0 unused)
  WeibullBeyondDouble beyond;                 // where judged ScaleBeyondDouble
  // A plain Weibull's scale eta, where the jacobian's parameter 1 is ln eta
  // (0 elsewhere): at a scale far from 1 the information in eta lies beyond
  // a double while that in ln eta does not (InScale carries it over).
  double log_scale_of = 0;
  // J' I J for the gradients `rows` of the coefficients (each by index 1 ..
  // n) in some parameters: the information matrix (1 to n, 1 to n) in them.
  Array<double> Information(const std::vector<std::vector<double>>& rows) const;
};

// The hint of a fit refused for rows judged so (OneSidedRefused), `at` as
// JudgeOneSidedEnd left it.
std::string OneSidedRefusalHint(OneSidedEnd end, const OneSidedMaximum& at);

// Judges the end P (the caller's parameters of `dist`: a plain, "<family>|"
// or "LDR<family>" name) of a fit to the rows SA, EA, FA with `hold`. With
// `always_move` a P within the tolerance is said to have Moved. `at`, where
// given, receives the information of the maximum (the point returned), or
// where the end is judged ScaleBeyondDouble, that maximum's shape and ln eta.
OneSidedEnd JudgeOneSidedEnd(const std::string& dist, const Array<double>& SA,
                             const Array<double>& EA, const Array<double>& FA,
                             const Array<double>& hold, Array<double>& P, bool always_move = false,
                             OneSidedMaximum* at = nullptr);

// Whether the rows of a fit of `dist` (nothing held) are all one-sided and
// their maximum lies at an infinite scale, or within the sum's rounding of
// its plateau: no estimate in any unit.
bool OneSidedRowsHaveNoEstimate(const std::string& dist, const Array<double>& SA,
                                const Array<double>& EA, const Array<double>& FA,
                                const Array<double>& hold);

}  // namespace kovex
