// Accelerated-life and regression fits in any unit of time: the same data in
// units 1E-6, 1 and 1E6 give the unit-1 fit transformed (the location
// families scale every parameter with the unit, the log-time families shift
// the intercept by ln c), from starts transformed alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/matrix.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

// Thirty rows: two predictors (x2 = x1 + 0.5 e), every fourth unit still
// running, row 5 left-censored and row 7 inside an interval.
struct Rows {
  std::vector<double> t, x1, x2;
  std::vector<int> kind;  // 0 exact, 1 right, 2 left, 3 interval
  Rows() {
    for (int i = 1; i <= 30; ++i) {
      double a = 10 + 5 * std::sin(1.3 * i), e = std::sin(7.1 * i + 0.5);
      double u = std::fmod(i * 0.6180339887, 1.0);
      x1.push_back(a);
      x2.push_back(a + 0.5 * e);
      t.push_back(std::exp(2 + 0.3 * a - 0.2 * (a + 0.5 * e) + 0.5 * std::log(-std::log(u))));
      kind.push_back(i % 4 == 0 ? 1 : i == 5 ? 2 : i == 7 ? 3 : 0);
    }
  }
  // SA, EA in unit c (times divided by c).
  void Times(double c, Array<double>& SA, Array<double>& EA) const {
    long n = static_cast<long>(t.size());
    SA = Array<double>(1, n);
    EA = Array<double>(1, n);
    for (long i = 1; i <= n; ++i) {
      double v = t[static_cast<size_t>(i - 1)] / c;
      switch (kind[static_cast<size_t>(i - 1)]) {
        case 0:
          SA(i) = EA(i) = v;
          break;
        case 1:
          SA(i) = v;
          EA(i) = MV;
          break;
        case 2:
          SA(i) = MV;
          EA(i) = v;
          break;
        default:
          SA(i) = 0.8 * v;
          EA(i) = 1.2 * v;
      }
    }
  }
};

struct Fit {
  Array<double> P, MLO, FM, SE;
};

bool LogTime(const std::string& family) {
  return family == "Weibull" || family == "Exponential" || family == "Lognormal" ||
         family == "Loglogistic";
}

// The fit of `family` as regression ("LDR...", columns 1, x1, x2) or as an
// accelerated-life model on x1 ("...|Linear") in unit c, from the start that
// a crude guess gives in that unit: the mean of the times (of their
// logarithms) as intercept, slopes 0, the scale their spread.
Fit FitIn(const Rows& d, const std::string& family, bool regression, double c) {
  Array<double> SA, EA, FA;
  d.Times(c, SA, EA);
  long n = SA.UBound(1);
  const bool log_time = LogTime(family);
  double mean = 0, ss = 0;
  for (long i = 1; i <= n; ++i) {
    double y = SA(i) == MV ? EA(i) : SA(i);
    mean += (log_time ? std::log(y) : y) / static_cast<double>(n);
  }
  for (long i = 1; i <= n; ++i) {
    double y = SA(i) == MV ? EA(i) : SA(i);
    y = log_time ? std::log(y) : y;
    ss += (y - mean) * (y - mean);
  }
  double spread = std::sqrt(ss / static_cast<double>(n));
  double p1 = family == "Weibull" ? 1 / spread : family == "Exponential" ? 1 : spread;
  std::string dist;
  Array<double> P, hold;
  if (regression) {
    dist = "LDR" + family;
    FA = Array<double>(1, n, 1, 4);
    for (long i = 1; i <= n; ++i) {
      FA(i, 1) = 1;
      FA(i, 2) = 1;
      FA(i, 3) = d.x1[static_cast<size_t>(i - 1)];
      FA(i, 4) = d.x2[static_cast<size_t>(i - 1)];
    }
    P = Array<double>::Of({p1, mean, 0, 0});
    hold = Array<double>::Of({MV, MV, MV, MV});
  } else {
    dist = family + "|Linear";
    FA = Array<double>(1, n);
    for (long i = 1; i <= n; ++i)
      FA(i) = d.x1[static_cast<size_t>(i - 1)];
    P = Array<double>::Of({p1, mean, 0});
    hold = Array<double>::Of({family == "Exponential" ? 1 : MV, MV, MV});
  }
  Fit f;
  f.P = P;
  yReliability r;
  r.Para_ML(SA, EA, FA, dist, f.P, f.MLO, f.FM, hold);
  Array<double> V = MatInverse(f.FM);
  f.SE = Array<double>(1, f.P.UBound(1));
  for (long k = 1; k <= f.P.UBound(1); ++k)
    f.SE(k) = std::sqrt(V(k, k));
  return f;
}

TEST(FitUnits, EveryFamilyAndModelFollowsTheUnit) {
  const Rows d;
  for (const char* family : {"Weibull", "Exponential", "Lognormal", "Loglogistic", "Normal",
                             "Logistic", "Smallest Extreme Value"}) {
    const bool log_time = LogTime(family);
    const bool exponential = std::string(family) == "Exponential";
    for (bool regression : {true, false}) {
      const Fit base = FitIn(d, family, regression, 1);
      const long n = base.P.UBound(1);
      // The natural scale of the location coefficients.
      const double sigma = std::string(family) == "Weibull" ? 1 / base.P(1)
                           : exponential                    ? 1
                                                            : base.P(1);
      for (double c : {1E-6, 1E6}) {
        SCOPED_TRACE(std::string(family) + (regression ? " regression" : " accelerated life") +
                     " in unit " + std::to_string(c));
        const Fit f = FitIn(d, family, regression, c);
        // Parameters in unit c: the location family's scale and coefficients
        // divided by c; the log-time intercept less ln c.
        for (long k = 1; k <= n; ++k) {
          double want = base.P(k), se = base.SE(k);
          if (!log_time) {
            want /= c;
            se /= c;
          } else if (k == 2) {
            want -= std::log(c);
          }
          double natural = k == 1 ? std::fabs(want) : log_time ? sigma : sigma / c;
          EXPECT_NEAR(f.P(k), want, 1E-7 * natural) << "P(" << k << ")";
          if (exponential && k == 1) continue;  // no error for the fixed scale
          EXPECT_NEAR(f.SE(k), se, 1E-4 * se) << "SE(" << k << ")";
        }
        // The log-likelihood differs by the Jacobian of the unit (the exact
        // rows' densities of the location families).
        double exact = 0;
        for (int k : d.kind)
          exact += k == 0;
        double shift = log_time ? 0 : exact * std::log(c);
        EXPECT_NEAR(f.MLO(1), base.MLO(1) + shift, 1E-9 * std::fabs(base.MLO(1)));
      }
    }
  }
}

// The analyses in units 1, 1E-6 and 1E6 (times of order 1E-6 to 1E7): the
// regression and the accelerated-life model of every family are fitted
// without a message, the regression as in unit 1, and every table is
// written.
TEST(FitUnits, EveryUnitInTheAnalyses) {
  const Rows d;
  for (const char* family : {"Weibull", "Exponential", "Lognormal", "Loglogistic", "Normal",
                             "Logistic", "Smallest Extreme Value"}) {
    const bool log_time = LogTime(family);
    Array<double> base;
    for (double c : {1.0, 1E6, 1E-6}) {
      SCOPED_TRACE(std::string(family) + " in unit " + std::to_string(c));
      Array<double> SA, EA;
      d.Times(c, SA, EA);
      long n = SA.UBound(1);
      Array<double> FA(1, n), XA(1, n, 1, 3), hold = Array<double>::Of({MV, MV});
      FA.Fill(1);
      for (long i = 1; i <= n; ++i) {
        XA(i, 1) = 1;
        XA(i, 2) = 1;
        XA(i, 3) = d.x1[static_cast<size_t>(i - 1)];
      }
      Array<std::string> labels = Array<std::string>::Of({"Weight", "Intercept", "x1"});
      Array<double> none, regtable, ptiletable, timestable, SRes, CSRes, X1, Y1, H1, L1, X2, Y2, H2,
          L2;
      Array<std::string> regtablelabel;
      ClearMessages();
      yReliability r;
      r.LDROutput(SA, EA, FA, XA, labels, 0.95, family, "Median rank", "Maximum likelihood", none,
                  none, none, hold, regtable, regtablelabel, ptiletable, timestable, SRes, CSRes,
                  X1, Y1, H1, L1, X2, Y2, H2, L2);
      EXPECT_TRUE(Messages().empty());
      ASSERT_TRUE(regtable.IsDimmed());
      EXPECT_TRUE(SRes.IsDimmed());
      EXPECT_TRUE(CSRes.IsDimmed());
      if (c == 1) base = regtable;
      // Estimates and standard errors of unit 1 in unit c.
      for (long k = 1; k <= 3; ++k) {
        for (long col : {1, 2}) {
          double want = base(k, col), natural = base(1, 1);
          if (!log_time) {
            want /= c;
            natural /= c;
          } else if (k == 2 && col == 1) {
            want -= std::log(c);
          }
          if (std::string(family) == "Weibull") natural = 1 / base(1, 1);
          if (std::string(family) == "Exponential") natural = 1;
          double tol = col == 1 ? 1E-7 * (k == 1 ? std::fabs(want) : natural) : 1E-4 * want;
          EXPECT_NEAR(regtable(k, col), want, tol) << k << ", " << col;
        }
      }

      // The accelerated-life model on x1 as a linear stress, three levels.
      Array<double> AA(1, n), Percent = Array<double>::Of({10, 50}), relpercent = Percent,
                              predictT = Array<double>::Of({10}), times,
                              ahold = Array<double>::Of({MV, MV, MV});
      for (long i = 1; i <= n; ++i) {
        double x = d.x1[static_cast<size_t>(i - 1)];
        AA(i) = x < 7 ? 5 : x < 13 ? 10 : 15;
      }
      Array<double> idvl, areg, modelf, aSRes, aCSRes, aptile, atimes, PXi, PYi, PHi, PVi, PLi, PUi,
          PLinei, LXYm, aX1, aY1, aH1, aX2, aY2, aH2, RelX, RelA, RelL, RelU;
      ClearMessages();
      yReliability a;
      a.ALTOutput(SA, EA, FA, AA, 0.95, family, "Median rank", "Maximum likelihood", "Linear",
                  Percent, relpercent, predictT, times, ahold, idvl, areg, modelf, aSRes, aCSRes,
                  aptile, atimes, PXi, PYi, PHi, PVi, PLi, PUi, PLinei, LXYm, aX1, aY1, aH1, aX2,
                  aY2, aH2, RelX, RelA, RelL, RelU);
      EXPECT_TRUE(Messages().empty());
      EXPECT_TRUE(modelf.IsDimmed());
      EXPECT_TRUE(aSRes.IsDimmed());
      EXPECT_TRUE(aCSRes.IsDimmed());
    }
  }
}

// Twenty-five exact failures with row weights 1 to 3 and two predictors of
// correlation 0.9: the "Logistic" regression ends short of the optimum by
// more than the units allow unless the last Newton step is measured on the
// caller's coefficients as well; in units 1E-6 and 1E6 it is the unit-1 fit
// transformed.
TEST(FitUnits, WeightedCorrelatedRegressionFollowsTheUnit) {
  static const double kRows[][4] = {
      // time, weight, x1, x2
      {108.2426152445542, 1, 15.241459794032185, 15.481597388734803},
      {109.12343060561167, 3, 14.510899286670696, 15.396098071522145},
      {104.67478783388412, 1, 9.390315664368106, 11.416326184638956},
      {99.92588891581322, 1, 6.415998228770725, 5.947378337741749},
      {109.31279891094738, 1, 14.554926379556537, 15.485623600574778},
      {100.65667084835377, 2, 12.090482854071231, 9.751814275634274},
      {100.5137528552274, 1, 7.176100037109377, 8.198535066144554},
      {98.61674891160996, 1, 6.309695763901477, 8.311208554670609},
      {97.59308020719192, 2, 4.731463506002486, 8.23499301605458},
      {103.70037974314386, 2, 11.111430043750795, 10.404666723346791},
      {104.87132759349971, 1, 12.881816093564026, 12.034969277522698},
      {94.90667012259601, 1, 5.685275897539412, 5.294884000642366},
      {105.01602737649988, 3, 14.06418805084554, 13.901231938568442},
      {106.59853554408724, 1, 11.03479045801267, 12.98652999457769},
      {101.75151723878211, 1, 9.057115632245795, 8.783078961178887},
      {100.6182792101258, 2, 8.701072489383316, 10.729795152208272},
      {102.30833241865749, 3, 12.13317824308008, 10.768458720229418},
      {103.33105481120351, 3, 9.904135771378856, 7.834085922764979},
      {92.53415945973441, 3, 7.195724282123281, 7.029857617839927},
      {99.89526042877836, 1, 8.971539101244417, 8.703584128857372},
      {108.94848885096943, 2, 16.60212422872162, 16.260473906658166},
      {100.37631716754758, 1, 8.551540355876808, 9.195094866067086},
      {104.86914765588384, 3, 11.29244369334107, 11.278684334068846},
      {104.68813106660596, 1, 11.604822344567244, 12.218426973473752},
      {93.22094163158775, 1, 4.4314044538313055, 3.9474947667665177},
  };
  const long n = static_cast<long>(std::size(kRows));
  Array<double> base;
  for (double c : {1.0, 1E-6, 1E6}) {
    SCOPED_TRACE("unit " + std::to_string(c));
    Array<double> SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 4);
    for (long i = 1; i <= n; ++i) {
      const double* r = kRows[i - 1];
      SA(i) = EA(i) = r[0] / c;
      FA(i) = XA(i, 1) = r[1];
      XA(i, 2) = 1;
      XA(i, 3) = r[2];
      XA(i, 4) = r[3];
    }
    Array<std::string> labels = Array<std::string>::Of({"Weight", "Intercept", "x1", "x2"});
    Array<double> none, hold = Array<double>::Of({MV, MV}), regtable, ptiletable, timestable, SRes,
                        CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2;
    Array<std::string> regtablelabel;
    ClearMessages();
    yReliability r;
    r.LDROutput(SA, EA, FA, XA, labels, 0.95, "Logistic", "Kaplan-Meier", "Maximum likelihood",
                none, none, none, hold, regtable, regtablelabel, ptiletable, timestable, SRes,
                CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2);
    EXPECT_TRUE(Messages().empty());
    ASSERT_TRUE(regtable.IsDimmed());
    if (c == 1) base = regtable;
    for (long k = 1; k <= 4; ++k) {
      double want = base(k, 1) / c, se = base(k, 2) / c, natural = base(1, 1) / c;
      EXPECT_NEAR(regtable(k, 1), want, 1E-7 * (k == 1 ? want : natural)) << "P(" << k << ")";
      EXPECT_NEAR(regtable(k, 2), se, 1E-4 * se) << "SE(" << k << ")";
    }
  }
}

}  // namespace
}  // namespace kovex
