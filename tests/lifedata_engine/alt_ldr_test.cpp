// Accelerated-life ("<distribution>|<relationship>"), regression ("LDR...")
// and interval-mass ("ArbTurnbull") likelihoods, alone and through Para_ML.
// Expected numbers from alt_ldr_ref.R (survreg); MLO(1) is survreg's
// log-likelihood plus the weighted sum of ln t over the exact rows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

const std::vector<double> kT = {120, 180, 260, 300, 300, 450, 520, 700, 900, 1000};
const std::vector<int> kFailed = {1, 1, 1, 0, 0, 1, 1, 1, 1, 0};
const std::vector<double> kStress = {150, 150, 150, 150, 150, 120, 120, 120, 120, 120};

struct Fit {
  Array<double> P, MLO, FM;
};

// The ten rows; FA the stress (or a matrix for the regression names).
struct Data {
  Array<double> SA, EA, FA;
  Data() {
    long n = static_cast<long>(kT.size());
    SA = Array<double>(1, n);
    EA = SA;
    FA = SA;
    for (long i = 1; i <= n; ++i) {
      SA(i) = kT[i - 1];
      EA(i) = kFailed[i - 1] ? kT[i - 1] : MV;
      FA(i) = kStress[i - 1];
    }
  }
  // Rows (w, 1, X3) for the regression names.
  static Data Regression() {
    Data d;
    const double w[] = {1, 2, 1, 1, 1, 1, 3, 1, 1, 1};
    const double x3[] = {0, 0, 1, 1, 0, 1, 0, 1, 0, 1};
    d.FA = Array<double>(1, 10, 1, 3);
    for (long i = 1; i <= 10; ++i) {
      d.FA(i, 1) = w[i - 1];
      d.FA(i, 2) = 1;
      d.FA(i, 3) = x3[i - 1];
    }
    return d;
  }
  Fit Ml(const std::string& dist, std::vector<double> start, std::vector<double> hold = {}) {
    if (hold.empty()) hold.assign(start.size(), MV);
    Fit f{Array<double>::From(start), Array<double>(), Array<double>()};
    Array<double> h = Array<double>::From(hold);
    yReliability r;
    r.Para_ML(SA, EA, FA, dist, f.P, f.MLO, f.FM, h);
    return f;
  }
  double Nll(const std::string& dist, std::vector<double> p, std::vector<double> hold = {}) {
    if (hold.empty()) hold.assign(p.size(), MV);
    Array<double> P = Array<double>::From(p), h = Array<double>::From(hold);
    return NegLogLikelihood(P, SA, EA, FA, dist, h);
  }
  // Moves row `from` to position `to`.
  void Move(long from, long to) {
    for (Array<double>* a : {&SA, &EA, &FA}) {
      std::vector<double> v(a->begin(), a->end());
      double x = v[static_cast<size_t>(from - 1)];
      v.erase(v.begin() + from - 1);
      v.insert(v.begin() + to - 1, x);
      *a = Array<double>::From(v);
    }
  }
  void Append(double s, double e, double stress) {
    for (auto [a, v] : {std::pair{&SA, s}, {&EA, e}, {&FA, stress}}) {
      std::vector<double> x(a->begin(), a->end());
      x.push_back(v);
      *a = Array<double>::From(x);
    }
  }
};

void ExpectFit(const Fit& f, const std::vector<double>& p, double mlo, const char* what) {
  for (size_t k = 0; k < p.size(); ++k)
    EXPECT_NEAR(f.P(static_cast<long>(k) + 1), p[k], 1E-6 * std::max(1.0, std::fabs(p[k])))
        << what << " P(" << k + 1 << ")";
  EXPECT_NEAR(f.MLO(1), mlo, 1E-9) << what;
}

TEST(AcceleratedLife, FitsAgainstSurvreg) {
  Data d;
  struct Case {
    const char* dist;
    std::vector<double> start, p;
    double mlo;
    double time_scale = 1;
  };
  const Case cases[] = {
      {"Weibull|Arrhenius",
       {2, -7, 0.45},
       {2.7815214175472187, -7.6579128513512194, 0.48718459517625634},
       -7.4588138969867614},
      {"Lognormal|Arrhenius",
       {0.7, -5, 0.4},
       {0.44399354567868998, -8.5172581315045406, 0.51135557896273121},
       -6.9721963253110104},
      {"Weibull|Ln(Power)",
       {2, 25, -4},
       {2.7815214175472187, 28.594971396973303, -4.568728068449059},
       -7.4588138969867614},
      {"Loglogistic|Inverse Temp",
       {0.3, -8, 5500},
       {0.27134309794131728, -8.1281948349399986, 5774.411889546036},
       -7.187124982852275},
      {"Normal|Linear",
       {2, 24, -0.14},
       {2.0683622696185346, 24.769844196153255, -0.14528723491610143},
       -17.595483133014334,
       0.01},
      {"Logistic|Linear",
       {1.2, 24, -0.14},
       {1.241935779855267, 24.574420279497332, -0.14492629773906848},
       -17.764263652213909,
       0.01},
      {"Smallest Extreme Value|Linear",
       {1.8, 29, -0.17},
       {1.8111466876674254, 29.692717911549906, -0.1754600437242311},
       -18.540438921422254,
       0.01},
  };
  for (const Case& c : cases) {
    Data e = d;
    for (long i = 1; i <= 10; ++i) {
      e.SA(i) *= c.time_scale;
      if (e.EA(i) != MV) e.EA(i) *= c.time_scale;
    }
    Fit f = e.Ml(c.dist, c.start);
    ExpectFit(f, c.p, c.mlo, c.dist);
    EXPECT_EQ(f.FM.UBound(1), 3);
  }
  // The exponential model: the Exponential family with the scale held at 1.
  Fit ex = d.Ml("Exponential|Arrhenius", {1, -5, 0.4}, {1, MV, MV});
  ExpectFit(ex, {1, -5.0045702320331129, 0.39972462298321165}, -10.79111332351674, "Exp");
  EXPECT_EQ(ex.FM(1, 1), 1E-8);
}

// Each row is evaluated with its own time, stress and location: a start of 0
// on the log scale is an open start wherever the row stands; data a transform
// cannot take fail the evaluation.
TEST(AcceleratedLife, RowsStandAlone) {
  const std::vector<double> p = {2.4535911127211825, -7.5513676915094496, 0.48354082150269173};
  const double mlo = -8.3754146758331274;
  Data open;  // row 1 as (MV, 120]
  open.SA(1) = MV;
  open.EA(1) = 120;
  Data zero;  // row 1 as (0, 120]
  zero.SA(1) = 0;
  zero.EA(1) = 120;
  ExpectFit(open.Ml("Weibull|Arrhenius", {2, -7, 0.45}), p, mlo, "(MV, 120]");
  ExpectFit(zero.Ml("Weibull|Arrhenius", {2, -7, 0.45}), p, mlo, "(0, 120]");
  Data second = zero;
  second.Move(1, 2);
  ExpectFit(second.Ml("Weibull|Arrhenius", {2, -7, 0.45}), p, mlo, "(0, 120] second");
  Data open_second = open;
  open_second.Move(1, 2);
  const std::vector<double> at = {2.4, -7.5, 0.48};
  for (const char* dist : {"Weibull|Arrhenius", "Lognormal|Arrhenius", "Loglogistic|Linear",
                           "Exponential|Ln(Power)"}) {
    EXPECT_EQ(zero.Nll(dist, at), open.Nll(dist, at)) << dist;
    EXPECT_EQ(second.Nll(dist, at), open_second.Nll(dist, at)) << dist;
    // A unit still running at 0 adds nothing.
    Data extra;
    double before = extra.Nll(dist, at);
    extra.Append(0, MV, 150);
    EXPECT_EQ(extra.Nll(dist, at), before) << dist;
  }
  Data extra;
  extra.Append(0, MV, 150);
  ExpectFit(extra.Ml("Weibull|Arrhenius", {2, -7, 0.45}),
            {2.7815214175472187, -7.6579128513512194, 0.48718459517625634}, -7.4588138969867614,
            "running at 0");
  // Data the transforms cannot take fail in every family and position.
  struct Case {
    const char* what;
    const char* dist;
    long row;
    double s, e, stress;
    int err;
  };
  const Case cases[] = {
      {"stress 0, Ln(Power)", "Weibull|Ln(Power)", 1, 120, 120, 0, 5},
      {"stress 0, Ln(Power), row 2", "Weibull|Ln(Power)", 2, 180, 180, 0, 5},
      {"stress -1, Ln(Power)", "Smallest Extreme Value|Ln(Power)", 3, 260, 260, -1, 5},
      {"-273.16, Arrhenius", "Weibull|Arrhenius", 1, 120, 120, -273.16, 11},
      {"-273.16, Arrhenius, row 4", "Lognormal|Arrhenius", 4, 300, MV, -273.16, 11},
      {"-273.16, Inverse Temp", "Normal|Inverse Temp", 5, 300, MV, -273.16, 11},
      {"exact at 0", "Weibull|Linear", 2, 0, 0, 150, 5},
      {"exact at 0, Lognormal", "Lognormal|Linear", 1, 0, 0, 150, 5},
      {"left end 0", "Loglogistic|Linear", 2, MV, 0, 150, 5},
      {"negative time", "Weibull|Linear", 3, -5, 10, 150, 5},
      {"negative running time", "Lognormal|Linear", 3, -5, MV, 150, 5},
  };
  for (const Case& c : cases) {
    Data e;
    e.SA(c.row) = c.s;
    e.EA(c.row) = c.e;
    e.FA(c.row) = c.stress;
    EXPECT_EQ(ErrorOf([&] { e.Nll(c.dist, {2, -7, 0.45}); }), c.err) << c.what;
  }
  // On the time scale t the same rows are ordinary data.
  Data lin;
  lin.SA(3) = -5;
  EXPECT_EQ(ErrorOf([&] { lin.Nll("Normal|Linear", {200, 600, 0}); }), 0);
  // Short arrays fail with 9.
  Data shortfa;
  shortfa.FA = Array<double>::Of({150, 150});
  EXPECT_EQ(ErrorOf([&] { shortfa.Nll("Weibull|Linear", {2, -7, 0.45}); }), 9);
  EXPECT_EQ(ErrorOf([&] { Data().Nll("Weibull|Linear", {2, -7}); }), 9);
}

// A row far in a tail keeps its term in every family: a Weibull or
// exponential exact row whose u = exp(z) underflows adds z - ln sigma, a unit
// still running thousands of standard deviations out adds its log survival.
TEST(AcceleratedLife, FailingTermAndRelationshipName) {
  Data d;
  Data extra;
  extra.Append(500, 500, 1E6);  // z far below 0: u = exp(z) underflows to 0
  const double y = std::log(500.0), loc = -7 + 0.01 * 1E6;
  EXPECT_NEAR(extra.Nll("Weibull|Linear", {2, -7, 0.01}) - d.Nll("Weibull|Linear", {2, -7, 0.01}),
              -((y - loc) * 2 + std::log(2.0)), 1E-9 * 2E4);
  EXPECT_NEAR(extra.Nll("Exponential|Linear", {0.5, -7, 0.01}) -
                  d.Nll("Exponential|Linear", {0.5, -7, 0.01}),
              -((y - loc) / 0.5 - std::log(0.5)), 1E-9 * 4E4);
  Data running;
  running.Append(500, MV, -1E6);  // survival about exp(-1.25E7)
  const double z = (y - (-7 - 0.01 * 1E6)) / 2;
  EXPECT_NEAR(
      running.Nll("Lognormal|Linear", {2, -7, 0.01}) - d.Nll("Lognormal|Linear", {2, -7, 0.01}),
      z * z / 2 + std::log(z) + 0.5 * std::log(2 * M_PI) - std::log(1 - 1 / (z * z)), 1E-9 * z * z);
  EXPECT_NEAR(running.Nll("Loglogistic|Linear", {0.1, -7, 0.01}) -
                  d.Nll("Loglogistic|Linear", {0.1, -7, 0.01}),
              (y + 7 + 0.01 * 1E6) / 0.1, 1E-9 * 1E5);
  // A relationship text that is not found: x = 0, P(3) has no effect.
  EXPECT_EQ(d.Nll("Weibull|arrhenius", {2, 6, 0.3}), d.Nll("Weibull|arrhenius", {2, 6, -9}));
  EXPECT_EQ(d.Nll("Weibull|arrhenius", {2, 6, 0.3}), d.Nll("Weibull|Linear", {2, 6, 0}));
  Fit lower = d.Ml("Weibull|arrhenius", {2, 6, 0.45});
  EXPECT_EQ(lower.P(3), 0.45);
  EXPECT_EQ(lower.FM(3, 3), 1E-8);
  for (long k = 1; k <= 2; ++k) {
    EXPECT_EQ(lower.FM(3, k), 0);
    EXPECT_EQ(lower.FM(k, 3), 0);
  }
  // hold = (MV, MV, 0) fixes the slope: the location is b0 for every row.
  Fit held = d.Ml("Weibull|Arrhenius", {2, 6, 0.45}, {MV, MV, 0});
  EXPECT_EQ(held.P(3), 0.45);
  EXPECT_NEAR(held.P(2), lower.P(2), 1E-6);
  EXPECT_NEAR(held.MLO(1), lower.MLO(1), 1E-9);
  EXPECT_EQ(held.FM(3, 3), 1E-8);
  // The Arrhenius transform of 25 degrees.
  Data one;
  one.SA = Array<double>::Of({1});
  one.EA = one.SA;
  one.FA = Array<double>::Of({25});
  // Exact row at t = 1 with b0 = 0, beta = 1: ln u - u with z = -b1 x.
  double x25 = 38.921485108666481;
  EXPECT_NEAR(one.Nll("Weibull|Arrhenius", {1, 0, 1}), x25 + std::exp(-x25), 1E-12);
}

// FA as a matrix of rows (weight, stress): each row's term counts by its
// weight, as that many copies of the row would; weight 1 everywhere is the
// stress column. A row of weight 0 adds nothing, but its term is still
// formed and can still fail: a row that no model could take fails at weight
// 0 too (it used to be left out as no part of the data).
TEST(AcceleratedLife, WeightedRows) {
  Data d;
  const double w[] = {1, 2, 1, 1, 3, 1, 1, 2, 1, 1};
  Data weighted = d, copies = d, ones = d;
  weighted.FA = Array<double>(1, 10, 1, 2);
  ones.FA = weighted.FA;
  for (long i = 1; i <= 10; ++i) {
    weighted.FA(i, 1) = w[i - 1];
    weighted.FA(i, 2) = d.FA(i);
    ones.FA(i, 1) = 1;
    ones.FA(i, 2) = d.FA(i);
    for (int c = 1; c < w[i - 1]; ++c)
      copies.Append(d.SA(i), d.EA(i), d.FA(i));
  }
  // A row at weight 0: one whose term can be formed, and one that no model
  // could take.
  Data zero = weighted, bad = weighted;
  zero.Append(500, 500, 150);
  bad.Append(5, 3, -273.16);
  for (Data* z : {&zero, &bad}) {
    double s = z->FA(z->FA.UBound(1));
    z->FA = Array<double>(1, 11, 1, 2);
    for (long i = 1; i <= 10; ++i) {
      z->FA(i, 1) = w[i - 1];
      z->FA(i, 2) = d.FA(i);
    }
    z->FA(11, 2) = s;
  }
  struct Case {
    const char* dist;
    std::vector<double> at;
  };
  const Case cases[] = {{"Weibull|Arrhenius", {2.4, -7.5, 0.48}},
                        {"Exponential|Arrhenius", {1, -5, 0.4}},
                        {"Lognormal|Inverse Temp", {0.5, -8, 5500}},
                        {"Loglogistic|Ln(Power)", {0.3, 25, -4}},
                        {"Normal|Linear", {200, 1500, -7}},
                        {"Smallest Extreme Value|Linear", {200, 1500, -7}},
                        {"Logistic|Linear", {200, 1500, -7}}};
  for (const Case& c : cases) {
    double v = copies.Nll(c.dist, c.at);
    EXPECT_NEAR(weighted.Nll(c.dist, c.at), v, 1E-12 * std::fabs(v)) << c.dist;
    EXPECT_EQ(ones.Nll(c.dist, c.at), d.Nll(c.dist, c.at)) << c.dist;
    EXPECT_EQ(zero.Nll(c.dist, c.at), weighted.Nll(c.dist, c.at)) << c.dist;
    EXPECT_NE(ErrorOf([&] { bad.Nll(c.dist, c.at); }), 0) << c.dist;
  }
  Fit a = weighted.Ml("Weibull|Arrhenius", {2, -7, 0.45});
  Fit b = copies.Ml("Weibull|Arrhenius", {2, -7, 0.45});
  for (long k = 1; k <= 3; ++k)
    EXPECT_NEAR(a.P(k), b.P(k), 1E-6 * std::fabs(b.P(k)));
  // A matrix without its stress column, or a short one, fails with 9.
  Data narrow = d;
  narrow.FA = Array<double>(1, 10, 1, 1);
  EXPECT_EQ(ErrorOf([&] { narrow.Nll("Weibull|Linear", {2, -7, 0.45}); }), 9);
  Data few = weighted;
  few.FA = Array<double>(1, 9, 1, 2);
  EXPECT_EQ(ErrorOf([&] { few.Nll("Weibull|Linear", {2, -7, 0.45}); }), 9);
}

TEST(LifeRegression, FitsAgainstSurvreg) {
  Data d = Data::Regression();
  ExpectFit(d.Ml("LDRLognormal", {1, 6, 0.5}),
            {0.67015368119107377, 5.8806720146912275, 0.54327376976717179}, -12.043117854013495,
            "LDRLognormal");
  Fit ex = d.Ml("LDRExponential", {-3, 6, 0.5});
  EXPECT_EQ(ex.P(1), 1);
  ExpectFit(ex, {1, 6.1374184597310615, 0.66867316547457356}, -14.421907902297839,
            "LDRExponential");
  EXPECT_EQ(ex.FM(1, 1), 1E-8);
  for (long k = 2; k <= 3; ++k)
    EXPECT_EQ(ex.FM(1, k), 0);
  ExpectFit(d.Ml("LDRWeibull", {1.5, 6, 0.5}),
            {1.8112645287337084, 6.2072095163253795, 0.46544666556576803}, -12.228802373273602,
            "LDRWeibull");
  ExpectFit(d.Ml("LDRLoglogistic", {0.5, 6, 0.5}),
            {0.40964115526494083, 5.9236236902949635, 0.47636645581136944}, -12.501802173575236,
            "LDRLoglogistic");
  // hold is not read.
  Fit held = d.Ml("LDRLognormal", {1, 6, 0.5}, {0.3, MV, 0});
  EXPECT_NEAR(held.P(3), 0.54327376976717179, 1E-6);
}

TEST(LifeRegression, WritesScaleAndWeightsRows) {
  Data d = Data::Regression();
  // P(1) = |P(1)| in the caller's array, also when the evaluation then fails.
  Array<double> P = Array<double>::Of({-2, 6, 0.5}), h = Array<double>::Of({MV, MV, MV});
  double v = NegLogLikelihood(P, d.SA, d.EA, d.FA, "LDRWeibull", h);
  EXPECT_EQ(P(1), 2);
  EXPECT_EQ(d.Nll("LDRWeibull", {2, 6, 0.5}), v);
  Array<double> Q = Array<double>::Of({-2, 6});  // shorter than the 3 columns
  EXPECT_EQ(ErrorOf([&] { NegLogLikelihood(Q, d.SA, d.EA, d.FA, "LDRLognormal", h); }), 9);
  EXPECT_EQ(Q(1), 2);
  Data flat;  // a one-dimensional FA
  Array<double> R = Array<double>::Of({-2, 6, 0.5});
  EXPECT_EQ(ErrorOf([&] { NegLogLikelihood(R, flat.SA, flat.EA, flat.FA, "LDRWeibull", h); }), 9);
  EXPECT_EQ(R(1), 2);
  // "LDRExponential" uses the scale 1 whatever P(1) holds and returns it.
  Array<double> E = Array<double>::Of({7, 6, 0.5});
  double ve = NegLogLikelihood(E, d.SA, d.EA, d.FA, "LDRExponential", h);
  EXPECT_EQ(E(1), 1);
  EXPECT_EQ(d.Nll("LDRExponential", {0.1, 6, 0.5}), ve);
  // A row of weight 3 adds three times its weight-1 term; hold changes nothing.
  Data w1 = d;
  w1.FA(7, 1) = 1;
  Data w0 = d;
  w0.FA(7, 1) = 0;
  for (const char* dist : {"LDRLogistic", "LDRNormal", "LDRWeibull"}) {
    std::vector<double> at = {200, 500, 100};  // time scale t
    if (std::string(dist) == "LDRWeibull") at = {1.5, 6, 0.5};
    double term1 = w1.Nll(dist, at) - w0.Nll(dist, at);
    EXPECT_NEAR(d.Nll(dist, at) - w0.Nll(dist, at), 3 * term1, 1E-12 * std::fabs(term1)) << dist;
    EXPECT_EQ(d.Nll(dist, at, {1, 2, 3}), d.Nll(dist, at)) << dist;
  }
  // The open start on the log scale and failing data, as in the accelerated blocks.
  Data open = d, zero = d;
  open.SA(2) = MV;
  open.EA(2) = 180;
  zero.SA(2) = 0;
  zero.EA(2) = 180;
  EXPECT_EQ(zero.Nll("LDRWeibull", {1.5, 6, 0.5}), open.Nll("LDRWeibull", {1.5, 6, 0.5}));
  Data bad = d;
  bad.SA(1) = 0;
  bad.EA(1) = 0;
  EXPECT_EQ(ErrorOf([&] { bad.Nll("LDRWeibull", {1.5, 6, 0.5}); }), 5);
  EXPECT_EQ(ErrorOf([&] { bad.Nll("LDRLognormal", {1.5, 6, 0.5}); }), 5);
  EXPECT_EQ(ErrorOf([&] { bad.Nll("LDRNormal", {150, 600, 0.5}); }), 0);  // time scale t
}

TEST(IntervalMasses, ValuesResetAndFailures) {
  Array<double> FA = Array<double>::Of({2, 1, 1}), none;
  Array<double> P = Array<double>::Of({0.5, 0.25, 0.25});
  // ln 2 + 2 ln 4 = 3.4657359027997265; summed in row order it is one unit
  // in the last place lower.
  EXPECT_EQ(NegLogLikelihood(P, none, none, FA, "ArbTurnbull", none), 3.4657359027997261);
  EXPECT_EQ(P(1), 0.5);
  EXPECT_EQ(P(3), 0.25);
  Array<double> Q = Array<double>::Of({1.0 / 3, 1.0 / 3, 1.0 / 3});
  EXPECT_EQ(NegLogLikelihood(Q, none, none, FA, "ArbTurnbull", none), 3.2958368660043291);
  EXPECT_EQ(Q(1), 0.5);
  EXPECT_EQ(Q(2), 0.25);
  EXPECT_EQ(Q(3), 0.25);
  // A zero mass fails; the masses before it are already replaced.
  Array<double> Z = Array<double>::Of({0.2, 0, 0.8});
  EXPECT_EQ(ErrorOf([&] { NegLogLikelihood(Z, none, none, FA, "ArbTurnbull", none); }), 5);
  EXPECT_EQ(Z(1), 0.5);
  EXPECT_EQ(Z(3), 0.8);
  Array<double> zeros = Array<double>::Of({1, -1, 0});
  EXPECT_EQ(ErrorOf([&] { NegLogLikelihood(P, none, none, zeros, "ArbTurnbull", none); }), 11);
  Array<double> shortfa = Array<double>::Of({2, 1});
  EXPECT_EQ(ErrorOf([&] { NegLogLikelihood(P, none, none, shortfa, "ArbTurnbull", none); }), 9);
}

TEST(IntervalMasses, ThroughParaML) {
  Array<double> FA = Array<double>::Of({2, 1, 1, 4}), none;
  Array<double> P = Array<double>::Of({0.25, 0.25, 0.25, 0.25}), MLO, FM;
  Array<double> hold = Array<double>::Of({MV, MV, MV, MV});
  yReliability r;
  r.Para_ML(none, none, FA, "ArbTurnbull", P, MLO, FM, hold);
  const double masses[] = {0.25, 0.125, 0.125, 0.5};
  for (long i = 1; i <= 4; ++i) {
    EXPECT_EQ(P(i), masses[i - 1]);
    double m = masses[i - 1];
    EXPECT_NEAR(FM(i, i), 1 / (m * m), 1E-6 / (m * m));  // relative
    for (long j = 1; j <= 4; ++j)
      if (j != i) {
        EXPECT_NEAR(FM(i, j), 0, 1E-6);
      }
  }
  EXPECT_NEAR(MLO(1), -6.238324625039507, 1E-12);
  EXPECT_EQ(MLO(2), 1);
}

}  // namespace
}  // namespace kovex
