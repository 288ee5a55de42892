/*
 * Checks the mean, standard-deviation and median confidence bounds in three ways. They are
 * compared with fixed reference values, run through median-interval edge cases, and checked for
 * error codes reaching the caller through ErrorOf. The last test installs a host whose chi-square
 * inverse always raises, using SetRunningHost. It then checks that the standard-deviation bounds
 * switch to a normal approximation of the chi-square quantiles. The previous host is put back
 * before any expectation is checked.
 */
#include "foundation/confidence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/host.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

struct CiCase {
  const char* name;
  std::vector<double> data;
  double CL;
  // Expected bounds in order: mean, standard deviation, then median, each as lower and upper. They
  // are compared to within 1e-9.
  double mean_lo, mean_hi, sd_lo, sd_hi, med_lo, med_hi;  // confidence_ref.R
};

TEST(ConfidenceBounds, AgreeWithR) {
  const std::vector<double> drug2 = {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};
  std::vector<double> one_to_25;
  // Filled from 25 down to 1, so the median bounds only match if the function orders the values
  // itself.
  for (int i = 25; i >= 1; --i)
    one_to_25.push_back(i);  // unsorted on purpose
  const CiCase cases[] = {
      {"2,4,4,4,5,5,7,9",
       {2, 4, 4, 4, 5, 5, 7, 9},
       95,
       3.2125120817637907,
       6.7874879182362102,
       1.4136497930964342,
       4.3515947728928337,
       3.8712871287128716,
       7.1287128712871279},
      {"1..10",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       95,
       3.3341494103318308,
       7.6658505896681692,
       2.0825245072743304,
       5.5273093155493740,
       2.6576576576576585,
       8.3423423423423415},
      {"sleep drug 2 at 90", drug2, 90, 1.16933403501692035, 3.49066596498307957,
       1.46033409531774216, 3.29409476346683983, 0.77971014492753632, 4.40579710144927628},
      {"25..1", one_to_25, 95, 9.9620235752238795, 16.0379764247761223, 5.7467412028593037,
       10.2386027267453503, 8.1981206173092858, 17.8018793826907142},
  };
  for (const CiCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built with the default lower bound, so the data sits at index 1 onward.
    const Array<double> a = Array<double>::From(c.data);
    EXPECT_NEAR(GetMeanCILower(a, c.CL), c.mean_lo, 1e-9);
    EXPECT_NEAR(GetMeanCIUpper(a, c.CL), c.mean_hi, 1e-9);
    EXPECT_NEAR(GetSDCILower(a, c.CL), c.sd_lo, 1e-9);
    EXPECT_NEAR(GetSDCIUpper(a, c.CL), c.sd_hi, 1e-9);
    double lo = 0, hi = 0;
    // The median interval comes back through the two reference arguments instead of a return
    // value.
    GetMedianCI(a, c.CL, lo, hi);
    EXPECT_NEAR(lo, c.med_lo, 1e-9);
    EXPECT_NEAR(hi, c.med_hi, 1e-9);
  }
}

TEST(ConfidenceBounds, MedianIntervalEdges) {
  struct Case {
    std::vector<double> data;
    double CL, lo, hi;
  } cases[] = {
      {{20, 10}, 95, 10, 20},                               // coverage 0.5 < 0.95: x(1), x(2)
      {{3, 1, 2}, 95, 1, 3},                                // coverage 0.75: the range
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 50, 4.48, 6.52},    // narrowest reaching interval
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 97.8515625, 2, 9},  // coverage exactly CL: no interpolation
      {{5, 5, 5, 5, 5, 5}, 95, 5, 5},                       // constant column
  };
  for (const Case& c : cases) {
    double lo = -1, hi = -1;
    GetMedianCI(Array<double>::From(c.data), c.CL, lo, hi);
    EXPECT_NEAR(lo, c.lo, 1e-9) << c.CL;
    EXPECT_NEAR(hi, c.hi, 1e-9) << c.CL;
  }
  // The column itself is not reordered.
  Array<double> a = Array<double>::Of({3, 1, 2});
  double lo = 0, hi = 0;
  GetMedianCI(a, 95, lo, hi);
  // The median bounds must be found on a copy or an index, never by sorting the caller's column in
  // place.
  EXPECT_EQ(a, Array<double>::Of({3, 1, 2}));
  // Selection (one-based column) and the full sort (zero-based column) give
  // the same bounds on a shuffled column with ties.
  std::vector<double> v;
  for (int i = 0; i < 257; ++i)
    v.push_back(static_cast<double>((i * 37) % 101) / 4);
  for (double CL : {50.0, 90.0, 95.0, 99.9}) {
    double l1, h1, l0, h0;
    GetMedianCI(Array<double>::From(v), CL, l1, h1);
    // Lower bound 0 puts the same values at indices 0..256, exercising the other code path.
    GetMedianCI(Array<double>::From(v, 0), CL, l0, h0);
    EXPECT_EQ(l1, l0);
    EXPECT_EQ(h1, h0);
  }
}

TEST(ConfidenceBounds, FailuresReachTheCaller) {
  const Array<double> one = Array<double>::Of({4});
  // A single value leaves no degree of freedom for the t quantile.
  EXPECT_EQ(ErrorOf([&] { GetMeanCILower(one, 95); }), 1004);  // TInv with no degree of freedom
  EXPECT_EQ(ErrorOf([&] { GetSDCIUpper(one, 95); }), 6);       // 0 / 0
  double lo = 7, hi = 8;
  EXPECT_EQ(ErrorOf([&] { GetMedianCI(one, 95, lo, hi); }), 1004);  // BinomDist(-1, ...)
  // A failing GetMedianCI must leave both output arguments as they were.
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 8);

  // none has bounds 1..0 and holds no element; undimmed was never given bounds. Both must raise
  // some error.
  const Array<double> none(1, 0), undimmed;
  EXPECT_NE(ErrorOf([&] { GetMeanCIUpper(none, 95); }), 0);
  EXPECT_NE(ErrorOf([&] { GetMedianCI(none, 95, lo, hi); }), 0);
  EXPECT_NE(ErrorOf([&] { GetMeanCILower(undimmed, 95); }), 0);
  EXPECT_NE(ErrorOf([&] { GetSDCILower(undimmed, 95); }), 0);
  EXPECT_NE(ErrorOf([&] { GetMedianCI(undimmed, 95, lo, hi); }), 0);

  const Array<double> a = Array<double>::Of({1, 2, 3, 4});
  // A CL of 100 fails in the same way as the single-value mean case.
  EXPECT_EQ(ErrorOf([&] { GetMeanCILower(a, 100); }), 1004);
  {
    HostWithdrawn no_host;
    // Inside this block every bound function is expected to fail with the same code while
    // HostWithdrawn is in scope.
    EXPECT_EQ(ErrorOf([&] { GetMeanCILower(a, 95); }), 429);
    EXPECT_EQ(ErrorOf([&] { GetSDCILower(a, 95); }), 429);
    EXPECT_EQ(ErrorOf([&] { GetMedianCI(a, 95, lo, hi); }), 429);
  }
}

// The built-in host with a chi-square inverse that always fails.
class NoChiInvHost : public Host {
 public:
  // Created once per object; every override except ChiInv forwards to it unchanged.
  std::shared_ptr<Host> b = MakeBuiltinHost();
  double NormSDist(double z) override { return b->NormSDist(z); }
  double NormSInv(double p) override { return b->NormSInv(p); }
  double NormDist(double x, double m, double s, bool c) override { return b->NormDist(x, m, s, c); }
  double NormInv(double p, double m, double s) override { return b->NormInv(p, m, s); }
  double LogNormDist(double x, double m, double s) override { return b->LogNormDist(x, m, s); }
  double LogInv(double p, double m, double s) override { return b->LogInv(p, m, s); }
  double ExponDist(double x, double l, bool c) override { return b->ExponDist(x, l, c); }
  double Weibull(double x, double k, double s, bool c) override { return b->Weibull(x, k, s, c); }
  double GammaLn(double x) override { return b->GammaLn(x); }
  double GammaInv(double p, double k, double s) override { return b->GammaInv(p, k, s); }
  double GammaDist(double x, double k, double s, bool c) override {
    return b->GammaDist(x, k, s, c);
  }
  double TInv(double p, double df) override { return b->TInv(p, df); }
  double TDist(double x, double df, double t) override { return b->TDist(x, df, t); }
  double FDist(double x, double d1, double d2) override { return b->FDist(x, d1, d2); }
  double FInv(double p, double d1, double d2) override { return b->FInv(p, d1, d2); }
  double ChiDist(double x, double df) override { return b->ChiDist(x, df); }
  // Always raises, so any use of the chi-square inverse sees a host failure.
  double ChiInv(double, double) override { Raise(err::kHostFunction); }
  double BetaDist(double x, double al, double be, double lo, double hi) override {
    return b->BetaDist(x, al, be, lo, hi);
  }
  double BetaInv(double p, double al, double be, double lo, double hi) override {
    return b->BetaInv(p, al, be, lo, hi);
  }
  double BinomDist(double k, double n, double p, bool c) override {
    return b->BinomDist(k, n, p, c);
  }
  double Poisson(double k, double m, bool c) override { return b->Poisson(k, m, c); }
  double HypGeomDist(double k, double s, double m, double n) override {
    return b->HypGeomDist(k, s, m, n);
  }
  double Ceiling(double x, double s) override { return b->Ceiling(x, s); }
  double RoundUp(double x, double d) override { return b->RoundUp(x, d); }
  double Pi() override { return b->Pi(); }
  double Gcd(const std::vector<double>& v) override { return b->Gcd(v); }
  double Max(const Array<double>& a) override { return b->Max(a); }
  double Min(const Array<double>& a) override { return b->Min(a); }
  double Sum(const Array<double>& a) override { return b->Sum(a); }
  double Average(const Array<double>& a) override { return b->Average(a); }
  double Correl(const Array<double>& x, const Array<double>& y) override { return b->Correl(x, y); }
  double Intercept(const Array<double>& y, const Array<double>& x) override {
    return b->Intercept(y, x);
  }
  double Slope(const Array<double>& y, const Array<double>& x) override { return b->Slope(y, x); }
  VArray LinEst(const Array<double>& y, const Array<double>& x, bool c, bool s) override {
    return b->LinEst(y, x, c, s);
  }
  Array<double> MInverse(const Array<double>& m) override { return b->MInverse(m); }
};

TEST(ConfidenceBounds, FailingChiInvFallsBackToTheNormalApproximation) {
  // 1..25: df 24, df * s^2 = 1300; q = 24 +/- 48^0.5 * 1.959963984540054.
  Array<double> a(1, 25);
  for (long i = 1; i <= 25; ++i)
    a(i) = static_cast<double>(i);
  const Array<double> small = Array<double>::Of({2, 4, 4, 4, 5, 5, 7, 9});
  // Keeps the host that was running so it can be reinstated at the end.
  auto saved = SetRunningHost(std::make_shared<NoChiInvHost>());
  double lo = GetSDCILower(a, 95), hi = GetSDCIUpper(a, 95);
  // With df 7 the approximation of the lower quantile is negative: no bound.
  int small_upper = ErrorOf([&] { GetSDCIUpper(small, 95); });
  // Restored before the expectations so the swapped host does not outlive the calls it was meant
  // for.
  SetRunningHost(saved);
  // The lower bound is sqrt(1300 / (24 + 6.928 * 1.96)) ≈ sqrt(1300 / 37.58) ≈ 5.88. The upper
  // bound uses 24 - 13.58 ≈ 10.42, giving about 11.17.
  EXPECT_NEAR(lo, std::sqrt(1300 / (24 + std::sqrt(48.0) * 1.959963984540054)), 1e-12);
  EXPECT_NEAR(hi, std::sqrt(1300 / (24 - std::sqrt(48.0) * 1.959963984540054)), 1e-12);
  EXPECT_EQ(small_upper, 5);
}

}  // namespace
}  // namespace kovex
