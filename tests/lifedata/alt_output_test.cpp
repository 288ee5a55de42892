// yReliability::ALTOutput, the accelerated life test analysis. Expected
// numbers from alt_output_ref.R (survreg with weights = FA).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

void ExpectRel(double actual, double expected, double tol, const std::string& what) {
  if (expected == MV || expected == 0) {
    EXPECT_EQ(actual, expected) << what;
    return;
  }
  EXPECT_NEAR(actual, expected, tol * std::fabs(expected)) << what;
}

void ExpectRow(const Array<double>& a, long row, const std::vector<double>& expected, double tol,
               const std::string& what) {
  for (size_t c = 0; c < expected.size(); ++c)
    ExpectRel(a(row, static_cast<long>(c) + 1), expected[c], tol,
              what + " (" + std::to_string(row) + ", " + std::to_string(c + 1) + ")");
}

// Three stress levels in the order 80, 100, 60; the last row, running at
// 5000 hours, stands for five units.
struct Alt {
  Array<double> SA, EA, FA, AA, Percent, relpercent, predictT, times, hold;
  double CLevel = 0.95;
  std::string dist = "Weibull", pMtd = "Median rank", estimate = "Maximum likelihood",
              accf = "Arrhenius";
  Array<double> idvl, regtable, modelf, SResitable, CSResitable, ptiletable, timestable, PlotXi,
      PlotYi, PlotHi, PlotVi, PlotLi, PlotUi, PlotLinei, LineXYm, PlotX_RS, PlotY_RS, PlotHVLU_RS,
      PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, RelX, RelA, RelACIL, RelACIU;

  Alt() {
    SA = Array<double>::Of({840, 1233, 1242, 1290, 1914, 2039, 2354, 2419, 166,  254,
                            291, 337,  501,  713,  792,  1363, 2059, 2177, 3515, 5000});
    EA = SA;
    EA(20) = MV;
    FA = Array<double>(1, 20);
    FA.Fill(1);
    FA(20) = 5;
    AA = Array<double>(1, 20);
    for (long i = 1; i <= 20; ++i)
      AA(i) = i <= 8 ? 80 : i <= 16 ? 100 : 60;
    Percent = Array<double>::Of({10, 50});
    relpercent = Percent;
    predictT = Array<double>::Of({40});
    times = Array<double>::Of({10000});
    hold = Array<double>::Of({MV, MV, MV});
  }
  // The error the call raises (0 when none); messages are collected afresh.
  int Run() {
    yReliability r;
    return Run(r);
  }
  // The error number of the call (0 when it returns), its hint kept in hint.
  int Run(yReliability& r) {
    ClearMessages();
    hint.clear();
    try {
      r.ALTOutput(SA, EA, FA, AA, CLevel, dist, pMtd, estimate, accf, Percent, relpercent, predictT,
                  times, hold, idvl, regtable, modelf, SResitable, CSResitable, ptiletable,
                  timestable, PlotXi, PlotYi, PlotHi, PlotVi, PlotLi, PlotUi, PlotLinei, LineXYm,
                  PlotX_RS, PlotY_RS, PlotHVLU_RS, PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, RelX, RelA,
                  RelACIL, RelACIU);
    } catch (const Error& e) {
      hint = FaultHint(e);
      return e.number();
    }
    return 0;
  }
  std::string hint;
};

// Makes chosen fits fail: those of the model ("<dist>|..." names), or of
// the plain fits of a given row count (a stress level, the residuals).
class FailingFits : public yReliability {
 public:
  int model_failures = 0;  // failing model attempts before the real fit
  long plain_rows = -1;    // plain fits of this many rows always fail
  std::string plain_dist;  // ... or of this distribution
  std::vector<std::vector<double>> model_starts;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    if (dist.find('|') != std::string::npos) {
      model_starts.emplace_back(P.begin(), P.end());
      if (static_cast<int>(model_starts.size()) <= model_failures) Raise(err::kInvalidArgument);
    } else if (SA.UBound(1) == plain_rows || dist == plain_dist) {
      Raise(err::kInvalidArgument);
    }
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
  }
};

TEST(AltOutput, WeibullArrheniusAgainstSurvreg) {
  EchoMessages(false);
  Alt a;
  ASSERT_EQ(a.Run(), 0);
  EXPECT_TRUE(Messages().empty());
  // Estimates to 1e-5, standard errors and what depends on them to 1e-3.
  const std::vector<std::vector<double>> reg = {
      {2.02653530908, 0.369130467001, MV, MV, 1.30305288816, 2.75001773},
      {-12.653172043, 2.86339303881, -4.41894349517, 9.91845727847E-06, -18.2653192726,
       -7.04102481331},
      {0.614817824679, 0.0879799157025, 6.98816110212, 2.78512476883E-12, 0.44238035854,
       0.787255290819}};
  ASSERT_EQ(a.regtable.UBound(1), 3);
  ASSERT_EQ(a.regtable.UBound(2), 6);
  for (long k = 1; k <= 3; ++k) {
    ExpectRel(a.regtable(k, 1), reg[k - 1][0], 1e-5, "P");
    for (long c = 2; c <= 6; ++c)
      ExpectRel(a.regtable(k, c), reg[k - 1][c - 1], 1e-3, "regtable");
  }
  ExpectRow(a.ptiletable, 1, {10, 40, 8265.11610514, 3282.53517528, 3794.8070791, 18001.48013},
            1e-3, "ptiletable");
  ExpectRow(a.ptiletable, 2, {50, 40, 20939.5026632, 8493.7555314, 9455.63796142, 46370.5118124},
            1e-3, "ptiletable");
  ExpectRow(a.timestable, 1, {10000, 40, 0.85640169865, 0.477862559666, 0.967982028089}, 1e-3,
            "timestable");
  // The levels in order of first appearance; the relation plot sorts them.
  const double levels[] = {80, 100, 60};
  for (long k = 1; k <= 3; ++k) {
    EXPECT_EQ(a.idvl(k, 1), levels[k - 1]);
    EXPECT_EQ(a.modelf(k, 1), levels[k - 1]);
    EXPECT_EQ(a.PlotHi(1, 15 * k), levels[k - 1]);
    EXPECT_EQ(a.PlotLinei(1, 15 * k - 14), levels[k - 1]);
    EXPECT_EQ(a.RelX(k), 40 + 20 * k);
  }
  ExpectRow(a.idvl, 3, {60, 7547.65036687, 1.69099520333, 11.7280341914, 3, 5}, 1e-5, "idvl");
  ExpectRow(a.modelf, 3, {60, 6390.27851728, 2.02653530908, 11.7127751844, 3, 5}, 1e-5, "modelf");
  ExpectRow(a.modelf, 4, {40, 25090.6274451, 2.02653530908, MV, MV, MV}, 1e-5, "modelf");
  ASSERT_EQ(a.LineXYm.UBound(1), 3);
  ASSERT_EQ(a.LineXYm.UBound(2), 60);
  EXPECT_NEAR(a.LineXYm(3, 49), a.ptiletable(1, 3), 1e-12 * a.ptiletable(1, 3));
  ExpectRow(a.RelA, 1, {2105.02483467, 5333.03737916}, 1e-5, "RelA");
  ExpectRow(a.RelACIU, 1, {3327.37450542, 8429.83527774}, 1e-3, "RelACIU");
  for (long i = 1; i <= 3; ++i) {
    const double ratio = a.RelACIU(i, 1) / a.RelA(i, 1);
    EXPECT_NEAR(a.RelACIU(i, 2) / a.RelA(i, 2), ratio, 1e-12 * ratio);
    EXPECT_NEAR(a.RelA(i, 2) / a.RelACIL(i, 2), ratio, 1e-12 * ratio);
  }
  // At the model's optimum the residuals satisfy a Weibull model's score
  // equations: location 0 and scale 1, an exponential mean of 1.
  EXPECT_NEAR(a.SResitable(1), 0, 1e-4);
  EXPECT_NEAR(a.SResitable(2), 1, 1e-4);
  EXPECT_EQ(a.SResitable(7), 19);
  EXPECT_EQ(a.SResitable(8), 5);
  EXPECT_NEAR(a.CSResitable(1), 1, 1e-4);
  // Percentile bounds on the log scale: lower x upper = t^2.
  for (long r = 1; r <= 2; ++r) {
    const double t = a.ptiletable(r, 3);
    EXPECT_NEAR(a.ptiletable(r, 5) * a.ptiletable(r, 6), t * t, 1e-12 * t * t);
  }
}

// Each row counts by its frequency in the model as in the separate fits:
// five copies of the running unit give the same model as FA = 5.
TEST(AltOutput, FrequenciesWeightTheModel) {
  EchoMessages(false);
  Alt a;
  ASSERT_EQ(a.Run(), 0);
  Alt copies;
  std::vector<double> sa(copies.SA.begin(), copies.SA.end()),
      aa(copies.AA.begin(), copies.AA.end());
  for (int c = 0; c < 4; ++c) {
    sa.push_back(5000);
    aa.push_back(60);
  }
  copies.SA = Array<double>::From(sa);
  copies.EA = copies.SA;
  for (long i = 20; i <= 24; ++i)
    copies.EA(i) = MV;
  copies.AA = Array<double>::From(aa);
  copies.FA = Array<double>(1, 24);
  copies.FA.Fill(1);
  ASSERT_EQ(copies.Run(), 0);
  for (long k = 1; k <= 3; ++k)
    ExpectRel(copies.regtable(k, 1), a.regtable(k, 1), 1e-6, "copies");
  // The level's failures and running units, by frequency.
  for (long c = 5; c <= 6; ++c)
    EXPECT_EQ(copies.modelf(3, c), a.modelf(3, c));
  // With the running unit counted once the fit is survreg's without weights.
  Alt once;
  once.FA(20) = 1;
  ASSERT_EQ(once.Run(), 0);
  ExpectRel(once.regtable(1, 1), 2.09460189234057, 1e-5, "once");
  ExpectRel(once.regtable(2, 1), -8.59632807960928, 1e-5, "once");
  ExpectRel(once.regtable(3, 1), 0.487120789544522, 1e-5, "once");
}

// A held shape is known: no standard error, and the free coefficients are
// survreg's with the scale fixed at 1 / 2.
TEST(AltOutput, HeldShape) {
  EchoMessages(false);
  Alt a;
  a.hold = Array<double>::Of({2, MV, MV});
  ASSERT_EQ(a.Run(), 0);
  EXPECT_TRUE(Messages().empty());
  ExpectRow(a.regtable, 1, {2, MV, MV, MV, MV, MV}, 0, "held");
  ExpectRel(a.regtable(2, 1), -12.735011452058, 1e-5, "b0");
  ExpectRel(a.regtable(2, 2), 2.66694653189, 1e-3, "se b0");
  ExpectRel(a.regtable(3, 1), 0.617296410863, 1e-5, "b1");
  ExpectRel(a.regtable(3, 2), 0.0821611738296, 1e-3, "se b1");
  ExpectRow(a.ptiletable, 1, {10, 40, 8226.17165738, 3266.70800685, 3777.25043479, 17915.1214104},
            1e-3, "held ptiletable");
  // The levels' separate fits hold the shape too.
  for (long k = 1; k <= 3; ++k)
    EXPECT_EQ(a.idvl(k, 3), 2);
}

// Failures before the model fit (the stress levels, the separate fits, the
// start values) fail the call with their error and without the message.
TEST(AltOutput, BadInputsBeforeTheFitFailTheCall) {
  EchoMessages(false);
  struct Case {
    const char* what;
    void (*change)(Alt&);
    int error;
  };
  const Case cases[] = {
      {"stress -273.16",
       [](Alt& a) {
         for (long i = 1; i <= 8; ++i)
           a.AA(i) = -273.16;
       },
       11},
      {"hold of one entry", [](Alt& a) { a.hold = Array<double>::Of({MV}); }, 9},
      {"AA shorter than SA",
       [](Alt& a) {
         a.AA = Array<double>::Of({80, 80});
       },
       9},
  };
  for (const Case& c : cases) {
    Alt a;
    c.change(a);
    EXPECT_EQ(a.Run(), c.error) << c.what;
    EXPECT_TRUE(Messages().empty()) << c.what;
  }
  // The separate fits read the first two entries of hold: nothing written.
  Alt one;
  one.hold = Array<double>::Of({MV});
  ASSERT_EQ(one.Run(), 9);
  EXPECT_FALSE(one.idvl.IsDimmed());
  EXPECT_FALSE(one.PlotXi.IsDimmed());
}

// An input that fails a step after the fit whatever the fit is a failure
// under the fit's retry: it ends in "Cannot Find solution" and a normal
// return, with the separate fits complete and every later result holding
// what the pass wrote before the failing step. These inputs used to fail the
// call before the first fit; the retry covers every failure from the model
// fit on. One pass settles the outcome, so the model is fitted once (the
// hold without entry 3 fails before the fit is reached).
TEST(AltOutput, InputsNoFitCanCureEndInTheMessage) {
  EchoMessages(false);
  struct Case {
    const char* what;
    void (*change)(Alt&);
    size_t fits;
    bool regtable;  // the coefficient table is written
  };
  const Case cases[] = {
      {"Percent 0", [](Alt& a) { a.Percent(1) = 0; }, 1, true},
      {"Percent 100", [](Alt& a) { a.Percent(2) = 100; }, 1, true},
      {"CLevel 1", [](Alt& a) { a.CLevel = 1; }, 1, false},
      {"time 0 in the table", [](Alt& a) { a.times(1) = 0; }, 1, true},
      {"relpercent not dimensioned", [](Alt& a) { a.relpercent = Array<double>(); }, 1, true},
      {"hold of two entries",
       [](Alt& a) {
         a.hold = Array<double>::Of({MV, MV});
       },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Alt a;
    c.change(a);
    a.regtable = Array<double>::Of({-1});
    FailingFits counted;
    ASSERT_EQ(a.Run(counted), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Cannot Find solution");
    EXPECT_EQ(counted.model_starts.size(), c.fits);
    EXPECT_EQ(a.idvl.UBound(1), 3);
    EXPECT_EQ(a.regtable.Rank() == 2, c.regtable);
  }
  // "Weibull" with a percent of 0: the percentile table stops at its first
  // row, which holds the percent and the stress, the other cells 0.
  Alt zero;
  zero.Percent(1) = 0;
  ASSERT_EQ(zero.Run(), 0);
  ASSERT_EQ(zero.ptiletable.UBound(1), 2);
  EXPECT_EQ(zero.ptiletable(1, 1), 0);
  EXPECT_EQ(zero.ptiletable(1, 2), 40);
  for (long r = 1; r <= 2; ++r)
    for (long col = r == 1 ? 3 : 1; col <= zero.ptiletable.UBound(2); ++col)
      EXPECT_EQ(zero.ptiletable(r, col), 0) << r << ", " << col;
  EXPECT_FALSE(zero.RelX.IsDimmed());
}

// Data without failure information (every unit running, every unit
// left-censored, every unit inside one interval) have no estimate: the
// separate fits of the three levels (each giving up with its message) write
// idvl, then one message before any fit of the model, and a normal return.
// The check follows the start values: every unit left-censored leaves the
// start regression without a row, which fails with 9 as before the check.
TEST(AltOutput, NoFailureInformationGivesUpAtOnce) {
  EchoMessages(false);
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    Alt a;
    for (long i = 1; i <= 20; ++i) {
      if (kind == 0) a.EA(i) = MV;
      if (kind == 1) {
        a.EA(i) = a.SA(i);
        a.SA(i) = MV;
      }
      if (kind == 2) {
        a.SA(i) = 100;
        a.EA(i) = 200;
      }
    }
    FailingFits counted;
    // Was 0 for every kind (the check came before the start regression).
    ASSERT_EQ(a.Run(counted), kind == 1 ? 9 : 0);
    // Was a bare 9.
    if (kind == 1) {
      EXPECT_NE(a.hint.find("every row is left-censored"), std::string::npos) << a.hint;
    }
    EXPECT_TRUE(counted.model_starts.empty());
    // Was one message and idvl not dimensioned: the check came before the
    // separate fits.
    ASSERT_EQ(Messages().size(), kind == 1 ? 3u : 4u);
    for (const std::string& m : Messages())
      EXPECT_EQ(m, "Cannot Find solution");
    ASSERT_EQ(a.idvl.UBound(1), 3);
    for (long k = 1; k <= 3; ++k)
      for (long c = 2; c <= 6; ++c)
        EXPECT_EQ(a.idvl(k, c), MV) << k << ", " << c;
    EXPECT_FALSE(a.regtable.IsDimmed());
  }
}

// The model fit and every later step are retried: from 0.9 x the start
// vector, the held values put back; ten failures end in one message and a
// normal return with nothing after the fit written. A later step that fails
// at the fitted model (a percent of 0 in the relation plot) ends the retry
// after that one fit, with the message and a warning naming the step.
TEST(AltOutput, FitRetry) {
  EchoMessages(false);
  Alt plain;
  ASSERT_EQ(plain.Run(), 0);
  Alt once;
  once.hold = Array<double>::Of({MV, MV, 0.6});
  FailingFits f;
  f.model_failures = 1;
  ASSERT_EQ(once.Run(f), 0);
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(f.model_starts.size(), 2u);
  // Starts on the centred stress: P1 and the slope as given.
  EXPECT_DOUBLE_EQ(f.model_starts[1][0], 0.9 * f.model_starts[0][0]);
  EXPECT_EQ(f.model_starts[0][2], 0.6);
  EXPECT_EQ(f.model_starts[1][2], 0.6);
  EXPECT_EQ(once.regtable(3, 1), 0.6);

  Alt never;
  never.regtable = Array<double>::Of({7});
  FailingFits g;
  g.model_failures = 10;
  ASSERT_EQ(never.Run(g), 0);
  EXPECT_EQ(g.model_starts.size(), 10u);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot Find solution");
  EXPECT_EQ(never.regtable(1), 7);
  EXPECT_FALSE(never.RelX.IsDimmed());
  ExpectRow(never.idvl, 3, {60, 7547.65036687, 1.69099520333}, 1e-5, "idvl");

  Alt later;
  later.relpercent(1) = 0;
  FailingFits h;
  ASSERT_EQ(later.Run(h), 0);
  // Was 10 model fits: the fit at its maximum was refitted nine times.
  EXPECT_EQ(h.model_starts.size(), 1u);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot Find solution");
  EXPECT_EQ(later.regtable.UBound(1), 3);
  ASSERT_EQ(MethodWarnings().size(), 1u);
  EXPECT_EQ(MethodWarnings()[0].rfind("the relation plot failed with error", 0), 0u)
      << MethodWarnings()[0];
}

// Current-status counts whose failures depend on the stress and not on the
// time (alt_small_shape_ref.R): the Weibull maximum has a shape below 0.001
// (the separate fit of the stress 3, whose failures fall with the time, has
// none). The model is fitted once and reaches that maximum (before: the fit
// stopped 1.3e-4 short in log-likelihood on the flat ridge, shape 0.0011665,
// and took it for converged). Its percentiles at the new stress lie far below
// the range of a double and their upper bounds far above it, as do the
// characteristic lives at the levels (up to e^724), the fitted lines and the
// relation plot: 0 below, 1E+99 above, named in a warning per table (before:
// the first of those steps failed, and the retry refitted ten times and ended
// in "Cannot Find solution").
TEST(AltOutput, SmallShapeFitsOnceAtTheMaximum) {
  EchoMessages(false);
  Alt a;
  const double failed[6] = {80, 86, 110, 113, 151, 145};  // (10, 1), (1000, 1), (10, 2), ...
  a.SA = Array<double>(1, 12);
  a.EA = a.SA;
  a.FA = a.SA;
  a.AA = a.SA;
  for (long c = 0; c < 6; ++c) {
    const double t = c % 2 ? 1000 : 10, s = static_cast<double>(c / 2 + 1);
    for (long k = 1; k <= 2; ++k) {
      const long i = 2 * c + k;
      const bool fail = k == 1;
      a.SA(i) = fail ? MV : t;
      a.EA(i) = fail ? t : MV;
      a.FA(i) = fail ? failed[c] : 200 - failed[c];
      a.AA(i) = s;
    }
  }
  a.accf = "Linear";
  a.predictT = Array<double>::Of({4});
  a.times = Array<double>::Of({100});
  FailingFits counted;
  ASSERT_EQ(a.Run(counted), 0);
  EXPECT_EQ(counted.model_starts.size(), 1u);  // was 10
  const double p[] = {0.0008915940609, 1244.043005, -520.2912109};
  const double se[] = {0.017325402, 24086.503, 10111.22};
  ASSERT_EQ(a.regtable.UBound(1), 3);
  for (long k = 1; k <= 3; ++k) {
    EXPECT_NEAR(a.regtable(k, 1), p[k - 1], 1e-4 * se[k - 1]) << k;
    EXPECT_NEAR(a.regtable(k, 2), se[k - 1], 5e-3 * se[k - 1]) << k;
  }
  // ln t_p at the stress 4 and its standard error: e^y is 0, as is e^y se;
  // the lower bound is 0, the upper one beyond a double.
  const double y[] = {-3361.1038, -1248.197839}, sey[] = {65404.061, 24346.365};
  ASSERT_EQ(a.ptiletable.UBound(1), 2);
  for (long r = 1; r <= 2; ++r) {
    ASSERT_LT(y[r - 1], -745);
    ASSERT_GT(y[r - 1] + 1.96 * sey[r - 1], 710);
    ExpectRow(a.ptiletable, r, {r == 1 ? 10.0 : 50.0, 4, 0, 0, 0, MV}, 0, "ptiletable");
  }
  EXPECT_EQ(a.timestable.UBound(1), 1);
  EXPECT_EQ(a.modelf(1, 2), MV);  // e^(b0 + b1) = e^724
  EXPECT_EQ(a.SResitable.UBound(1), 13);
  EXPECT_EQ(a.CSResitable.UBound(1), 13);
  EXPECT_EQ(a.RelA.UBound(1), 3);
  // The one message is the separate fit's of the stress 3.
  EXPECT_EQ(Messages(), std::vector<std::string>(1, "Cannot Find solution"));
  // The rows are all found failed or running: neither the levels' plots nor
  // the residual plots of "Median rank" have a point to draw.
  const std::vector<std::string> starts = {
      "the stress levels' probability plots (PlotXi, PlotYi) have no point to draw: all " +
          std::to_string(a.PlotXi.UBound(2)) + " of their points",
      "ptiletable: 2 cell(s) beyond the range of a double",
      "modelf and LineXYm: ",
      "the residual probability plots (PlotX_RS, PlotY_RS, PlotX_RCS, PlotY_RCS) have no point",
      "RelA, RelACIL and RelACIU: ",
      "stress level 3 (idvl row 3)"};
  ASSERT_EQ(MethodWarnings().size(), starts.size());
  for (size_t k = 0; k < starts.size(); ++k)
    EXPECT_EQ(MethodWarnings()[k].rfind(starts[k], 0), 0u) << MethodWarnings()[k];
  EXPECT_NE(MethodWarnings()[5].find("the model is fitted from all the rows"), std::string::npos);
}

// A plain fit that gives up: a level keeps its points and gets no line,
// MissingValue in its summary, and no say in the start of P1; a residual
// analysis leaves its line and summary as passed.
TEST(AltOutput, PlainFitsThatGiveUp) {
  EchoMessages(false);
  Alt a;
  FailingFits f;
  f.plain_rows = 4;  // the level 60
  ASSERT_EQ(a.Run(f), 0);
  ASSERT_EQ(Messages().size(), 1u);  // from the level's own fit
  ExpectRow(a.idvl, 3, {60, MV, MV, MV, MV, MV}, 0, "idvl");
  ExpectRel(a.regtable(1, 1), 2.02653530908, 1e-5, "the model");
  for (long c = 31; c <= 45; ++c) {
    EXPECT_EQ(a.PlotLinei(1, c), 60);
    EXPECT_EQ(a.PlotLinei(2, c), MV);
    EXPECT_EQ(a.PlotLi(2, c), MV);
  }
  EXPECT_NE(a.PlotLinei(2, 30), MV);
  EXPECT_EQ(a.PlotXi(1, a.PlotXi.UBound(2)), 60);  // the level's points stay

  Alt r;
  r.SResitable = Array<double>::Of({1, 2});
  r.PlotHVLU_RS = Array<double>::Of({3});
  FailingFits g;
  g.plain_dist = "Smallest Extreme Value";
  ASSERT_EQ(r.Run(g), 0);
  EXPECT_EQ(r.SResitable.UBound(1), 2);
  EXPECT_EQ(r.PlotHVLU_RS(1), 3);
  EXPECT_NEAR(r.CSResitable(1), 1, 1e-4);
  EXPECT_EQ(r.PlotHVLU_RCS.UBound(1), 15);
}

TEST(AltOutput, OptionalTablesAndExponential) {
  EchoMessages(false);
  Alt a;
  a.predictT = Array<double>();
  a.ptiletable = Array<double>::Of({7});
  a.timestable = Array<double>::Of({8});
  ASSERT_EQ(a.Run(), 0);
  EXPECT_EQ(a.ptiletable.UBound(1), 1);
  EXPECT_EQ(a.ptiletable(1), 7);
  EXPECT_EQ(a.timestable(1), 8);
  EXPECT_EQ(a.modelf.UBound(1), 3);
  EXPECT_EQ(a.LineXYm.UBound(2), 45);

  Alt e;
  e.dist = "Exponential";
  ASSERT_EQ(e.Run(), 0);
  EXPECT_TRUE(Messages().empty());
  ExpectRow(e.regtable, 1, {1, MV, MV, MV, MV, MV}, 0, "Exponential");
  for (long k = 1; k <= 3; ++k) {
    EXPECT_EQ(e.idvl(k, 3), 0);
    EXPECT_EQ(e.modelf(k, 3), 0);
  }
  ExpectRow(e.regtable, 2, {-17.773760049, 5.30710051316}, 1e-3, "Exponential b0");
  ExpectRow(e.regtable, 3, {0.771944858301, 0.16349541036}, 1e-3, "Exponential b1");
}

// Every family and relationship: the percentile at a new stress, the model's
// line there and, at a level, the relation plot are one quantity formed three
// ways (10 % is the fourth plot probability).
TEST(AltOutput, PercentilesAgreeAcrossTables) {
  EchoMessages(false);
  const char* const dists[] = {
      "Weibull",    "Smallest Extreme Value", "Exponential", "Normal", "Lognormal", "Logistic",
      "Loglogistic"};
  const char* const relationships[] = {"Arrhenius", "Linear", "Inverse Temp", "Ln(Power)"};
  for (const char* dist : dists) {
    for (const char* accf : relationships) {
      Alt a;
      a.dist = dist;
      a.accf = accf;
      const std::string what = std::string(dist) + " " + accf;
      ASSERT_EQ(a.Run(), 0) << what;
      EXPECT_TRUE(Messages().empty()) << what;
      const double t = a.ptiletable(1, 3);
      EXPECT_NEAR(a.LineXYm(3, 49), t, 1e-12 * std::fabs(t)) << what;
      // Level 60 is row 3 of modelf and row 1 of the sorted relation plot.
      const double r = a.RelA(1, 1);
      EXPECT_NEAR(a.LineXYm(3, 34), r, 1e-12 * std::fabs(r)) << what;
      EXPECT_LE(a.timestable(1, 4), a.timestable(1, 3)) << what;
      EXPECT_LE(a.timestable(1, 3), a.timestable(1, 5)) << what;
      EXPECT_EQ(a.SResitable.UBound(1), 13) << what;
      EXPECT_EQ(a.CSResitable.UBound(1), 13) << what;
    }
  }
}

// A left-censored row enters the model as (0, EA] and its residual rows are
// left-censored at the residuals of its end.
TEST(AltOutput, LeftCensoredRow) {
  EchoMessages(false);
  Alt a;
  a.SA(1) = MV;
  a.pMtd = "Turnbull";
  ASSERT_EQ(a.Run(), 0);
  EXPECT_TRUE(Messages().empty());
  ExpectRel(a.regtable(1, 1), 1.94707754604, 1e-5, "P1");
  ExpectRel(a.regtable(2, 1), -12.8851610454, 1e-5, "b0");
  ExpectRel(a.regtable(3, 1), 0.621749429575, 1e-5, "b1");
  // Units by kind (exact, right, interval, left), counted by frequency.
  const double kinds[] = {18, 5, 0, 1};
  for (long c = 10; c <= 13; ++c) {
    EXPECT_EQ(a.SResitable(c), kinds[c - 10]) << c;
    EXPECT_EQ(a.CSResitable(c), kinds[c - 10]) << c;
  }
}

// The other families and relationships against survreg (weights = FA), on
// data with an interval row (1100, 1233], a left-censored row (0, 166] and
// the running unit of frequency 5: P to 1e-5, standard errors to 1e-3.
TEST(AltOutput, FamiliesAndRelationshipsAgainstSurvreg) {
  EchoMessages(false);
  struct Case {
    const char* dist;
    const char* accf;
    double P[3], se[3];  // se(P1) 0 where none
  };
  const Case cases[] = {
      {"Lognormal",
       "Linear",
       {0.595688799813, 12.3288614503, -0.0624724565134},
       {0.103514832482, 0.687701552238, 0.00823299315535}},
      {"Loglogistic",
       "Inverse Temp",
       {0.355018708155, -14.8764440383, 7832.37012545},
       {0.068840824107, 3.14520881432, 1112.82779946}},
      {"Normal",
       "Ln(Power)",
       {1064.96245944, 37177.1960139, -8020.81979048},
       {189.755273544, 4944.06306889, 1128.47620305}},
      {"Logistic",
       "Linear",
       {650.438938803, 10327.1733293, -101.23881861},
       {129.204896733, 1368.69427738, 15.8877811974}},
      {"Smallest Extreme Value",
       "Arrhenius",
       {831.108894469, -38038.0074816, 1235.68572598},
       {165.451651019, 3973.2485431, 122.226495225}},
      {"Exponential",
       "Ln(Power)",
       {1, 32.8007105175, -5.76832889129},
       {0, 5.47793675404, 1.23533557639}},
      {"Weibull",
       "Inverse Temp",
       {1.9431879265, -12.9315857382, 7232.07257215},
       {0.364775117798, 2.99380907077, 1067.54583181}},
  };
  for (const Case& c : cases) {
    Alt a;
    a.dist = c.dist;
    a.accf = c.accf;
    a.SA(2) = 1100;
    a.SA(9) = MV;
    const std::string what = std::string(c.dist) + " " + c.accf;
    ASSERT_EQ(a.Run(), 0) << what;
    EXPECT_TRUE(Messages().empty()) << what;
    for (long k = 1; k <= 3; ++k) {
      ExpectRel(a.regtable(k, 1), c.P[k - 1], 1e-5, what + " P");
      ExpectRel(a.regtable(k, 2), c.se[k - 1] == 0 ? MV : c.se[k - 1], 1e-3, what + " se");
    }
  }
}

// In a log-time family a row (0, EA] is the left-censored row at EA, as the
// model reads it: the same analysis as (MissingValue, EA), where its start
// of 0 used to fail the start values and the residuals. A time of 0 that is
// not such a start still fails.
TEST(AltOutput, ZeroStartIsLeftCensored) {
  EchoMessages(false);
  for (const char* dist : {"Weibull", "Lognormal", "Exponential"}) {
    Alt left, zero;
    left.dist = zero.dist = dist;
    left.SA(1) = MV;
    zero.SA(1) = 0;
    ASSERT_EQ(left.Run(), 0) << dist;
    ASSERT_EQ(zero.Run(), 0) << dist;
    EXPECT_TRUE(Messages().empty()) << dist;
    for (long k = 1; k <= 3; ++k)
      for (long c = 1; c <= 2; ++c)
        ExpectRel(zero.regtable(k, c), left.regtable(k, c), 1e-6, std::string(dist) + " regtable");
    // The residual fits agree to their own convergence.
    for (long c = 1; c <= 13; ++c) {
      const double s = left.SResitable(c), cs = left.CSResitable(c);
      EXPECT_NEAR(zero.SResitable(c), s, 1e-4 * std::max(1.0, std::fabs(s))) << dist << " " << c;
      EXPECT_NEAR(zero.CSResitable(c), cs, 1e-4 * std::max(1.0, std::fabs(cs))) << dist << " " << c;
    }
  }
  Alt exact;
  exact.SA(1) = exact.EA(1) = 0;
  EXPECT_EQ(exact.Run(), 5);
}

// Weibull current-status rows, one per unit, inspected at two times 5E-7
// apart relative under three stresses whose fractions failed differ: the
// model is fitted at its maximum (alt_current_status_ref.R, the binary
// response by glm) or refused, never stopped at a point short of it along
// the flat ridge of shape and coefficients these rows leave. The second
// design's time effect is within its noise (the fractions at the later
// inspection fall at two stresses, whose own fits find no solution), yet the
// model's maximum has a finite shape: the model is fitted.
TEST(AltOutput, CurrentStatusAtCloseInspectionsReachesTheMaximum) {
  EchoMessages(false);
  struct Design {
    double n;
    double failed[6];  // (60, 1000), (60, 1000.0005), (80, 1000), ..., (100, 1000.0005)
    double p[3];       // shape, b0, b1 at the maximum
    bool may_refuse;   // the maximum exists, but its fit may still give up
  };
  const Design designs[] = {
      {150,
       {42, 89, 68, 121, 100, 143},
       {2023618.567, 6.9077567327227944, -1.502782669e-08},
       false},
      // may_refuse was true: the existence test took these rows for having no estimate.
      {300,
       {93, 88, 191, 189, 280, 284},
       {13689.23414, 6.9080560661117989, -3.760647738e-06},
       false},
      {200,
       {90, 89, 125, 130, 153, 156},
       {73773.3157, 6.9077805373941787, -3.063746615e-07},
       false},
      {300, {5, 8, 134, 249, 300, 300}, {2150252.494, 6.907762927471369, -9.263107295e-08}, false},
      // Refused before as well (the existence test's sum of the scores times the ends lost
      // its sign to rounding): every level's fraction rises with the time.
      {150, {10, 27, 49, 59, 100, 126}, {956280.3834, 6.9077613975667527, -6.238171397e-08}, false},
      {300,
       {188, 209, 199, 207, 204, 228},
       {326023.4806, 6.9077560744162323, -1.250050692e-08},
       false},
      {200, {76, 80, 56, 60, 32, 40}, {219696.1527, 6.9077525732213783, 1.012268828e-07}, false},
  };
  for (const Design& d : designs) {
    Alt a;
    const long rows = static_cast<long>(6 * d.n);
    a.SA = Array<double>(1, rows);
    a.EA = a.SA;
    a.FA = a.SA;
    a.FA.Fill(1);
    a.AA = a.SA;
    long i = 0;
    for (int c = 0; c < 6; ++c) {
      const double t = c % 2 ? 1000.0005 : 1000, s = 60 + 20 * (c / 2);
      for (long u = 0; u < static_cast<long>(d.n); ++u) {
        const bool fail = u < static_cast<long>(d.failed[c]);
        ++i;
        a.SA(i) = fail ? MV : t;
        a.EA(i) = fail ? t : MV;
        a.AA(i) = s;
      }
    }
    a.accf = "Linear";
    a.pMtd = "Kaplan-Meier";
    ASSERT_EQ(a.Run(), 0) << d.n;
    if (!a.regtable.IsDimmed()) {  // refused: the model's message, no table
      EXPECT_TRUE(d.may_refuse) << d.n;
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(), "Cannot Find solution") << d.n;
      continue;
    }
    for (long k = 1; k <= 3; ++k)
      EXPECT_NEAR(a.regtable(k, 1), d.p[k - 1], 1e-2 * a.regtable(k, 2)) << d.n << " row " << k;
  }
}

}  // namespace
}  // namespace kovex
