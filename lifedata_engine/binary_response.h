// The likelihood of a binary response: every row is a unit found failed
// (probability F(z)) or found running (1 - F(z)) at its time, z = sum_j
// X[j][i] g[j] linear in the coefficients g, F the standard distribution
// function of a location-scale family. Data whose rows are all one-sided
// (current status: each unit inspected once) have this likelihood at an
// infinite scale of the life model (the existence test, ml_existence.h), and
// with the time as one more column it is the life model's likelihood itself
// (the start of a life-data regression of such rows).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/cholesky.h"

namespace kovex {

// The standard distribution of a family at z: ln F, ln(1 - F), ln f and
// f'/f (0 extreme value, 1 normal, 2 logistic).
struct StandardFamily {
  int family = 0;
  double LogF(double z) const;
  double LogS(double z) const;
  double LogDensity(double z) const;
  double Slope(double z) const;
};

struct BinaryRows {
  std::vector<std::vector<double>> X;  // per column, one value per row
  std::vector<double> w;               // the rows' weights
  std::vector<int8_t> side;            // 1 found failed, -1 found running, 0 no term
};

// sum(w ln P) at g.
double BinaryLogLikelihood(const BinaryRows& r, const StandardFamily& d,
                           const std::vector<double>& g);

// The gradient of sum(w ln P) at g and the information (minus its Hessian),
// the lower triangle of H (rows j * p + k, k <= j) filled. Where
// far_rows_flat, a row whose score is 0 adds no curvature (its slope may
// overflow there).
void BinaryDerivatives(const BinaryRows& r, const StandardFamily& d, const std::vector<double>& g,
                       std::vector<double>& grad, std::vector<double>& H,
                       bool far_rows_flat = true);

// The maximum g of sum(w ln P) by Newton's method with halved steps, from g as
// passed (its size the number of columns). Ends where the Newton decrement
// falls below 1E-12 of the log-likelihood's size, after that last step (the
// rounding of a sum over many rows keeps the decrement from falling much
// further). False when no maximum is found in 100 steps (a direction of
// unbounded rise, a Hessian that is not negative definite, a value that
// cannot be formed); g then holds the last point. With `damped` (rows of
// negative weight, whose log-likelihood is not concave) a step where the
// Hessian is not negative definite is taken with its diagonal lowered until
// it is, and the maximum found is one where it is. With a finite `radius` no
// step is longer than that (in the columns' units, before the halving): the
// ascent keeps to the surface near the point it left instead of leaping to
// where the quadratic model of that point puts the top, which on a surface
// that is not concave can land on ground rising without bound.
// With `at`, a maximum found leaves there its log-likelihood and the
// information of the last Newton step (at the point before that step, which
// moves it by less than the stopping rule allows); on every return, found or
// not, `reached` is the log-likelihood at the point g holds.
struct BinaryMaximumAt {
  double value = 0;
  double reached = 0;
  std::vector<double> information;  // lower triangle, as BinaryDerivatives
};
bool BinaryResponseMaximum(const BinaryRows& r, const StandardFamily& d, std::vector<double>& g,
                           bool damped = false, BinaryMaximumAt* at = nullptr,
                           double radius = INFINITY);

// The d ln P / dz of row i at z (f/F found failed, -f/(1 - F) running).
double BinaryScore(const StandardFamily& d, int8_t side, double z);

// The rounding that a sum of log-likelihood terms of total size `size`
// (sum |w ln P|) carries: a few units in the last place of that size, the
// same measure in every family and for any weights (counts multiply the
// terms, so their rounding is that of the weighted terms). A gain no larger
// cannot be told from no gain by any sum of those terms.
constexpr double kSumRoundingUnits = 8;
inline double BinarySumRounding(double size) {
  return kSumRoundingUnits * DBL_EPSILON * size;
}

// The weighted means of one-sided rows' times (less an origin, which
// keeps inspections 1e-9 apart relative from rounding away in means near
// ln t = 6.9), formed without overflow: of the rows found failed (weight wl,
// mean ml), of the running ones (wr, mr) and of all (all, mean).
struct OneSidedMeans {
  double wl = 0, wr = 0, ml = 0, mr = 0, all = 0, mean = 0;
  void Add(bool failed, double w, double y) {
    if (failed) {
      wl += w;
      ml += (y - ml) * (w / wl);
    } else {
      wr += w;
      mr += (y - mr) * (w / wr);
    }
    all += w;
    mean += (y - mean) * (w / all);
  }
  // A row's term of the times' variance, sum w / all (y - mean)^2.
  double SpreadTerm(double w, double y) const { return w / all * (y - mean) * (y - mean); }
  // Plain rows' failed units found later on average than the running ones
  // by more than 1E-6 of the times' spread (sqrt(variance)) rise above the
  // plateau of an infinite scale by far more than the sum's rounding (the
  // rise grows with the square of that share).
  bool ClearlyApart(double variance) const { return ml - mr > 1E-6 * std::sqrt(variance); }
};

// The gain sum(w ln P) at g over its value at h, where h leaves out the
// first column (the rows' time at an infinite scale): h[j - 1] is the
// coefficient of column j. Formed row by row as the difference itself, not
// as the difference of two large totals: each row's z1 - z0 is summed from
// the columns' differences, and where it is small its ln P(z1) - ln P(z0)
// is the integral of the score over it (Gauss-Legendre), else the
// difference of the two logarithms; the rows' differences are summed with
// their rounding errors carried. `size` receives sum |w ln P| at g (the
// measure of BinarySumRounding). Not finite where a row's term cannot be
// formed.
double BinaryGain(const BinaryRows& r, const StandardFamily& d, const std::vector<double>& g,
                  const std::vector<double>& h, double& size);

}  // namespace kovex
