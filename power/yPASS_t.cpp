// The noncentral t distribution and the one- and two-sample t requests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "foundation/arith.h"
#include "foundation/resume.h"
#include "foundation/text.h"
#include "power/noncentral_far.h"
#include "power/pass_grid.h"
#include "power/yPASS.h"

namespace kovex {
namespace {

// A far bound on the terms of one pass of a series; the terms fall off in
// O(sqrt(lambda)) steps, so it is never reached by a converging series.
constexpr long kSeriesLimit = 10000000;

enum class Tail { NotEquals, Less, Greater, Other };

Tail TailOf(const std::string& testType) {
  if (testType == "Not equals") return Tail::NotEquals;
  if (testType == "Less than") return Tail::Less;
  if (testType == "Greater than") return Tail::Greater;
  return Tail::Other;
}

// The critical t for df degrees of freedom: the two-tailed quantile of alpha
// for "Not equals", of 2 alpha (2 (1 - alpha) above one half) for a one-sided
// test; no value for another TestType.
double CriticalT(Host& host, Tail tail, double alpha, double df) {
  if (tail == Tail::NotEquals) return host.TInv(alpha, df);
  const double twice = Mul(2, alpha);
  return host.TInv(twice <= 1 ? twice : Mul(2, 1 - alpha), df);
}

// The difference search of the t requests: the trial difference moves up
// ("forward") while the power is too small, with a step that doubles until
// the first overshoot and halves after it.
struct DifferenceStep {
  double D, h;
  bool tooSmall = true;
  bool forward;
  void Next(double w, double p) {
    if (w < p) {
      h = tooSmall ? Mul(2, h) : h / 2;
      D = forward ? Add(D, h) : Finite(D - h);
      tooSmall = true;
    }
    if (w > p) {
      h = h / 2;
      D = forward ? Finite(D - h) : Add(D, h);
      tooSmall = false;
    }
  }
};

// The relative tolerance of the lower-tail sum below (a few units in the
// last place of its largest parts).
constexpr double kLowerSumTolerance = 1e-15;

// A lower tail below this is summed as such: the series of complements
// leaves out up to 1e-7 of its sum at each end, several times that in all
// (6.6e-7 at delta 40), which a power near 1 cannot carry.
constexpr double kSmallLowerTail = 1e-3;

// Half the Poisson-weighted beta sum of the lower tail,
// 1/2 sum_j (p_j I_x(j + 1/2, b) + q_j I_x(j + 1, b)), for tt > 0:
// P(T <= tt; delta) is Phi(-delta) plus it. Taken where both beta
// complements at the series' start index k lie within 1e-10 of 1 (every I
// there below 1e-10), and where the series leaves a lower tail below
// kSmallLowerTail.
// I is the regularized incomplete beta at x = tt^2 / (tt^2 + df), b = df / 2,
// p_j the Poisson(lambda) weights and q_j = delta / sqrt(2) e^-lambda
// lambda^j / Gamma(j + 3/2). I grows toward the lower indices, so the terms
// there carry the tail (at a power near 1 the whole of it). The sum starts at
// its largest term m and runs outward without a difference of near values:
// below m each I is the one above plus its increment G_j = I_x(j + 1/2) -
// I_x(j + 3/2) (H_j for the other beta); above m the sum is regrouped as
// sum_i G_i (p_{m+1} + ... + p_i), so that no I is found as a difference.
// Each pass ends where a bound of what is left is within the tolerance.
double LowerTailSum(Host& host, double tt, double df, double delta, double lambda, double k,
                    double tailFloor) {
  const double b = df / 2, tt2 = tt * tt;
  const double x = tt2 / (tt2 + df);
  if (!(x > 0)) return 0;  // every I is 0
  const double logX = std::log(x), logComp = -std::log1p(tt2 / df), logLambda = std::log(lambda);
  const double logGammaB = host.GammaLn(b);
  // The index of the largest term p_j G_j: where the ratio of neighbours,
  // lambda x (2j + df - 1) / (j (2j + 1)), passes 1.
  const double c = lambda * x;
  const double root = std::sqrt(std::max(0.0, (1 - 2 * c) * (1 - 2 * c) + 8 * c * (df - 1)));
  const double m = std::clamp(std::floor((2 * c - 1 + root) / 4), 0.0, k);
  auto increment = [&](double a) {  // I_x(a, b) - I_x(a + 1, b)
    return std::exp(host.GammaLn(b + a) - host.GammaLn(a + 1) - logGammaB + b * logComp + a * logX);
  };
  const double Pm = std::exp(-lambda + m * logLambda - host.GammaLn(m + 1));
  const double Qm = std::exp(-lambda + (m + 0.5) * logLambda - host.GammaLn(m + 1.5));
  const double Gm = increment(m + 0.5), Hm = increment(m + 1);
  double I = host.BetaDist(x, m + 0.5, b), J = host.BetaDist(x, m + 1, b);
  double sumP = Pm * I, sumQ = Qm * J;  // the p and the |q| parts
  auto done = [&](double left) { return left <= kLowerSumTolerance * (tailFloor + sumP + sumQ); };

  // Down from m. Every I is at most 1, and the weights below j fall by at
  // least (j - 1/2) / lambda a step.
  double P = Pm, Q = Qm, G = Gm, H = Hm;
  for (double j = m; j >= 1; j -= 1) {
    G *= (2 * j + 1) / ((2 * j + df - 1) * x);
    H *= (2 * j + 2) / ((2 * j + df) * x);
    I += G;
    J += H;
    P *= j / lambda;
    Q *= (j + 0.5) / lambda;
    sumP += P * I;
    sumQ += Q * J;
    const double rho = (j - 0.5) / lambda;
    if (rho < 1 && done((P + Q) * rho / (1 - rho))) break;
  }

  // Up from m. The increments beyond i fall by at most r a step, and the
  // weights beyond i sum to at most their geometric bound (or 1).
  P = Pm, Q = Qm, G = Gm, H = Hm;
  double partP = 0, partQ = 0;
  for (long n = 0; n < kSeriesLimit; ++n) {
    const double i = m + 1 + static_cast<double>(n);
    G *= x * (2 * i + df - 1) / (2 * i + 1);
    H *= x * (2 * i + df) / (2 * i + 2);
    P *= lambda / i;
    Q *= lambda / (i + 0.5);
    partP += P;
    partQ += Q;
    sumP += G * partP;
    sumQ += H * partQ;
    const double r = x * std::max(1.0, (2 * i + df + 1) / (2 * i + 3));
    const double rho = lambda / (i + 1);
    const double restP = rho < 1 ? P * rho / (1 - rho) : 1,
                 restQ = rho < 1 ? Q * rho / (1 - rho) : 1;
    if (r < 1 && done((G * (partP + restP) + H * (partQ + restQ)) * r / (1 - r))) break;
  }
  const double half = (sumP + (delta < 0 ? -sumQ : sumQ)) / 2;
  if (!std::isfinite(half)) Raise(err::kOverflow);
  return half;
}

}  // namespace

double yPASS::NonCentralTCdf(const double& t, const double& df, const double& delta) {
  Host& host = *ExcelApp;
  // Every step stands alone: one that fails is skipped, and what it would
  // have set keeps its value (every working value starts at 0).
  auto step = [](auto& target, auto&& f) { ResumeAssign(target, f); };
  double result = 0;

  if (std::fabs(delta) <= 1e-10 && t > 0) {
    step(result, [&] { return 1 - host.TDist(t, df, 1); });
    return result;
  }
  if (std::fabs(delta) <= 1e-10 && t < 0) {
    step(result, [&] { return host.TDist(-t, df, 1); });
    return result;
  }
  // P(T <= t; delta) for t < 0 is the upper tail at -t with -delta.
  const bool reflect = t < 0;
  const double tt = reflect ? -t : t, dd = reflect ? -delta : delta;
  if (std::fabs(tt) <= 1e-10) {
    step(result, [&] { return host.NormSDist(-delta); });
    return result;
  }

  // Beyond the series' reach the tail comes from its integral.
  if (std::fabs(dd) > std::sqrt(2 * kSeriesReach) && df > 0 && std::isfinite(df)) {
    try {
      const double upper = NonCentralTUpperFar(tt, df, dd);
      return t >= 0 ? 1 - upper : upper;
    } catch (const std::exception&) {
      // the series below answers as it can
    }
  }

  double x = 0, logComp = 0, logX = 0, lambda = 0, logGammaB = 0;
  int32_t k = 0;
  const double b = df / 2;
  step(x, [&] { return 1 - Div(df, Add(Mul(tt, tt), df)); });
  step(logComp, [&] { return Log(Div(df, Add(Mul(tt, tt), df))); });
  step(logX, [&] { return Log(x); });
  step(lambda, [&] { return Mul(dd, dd) / 2; });
  step(logGammaB, [&] { return host.GammaLn(b); });
  step(k, [&] { return CLng(lambda); });
  if (k < 1) k = 1;
  const double kd = k;
  // P the Poisson(lambda) weight of k; Q = delta / sqrt(2) e^-lambda
  // lambda^k / Gamma(k + 1.5); A, B the upper beta complements.
  double P = 0, Q = 0, A = 0, B = 0;
  step(P, [&] { return Exp(-lambda + kd * Log(lambda) - host.GammaLn(kd + 1)); });
  step(Q, [&] { return Exp(-lambda + (kd + 0.5) * Log(lambda) - host.GammaLn(kd + 1.5)); });
  if (dd < 0) Q = -Q;
  step(A, [&] { return host.BetaDist(1 - x, b, kd + 0.5); });
  step(B, [&] { return host.BetaDist(1 - x, b, kd + 1); });

  // Both complements near 0: the upper tail lies in the terms above k, whose
  // complements grow with the index. With dd <= 0 it is at most the central
  // tail, A_0 / 2 <= A / 2 < 5e-11, and the ends stand; with dd > 0 it can
  // reach 1e-9, and the series below sums it. (A + B is 0 where the beta
  // steps failed: df <= 0.)
  if (A + B < 1e-10 && (dd <= 0 || A + B == 0)) return t >= 0 ? 1.0 : 0.0;
  // Both near 1: the lower tail at tt is Phi(-dd) plus the beta sum, whose
  // terms below k carry it; at t < 0 the value is its complement, Phi(dd)
  // (= Phi(-delta)) less that sum. Where the sum fails, Phi(-delta) stands.
  if (2 - (A + B) < 1e-10) {
    step(result, [&] { return host.NormSDist(-delta); });
    const double phi = result;
    step(result, [&] {
      const double sum =
          LowerTailSum(host, tt, df, dd, lambda, kd, 2 * host.NormSDist(-std::fabs(dd)));
      return std::clamp(t >= 0 ? phi + sum : phi - sum, 0.0, 1.0);
    });
    return result;
  }

  double S = 0, G = 0, H = 0;
  step(S, [&] { return Finite(P * A + Q * B); });
  step(G, [&] {
    return Exp(host.GammaLn(b + kd + 0.5) - host.GammaLn(kd + 1.5) - logGammaB + b * logComp +
               (kd + 0.5) * logX);
  });
  step(H, [&] {
    return Exp(host.GammaLn(b + kd + 1) - host.GammaLn(kd + 2) - logGammaB + b * logComp +
               (kd + 1) * logX);
  });
  const double Pk = P, Qk = Q, Ak = A, Bk = B, Gk = G, Hk = H;

  // Forward pass. The term limit ends a pass as a failing loop test would.
  double term = 0, j = kd + 1;
  for (long n = 0; n < kSeriesLimit; ++n) {
    step(A, [&] { return Finite(A + G); });
    step(B, [&] { return Finite(B + H); });
    step(P, [&] { return Finite(P * lambda / j); });
    step(Q, [&] { return Finite(Q * lambda / (j + 0.5)); });
    step(term, [&] { return Finite(P * A + Q * B); });
    step(S, [&] { return Finite(S + term); });
    step(G, [&] { return Finite(G * x * (2 * j + df - 1) / (2 * j + 1)); });
    step(H, [&] { return Finite(H * x * (2 * j + df) / (2 * j + 2)); });
    j = j + 1;
    if (std::fabs(term) <= 1e-7 * S) break;
  }

  // Backward pass from the values at k.
  P = Pk, Q = Qk, A = Ak, B = Bk;
  j = kd;
  step(G, [&] { return Div(Gk * (2 * kd + 1), (2 * kd + df - 1) * x); });
  step(H, [&] { return Div(Hk * (2 * kd + 2), (2 * kd + df) * x); });
  for (long n = 0; n < kSeriesLimit; ++n) {
    step(A, [&] { return Finite(A - G); });
    step(B, [&] { return Finite(B - H); });
    step(P, [&] { return Div(P * j, lambda); });
    step(Q, [&] { return Div(Q * (j + 0.5), lambda); });
    step(term, [&] { return Finite(P * A + Q * B); });
    step(S, [&] { return Finite(S + term); });
    j = j - 1;
    if (j < 0.5) break;
    step(G, [&] { return Div(G * (2 * j + 1), (2 * j + df - 1) * x); });
    step(H, [&] { return Div(H * (2 * j + 2), (2 * j + df) * x); });
    if (std::fabs(term) <= 1e-7 * S) break;
  }

  // S is twice the upper tail at tt. Where the lower tail is small (dd > 0:
  // a power near 1) it is summed as such, exact to its last digits.
  const double v = t >= 0 ? 1 - S / 2 : S / 2;
  if (dd > 0 && 1 - S / 2 < kSmallLowerTail) {
    try {
      const double phi = host.NormSDist(-delta);
      const double sum = LowerTailSum(host, tt, df, dd, lambda, kd, 2 * host.NormSDist(-dd));
      return std::clamp(t >= 0 ? phi + sum : phi - sum, 0.0, 1.0);
    } catch (const Error&) {
      // the series' value stands
    }
  }
  return host.Max(host.Min(v, 1), 0);
}

// The power of a one-sample t test of size n and difference d; w is set
// only where a power is evaluated (not for an unrecognised TestType).
void yPASS::OneTPower(double n, double d, double sigma, const std::string& testType, double alpha,
                      double& w) {
  const double df = n - 1;
  const double delta = Div(Mul(Sqrt(n), d), sigma);
  const Tail tail = TailOf(testType);
  if (tail == Tail::Other) return;
  const double tc = CriticalT(*ExcelApp, tail, alpha, df), lower = -tc;
  switch (tail) {
    case Tail::Greater:
      w = 1 - NonCentralTCdf(tc, df, delta);
      break;
    case Tail::Less:
      w = NonCentralTCdf(lower, df, delta);
      break;
    default:
      w = NonCentralTCdf(lower, df, delta) + 1 - NonCentralTCdf(tc, df, delta);
      break;
  }
}

// The power of a two-sample t test with groups of n; 0 for an unrecognised
// TestType.
double yPASS::TwoTPower(double n, double d, double sigma, const std::string& testType,
                        double alpha) {
  const double df = n + n - 2;
  const double delta = Div(Div(d, sigma), Pow(Div(2, n), 0.5));
  const Tail tail = TailOf(testType);
  if (tail == Tail::Other) return 0;
  const double tc = CriticalT(*ExcelApp, tail, alpha, df), lower = -tc;
  switch (tail) {
    case Tail::Greater:
      return 1 - NonCentralTCdf(tc, df, delta);
    case Tail::Less:
      return NonCentralTCdf(lower, df, delta);
    default: {
      const double upper = 1 - NonCentralTCdf(tc, df, delta);
      return upper + NonCentralTCdf(lower, df, delta);
    }
  }
}

void yPASS::PASSOneTOutput(std::string obj, std::string SSize, std::string Diff, std::string Power,
                           double dSigma, std::string TestType, double dSLevel,
                           Array<double>& PASSOneTValue) {
  const int objective = pass::Objective(obj);
  pass::WarnTestType(TestType);
  const pass::Lists lists = pass::ReadLists(objective, SSize, Diff, Power);
  if (objective == 0) {
    PASSOneTValue = Array<double>();
    return;
  }
  const double alpha = dSLevel, sigma = dSigma;
  const Tail tail = TailOf(TestType);
  Array<double> result = pass::AllocateRows(lists, objective == 1 ? 4 : 3);
  double w = 0;  // the last power evaluated in the call
  bool guardUsed = false;

  pass::ForEachRow(lists, [&](long row, double outer, double inner) {
    if (objective == 3) {
      const double d = outer, n = inner;
      if (!pass::SignPasses(TestType, d)) {
        pass::MarkInvalid(result, row);
        return;
      }
      result(row, 1) = d;
      result(row, 2) = n;
      if (tail != Tail::Other) {
        OneTPower(n, d, sigma, TestType, alpha, w);
        result(row, 3) = w;
      }
      return;
    }
    if (objective == 1) {
      const double d = outer, p = inner;
      // A difference of 0 has no sample size (a power of 1 fails the call).
      if (!pass::SizeRowValid(p, alpha, d, TestType)) {
        pass::MarkInvalid(result, row);
        return;
      }
      double n = 0;
      auto power = [&](double size) {
        OneTPower(size, d, sigma, TestType, alpha, w);
        return w;
      };
      if (!pass::SearchSize(n, 0.5, p, w, power, sizeTrace_)) {
        pass::MarkInvalid(result, row);
        return;
      }
      result(row, 1) = d;
      result(row, 2) = n;
      result(row, 3) = p;
      result(row, 4) = power(n);
      return;
    }
    const double n = outer, p = inner;
    if (!pass::ValidTarget(p, alpha)) {
      pass::MarkInvalid(result, row);
      return;
    }
    const double sigma2 = Mul(sigma, sigma);
    DifferenceStep s{sigma2, sigma2, true, tail == Tail::Greater || tail == Tail::NotEquals};
    for (long count = 1;; ++count) {
      // The first failure of a trial in the call is passed over once: the
      // search steps on with the last power evaluated.
      bool evaluated = true;
      try {
        OneTPower(n, s.D, sigma, TestType, alpha, w);
      } catch (const Error&) {
        if (guardUsed) throw;
        guardUsed = true;
        evaluated = false;
      }
      if (evaluated && std::fabs(p - w) < 1e-5) break;
      if (evaluated && count > 100) {
        pass::MarkInvalid(result, row);
        return;
      }
      s.Next(w, p);
    }
    result(row, 1) = n;
    result(row, 2) = p;
    result(row, 3) = s.D;
  });
  PASSOneTValue = result;
}

void yPASS::PASSTwoTOutput(std::string obj, std::string SSize, std::string Diff, std::string Power,
                           double dSigma, std::string TestType, double dSLevel,
                           Array<double>& PASSTwoTValue) {
  const int objective = pass::Objective(obj);
  pass::WarnTestType(TestType);
  const pass::Lists lists = pass::ReadLists(objective, SSize, Diff, Power);
  if (objective == 0) {
    PASSTwoTValue = Array<double>();
    return;
  }
  const double alpha = dSLevel, sigma = dSigma;
  const Tail tail = TailOf(TestType);
  Array<double> result = pass::AllocateRows(lists, objective == 1 ? 4 : 3);

  pass::ForEachRow(lists, [&](long row, double outer, double inner) {
    if (objective == 3) {
      const double d = outer, n = inner;
      if (!pass::SignPasses(TestType, d)) {
        pass::MarkInvalid(result, row);
        return;
      }
      result(row, 1) = d;
      result(row, 2) = n;
      result(row, 3) = TwoTPower(n, d, sigma, TestType, alpha);
      return;
    }
    if (objective == 1) {
      const double d = outer, p = inner;
      if (!pass::SizeRowValid(p, alpha, d, TestType)) {
        pass::MarkInvalid(result, row);
        return;
      }
      double n = 0, w = 0;
      auto power = [&](double size) { return TwoTPower(size, d, sigma, TestType, alpha); };
      if (!pass::SearchSize(n, 0.5, p, w, power, sizeTrace_)) {
        pass::MarkInvalid(result, row);
        return;
      }
      result(row, 1) = d;
      result(row, 2) = n;
      result(row, 3) = p;
      result(row, 4) = power(n);
      return;
    }
    const double n = outer, p = inner;
    if (!pass::ValidTarget(p, alpha)) {
      pass::MarkInvalid(result, row);
      return;
    }
    const double sigma2 = Mul(sigma, sigma);
    DifferenceStep s{sigma2, sigma2, true, tail == Tail::Greater || tail == Tail::NotEquals};
    for (long count = 1;; ++count) {
      const double w = TwoTPower(n, s.D, sigma, TestType, alpha);
      if (std::fabs(p - w) < 1e-5) break;
      s.Next(w, p);
      if (count > 500) {
        pass::MarkInvalid(result, row);
        return;
      }
    }
    result(row, 1) = n;
    result(row, 2) = p;
    result(row, 3) = s.D;
  });
  PASSTwoTValue = result;
}

}  // namespace kovex
