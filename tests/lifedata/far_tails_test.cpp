// Maximum-likelihood fits that start far from the optimum, on R's standard
// survival data (tests/data/survival_sets.csv): censored rows many standard
// deviations out at the start, designs whose predictors lie far from 0, and
// the retry of the regression-type analyses with the inputs it must not
// retry. Expected numbers from far_tails_ref.R (survreg).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::DataPath;
using testing::ErrorOf;
constexpr double MV = MissingValue;

// One data set: time, event (1 failure, 0 right-censored) and up to two
// covariates (MV where the file has none).
struct Rows {
  std::vector<double> time, event, x1, x2;
};

const std::map<std::string, Rows>& Sets() {
  static const std::map<std::string, Rows> sets = [] {
    std::map<std::string, Rows> m;
    std::ifstream in(DataPath("survival_sets.csv"));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::stringstream ss(line);
      std::string set, cell;
      std::getline(ss, set, ',');
      Rows& r = m[set];
      for (auto* col : {&r.time, &r.event, &r.x1, &r.x2}) {
        std::getline(ss, cell, ',');
        col->push_back(cell.empty() ? MV : std::stod(cell));
      }
    }
    return m;
  }();
  return sets;
}

void ExpectRel(double got, double want, double tol, const std::string& what) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << what;
}

class FarTails : public ::testing::Test {
 protected:
  void SetUp() override {
    EchoMessages(false);
    ClearMessages();
  }
  void TearDown() override {
    ClearMessages();
    EchoMessages(true);
  }
};

// ParaAnalysis from its own least-squares line, in every family: survreg's
// optimum, no message. "far": 30 failures near 100 (sd 1) and four units
// still running at 300, some 200 standard deviations out at the start.
TEST_F(FarTails, ParaAnalysisReachesSurvregInEveryFamily) {
  struct Case {
    const char* set;
    const char* dist;
    std::vector<double> P;
  };
  const std::vector<Case> cases = {
      {"aml", "Weibull", {38.18681099581369, 1.09660908580507}},
      {"aml", "Exponential", {37.6666666666151}},
      {"aml", "Smallest Extreme Value", {60.3606333406571, 53.2504827430321}},
      {"aml", "Normal", {35.5544983819495, 35.3657958121747}},
      {"aml", "Lognormal", {3.194456013633546, 0.929591982932941}},
      {"aml", "Logistic", {28.2951123609331, 14.2575384917290}},
      {"aml", "Loglogistic", {3.186403489655984, 0.530201403713734}},
      {"ovarian", "Weibull", {1225.41895892870002, 1.10805973957364}},
      {"ovarian", "Exponential", {1298.99999997763}},
      {"ovarian", "Smallest Extreme Value", {1095.963352943349, 487.388009486546}},
      {"ovarian", "Normal", {863.120696216792, 568.773225163505}},
      {"ovarian", "Lognormal", {6.77210985859106, 1.26577092761967}},
      {"ovarian", "Logistic", {831.251700121653, 352.213491727820}},
      {"ovarian", "Loglogistic", {6.730723164292051, 0.726757004905282}},
      {"veteran", "Weibull", {120.68038889159804, 0.85208478025379}},
      {"veteran", "Exponential", {130.1796875}},
      {"veteran", "Smallest Extreme Value", {236.682533370713, 270.551310328132}},
      {"veteran", "Normal", {130.668122991748, 162.212029738325}},
      {"veteran", "Lognormal", {4.15766495615460, 1.37828943235885}},
      {"veteran", "Logistic", {100.5112001168801, 71.5126818767087}},
      {"veteran", "Loglogistic", {4.219315924138330, 0.788718994792924}},
      {"lung", "Weibull", {417.75866537379636, 1.31684017157888}},
      {"lung", "Exponential", {421.775757575556}},
      {"lung", "Smallest Extreme Value", {499.757110890619, 263.639104900457}},
      {"lung", "Normal", {364.378688932695, 246.505102255585}},
      {"lung", "Lognormal", {5.66330496220637, 1.09763926976839}},
      {"lung", "Logistic", {340.311185606688, 141.634199507285}},
      {"lung", "Loglogistic", {5.710980387552002, 0.579455082551401}},
      {"far", "Weibull", {145.70701208624905, 1.82490162177248}},
      {"far", "Exponential", {139.865999995893}},
      {"far", "Smallest Extreme Value", {168.6010934111347, 99.6960112820108}},
      {"far", "Normal", {126.2564342783534, 72.6810226262356}},
      {"far", "Lognormal", {4.748839671223948, 0.399564641040786}},
      {"far", "Logistic", {107.020814775550, 26.681983943091}},
      {"far", "Loglogistic", {4.643192827250135, 0.146862961799396}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + c.dist);
    ClearMessages();
    const Rows& r = Sets().at(c.set);
    Array<double> SA = Array<double>::From(r.time), EA = SA, FA(1, SA.UBound(1));
    FA.Fill(1);
    for (long i = 1; i <= SA.UBound(1); ++i)
      if (r.event[static_cast<size_t>(i - 1)] == 0) EA(i) = MV;
    Array<double> Percent, times, P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
    Array<std::string> PMS;
    Array<double> hold = Array<double>::Of({MV, MV});
    double corr = 0, var1 = 0, var2 = 0, var3 = 0, c12 = 0, c13 = 0, c23 = 0;
    yReliability rel;
    ASSERT_EQ(ErrorOf([&] {
                rel.ParaAnalysis(SA, EA, FA, c.dist, "Median rank", "Maximum likelihood", Percent,
                                 times, P, PM, PMS, PMM, Para, corr, PlotX, PlotY, ParaEst,
                                 SurvTable, hold, var1, var2, var3, c12, c13, c23, false, false,
                                 false, false, 0.95);
              }),
              0);
    EXPECT_TRUE(Messages().empty());
    for (size_t k = 0; k < c.P.size(); ++k)
      ExpectRel(P(static_cast<long>(k) + 1), c.P[k], 1e-5, "P");
    if (std::string(c.set) == "aml" && std::string(c.dist) == "Normal")
      ExpectRel(var1, 60.0061451975774, 1e-4, "var(mu)");
  }
}

// Para_ML with an accelerated-life model, straight from a poor start: the
// estimates, the log-likelihood (of ln t: survreg's plus the sum of ln t over
// the exact rows) and the covariance of (b0, b1).
TEST_F(FarTails, ParaMLAcceleratedFromAPoorStart) {
  struct Case {
    const char* name;
    Array<double> SA, EA, FA;
    std::string dist;
    std::vector<double> start, P;
    double loglik;           // 0: not compared
    std::vector<double> Vb;  // var b0, cov, var b1
  };
  std::vector<Case> cases;
  // Eight rows: a left-censored, a right-censored and six exact; at the
  // start (1, 2, 0) every term is far out.
  cases.push_back({"eight rows",
                   Array<double>::Of({3, 5, 8, MV, 12, 6, 9, 4}),
                   Array<double>::Of({3, 5, 8, 7, MV, 6, 9, 4}),
                   Array<double>::Of({40, 40, 60, 60, 80, 80, 40, 60}),
                   "Weibull|Linear",
                   {1, 2, 0},
                   {2.35651486703121, 1.1875093426946977, 0.0143809856827076},
                   -15.9769729055793 + std::log(3.0 * 5 * 8 * 6 * 9 * 4),
                   {0.327334567409753918, -0.005435476992338355, 0.000098539365034429}});
  // lung with the stress ph.karno: ln stress spans 3.9 to 4.6, so intercept
  // and slope are nearly collinear.
  const Rows& l = Sets().at("lung");
  std::vector<double> t, e, k;
  for (size_t i = 0; i < l.time.size(); ++i) {
    if (l.x1[i] == MV) continue;
    t.push_back(l.time[i]);
    e.push_back(l.event[i] == 1 ? l.time[i] : MV);
    k.push_back(l.x1[i]);
  }
  cases.push_back({"lung",
                   Array<double>::From(t),
                   Array<double>::From(e),
                   Array<double>::From(k),
                   "Lognormal|Ln(Power)",
                   {1, 5.5, 0},
                   {1.08134351476916, -0.259807865219121, 1.350171380629260},
                   0,
                   {4.156070666090730, -0.946474270940384, 0.215853055499683}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array<double> P = Array<double>::From(c.start), MLO, FM, hold = Array<double>::Of({MV, MV, MV});
    yReliability rel;
    ASSERT_EQ(ErrorOf([&] { rel.Para_ML(c.SA, c.EA, c.FA, c.dist, P, MLO, FM, hold); }), 0);
    for (long j = 1; j <= 3; ++j)
      ExpectRel(P(j), c.P[static_cast<size_t>(j - 1)], 1e-6, "P");
    EXPECT_NE(MLO(1), 0);
    if (c.loglik != 0) ExpectRel(MLO(1), c.loglik, 1e-6, "log-likelihood");
    Array<double> V = MatInverse(FM);
    ExpectRel(V(2, 2), c.Vb[0], 1e-4, "var b0");
    ExpectRel(V(2, 3), c.Vb[1], 1e-4, "cov b0 b1");
    ExpectRel(V(3, 3), c.Vb[2], 1e-4, "var b1");
  }
}

// lung three times over (684 rows, summed in one pass): the optimum of lung
// itself in every family, and for "Lognormal|Ln(Power)" a third of its
// covariance.
TEST_F(FarTails, RepeatedSampleInOnePass) {
  const Rows& l = Sets().at("lung");
  const struct {
    const char* dist;
    std::vector<double> P;
  } plain[] = {
      {"Weibull", {417.75866537379636, 1.31684017157888}},
      {"Exponential", {421.775757575556}},
      {"Smallest Extreme Value", {499.757110890619, 263.639104900457}},
      {"Normal", {364.378688932695, 246.505102255585}},
      {"Lognormal", {5.66330496220637, 1.09763926976839}},
      {"Logistic", {340.311185606688, 141.634199507285}},
      {"Loglogistic", {5.710980387552002, 0.579455082551401}},
  };
  for (const auto& c : plain) {
    SCOPED_TRACE(c.dist);
    std::vector<double> t, e;
    for (int copy = 0; copy < 3; ++copy)
      for (size_t i = 0; i < l.time.size(); ++i) {
        t.push_back(l.time[i]);
        e.push_back(l.event[i] == 1 ? l.time[i] : MV);
      }
    Array<double> SA = Array<double>::From(t), EA = Array<double>::From(e), FA(1, SA.UBound(1));
    FA.Fill(1);
    Array<double> P = Array<double>::From(std::vector<double>(c.P.size(), MV)), MLO, FM;
    Array<double> hold = Array<double>::From(std::vector<double>(c.P.size(), MV));
    yReliability rel;
    double corr = 0;
    Array<double> PlotX, PlotY;
    rel.Para_LS(SA, EA, FA, "Median rank", c.dist, P, corr, PlotX, PlotY, MV);
    ASSERT_EQ(ErrorOf([&] { rel.Para_ML(SA, EA, FA, c.dist, P, MLO, FM, hold); }), 0);
    for (size_t k = 0; k < c.P.size(); ++k)
      ExpectRel(P(static_cast<long>(k) + 1), c.P[k], 1e-5, "P");
  }
  std::vector<double> t, e, k;
  for (int copy = 0; copy < 3; ++copy)
    for (size_t i = 0; i < l.time.size(); ++i) {
      if (l.x1[i] == MV) continue;
      t.push_back(l.time[i]);
      e.push_back(l.event[i] == 1 ? l.time[i] : MV);
      k.push_back(l.x1[i]);
    }
  Array<double> SA = Array<double>::From(t), EA = Array<double>::From(e),
                FA = Array<double>::From(k);
  Array<double> P = Array<double>::Of({1, 5.5, 0}), MLO, FM, hold = Array<double>::Of({MV, MV, MV});
  yReliability rel;
  ASSERT_EQ(ErrorOf([&] { rel.Para_ML(SA, EA, FA, "Lognormal|Ln(Power)", P, MLO, FM, hold); }), 0);
  ExpectRel(P(1), 1.08134351476916, 1e-5, "sigma");
  ExpectRel(P(2), -0.259807865219121, 1e-5, "b0");
  ExpectRel(P(3), 1.350171380629260, 1e-5, "b1");
  Array<double> V = MatInverse(FM);
  ExpectRel(3 * V(2, 2), 4.156070666090730, 1e-4, "var b0");
  ExpectRel(3 * V(3, 3), 0.215853055499683, 1e-4, "var b1");
}

// Counts the fits of the regression-type models ("|" or "LDR" in the name).
class CountingFits : public yReliability {
 public:
  int model_fits = 0;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    if (dist.find('|') != std::string::npos || dist.rfind("LDR", 0) == 0) ++model_fits;
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
  }
};

// LDROutput on ovarian, Weibull, with the predictors (age, rx) and (rx, age):
// survreg's table in both orders, no message.
struct Ldr {
  Array<double> SA, EA, FA, XA, Percent, times, XAnew, hold = Array<double>::Of({MV, MV});
  Array<std::string> XALabel = Array<std::string>::Of({"w", "Intercept", "a", "b"});
  double CLevel = 0.95;
  Array<double> regtable, ptiletable, timestable, SRes, CSRes, X_RS, Y_RS, HVLU_RS, L_RS, X_RCS,
      Y_RCS, HVLU_RCS, L_RCS;
  Array<std::string> labels;

  explicit Ldr(bool age_first) {
    const Rows& o = Sets().at("ovarian");
    long n = static_cast<long>(o.time.size());
    SA = Array<double>::From(o.time);
    EA = SA;
    FA = Array<double>(1, n);
    FA.Fill(1);
    XA = Array<double>(1, n, 1, 4);
    for (long i = 1; i <= n; ++i) {
      size_t k = static_cast<size_t>(i - 1);
      if (o.event[k] == 0) EA(i) = MV;
      XA(i, 1) = XA(i, 2) = 1;
      XA(i, age_first ? 3 : 4) = o.x1[k];
      XA(i, age_first ? 4 : 3) = o.x2[k];
    }
  }
  int Run(yReliability& rel) {
    ClearMessages();
    return ErrorOf([&] {
      rel.LDROutput(SA, EA, FA, XA, XALabel, CLevel, "Weibull", "Median rank", "Maximum likelihood",
                    Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                    CSRes, X_RS, Y_RS, HVLU_RS, L_RS, X_RCS, Y_RCS, HVLU_RCS, L_RCS);
    });
  }
};

TEST_F(FarTails, LdrOutputOnOvarianInBothColumnOrders) {
  // shape, intercept, rx, age; standard errors of the last three.
  const double want[4] = {1.81606910419279, 10.4626152774257903, 0.5672755583549842,
                          -0.0790953695696671};
  const double se[4] = {0, 1.4427049956482041, 0.3403255738390909, 0.0197871761700783};
  for (bool age_first : {true, false}) {
    SCOPED_TRACE(age_first ? "(age, rx)" : "(rx, age)");
    Ldr c(age_first);
    CountingFits rel;
    ASSERT_EQ(c.Run(rel), 0);
    EXPECT_TRUE(Messages().empty());
    // Row of each parameter in regtable.
    const long row[4] = {1, 2, age_first ? 4L : 3L, age_first ? 3L : 4L};
    for (int k = 0; k < 4; ++k) {
      ExpectRel(c.regtable(row[k], 1), want[k], 1e-6, "estimate");
      if (k > 0) ExpectRel(c.regtable(row[k], 2), se[k], 1e-4, "standard error");
    }
  }
}

// Inputs that no start can cure fail a phase after the fit on every pass:
// they end in the message and a normal return like any failure under the
// fit's retry (they used to fail the call before the first fit), after the
// one fit that settles it. A failure that depends on the fit (a location
// that overflows in the survival table) ends the same way: the fit returned,
// so a refit cannot cure it (it used up the ten attempts).
TEST_F(FarTails, RetryOfTheAnalysesAndWhatItMustNotRetry) {
  struct Case {
    const char* name;
    void (*set)(Ldr&);
    int error, fits;
    size_t messages;
  };
  const std::vector<Case> cases = {
      {"Percent 0",
       [](Ldr& c) {
         c.Percent = Array<double>::Of({0, 50});
         c.XAnew = Array<double>::FromRows({{50, 1}});
       },
       0, 1, 1},
      {"CLevel 1", [](Ldr& c) { c.CLevel = 1; }, 0, 1, 1},
      {"XAnew one column short",
       [](Ldr& c) {
         c.times = Array<double>::Of({100});
         c.XAnew = Array<double>::FromRows({{50}});
       },
       0, 1, 1},
      {"a location that overflows in the survival table",
       [](Ldr& c) {
         c.times = Array<double>::Of({100});
         c.XAnew = Array<double>::FromRows({{1E+300, 1}});
       },
       0, 1, 1},  // was 10 fits
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Ldr c(true);
    k.set(c);
    CountingFits rel;
    EXPECT_EQ(c.Run(rel), k.error);
    EXPECT_EQ(rel.model_fits, k.fits);
    ASSERT_EQ(Messages().size(), k.messages);
    if (k.messages) {
      EXPECT_EQ(Messages()[0], "Cannot Find solution");
    }
    if (k.error) {
      EXPECT_FALSE(c.regtable.IsDimmed());
    }
  }
}

}  // namespace
}  // namespace kovex
