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

}  // namespace
}  // namespace kovex
