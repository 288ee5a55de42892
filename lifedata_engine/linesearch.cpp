/*
 * Computes one safeguarded trial step of the line search declared in linesearch.h. From the best
 * step stx, the other end sty and the trial stp, with their values and derivatives, it picks the
 * next trial by cubic or quadratic interpolation in one of four cases. It then updates the
 * interval of uncertainty and clamps the step to [stmin, stmax]. All state belongs to the caller,
 * passed by reference, and is updated once per evaluated trial; info reports the case taken, or 0
 * when refused.
 */
#include "lifedata_engine/linesearch.h"

namespace kovex {

void LBFGSStep(double& stx, double& fx, double& dx, double& sty, double& fy, double& dy,
               double& stp, double& fp, double& dp, bool& brackt, double& stmin, double& stmax,
               int32_t& info) {
  info = 0;
  // Refused with info 0 and nothing else written: a bracketed trial outside the bracket, a
  // derivative at stx that does not point downhill toward stp, or an empty range.
  if ((brackt && (stp <= std::min(stx, sty) || stp >= std::max(stx, sty))) ||
      dx * (stp - stx) >= 0 || stmax < stmin)
    return;
  // Negative exactly when dp and dx have opposite signs, which selects case 2.
  double sgnd = dp * Div(dx, std::fabs(dx));
  bool bound;
  double stpf, stpc, stpq, theta, s, gamma, p, q, r;
  if (fp > fx) {
    // Case 1: a higher function value; the minimum is bracketed.
    info = 1;
    bound = true;
    theta = Div((fx - fp) * 3, stp - stx) + dx + dp;
    // Dividing by the largest magnitude keeps the squares under the root from overflowing.
    s = RealMax(std::fabs(theta), RealMax(std::fabs(dx), std::fabs(dp)));
    gamma = s * Sqrt(RealSquare(Div(theta, s)) - Div(dp, s) * Div(dx, s));
    if (stp < stx) gamma = -gamma;
    p = (gamma - dx) + theta;
    q = ((gamma - dx) + gamma) + dp;
    r = Div(p, q);
    stpc = stx + r * (stp - stx);
    stpq = stx + Div(dx, Div(fx - fp, stp - stx) + dx) / 2 * (stp - stx);
    if (std::fabs(stpc - stx) < std::fabs(stpq - stx))
      stpf = stpc;
    else
      stpf = stpc + (stpq - stpc) / 2;
    brackt = true;
  } else if (sgnd < 0) {
    // Case 2: lower value, derivatives of opposite sign; bracketed.
    info = 2;
    bound = false;
    theta = Div((fx - fp) * 3, stp - stx) + dx + dp;
    s = RealMax(std::fabs(theta), RealMax(std::fabs(dx), std::fabs(dp)));
    gamma = s * Sqrt(RealSquare(Div(theta, s)) - Div(dp, s) * Div(dx, s));
    if (stp > stx) gamma = -gamma;
    p = (gamma - dp) + theta;
    q = ((gamma - dp) + gamma) + dx;
    r = Div(p, q);
    stpc = stp + r * (stx - stp);
    stpq = stp + Div(dp, dp - dx) * (stx - stp);
    if (std::fabs(stpc - stp) > std::fabs(stpq - stp))
      stpf = stpc;
    else
      stpf = stpq;
    brackt = true;
  } else if (std::fabs(dp) < std::fabs(dx)) {
    // Case 3: lower value, same sign, the derivative's magnitude decreasing.
    info = 3;
    bound = true;
    theta = Div((fx - fp) * 3, stp - stx) + dx + dp;
    s = RealMax(std::fabs(theta), RealMax(std::fabs(dx), std::fabs(dp)));
    // Clamped at 0: in this case the cubic may have no real minimiser toward the step.
    gamma = s * Sqrt(RealMax(0, RealSquare(Div(theta, s)) - Div(dp, s) * Div(dx, s)));
    if (stp > stx) gamma = -gamma;
    p = (gamma - dp) + theta;
    q = ((dx - dp) + gamma) + gamma;
    r = Div(p, q);
    if (r < 0 && gamma != 0)
      stpc = stp + r * (stx - stp);
    else if (stp > stx)
      stpc = stmax;
    else
      stpc = stmin;
    stpq = stp + Div(dp, dp - dx) * (stx - stp);
    if (brackt)
      stpf = std::fabs(stp - stpc) < std::fabs(stp - stpq) ? stpc : stpq;
    else
      stpf = std::fabs(stp - stpc) > std::fabs(stp - stpq) ? stpc : stpq;
  } else {
    // Case 4: lower value, same sign, the derivative's magnitude not decreasing.
    info = 4;
    bound = false;
    if (brackt) {
      theta = Div((fp - fy) * 3, sty - stp) + dy + dp;
      s = RealMax(std::fabs(theta), RealMax(std::fabs(dy), std::fabs(dp)));
      gamma = s * Sqrt(RealSquare(Div(theta, s)) - Div(dp, s) * Div(dy, s));
      if (stp > sty) gamma = -gamma;
      p = (gamma - dp) + theta;
      q = ((gamma - dp) + gamma) + dy;
      r = Div(p, q);
      stpf = stp + r * (sty - stp);
    } else {
      stpf = stp > stx ? stmax : stmin;
    }
  }
  // The interval of uncertainty.
  if (fp > fx) {
    sty = stp;
    fy = fp;
    dy = dp;
  } else {
    // Only a sign change moves sty to the old best point; otherwise sty stays.
    if (sgnd < 0) {
      sty = stx;
      fy = fx;
      dy = dx;
    }
    stx = stp;
    fx = fp;
    dx = dp;
  }
  stpf = RealMin(stmax, stpf);
  stpf = RealMax(stmin, stpf);
  stp = stpf;
  // In bracketed cases 1 and 3 the step goes at most 0.66 of the way from stx to sty; for example
  // stx = 1 and sty = 2 cap stp at 1.66.
  if (brackt && bound) {
    if (sty > stx)
      stp = RealMin(stx + (sty - stx) * 0.66, stp);
    else
      stp = RealMax(stx + (sty - stx) * 0.66, stp);
  }
}

}  // namespace kovex
