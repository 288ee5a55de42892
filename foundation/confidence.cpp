#include "foundation/confidence.h"

#include <cmath>
#include <memory>

#include "foundation/arith.h"
#include "foundation/host.h"
#include "foundation/resume.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"

namespace kovex {

namespace {

// mean + sign * t * s / n^0.5.
double MeanBound(const Array<double>& a, double CL, double sign) {
  std::shared_ptr<Host> host = AttachHost();
  double n = GetCount(a);
  double mean = GetMean(a);
  double s = GetStdDev(a);
  double alpha = 1 - CL / 100;
  double t = host->TInv(alpha, n - 1);
  return Add(mean, sign * Mul(t, Div(s, Sqrt(n))));
}

// tail is the right-tail probability of the chi-square quantile divided by.
double SDBound(const Array<double>& a, double CL, bool upper) {
  std::shared_ptr<Host> host = AttachHost();
  double df = 0, a2 = 0, q = 0;
  // The quantile steps are skipped where they fail; q keeps its preset.
  Resume([&] { df = GetCount(a) - 1.0; });
  Resume([&] { a2 = upper ? 1 - (1 - CL / 100) / 2 : (1 - CL / 100) / 2; });
  ResumeAssign(q, [&] { return Add(df, Mul(Sqrt(2 * df), host->NormSInv(1 - a2))); });
  ResumeAssign(q, [&] { return host->ChiInv(a2, df); });
  return Sqrt(Div(Mul(df, GetVariance(a)), q));
}

}  // namespace

double GetMeanCILower(const Array<double>& a, double CL) {
  return MeanBound(a, CL, -1);
}

double GetMeanCIUpper(const Array<double>& a, double CL) {
  return MeanBound(a, CL, +1);
}

double GetSDCILower(const Array<double>& a, double CL) {
  return SDBound(a, CL, false);
}

double GetSDCIUpper(const Array<double>& a, double CL) {
  return SDBound(a, CL, true);
}

void GetMedianCI(const Array<double>& a, double CL, double& lower, double& upper) {
  OrderStatistics x(a);
  GetMedianCI(x, CL, lower, upper);
}

void GetMedianCI(OrderStatistics& x, double CL, double& lower, double& upper) {
  std::shared_ptr<Host> host = AttachHost();
  double c = CL / 100;
  const long n = x.Count();
  const long base = x.LBound() - 1;  // x(k) is the k-th smallest value
  auto X = [&](long k) { return x(base + k); };
  auto B = [&](long k) { return host->BinomDist(static_cast<double>(k), n, 0.5, true); };

  const long m = n % 2 == 0 ? n / 2 : (n + 1) / 2;
  long d = 0;
  double gd = 0, gd1 = 0;
  double b1 = 0, b2 = 0;
  for (long k = m; k >= 1; --k) {
    // Coverage of [x(k), x(n-k+1)] and of the next narrower interval. The
    // latter's two probabilities are those of the previous pass (same values
    // as calling the host again).
    double w1 = B(n - k), w2 = B(k - 1);
    double b3 = k == m ? B(n - k - 1) : b1, b4 = k == m ? B(k) : b2;
    b1 = w1;
    b2 = w2;
    double g = b1 - b2, g1 = b3 - b4;
    if (k == 1 && g < c) {
      lower = X(1);
      upper = X(n);
      return;
    }
    if (g >= c && g1 <= c) {
      d = k;
      gd = g;
      gd1 = g1;
      break;
    }
  }
  if (d == 0) Raise(err::kInvalidArgument);  // only for a level outside (0, 100)
  double I = Div(gd - c, gd - gd1);
  double lambda = Div((n - d) * I, d + (n - 2 * d) * I);
  double lo = Add((1 - lambda) * X(d), lambda * X(d + 1));
  double hi = Add(lambda * X(n - d), (1 - lambda) * X(n - d + 1));
  lower = lo;
  upper = hi;
}

}  // namespace kovex
