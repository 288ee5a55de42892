// The two-way analysis of variance as accurate as the data: responses far
// from 0 against their spread, 10^3 to 10^6 rows. Expected numbers: exact
// sums of squares (anova2_accuracy_exact.py, rational arithmetic on the
// stored values), R's upper F tails (anova2_accuracy_ref.R), and sums in long
// double on the stored values (below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "hypothesis/yANOVA1.h"
#include "hypothesis/yANOVA2.h"
#include "server/json_bridge.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
const char* const kCase = "twoanova-2400-rows-near-1e6.TwoANOVAOutput.json";

void ExpectTable(const nlohmann::json& table, const std::vector<double>& ss,
                 const std::vector<double>& p, double tol, const std::string& what) {
  ASSERT_EQ(table.size(), 22u) << what;
  for (size_t k = 0; k < ss.size(); ++k)
    EXPECT_NEAR(table[5 + k].get<double>(), ss[k], tol * ss[k]) << what << ": SS cell " << 6 + k;
  for (size_t k = 0; k < p.size(); ++k)
    EXPECT_NEAR(table[17 + k].get<double>(), p[k], tol) << what << ": p cell " << 18 + k;
}

// The case file as it is, through the command, and with 99e6 added to every
// response. SS of B was 6.137501522510288e-05 (1.6e-5 off) and, + 99e6,
// 2.2e-4 off: the sums of squares were differences of totals of the raw
// responses. (6.137601666666667e-05 is the exact SS of the decimal texts;
// that of the stored values is the one below, as the case's README gives.)
TEST(TwoANOVAAccuracy, CaseFileNear1e6) {
  const testing::CaseAnswer a = testing::RunCase("kovex.yANOVA2", "least-squares", kCase);
  ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 500);
  const nlohmann::json& args = a.answer["args"];
  EXPECT_EQ(args["ErrorCode"], "");
  ExpectTable(args["TANVValue"],
              {0.9247982664855567, 6.137601676311633e-05, 0.1818826711867675, 2406.146429637051,
               2407.253171950741},
              {0.631298472274751, 0.99376565713192, 0.913493666478131}, 1e-9, "as filed");

  std::ifstream file(testing::CasePath("least-squares", kCase));
  nlohmann::ordered_json request = nlohmann::ordered_json::parse(file);
  for (auto& y : request["dy"])
    y = y.get<double>() + 99e6;
  const CallOutcome shifted = CallJson("kovex.yANOVA2", "TwoANOVAOutput", request);
  ASSERT_EQ(shifted.status, 0);
  ExpectTable(shifted.response["args"]["TANVValue"],
              {0.9247982644442884, 6.137615962814073e-05, 0.1818826771078709, 2406.146429984254,
               2407.253172301966},
              {0.63129847295747, 0.993765649876678, 0.913493663799467}, 1e-9, "+ 99e6");
}

// A balanced 3 x 2 of n rows about `mean`: factor 1 moves y by 0.02 a level,
// factor 2 by +-3e-4, a deterministic scatter of about 1, the response kept
// to 4 decimals (an integer count of 1e-4 divided once).
struct Design {
  Array<double> y;
  Array<std::string> f1, f2;
  std::vector<int> a, b;
};

Design Make(long n, double mean) {
  Design d;
  d.y = Array<double>(1, n);
  d.f1 = Array<std::string>(1, n);
  d.f2 = Array<std::string>(1, n);
  for (long i = 0; i < n; ++i) {
    const int a = static_cast<int>(i % 3), b = static_cast<int>(i / 3 % 2);
    const double q = static_cast<double>((i * 7919 + 13) % 1999 - 999);
    const double k = std::nearbyint(200.0 * a + (b ? 3.0 : -3.0) + 1e4 * (q / 577));
    d.y(i + 1) = (mean * 1e4 + k) / 1e4;
    d.f1(i + 1) = "a" + std::to_string(a);
    d.f2(i + 1) = "b" + std::to_string(b);
    d.a.push_back(a);
    d.b.push_back(b);
  }
  return d;
}

// The sums of squares (factor 1, factor 2, interaction, error, total) and the
// residuals of the additive model, in long double on the stored values.
struct Exact {
  long double ss[5] = {0, 0, 0, 0, 0};
  std::vector<long double> additive;
};

Exact ExactSums(const Design& d) {
  const long n = d.y.UBound();
  const long double c = d.y(1);
  long double s = 0, s1[3] = {0, 0, 0}, s2[2] = {0, 0}, sc[3][2] = {{0, 0}, {0, 0}, {0, 0}};
  for (long i = 0; i < n; ++i) {
    const long double v = d.y(i + 1) - c;
    s += v;
    s1[d.a[i]] += v;
    s2[d.b[i]] += v;
    sc[d.a[i]][d.b[i]] += v;
  }
  const long double N = n, m = s / N;
  long double m1[3], m2[2], mc[3][2];
  for (int a = 0; a < 3; ++a)
    m1[a] = s1[a] / (N / 3);
  for (int b = 0; b < 2; ++b)
    m2[b] = s2[b] / (N / 2);
  Exact e;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 2; ++b) {
      mc[a][b] = sc[a][b] / (N / 6);
      const long double t = mc[a][b] - m1[a] - m2[b] + m;
      e.ss[2] += N / 6 * t * t;
    }
  for (int a = 0; a < 3; ++a)
    e.ss[0] += N / 3 * (m1[a] - m) * (m1[a] - m);
  for (int b = 0; b < 2; ++b)
    e.ss[1] += N / 2 * (m2[b] - m) * (m2[b] - m);
  for (long i = 0; i < n; ++i) {
    const long double v = d.y(i + 1) - c;
    e.ss[3] += (v - mc[d.a[i]][d.b[i]]) * (v - mc[d.a[i]][d.b[i]]);
    e.ss[4] += (v - m) * (v - m);
    e.additive.push_back(v - (m1[d.a[i]] + m2[d.b[i]] - m));
  }
  return e;
}

// 10^3 to 10^6 rows about 0 to 1e8: every sum of squares to 1e-9 of itself
// and the additive residuals to the rounding of the deviations. At 10^6 rows
// about 1e6 the p of factor 1 was 1.6e-4 off.
TEST(TwoANOVAAccuracy, SweepOfSizesAndMeans) {
  for (long n : {1200L, 12000L, 120000L, 999996L}) {
    for (double mean : {0.0, 1e4, 1e6, 1e8}) {
      if (n == 999996 && mean != 1e6 && mean != 1e8) continue;
      Design d = Make(n, mean);
      const Exact e = ExactSums(d);
      const std::string what = std::to_string(n) + " rows about " + std::to_string(mean);
      yANOVA2 anova;
      Array<double> table, i1, i2, res, fit;
      Array<std::string> u1, u2;
      std::string error;
      anova.TwoANOVAOutput(d.y, d.f1, d.f2, false, 0.95, table, i1, i2, u1, u2, error);
      ASSERT_EQ(error, "") << what;
      for (int k = 0; k < 5; ++k) {
        const double want = static_cast<double>(e.ss[k]);
        EXPECT_NEAR(table(6 + k), want, 1e-9 * want) << what << ": SS cell " << 6 + k;
      }
      const double mse = static_cast<double>(e.ss[3]) / (static_cast<double>(n) - 6);
      EXPECT_NEAR(table(14), mse, 1e-9 * mse) << what;
      EXPECT_NEAR(table(15), static_cast<double>(e.ss[0]) / 2 / mse,
                  1e-9 * static_cast<double>(e.ss[0]) / mse)
          << what;

      anova.TwoANOVAResOutput(d.y, d.f1, d.f2, true, res, fit);
      const double unit = 16 * kEps * 4;  // the scatter's range is about 4
      double worst = 0;
      for (long i = 1; i <= n; ++i)
        worst = std::max(worst, std::fabs(res(i) - static_cast<double>(e.additive[i - 1])));
      EXPECT_LE(worst, unit) << what;
    }
  }
}

// The one-way residuals keep their digits far from 0 as well: each the
// response's distance from the level mean, to the rounding of the
// deviations. About 1e8 they were y less a mean rounded at 1e8 (1.5e-8 a
// step).
TEST(OneANOVAAccuracy, ResidualsFarFromZero) {
  const std::vector<double> dev = {0.1234, -0.5, 0.25, 0.0625, -0.125, 0.375, 0.5, -0.0101};
  const std::vector<std::string> level = {"p", "q", "p", "r", "q", "r", "p", "q"};
  Array<double> dy(1, 8), res, fit;
  Array<std::string> dx = Array<std::string>::From(level);
  for (long i = 1; i <= 8; ++i)
    dy(i) = 1e8 + dev[i - 1];
  long double sum[3] = {0, 0, 0}, count[3] = {0, 0, 0};
  for (long i = 0; i < 8; ++i) {
    sum[level[i][0] - 'p'] += dy(i + 1) - 1e8L;
    count[level[i][0] - 'p'] += 1;
  }
  yANOVA1 anova;
  anova.OneANOVAResOutput(dy, dx, res, fit);
  for (long i = 0; i < 8; ++i) {
    const int g = level[i][0] - 'p';
    const long double want = (dy(i + 1) - 1e8L) - sum[g] / count[g];
    EXPECT_NEAR(res(i + 1), static_cast<double>(want), 8 * kEps) << "row " << i + 1;
  }
}

}  // namespace
}  // namespace kovex
