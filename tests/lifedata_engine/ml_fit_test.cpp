// yReliability.Para_ML: the maximum-likelihood fit, its held parameters, its
// failures and its independence of the unit of time. Expected numbers from
// ml_fit_ref.R (survreg, numDeriv).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/lbfgs.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

struct Fit {
  Array<double> P, MLO, FM;
};

// Rows from times and failure flags (0: still running), times multiplied by c.
struct Data {
  Array<double> SA, EA, FA;
  Data(const std::vector<double>& t, const std::vector<int>& failed, double c = 1,
       std::vector<double> w = {}) {
    size_t n = t.size();
    SA = Array<double>(1, static_cast<long>(n));
    EA = SA;
    FA = SA;
    for (size_t i = 0; i < n; ++i) {
      long k = static_cast<long>(i) + 1;
      SA(k) = t[i] * c;
      EA(k) = failed[i] ? t[i] * c : MV;
      FA(k) = w.empty() ? 1 : w[i];
    }
  }
  Fit Ml(const std::string& dist, std::vector<double> start, std::vector<double> hold = {}) {
    if (hold.empty()) hold.assign(start.size(), MV);
    Fit f{Array<double>::From(start), Array<double>::Of({5, 5, 5}), Array<double>()};
    Array<double> h = Array<double>::From(hold);
    yReliability r;
    r.Para_ML(SA, EA, FA, dist, f.P, f.MLO, f.FM, h);
    return f;
  }
};

const std::vector<double> kSix = {10, 20, 30, 40, 55, 70};
const std::vector<int> kSixFailed = {1, 1, 1, 1, 0, 1};

// R's ovarian data (futime, fustat).
const std::vector<double> kOvarian = {59,   115,  156,  421, 431, 448, 464, 475,  477,
                                      563,  638,  744,  769, 770, 803, 855, 1040, 1106,
                                      1129, 1206, 1227, 268, 329, 353, 365, 377};
const std::vector<int> kOvarianFailed = {1, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0};

TEST(ParaML, WeibullSixRows) {
  Data d(kSix, kSixFailed);
  Fit a = d.Ml("Weibull", {40, 1.5});
  // With ln(t/eta) taken as ln t - ln eta (as in the one pass) the end point
  // moved from (45.891598104510486, 1.6871855395521769) by 3E-10 and 7E-9 of
  // its values, the log-likelihood from -23.230300046373678 by 7E-15. The
  // matrix is the observed information at the point in closed form (the
  // differenced one was up to 5E-7 off numDeriv's). The values as this build
  // gives them, to well below those moves but not to the bit: the host's
  // exp and log differ in their last bits between machines, and so do the
  // end point and the iterations that reach it.
  auto close = [](double actual, double expected, double rel) {
    EXPECT_NEAR(actual, expected, rel * std::fabs(expected));
  };
  close(a.P(1), 45.891598119253999, 1E-12);
  close(a.P(2), 1.6871855513279346, 1E-11);
  EXPECT_NEAR(a.P(1), 45.891598391, 1E-6);  // survreg
  close(a.MLO(1), -23.230300046373671, 1E-15);
  EXPECT_EQ(a.MLO.UBound(1), 2);
  EXPECT_GE(a.MLO(2), 1);  // iterations: 13 here
  EXPECT_LE(a.MLO(2), 20);
  close(a.FM(1, 1), 0.0067581735902727466, 1E-9);
  close(a.FM(1, 2), -0.017242384337478833, 1E-9);
  EXPECT_EQ(a.FM(2, 1), a.FM(1, 2));
  close(a.FM(2, 2), 2.6150307572429288, 1E-9);
  // numDeriv at the same point (to its own few units in 1e8).
  EXPECT_NEAR(a.FM(1, 1), 0.00675817349412112, 1E-7 * 0.0068);
  EXPECT_NEAR(a.FM(1, 2), -0.0172423838567112, 1E-7 * 0.0173);
  EXPECT_NEAR(a.FM(2, 2), 2.61503078589609, 1E-7 * 2.62);
  // Starts with other signs: the same fit, and the matrix of the estimates
  // returned (the signed point's matrix had its off-diagonal negated when
  // one sign was dropped).
  Fit b = d.Ml("Weibull", {-40, -1.5});
  Fit c = d.Ml("Weibull", {40, -1.5});
  for (const Fit* f : {&b, &c}) {
    EXPECT_EQ(f->P(1), a.P(1));
    EXPECT_EQ(f->P(2), a.P(2));
    EXPECT_EQ(f->MLO(1), a.MLO(1));
    EXPECT_EQ(f->MLO(2), a.MLO(2));
    EXPECT_EQ(f->FM(1, 1), a.FM(1, 1));
    EXPECT_EQ(f->FM(2, 2), a.FM(2, 2));
  }
  EXPECT_EQ(b.FM(1, 2), a.FM(1, 2));
  EXPECT_EQ(c.FM(1, 2), a.FM(1, 2));
  EXPECT_EQ(c.FM(2, 1), a.FM(2, 1));
  // Weighted rows, against survreg with weights (the fit stops by its
  // gradient test 1e-8 from survreg's optimum).
  Data w(kSix, kSixFailed, 1, {2, 1, 1, 3, 1, 1});
  Fit e = w.Ml("Weibull", {40, 1.5});
  EXPECT_NEAR(e.P(1), 41.405680034274262, 1E-7 * 41.4);
  EXPECT_NEAR(e.P(2), 1.7599736416397118, 1E-7 * 1.76);
  EXPECT_NEAR(e.MLO(1), -35.902146884218055, 1E-13);
}

TEST(ParaML, HeldShape) {
  Fit f = Data(kSix, kSixFailed).Ml("Weibull", {40, 1.2}, {MV, 1.5});
  // survreg with the scale fixed at 1/1.5 (the fit stops by its gradient
  // test 1e-8 from that optimum).
  EXPECT_NEAR(f.P(1), 45.447524445029252, 1E-7 * 45.4);
  EXPECT_EQ(f.P(2), 1.2);                             // the start stays
  EXPECT_NEAR(f.MLO(1), -23.278417373421128, 4E-15);  // as this build gives it
  EXPECT_EQ(f.FM(2, 2), 1E-8);
  EXPECT_EQ(f.FM(1, 2), 0);
  EXPECT_EQ(f.FM(2, 1), 0);
}

// survreg on the six rows (estimates to 1e-6, log-likelihood to 1e-9).
TEST(ParaML, OtherFamiliesAgainstSurvreg) {
  struct Case {
    const char* dist;
    std::vector<double> start, p;
    double loglik;
  };
  const Case cases[] = {
      {"Smallest Extreme Value", {40, 15}, {50.9258010787399, 21.55327051867}, -24.2791419612883},
      {"Lognormal", {3.5, 0.7}, {3.51535786362463, 0.746172749124487}, -23.2194490679446},
      {"Normal", {40, 20}, {39.8506434536486, 23.385113030435}, -23.8026648324607},
      {"Logistic", {40, 15}, {38.4961283042425, 14.4311226243431}, -24.0307437291869},
      {"Exponential", {40}, {45}, -24.0333124488516},
      // survreg's -23.3657038370955 plus the sum of ln t over the exact rows.
      {"Loglogistic", {3.5, 0.5}, {3.53668021725232, 0.44847054499636}, -6.72881439272},
  };
  Data d(kSix, kSixFailed);
  for (const Case& c : cases) {
    Fit f = d.Ml(c.dist, c.start);
    for (size_t k = 0; k < c.p.size(); ++k)
      EXPECT_NEAR(f.P(static_cast<long>(k) + 1), c.p[k], 1E-6 * std::fabs(c.p[k])) << c.dist;
    EXPECT_NEAR(f.MLO(1), c.loglik, 1E-9) << c.dist;
    EXPECT_EQ(f.FM.UBound(1), static_cast<long>(c.p.size()));
  }
}

TEST(ParaML, ExponentialInSmallUnits) {
  Data d({0.1, 0.2, 0.3, 0.4, 0.5}, {1, 1, 1, 1, 1});
  for (double start : {0.5, -0.5}) {
    Fit f = d.Ml("Exponential", {start});
    EXPECT_NEAR(f.P(1), 0.3, 1E-8) << start;
    EXPECT_NEAR(f.MLO(1), 1.0198640216296804, 1E-15) << start;
  }
}

// Normal data with a small spread and 20 % censoring, from (10, 0.2): the
// first trial points lie beyond sigma = 0. An objective that cannot be
// evaluated there (a scale that must be positive) makes the line search step
// back, and the minimiser still reaches survreg's optimum, as the fit does.
TEST(ParaML, TrialPointThatCannotBeEvaluated) {
  Data d({9.963,  9.754, 9.915, 9.881, 10.093, 10.084, 9.796, 9.876, 10.11,  10.11,
          10.021, 9.988, 10.11, 9.849, 9.891,  9.909,  9.977, 10.11, 10.016, 9.954},
         {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1});
  Array<double> hold = Array<double>::Of({MV, MV});
  LikelihoodObjective objective(d.SA, d.EA, d.FA, "Normal", hold);
  int failures = 0;
  auto positive_scale = [&](Array<double>& x) {
    if (x(2) <= 0) {
      ++failures;
      Raise(err::kInvalidArgument);
    }
    return objective(x);
  };
  Array<double> x = Array<double>::Of({10, 0.2});
  int32_t info = 0, iter = 0;
  LBFGSMinimize(positive_scale, 2, 2, x, FitGradientTolerance(), FitDecreaseTolerance(),
                FitGradientTolerance(), 100, info, iter);
  EXPECT_GT(failures, 0);
  EXPECT_NEAR(x(1), 9.97989995493838, 1E-5 * 10);
  EXPECT_NEAR(x(2), 0.123647405277808, 1E-5 * 0.12);
  Fit f = d.Ml("Normal", {10, 0.2});
  EXPECT_NEAR(f.P(1), 9.97989995493838, 1E-6 * 10);
  EXPECT_NEAR(f.P(2), 0.123647405277808, 1E-6 * 0.12);
  EXPECT_NEAR(f.MLO(1), 8.12169260207019, 1E-9);
}

TEST(ParaML, Failures) {
  Data d(kSix, kSixFailed);
  struct Case {
    const char* dist;
    std::vector<double> start, hold;
    int err;
  };
  const Case cases[] = {
      {"Weibull", {40, 1.5}, {2, 3}, 11},  // every parameter held: gradient 0
      {"weibull", {40, 1.5}, {MV, MV}, 11},
      {"Normal", {40, 0}, {MV, MV}, 5},
  };
  for (const Case& c : cases) {
    Array<double> P = Array<double>::From(c.start), MLO = Array<double>::Of({7}), FM;
    Array<double> h = Array<double>::From(c.hold);
    yReliability r;
    EXPECT_EQ(ErrorOf([&] { r.Para_ML(d.SA, d.EA, d.FA, c.dist, P, MLO, FM, h); }), c.err)
        << c.dist;
    // The results were replaced by zero arrays before the fit.
    ASSERT_EQ(MLO.UBound(1), 2);
    EXPECT_EQ(MLO(1), 0);
    EXPECT_EQ(FM.UBound(1), 2);
    EXPECT_EQ(FM.UBound(2), 2);
  }
}

// Inputs a caller should not send fail with a numbered error.
TEST(ParaML, OddInputs) {
  Data d(kSix, kSixFailed);
  yReliability r;
  Array<double> MLO, FM, hold = Array<double>::Of({MV, MV});
  Array<double> none;
  Array<double> big(1, 257);
  for (long i = 1; i <= 257; ++i)
    big(i) = 1;
  Array<double> P = Array<double>::Of({40, 1.5});
  Array<double> nan = Array<double>::Of({std::nan(""), 1.5});
  EXPECT_EQ(ErrorOf([&] { r.Para_ML(none, d.EA, d.FA, "Weibull", P, MLO, FM, hold); }), 9);
  EXPECT_EQ(ErrorOf([&] { r.Para_ML(d.SA, d.EA, d.FA, "Weibull", none, MLO, FM, hold); }), 9);
  EXPECT_EQ(ErrorOf([&] { r.Para_ML(d.SA, d.EA, d.FA, "Weibull", big, MLO, FM, hold); }), 7);
  EXPECT_EQ(ErrorOf([&] { r.Para_ML(d.SA, d.EA, d.FA, "Weibull", nan, MLO, FM, hold); }), 5);
  Array<double> inf_rows = Array<double>::Of({10, INFINITY});
  Array<double> P2 = Array<double>::Of({40, 1.5});
  EXPECT_EQ(ErrorOf([&] { r.Para_ML(inf_rows, inf_rows, d.FA, "Weibull", P2, MLO, FM, hold); }), 6);
}

TEST(ParaML, RegisteredInSlotThree) {
  const ClassInfo* info = TypeLibrary::Get().FindClass("yReliability");
  ASSERT_NE(info, nullptr);
  size_t at = 0;
  while (at < info->methods.size() && info->methods[at].name != "Para_ML")
    ++at;
  ASSERT_LT(at, info->methods.size());
  const MethodInfo& m = info->methods[at];
  EXPECT_EQ(m.dispid, 0x60030004);
  std::vector<std::string> names;
  for (const ParamInfo& p : m.params)
    names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SA", "EA", "FA", "dist", "P", "MLO", "FM", "hold"}));
  auto classes = ClassesJson();
  for (const auto& c : classes["classes"])
    if (c["class"] == "yReliability") {
      EXPECT_EQ(c["methods"][at]["slot"], 3);
    }
  CallOutcome out = CallJson("kovex.yReliability", "Para_ML",
                             {{"SA", kSix},
                              {"EA", {10, 20, 30, 40, MV, 70}},
                              {"FA", {1, 1, 1, 1, 1, 1}},
                              {"dist", "Weibull"},
                              {"P", {40, 1.5}},
                              {"hold", {MV, MV}}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["MLO"][1], 13.0);
}

// The same data in other units of time: R's ovarian data, starts at 1.1
// times the scale and 0.9 times the shape of the optimum in each unit.
TEST(ParaMLUnits, OvarianInThreeUnits) {
  struct Case {
    const char* dist;
    double c;
    std::vector<double> opt;
    double loglik;  // NaN: not checked
  };
  const double kNo = std::nan("");
  const Case cases[] = {
      {"Weibull", 1, {1225.4189589287, 1.10805973957364}, -97.9539010471308},
      {"Weibull", 1000, {1225418.9589287, 1.10805973957364}, -180.846964394916},
      {"Weibull", 0.001, {1.2254189589287, 1.10805973957364}, -15.0608376993451},
      {"Lognormal", 1000, {13.6798651375732, 1.26577092761967}, -180.014805390441},
      {"Normal", 0.001, {0.863120696216792, 0.568773225163505}, -19.4892821290278},
      {"Normal", 1000, {863120.696216792, 568773.225163505}, kNo},  // survreg fails here
  };
  for (const Case& c : cases) {
    Data d(kOvarian, kOvarianFailed, c.c);
    std::string dist = c.dist;
    std::vector<double> start = {dist == "Lognormal" ? c.opt[0] + 0.1 : 1.1 * c.opt[0],
                                 (dist == "Normal" ? 1.1 : 0.9) * c.opt[1]};
    Fit f = d.Ml(dist, start);
    EXPECT_NEAR(f.P(1), c.opt[0], 1E-6 * std::fabs(c.opt[0])) << dist << " x " << c.c;
    EXPECT_NEAR(f.P(2), c.opt[1], 1E-6 * c.opt[1]) << dist << " x " << c.c;
    if (!std::isnan(c.loglik)) {
      EXPECT_NEAR(f.MLO(1), c.loglik, 1E-9) << dist << " x " << c.c;
    }
  }
}

// Each plain family: the fit of the data times c is the fit of the data
// mapped to the new unit (scale times c, location times c or plus ln c), and
// the log-likelihood moves by -(exact rows) ln c (not for "Loglogistic",
// whose exact term is the density of ln t).
TEST(ParaMLUnits, EveryFamilyFollowsTheUnit) {
  // Ovarian plus a left-censored and an interval row.
  std::vector<double> t = kOvarian;
  Data base(t, kOvarianFailed);
  auto widen = [](Data& d, double c) {
    long n = d.SA.UBound(1);
    d.SA.ReDimPreserve(n + 2);
    d.EA.ReDimPreserve(n + 2);
    d.FA.ReDimPreserve(n + 2);
    d.SA(n + 1) = MV, d.EA(n + 1) = 200 * c, d.FA(n + 1) = 1;
    d.SA(n + 2) = 500 * c, d.EA(n + 2) = 650 * c, d.FA(n + 2) = 2;
  };
  const int exact = 12;
  for (const char* dist : {"Weibull", "Exponential", "Smallest Extreme Value", "Normal", "Logistic",
                           "Lognormal", "Loglogistic"}) {
    std::string name = dist;
    bool logscale = name == "Lognormal" || name == "Loglogistic";
    bool location = !logscale && name != "Weibull" && name != "Exponential";
    auto start = [&](double c) -> std::vector<double> {
      if (name == "Weibull") return {700 * c, 1};
      if (name == "Exponential") return {700 * c};
      if (logscale) return {6.4 + std::log(c), 1};
      return {650 * c, 400 * c};
    };
    Data d1(t, kOvarianFailed);
    widen(d1, 1);
    Fit f1 = d1.Ml(name, start(1));
    for (double c : {1E-3, 1E3, 1E6}) {
      Data dc(t, kOvarianFailed, c);
      widen(dc, c);
      Fit fc = dc.Ml(name, start(c));
      std::string what = name + " x " + std::to_string(c);
      if (logscale) {
        EXPECT_NEAR(fc.P(1), f1.P(1) + std::log(c), 1E-6 * std::fabs(f1.P(1) + std::log(c)))
            << what;
        EXPECT_NEAR(fc.P(2), f1.P(2), 1E-6 * f1.P(2)) << what;
      } else {
        EXPECT_NEAR(fc.P(1), f1.P(1) * c, 1E-6 * std::fabs(f1.P(1) * c)) << what;
        if (fc.P.UBound(1) == 2) {
          double expect = location ? f1.P(2) * c : f1.P(2);
          EXPECT_NEAR(fc.P(2), expect, 1E-6 * expect) << what;
        }
      }
      double shift = name == "Loglogistic" ? 0 : -exact * std::log(c);
      EXPECT_NEAR(fc.MLO(1), f1.MLO(1) + shift, 1E-7 * std::fabs(f1.MLO(1))) << what;
    }
  }
  (void)base;
}

// A location whose optimum is 0 (residuals standardised at a fit): steps
// relative to the location's own magnitude are lost in the rounding of the
// sum, so the end point is checked with steps relative to the scale. The fit
// reaches the optimum from a start a little off it, in few evaluations.
TEST(ParaMLUnits, LocationAtZero) {
  const int n = 2000;
  std::vector<double> t(n);
  std::vector<int> failed(n);
  for (int i = 0; i < n; ++i) {
    double z = std::log(-std::log(1 - (i + 0.5) / n));
    failed[static_cast<size_t>(i)] = i % 5 != 0;
    t[static_cast<size_t>(i)] = failed[static_cast<size_t>(i)] ? z : z - 0.5;
  }
  Fit first = Data(t, failed).Ml("Smallest Extreme Value", {0.5, 1.5});
  for (double& v : t)
    v -= first.P(1);
  Data d(t, failed);
  long long before = LikelihoodEvaluations();
  Fit f = d.Ml("Smallest Extreme Value", {-1.4E-4, 1.0001});
  long long used = LikelihoodEvaluations() - before;
  EXPECT_NEAR(f.P(1), 0, 1E-7 * first.P(2));
  EXPECT_NEAR(f.P(2), first.P(2), 1E-7 * first.P(2));
  EXPECT_GE(f.MLO(1), first.MLO(1) - 1E-9 * std::fabs(first.MLO(1)));
  EXPECT_LT(used, 250);
}

}  // namespace
}  // namespace kovex
