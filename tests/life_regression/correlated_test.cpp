// Regression fits with correlated predictors against survreg
// (correlated_ref.R): thirty rows, x2 = x1 + s e with correlations 0.995 and
// 0.999999; Para_ML from a crude start and LDROutput reach survreg's optimum
// and give its standard errors. An exactly collinear design keeps its error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

// One survreg fit of the rows of Data(s): the family, the spread s of x2 about x1, the
// log-likelihood, and estimates with standard errors in the order of P. Exponential's P1 is fixed
// at 1, so its reference error is 0. For the log-time families, log t is linear in x1 and e, which
// x1 and x2 span at any s. The log-likelihood is therefore equal at both s, and b1 + b2 stays put:
// Weibull 0.3526 - 0.2768 = 0.0758 at s = 0.5, and 5.7605 - 5.6847 = 0.0758 at s = 0.007.
struct Ref {
  const char* family;
  double s;
  double loglik;
  std::vector<double> p, se;  // P1 (shape or scale), intercept, x1, x2
};

// correlated_ref.R
const std::vector<Ref> kRefs = {
    {"Weibull",
     0.5,
     -20.1141749246,
     {2.38497197012, 2.3185847738, 0.352624405033, -0.276785208467},
     {0.3818015, 0.28590854, 0.26938436, 0.26050987}},
    {"Exponential",
     0.5,
     -30.1075839984,
     {1, 2.44080137953, 0.337614786259, -0.273745844974},
     {0, 0.66097951, 0.61986653, 0.60495195}},
    {"Lognormal",
     0.5,
     -22.0343297759,
     {0.556596256955, 2.21668260901, -0.0296318659686, 0.0926422346713},
     {0.081584419, 0.3406879, 0.32503092, 0.320799}},
    {"Loglogistic",
     0.5,
     -21.842309189,
     {0.310030714846, 2.14881178619, 0.0795174903978, -0.00696171088977},
     {0.053186271, 0.3231445, 0.32104726, 0.31605158}},
    {"Normal",
     0.5,
     -86.9783756711,
     {9.37562188457, 8.10558481576, 1.00588017753, 0.191766415668},
     {1.3553553, 5.6828343, 5.4152139, 5.3535654}},
    {"Logistic",
     0.5,
     -87.2281698377,
     {5.32071878535, 7.150141207, 1.45542425842, -0.210011673409},
     {0.9069528, 5.3506895, 5.5230338, 5.4551454}},
    {"Smallest Extreme Value",
     0.5,
     -89.2235997158,
     {8.94164025447, 6.71077408262, 7.87785555852, -6.07020671108},
     {1.3236922, 6.2046353, 5.8693836, 5.6921326}},
    {"Weibull",
     0.007,
     -20.1141749246,
     {2.38497197012, 2.3185847738, 5.7604969442, -5.68465774763},
     {0.3818015, 0.28590854, 18.615578, 18.607848}},
    {"Exponential",
     0.007,
     -30.1075839984,
     {1, 2.44080137953, 5.53142929658, -5.46756035529},
     {0, 0.66097951, 43.223004, 43.210853}},
    {"Lognormal",
     0.007,
     -22.0343297759,
     {0.556596256955, 2.21668260901, -20.6400063935, 20.7030167622},
     {0.081584419, 0.3406879, 22.916989, 22.914214}},
    {"Loglogistic",
     0.007,
     -21.842309189,
     {0.310030714846, 2.14881178619, -13.5158934427, 13.5884492222},
     {0.053186271, 0.3231445, 22.578801, 22.575113}},
    {"Normal",
     0.007,
     -86.4471069065,
     {9.18979250342, 7.71755136587, -276.103212879, 277.346761653},
     {1.3301502, 5.5752029, 376.22748, 376.18905}},
    {"Logistic",
     0.007,
     -86.7876977799,
     {5.25741762724, 6.95121836465, -239.838309608, 241.112104048},
     {0.89176257, 5.3027815, 386.48977, 386.43894}},
    {"Smallest Extreme Value",
     0.007,
     -88.9719965726,
     {8.91417811063, 6.24800508289, 88.3563646218, -86.5003562792},
     {1.3110892, 6.2154766, 414.74758, 414.57702}},
};

// The families fitted on log time; the crude start averages log SA for these and SA itself for the
// rest.
bool LogTime(const std::string& family) {
  return family == "Weibull" || family == "Exponential" || family == "Lognormal" ||
         family == "Loglogistic";
}

// The rows of correlated_ref.R: SA, EA and the regression matrix
// (weight, 1, x1, x2).
struct Data {
  Array<double> SA, EA, XA;
  // Builds the 30 rows deterministically, with x1 in [5, 15]. The smaller s is, the closer x2
  // follows x1. XA's column 1 is the weight and column 2 the intercept.
  explicit Data(double s) : SA(1, 30), EA(1, 30), XA(1, 30, 1, 4) {
    for (long i = 1; i <= 30; ++i) {
      double x1 = 10 + 5 * std::sin(1.3 * static_cast<double>(i));
      double e = std::sin(7.1 * static_cast<double>(i) + 0.5);
      double x2 = x1 + s * e;
      // Spreads u over (0, 1); log(-log u) is an extreme-value error, scaled by 0.5 into the log
      // time.
      double u = std::fmod(static_cast<double>(i) * 0.6180339887, 1.0);
      double t = std::exp(2 + 0.3 * x1 - 0.2 * x2 + 0.5 * std::log(-std::log(u)));
      // Every fourth unit is running: SA holds 0.8 t, below its would-be failure, and EA is
      // missing.
      bool running = i % 4 == 0;
      SA(i) = running ? 0.8 * t : t;
      EA(i) = running ? MV : t;
      XA(i, 1) = 1;
      XA(i, 2) = 1;
      XA(i, 3) = x1;
      XA(i, 4) = x2;
    }
  }
};

// The natural scale of the location coefficients at the reference.
double Sigma(const Ref& r) {
  // Weibull's P1 is a shape, so the location scale is 1 / P1; for example 1 / 2.385 = 0.419, a
  // tolerance of 4.19e-6 on the coefficients. Exponential's scale is 1, and the other families' P1
  // is the scale itself.
  std::string f = r.family;
  return f == "Weibull" ? 1 / r.p[0] : f == "Exponential" ? 1 : r.p[0];
}

// P1 is checked to 1e-5 of itself and the coefficients to 1e-5 of Sigma, so the test does not
// depend on the coefficients' own size. Standard errors are checked to 0.2% of the reference. A
// zero reference error, the fixed Exponential P1, is not compared.
void ExpectReference(const Ref& r, const Array<double>& P, const std::vector<double>& se) {
  for (long k = 1; k <= 4; ++k) {
    size_t q = static_cast<size_t>(k - 1);
    double natural = k == 1 ? r.p[0] : Sigma(r);
    EXPECT_NEAR(P(k), r.p[q], 1E-5 * natural) << "P(" << k << ")";
    if (r.se[q] > 0) {
      EXPECT_NEAR(se[q], r.se[q], 2E-3 * r.se[q]) << "SE(" << k << ")";
    }
  }
}

TEST(CorrelatedPredictors, ParaMLReachesSurvreg) {
  for (const Ref& r : kRefs) {
    SCOPED_TRACE(std::string(r.family) + " s = " + std::to_string(r.s));
    Data d(r.s);
    // A crude start: the mean of the times (of their logarithms), slopes 0,
    // the scale their spread.
    const bool log_time = LogTime(r.family);
    double mean = 0, ss = 0;
    for (long i = 1; i <= 30; ++i)
      mean += (log_time ? std::log(d.SA(i)) : d.SA(i)) / 30;
    for (long i = 1; i <= 30; ++i) {
      double y = log_time ? std::log(d.SA(i)) : d.SA(i);
      ss += (y - mean) * (y - mean) / 30;
    }
    std::string family = r.family;
    // Weibull's shape is the reciprocal of the spread; Exponential's shape stays at 1.
    double p1 = family == "Weibull"       ? 1 / std::sqrt(ss)
                : family == "Exponential" ? 1
                                          : std::sqrt(ss);
    Array<double> P = Array<double>::Of({p1, mean, 0, 0}), MLO, FM;
    // Four missing entries: no parameter is held.
    Array<double> hold = Array<double>::Of({MV, MV, MV, MV});
    yReliability rel;
    // Para_ML moves P to the optimum in place, puts the log-likelihood in MLO(1) and the
    // information in FM. Its inverse gives the covariance, whose diagonal gives the standard
    // errors.
    rel.Para_ML(d.SA, d.EA, d.XA, "LDR" + family, P, MLO, FM, hold);
    // The log-likelihood must match to 1e-9 of its size, much tighter than the estimates.
    EXPECT_NEAR(MLO(1), r.loglik, 1E-9 * std::fabs(r.loglik));
    Array<double> V = MatInverse(FM);
    std::vector<double> se;
    for (long k = 1; k <= 4; ++k)
      se.push_back(std::sqrt(V(k, k)));
    ExpectReference(r, P, se);
  }
}

// Receives the many output arrays of LDROutput; only regtable is checked. hold has two missing
// entries here, where Para_ML took one for each of the four parameters.
struct Output {
  Array<double> FA, Percent, times, XAnew;
  Array<std::string> XALabel = Array<std::string>::Of({"Weight", "Intercept", "x1", "x2"});
  Array<double> hold = Array<double>::Of({MV, MV});
  Array<double> regtable, ptiletable, timestable, SResitable, CSResitable, PlotX_RS, PlotY_RS,
      PlotHVLU_RS, PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, LineXY_RS, LineXY_RCS;
  Array<std::string> regtablelabel;
  void Run(Data& d, const std::string& family) {
    // Each row counts once.
    FA = Array<double>(1, 30);
    for (long i = 1; i <= 30; ++i)
      FA(i) = 1;
    yReliability rel;
    rel.LDROutput(d.SA, d.EA, FA, d.XA, XALabel, 0.95, family, "Median rank", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, regtablelabel, ptiletable, timestable,
                  SResitable, CSResitable, PlotX_RS, PlotY_RS, PlotHVLU_RS, LineXY_RS, PlotX_RCS,
                  PlotY_RCS, PlotHVLU_RCS, LineXY_RCS);
  }
};

TEST(CorrelatedPredictors, LdrOutputReachesSurvreg) {
  for (const Ref& r : kRefs) {
    SCOPED_TRACE(std::string(r.family) + " s = " + std::to_string(r.s));
    ClearMessages();
    Data d(r.s);
    Output o;
    o.Run(d, r.family);
    EXPECT_TRUE(Messages().empty());
    // The coefficient table has one row for each entry of P, in the same order, with the estimate
    // in column 1 and its standard error in column 2.
    ASSERT_EQ(o.regtable.UBound(1), 4);
    Array<double> P(1, 4);
    std::vector<double> se;
    for (long k = 1; k <= 4; ++k) {
      P(k) = o.regtable(k, 1);
      se.push_back(o.regtable(k, 2));
    }
    ExpectReference(r, P, se);
  }
}

// x2 = 2 x1: the start's least squares finds no inverse and the call fails,
// as it always has.
TEST(CorrelatedPredictors, CollinearDesignKeepsItsError) {
  for (const char* family : {"Weibull", "Normal"}) {
    SCOPED_TRACE(family);
    Data d(0.5);
    for (long i = 1; i <= 30; ++i)
      d.XA(i, 4) = 2 * d.XA(i, 3);
    Output o;
    EXPECT_EQ(testing::ErrorOf([&] { o.Run(d, family); }), err::kMatSingular);
    EXPECT_FALSE(o.regtable.IsDimmed());
  }
}

}  // namespace
}  // namespace kovex
