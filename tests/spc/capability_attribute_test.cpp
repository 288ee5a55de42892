// Binomial and Poisson capability with their charts. Expected numbers:
// capability_ref.R (binom.test, poisson.test, qbinom, qpois).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "spc/yCapabilityB.h"
#include "spc/yCapabilityP.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using D = Array<double>;
using S = Array<std::string>;
using V = std::vector<double>;
constexpr double MV = MissingValue;

void ExpectNear(const D& got, const V& want, double rel = 1e-12) {
  ASSERT_EQ(got.size(), static_cast<long>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    const double g = got(static_cast<long>(i) + 1);
    if (want[i] == MV || want[i] == 0)
      EXPECT_EQ(g, want[i]) << "cell " << i + 1;
    else
      EXPECT_NEAR(g, want[i], rel * std::fabs(want[i])) << "cell " << i + 1;
  }
}

D BOutput(D dy, D dxN, const std::string& HistP = "", int* error = nullptr) {
  D cap = D::Of({-1});
  const int e = ErrorOf([&] {
    yCapabilityB b;
    b.CapabilityBOutput(dy, dxN, "", HistP, cap);
  });
  if (error) *error = e;
  return cap;
}

struct BPlot {
  D CumPDefX, CumPDefY, CumPDefAve, CumPDefLSL, CumPDefUSL, PDef, RateX1, RateX2, RateYLSL,
      RateYUSL, BPlotX, BPlotObs, BPlotExp;
  S BPlotLabel;
  int error = 0;

  BPlot(D dy, D dxN, const std::string& HistP = "") {
    error = ErrorOf([&] {
      yCapabilityB b;
      b.CapabilityBPlotOutput(dy, dxN, "", HistP, CumPDefX, CumPDefY, CumPDefAve, CumPDefLSL,
                              CumPDefUSL, PDef, RateX1, RateX2, RateYLSL, RateYUSL, BPlotX,
                              BPlotObs, BPlotExp, BPlotLabel);
    });
  }
};

TEST(BinomialCapability, ProportionBoundsAndZ) {
  D cap = BOutput(D::Of({0, 1, 1, 3}), D::Of({50, 50, 50, 50}));
  ExpectNear(cap,
             {0.025, 0.00816616619084246, 0.0573743511268458, 2.5, 0.816616619084246,
              5.73743511268458, 25000, 8166.16619084246, 57374.3511268458, 1.95996398454005,
              1.57720352464272, 2.40140313695023, MV},
             1e-11);
}

// The Z value is -NormSInv of its proportion on either side of one half,
// so the bounds always hold it; a proportion of 0 or 1 has no Z value.
TEST(BinomialCapability, ZValuesAcrossOneHalfAndAtTheEnds) {
  const struct {
    V dy, dxN;
    std::vector<std::pair<long, double>> cells;
  } cases[] = {
      {{4, 6, 3},
       {10, 10, 10},
       {{1, 13.0 / 30},
        {10, 0.167894004788105},
        {11, -0.320555980082965},
        {12, 0.660060353188921}}},
      {{0, 0, 0, 0},
       {40, 25, 60, 25},
       {{1, 0}, {2, 0}, {3, 0.0242925971661084}, {10, MV}, {11, 1.97221389317285}, {12, MV}}},
  };
  for (const auto& t : cases) {
    D cap = BOutput(D::From(t.dy), D::From(t.dxN));
    for (const auto& [cell, want] : t.cells) {
      if (want == MV || want == 0)
        EXPECT_EQ(cap(cell), want) << cell;
      else
        EXPECT_NEAR(cap(cell), want, 1e-11) << cell;
    }
  }
  // Every item defective: the upper bound is 1, no Z for it nor for p-bar.
  D all = BOutput(D::Of({10, 20}), D::Of({10, 20}));
  EXPECT_EQ(all(1), 1);
  EXPECT_EQ(all(3), 1);
  EXPECT_EQ(all(10), MV);
  EXPECT_EQ(all(11), MV);
  EXPECT_LT(all(12), 0);
  // p-bar 0.7 with both bounds above one half: all three negative, in order.
  D high = BOutput(D::Of({70}), D::Of({100}));
  EXPECT_LT(high(11), high(10));
  EXPECT_LT(high(10), high(12));
  EXPECT_LT(high(12), 0);
}

// The bounds are those of the observed count itself: 1/49 x 49 falls short
// of 1, and truncated degrees of freedom would give other bounds.
TEST(BinomialCapability, BoundsOfTheObservedCount) {
  D cap = BOutput(D::Of({1}), D::Of({49}));
  EXPECT_NEAR(cap(2), 0.000516556497593287, 1e-15);
  EXPECT_NEAR(cap(3), 0.108541763968407, 1e-14);
}

TEST(BinomialCapability, HistoricalProportionAndFailures) {
  D cap = BOutput(D::Of({0, 1, 1, 3}), D::Of({50, 50, 50, 50}), " 0.05 ");
  EXPECT_EQ(cap(1), 0.05);
  EXPECT_EQ(cap(7), 50000);
  EXPECT_NEAR(cap(10), 1.64485362695147, 1e-12);
  EXPECT_GT(cap(2), 0.00816616619084246);  // bounds of 10 defectives, not 5

  int error = 0;
  cap = BOutput(D::Of({0, 0}), D::Of({0, 0}), "", &error);
  EXPECT_EQ(error, 6);
  EXPECT_EQ(cap, D::Of({-1}));
  cap = BOutput(D::Of({6}), D::Of({5}), "", &error);  // more defectives than items
  EXPECT_EQ(error, 1004);
  EXPECT_EQ(cap, D::Of({-1}));
  cap = BOutput(D::Of({1}), D::Of({5}), "x", &error);
  EXPECT_EQ(error, 13);
}

TEST(BinomialCapabilityPlot, EqualSizesGiveTheBinomialPlot) {
  BPlot p(D::Of({0, 1, 1, 3}), D::Of({50, 50, 50, 50}));
  ASSERT_EQ(p.error, 0);
  EXPECT_EQ(p.BPlotX, D::Of({1, 2, 3}));
  EXPECT_EQ(p.BPlotObs, D::Of({0, 1, 3}));
  EXPECT_EQ(p.BPlotExp, D::Of({0, 1, 2}));
  EXPECT_EQ(p.RateX1, D::Of({MV, MV, MV, MV}));
  EXPECT_EQ(p.RateX2, p.RateX1);
  EXPECT_EQ(p.RateYLSL, p.RateX1);
  EXPECT_EQ(p.RateYUSL, p.RateX1);
  EXPECT_EQ(p.BPlotLabel, S::Of({"Binomial Plot", "Expected Defectives", "Observed Defectives"}));
  EXPECT_EQ(p.CumPDefX, D::Of({1, 2, 3, 4}));
  ExpectNear(p.CumPDefY, {0, 1, 4.0 / 3, 2.5});
  ExpectNear(p.PDef, {0, 2, 2, 6});
  EXPECT_EQ(p.CumPDefAve, D::Of({2.5, 2.5, 2.5, 2.5}));
  EXPECT_NEAR(p.CumPDefUSL(4), 5.73743511268458, 1e-11);
}

TEST(BinomialCapabilityPlot, UnequalSizesGiveTheRateChart) {
  // No defective: every lower limit is 0 (no F quantile for 0 degrees of
  // freedom), the upper ones those of binom.test with 0 successes.
  BPlot p(D::Of({0, 0, 0, 0}), D::Of({40, 25, 60, 25}));
  ASSERT_EQ(p.error, 0);
  EXPECT_EQ(p.RateX1, D::Of({40, 25, 60, 25}));
  EXPECT_EQ(p.RateX2, D::Of({25, 25, 40, 60}));
  EXPECT_EQ(p.RateYLSL, D::Of({0, 0, 0, 0}));
  ExpectNear(p.RateYUSL, {13.7185171530713, 13.7185171530713, 8.80973028788025, 5.9629492286167},
             1e-11);
  EXPECT_EQ(p.BPlotX, D::Of({MV, MV, MV, MV}));
  EXPECT_EQ(p.BPlotExp, p.BPlotX);
  EXPECT_EQ(p.BPlotLabel, S::Of({"Rate of Defectives", "% Defectives", "Sample Size"}));

  // 1 defective in 190 items: 2 p-bar n < 1 in every sample.
  BPlot small(D::Of({1, 0, 0}), D::Of({90, 40, 60}));
  ASSERT_EQ(small.error, 0);
  EXPECT_EQ(small.RateYLSL, D::Of({0, 0, 0}));
  ExpectNear(small.RateYUSL, {10.5253720512228, 7.74042996705062, 5.83724768534463}, 1e-11);

  // A zero size fails the per-sample division; nothing is written.
  BPlot zero(D::Of({1, 1}), D::Of({10, 0}));
  EXPECT_EQ(zero.error, 11);
  EXPECT_FALSE(zero.CumPDefX.IsDimmed());
}

D POutput(D dy, D dxN, const std::string& HistMu = "", int* error = nullptr) {
  D cap = D::Of({-1});
  const int e = ErrorOf([&] {
    yCapabilityP p;
    p.CapabilityPOutput(dy, dxN, "", HistMu, cap);
  });
  if (error) *error = e;
  return cap;
}

struct PPlot {
  D CumDPUX, CumDPUY, CumDPUAve, CumDPULSL, CumDPUUSL, DPU, DRateX, DRateY, DRateAve, PPlotObs,
      PPlotExp;
  S PPlotLabel;
  int error = 0;

  PPlot(D dy, D dxN, const std::string& HistMu = "") {
    error = ErrorOf([&] {
      yCapabilityP p;
      p.CapabilityPPlotOutput(dy, dxN, "", HistMu, CumDPUX, CumDPUY, CumDPUAve, CumDPULSL,
                              CumDPUUSL, DPU, DRateX, DRateY, DRateAve, PPlotObs, PPlotExp,
                              PPlotLabel);
    });
  }
};

TEST(PoissonCapability, DefectsPerUnitAndBounds) {
  ExpectNear(POutput(D::Of({3, 4}), D::Of({10, 10})),
             {0.35, 0.140718152575993, 0.721133768085119, 0.3, 0.4, MV}, 1e-11);
  // No defect: lower bound 0, the upper from chi-square with 2 degrees of freedom.
  ExpectNear(POutput(D::Of({0, 0, 0}), D::Of({2, 3, 5})), {0, 0, 0.368887945411393, 0, 0, MV},
             1e-11);
  // A historical DPU moves cell 1 only.
  D hist = POutput(D::Of({3, 4}), D::Of({10, 10}), "0.5");
  EXPECT_EQ(hist(1), 0.5);
  EXPECT_NEAR(hist(2), 0.140718152575993, 1e-12);

  int error = 0;
  D cap = POutput(D::Of({1, 2}), D::Of({0, 0}), "", &error);
  EXPECT_EQ(error, 11);
  EXPECT_EQ(cap, D::Of({-1}));
}

TEST(PoissonCapabilityPlot, EqualSizesGiveThePoissonPlot) {
  PPlot p(D::Of({2, 0, 2, 5}), D::Of({3, 3, 3, 3}));
  ASSERT_EQ(p.error, 0);
  EXPECT_EQ(p.PPlotObs, D::Of({0, 2, 5}));
  EXPECT_EQ(p.PPlotExp, D::Of({1, 2, 4}));
  EXPECT_EQ(p.DRateX, D::Of({MV, MV, MV, MV}));
  EXPECT_EQ(p.DRateAve, p.DRateX);
  EXPECT_EQ(p.PPlotLabel, S::Of({"Poisson Plot", "Expected Defects", "Observed Defects"}));
  ExpectNear(p.CumDPUY, {2.0 / 3, 1.0 / 3, 4.0 / 9, 0.75});
  EXPECT_EQ(p.CumDPUAve, D::Of({0.75, 0.75, 0.75, 0.75}));

  // A plotting position below Poisson(0, mean) and a long tail.
  PPlot q(D::Of({0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 2, 1, 2, 3, 1, 16}),
          D::From(V(20, 5.0)));
  ASSERT_EQ(q.error, 0);
  EXPECT_EQ(q.PPlotObs, D::Of({0, 1, 2, 3, 4, 16}));
  EXPECT_EQ(q.PPlotExp, D::Of({0, 1, 2, 4, 5, 7}));

  // All counts 0: the mean is 0 and every expected count is 0.
  PPlot none(D::Of({0, 0, 0}), D::Of({4, 4, 4}));
  ASSERT_EQ(none.error, 0);
  EXPECT_EQ(none.PPlotExp, D::Of({0}));
}

TEST(PoissonCapabilityPlot, UnequalSizesGiveTheDefectRateChart) {
  PPlot p(D::Of({2, 3, 1}), D::Of({10, 12, 10}));
  ASSERT_EQ(p.error, 0);
  EXPECT_EQ(p.DRateX, D::Of({10, 12, 10}));
  ExpectNear(p.DRateY, {0.2, 0.25, 0.1});
  EXPECT_EQ(p.DRateAve, D::Of({6.0 / 32, 6.0 / 32, 6.0 / 32}));
  EXPECT_EQ(p.PPlotObs, D::Of({MV, MV, MV}));
  EXPECT_EQ(p.PPlotExp, p.PPlotObs);
  EXPECT_EQ(p.PPlotLabel, S::Of({"Defect Rate", "DPU", "Sample"}));
}

}  // namespace
}  // namespace kovex
