// The life-data likelihood: plain blocks, model dispatch, hold, failures.
// Expected numbers from ml_fit_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/scalar.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

struct Rows {
  Array<double> SA, EA, FA;
};

// The six rows: failures at 10, 20, 30, 40, 70; 55 still running.
Rows SixRows() {
  return {Array<double>::Of({10, 20, 30, 40, 55, 70}), Array<double>::Of({10, 20, 30, 40, MV, 70}),
          Array<double>::Of({1, 1, 1, 1, 1, 1})};
}

double Nll(std::vector<double> p, Rows r, const std::string& dist,
           std::vector<double> hold = {MV, MV}) {
  Array<double> P = Array<double>::From(p), H = Array<double>::From(hold);
  return NegLogLikelihood(P, r.SA, r.EA, r.FA, dist, H);
}

TEST(LifeLikelihood, PlainValues) {
  // R sums the terms with extended precision (...667); the engine in double.
  EXPECT_NEAR(Nll({45.891598391006781, 1.6871855515049468}, SixRows(), "Weibull"),
              23.230300046373667, 4E-15);
  Rows one{Array<double>::Of({1}), Array<double>::Of({1}), Array<double>::Of({1})};
  EXPECT_EQ(Nll({0, 1}, one, "Loglogistic"), 1.3862943611198906);  // 2 ln 2, no ln t term
  EXPECT_EQ(Nll({0, 1}, one, "Lognormal"), 0.5 * std::log(2 * PiValue()));
  EXPECT_NEAR(Nll({0, 1}, one, "Lognormal"), 0.91893853320467223, 4E-15);
  // A right-censored "Exponential" with a negative mean reads |theta|: sum w*s/5.
  Rows rc{Array<double>::Of({10, 20}), Array<double>::Of({MV, MV}), Array<double>::Of({1, 2})};
  EXPECT_EQ(Nll({-5}, rc, "Exponential", {MV}), 10);
  EXPECT_EQ(Nll({5}, rc, "Exponential", {MV}), 10);
  // Names outside the vocabulary give 0 without reading the rows.
  Rows none{Array<double>::Of({1}), Array<double>(), Array<double>()};
  for (const char* name : {"weibull", "", "Weibul", "WEIBULL", "Normal "})
    EXPECT_EQ(Nll({1, 1}, none, name), 0) << name;
  // No rows: 0 once the parameters are resolved.
  Rows empty{Array<double>(1, 0), Array<double>(1, 0), Array<double>(1, 0)};
  EXPECT_EQ(Nll({1, 1}, empty, "Normal"), 0);
}

// Every row kind in every family: the prepared rows of a fit give bitwise the
// value of a direct call, and hold replaces the parameters (scales by their
// absolute value).
TEST(LifeLikelihood, PreparedRowsAndHold) {
  Rows r{Array<double>::Of({3, 5, MV, 2, 0, 7, 4}), Array<double>::Of({3, MV, 6, 8, 5, 7, MV}),
         Array<double>::Of({1, 2, 1, 0.5, 1, 3, 0})};
  struct Case {
    const char* dist;
    std::vector<double> p;
  };
  const Case cases[] = {{"Weibull", {6, 1.7}},      {"Smallest Extreme Value", {6, 3}},
                        {"Exponential", {6}},       {"Normal", {5, 3}},
                        {"Lognormal", {1.5, 0.8}},  {"Logistic", {5, 2}},
                        {"Loglogistic", {1.5, 0.5}}};
  for (const Case& c : cases) {
    std::vector<double> free(c.p.size(), MV);
    Array<double> P = Array<double>::From(c.p), H = Array<double>::From(free);
    LikelihoodObjective objective(r.SA, r.EA, r.FA, c.dist, H);
    double direct = NegLogLikelihood(P, r.SA, r.EA, r.FA, c.dist, H);
    EXPECT_EQ(objective(P), direct) << c.dist;
    EXPECT_GT(std::fabs(direct), 1) << c.dist;
    // Held at the same values (scales with the other sign): P is not read.
    std::vector<double> held = c.p;
    held.back() = -held.back();
    if (std::string(c.dist) == "Lognormal" || std::string(c.dist) == "Loglogistic" ||
        std::string(c.dist) == "Normal" || std::string(c.dist) == "Logistic" ||
        std::string(c.dist) == "Smallest Extreme Value")
      held.front() = c.p.front();  // a location keeps its sign
    Array<double> junk = Array<double>::From(std::vector<double>(c.p.size(), 123.0));
    Array<double> H2 = Array<double>::From(held);
    EXPECT_EQ(NegLogLikelihood(junk, r.SA, r.EA, r.FA, c.dist, H2), direct) << c.dist;
  }
}

// Units stopped at the same time (their survival term is taken once per run
// of equal times) against the terms written out.
TEST(LifeLikelihood, RepeatedCensoringTimes) {
  Rows r{Array<double>::Of({5, 8, 3, 8, 8, 9}), Array<double>::Of({5, MV, 3, MV, MV, MV}),
         Array<double>::Of({1, 2, 1, 1, 3, 1})};
  double eta = 7, beta = 1.3, mu = 1.8, sigma = 0.6;
  double weibull = 0, lognormal = 0;
  auto host = MakeBuiltinHost();
  for (long i = 1; i <= 6; ++i) {
    double t = r.SA(i), w = r.FA(i);
    if (r.EA(i) == MV) {
      weibull -= w * std::pow(t / eta, beta);
      lognormal += w * std::log(1 - host->LogNormDist(t, mu, sigma));
    } else {
      weibull +=
          w * (std::log(beta / eta) + (beta - 1) * std::log(t / eta) - std::pow(t / eta, beta));
      double z = (std::log(t) - mu) / sigma;
      lognormal += w * (-0.5 * std::log(2 * PiValue()) - std::log(sigma) - std::log(t) - z * z / 2);
    }
  }
  EXPECT_NEAR(Nll({eta, beta}, r, "Weibull"), -weibull, 1E-12);
  EXPECT_NEAR(Nll({mu, sigma}, r, "Lognormal"), -lognormal, 1E-12);
}

TEST(LifeLikelihood, ZeroTimesOfTheLogFamilies) {
  Rows base{Array<double>::Of({3}), Array<double>::Of({3}), Array<double>::Of({2})};
  double b = Nll({1, 0.5}, base, "Lognormal");
  // An exact row at 0 adds nothing (under "Weibull" it fails).
  Rows zero{Array<double>::Of({3, 0}), Array<double>::Of({3, 0}), Array<double>::Of({2, 1})};
  EXPECT_EQ(Nll({1, 0.5}, zero, "Lognormal"), b);
  EXPECT_EQ(ErrorOf([&] { Nll({3, 1}, zero, "Weibull"); }), 5);
  // (0, 5] adds w ln G(5); (5, 0] fails.
  Rows open{Array<double>::Of({3, 0}), Array<double>::Of({3, 5}), Array<double>::Of({2, 1})};
  double g5 = MakeBuiltinHost()->LogNormDist(5, 1, 0.5);
  EXPECT_NEAR(Nll({1, 0.5}, open, "Lognormal"), b - std::log(g5), 1E-13);
  Rows back{Array<double>::Of({5}), Array<double>::Of({0}), Array<double>::Of({1})};
  EXPECT_EQ(ErrorOf([&] { Nll({1, 0.5}, back, "Lognormal"); }), 5);
  // sigma = 0 of the log families reads as 5E-16.
  Rows at_mu{Array<double>::Of({std::exp(1.0)}), Array<double>::Of({std::exp(1.0)}),
             Array<double>::Of({1})};
  EXPECT_EQ(Nll({1, 0}, at_mu, "Loglogistic"), Nll({1, 5E-16}, at_mu, "Loglogistic"));
  EXPECT_EQ(Nll({1, 0}, at_mu, "Lognormal"), Nll({1, 5E-16}, at_mu, "Lognormal"));
}

TEST(LifeLikelihood, FailingEvaluations) {
  Rows six = SixRows();
  Rows short_ea{six.SA, Array<double>::Of({10, 20, 30}), six.FA};
  Rows zero_w{Array<double>::Of({0}), Array<double>::Of({0}), Array<double>::Of({0})};
  struct Case {
    const char* what;
    int err;
    std::function<void()> call;
  };
  const Case cases[] = {
      // sigma = 0 fails in the constant, before any row (the short EA is never reached).
      {"Normal sigma 0", 5,
       [&] {
         Nll({30, 0}, short_ea, "Normal");
       }},
      {"Weibull exact row at 0, weight 0", 5,
       [&] {
         Nll({30, 1.5}, zero_w, "Weibull");
       }},
      {"EA shorter than SA", 9,
       [&] {
         Nll({30, 1.5}, short_ea, "Weibull");
       }},
      {"hold shorter than P", 9,
       [&] {
         Nll({30, 1.5}, six, "Weibull", {MV});
       }},
      {"Exponential mean 0", 5, [&] { Nll({0}, six, "Exponential", {MV}); }},
      {"SEV sigma 0", 11,
       [&] {
         Nll({30, 0}, six, "Smallest Extreme Value");
       }},
      {"Normal interval ending below its start", 5,
       [&] {
         Nll({1, 1}, Rows{Array<double>::Of({5}), Array<double>::Of({3}), Array<double>::Of({1})},
             "Normal");
       }},
      {"Weibull exp overflows", 6,
       [&] {
         Nll({1E-3, 1000}, six, "Weibull");
       }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(c.call), c.err) << c.what;
  HostWithdrawn no_host;
  EXPECT_EQ(ErrorOf([&] { Nll({1, 1}, six, "weibull"); }), 429);
}

// The normal tails the likelihoods use, against R's pnorm, out to where they
// underflow; and the regression block's censored rows far in a tail, where
// 1 - Phi(z) would be 0 and the row lost (R: -pnorm(..., log.p = TRUE)).
TEST(LifeLikelihood, NormalTails) {
  const struct {
    double z, lower, upper;
  } cases[] = {
      {-37, 5.7255712225245771e-300, 1},
      {-20, 2.7536241186062337e-89, 1},
      {-8.5, 9.4795348222033192e-18, 1},
      {-1.5, 0.066807201268858071, 0.93319279873114191},
      {0, 0.5, 0.5},
      {0.7, 0.75803634777692697, 0.24196365222307298},
      {8.5, 1, 9.4795348222033192e-18},
      {37, 1, 5.7255712225245771e-300},
  };
  for (const auto& c : cases) {
    // Relative error about z^2 times the rounding of z / sqrt(2).
    EXPECT_NEAR(NormalLower(c.z), c.lower, 2e-13 * c.lower) << c.z;
    EXPECT_NEAR(NormalUpper(c.z), c.upper, 2e-13 * c.upper) << c.z;
  }
  const struct {
    double s, e, nll;
  } rows[] = {
      {9, MV, 43.628149113332114},   // right-censored at z = 9
      {8.5, 9, 39.209373391744009},  // an interval in the upper tail
      {MV, -9, 43.628149113332114},  // left-censored at z = -9
  };
  for (const auto& r : rows) {
    Array<double> SA = Array<double>::Of({r.s}), EA = Array<double>::Of({r.e});
    Array<double> FA(1, 1, 1, 2), P = Array<double>::Of({1, 0}), hold(1, 2);
    FA(1, 1) = 1;
    FA(1, 2) = 1;
    EXPECT_NEAR(NegLogLikelihood(P, SA, EA, FA, "LDRNormal", hold), r.nll, 1e-12 * r.nll) << r.s;
    // The accelerated-life normal block: stress 0, so mu = b0 = 0.
    Array<double> stress = Array<double>::Of({0}), Palt = Array<double>::Of({1, 0, 0}),
                  hold3 = Array<double>::Of({MV, MV, MV});
    EXPECT_NEAR(NegLogLikelihood(Palt, SA, EA, stress, "Normal|Linear", hold3), r.nll,
                1e-12 * r.nll)
        << r.s;
  }
}

// An exact logistic row far above its location keeps its term: ln(1 + e^z)
// is z there, where e^z alone overflows.
TEST(LifeLikelihood, LogisticExactRowFarOut) {
  Rows far{Array<double>::Of({800}), Array<double>::Of({800}), Array<double>::Of({1})};
  EXPECT_NEAR(Nll({0, 1}, far, "Logistic"), 800, 1e-12 * 800);  // -(z - 2z)
  Rows two{Array<double>::Of({2}), Array<double>::Of({2}), Array<double>::Of({1})};
  const double sigma = 0.0009, z = std::log(2.0) / sigma;  // z = 770
  EXPECT_NEAR(Nll({0, sigma}, two, "Loglogistic"), std::log(sigma) + z, 1e-12 * z);
}

TEST(LifeLikelihood, ModelNames) {
  using M = LikelihoodModel;
  const std::pair<const char*, M> cases[] = {
      {"Weibull", M::Weibull},
      {"Weibull|Arrhenius", M::AltWeibull},
      {"Smallest Extreme Value|Linear", M::AltExponentialOrSev},
      {"Loglogistic|Ln(Power)", M::AltLogisticOrLoglogistic},
      {"Lognormal|Inverse Temp", M::AltNormalOrLognormal},
      {"Normal|", M::AltNormalOrLognormal},
      {"LDRSmallest Extreme Value", M::LdrExponentialOrSev},
      {"LDRLoglogistic", M::LdrLogisticOrLoglogistic},
      {"ArbTurnbull", M::ArbTurnbull},
      {"LDRweibull", M::Unknown},
      {"lognormal|Linear", M::Unknown},
      {" Weibull", M::Unknown},
  };
  for (const auto& [name, model] : cases)
    EXPECT_EQ(ClassifyModel(name), model) << name;
}

}  // namespace
}  // namespace kovex
