// The line search of the minimiser (More and Thuente): trial steps by
// safeguarded cubic and quadratic interpolation inside an interval of
// uncertainty, until a step satisfies the sufficient-decrease and curvature
// conditions or another stopping rule holds.
//
// Result codes (info): 0 refused (bad settings, or s is not a descent
// direction); 1 both conditions hold; 2 the interval is exhausted (relative
// width xtol); 3 maxfev trial evaluations made; 4 step at stpmin; 5 step at
// stpmax; 6 rounding errors prevent progress. Tested in the order 6 to 1, the
// lowest code that holds is returned.
//
// A trial point at which the objective cannot be evaluated (a term of the
// likelihood fails) counts as a step too long: it uses one evaluation and the
// next trial lies halfway back toward the best step so far. Only when no trial
// point could be evaluated does the search fail, with the first such error.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "foundation/arith.h"
#include "foundation/array.h"
#include "foundation/error.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/scalar.h"

namespace kovex {

// The safeguarded step: updates the interval (stx, sty) and computes the next
// trial step stp from the function values fx, fy, fp and directional
// derivatives dx, dy, dp; info = 0 (refused) or the case 1 to 4 taken.
void LBFGSStep(double& stx, double& fx, double& dx, double& sty, double& fy, double& dy,
               double& stp, double& fp, double& dp, bool& brackt, double& stmin, double& stmax,
               int32_t& info);

namespace linesearch_detail {

// Whether x, f and g handed over from the last evaluation are those of x: the
// objective leaves x alone, or what it writes into x is a fixed point (the
// regression likelihood makes P(1) positive; evaluating again changes nothing).
template <class Obj>
bool Pure(const Obj& obj) {
  if constexpr (requires { obj.RepeatsItself(); })
    return obj.RepeatsItself();
  else if constexpr (requires { obj.LeavesParametersAlone(); })
    return obj.LeavesParametersAlone();
  else
    return false;
}

}  // namespace linesearch_detail

// Searches along s(sfirst .. sfirst + n - 1) from x. On return x, f and g are
// at the last trial point and stp is the last trial step; wa receives the
// start point. `current`: f and g already hold the objective at x and the
// objective leaves x alone (the entry evaluation would give them again).
template <class Obj>
void LBFGSLineSearch(Obj&& obj, int32_t n, Array<double>& x, double& f, Array<double>& g,
                     const Array<double>& s, long sfirst, double& stp, double ftol, double xtol,
                     int32_t maxfev, int32_t& info, int32_t& nfev, Array<double>& wa, double gtol,
                     double stpmin, double stpmax, bool current = false) {
  auto S = [&](long j) { return s(sfirst + j - 1); };
  if (!(current && linesearch_detail::Pure(obj))) EvalFuncGrad(obj, x, f, g);
  int32_t infoc = 1;
  info = 0;
  if (n <= 0 || stp <= 0 || ftol < 0 || gtol < 0 || xtol < 0 || stpmin < 0 || stpmax < stpmin ||
      maxfev <= 0)
    return;
  double dginit = 0;
  for (long j = 1; j <= n; ++j)
    dginit = dginit + g(j) * S(j);
  if (dginit >= 0) return;
  bool brackt = false, stage1 = true;
  nfev = 0;
  double finit = f, dgtest = ftol * dginit;
  double width = stpmax - stpmin, width1 = width / 0.5;
  for (long j = 1; j <= n; ++j)
    wa(j) = x(j);
  double stx = 0, fx = finit, dgx = dginit;
  double sty = 0, fy = finit, dgy = dginit;
  double stmin = 0, stmax = 0;
  bool evaluated = false;              // some trial point could be evaluated
  std::optional<Error> first_failure;  // the first trial point that could not
  for (;;) {
    if (brackt) {
      if (stx < sty) {
        stmin = stx;
        stmax = sty;
      } else {
        stmin = sty;
        stmax = stx;
      }
    } else {
      stmin = stx;
      stmax = stp + 4 * (stp - stx);
    }
    if (stp > stpmax) stp = stpmax;
    if (stp < stpmin) stp = stpmin;
    if ((brackt && (stp <= stmin || stp >= stmax)) || nfev >= maxfev - 1 || infoc == 0 ||
        (brackt && stmax - stmin <= xtol * stmax)) {
      if (!evaluated && first_failure) throw *first_failure;
      stp = stx;
    }
    for (long j = 1; j <= n; ++j)
      x(j) = S(j) * stp + wa(j);
    try {
      EvalFuncGrad(obj, x, f, g);
    } catch (const Error& e) {
      // A step too long: count it and try halfway back toward the best step.
      ++nfev;
      if (!first_failure) first_failure = e;
      if (nfev >= maxfev) throw *first_failure;
      stp = stx + 0.5 * (stp - stx);
      continue;
    }
    evaluated = true;
    info = 0;
    ++nfev;
    double dg = 0;
    for (long j = 1; j <= n; ++j)
      dg = dg + g(j) * S(j);
    double ftest1 = finit + stp * dgtest;
    if ((brackt && (stp <= stmin || stp >= stmax)) || infoc == 0) info = 6;
    if (stp == stpmax && f <= ftest1 && dg <= dgtest) info = 5;
    if (stp == stpmin && (f > ftest1 || dg >= dgtest)) info = 4;
    if (nfev >= maxfev) info = 3;
    if (brackt && stmax - stmin <= xtol * stmax) info = 2;
    if (f <= ftest1 && std::fabs(dg) <= gtol * (-dginit)) info = 1;
    if (info != 0) return;
    if (stage1 && f <= ftest1 && dg >= std::min(ftol, gtol) * dginit) stage1 = false;
    if (stage1 && f <= fx && f > ftest1) {
      // Step on the modified function f - stp * dgtest.
      double fm = f - stp * dgtest;
      double fxm = fx - stx * dgtest;
      double fym = fy - sty * dgtest;
      double dgm = dg - dgtest;
      double dgxm = dgx - dgtest;
      double dgym = dgy - dgtest;
      LBFGSStep(stx, fxm, dgxm, sty, fym, dgym, stp, fm, dgm, brackt, stmin, stmax, infoc);
      fx = fxm + stx * dgtest;
      fy = fym + sty * dgtest;
      dgx = dgxm + dgtest;
      dgy = dgym + dgtest;
    } else {
      LBFGSStep(stx, fx, dgx, sty, fy, dgy, stp, f, dg, brackt, stmin, stmax, infoc);
    }
    if (brackt) {
      if (std::fabs(sty - stx) >= 0.66 * width1) stp = stx + 0.5 * (sty - stx);
      width1 = width;
      width = std::fabs(sty - stx);
    }
  }
}

}  // namespace kovex
