// Least squares beyond the double fit: a fit near perfect formed once more in
// extended precision, and 1 - h of rows whose leverage is near 1.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/least_squares.h"
#include "foundation/least_squares_internal.h"
#include "foundation/memory_scratch.h"

namespace kovex {

namespace {

using Wide = long double;  // 64 bits of mantissa on x86-64

constexpr double kEps = std::numeric_limits<double>::epsilon();
// Steps of the refinement: each takes the error of the coefficients down by
// about the condition of the centred, scaled design squared times eps, so two
// settle any design the double fit resolves; the others are spare.
constexpr int kSteps = 4;
// A leverage within this of 1 has 1 - h formed from the design without its row.
constexpr double kNearOne = 1.0 / 1024;

using least_squares_internal::At;

// The kept columns of a fit, as the refinement reads them: the columns'
// values x, their centres c and the power-of-two exponents of their scales
// (the fit's R is that of the centred columns times those powers).
struct KeptColumns {
  std::vector<const double*> x;
  std::vector<Wide> c;
  std::vector<int> exponent;
};

// The rounding of the data as stored (see LeastSquaresRefine): the sums over
// the rows of (eps T_i)^2 and of sqrt(1 - h_i) eps T_i, with 1 - h_i padded
// by the rounding of h. stored: the caller's coefficients of the stored
// values' terms.
struct StoredRounding {
  double squares = 0, weighed = 0;
};
StoredRounding RoundingOfStored(const KeptColumns& k, const std::vector<double>& stored,
                                const std::vector<double>& h, long n, const double* y) {
  StoredRounding out;
  for (long i = 0; i < n; ++i) {
    double st = std::fabs(y[i]);
    for (size_t l = 0; l < stored.size(); ++l)
      st += std::fabs(stored[l] * k.x[l][i]);
    st *= kEps;
    out.squares += st * st;
    out.weighed += std::sqrt(std::max(1 - h[static_cast<size_t>(i)], 0.0) + 64 * kEps) * st;
  }
  return out;
}

// One pass over the rows at the coefficients b (of the centred columns; cy
// the response's centre): the gradient W'e into g, the residuals and fitted
// values into res and fitted where they are kept (non-empty); returns SSE,
// and in own the sum of (k u t_i)^2, this precision's own rounding (u its
// epsilon, k r + 3).
Wide ResidualPass(const KeptColumns& k, const std::vector<Wide>& b, Wide cy, long n,
                  const double* y, std::vector<Wide>& g, std::vector<double>& res,
                  std::vector<double>& fitted, Wide& own) {
  const size_t rs = b.size();
  const Wide ownUlps = static_cast<Wide>(rs + 3) * std::numeric_limits<Wide>::epsilon();
  std::fill(g.begin(), g.end(), Wide(0));
  Wide sse = 0;
  own = 0;
  for (long i = 0; i < n; ++i) {
    Wide f = 0, t = 0;
    for (size_t l = 0; l < rs; ++l) {
      const Wide term = b[l] * (static_cast<Wide>(k.x[l][i]) - k.c[l]);
      f += term;
      t += std::fabs(term);
    }
    const Wide yc = static_cast<Wide>(y[i]) - cy, e = yc - f;
    t = ownUlps * (t + std::fabs(yc));
    own += t * t;
    sse += e * e;
    for (size_t l = 0; l < rs; ++l)
      g[l] += (static_cast<Wide>(k.x[l][i]) - k.c[l]) * e;
    if (!res.empty()) {
      res[static_cast<size_t>(i)] = static_cast<double>(e);
      fitted[static_cast<size_t>(i)] = static_cast<double>(cy + f);
    }
  }
  return sse;
}

// z = R^-T S g (S the columns' powers of two): |z|^2 is what the step on g
// would take off SSE.
void ForwardOnR(const LeastSquaresFit& fit, const KeptColumns& k, const std::vector<Wide>& g,
                std::vector<Wide>& z) {
  const long r = static_cast<long>(g.size());
  for (long l = 0; l < r; ++l) {
    Wide s = std::ldexp(g[static_cast<size_t>(l)], k.exponent[static_cast<size_t>(l)]);
    for (long q = 0; q < l; ++q)
      s -= static_cast<Wide>(fit.r[At(q, l, r)]) * z[static_cast<size_t>(q)];
    z[static_cast<size_t>(l)] = s / static_cast<Wide>(fit.r[At(l, l, r)]);
  }
}

// b += S R^-1 z: the step of the coefficients.
void StepOnR(const LeastSquaresFit& fit, const KeptColumns& k, const std::vector<Wide>& z,
             std::vector<Wide>& b) {
  const long r = static_cast<long>(z.size());
  std::vector<Wide> d(z.size());
  for (long l = r - 1; l >= 0; --l) {
    Wide s = z[static_cast<size_t>(l)];
    for (long q = l + 1; q < r; ++q)
      s -= static_cast<Wide>(fit.r[At(l, q, r)]) * d[static_cast<size_t>(q)];
    d[static_cast<size_t>(l)] = s / static_cast<Wide>(fit.r[At(l, l, r)]);
  }
  for (long l = 0; l < r; ++l)
    b[static_cast<size_t>(l)] +=
        std::ldexp(d[static_cast<size_t>(l)], k.exponent[static_cast<size_t>(l)]);
}

}  // namespace

double LeastSquaresRefine(LeastSquaresFit& fit, const std::vector<const double*>& columns, long n,
                          const double* y) {
  const long p = fit.cols, r = fit.rank;
  if (static_cast<long>(columns.size()) != p || y == nullptr || n < 0) Raise(err::kSubscript);
  const std::vector<long> kept(fit.order.begin(), fit.order.begin() + r);
  for (long j : kept)
    if (columns[static_cast<size_t>(j)] == nullptr) Raise(err::kSubscript);
  const size_t rs = static_cast<size_t>(r);
  // The coefficients of the centred columns x_j - c_j (the constant's, k0,
  // not centred): the caller's, but the constant's, which took up the
  // centres: coef_1 = b_1 + (c_y - sum_j c_j b_j) / k0.
  const bool centred = fit.centred && r > 0 && kept[0] == 0;
  const Wide cy = fit.ycentre;
  KeptColumns k{std::vector<const double*>(rs), std::vector<Wide>(rs), std::vector<int>(rs)};
  std::vector<Wide> b(rs);
  std::vector<double> stored(rs);  // the caller's coefficients of the stored values' terms
  for (size_t l = 0; l < rs; ++l) {
    const size_t j = static_cast<size_t>(kept[l]);
    k.x[l] = columns[j];
    k.c[l] = fit.centre[j];
    k.exponent[l] = fit.exponent[j];
    b[l] = fit.coef[j];
    stored[l] = centred && l == 0 ? 0.0 : fit.coef[j];
  }
  auto lead = [&] {  // the constant's share of the centres, over k0
    Wide s = cy;
    for (size_t l = 1; l < rs; ++l)
      s -= k.c[l] * b[l];
    return s / static_cast<Wide>(fit.constant);
  };
  if (centred) b[0] -= lead();

  const bool keep =
      static_cast<long>(fit.residuals.size()) == n && static_cast<long>(fit.fitted.size()) == n;
  std::vector<double> res, fitted;
  if (keep) {
    GuardScratch(2 * static_cast<size_t>(n), sizeof(double));
    res.resize(static_cast<size_t>(n));
    fitted.resize(static_cast<size_t>(n));
  }
  // The leverages weigh each row's rounding by what the fit leaves of it.
  GuardScratch(static_cast<size_t>(n), sizeof(double));
  const StoredRounding rounding =
      RoundingOfStored(k, stored, LeastSquaresLeverages(fit, columns, n), n, y);
  std::vector<Wide> g(rs), z(rs);
  Wide sse = 0, own = 0;
  double floor = 0;
  bool settled = false;
  for (int step = 0; step < kSteps && !settled; ++step) {
    sse = ResidualPass(k, b, cy, n, y, g, res, fitted, own);
    // The step d solves W'W d = W'e on R'R = S W'W S: z = R^-T S g,
    // d = S R^-1 z, and |W d|^2 = |z|^2 is what the step would take off SSE.
    // Where that is far below the data's rounding the coefficients have
    // settled.
    ForwardOnR(fit, k, g, z);
    Wide moved = 0;
    for (size_t l = 0; l < rs; ++l)
      moved += z[l] * z[l];
    floor =
        std::min(rounding.squares, rounding.weighed * rounding.weighed) + static_cast<double>(own);
    if (moved <= static_cast<Wide>(floor / 64)) {
      settled = true;
      break;
    }
    StepOnR(fit, k, z, b);
  }
  if (!settled || !std::isfinite(floor)) return -1;

  for (size_t l = 0; l < rs; ++l)
    fit.coef[static_cast<size_t>(kept[l])] = Finite(static_cast<double>(b[l]));
  if (centred) fit.coef[0] = Finite(static_cast<double>(b[0] + lead()));
  fit.sse = Finite(static_cast<double>(sse));
  if (keep) {
    fit.residuals = std::move(res);
    fit.fitted = std::move(fitted);
  }
  return floor;
}

void LeastSquaresLeverageGaps(const LeastSquaresFit& fit, const std::vector<const double*>& columns,
                              long n, bool intercept, double* h) {
  const long p = static_cast<long>(columns.size());
  if (p != fit.cols || n < 0) Raise(err::kSubscript);
  std::vector<double> rest;  // the design without one row, column by column
  LeastSquaresOptions o;
  o.intercept = intercept;
  o.residuals = o.covariance = o.effects = o.sse = false;
  for (long i = 0; i < n; ++i) {
    const double gap = 1 - h[i];
    if (gap > kNearOne) {
      h[i] = gap;
      continue;
    }
    if (n < 2 || p < 1) {
      h[i] = 0;
      continue;
    }
    const size_t m = static_cast<size_t>(n - 1);
    if (rest.empty()) {
      GuardScratch(m * static_cast<size_t>(p), sizeof(double));
      rest.resize(m * static_cast<size_t>(p));
    }
    std::vector<const double*> without(static_cast<size_t>(p)), point(static_cast<size_t>(p));
    for (long j = 0; j < p; ++j) {
      const double* src = columns[static_cast<size_t>(j)];
      double* dst = rest.data() + static_cast<size_t>(j) * m;
      std::copy(src, src + i, dst);
      std::copy(src + i + 1, src + n, dst + i);
      without[static_cast<size_t>(j)] = dst;
      point[static_cast<size_t>(j)] = src + i;
    }
    const LeastSquaresFit other = LeastSquares(without, n - 1, without[0], o);
    if (other.rank < fit.rank) {
      h[i] = 0;  // the row alone holds a direction of the design
      continue;
    }
    double gi = 0;
    LeastSquaresLeverages(other, point, 1, &gi);
    h[i] = 1 / (1 + gi);
  }
}

}  // namespace kovex
