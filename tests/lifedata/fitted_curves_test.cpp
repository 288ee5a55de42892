// yReliability curves and tables of a fitted life distribution: ProbPlot,
// SurvFailPlot, HarzPDFPlot, CalPara, EstPara, CalTimes. Expected numbers
// from fitted_curves_ref.R (survreg's Weibull and lognormal fits of the same
// eight rows).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;
// The Weibull fit of the eight rows below and its covariance.
constexpr double kEta = 128.361530384158, kBeta = 2.79214607579282;
constexpr double kVar1 = 353.340107786732, kVar2 = 0.867271022736781, kCov = 0.975486586861090;

const char* const kDists[] = {
    "Weibull",    "Smallest Extreme Value", "Exponential", "Normal", "Lognormal", "Logistic",
    "Loglogistic"};

void ExpectRel(double actual, double expected, double tol = 1e-12) {
  EXPECT_NEAR(actual, expected, tol * std::fabs(expected)) << "expected " << expected;
}

struct Rows {
  Array<double> SA, EA, FA;
  Rows() {
    const std::vector<double> t = {48, 66, 85, 91, 110, 127, 150, 162};
    SA = Array<double>::From(t);
    EA = SA;
    EA(3) = MV;
    EA(8) = MV;
    FA = Array<double>(1, 8);
    FA.Fill(1);
  }
};

struct Curves {
  Array<double> SX, SY, SL, SU, FX, FY, FL, FU;
  void Run(yReliability& r, double cl, double p1, double p2, const std::string& d, double v1,
           double v2, double c12) {
    r.SurvFailPlot(cl, p1, p2, d, v1, v2, c12, SX, SY, SL, SU, FX, FY, FL, FU);
  }
};

TEST(FittedCurves, ProbPlotMatchesDeltaMethodQuantiles) {
  yReliability r;
  Array<double> h;
  r.ProbPlot(0.95, kEta, kBeta, "Weibull", kVar1, kVar2, kCov, h);
  ASSERT_EQ(h.UBound(1), 15);
  ASSERT_EQ(h.UBound(2), 5);
  const double row8[] = {0.5, -0.366512920581664, 83.0520057869845, 152.582152152254,
                         112.571105455794};
  for (int j = 1; j <= 5; ++j)
    ExpectRel(h(8, j), row8[j - 1]);
  ExpectRel(h(15, 3), 152.150153693762);
  ExpectRel(h(15, 4), 432.324801691097);
  ExpectRel(h(15, 5), 256.472776377777);
}

// Every distribution: the band brackets the line, collapses with no
// variance or with CLevel 1, and is absent without a covariance input.
TEST(FittedCurves, ProbPlotBandsOfEveryDistribution) {
  yReliability r;
  for (const char* d : kDists) {
    SCOPED_TRACE(d);
    const bool loc = std::string(d) == "Normal" || std::string(d) == "Logistic" ||
                     std::string(d) == "Smallest Extreme Value";
    const double p1 = loc ? 100 : (std::string(d).rfind("Log", 0) == 0 ? 4.6 : 120);
    const double p2 = loc ? 15 : (std::string(d).rfind("Log", 0) == 0 ? 0.4 : 2.5);
    Array<double> h, flat, one, none;
    r.ProbPlot(0.95, p1, p2, d, 2, 0.01, 0.001, h);
    r.ProbPlot(0.95, p1, p2, d, 0, 0, 0, flat);
    r.ProbPlot(1, p1, p2, d, 2, 0.01, 0.001, one);
    r.ProbPlot(0.95, p1, p2, d, MV, 0.01, 0.001, none);
    for (int i = 1; i <= 15; ++i) {
      EXPECT_LT(h(i, 3), h(i, 5) * (1 + 1e-12));
      EXPECT_GT(h(i, 4), h(i, 5) * (1 - 1e-12));
      EXPECT_NEAR(flat(i, 3), h(i, 5), 1e-9 * std::fabs(h(i, 5)));
      EXPECT_EQ(flat(i, 3), flat(i, 4));
      EXPECT_EQ(one(i, 3), one(i, 4));
      EXPECT_NE(one(i, 3), MV);
      EXPECT_EQ(none(i, 3), MV);
      EXPECT_EQ(none(i, 4), MV);
      EXPECT_EQ(none(i, 5), h(i, 5));
      EXPECT_NE(none(i, 2), MV);
    }
  }
}

TEST(FittedCurves, ProbPlotUnknownNameAndZeroShape) {
  yReliability r;
  Array<double> h;
  r.ProbPlot(0.95, kEta, kBeta, "weibull", kVar1, kVar2, kCov, h);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_GT(h(i, 1), 0);
    for (int j = 2; j <= 5; ++j)
      EXPECT_EQ(h(i, j), MV);
  }
  r.ProbPlot(0.95, kEta, 0, "Weibull", kVar1, kVar2, kCov, h);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_NE(h(i, 2), MV);
    for (int j = 3; j <= 5; ++j)
      EXPECT_EQ(h(i, j), MV);
  }
}

TEST(FittedCurves, SurvFailPlotBand) {
  yReliability r;
  Curves c;
  c.Run(r, 0.95, kEta, kBeta, "Weibull", kVar1, kVar2, kCov);
  ExpectRel(c.SL(8), 0.743403938578817);
  ExpectRel(c.SU(8), 0.197833608547208);
  ExpectRel(c.FL(8), 0.256596061421183);
  ExpectRel(c.FU(8), 0.802166391452792);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(c.FX(i), c.SX(i));
    EXPECT_DOUBLE_EQ(c.FY(i), 1 - c.SY(i));
  }
}

// Mended: a missing covariance input leaves the band missing (it used to be
// built from 1E+99), and a collapsed band (CLevel 1) is the curve itself.
TEST(FittedCurves, SurvFailPlotMissingCovarianceAndCollapse) {
  yReliability r;
  for (const char* d : kDists) {
    SCOPED_TRACE(d);
    const bool log = std::string(d).rfind("Log", 0) == 0;
    const double p1 = log ? 4.6 : 120, p2 = log ? 0.4 : (std::string(d) == "Weibull" ? 2.5 : 15);
    Curves c, one;
    c.Run(r, 0.95, p1, p2, d, MV, 0, 0);
    one.Run(r, 1, p1, p2, d, 2, 0.01, 0.001);
    for (int i = 1; i <= 15; ++i) {
      EXPECT_NE(c.SX(i), MV);
      EXPECT_NE(c.FY(i), MV);
      EXPECT_EQ(c.SL(i), MV);
      EXPECT_EQ(c.SU(i), MV);
      EXPECT_EQ(c.FL(i), MV);
      EXPECT_EQ(c.FU(i), MV);
      EXPECT_NEAR(one.SL(i), one.SY(i), 1e-9);
      EXPECT_EQ(one.SL(i), one.SU(i));
    }
  }
  // The logistic cut-off: -(u + s z) >= 700 leaves the row's band missing.
  Curves lg;
  lg.Run(r, -0.9, 100, 15, "Logistic", 1e8, 0, 0);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_NE(lg.SX(i), MV);
    EXPECT_EQ(lg.SL(i), MV);
    EXPECT_EQ(lg.FU(i), MV);
  }
  // Shape 0: no time, the probabilities are still written.
  Curves z;
  z.Run(r, 0.95, kEta, 0, "Weibull", kVar1, kVar2, kCov);
  EXPECT_EQ(z.SX(8), MV);
  EXPECT_EQ(z.SY(8), 0.5);
  EXPECT_EQ(z.FY(8), 0.5);
  EXPECT_EQ(z.SL(8), MV);
  Curves u;
  u.Run(r, 0.95, kEta, kBeta, "Weibul", kVar1, kVar2, kCov);
  for (auto* a : {&u.SX, &u.SY, &u.SL, &u.SU, &u.FX, &u.FY, &u.FL, &u.FU})
    for (int i = 1; i <= 15; ++i)
      EXPECT_EQ((*a)(i), MV);
}

TEST(FittedCurves, HarzPDFPlot) {
  yReliability r;
  Array<double> hx, hy, px, py;
  r.HarzPDFPlot(kEta, kBeta, "Weibull", hx, hy, px, py);
  ExpectRel(py(8), 0.00859620313894544);
  ExpectRel(hy(8), 0.0171924062778909);
  r.HarzPDFPlot(3, MV, "Exponential", hx, hy, px, py);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(hy(i), 0.33333333);
    EXPECT_NEAR(py(i), std::exp(-hx(i) / 3) / 3, 1e-15);
  }
  r.HarzPDFPlot(3, 1, "Weibull", hx, hy, px, py);  // not rounded
  EXPECT_NE(hy(8), 0.33333333);
  EXPECT_NEAR(hy(8), 1.0 / 3, 1e-12);
  r.HarzPDFPlot(kEta, kBeta, "Lognormal ", hx, hy, px, py);
  for (auto* a : {&hx, &hy, &px, &py})
    for (int i = 1; i <= 15; ++i)
      EXPECT_EQ((*a)(i), MV);
}

TEST(FittedCurves, CalParaMedianRankWeibull) {
  yReliability r;
  Rows d;
  // Shuffle the rows: the call sorts them by SA.
  std::swap(d.SA(1), d.SA(8));
  std::swap(d.EA(1), d.EA(8));
  double p1 = kEta, p2 = kBeta;
  Array<double> para;
  r.CalPara(d.SA, d.EA, d.FA, "Median rank", "Weibull", p1, p2, para);
  ASSERT_EQ(para.UBound(), 13);
  const double want[] = {
      114.287508003657, 44.2973610905523, 112.571105455794, 62.1340220167922, 6, 2,
      8.84680148073174};
  for (int k = 3; k <= 9; ++k)
    ExpectRel(para(k), want[k - 3], 1e-11);
  for (int k = 10; k <= 13; ++k)
    EXPECT_EQ(para(k), 0);
  for (long i = 2; i <= 8; ++i)
    EXPECT_LT(d.SA(i - 1), d.SA(i));
  EXPECT_EQ(d.EA(8), MV);
}

TEST(FittedCurves, CalParaKaplanMeierLognormalTurnbullAndEdges) {
  yReliability r;
  Rows d;
  double p1 = 4.67135497111833, p2 = 0.459645005925019;
  Array<double> para;
  r.CalPara(d.SA, d.EA, d.FA, "Kaplan-Meier", "Lognormal", p1, p2, para);
  const double want[] = {118.746591204241, 57.5951802259459, 106.842412781776, 67.3141766448892};
  for (int k = 3; k <= 6; ++k)
    ExpectRel(para(k), want[k - 3], 1e-11);
  ExpectRel(para(9), 3.36937864867454, 1e-11);

  // Turnbull: kinds weighted by FA; a row with FA 0 adds nothing.
  Rows t;
  t.SA(1) = MV;  // left-censored
  t.EA(2) = 70;  // interval 66..70
  t.FA(4) = 3;
  t.FA(5) = 0;
  r.CalPara(t.SA, t.EA, t.FA, "Turnbull", "Weibull", p1 = kEta, p2 = kBeta, para);
  EXPECT_EQ(para(7), 0);
  EXPECT_EQ(para(8), 0);
  EXPECT_EQ(para(10), 5);  // 91 x3, 127, 150
  EXPECT_EQ(para(11), 2);
  EXPECT_EQ(para(12), 1);
  EXPECT_EQ(para(13), 1);

  p1 = 4.6, p2 = 1.2;
  r.CalPara(d.SA, d.EA, d.FA, "Median rank", "Loglogistic", p1, p2, para);
  EXPECT_EQ(para(3), MV);
  EXPECT_EQ(para(4), MV);
  EXPECT_NE(para(5), MV);

  r.CalPara(d.SA, d.EA, d.FA, "Median rank", "weibull", p1, p2, para);
  for (int k : {3, 4, 5, 6, 9})
    EXPECT_EQ(para(k), MV);

  Rows c;
  c.EA.Fill(MV);
  r.CalPara(c.SA, c.EA, c.FA, "Median rank", "Weibull", p1 = kEta, p2 = kBeta, para);
  EXPECT_EQ(para(9), MV);
  EXPECT_EQ(para(8), 8);
  EXPECT_NE(para(3), MV);
}

// The Anderson-Darling statistic is an integral of a square: never below 0,
// whatever the rows and the fit. A sweep of sets of exact, right-censored,
// left-censored and interval rows (a left-censored row stands at no time
// where the points are plotted at their starts) in every family, at fits
// near the rows and far from them on either side and with a tiny scale, under
// the methods of the residual analyses. Before, a left-censored row's point
// at 1E+99 kept F = 0 in the extreme-value family and the statistic fell to
// -1,450 and below; a fitted F within 1E-12 of 1 made the last segment run
// downwards.
TEST(FittedCurves, CalParaAndersonDarlingIsNeverNegative) {
  yReliability r;
  std::mt19937 gen(86);
  std::uniform_real_distribution<double> u01(0, 1);
  long formed = 0;
  for (int set = 0; set < 40; ++set) {
    const long n = 3 + set % 17;
    Array<double> SA(1, n), EA(1, n), FA(1, n);
    for (long i = 1; i <= n; ++i) {
      const double t = std::exp(6 * u01(gen) - 1), kind = u01(gen);
      SA(i) = EA(i) = t;
      if (kind < 0.25)
        EA(i) = MV;  // right-censored
      else if (kind < 0.5)
        SA(i) = MV;  // left-censored
      else if (kind < 0.65)
        EA(i) = t * (1 + u01(gen));  // an interval
      FA(i) = 1 + static_cast<double>(i % 3 == 0);
    }
    for (const char* dist : kDists) {
      const std::string d = dist;
      const bool log_location = d == "Lognormal" || d == "Loglogistic";
      for (const char* method : {"Median rank", "Kaplan-Meier", "Turnbull"})
        for (double at : {1e-3, 1.0, 30.0, 1e3})
          for (double spread : {0.02, 1.5}) {
            double p1 = log_location ? std::log(at) : at;
            double p2 = d == "Weibull" ? 1 / spread : log_location ? spread : spread * at;
            Array<double> sa = SA, ea = EA, fa = FA, para;
            r.CalPara(sa, ea, fa, method, d, p1, p2, para);
            if (para(9) == MV) continue;
            ++formed;
            EXPECT_TRUE(std::isfinite(para(9)) && para(9) >= 0)
                << para(9) << ": set " << set << ", " << d << " at " << at << " spread " << spread
                << ", " << method;
          }
    }
  }
  EXPECT_GT(formed, 2000);
}

TEST(FittedCurves, EstPara) {
  yReliability r;
  Array<double> e;
  r.EstPara(0.95, kEta, kBeta, "Weibull", kVar1, kVar2, e);
  const double want[2][4] = {
      {128.361530384158, 18.7973431044585, 96.3350656931007, 171.035150742034},
      {2.79214607579282, 0.931273870962125, 1.45222537833659, 5.36836762727217}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 4; ++j)
      ExpectRel(e(i, j), want[i - 1][j - 1]);
  r.EstPara(0.95, 50, 7, "Exponential", 4, MV, e);
  EXPECT_EQ(e.UBound(1), 1);
  EXPECT_EQ(e.UBound(2), 4);
  r.EstPara(0.95, 10, 2, "Normal", 4, MV, e);
  ExpectRel(e(1, 3), 10 - 1.959963984540054 * 2);
  EXPECT_EQ(e(2, 1), 2);
  EXPECT_EQ(e(2, 2), MV);
  // A negative shape: both bounds floored at 0. A negative variance (mended):
  // no standard error and no bounds, the estimate kept.
  r.EstPara(0.95, 10, -2, "Weibull", -4, 1, e);
  EXPECT_EQ(e(2, 3), 0);
  EXPECT_EQ(e(2, 4), 0);
  EXPECT_EQ(e(1, 1), 10);
  for (int j = 2; j <= 4; ++j)
    EXPECT_EQ(e(1, j), MV);
  r.EstPara(0, 10, 2, "Normal", 4, 1, e);
  EXPECT_EQ(e(1, 3), 10);
  EXPECT_EQ(e(2, 4), 2);
  r.EstPara(0.95, 10, 2, "normal", 4, 1, e);
  EXPECT_EQ(e.UBound(1), 2);
  for (double v : e)
    EXPECT_EQ(v, MV);
}

TEST(FittedCurves, CalTimes) {
  yReliability r;
  Array<double> times = Array<double>::Of({50, 100, 0}), s;
  r.CalTimes(0.95, kEta, kBeta, "Weibull", kVar1, kVar2, kCov, times, s);
  ASSERT_EQ(s.UBound(1), 3);
  ExpectRel(s(1, 2), 0.930626211226765);
  ExpectRel(s(1, 3), 0.606817685857836);
  ExpectRel(s(1, 4), 0.989705045414280);
  ExpectRel(s(2, 2), 0.607741718763721);
  ExpectRel(s(2, 3), 0.278133674124787);
  ExpectRel(s(2, 4), 0.823814647286307);
  // Mended: a row whose u cannot be formed has no bounds (not the previous row's).
  EXPECT_EQ(s(3, 1), 0);
  EXPECT_EQ(s(3, 2), 1);
  EXPECT_EQ(s(3, 3), MV);
  EXPECT_EQ(s(3, 4), MV);

  // Every distribution: bounds ordered even for a negative z, equal to S with
  // no variances; a negative V leaves the row without bounds.
  Array<double> one = Array<double>::Of({110}), neg, flat, bad;
  for (const char* d : kDists) {
    SCOPED_TRACE(d);
    const bool log = std::string(d).rfind("Log", 0) == 0;
    const double p1 = log ? 4.6 : 120, p2 = log ? 0.4 : (std::string(d) == "Weibull" ? 2.5 : 15);
    r.CalTimes(-0.9, p1, p2, d, 2, 0.01, 0.001, one, neg);
    EXPECT_LE(neg(1, 3), neg(1, 4));
    EXPECT_NE(neg(1, 4), MV);
    r.CalTimes(0.95, p1, p2, d, MV, MV, MV, one, flat);
    EXPECT_EQ(flat(1, 3), flat(1, 4));
    EXPECT_NEAR(flat(1, 3), flat(1, 2), 1e-14);
    if (std::string(d) != "Exponential") {
      Array<double> late = Array<double>::Of({200});  // u > 0
      const double cov = std::string(d) == "Weibull" ? 10 : -10;
      r.CalTimes(0.95, p1, p2, d, 1e-6, 1e-6, cov, late, bad);
      EXPECT_NE(bad(1, 2), MV);
      EXPECT_EQ(bad(1, 3), MV);
      EXPECT_EQ(bad(1, 4), MV);
    }
  }
  r.CalTimes(0.95, kEta, kBeta, "Gamma", kVar1, kVar2, kCov, times, s);
  EXPECT_EQ(s(2, 1), 100);
  EXPECT_EQ(s(2, 2), MV);
}

// Far in the upper tail the survival cell of the normal and logistic families
// keeps its digits and lies between its own bounds (formed as 1 - F it was 0
// at 8.7 scales, and kept 6 digits near 1E-11).
TEST(FittedCurves, CalTimesFarUpperTail) {
  struct Case {
    const char* dist;
    double p1, p2, t, v1, v2, c12, S, lower, upper;
  };
  const Case cases[] = {
      {"Normal", 100, 10, 187, 2, 0.5, 0.1, 1.6594208699647843e-18, 1.0963193088800488e-23,
       5.185493217997458e-14},
      {"Normal", 100, 10, 420, 2, 0.5, 0.1, 5.4520806035123956e-225, 1.59138026307014e-291,
       3.9618859906665345e-167},
      {"Normal", 100, 10, 167, 2, 0.5, 0.1, 1.0420976987965181e-11, 7.0609561104121626e-15,
       5.825657144270169e-09},
      {"Lognormal", 4.6, 0.4, 3200, 0.01, 0.005, 0.001, 2.026994763801784e-18,
       2.1707773002589677e-32, 1.3221435261853477e-08},
      {"Logistic", 100, 10, 500, 2, 0.5, 0.1, 4.2483542552915889e-18, 1.6056787576389172e-20,
       1.124042638827315e-15},
      {"Logistic", 100, 10, 6100, 2, 0.5, 0.1, 2.6503965530043108e-261, 1.9845017739770899e-297,
       3.5397307174481911e-225},
      {"Loglogistic", 4.6, 0.4, 8.5e8, 0.01, 0.005, 0.001, 4.6863986324145006e-18,
       4.2946825485805431e-24, 5.1138429658888455e-12},
  };
  yReliability r;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dist) + " at " + std::to_string(c.t));
    Array<double> times = Array<double>::Of({c.t}), s;
    r.CalTimes(0.95, c.p1, c.p2, c.dist, c.v1, c.v2, c.c12, times, s);
    ExpectRel(s(1, 2), c.S, 1e-11);
    ExpectRel(s(1, 3), c.lower, 1e-9);
    ExpectRel(s(1, 4), c.upper, 1e-9);
  }
}

}  // namespace
}  // namespace kovex
