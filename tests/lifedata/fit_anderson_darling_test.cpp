// The Anderson-Darling cell of the fit summary (CalPara cell 9): the closed
// form over the plotting points on ordinary rows, the same integral from the
// tails where a point lies at the end of the probability scale or beyond it,
// and the case files kept under tests/data/cases/life. References from
// anderson_darling_ref.py (50 digits on the stored doubles).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

struct Request {
  Array<double> SA, EA, FA;
  std::string pMtd, dist;
  double p1 = 0, p2 = 0;
};

double Cell9(Request r) {
  yReliability rel;
  Array<double> para;
  rel.CalPara(r.SA, r.EA, r.FA, r.pMtd, r.dist, r.p1, r.p2, para);
  return para(9);
}

bool LogTime(const std::string& d) {
  return d == "Weibull" || d == "Exponential" || d == "Lognormal" || d == "Loglogistic";
}

// Ordinary set s (the script's rule): 5 to 50 rows of one family, every
// plotting-position method, complete rows or every fifth running, intervals
// and counts under "Turnbull", and a fit a little off the rows.
Request OrdinarySet(int s) {
  static const char* const dists[] = {
      "Weibull",    "Smallest Extreme Value", "Exponential", "Normal", "Lognormal", "Logistic",
      "Loglogistic"};
  static const char* const methods[] = {"Median rank", "Kaplan-Meier", "Turnbull", "Herd-Johnson",
                                        "Modified Kaplan-Meier"};
  Request r;
  r.dist = dists[s % 7];
  r.pMtd = methods[(s / 7) % 5];
  const bool ev =
      r.dist == "Weibull" || r.dist == "Smallest Extreme Value" || r.dist == "Exponential";
  const long n = 5 + (s * 13) % 46;
  const double sc = 0.5 + (s % 5) * 0.3, loc = 3.0;
  r.SA = Array<double>(1, n);
  r.EA = r.SA;
  r.FA = r.SA;
  for (long i = 1; i <= n; ++i) {
    const double x = 0.5 + i * 0.6180339887498949 + s * 0.4142135623730951;
    const double u = 0.01 + 0.98 * (x - std::floor(x));
    const double z = ev ? std::log(-std::log(1 - u)) : std::log(u / (1 - u));
    const double y = loc + (r.dist == "Exponential" ? 1 : sc) * z;
    const double t = LogTime(r.dist) ? std::exp(y) : y;
    double e = t;
    if (r.pMtd == "Turnbull" && i % 4 == 0) e = LogTime(r.dist) ? t * 1.25 : t + 0.25 * sc;
    if (s % 2 == 1 && i % 5 == 0) e = MV;
    r.SA(i) = t;
    r.EA(i) = e;
    r.FA(i) = r.pMtd == "Turnbull" ? 1.0 + (i % 3 == 0 ? 1 : 0) : 1.0;
  }
  const double lf = loc + 0.1 * sc * ((s % 3) - 1), sf = sc * (1 + 0.1 * ((s % 4) - 1.5));
  r.p1 = r.dist == "Weibull" || r.dist == "Exponential" ? std::exp(lf) : lf;
  r.p2 = r.dist == "Weibull" ? 1 / sf : r.dist == "Exponential" ? 0.0 : sf;
  return r;
}

// Every family under every method: the closed form on the stored doubles,
// as in 50 digits (the script checks 200 such sets through the command; the
// largest relative difference is 1.5e-12).
TEST(FitAndersonDarling, OrdinarySetsGiveTheClosedForm) {
  const struct {
    int set;
    double want;
  } cases[] = {
      {0, 3.449082118739351},     {15, 12.131941678858547},  {30, 0.50548365679605289},
      {45, 8.7697346129452983},   {60, 11.304088973289179},  {75, 2.5632182050284253},
      {90, 0.81940001821637453},  {105, 2.125027766398648},  {120, 0.82574333302641088},
      {135, 2.0937396554925595},  {150, 2.3884766007908805}, {165, 7.2512632114493775},
      {180, 0.64921871333197297}, {195, 6.7893735558341842},
  };
  for (const auto& c : cases) {
    const Request r = OrdinarySet(c.set);
    EXPECT_NEAR(Cell9(r), c.want, 1e-9 * c.want)
        << "set " << c.set << ", " << r.dist << ", " << r.pMtd;
  }
}

// Thirteen values of the standard form, alone and with one more 5, 7, 7.04,
// 9 and 12 scales above the location, at the true parameters. Beyond 7.03
// scales the normal family's F passes the fixed end 1 - 1e-12 (the extreme
// value's at 3.3, and from 7 on it rounds to 1): the closed form on F there
// ran its last segment backwards and, where F rounded to 1, dropped the
// outlier's segments (a set with one at 9 scored 0.66, below the 1.08 of the
// set without it). From the tails a farther outlier always scores higher,
// within the rounding of the closed form just short of the end (7 scales in
// the normal family: 1.3e-6).
TEST(FitAndersonDarling, AFartherOutlierScoresHigher) {
  const double z[] = {-1.53, -1.02, -0.81, -0.55, -0.31, -0.12, 0.04,
                      0.22,  0.41,  0.63,  0.88,  1.21,  1.64};
  const double at[] = {0, 5, 7, 7.04, 9, 12};  // 0: no outlier
  const struct {
    const char* dist;
    double want[6];
  } cases[] = {
      {"Weibull",
       {3.3105597741067914, 27.924955376159655, 181.57171452618684, 188.82359270682493,
        1316.8762373046241, 26376.18069193425}},
      {"Smallest Extreme Value",
       {3.3105597741067914, 27.924955376159657, 181.57171452618685, 188.82359270682494,
        1316.8762373046239, 26376.18069193425}},
      {"Normal",
       {1.0836671485444645, 3.2914619676151524, 5.287645802376282, 5.334034942509416,
        7.9197497676899104, 13.069695768098632}},
      {"Lognormal",
       {1.0836671485444644, 3.2914619676151522, 5.2876458023762819, 5.3340349425094149,
        7.9197497676899102, 13.069695768098632}},
      {"Logistic",
       {1.5629763574973872, 1.8172854028213532, 2.1300741507155921, 2.1364861699013564,
        2.4526158776095671, 2.9384989870613119}},
      {"Loglogistic",
       {1.5629763574973872, 1.8172854028213531, 2.130074150715592, 2.1364861699013562,
        2.452615877609567, 2.9384989870613119}},
  };
  for (const auto& c : cases) {
    const std::string d = c.dist;
    double before = 0;
    for (int k = 0; k < 6; ++k) {
      std::vector<double> v(z, z + 13);
      if (at[k] > 0) v.push_back(at[k]);
      Request r;
      r.dist = d;
      r.pMtd = "Median rank";
      r.p1 = d == "Weibull" ? 100 : d == "Lognormal" || d == "Loglogistic" ? 2 : 0;
      r.p2 = 1;
      const long n = static_cast<long>(v.size());
      r.SA = Array<double>(1, n);
      for (long i = 1; i <= n; ++i) {
        const double w = v[static_cast<size_t>(i - 1)];
        r.SA(i) = d == "Weibull" ? 100 * std::exp(w) : r.p1 == 2 ? std::exp(2 + w) : w;
      }
      r.EA = r.SA;
      r.FA = Array<double>(1, n);
      r.FA.Fill(1);
      const double got = Cell9(r);
      EXPECT_NEAR(got, c.want[k], 2e-6 * c.want[k]) << d << ", outlier at " << at[k];
      EXPECT_GT(got, before) << d << ", outlier at " << at[k];
      before = got;
    }
  }
}

// A family outside the seven names has no fitted F: the cell stays 1E+99
// (it read 0, a perfect fit). A point whose survival is 0 to all a double
// holds (ln S beyond a double) puts the statistic beyond one: 1E+99 too.
TEST(FitAndersonDarling, NoFittedDistributionOrBeyondADoubleStays1E99) {
  Request r;
  r.SA = Array<double>::Of({1, 2, 3, 800});
  r.EA = r.SA;
  r.FA = Array<double>::Of({1, 1, 1, 1});
  r.pMtd = "Median rank";
  r.p1 = 2;
  r.p2 = 1;
  for (const char* dist : {"weibull", "Gamma", ""}) {
    r.dist = dist;
    EXPECT_EQ(Cell9(r), MV) << dist;
  }
  r.dist = "Smallest Extreme Value";  // e^798 lies beyond a double
  EXPECT_EQ(Cell9(r), MV);
  r.dist = "Normal";  // ln S(798) = -318,400: a number
  EXPECT_GT(Cell9(r), 1e5);
  EXPECT_NE(Cell9(r), MV);
}

// The case files: an ordinary accelerated-life level whose last point lies
// just past the fixed end, and 13 normal values with one 9 scales out.
TEST(FitAndersonDarling, CaseFiles) {
  const auto alt = testing::RunCase("kovex.yReliability", "life",
                                    "alt-weibull-ordinary-anderson-darling.ALTOutput.json");
  ASSERT_EQ(alt.status, 0) << alt.answer.dump().substr(0, 300);
  // idvl row 3, column 4: the integral as in 50 digits (24.5985000389 at
  // the level's stored fit; the README gives 24.598496); 24.5986 from the
  // closed form on F as it stands (1 - F of its last point, 3.4e-13, keeps
  // four digits), 23.9852 with that F cut at the end.
  const double level = alt.answer["args"]["idvl"][2][3].get<double>();
  EXPECT_NEAR(level, 24.598496, 1e-5);
  EXPECT_NEAR(level, 24.5985000388686, 1e-9 * 24.6);
  // The other levels lie inside the scale: the closed form as it was.
  EXPECT_NEAR(alt.answer["args"]["idvl"][0][3].get<double>(), 11.5247090829443, 1e-9 * 11.5);
  EXPECT_NEAR(alt.answer["args"]["idvl"][1][3].get<double>(), 5.04233207316837, 1e-9 * 5.04);

  const auto out = testing::RunCase("kovex.yReliability", "life",
                                    "normal-outlier-9-sd-anderson-darling.CalPara.json");
  ASSERT_EQ(out.status, 0) << out.answer.dump().substr(0, 300);
  const double ad = out.answer["args"]["Para"][8].get<double>();
  // Above the set with the outlier at 7.2 scales (5.32763 with F cut at the
  // end) and the sets without it (README 1.53469; 1.08367 at (0, 1)).
  EXPECT_GT(ad, 5.32763);
  EXPECT_GT(ad, 1.53469);
  EXPECT_NEAR(ad, 7.9197497676899104, 1e-9 * 7.92);
}

}  // namespace
}  // namespace kovex
