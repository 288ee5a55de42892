// The noncentral F distribution and the one-way analysis-of-variance request.
#include <cmath>
#include <cstdint>
#include <exception>

#include "foundation/arith.h"
#include "foundation/text.h"
#include "power/noncentral_far.h"
#include "power/pass_grid.h"
#include "power/yPASS.h"

namespace kovex {
namespace {

// A far bound on the terms of one pass of the series (see yPASS_t.cpp).
constexpr long kSeriesLimit = 10000000;

// FDist, BetaDist and GammaLn are taken from the application object here:
// where the worksheet function would refuse its arguments it answers an
// error value, and the arithmetic on that value is a type mismatch.
template <class F>
double AppValue(F&& f) {
  try {
    return f();
  } catch (const Error& e) {
    if (e.number() == err::kHostFunction) Raise(err::kTypeMismatch);
    throw;
  }
}

}  // namespace

bool yPASS::SeriesConverged(const double& term, const double& sum) {
  return term < 1e-6 * sum || sum < 1e-20;
}

double yPASS::NonCentralFCdf(const double& f, const double& df1, const double& df2,
                             const double& lambda) {
  if (f <= 0) return 0;
  Host& host = *ExcelApp;
  if (lambda < 1e-10) return 1 - AppValue([&] { return host.FDist(f, df1, df2); });

  // The Poisson(theta) mixture of I_x(a + k, b), summed from the peak weight
  // k0 downwards and then upwards; each beta value comes from its neighbour
  // through the beta term T(s) = I_x(s, b) - I_x(s + 1, b).
  const double a = df1 / 2, b = df2 / 2, theta = lambda / 2;
  // Beyond the series' reach the probability comes from its integral.
  if (theta > kSeriesReach && df1 >= 1 && df2 > 0 && std::isfinite(lambda) && std::isfinite(df2)) {
    try {
      return NonCentralFLowerFar(f, df1, df2, lambda);
    } catch (const std::exception&) {
      Raise(err::kOverflow);
    }
  }
  int32_t k0 = CLng(theta);
  if (k0 == 0) k0 = 1;
  const double pk0 =
      Exp(k0 * Log(theta) - theta - AppValue([&] { return host.GammaLn(k0 + 1.0); }));
  // The smaller of x and its complement is computed directly.
  const double fdf1 = Mul(f, df1);
  double y = Div(df2, Add(fdf1, df2)), x;
  if (y <= 0.5) {
    x = 1 - y;
  } else {
    x = Div(fdf1, Add(fdf1, df2));
    y = 1 - x;
  }
  const double ik0 = AppValue([&] { return host.BetaDist(x, a + k0, b); });
  double sum = Finite(pk0 * ik0);
  const double logX = Log(x), logY = Log(y);
  auto gammaLn = [&](double z) { return AppValue([&] { return host.GammaLn(z); }); };

  // Downward pass: k0 - 1 down to 0 at most.
  double t =
      Exp(gammaLn(a + k0 + b) - gammaLn(a + k0 + 1) - gammaLn(b) + (a + k0) * logX + b * logY);
  double P = pk0, I = ik0;
  long k = k0;
  for (long n = 0;; ++n) {
    const double term = P * I;
    if (SeriesConverged(term, sum) || k <= 0) break;
    if (n >= kSeriesLimit) Raise(err::kOverflow);
    P = Div(Mul(P, k), theta);
    t = Div(Mul(t, a + k), Mul(a + b + k - 1, x));
    I = Add(I, t);
    k = k - 1;
    sum = Add(sum, Mul(P, I));
  }

  // Upward pass: at least one term.
  t = Exp(gammaLn(a + k0 - 1 + b) - gammaLn(a + k0) - gammaLn(b) + (a + k0 - 1) * logX + b * logY);
  P = pk0;
  I = ik0;
  int64_t kk = int64_t{k0} + 1;
  double s = a + k0, term = 0;
  for (long n = 0;; ++n) {
    if (n >= kSeriesLimit) Raise(err::kOverflow);
    P = Div(Mul(P, theta), static_cast<double>(kk));
    s = s + 1;
    t = Div(Mul(t, Mul(s + b - 2, x)), s - 1);
    I = Finite(I - t);
    sum = Add(sum, Mul(P, I));
    term = P * I;
    ++kk;
    if (SeriesConverged(term, sum)) break;
  }
  return sum;
}

void yPASS::PASSOneANOVAOutput(std::string obj, std::string SSize, std::string Diff,
                               std::string Power, double dSigma, double dSLevel, double dNumLevel,
                               Array<double>& PASSOneANOVAValue) {
  const int objective = pass::Objective(obj);
  const pass::Lists lists = pass::ReadLists(objective, SSize, Diff, Power);
  if (objective == 0) {
    PASSOneANOVAValue = Array<double>();
    return;
  }
  const double alpha = dSLevel, sigma = dSigma, k = dNumLevel;
  const double df1 = k - 1;
  // S: the squared deviations from the grand mean of two level means D / 2
  // above and below it.
  auto sumOfSquares = [](double D) {
    const double half = D / 2;
    return Mul(2, Mul(half, half));
  };
  auto noncentrality = [&](double n, double S) { return Div(Mul(n, S), Mul(sigma, sigma)); };
  // The power for n per level and S, at the central F's critical value.
  auto powerOf = [&](double n, double S) {
    const double df2 = Mul(n - 1, k);
    const double lambda = noncentrality(n, S);
    const double fc = ExcelApp->FInv(alpha, df1, df2);
    return 1 - NonCentralFCdf(fc, df1, df2, lambda);
  };
  Array<double> result = pass::AllocateRows(lists, objective == 1 ? 5 : 4);

  pass::ForEachRow(lists, [&](long row, double outer, double inner) {
    if (objective == 3) {
      const double D = outer, n = inner, S = sumOfSquares(D);
      result(row, 1) = S;
      result(row, 2) = n;
      result(row, 3) = powerOf(n, S);
      result(row, 4) = D;
      return;
    }
    if (objective == 1) {
      const double D = outer, p = inner, S = sumOfSquares(D);
      // A difference of 0 has no sample size (a power of 1 fails the call).
      if (!pass::ValidTarget(p, alpha, D != 0)) {
        pass::MarkInvalid(result, row);
        return;
      }
      double n = 0, w = 0;
      auto search = [&](double size) { return powerOf(size, S); };
      if (!pass::SearchSize(n, 1, p, w, search, sizeTrace_)) {
        pass::MarkInvalid(result, row);
        return;
      }
      result(row, 1) = S;
      result(row, 2) = n;
      result(row, 3) = p;
      result(row, 4) = powerOf(n, S);
      result(row, 5) = D;
      return;
    }
    const double n = outer, p = inner;
    if (!pass::ValidTarget(p, alpha)) {
      pass::MarkInvalid(result, row);
      return;
    }
    const double df2 = Mul(n - 1, k);
    const double fc = ExcelApp->FInv(alpha, df1, df2);
    const double sigma2 = Mul(sigma, sigma);
    double D = sigma2, h = sigma2;
    bool tooSmall = true;
    for (long count = 1;; ++count) {
      // A row that the search does not settle within its allowance has no
      // answer; the other rows stand.
      if (count > anovaEvaluationLimit_) {
        pass::MarkInvalid(result, row);
        return;
      }
      const double lambda = noncentrality(n, Mul(D, D) / 2);
      const double w = 1 - NonCentralFCdf(fc, df1, df2, lambda);
      if (std::fabs(p - w) < 1e-6) break;
      if (w < p) {
        h = tooSmall ? Mul(2, h) : h / 2;
        D = Add(D, h);
        tooSmall = true;
      }
      if (w > p) {
        h = h / 2;
        D = Finite(D - h);
        tooSmall = false;
      }
    }
    result(row, 1) = n;
    result(row, 2) = p;
    result(row, 3) = sumOfSquares(D);
    result(row, 4) = D;
  });
  PASSOneANOVAValue = result;
}

}  // namespace kovex
