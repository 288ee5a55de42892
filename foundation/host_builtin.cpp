// The built-in host: the worksheet functions computed with Boost.Math, with
// the spreadsheet meanings (upper tails for FDist/ChiDist/ChiInv, two-tailed
// TInv, integer parts of degrees of freedom and counts).
#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>

#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/host_linalg.h"
#include "foundation/text.h"

namespace kovex {

namespace bm = boost::math;

namespace {

// Every domain or computation failure in this host ends here, with the host-function error that
// Host::CallApp maps to #NUM!.
[[noreturn]] void Reject(const char* member) {
  throw Error(err::kHostFunction, std::string("Unable to get the ") + member +
                                      " property of the WorksheetFunction class");
}

void Require(bool ok, const char* member) {
  if (!ok) Reject(member);
}

// Runs a Boost computation: any failure or a non-finite result rejects the call.
template <class F>
double Guard(const char* member, F&& f) {
  double r;
  try {
    // Errors already raised inside f, such as Correl's own Reject, pass through unchanged; any
    // other std::exception from Boost becomes a rejection.
    r = f();
  } catch (const Error&) {
    throw;
  } catch (const std::exception&) {
    Reject(member);
  }
  // NaN and infinite results are rejected as well, so no member returns one.
  if (!std::isfinite(r)) Reject(member);
  return r;
}

bool Finite(std::initializer_list<double> xs) {
  for (double x : xs)
    if (!std::isfinite(x)) return false;
  return true;
}

// The numbers of an array, read in place.
std::span<const double> Numbers(const Array<double>& a) {
  // The span reads the array's storage in place and is valid only while that array lives
  // unchanged.
  return {a.data(), static_cast<size_t>(a.size())};
}

class BuiltinHost final : public Host {
 public:
  double NormSDist(double z) override {
    Require(Finite({z}), "NormSDist");
    return Guard("NormSDist", [&] { return bm::cdf(bm::normal(), z); });
  }
  double NormSInv(double p) override {
    // The open interval leaves out 0 and 1, whose quantiles are infinite.
    Require(p > 0 && p < 1, "NormSInv");
    return Guard("NormSInv", [&] { return bm::quantile(bm::normal(), p); });
  }
  double NormDist(double x, double mean, double sd, bool cumulative) override {
    Require(Finite({x, mean, sd}) && sd > 0, "NormDist");
    return Guard("NormDist", [&] {
      bm::normal d(mean, sd);
      return cumulative ? bm::cdf(d, x) : bm::pdf(d, x);
    });
  }
  double NormInv(double p, double mean, double sd) override {
    Require(p > 0 && p < 1 && Finite({mean, sd}) && sd > 0, "NormInv");
    return Guard("NormInv", [&] { return bm::quantile(bm::normal(mean, sd), p); });
  }
  double LogNormDist(double x, double mean, double sd) override {
    Require(Finite({x, mean, sd}) && x > 0 && sd > 0, "LogNormDist");
    // Cumulative only: the lognormal CDF at x is the normal CDF at log x, so x = e with mean 0 and
    // sd 1 gives NormSDist(1).
    return Guard("LogNormDist", [&] { return bm::cdf(bm::normal(mean, sd), std::log(x)); });
  }
  double LogInv(double p, double mean, double sd) override {
    Require(p > 0 && p < 1 && Finite({mean, sd}) && sd > 0, "LogInv");
    return Guard("LogInv", [&] { return std::exp(bm::quantile(bm::normal(mean, sd), p)); });
  }
  double ExponDist(double x, double lambda, bool cumulative) override {
    Require(Finite({x, lambda}) && x >= 0 && lambda > 0, "ExponDist");
    return Guard("ExponDist", [&] {
      // -expm1 keeps small values accurate; for lambda x = 1e-10, computing 1 - exp would lose
      // most digits.
      return cumulative ? -std::expm1(-lambda * x) : lambda * std::exp(-lambda * x);
    });
  }
  double Weibull(double x, double shape, double scale, bool cumulative) override {
    Require(Finite({x, shape, scale}) && x >= 0 && shape > 0 && scale > 0, "Weibull");
    return Guard("Weibull", [&] {
      // With z = (x/scale)^shape, the CDF is 1 - exp(-z) and the density is shape/scale times
      // (x/scale)^(shape-1) times exp(-z).
      double z = std::pow(x / scale, shape);
      if (cumulative) return -std::expm1(-z);
      return shape / scale * std::pow(x / scale, shape - 1) * std::exp(-z);
    });
  }
  double GammaLn(double x) override {
    Require(Finite({x}) && x > 0, "GammaLn");
    return Guard("GammaLn", [&] { return bm::lgamma(x); });
  }
  double GammaInv(double p, double shape, double scale) override {
    // p = 0 is accepted here and gives quantile 0, unlike the normal inverses.
    Require(p >= 0 && p < 1 && Finite({shape, scale}) && shape > 0 && scale > 0, "GammaInv");
    return Guard("GammaInv",
                 [&] { return bm::quantile(bm::gamma_distribution<>(shape, scale), p); });
  }
  double GammaDist(double x, double shape, double scale, bool cumulative) override {
    Require(Finite({x, shape, scale}) && x >= 0 && shape > 0 && scale > 0, "GammaDist");
    return Guard("GammaDist", [&] {
      bm::gamma_distribution<> d(shape, scale);
      return cumulative ? bm::cdf(d, x) : bm::pdf(d, x);
    });
  }
  double TInv(double p, double df) override {
    // Degrees of freedom are truncated before the check, so 2.9 counts as 2, and 0.5 becomes 0 and
    // is rejected.
    df = std::trunc(df);
    Require(p > 0 && p <= 1 && Finite({df}) && df >= 1, "TInv");
    // Two-tailed: the upper-tail quantile at p/2, so TInv(0.05, 10) is the t value with 2.5% above
    // it, about 2.228.
    return Guard("TInv", [&] { return bm::quantile(bm::complement(bm::students_t(df), p / 2)); });
  }
  double TDist(double x, double df, double tails) override {
    df = std::trunc(df);
    tails = std::trunc(tails);
    Require(Finite({x, df}) && x >= 0 && df >= 1 && (tails == 1 || tails == 2), "TDist");
    // The upper tail times the number of tails; a tails value of 1.7 truncates to 1.
    return Guard("TDist", [&] { return tails * bm::cdf(bm::complement(bm::students_t(df), x)); });
  }
  double FDist(double x, double df1, double df2) override {
    df1 = std::trunc(df1);
    df2 = std::trunc(df2);
    Require(Finite({x, df1, df2}) && x >= 0 && df1 >= 1 && df2 >= 1, "FDist");
    // Upper tail, P(F > x), through Boost's complement form.
    return Guard("FDist", [&] { return bm::cdf(bm::complement(bm::fisher_f(df1, df2), x)); });
  }
  double FInv(double p, double df1, double df2) override {
    df1 = std::trunc(df1);
    df2 = std::trunc(df2);
    Require(p > 0 && p <= 1 && Finite({df1, df2}) && df1 >= 1 && df2 >= 1, "FInv");
    // Inverted in double precision throughout (Boost promotes to long double
    // by default): within a few units in the last place and about five times
    // faster, for the callers that need thousands of quantiles per call.
    using InDouble = bm::policies::policy<bm::policies::promote_double<false>>;
    return Guard("FInv", [&] {
      return bm::quantile(bm::complement(bm::fisher_f_distribution<double, InDouble>(df1, df2), p));
    });
  }
  double ChiDist(double x, double df) override {
    df = std::trunc(df);
    Require(Finite({x, df}) && x >= 0 && df >= 1, "ChiDist");
    return Guard("ChiDist", [&] { return bm::cdf(bm::complement(bm::chi_squared(df), x)); });
  }
  double ChiInv(double p, double df) override {
    df = std::trunc(df);
    Require(p > 0 && p <= 1 && Finite({df}) && df >= 1, "ChiInv");
    // Inverts the upper tail, so ChiInv(ChiDist(x, df), df) returns x.
    return Guard("ChiInv", [&] { return bm::quantile(bm::complement(bm::chi_squared(df), p)); });
  }
  double BetaDist(double x, double alpha, double beta, double a, double b) override {
    Require(Finite({x, alpha, beta, a, b}) && alpha > 0 && beta > 0 && a < b && x >= a && x <= b,
            "BetaDist");
    // x is mapped from [a, b] onto [0, 1]; with a = 2, b = 4 and x = 3 the standard beta CDF is
    // read at 0.5. Only the cumulative form exists.
    return Guard("BetaDist",
                 [&] { return bm::cdf(bm::beta_distribution<>(alpha, beta), (x - a) / (b - a)); });
  }
  double BetaInv(double p, double alpha, double beta, double a, double b) override {
    Require(p > 0 && p <= 1 && Finite({alpha, beta, a, b}) && alpha > 0 && beta > 0 && a < b,
            "BetaInv");
    return Guard("BetaInv", [&] {
      // The standard quantile is stretched back onto [a, b].
      return a + (b - a) * bm::quantile(bm::beta_distribution<>(alpha, beta), p);
    });
  }
  double BinomDist(double k, double n, double p, bool cumulative) override {
    k = std::trunc(k);
    n = std::trunc(n);
    // k and n are truncated first, so BinomDist(2.7, 5, p, ...) evaluates k = 2.
    Require(Finite({k, n, p}) && n >= 0 && k >= 0 && k <= n && p >= 0 && p <= 1, "BinomDist");
    return Guard("BinomDist", [&] {
      bm::binomial d(n, p);
      return cumulative ? bm::cdf(d, k) : bm::pdf(d, k);
    });
  }
  double Poisson(double k, double mean, bool cumulative) override {
    k = std::trunc(k);
    Require(Finite({k, mean}) && k >= 0 && mean >= 0, "Poisson");
    // Mean 0 is answered directly rather than passed to Boost: all mass sits at 0, so the
    // cumulative value is 1 for every k and the mass is 1 only at k = 0.
    if (mean == 0) return cumulative || k == 0 ? 1.0 : 0.0;
    return Guard("Poisson", [&] {
      bm::poisson_distribution<> d(mean);
      return cumulative ? bm::cdf(d, k) : bm::pdf(d, k);
    });
  }
  double HypGeomDist(double k, double sample, double successes, double population) override {
    k = std::trunc(k);
    sample = std::trunc(sample);
    successes = std::trunc(successes);
    population = std::trunc(population);
    // k must also reach sample - (population - successes), the fewest successes any sample can
    // hold; for population 10, successes 8 and sample 5 that requires k of 3 or more. The 2^32
    // bound applies before the unsigned casts.
    Require(Finite({k, sample, successes, population}) && population > 0 && sample > 0 &&
                sample <= population && successes > 0 && successes <= population && k >= 0 &&
                k <= std::min(sample, successes) && k >= sample - population + successes &&
                population < 4294967296.0,
            "HypGeomDist");
    return Guard("HypGeomDist", [&] {
      bm::hypergeometric_distribution<> d(static_cast<unsigned>(successes),
                                          static_cast<unsigned>(sample),
                                          static_cast<unsigned>(population));
      // Probability mass only; there is no cumulative form.
      return bm::pdf(d, static_cast<unsigned>(k));
    });
  }

  double Ceiling(double x, double w) override {
    Require(Finite({x, w}), "Ceiling");
    // Zero answers 0 before the sign check, so Ceiling(0, 0) and Ceiling(0, -1) both give 0.
    if (x == 0) return 0.0;
    Require(w != 0 && (x > 0) == (w > 0), "Ceiling");
    // The quotient is read to 15 significant digits, so that 0.30000000000000004
    // over 0.1 counts as a whole 3. Rounds away from zero.
    double q = Round15(std::fabs(x) / std::fabs(w));
    // Rounds away from zero: for Ceiling(-2.5, -1), q = 2.5, ceil gives 3, and copysign gives -3;
    // the outer Round15 removes the product's rounding noise.
    return Guard("Ceiling", [&] { return Round15(std::copysign(std::ceil(q) * std::fabs(w), x)); });
  }
  double RoundUp(double x, double digits) override {
    digits = std::trunc(digits);
    // The ±300 limit keeps 10^digits finite.
    Require(Finite({x, digits}) && std::fabs(digits) <= 300, "RoundUp");
    return Guard("RoundUp", [&] {
      double scale = std::pow(10.0, digits);
      double q = Round15(std::fabs(x) * scale);
      // For RoundUp(-3.141, 2): scale is 100, q is 314.1, ceil gives 315, r is 3.15 and the result
      // is -3.15; negative digits work the same way, so RoundUp(123, -1) gives 130.
      double r = std::ceil(q) / scale;
      return Round15(x < 0 ? -r : r);
    });
  }
  double Pi() override { return 3.14159265358979323846; }
  double Gcd(const std::vector<double>& values) override {
    Require(!values.empty(), "Gcd");
    long long g = 0;
    for (double v : values) {
      // Values must lie below 2^53, where doubles still hold every integer, and fractions are
      // truncated.
      Require(std::isfinite(v) && v >= 0 && v < 9007199254740992.0, "Gcd");
      // std::gcd(0, v) is v, so starting at 0 takes the first value; Gcd(12.7, 18) is gcd(12, 18)
      // = 6.
      g = std::gcd(g, static_cast<long long>(std::trunc(v)));
    }
    return static_cast<double>(g);
  }

  double Max(const Array<double>& a) override {
    // An empty list, as when every argument was text, answers 0.
    if (a.empty()) return 0.0;
    double m = a.data()[0];
    for (double v : a)
      m = v > m ? v : m;
    return m;
  }
  double Min(const Array<double>& a) override {
    if (a.empty()) return 0.0;
    double m = a.data()[0];
    for (double v : a)
      m = v < m ? v : m;
    return m;
  }
  double Sum(const Array<double>& a) override {
    double s = 0;
    for (double v : a)
      s += v;
    Require(std::isfinite(s), "Sum");
    return s;
  }
  double Average(const Array<double>& a) override {
    // An empty list is rejected instead of dividing by zero.
    Require(!a.empty(), "Average");
    return Guard("Average", [&] { return Sum(a) / static_cast<double>(a.size()); });
  }
  double Correl(const Array<double>& a, const Array<double>& b) override {
    Require(a.size() == b.size() && a.size() > 0, "Correl");
    double r = Guard("Correl", [&] {
      auto x = Numbers(a), y = Numbers(b);
      double n = static_cast<double>(x.size()), mx = 0, my = 0;
      for (size_t i = 0; i < x.size(); ++i)
        mx += x[i], my += y[i];
      mx /= n;
      my /= n;
      double sxy = 0, sxx = 0, syy = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
      }
      // A constant series has no correlation; this Reject runs inside Guard and passes through it
      // unchanged.
      if (sxx == 0 || syy == 0) Reject("Correl");
      return sxy / std::sqrt(sxx * syy);
    });
    return r;
  }
  double Slope(const Array<double>& y, const Array<double>& x) override {
    // LineFit returns the pair (slope, intercept).
    return LineFit(y, x, "Slope").first;
  }
  double Intercept(const Array<double>& y, const Array<double>& x) override {
    return LineFit(y, x, "Intercept").second;
  }
  VArray LinEst(const Array<double>& known_y, const Array<double>& known_x, bool constant,
                bool stats) override;
  Array<double> MInverse(const Array<double>& m) override {
    // Square n x n, or a single element treated as 1 x 1.
    Require(m.IsDimmed() && m.size() > 0 &&
                (m.Rank() == 2 ? m.Extent(1) == m.Extent(2) : m.size() == 1),
            "MInverse");
    long n = m.Rank() == 2 ? m.Extent(1) : 1;
    std::vector<double> a(m.begin(), m.end());  // column-major n x n
    std::vector<double> inv;
    if (!InvertColumnMajor(a, n, inv)) Reject("MInverse");
    // Dimensioned 1..n by 1..n and filled in the same column-major order as the input.
    Array<double> r(1, n, 1, n);
    for (long k = 0; k < n * n; ++k) {
      if (!std::isfinite(inv[static_cast<size_t>(k)])) Reject("MInverse");
      r.data()[k] = inv[static_cast<size_t>(k)];
    }
    return r;
  }

 private:
  std::pair<double, double> LineFit(const Array<double>& ya, const Array<double>& xa,
                                    const char* member) {
    Require(ya.size() == xa.size() && ya.size() > 0, member);
    auto y = Numbers(ya), x = Numbers(xa);
    double n = static_cast<double>(x.size()), mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i)
      mx += x[i], my += y[i];
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      sxy += (x[i] - mx) * (y[i] - my);
      sxx += (x[i] - mx) * (x[i] - mx);
    }
    // All-equal x values give sxx = 0 and are rejected.
    Require(sxx != 0 && std::isfinite(sxx) && std::isfinite(sxy), member);
    double b = sxy / sxx;
    // For x = 1, 2, 3 and y = 2, 4, 6: mx is 2, my is 4, sxy is 4, sxx is 2, so the slope b is 2
    // and the intercept a is 0.
    double a = my - b * mx;
    Require(std::isfinite(a) && std::isfinite(b), member);
    return {b, a};
  }
};

VArray BuiltinHost::LinEst(const Array<double>& known_y, const Array<double>& known_x,
                           bool constant, bool stats) {
  const char* kName = "LinEst";
  Require(known_y.IsDimmed() && known_x.IsDimmed() && known_y.size() > 0, kName);
  long n = known_y.size();
  // The x's: a single column of n values, or an n x k matrix of columns.
  long k;
  // known_x counts as k columns only when its first extent equals n; anything else must hold
  // exactly n values and counts as one column.
  if (known_x.Rank() == 2 && known_x.Extent(1) == n) {
    k = known_x.Extent(2);
  } else {
    Require(known_x.size() == n, kName);
    k = 1;
  }
  long p = k + (constant ? 1 : 0);
  // There must be at least as many observations as coefficients.
  Require(n >= p && p > 0, kName);
  // Design matrix, column-major, constant column last.
  std::vector<double> X(static_cast<size_t>(n * p));
  for (long j = 0; j < k; ++j)
    for (long i = 0; i < n; ++i)
      X[static_cast<size_t>(j * n + i)] = known_x.data()[j * n + i];
  if (constant)
    for (long i = 0; i < n; ++i)
      X[static_cast<size_t>(k * n + i)] = 1.0;
  std::vector<double> y(known_y.begin(), known_y.end());
  std::vector<double> beta, cov;
  double sse;
  if (!LeastSquaresColumnMajor(X, n, p, y, beta, cov, sse)) Reject(kName);

  long rows = stats ? 5 : 1;
  VArray r(1, rows, 1, k + 1);
  // Unwritten cells keep #N/A; with stats, rows 3 to 5 fill only their first two columns.
  r.Fill(Variant(ErrorValue{kErrNA}));
  // Coefficients in reverse order of the x columns, constant last.
  for (long j = 0; j < k; ++j)
    r(1, k - j) = Variant(beta[static_cast<size_t>(j)]);
  r(1, k + 1) = Variant(constant ? beta[static_cast<size_t>(k)] : 0.0);
  if (!stats) return r;
  double dfe = static_cast<double>(n - p);
  // When there are as many coefficients as observations, dfe is 0 and mse is taken as 0, so every
  // standard error comes out 0.
  double mse = dfe > 0 ? sse / dfe : 0.0;
  for (long j = 0; j < p; ++j) {
    // The standard error is sqrt(diag((X'X)^-1) times mse); the max keeps small negative rounding
    // out of the square root.
    double se = std::sqrt(std::max(0.0, cov[static_cast<size_t>(j * p + j)] * mse));
    if (j < k)
      r(2, k - j) = Variant(se);
    else
      r(2, k + 1) = Variant(se);
  }
  double my = 0;
  for (double v : y)
    my += v;
  my /= static_cast<double>(n);
  double sst = 0;
  for (double v : y)
    sst += constant ? (v - my) * (v - my) : v * v;
  double ssr = sst - sse;
  // Row 3 holds R² and the standard error of y, with an sst of zero reporting R² as 1; row 4 holds
  // F and dfe, and row 5 holds ssr and sse.
  r(3, 1) = Variant(sst > 0 ? ssr / sst : 1.0);
  r(3, 2) = Variant(std::sqrt(mse));
  double dfr = static_cast<double>(k);
  // F is written only when dfe and sse are both positive; otherwise the cell keeps #N/A.
  if (dfe > 0 && sse > 0) r(4, 1) = Variant(ssr / dfr / mse);
  r(4, 2) = Variant(dfe);
  r(5, 1) = Variant(ssr);
  r(5, 2) = Variant(sse);
  return r;
}

}  // namespace

std::shared_ptr<Host> MakeBuiltinHost() {
  return std::make_shared<BuiltinHost>();
}

}  // namespace kovex
