// The existence test of maximum-likelihood fits (ml_existence.h). Every test
// is a pass over the rows (a few per free column); only the one-predictor
// line test groups the rows by predictor value (a hash table) and compares
// candidate lines of at most 100 distinct values.
#include "lifedata_engine/ml_existence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "foundation/cholesky.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/least_squares.h"
#include "foundation/memory_scratch.h"
#include "lifedata_engine/binary_response.h"
#include "lifedata_engine/interval_feasibility.h"

namespace kovex {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Most distinct predictor values the exact one-predictor line test compares.
constexpr size_t kMostLineGroups = 100;
// Ends that differ by at most this many units in the last place of the
// largest magnitude involved are one value: the rounding of the data (a time
// formed as a + b x, an end read from text) and of the line through them.
// Each end is judged by its own magnitude (and the location's terms on its
// row), never by another row's: a unit inspected at a time far out does not
// make the scatter of the other rows rounding. Anything farther apart is
// scatter, however small against the times themselves, and is left to the
// fit.
constexpr double kRoundingUlps = 256;
// The linear program's own rounding, in units in the last place of its
// largest bound (every end already carries its own rounding).
constexpr double kSolverUlps = 16;
// A direction of (a) may miss a row's side by this much (its forms scaled to
// the largest magnitude 1 per column, its progress on the rows summing to 1).
constexpr double kDirectionRounding = 1e-9;

// The rows of positive weight on the model's y scale, each end less the held
// coefficients' part of its location, with the free columns.
struct Rows {
  std::vector<double> L, U, w;
  std::vector<std::vector<double>> X;  // per free column
  // Per row the largest magnitude of the held coefficients' terms taken from
  // its ends; empty when no coefficient is held.
  std::vector<double> held_size;
  size_t n = 0;
  bool exact = false, interval = false;  // an exact row; a row with two finite, distinct ends
  // The least magnitude an end's rounding is taken from: 1 on a log-time
  // scale (the rounding of ln t is absolute where t's is relative), else 0.
  double least_size = 0;
};

// The rounding of a value formed from terms of magnitude up to `size`.
double RoundingOf(double size) {
  return kRoundingUlps * std::numeric_limits<double>::epsilon() * size;
}

// The rounding of end `v` of row i (the end less the held terms); 0 for an
// open end.
double EndRounding(const Rows& r, size_t i, double v) {
  if (!std::isfinite(v)) return 0;
  double size = std::max(r.least_size, std::fabs(v));
  if (!r.held_size.empty()) size = std::max(size, r.held_size[i]);
  return RoundingOf(size);
}

// ln of an end on a log-time scale: 0 is -infinity (an open start), a
// negative end cannot be read.
bool LogEnd(double v, double& out) {
  if (v < 0) return false;
  out = v == 0 ? -kInf : std::log(v);
  return true;
}

bool ReadRows(const Array<double>& SA, const Array<double>& EA,
              const std::function<double(long)>& weight, const std::function<double(long, long)>& x,
              const ExistenceModel& m, Rows& r) {
  if (!SA.IsDimmed() || SA.Rank() != 1) return false;
  const long n = SA.UBound(1);
  const size_t cols = m.held.size();
  std::vector<size_t> free;
  for (size_t j = 0; j < cols; ++j)
    if (m.held[j] == MissingValue) free.push_back(j);
  r.X.assign(free.size(), {});
  const bool any_held = free.size() < cols;
  if (n > 0) {
    const size_t rows = static_cast<size_t>(n);
    GuardScratch(rows, (3 + any_held + free.size()) * sizeof(double));
    for (std::vector<double>* v : {&r.L, &r.U, &r.w})
      v->reserve(rows);
    if (any_held) r.held_size.reserve(rows);
    for (std::vector<double>& c : r.X)
      c.reserve(rows);
  }
  for (long i = 1; i <= n; ++i) {
    const double w = weight(i);
    if (!(w >= 0) || !std::isfinite(w)) return false;
    if (w == 0) continue;
    const double s = SA(i), e = EA(i);
    double lo, hi;
    if (s == MissingValue && e == MissingValue) return false;
    if (s == e) {
      if (m.log_time && !(s > 0)) return false;
      lo = hi = m.log_time ? std::log(s) : s;
      r.exact = true;
    } else if (e == MissingValue) {
      hi = kInf;
      if (m.log_time) {
        if (!LogEnd(s, lo)) return false;
      } else {
        lo = s;
      }
    } else if (s == MissingValue) {
      lo = -kInf;
      if (m.log_time) {
        if (!(e > 0)) return false;
        hi = std::log(e);
      } else {
        hi = e;
      }
    } else {
      if (!(s < e)) return false;
      if (m.log_time) {
        if (!LogEnd(s, lo)) return false;
        hi = std::log(e);
      } else {
        lo = s;
        hi = e;
      }
      r.interval = r.interval || std::isfinite(lo);
    }
    double offset = 0, held_size = 0;
    for (size_t j = 0; j < cols; ++j)
      if (m.held[j] != MissingValue) {
        const double term = m.held[j] * x(i, static_cast<long>(j + 1));
        offset += term;
        held_size = std::max(held_size, std::fabs(term));
      }
    if (!std::isfinite(offset)) return false;
    if (any_held) r.held_size.push_back(held_size);
    r.L.push_back(lo - offset);
    r.U.push_back(hi - offset);
    r.w.push_back(w);
    for (size_t k = 0; k < free.size(); ++k) {
      const double v = x(i, static_cast<long>(free[k] + 1));
      if (!std::isfinite(v)) return false;
      r.X[k].push_back(v);
    }
  }
  r.n = r.w.size();
  r.least_size = m.log_time ? 1 : 0;
  return true;
}

// The free column that holds one nonzero value on every row (the constant),
// or -1.
long ConstantColumn(const Rows& r) {
  for (size_t k = 0; k < r.X.size(); ++k) {
    const std::vector<double>& c = r.X[k];
    if (c.empty() || c[0] == 0) continue;
    if (std::all_of(c.begin(), c.end(), [&](double v) { return v == c[0]; }))
      return static_cast<long>(k);
  }
  return -1;
}

// With the constant free, every test below is the same for a free column
// less any value: the constant takes up the shift. A column whose values all
// lie far from 0 beside their spread (a predictor near 1e9 that varies by
// 1e-3) is measured from the middle of its range, which is exact for each
// value, so that the rounding allowed for the location's terms on a row is
// that of what the column varies by, not of where its values sit: the rows
// as given and their copy less the offset are judged alike.
void CentreFarColumns(Rows& r, long constant) {
  if (constant < 0) return;
  for (size_t k = 0; k < r.X.size(); ++k) {
    if (static_cast<long>(k) == constant || r.X[k].empty()) continue;
    std::vector<double>& c = r.X[k];
    const auto [lo, hi] = std::minmax_element(c.begin(), c.end());
    const double middle = *lo / 2 + *hi / 2;
    if (!(std::fabs(middle) > *hi - *lo)) continue;
    for (double& v : c)
      v -= middle;
  }
}

// (a): a free column alone, or with the constant, along which the
// coefficient grows without bound.
bool Separated(const Rows& r, long constant) {
  bool finite_u = false, finite_l = false;
  for (size_t i = 0; i < r.n; ++i) {
    finite_u = finite_u || std::isfinite(r.U[i]);
    finite_l = finite_l || std::isfinite(r.L[i]);
  }
  if (constant >= 0 && (!finite_u || !finite_l)) return true;
  for (size_t k = 0; k < r.X.size(); ++k) {
    if (static_cast<long>(k) == constant) continue;
    // The column's range over the rows with a finite upper end and over the
    // rows with a finite lower end.
    double u_min = kInf, u_max = -kInf, l_min = kInf, l_max = -kInf;
    for (size_t i = 0; i < r.n; ++i) {
      const double v = r.X[k][i];
      if (std::isfinite(r.U[i])) {
        u_min = std::min(u_min, v);
        u_max = std::max(u_max, v);
      }
      if (std::isfinite(r.L[i])) {
        l_min = std::min(l_min, v);
        l_max = std::max(l_max, v);
      }
    }
    if (constant >= 0) {
      if (u_max <= l_min || l_max <= u_min) return true;
    } else if ((u_max <= 0 && 0 <= l_min) || (l_max <= 0 && 0 <= u_min)) {
      return true;
    }
  }
  return false;
}

// The common part [lo, hi] of the sets of the rows at one predictor value
// v, with the rounding of the end that sets each side.
struct LineGroup {
  double v, lo, hi, lo_tol, hi_tol;
};

// Whether a + b v lies in the group's set to within the rounding of its ends
// and of the line.
bool OnLineWithin(double a, double b, const LineGroup& g) {
  const double y = a + b * g.v;
  const double line = RoundingOf(std::max(std::fabs(a), std::fabs(b * g.v)));
  return y >= g.lo - std::max(g.lo_tol, line) && y <= g.hi + std::max(g.hi_tol, line);
}

// (b) for the constant and one predictor: a line a + b v inside every row's
// set. 1 yes, 0 no, -1 not decided (too many distinct values).
int LineThroughAll(const Rows& r, const std::vector<double>& c, const std::vector<double>& v) {
  // Per distinct predictor value, the common part of its rows' sets; the
  // constant column's value c0 scales the intercept, which is free.
  std::vector<LineGroup> groups;
  std::unordered_map<double, size_t> index;
  for (size_t i = 0; i < r.n; ++i) {
    const double x = v[i] / c[i];  // c is the constant: one nonzero value
    auto [it, added] = index.try_emplace(x, groups.size());
    if (added) groups.push_back({x, -kInf, kInf, 0, 0});
    LineGroup& g = groups[it->second];
    if (r.L[i] >= g.lo) {
      const double tol = EndRounding(r, i, r.L[i]);
      g.lo_tol = r.L[i] > g.lo ? tol : std::max(g.lo_tol, tol);
      g.lo = r.L[i];
    }
    if (r.U[i] <= g.hi) {
      const double tol = EndRounding(r, i, r.U[i]);
      g.hi_tol = r.U[i] < g.hi ? tol : std::max(g.hi_tol, tol);
      g.hi = r.U[i];
    }
    if (g.lo - g.lo_tol > g.hi + g.hi_tol) return 0;
  }
  std::vector<LineGroup> bounded;
  for (const LineGroup& g : groups)
    if (std::isfinite(g.lo) || std::isfinite(g.hi)) bounded.push_back(g);
  if (bounded.size() <= 1) return 1;
  if (bounded.size() > kMostLineGroups) return -1;
  // A nonempty set of lines has a vertex: a line through two ends at
  // distinct values.
  for (size_t p = 0; p < bounded.size(); ++p)
    for (size_t q = p + 1; q < bounded.size(); ++q)
      for (double yp : {bounded[p].lo, bounded[p].hi})
        for (double yq : {bounded[q].lo, bounded[q].hi}) {
          if (!std::isfinite(yp) || !std::isfinite(yq)) continue;
          const double b = (yq - yp) / (bounded[q].v - bounded[p].v);
          const double a = yp - b * bounded[p].v;
          if (!std::isfinite(a) || !std::isfinite(b)) continue;
          bool all = true;
          for (const LineGroup& g : bounded)
            if (!(all = OnLineWithin(a, b, g))) break;
          if (all) return 1;
        }
  return 0;
}

// (b) for one free column that is not the constant: b v inside every row's
// set.
bool SlopeThroughAll(const Rows& r, const std::vector<double>& v) {
  double lo = -kInf, hi = kInf;
  for (size_t i = 0; i < r.n; ++i) {
    const double x = v[i];
    if (x == 0) {
      if (r.L[i] > 0 || r.U[i] < 0) return false;
      continue;
    }
    const double a = r.L[i] / x, b = r.U[i] / x;
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
  }
  return lo <= hi;
}

// The location x'b of row i, and the largest magnitude of its terms.
long double LocationOf(const Rows& r, const std::vector<long double>& b, size_t i,
                       long double& largest) {
  long double y = 0;
  largest = 0;
  for (size_t j = 0; j < b.size(); ++j) {
    const long double term = r.X[j][i] * b[j];
    y += term;
    largest = std::max(largest, std::fabs(term));
  }
  return y;
}

// Least squares of value(i) on the free columns over the rows where it is
// not NaN, in long double with two rounds of refinement of the residuals, so
// that the locations it gives are good to far below a unit in the last
// place of a double wherever the columns are not near dependent. False
// when those rows do not fix the coefficients.
template <class Value>
bool LeastSquares(const Rows& r, Value value, std::vector<long double>& b) {
  const size_t p = r.X.size();
  std::vector<long double> A(p * p, 0.0L), rhs(p, 0.0L);
  size_t count = 0;
  for (size_t i = 0; i < r.n; ++i) {
    if (std::isnan(value(i))) continue;
    ++count;
    for (size_t j = 0; j < p; ++j)
      for (size_t k = 0; k <= j; ++k)
        A[j * p + k] += static_cast<long double>(r.X[j][i]) * r.X[k][i];
  }
  if (p == 0 || count < p || !CholeskyFactor(A, p)) return false;
  // Each round solves for the correction from the residuals of the
  // coefficients so far (the first from b = 0).
  b.assign(p, 0.0L);
  for (int round = 0; round < 3; ++round) {
    std::fill(rhs.begin(), rhs.end(), 0.0L);
    for (size_t i = 0; i < r.n; ++i) {
      const double v = value(i);
      if (std::isnan(v)) continue;
      long double largest;
      const long double res = v - LocationOf(r, b, i, largest);
      for (size_t j = 0; j < p; ++j)
        rhs[j] += r.X[j][i] * res;
    }
    CholeskySubstitute(A, rhs, p);
    for (size_t j = 0; j < p; ++j)
      b[j] += rhs[j];
  }
  return std::all_of(b.begin(), b.end(), [](long double v) { return std::isfinite(v); });
}

// Whether the rows of both ends finite (exact and interval) fix the free
// coefficients: their cross-product matrix is positive definite.
bool TwoSidedRowsFixCoefficients(const Rows& r) {
  const size_t p = r.X.size();
  std::vector<double> A(p * p, 0.0), b(p, 0.0);
  for (size_t i = 0; i < r.n; ++i) {
    if (!std::isfinite(r.L[i]) || !std::isfinite(r.U[i])) continue;
    for (size_t j = 0; j < p; ++j)
      for (size_t k = 0; k <= j; ++k)
        A[j * p + k] += r.X[j][i] * r.X[k][i];
  }
  return CholeskySolve(A, b, p) >= 0;
}

// (a) over every free column together, where the one-column tests do not
// find a direction: d with x'd >= 0 on the running rows, x'd <= 0 on the
// left-censored ones, x'd = 0 on the exact and interval rows, and their sum
// of s x'd (s = 1 running, -1 left-censored) at 1, which makes one of them
// nonzero. None when the exact and interval rows alone fix the coefficients.
bool SeparatedJointly(const Rows& r) {
  const size_t p = r.X.size();
  if (p < 2 || TwoSidedRowsFixCoefficients(r)) return false;
  GuardScratch(r.n, 2 * sizeof(double));
  std::vector<double> lo(r.n), hi(r.n);
  IntervalRows rows;
  rows.extra.assign(p, 0.0);
  size_t one_sided = 0;
  for (size_t i = 0; i < r.n; ++i) {
    const bool low = std::isfinite(r.L[i]), high = std::isfinite(r.U[i]);
    lo[i] = low ? 0 : -kInf;
    hi[i] = high ? 0 : kInf;
    if (low == high) continue;
    ++one_sided;
    for (size_t k = 0; k < p; ++k)
      rows.extra[k] +=
          ((low ? r.X[k][i] : -r.X[k][i]) - rows.extra[k]) / static_cast<double>(one_sided);
  }
  // The mean of s x over the one-sided rows: 0 leaves no direction that
  // moves one of them.
  if (std::all_of(rows.extra.begin(), rows.extra.end(), [](double v) { return v == 0; }))
    return false;
  rows.X = &r.X;
  rows.lo = &lo;
  rows.hi = &hi;
  rows.extra_lo = 1;
  rows.extra_hi = kInf;
  return IntervalFeasible(rows, kDirectionRounding) == Feasibility::kFeasible;
}

// Whether every row's set holds x'b to within the rounding of the row's own
// ends and of the location's terms.
bool InsideEverySet(const Rows& r, const std::vector<long double>& b) {
  for (size_t i = 0; i < r.n; ++i) {
    long double largest;
    const long double y = LocationOf(r, b, i, largest);
    const long double line = RoundingOf(static_cast<double>(largest));
    if (!std::isfinite(y) || y < r.L[i] - std::max<long double>(EndRounding(r, i, r.L[i]), line) ||
        y > r.U[i] + std::max<long double>(EndRounding(r, i, r.U[i]), line))
      return false;
  }
  return true;
}

// (b) by the line of the exact rows: least squares on them, then every row
// inside its set. 1 on it, 0 not, -1 when the exact rows do not fix the
// line.
int ExactRowsOnOneLine(const Rows& r) {
  std::vector<long double> b;
  const bool fixed = LeastSquares(
      r, [&](size_t i) { return r.L[i] == r.U[i] ? r.L[i] : std::nan(""); }, b);
  return fixed ? InsideEverySet(r, b) : -1;
}

// (b) over every free column together: a location x'b inside every row's
// set to within the rounding of each end. The answer does not change when
// every row's ends move by x'c for one c; c the least-squares plane through
// the middles of the rows with two finite ends (of every row, an interval's
// midpoint or a censored row's end, where those do not fix it) leaves ends of
// the size of their scatter about it, which the linear program's scaling
// then brings to 1, whatever the size of the times. The program resolves
// ends only to a fraction of its largest bound, so the rows with two finite
// ends are first judged among themselves: a one-sided end far out (a unit
// inspected late) cannot hide their scatter.
bool HyperplaneThroughAll(const Rows& r) {
  GuardScratch(r.n, 3 * sizeof(double));
  const auto two_sided = [&](size_t i) { return std::isfinite(r.L[i]) && std::isfinite(r.U[i]); };
  std::vector<long double> c;
  bool centred =
      (r.exact || r.interval) &&
      LeastSquares(
          r, [&](size_t i) { return two_sided(i) ? r.L[i] / 2 + r.U[i] / 2 : std::nan(""); }, c);
  centred = centred || LeastSquares(
                           r,
                           [&](size_t i) {
                             const bool low = std::isfinite(r.L[i]), high = std::isfinite(r.U[i]);
                             return low && high ? r.L[i] / 2 + r.U[i] / 2 : low ? r.L[i] : r.U[i];
                           },
                           c);
  // Each end less the plane, widened by its own rounding and that of the
  // plane's terms on its row; the one-sided rows' ends kept aside.
  std::vector<double> lo(r.n), hi(r.n), one_sided_end;
  size_t two = 0;
  for (size_t i = 0; i < r.n; ++i) {
    long double largest = 0;
    const double shift = centred ? static_cast<double>(LocationOf(r, c, i, largest)) : 0;
    const double line = RoundingOf(static_cast<double>(largest));
    lo[i] = r.L[i] - shift - std::max(EndRounding(r, i, r.L[i]), line);
    hi[i] = r.U[i] - shift + std::max(EndRounding(r, i, r.U[i]), line);
    if (two_sided(i)) {
      ++two;
    } else {
      one_sided_end.push_back(std::isfinite(lo[i]) ? lo[i] : hi[i]);
      lo[i] = -kInf;
      hi[i] = kInf;
    }
  }
  IntervalRows rows;
  rows.X = &r.X;
  rows.lo = &lo;
  rows.hi = &hi;
  const auto feasible = [&] {
    double bound = 0;
    for (size_t i = 0; i < r.n; ++i)
      for (double v : {lo[i], hi[i]})
        if (std::isfinite(v)) bound = std::max(bound, std::fabs(v));
    return IntervalFeasible(rows, kSolverUlps * std::numeric_limits<double>::epsilon() * bound);
  };
  if (two > 0) {
    const Feasibility among_themselves = feasible();
    if (among_themselves == Feasibility::kInfeasible) return false;
    if (two == r.n) return among_themselves == Feasibility::kFeasible;
  }
  for (size_t i = 0, k = 0; i < r.n; ++i) {
    if (two_sided(i)) continue;
    (std::isfinite(r.L[i]) ? lo[i] : hi[i]) = one_sided_end[k++];
  }
  return feasible() == Feasibility::kFeasible;
}

// (b): the scale can shrink to 0.
bool ScaleToZero(const Rows& r, long constant) {
  const size_t p = r.X.size();
  if (p == 0) {
    for (size_t i = 0; i < r.n; ++i)
      if (r.L[i] > 0 || r.U[i] < 0) return false;
    return true;
  }
  if (p == 1) {
    if (constant == 0)
      return *std::max_element(r.L.begin(), r.L.end()) <= *std::min_element(r.U.begin(), r.U.end());
    return SlopeThroughAll(r, r.X[0]);
  }
  if (constant >= 0) {
    // The constant location (the other coefficients at 0).
    if (*std::max_element(r.L.begin(), r.L.end()) <= *std::min_element(r.U.begin(), r.U.end()))
      return true;
    if (p == 2) {
      const int line =
          LineThroughAll(r, r.X[static_cast<size_t>(constant)], r.X[constant == 0 ? 1 : 0]);
      if (line >= 0) return line == 1;
    }
  }
  const int on_line = ExactRowsOnOneLine(r);
  return on_line >= 0 ? on_line == 1 : HyperplaneThroughAll(r);
}

// At an infinite scale a left-censored row has probability F(-x'g) and a
// running one 1 - F(-x'g), g the free coefficients over the scale: the
// likelihood of a binary response (binary_response.h), maximised here in
// h = -g (no column: every z is 0). Towards a finite scale the rows take the
// column of their ends, whose coefficient is 1 / scale: at (0, h) its score
// (the slope, sum(w U f/F) - sum(w L f/(1 - F))) and its curvature with h
// following (the information's Schur complement kappa) give the rise to the
// maximum, slope^2 / (2 kappa), to second order: exact as the maximum nears
// the plateau, which is where it is compared with the sum's rounding. With a
// constant column the scores sum to 0 at that maximum, so the ends are taken
// from one of them: the sums then hold the ends' differences only, not their
// size (inspections 5e-7 apart relative at ln t = 6.9 leave a slope far below
// the rounding of the uncentred sum, and its sign with it). `size` is the
// size of the terms there, sum |w ln P|. False when the maximum is not found.
struct PlateauRise {
  double slope = 0, gain = 0, size = 0;
};

bool RiseFromPlateau(const Rows& r, const StandardFamily& d, long constant, PlateauRise& rise) {
  GuardScratch(r.n, (r.X.size() + 2) * sizeof(double));
  BinaryRows b;
  b.X = r.X;
  b.w = r.w;
  b.side.resize(r.n);
  for (size_t i = 0; i < r.n; ++i)
    b.side[i] = std::isfinite(r.U[i]) ? 1 : std::isfinite(r.L[i]) ? -1 : 0;
  std::vector<double> h(r.X.size(), 0.0);
  BinaryMaximumAt flat;
  if (!h.empty() && !BinaryResponseMaximum(b, d, h, false, &flat)) return false;
  double origin = 0;
  for (size_t i = 0; i < r.n && constant >= 0; ++i) {
    if (b.side[i] == 0) continue;
    origin = b.side[i] > 0 ? r.U[i] : r.L[i];
    break;
  }
  std::vector<double> ends(r.n, 0.0);
  for (size_t i = 0; i < r.n; ++i)
    if (b.side[i] != 0) ends[i] = (b.side[i] > 0 ? r.U[i] : r.L[i]) - origin;
  b.X.insert(b.X.begin(), std::move(ends));
  std::vector<double> g(h.size() + 1, 0.0), grad, H;
  std::copy(h.begin(), h.end(), g.begin() + 1);
  BinaryDerivatives(b, d, g, grad, H);
  // (The plateau's value: no free column leaves every z at 0.)
  rise.size = std::fabs(h.empty() ? BinaryLogLikelihood(b, d, g) : flat.value);
  rise.slope = grad[0];
  if (!std::isfinite(rise.slope) || !std::isfinite(rise.size)) return false;
  // kappa = H_aa - H_ah H_hh^-1 H_ha.
  const size_t p = g.size(), q = h.size();
  std::vector<double> A(q * q), v(q);
  for (size_t j = 0; j < q; ++j) {
    v[j] = H[(j + 1) * p];
    for (size_t k = 0; k <= j; ++k)
      A[j * q + k] = H[(j + 1) * p + k + 1];
  }
  const double projected = q > 0 ? CholeskySolve(A, v, q) : 0;
  const double kappa = projected >= 0 ? H[0] - projected : NAN;
  // A curvature the rounding leaves at 0 or below (or a block of the design
  // columns that is not positive definite) says nothing of the rise: the
  // question is then the slope's alone.
  rise.gain = !(rise.slope > 0)                   ? 0
              : kappa > 0 && std::isfinite(kappa) ? rise.slope * rise.slope / (2 * kappa)
                                                  : kInf;
  return true;
}

// (c): every row running or left-censored: the supremum at an infinite
// scale (kScaleToInfinity), or a maximum at a finite scale that beats it by
// no more than the rounding of the log-likelihood's sum (BinarySumRounding,
// binary_response.h), which no fit can tell from it
// (kPlateauWithinRounding). With the constant the only free coefficient, or
// none, the side of the plateau in closed form; with free predictors at the
// binary response's maximum (undecided, kNone, where it is not found).
NoEstimateCause ScaleToInfinity(const Rows& r, long constant, double f0, int family) {
  using C = NoEstimateCause;
  if (r.exact || r.interval) return C::kNone;
  const StandardFamily d{family};
  PlateauRise rise;
  if (r.X.size() > 1 || (r.X.size() == 1 && constant != 0)) {
    if (!RiseFromPlateau(r, d, constant, rise)) return C::kNone;
    if (!(rise.slope > 0)) return C::kScaleToInfinity;
  } else {
    // Weighted means and spread, formed without overflow; with the
    // constant, of the ends less one of them (inspections 1e-9 apart
    // relative leave means whose difference lies below the rounding of
    // means near ln t = 6.9).
    double origin = 0;
    for (size_t i = 0; i < r.n && constant == 0; ++i) {
      const bool failed = std::isfinite(r.U[i]), running = std::isfinite(r.L[i]);
      if (failed == running) continue;
      origin = failed ? r.U[i] : r.L[i];
      break;
    }
    OneSidedMeans means;
    for (size_t i = 0; i < r.n; ++i) {
      const bool failed = std::isfinite(r.U[i]), running = std::isfinite(r.L[i]);
      if (failed == running) continue;
      means.Add(failed, r.w[i], (failed ? r.U[i] : r.L[i]) - origin);
    }
    if (constant == 0) {
      if (!(means.wl > 0 && means.wr > 0)) return C::kNone;  // (a) has it
      if (means.ml <= means.mr) return C::kScaleToInfinity;
      double variance = 0;
      for (size_t i = 0; i < r.n; ++i) {
        const bool failed = std::isfinite(r.U[i]), running = std::isfinite(r.L[i]);
        if (failed == running) continue;
        variance += means.SpreadTerm(r.w[i], (failed ? r.U[i] : r.L[i]) - origin);
      }
      if (means.ClearlyApart(variance)) return C::kNone;
    } else if ((1 - f0) * means.wl * means.ml <= f0 * means.wr * means.mr) {
      return C::kScaleToInfinity;
    }
    if (!RiseFromPlateau(r, d, constant, rise)) return C::kNone;
  }
  return rise.gain > BinarySumRounding(rise.size) ? C::kNone : C::kPlateauWithinRounding;
}

// The quick proof below reads at most this many rows, and takes at most
// this many exact ones.
constexpr long kQuickScan = 1024;
constexpr long kQuickRows = 64;
// Its plane's sum of squares must exceed the square of this many times the
// sum of the rows' roundings.
constexpr double kQuickMargin = 1048576;

// A proof from a few exact rows of positive weight that the rows have an
// estimate: where the free columns of those rows have full rank and no
// location holds all of them within their rounding, every direction of (a)
// is 0 on them and so 0, the scale cannot shrink to 0 (b), and (c) needs
// rows without an exact one. "No location holds them" is shown by their
// least-squares plane: its sum of squares is the least of any plane's, and a
// plane within each row's rounding leaves less than the square of the sum of
// those roundings (taken, as the full test takes them, from the ends and the
// plane's terms), here exceeded by a wide margin. Ordinary data settle this
// after a few dozen rows; anything else (no such rows among the first
// kQuickScan, a weight that is not finite or not positive, a row the test
// cannot read) goes on to the full test.
bool ExactRowsShowAnEstimate(const Array<double>& SA, const Array<double>& EA,
                             const std::function<double(long)>& weight,
                             const std::function<double(long, long)>& x, const ExistenceModel& m) {
  std::vector<size_t> free;
  for (size_t j = 0; j < m.held.size(); ++j)
    if (m.held[j] == MissingValue) free.push_back(j);
  if (free.empty() || !SA.IsDimmed() || SA.Rank() != 1) return false;
  const long p = static_cast<long>(free.size());
  const size_t want = static_cast<size_t>(std::min(kQuickRows, 4 * p + 12));
  std::vector<std::vector<double>> X(free.size());
  std::vector<double> y, size;
  const long scan = std::min(SA.UBound(1), kQuickScan);
  for (long i = 1; i <= scan && y.size() < want; ++i) {
    const double w = weight(i);
    if (w == 0) continue;
    if (!(w > 0) || !std::isfinite(w)) return false;
    const double s = SA(i);
    if (s != EA(i) || s == MissingValue) continue;
    if (m.log_time && !(s > 0)) return false;
    double v = m.log_time ? std::log(s) : s, largest = std::max(std::fabs(v), m.log_time ? 1.0 : 0);
    for (size_t j = 0; j < m.held.size(); ++j)
      if (m.held[j] != MissingValue) {
        const double term = m.held[j] * x(i, static_cast<long>(j + 1));
        v -= term;
        largest = std::max(largest, std::fabs(term));
      }
    if (!std::isfinite(v)) return false;
    for (size_t k = 0; k < free.size(); ++k) {
      X[k].push_back(x(i, static_cast<long>(free[k] + 1)));
      if (!std::isfinite(X[k].back())) return false;
    }
    y.push_back(v);
    size.push_back(largest);
  }
  const long rows = static_cast<long>(y.size());
  if (rows <= p) return false;
  std::vector<const double*> columns;
  for (const std::vector<double>& c : X)
    columns.push_back(c.data());
  LeastSquaresOptions options;
  options.intercept = true;
  options.covariance = options.effects = false;
  LeastSquaresFit plane;
  try {
    plane = kovex::LeastSquares(columns, rows, y.data(), options);
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return false;  // a sum beyond a double: the full test decides
  }
  if (plane.AnyAliased()) return false;
  double roundings = 0;
  for (long i = 0; i < rows; ++i) {
    double largest = size[static_cast<size_t>(i)];
    for (long k = 0; k < p; ++k)
      largest = std::max(largest, std::fabs(X[static_cast<size_t>(k)][static_cast<size_t>(i)] *
                                            plane.coef[static_cast<size_t>(k)]));
    roundings += RoundingOf(largest);
  }
  const double bound = kQuickMargin * roundings;
  return std::isfinite(plane.sse) && plane.sse > bound * bound;
}

}  // namespace

ExistenceModel ExistenceModelOf(const std::string& dist) {
  ExistenceModel m;
  m.log_time =
      dist == "Weibull" || dist == "Exponential" || dist == "Lognormal" || dist == "Loglogistic";
  const bool extreme =
      dist == "Weibull" || dist == "Exponential" || dist == "Smallest Extreme Value";
  m.f0 = extreme ? 1 - std::exp(-1.0) : 0.5;
  m.family = extreme ? 0 : dist == "Normal" || dist == "Lognormal" ? 1 : 2;
  m.scale_free = dist != "Exponential";
  m.held = {MissingValue};
  return m;
}

NoEstimateCause WhyPlainFitHasNoEstimate(const Array<double>& SA, const Array<double>& EA,
                                         const Array<double>& FA, const std::string& dist,
                                         const Array<double>& hold) {
  ExistenceModel m = ExistenceModelOf(dist);
  auto held = [&](long k) { return k <= hold.UBound(1) ? hold(k) : MissingValue; };
  // Most samples settle it at once: with the scale free, two exact rows at
  // different times leave no case of the rule; with it held (or for the
  // Exponential), one exact row.
  const bool scale_held = dist == "Exponential" || held(2) != MissingValue;
  try {
    double first = MissingValue;
    for (long i = 1; i <= SA.UBound(1); ++i) {
      if (!(FA(i) > 0) || SA(i) != EA(i) || SA(i) == MissingValue) continue;
      if (scale_held || (first != MissingValue && SA(i) != first)) return NoEstimateCause::kNone;
      first = SA(i);
    }
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return NoEstimateCause::kNone;
  }
  if (dist != "Exponential") {
    // (location or Weibull scale, scale or Weibull shape)
    const double h1 = held(1);
    if (h1 != MissingValue) {
      if (dist == "Weibull" && !(h1 > 0)) return NoEstimateCause::kNone;  // the fit decides
      m.held[0] = dist == "Weibull" ? std::log(h1) : h1;
    }
    m.scale_free = held(2) == MissingValue;
  }
  return WhyNoMaximumLikelihood(
      SA, EA, [&](long i) { return FA(i); }, [](long, long) { return 1.0; }, m);
}

bool PlainFitHasNoEstimate(const Array<double>& SA, const Array<double>& EA,
                           const Array<double>& FA, const std::string& dist,
                           const Array<double>& hold) {
  return WhyPlainFitHasNoEstimate(SA, EA, FA, dist, hold) != NoEstimateCause::kNone;
}

NoEstimateCause WhyNoMaximumLikelihood(const Array<double>& SA, const Array<double>& EA,
                                       const std::function<double(long)>& weight,
                                       const std::function<double(long, long)>& x,
                                       const ExistenceModel& m) {
  using C = NoEstimateCause;
  Rows r;
  try {
    bool quick = false;
    try {
      quick = ExactRowsShowAnEstimate(SA, EA, weight, x, m);
    } catch (const Error& e) {
      if (e.number() == err::kOutOfMemory) throw;
    }
    if (quick) return C::kNone;
    if (!ReadRows(SA, EA, weight, x, m, r)) return C::kNone;
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return C::kNone;
  }
  if (r.n == 0) return C::kNoWeight;
  const long constant = ConstantColumn(r);
  CentreFarColumns(r, constant);
  if (Separated(r, constant) || SeparatedJointly(r)) return C::kUnbounded;
  if (!m.scale_free) return C::kNone;
  if (ScaleToZero(r, constant)) return C::kScaleToZero;
  return ScaleToInfinity(r, constant, m.f0, m.family);
}

bool NoMaximumLikelihood(const Array<double>& SA, const Array<double>& EA,
                         const std::function<double(long)>& weight,
                         const std::function<double(long, long)>& x, const ExistenceModel& m) {
  return WhyNoMaximumLikelihood(SA, EA, weight, x, m) != NoEstimateCause::kNone;
}

}  // namespace kovex
