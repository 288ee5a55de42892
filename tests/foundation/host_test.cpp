/*
 * Checks the attached host's numeric services. Typed statistical calls are compared with reference
 * values, domain violations must raise error 1004, calls by name must match the typed calls,
 * application calls must answer an error value instead of raising, and line fits and the matrix
 * inverse are checked against hand-worked sums. Each test takes its host from AttachHost. The
 * registry test shows that while a HostWithdrawn object lives, AttachHost raises 429 and
 * HostRunning is false. The message test silences echo and clears the store before checking order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/host.h"
#include "foundation/variant.h"

namespace kovex {
namespace {

// One reference check: a label printed on failure, a call on the host, and the expected result.
struct Case {
  const char* name;
  std::function<double(Host&)> f;
  double expected;
};

TEST(BuiltinHost, AgreesWithReferenceValues) {
  auto h = AttachHost();
  const Case cases[] = {
      {"NormSInv", [](Host& x) { return x.NormSInv(0.975); }, 1.95996398454005},
      {"NormSDist", [](Host& x) { return x.NormSDist(-1.5); }, 0.0668072012688581},
      {"TInv", [](Host& x) { return x.TInv(0.05, 10); }, 2.22813885198627},
      {"TDist2", [](Host& x) { return x.TDist(2, 10, 2); }, 0.0733880347707404},
      {"TDist1", [](Host& x) { return x.TDist(2, 10, 1); }, 0.0733880347707404 / 2},
      {"FInv", [](Host& x) { return x.FInv(0.05, 3, 20); }, 3.09839121214078},
      {"FDist", [](Host& x) { return x.FDist(3.5, 3, 20); }, 0.0344931038851244},
      {"ChiInv", [](Host& x) { return x.ChiInv(0.05, 4); }, 9.48772903678115},
      {"ChiDist", [](Host& x) { return x.ChiDist(9, 4); }, 0.0610994809603327},
      {"BetaInv", [](Host& x) { return x.BetaInv(0.025, 3, 8); }, 0.0667395111777345},
      {"GammaInv", [](Host& x) { return x.GammaInv(0.9, 2.5, 3); }, 13.8545353496717},
      {"GammaLn", [](Host& x) { return x.GammaLn(4.5); }, 2.45373657084244},
      {"BinomDist", [](Host& x) { return x.BinomDist(3, 10, 0.2, true); }, 0.8791261184},
      {"Poisson", [](Host& x) { return x.Poisson(4, 2.5, true); }, 0.891178018914151},
      {"HypGeomDist", [](Host& x) { return x.HypGeomDist(2, 5, 10, 40); }, 0.27765619870883},
      {"LogInv", [](Host& x) { return x.LogInv(0.9, 1, 0.5); }, 5.15917035562259},
      {"Weibull", [](Host& x) { return x.Weibull(2, 1.5, 3, true); }, 0.419770204025327},
      // Degrees of freedom and counts are truncated to whole numbers.
      {"FInvTrunc", [](Host& x) { return x.FInv(0.05, 3.9, 20.7); }, 3.09839121214078},
      {"PoissonTrunc", [](Host& x) { return x.Poisson(4.8, 2.5, true); }, 0.891178018914151},
      {"Ceiling", [](Host& x) { return x.Ceiling(0.30000000000000004, 0.1); }, 0.3},
      {"Ceiling2", [](Host& x) { return x.Ceiling(2.1, 0.5); }, 2.5},
      {"RoundUp", [](Host& x) { return x.RoundUp(3.2, 0); }, 4},
      {"RoundUpNeg", [](Host& x) { return x.RoundUp(-3.14159, 2); }, -3.15},
      {"Gcd", [](Host& x) { return x.Gcd(12, 18); }, 6},
  };
  for (const Case& c : cases) {
    double got = c.f(*h);
    // The tolerance scales with the expected value: for 1.95996398454005 it is about 1.96e-12. An
    // expected 0 would demand exact equality, which is why no case here expects 0.
    EXPECT_NEAR(got, c.expected, 1e-12 * std::fabs(c.expected)) << c.name;
  }
}

TEST(BuiltinHost, RejectsArgumentsOutsideTheDomain) {
  auto h = AttachHost();
  // Each call breaks one domain rule, e.g. NormSInv at its ends 0 and 1, a tails argument of 3, 11
  // successes out of 10 trials, a zero standard deviation, or a NaN input.
  const std::function<double(Host&)> bad[] = {
      [](Host& x) { return x.NormSInv(0); },
      [](Host& x) { return x.NormSInv(1); },
      [](Host& x) { return x.ChiInv(0.05, 0); },
      [](Host& x) { return x.GammaLn(0); },
      [](Host& x) { return x.TInv(0, 5); },
      [](Host& x) { return x.TDist(-1, 5, 2); },
      [](Host& x) { return x.TDist(1, 5, 3); },
      [](Host& x) { return x.FDist(1, 0.5, 3); },
      [](Host& x) { return x.NormDist(0, 0, 0, true); },
      [](Host& x) { return x.BinomDist(11, 10, 0.5, true); },
      [](Host& x) { return x.Poisson(-1, 1, true); },
      [](Host& x) { return x.HypGeomDist(6, 5, 10, 40); },
      [](Host& x) { return x.LogNormDist(0, 0, 1); },
      [](Host& x) { return x.Ceiling(2, -1); },
      [](Host& x) { return x.NormSDist(NAN); },
  };
  for (const auto& f : bad) {
    try {
      double v = f(*h);
      // Reaching this line means the call returned normally, so the value it gave is reported.
      ADD_FAILURE() << "accepted, gave " << v;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 1004);
    }
  }
}

TEST(BuiltinHost, CallByNameMatchesTypedCalls) {
  auto h = AttachHost();
  // The lower-case "tinv" still resolves, and an int16 Variant gives the same result as the typed
  // double call.
  EXPECT_DOUBLE_EQ(h->Call("tinv", {Variant(0.05), Variant(int16_t{10})}).ToDouble(),
                   h->TInv(0.05, 10));
  EXPECT_DOUBLE_EQ(h->Call("TDist", {Variant(2.0), Variant(10.0), Variant(int16_t{2})}).ToDouble(),
                   h->TDist(2, 10, 2));
  Array<double> a = Array<double>::Of({3, 9, 1});
  // Array and scalar arguments are pooled: the largest of {3, 9, 1} and 4 is 9.
  EXPECT_EQ(h->Call("Max", {Variant(a), Variant(4.0)}).ToDouble(), 9);
  EXPECT_EQ(h->Call("Min", {Variant(a)}).ToDouble(), 1);
  EXPECT_EQ(h->Call("Sum", {Variant(a)}).ToDouble(), 13);
  EXPECT_EQ(h->Call("Pi", {}).ToDouble(), h->Pi());
  try {
    h->Call("NoSuchFunction", {});
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 438);
  }
  try {
    h->Call("NormSInv", {Variant(1.5)});
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 1004);
  }
}

TEST(BuiltinHost, ApplicationCallAnswersAnErrorValue) {
  auto h = AttachHost();
  // An out-of-domain x (-1) yields an error Variant carrying kErrNum, where the typed FDist would
  // raise.
  Variant v = h->CallApp("FDist", {Variant(-1.0), Variant(2.0), Variant(3.0)});
  ASSERT_TRUE(v.IsError());
  EXPECT_EQ(v.error().code, kErrNum);
  // Arithmetic with the error value fails with a type mismatch.
  try {
    v.ToDouble();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 13);
  }
  // In-domain arguments give the same value as the typed FDist reference above.
  EXPECT_NEAR(h->CallApp("FDist", {Variant(3.5), Variant(3.0), Variant(20.0)}).ToDouble(),
              0.0344931038851244, 1e-14);
}

TEST(BuiltinHost, LineFitsAndInverse) {
  auto h = AttachHost();
  Array<double> x = Array<double>::Of({1, 2, 3, 4}), y = Array<double>::Of({1, 2, 3, 5});
  // With x mean 2.5 and y mean 2.75, Sxy = 6.5 and Sxx = 5, so the slope is 1.3 and the intercept
  // is 2.75 - 1.3 * 2.5 = -0.5. With Syy = 8.75 this gives the correlation below.
  EXPECT_NEAR(h->Slope(y, x), 1.3, 1e-14);
  EXPECT_NEAR(h->Intercept(y, x), -0.5, 1e-14);
  EXPECT_NEAR(h->Correl(x, y), 6.5 / std::sqrt(5 * 8.75), 1e-14);
  // Through the origin: slope = sum(xy) / sum(x^2) = 34 / 30.
  VArray le = h->LinEst(y, x, false, false);
  EXPECT_NEAR(le(1, 1).ToDouble(), 34.0 / 30.0, 1e-14);
  // With the constant off, the intercept slot reads 0.
  EXPECT_EQ(le(1, 2).ToDouble(), 0.0);
  // With statistics on, row 2 holds standard errors and row 3 column 1 holds R-squared. SSE = 8.75
  // - 1.3 * 6.5 = 0.3, so R-sq = 8.45 / 8.75 and the slope SE is sqrt(0.15 / 5).
  VArray st = h->LinEst(y, x, true, true);
  EXPECT_NEAR(st(1, 1).ToDouble(), 1.3, 1e-13);
  EXPECT_NEAR(st(1, 2).ToDouble(), -0.5, 1e-13);
  EXPECT_NEAR(st(2, 1).ToDouble(), 0.173205080756888, 1e-12);
  EXPECT_NEAR(st(3, 1).ToDouble(), 0.965714285714286, 1e-12);
  // A diagonal matrix inverts to its reciprocals.
  Array<double> m = Array<double>::FromRows({{2, 0}, {0, 4}});
  Array<double> inv = h->MInverse(m);
  EXPECT_EQ(inv(1, 1), 0.5);
  EXPECT_EQ(inv(2, 2), 0.25);
  // The rows {1,2} and {2,4} are proportional (determinant 0), so MInverse raises.
  EXPECT_THROW(h->MInverse(Array<double>::FromRows({{1, 2}, {2, 4}})), Error);
}

TEST(HostRegistry, WithdrawnHostFailsAttachWith429) {
  {
    // The host is unavailable only while this object is in scope; leaving the block restores it.
    HostWithdrawn gone;
    EXPECT_FALSE(HostRunning());
    try {
      AttachHost();
      ADD_FAILURE();
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 429);
    }
  }
  EXPECT_TRUE(HostRunning());
}

TEST(MessageSink, RecordsInOrder) {
  // Echo is off so MsgBox only records, and earlier messages are cleared so the indices start at
  // 0.
  EchoMessages(false);
  ClearMessages();
  MsgBox("first");
  MsgBox("second");
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0], "first");
  EXPECT_EQ(Messages()[1], "second");
  // The store is emptied and echo turned back on for the tests that follow.
  ClearMessages();
  EchoMessages(true);
}

}  // namespace
}  // namespace kovex
