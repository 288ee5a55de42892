// Row weights of the plain models in Para_ML, through the command's call
// path: a weight multiplies its row's term, fractional, negative and large
// weights included, so a fit sees the sample the weights describe. Only
// weights that are not numbers are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::ErrorOf;
constexpr double MV = MissingValue;

// Twelve rows: three still running, one interval; `copies` times over.
struct Rows {
  std::vector<double> sa, ea, fa;
  explicit Rows(int copies = 1, double weight = 1) {
    const std::vector<double> s = {120, 150, 210, 95, 300, 60, 80, 140, 45, 70, 200, 100};
    const std::vector<double> e = {120, 150, MV, 95, 300, 60, 80, MV, 45, 90, MV, 100};
    for (int c = 0; c < copies; ++c)
      for (size_t i = 0; i < s.size(); ++i) {
        // Copies a little apart, so that a large sample is not twelve ties.
        double shift = 1 + 1E-3 * c;
        sa.push_back(s[i] * shift);
        ea.push_back(e[i] == MV ? MV : e[i] * shift);
        fa.push_back(weight);
      }
  }
  void Add(double s, double e, double w) {
    sa.push_back(s);
    ea.push_back(e);
    fa.push_back(w);
  }
};

struct Family {
  const char* dist;
  std::vector<double> start;
};
const Family kFamilies[] = {
    {"Weibull", {150, 1.5}},
    {"Exponential", {150}},
    {"Normal", {130, 70}},
    {"Lognormal", {4.8, 0.6}},
    {"Smallest Extreme Value", {160, 60}},
    {"Logistic", {130, 50}},
    {"Loglogistic", {4.8, 0.4}},
};

std::vector<double> Fit(const std::string& dist, const Rows& r, const std::vector<double>& start) {
  json request = {{"SA", r.sa},   {"EA", r.ea}, {"FA", r.fa},
                  {"dist", dist}, {"P", start}, {"hold", std::vector<double>(start.size(), MV)}};
  CallOutcome o = CallJson("kovex.yReliability", "Para_ML", request);
  EXPECT_EQ(o.status, 0) << dist << " " << o.response.dump().substr(0, 300);
  if (o.status != 0) return {};
  return o.response["args"]["P"].get<std::vector<double>>();
}

void ExpectSameFit(const std::vector<double>& got, const std::vector<double>& want,
                   const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_NEAR(got[k], want[k], 1E-6 * std::fabs(want[k])) << what << " P(" << k + 1 << ")";
}

TEST(RowWeights, PlainFitsTakeAnyFiniteWeight) {
  struct Case {
    const char* what;
    Rows weighted, plain;  // the weighted rows and the sample they describe
  };
  std::vector<Case> cases;
  {
    // A duplicated row cancelled by a weight of -1: the fit of the rows
    // without it.
    Rows net, with(0);
    for (size_t i = 0; i < net.sa.size(); ++i)
      if (i != 1) with.Add(net.sa[i], net.ea[i], 1);
    Rows w = net;
    w.Add(net.sa[1], net.ea[1], -1);
    Rows p = with;
    cases.push_back({"a row cancelled by -1", w, p});
  }
  cases.push_back({"weights of 1E16", Rows(1, 1E16), Rows(1, 1)});
  cases.push_back({"weights of 0.5", Rows(1, 0.5), Rows(1, 1)});
  // Samples of 512 rows and more sum in one pass.
  {
    Rows w(50, 1), p(50, 1);
    w.Add(333, 333, 1);
    w.Add(333, 333, -1);
    cases.push_back({"600 rows, a row cancelled by -1", w, p});
  }
  cases.push_back({"600 rows, weights of 1E16", Rows(50, 1E16), Rows(50, 1)});
  for (const Family& f : kFamilies)
    for (const Case& c : cases)
      ExpectSameFit(Fit(f.dist, c.weighted, f.start), Fit(f.dist, c.plain, f.start),
                    std::string(f.dist) + ", " + c.what);
}

// Weights that are not numbers fail with 5 before anything is written; the
// interval masses keep counts.
TEST(RowWeights, WeightsThatAreNotNumbersFail) {
  for (double bad : {NAN, INFINITY, -INFINITY}) {
    Rows r;
    r.fa[3] = bad;
    Array<double> SA = Array<double>::From(r.sa), EA = Array<double>::From(r.ea),
                  FA = Array<double>::From(r.fa), P = Array<double>::Of({150, 1.5}),
                  hold = Array<double>::Of({MV, MV}), MLO, FM;
    yReliability rel;
    EXPECT_EQ(ErrorOf([&] { rel.Para_ML(SA, EA, FA, "Weibull", P, MLO, FM, hold); }),
              err::kInvalidArgument)
        << bad;
    EXPECT_EQ(P(1), 150);
    EXPECT_FALSE(FM.IsDimmed());
  }
  Array<double> SA = Array<double>::Of({0, 2, 4}), EA = Array<double>::Of({2, 4, 6}),
                FA = Array<double>::Of({3, -1, 2}), P = Array<double>::Of({0.4, 0.3, 0.3}),
                hold = Array<double>::Of({MV, MV, MV}), MLO, FM;
  yReliability rel;
  EXPECT_EQ(ErrorOf([&] { rel.Para_ML(SA, EA, FA, "ArbTurnbull", P, MLO, FM, hold); }),
            err::kInvalidArgument);
}

}  // namespace
}  // namespace kovex
