// The start of a life-data regression on rows that are all one-sided.
//
// When every unit was inspected once and found failed (left-censored) or
// running (right-censored), the regression's likelihood is that of a binary
// response: a unit at time t and location x'b is found failed with
// probability F((y - x'b) / sigma), y the time on the model's scale. In the
// coefficients (1 / sigma, -b / sigma) of the columns (y, x) that is the
// binary model of binary_response.h, whose log-likelihood is concave; its
// maximum, found by Newton's method in a few passes over the rows, is the
// regression's maximum. Where the failures barely depend on the time, that
// maximum lies far out along a nearly flat ridge (a small shape, a large
// scale), which a fit from the pooled start creeps along for thousands of
// evaluations and may leave short of the top; started there, the fit has
// only to confirm it. Where that maximum lies at a shape or 1 / scale of 0
// or below, the likelihood rises towards an infinite scale and there is no
// estimate: found at the cost of these few passes, not of a fit along the
// ridge.
//
// Negative weights (rows taken away) are read as given. The log-likelihood
// is then no longer concave, and mostly not even bounded: a running row of
// weight -1 that lies outermost in some direction of (y, x) gains without
// bound as its z rises, faster than any row of positive weight loses. What
// such data have is a local maximum: the fit starts from the one Newton's
// method reaches from the start below (its steps damped where the curvature
// is not that of a maximum; a fit whose steps leave it for the rise without
// bound fails), with the same rule for its scale. Where that ascent leaps
// onto the rise without bound, ascents of short steps from starts spread
// over the coefficients look for one at a finite scale; where none of them
// reaches one, each has run off (below) and there is no estimate.
#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/memory_scratch.h"
#include "life_regression/ldr.h"
#include "lifedata_engine/binary_response.h"
#include "lifedata_engine/ml_existence.h"

namespace kovex {

namespace {

// The starts of the search for a local maximum of rows with negative
// weights: 0 and this many points of a Halton sequence, the time's
// coefficient a = 1 / scale spread log-logistically about 1 (ln a of
// standard deviation 1.5), every other coefficient logistically about 0
// (standard deviation 6), all in units of the columns' root mean squares,
// where such a z spans the family's body and a few scales into its tails.
// A random sweep of 240 sets of 30 rows (10 of weight -1) found every local
// maximum that 60 random starts of a quasi-Newton search found.
constexpr int kSignedStarts = 32;
constexpr double kShapeSpread = 0.827;       // 1.5 sqrt(3) / pi
constexpr double kCoefficientSpread = 3.31;  // 6 sqrt(3) / pi
// The longest step of those ascents, in units of the columns' root mean
// squares.
constexpr double kSignedRadius = 1;

// Point i (from 1) of the van der Corput sequence in base b: in (0, 1).
double RadicalInverse(unsigned i, unsigned b) {
  double f = 1, r = 0;
  for (; i > 0; i /= b) {
    f /= b;
    r += f * (i % b);
  }
  return r;
}

// The first k primes.
std::vector<unsigned> Primes(size_t k) {
  std::vector<unsigned> p;
  for (unsigned c = 2; p.size() < k; ++c)
    if (std::none_of(p.begin(), p.end(), [&](unsigned q) { return c % q == 0; })) p.push_back(c);
  return p;
}

// A local maximum at a positive time coefficient (column 0) of rows with
// negative weights, by ascents of steps no longer than kSignedRadius from 0
// and from kSignedStarts points of a Halton sequence: the first found, in g;
// false when none is found.
bool SignedWeightsMaximum(const BinaryRows& b, const StandardFamily& family,
                          std::vector<double>& g) {
  const size_t cols = b.X.size();
  const std::vector<unsigned> base = Primes(cols);
  std::vector<double> h(cols);
  for (unsigned i = 0; i <= kSignedStarts; ++i) {
    for (size_t j = 0; j < cols; ++j) {
      const double u = i == 0 ? 0.5 : RadicalInverse(i, base[j]);
      const double logit = std::log(u / (1 - u));
      h[j] = j == 0 ? std::exp(kShapeSpread * logit) : kCoefficientSpread * logit;
    }
    if (i == 0) h[0] = 0;
    if (BinaryResponseMaximum(b, family, h, true, nullptr, kSignedRadius) && h[0] > 0) {
      g = h;
      return true;
    }
  }
  return false;
}

}  // namespace

OneSidedStart LdrBinaryStart(const Array<double>& SA, const Array<double>& EA,
                             const Array<double>& XA, const std::string& Distribution,
                             Array<double>& P) {
  constexpr OneSidedStart kNone = OneSidedStart::kNone;
  const ExistenceModel model = ExistenceModelOf(Distribution);
  if (!model.scale_free || !SA.IsDimmed() || !EA.IsDimmed() || XA.Rank() != 2) return kNone;
  const long n = SA.UBound(1), m = XA.UBound(2);
  if (n < 1 || m < 2 || EA.UBound(1) < n || XA.UBound(1) < n || P.UBound(1) < m) return kNone;
  // Column 0 the time y, columns 1 to m - 1 those of XA 2 to m.
  const size_t cols = static_cast<size_t>(m);
  GuardScratch(static_cast<size_t>(n), (cols + 2) * sizeof(double));
  BinaryRows b;
  b.X.assign(cols, {});
  for (long i = 1; i <= n; ++i) {
    const double w = XA(i, 1);
    if (!std::isfinite(w)) return kNone;
    const double s = SA(i), e = EA(i);
    int8_t side = 0;
    double t = 0;
    if (s != MissingValue && e == MissingValue) {
      side = -1;
      t = s;
    } else if (e != MissingValue && (s == MissingValue || (model.log_time && s == 0 && e != 0))) {
      side = 1;  // failed before e ((0, e] on a log scale)
      t = e;
    } else {
      return kNone;  // an exact or interval row fixes the scale by itself
    }
    double y = t;
    if (model.log_time) {
      if (t == 0 && side < 0) {
        side = 0;  // running at 0: no term
      } else if (!(t > 0)) {
        return kNone;
      } else {
        y = std::log(t);
      }
    }
    if (w == 0) side = 0;
    b.side.push_back(side);
    b.w.push_back(w);
    b.X[0].push_back(side == 0 ? 0 : y);
    for (size_t j = 1; j < cols; ++j) {
      const double v = XA(i, static_cast<long>(j) + 1);
      if (!std::isfinite(v)) return kNone;
      b.X[j].push_back(v);
    }
  }
  // The time centred where a column is constant (the intercept takes the
  // centre), every column in units of its root mean square.
  long constant = 0;  // the XA column, 0: none
  double y0 = 0, count = 0;
  for (size_t i = 0; i < b.side.size(); ++i)
    if (b.side[i] != 0) {
      y0 += b.X[0][i];
      count += 1;
    }
  if (count == 0) return kNone;
  y0 /= count;
  for (size_t j = 1; j < cols && constant == 0; ++j) {
    bool same = b.X[j][0] != 0;
    for (size_t i = 1; i < b.side.size() && same; ++i)
      same = b.X[j][i] == b.X[j][0];
    if (same) constant = static_cast<long>(j) + 1;
  }
  if (constant == 0) y0 = 0;
  std::vector<double> unit(cols);
  for (size_t j = 0; j < cols; ++j) {
    double ss = 0;
    for (size_t i = 0; i < b.side.size(); ++i) {
      if (b.side[i] == 0) continue;
      if (j == 0) b.X[0][i] -= y0;
      ss += b.X[j][i] * b.X[j][i];
    }
    unit[j] = std::sqrt(ss / count);
    if (!(unit[j] > 0) || !std::isfinite(unit[j])) return kNone;
    for (double& v : b.X[j])
      v /= unit[j];
  }
  std::vector<double> g(cols, 0.0);
  const StandardFamily family{model.family};
  const bool signed_weights = std::any_of(b.w.begin(), b.w.end(), [](double w) { return w < 0; });
  BinaryMaximumAt at;
  bool found = BinaryResponseMaximum(b, family, g, signed_weights, &at);
  const double reached = at.reached;
  // With a negative weight the ascent from 0 can leap past a local maximum
  // onto the rise without bound (a log-likelihood above 0, which rows of
  // positive weight never reach): short steps from spread starts look for
  // one there. An ascent that fails below 0 has run along a plane that parts
  // the rows by their side, towards the supremum 0 of every row's term, and
  // one that reaches a maximum at a shape of 0 or below has found where the
  // likelihood rises as the scale grows; in neither is the search spent (at
  // 10^4 rows it costs a few hundred times the decision).
  if (signed_weights && !found && reached > 0) found = SignedWeightsMaximum(b, family, g);
  if (!found) {
    // With a negative weight, no ascent from any of those starts reaches a
    // maximum: each runs off, along the rise without bound or along a plane
    // that parts the rows by their side, where every row's term tends to 0
    // whatever its weight. No estimate. Otherwise the fit decides.
    return signed_weights ? OneSidedStart::kNoEstimate : kNone;
  }
  // z = a (y - y0) + sum c_j x_j: a = 1 / sigma, b_j = -c_j / a. A maximum
  // at a <= 0 lies beyond every finite scale: the likelihood rises as the
  // scale grows (the shape falls to 0) with the coefficients running off.
  const double a = g[0] / unit[0];
  if (a <= 0) return OneSidedStart::kNoEstimate;
  if (!(a > 0) || !std::isfinite(a) || !std::isfinite(1 / a)) return kNone;
  Array<double> Q = P;
  for (long j = 2; j <= m; ++j) {
    double c = g[static_cast<size_t>(j - 1)] / unit[static_cast<size_t>(j - 1)];
    if (j == constant) c -= a * y0 / XA(1, j);
    Q(j) = -c / a;
    if (!std::isfinite(Q(j))) return kNone;
  }
  Q(1) = Distribution == "Weibull" ? a : 1 / a;
  P = Q;
  return OneSidedStart::kFound;
}

}  // namespace kovex
