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

}  // namespace
}  // namespace kovex
