// The limited-memory BFGS minimiser (Liu and Nocedal): the m newest
// correction pairs in a ring, the two-loop recursion with a scaled identity
// as initial matrix, and the line search of linesearch.h. Gradients are
// central differences (fdiff.h).
//
// Info on return: -1 invalid arguments (Iter 0) or the line search refused to
// start; 1 the decrease of f over the last iteration is at most tol2 *
// max(|FOld|, |f|, 1); 2 the last step is at most tol3 long; 4 the gradient
// norm is at most tol1; 5 Iter exceeds MaxIts (MaxIts > 0; 0 means no limit).
// Line-search codes 2 to 6 are accepted as steps. x holds the last iterate.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/arith.h"
#include "foundation/array.h"
#include "foundation/error.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/linesearch.h"
#include "lifedata_engine/scalar.h"

namespace kovex {

// y(iy + k) = x(ix + k) * a + y(iy + k), k = 0 .. n - 1 in increasing order.
inline void LbVecAddScaled(int32_t n, double a, const Array<double>& x, long ix, Array<double>& y,
                           long iy) {
  for (long k = 0; k < n; ++k)
    y(iy + k) = x(ix + k) * a + y(iy + k);
}

// Sum of x(ix + k) * y(iy + k), k = 0 .. n - 1 in increasing order.
inline double LbVecDot(int32_t n, const Array<double>& x, long ix, const Array<double>& y,
                       long iy) {
  double s = 0;
  for (long k = 0; k < n; ++k)
    s = x(ix + k) * y(iy + k) + s;
  return s;
}

// Called once per iteration that passed the iteration-limit test; does nothing.
inline void LBFGSNewIteration(Array<double>&, double, Array<double>&) {}

// The largest work storage the minimiser allocates (doubles).
inline constexpr long kMaxLbfgsStorage = 1L << 24;

// first_step: the distance of the first trial point from x along -g (1 as
// specified; a continuation from a point near the optimum passes less).
template <class Obj>
void LBFGSMinimize(Obj&& obj, int32_t n, int32_t m, Array<double>& x, double tol1, double tol2,
                   double tol3, int32_t MaxIts, int32_t& Info, int32_t& Iter,
                   double first_step = 1) {
  const double ftol = 1E-4, gtol = 0.9, xtol = 5E-14;
  const double stpmin = RealPower(10, -20), stpmax = RealPower(10, 20);
  const int32_t maxfev = 20;
  // The gradient is sized before the arguments are checked; with no
  // parameters (n < 1) nothing else is sized.
  long nx = x.UBound(1);
  Array<double> g(1, n >= 1 && n <= nx ? n : std::max(nx, 0L));
  double f;
  EvalFuncGrad(obj, x, f, g);
  double FOld = f;
  Iter = 0;
  Info = 0;
  if (!(n > 0 && m > 0 && m <= n && tol1 >= 0 && tol2 >= 0 && tol3 >= 0 && MaxIts >= 0)) {
    Info = -1;
    return;
  }
  if (n > nx || x.LBound(1) > 1) Raise(err::kSubscript);  // x must hold x(1 .. n)
  // Work storage (64-bit sizes): 1..n the working vector, then rho, alpha,
  // the m steps and the m gradient differences.
  const long N = n, M = m;
  const long ispt = N + 2 * M, iypt = ispt + N * M;
  if (N * (2 * M + 1) + 2 * M > kMaxLbfgsStorage) Raise(err::kOutOfMemory);
  Array<double> w(1, N * (2 * M + 1) + 2 * M);
  Array<double> diag(1, N), xold(1, N), diff(1, N);
  int32_t point = 0;
  for (long i = 1; i <= N; ++i)
    diag(i) = 1;
  for (long i = 1; i <= N; ++i)
    w(ispt + i) = -(diag(i) * g(i));
  double gnorm = std::sqrt(LbVecDot(n, g, 1, g, 1));
  double stp1 = Div(first_step, gnorm);
  if (stp1 < stpmin) {
    // A gradient so steep (a censored unit far out in a tail at the start)
    // that the first step would be raised to stpmin, which moves the first
    // trial point by stpmin * |g| instead of first_step: the direction is
    // normalised instead, so that the first trial still lies first_step away
    // along -g. On the flat side the step stays 1/|g|, which the line search
    // lowers to stpmax.
    for (long i = 1; i <= N; ++i)
      w(ispt + i) = w(ispt + i) / gnorm;
    stp1 = first_step;
  }
  double stp = 0;
  for (;;) {
    for (long i = 1; i <= N; ++i)
      xold(i) = x(i);
    Iter = Add32(Iter, 1);
    Info = 0;
    int32_t bound = Iter - 1;
    if (Iter != 1) {
      if (Iter > m) bound = m;
      long npt = static_cast<long>(point == 0 ? m - 1 : point - 1) * N;  // the newest pair
      double ys = LbVecDot(n, w, iypt + npt + 1, w, ispt + npt + 1);
      double yy = LbVecDot(n, w, iypt + npt + 1, w, iypt + npt + 1);
      for (long i = 1; i <= N; ++i)
        diag(i) = Div(ys, yy);
      long cp = point == 0 ? M : point;
      w(N + cp) = Div(1, ys);
      // Two-loop recursion: q = -g, then back through the pairs, the
      // initial matrix, and forward again.
      for (long i = 1; i <= N; ++i)
        w(i) = -g(i);
      cp = point;
      for (int32_t b = 0; b < bound; ++b) {
        cp = cp - 1;
        if (cp == -1) cp = M - 1;
        double sq = LbVecDot(n, w, ispt + cp * N + 1, w, 1);
        long inmc = N + M + cp + 1;
        w(inmc) = sq * w(N + cp + 1);
        LbVecAddScaled(n, -w(inmc), w, iypt + cp * N + 1, w, 1);
      }
      for (long i = 1; i <= N; ++i)
        w(i) = diag(i) * w(i);
      for (int32_t b = 0; b < bound; ++b) {
        double yr = LbVecDot(n, w, iypt + cp * N + 1, w, 1);
        double beta = w(N + M + cp + 1) - yr * w(N + cp + 1);
        LbVecAddScaled(n, beta, w, ispt + cp * N + 1, w, 1);
        cp = cp + 1;
        if (cp == M) cp = 0;
      }
      for (long i = 1; i <= N; ++i)
        w(ispt + point * N + i) = w(i);
    }
    // Line search along the direction in slot `point`.
    stp = Iter == 1 ? stp1 : 1;
    for (long i = 1; i <= N; ++i)
      w(i) = g(i);
    int32_t nfev = 0;
    LBFGSLineSearch(obj, n, x, f, g, w, ispt + point * N + 1, stp, ftol, xtol, maxfev, Info, nfev,
                    diag, gtol, stpmin, stpmax, /*current=*/true);
    if (Info == 0) {
      Info = -1;
      return;
    }
    long npt = point * N;
    for (long i = 1; i <= N; ++i) {
      w(ispt + npt + i) = stp * w(ispt + npt + i);
      w(iypt + npt + i) = g(i) - w(i);
    }
    point = point + 1;
    if (point == m) point = 0;
    if (MaxIts > 0 && Iter > MaxIts) {
      Info = 5;
      return;
    }
    LBFGSNewIteration(x, f, g);
    gnorm = std::sqrt(LbVecDot(n, g, 1, g, 1));
    if (gnorm <= tol1) {
      Info = 4;
      return;
    }
    double scale = RealMax(std::fabs(FOld), RealMax(std::fabs(f), 1));
    if (FOld - f <= tol2 * scale) {
      Info = 1;
      return;
    }
    for (long i = 1; i <= N; ++i)
      diff(i) = xold(i) - x(i);
    if (std::sqrt(LbVecDot(n, diff, 1, diff, 1)) <= tol3) {
      Info = 2;
      return;
    }
    FOld = f;
  }
}

// The likelihood-bound form: minimises NegLogLikelihood(x, SA, EA, FA, dist, hold).
void LBFGSMinimize(int32_t n, int32_t m, Array<double>& x, double tol1, double tol2, double tol3,
                   int32_t MaxIts, int32_t& Info, int32_t& Iter, Array<double>& SA,
                   Array<double>& EA, Array<double>& FA, std::string dist, Array<double>& hold);

// The tolerances of the maximum-likelihood fits: sqrt(5E-16) for the gradient
// norm and the step, 3 * 5E-16 for the relative decrease.
inline double FitGradientTolerance() {
  return std::sqrt(5E-16);
}
inline double FitDecreaseTolerance() {
  return 3 * 5E-16;
}

}  // namespace kovex
