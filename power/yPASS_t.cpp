// The noncentral t distribution and the one- and two-sample t requests.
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

  if (A + B < 1e-10) return t >= 0 ? 1.0 : 0.0;
  if (2 - (A + B) < 1e-10) {
    step(result, [&] { return host.NormSDist(-delta); });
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

  // S is twice the upper tail at tt.
  const double v = t >= 0 ? 1 - S / 2 : S / 2;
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
