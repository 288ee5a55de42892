// The tables of a regression and of an accelerated-life model at settings far
// from 0: predictors and stresses as the near copy gives them, shifted by 1e6
// to 1e9, and in other units. b0 + b1 x of a setting near 1e9 cancels to far
// below its terms and keeps only the digits that the rounding of b0 left
// (2.5e-5 of the location at 1e9); the tables take the location at a setting
// from the centre of the rows instead, and the variance of a survival value
// from the setting's distance to it. Each table of the far copies is the near
// copy's to 1e-9 of the data's scale (the fitted scale of the model's time
// axis; standardised values and probabilities as they are), and the near
// copy's is survreg's (far_settings_ref.R: predict with se.fit, the survival
// values by the delta method on vcov). The request files whose predictors
// lie near 1e7 go through the command the same way.
//
// The rows: the regression 36 rows on two predictors in quarters and eighths,
// the accelerated-life model 48 rows at stresses 0 to 1.5 (both exact in any
// shift used here), errors at staggered extreme-value quantiles, units past a
// stop time running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "tests/case_requests.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;
const double kZ = 1.959963984540054;  // NormSInv(0.975)

const char* const kDists[] = {
    "Weibull",     "Exponential",           "Normal", "Lognormal", "Logistic",
    "Loglogistic", "Smallest Extreme Value"};
bool LogTime(int k) {
  return k == 0 || k == 1 || k == 3 || k == 5;
}

// The predictors' and stresses' unit: a narrow design, whose slopes times a
// shift far from 0 are far larger than the location (b x of 1e12 at 1e9
// beside a location of 3).
constexpr double kStep = 1.0 / 4096;

// A copy: predictors or stresses x * unit + shift.
struct Copy {
  double shift, unit;
};
const Copy kFar[] = {{1e6, 1}, {1e7, 1}, {1e8, 1}, {1e9, 1}, {0, 1e-6}, {0, 1e6}, {1e9, 1e3}};
std::string Name(int k, const Copy& c) {
  return std::string(kDists[k]) + " shift " + std::to_string(c.shift) + " unit " +
         std::to_string(c.unit);
}

// survreg's values by (table, dist, i, j).
using RefKey = std::tuple<int, int, int, int>;
const std::map<RefKey, std::vector<double>>& Ref() {
  static const std::map<RefKey, std::vector<double>> ref = [] {
    std::map<RefKey, std::vector<double>> m;
    for (const std::vector<double>& r : testing::ReadCsvRows("far_settings_ref.csv"))
      m[{static_cast<int>(r[0]), static_cast<int>(r[1]) - 1, static_cast<int>(r[2]),
         static_cast<int>(r[3])}] = {r[4], r[5], r[6]};
    return m;
  }();
  return ref;
}
const std::vector<double>& R(int table, int k, int i, int j) {
  return Ref().at({table, k, i, j});
}

// The extreme-value quantile of the staggered probability.
double Error(long a, long b) {
  const double p = (static_cast<double>(a % b) + 0.5) / static_cast<double>(b);
  return std::log(-std::log(1 - p));
}

struct Ldr {
  Array<double> regtable, ptiletable, timestable, PlotX_RS, SRes;
  std::vector<std::string> messages;
  double scale = 1;  // of the time axis (ln t for the log families)

  Ldr(int k, const Copy& c) {
    const long n = 36;
    Array<double> SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 4);
    for (long i = 1; i <= n; ++i) {
      const double x1 = static_cast<double>((i * 5) % 9) * 0.25,
                   x2 = static_cast<double>((i * 7) % 6) / 8, e = Error(i * 11, 36);
      double t = 0, stop = 0;
      if (LogTime(k)) {
        t = std::exp(3 + 0.4 * x1 - 0.6 * x2 + (k == 1 ? 1 : 0.3) * e);
        stop = std::exp(3.45);
      } else {
        t = 100 + 4 * x1 - 6 * x2 + 3 * e;
        stop = 104.5;
      }
      SA(i) = std::min(t, stop);
      EA(i) = t <= stop ? t : MV;
      FA(i) = 1;
      XA(i, 1) = XA(i, 2) = 1;
      XA(i, 3) = x1 * kStep * c.unit + c.shift;
      XA(i, 4) = x2 * kStep * c.unit + c.shift;
    }
    Array<double> XAnew(1, 2, 1, 2);
    const double settings[2][2] = {{1, 0.375}, {2.5, -0.5}};
    for (long i = 1; i <= 2; ++i)
      for (long j = 1; j <= 2; ++j)
        XAnew(i, j) = settings[i - 1][j - 1] * kStep * c.unit + c.shift;
    Array<std::string> XALabel = Array<std::string>::Of({"w", "1", "x1", "x2"});
    Array<double> Percent = Array<double>::Of({10, 50, 90});
    Array<double> times = LogTime(k) ? Array<double>::Of({std::exp(2.8), std::exp(3.2)})
                                     : Array<double>::Of({95, 101});
    Array<double> hold = Array<double>::Of({MV, MV});
    Array<std::string> labels;
    Array<double> CSRes, Y1, H1, L1, X2, Y2, H2, L2;
    ClearMessages();
    yReliability rel;
    rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, kDists[k], "Kaplan-Meier", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                  CSRes, PlotX_RS, Y1, H1, L1, X2, Y2, H2, L2);
    messages = Messages();
    ClearMessages();
    if (regtable.IsDimmed()) scale = k == 1 ? 1 : k == 0 ? 1 / regtable(1, 1) : regtable(1, 1);
  }
};

struct Alt {
  Array<double> regtable, ptiletable, timestable, modelf, PlotX_RS, RelX, RelA, RelACIL, RelACIU;
  std::vector<std::string> messages;
  double scale = 1;

  Alt(int k, const Copy& c) {
    const long n = 48;
    Array<double> SA(1, n), EA(1, n), FA(1, n), AA(1, n);
    for (long i = 1; i <= n; ++i) {
      const double s = 0.5 * static_cast<double>((i - 1) / 12), e = Error(i * 7, 12);
      const double t = LogTime(k) ? std::exp(5 - 0.6 * s + 0.5 * e) : 100 - 6 * s + 6 * e;
      const double stop = LogTime(k) ? std::exp(5.4) : 104;
      SA(i) = std::min(t, stop);
      EA(i) = t <= stop ? t : MV;
      FA(i) = 1;
      AA(i) = s * kStep * c.unit + c.shift;
    }
    Array<double> predictT = Array<double>::Of({-1, 0.75, 3});
    for (long i = 1; i <= 3; ++i)
      predictT(i) = predictT(i) * kStep * c.unit + c.shift;
    Array<double> Percent = Array<double>::Of({10, 50, 90}), relpercent = Percent;
    Array<double> times = LogTime(k) ? Array<double>::Of({std::exp(4.5), std::exp(5.2)})
                                     : Array<double>::Of({95, 102});
    Array<double> hold = Array<double>::Of({MV, MV, MV});
    Array<double> idvl, SRes, CSRes, Xi, Yi, Hi, Vi, Li, Ui, Linei, LineXYm, Y1, H1, X2, Y2, H2;
    ClearMessages();
    yReliability rel;
    rel.ALTOutput(SA, EA, FA, AA, 0.95, kDists[k], "Kaplan-Meier", "Maximum likelihood", "Linear",
                  Percent, relpercent, predictT, times, hold, idvl, regtable, modelf, SRes, CSRes,
                  ptiletable, timestable, Xi, Yi, Hi, Vi, Li, Ui, Linei, LineXYm, PlotX_RS, Y1, H1,
                  X2, Y2, H2, RelX, RelA, RelACIL, RelACIU);
    messages = Messages();
    ClearMessages();
    if (regtable.IsDimmed()) scale = k == 1 ? 1 : k == 0 ? 1 / regtable(1, 1) : regtable(1, 1);
  }
};

// The fits, once each.
template <class Fit>
const Fit& Fitted(int k, const Copy& c) {
  static std::map<std::tuple<int, double, double>, Fit> fits;
  const auto key = std::make_tuple(k, c.shift, c.unit);
  auto it = fits.find(key);
  if (it == fits.end()) it = fits.emplace(key, Fit(k, c)).first;
  return it->second;
}
const Ldr& LdrFit(int k, const Copy& c) {
  return Fitted<Ldr>(k, c);
}
const Alt& AltFit(int k, const Copy& c) {
  return Fitted<Alt>(k, c);
}

constexpr Copy kNear{0, 1};
// Of the scale: the far copy's estimates against the near copy's, and its
// standard errors and bounds, which rest on the fit's information matrix
// (differenced where the rows have no closed form: two fits of the same
// rows from other starts agree to about 1e-7 there); the near copy against
// survreg.
constexpr double kFarTol = 1e-9;
constexpr double kFarInfoTol = 1e-6;
constexpr double kRefTol = 1e-6;

// A percentile table's estimate and standard error on the model's time axis
// (ln t and se(ln t) for the log families) and its bounds there.
struct Cell {
  double y, se, lower, upper;
};
Cell OnAxis(bool log_time, double t, double tse, double lower, double upper) {
  if (!log_time) return {t, tse, lower, upper};
  return {std::log(t), tse / t, std::log(lower), std::log(upper)};
}

void ExpectCell(const Cell& a, const Cell& b, double tol, double info_tol,
                const std::string& what) {
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.se, b.se, info_tol) << what;
  EXPECT_NEAR(a.lower, b.lower, info_tol) << what;
  EXPECT_NEAR(a.upper, b.upper, info_tol) << what;
}

// survreg's percentile cell (its bounds from its standard error).
Cell RefCell(int table, int k, int i, int j) {
  const std::vector<double>& r = R(table, k, i, j);
  return {r[0], r[1], r[0] - kZ * r[1], r[0] + kZ * r[1]};
}

class FarSettings : public ::testing::Test {
 protected:
  void SetUp() override { EchoMessages(false); }
  void TearDown() override { EchoMessages(true); }
};

template <class Fit>
using FitOf = const Fit& (*)(int, const Copy&);

// A percentile table (columns first to first + 3: t, se(t), lower, upper;
// `per` percentages a setting) of the first `dists` families: the near copy
// against survreg's table `ref`, each far copy against the near one.
template <class Fit>
void ExpectPercentiles(int dists, FitOf<Fit> fit, long first, int ref, long per) {
  for (int k = 0; k < dists; ++k) {
    const Fit& near = fit(k, kNear);
    ASSERT_TRUE(near.ptiletable.IsDimmed()) << kDists[k];
    const double sigma = near.scale;
    auto cell = [&](const Fit& f, long r) {
      const Array<double>& T = f.ptiletable;
      return OnAxis(LogTime(k), T(r, first), T(r, first + 1), T(r, first + 2), T(r, first + 3));
    };
    const long rows = near.ptiletable.UBound(1);
    for (long r = 1; r <= rows; ++r)
      ExpectCell(
          cell(near, r),
          RefCell(ref, k, static_cast<int>((r - 1) / per + 1), static_cast<int>((r - 1) % per + 1)),
          kRefTol * sigma, kRefTol * sigma,
          std::string(kDists[k]) + " against survreg, row " + std::to_string(r));
    for (const Copy& c : kFar) {
      const Fit& far = fit(k, c);
      EXPECT_TRUE(far.messages.empty()) << Name(k, c);
      ASSERT_TRUE(far.ptiletable.IsDimmed()) << Name(k, c);
      for (long r = 1; r <= rows; ++r)
        ExpectCell(cell(far, r), cell(near, r), kFarTol * sigma, kFarInfoTol * sigma,
                   Name(k, c) + " row " + std::to_string(r));
    }
  }
}

// A survival table (columns 3 to 5: survival, lower, upper; `per` times a
// setting), as ExpectPercentiles.
template <class Fit>
void ExpectSurvival(int dists, FitOf<Fit> fit, int ref, long per) {
  for (int k = 0; k < dists; ++k) {
    const Fit& near = fit(k, kNear);
    ASSERT_TRUE(near.timestable.IsDimmed()) << kDists[k];
    const long rows = near.timestable.UBound(1);
    for (long r = 1; r <= rows; ++r) {
      const std::vector<double>& values =
          R(ref, k, static_cast<int>((r - 1) / per + 1), static_cast<int>((r - 1) % per + 1));
      for (long col = 3; col <= 5; ++col)
        EXPECT_NEAR(near.timestable(r, col), values[static_cast<size_t>(col - 3)], kRefTol)
            << kDists[k] << " against survreg, row " << r << " column " << col;
    }
    for (const Copy& c : kFar) {
      const Fit& far = fit(k, c);
      ASSERT_TRUE(far.timestable.IsDimmed()) << Name(k, c);
      for (long r = 1; r <= rows; ++r)
        for (long col = 3; col <= 5; ++col)
          EXPECT_NEAR(far.timestable(r, col), near.timestable(r, col),
                      col == 3 ? kFarTol : kFarInfoTol)
              << Name(k, c) << " row " << r << " column " << col;
    }
  }
}

// The standardised residuals of the failures, as the residual plot takes
// them (ascending).
std::vector<double> Plotted(const Array<double>& PlotX) {
  std::vector<double> v;
  for (long i = PlotX.LBound(1); i <= PlotX.UBound(1); ++i)
    if (PlotX(i) != MV) v.push_back(PlotX(i));
  std::sort(v.begin(), v.end());
  return v;
}

// The residual plot's points: each of the near copy's one of survreg's
// residuals of the `n` rows (table `ref`), each far copy's the near one's.
template <class Fit>
void ExpectResiduals(int dists, FitOf<Fit> fit, int ref, int n) {
  for (int k = 0; k < dists; ++k) {
    const Fit& near = fit(k, kNear);
    ASSERT_TRUE(near.PlotX_RS.IsDimmed()) << kDists[k];
    const std::vector<double> plotted = Plotted(near.PlotX_RS);
    for (double v : plotted) {
      double best = 1e300;
      for (int i = 1; i <= n; ++i)
        best = std::min(best, std::fabs(v - R(ref, k, i, 0)[0]));
      EXPECT_LT(best, kRefTol) << kDists[k] << " point " << v;
    }
    for (const Copy& c : kFar) {
      const std::vector<double> far = Plotted(fit(k, c).PlotX_RS);
      ASSERT_EQ(far.size(), plotted.size()) << Name(k, c);
      for (size_t i = 0; i < far.size(); ++i)
        EXPECT_NEAR(far[i], plotted[i], kFarTol) << Name(k, c) << " point " << i;
    }
  }
}

// The accelerated-life model: the families of the model (the Weibull, the
// exponential and three of the others).
constexpr int kAltDists = 5;

TEST_F(FarSettings, RegressionPercentiles) {
  ExpectPercentiles<Ldr>(7, LdrFit, 2, 1, 3);
}
TEST_F(FarSettings, RegressionSurvival) {
  ExpectSurvival<Ldr>(7, LdrFit, 2, 2);
}
TEST_F(FarSettings, RegressionResiduals) {
  ExpectResiduals<Ldr>(7, LdrFit, 4, 36);
}
TEST_F(FarSettings, AcceleratedPercentiles) {
  ExpectPercentiles<Alt>(kAltDists, AltFit, 3, 11, 3);
}
TEST_F(FarSettings, AcceleratedProbabilities) {
  ExpectSurvival<Alt>(kAltDists, AltFit, 12, 2);
}
TEST_F(FarSettings, AcceleratedResiduals) {
  ExpectResiduals<Alt>(kAltDists, AltFit, 14, 48);
}

// The model values (the location, or its exponential, at the levels and the
// new stresses) and the relation plot (the percentiles at the levels with the
// band of the location alone).
TEST_F(FarSettings, AcceleratedModelValuesAndRelationPlot) {
  for (int k = 0; k < kAltDists; ++k) {
    const Alt& near = AltFit(k, kNear);
    ASSERT_TRUE(near.modelf.IsDimmed() && near.RelA.IsDimmed()) << kDists[k];
    const double sigma = near.scale;
    const bool log_para = k <= 1;
    auto mu = [&](const Alt& f, long r) {
      return log_para ? std::log(f.modelf(r, 2)) : f.modelf(r, 2);
    };
    // modelf: the levels 0, 0.5, 1, 1.5 (R's rows 4 to 7), then the new
    // stresses (rows 1 to 3).
    for (long r = 1; r <= 7; ++r) {
      const int ri = r <= 4 ? static_cast<int>(r + 3) : static_cast<int>(r - 4);
      EXPECT_NEAR(mu(near, r), R(13, k, ri, 0)[0], kRefTol * sigma)
          << kDists[k] << " modelf row " << r;
    }
    auto rel = [&](const Alt& f, long i, long j) {
      return OnAxis(LogTime(k), f.RelA(i, j), 0, f.RelACIL(i, j), f.RelACIU(i, j));
    };
    for (long i = 1; i <= 4; ++i)
      for (long j = 1; j <= 3; ++j) {
        const Cell a = rel(near, i, j);
        const double y = R(11, k, static_cast<int>(i + 3), static_cast<int>(j))[0];
        const double se = R(13, k, static_cast<int>(i + 3), 0)[1];
        EXPECT_NEAR(a.y, y, kRefTol * sigma) << kDists[k] << " RelA " << i << ", " << j;
        EXPECT_NEAR(a.lower, y - kZ * se, kRefTol * sigma) << kDists[k] << " RelACIL";
        EXPECT_NEAR(a.upper, y + kZ * se, kRefTol * sigma) << kDists[k] << " RelACIU";
      }
    for (const Copy& c : kFar) {
      const Alt& far = AltFit(k, c);
      ASSERT_TRUE(far.modelf.IsDimmed() && far.RelA.IsDimmed()) << Name(k, c);
      for (long r = 1; r <= 7; ++r)
        EXPECT_NEAR(mu(far, r), mu(near, r), kFarTol * sigma) << Name(k, c) << " modelf " << r;
      for (long i = 1; i <= 4; ++i)
        for (long j = 1; j <= 3; ++j)
          ExpectCell(rel(far, i, j), rel(near, i, j), kFarTol * sigma, kFarInfoTol * sigma,
                     Name(k, c) + " relation plot " + std::to_string(i) + ", " + std::to_string(j));
    }
  }
}

// The request files with four predictors near 1e7 (as given, and less 1e7),
// their tables at XAnew (1e7, and 0): each the other's and survreg's
// (far_settings_ref.R prints them). ln t and se(ln t) for the percentiles,
// on the fitted scale of ln t.
TEST_F(FarSettings, CaseFilesTablesAgainstSurvreg) {
  using nlohmann::json;
  const double sigma = 0.625125531182;
  // Percent, t, se(t), lower, upper; then time, survival, lower, upper.
  const double ptile[2][5] = {{10, 50832.0758395, 5564.2486118, 41016.8670159, 62996.0336353},
                              {50, 113256.841444, 9929.44778447, 95375.7462871, 134490.29374}};
  const double surv[2][4] = {{50000, 0.904555470233, 0.831887709357, 0.95096218551},
                             {100000, 0.578923689389, 0.470794934112, 0.681377172514}};
  std::vector<json> answers;
  for (const char* file : {"lognormal-regression-predictors-near-1e7-less-1e7.LDROutput.json",
                           "lognormal-regression-predictors-near-1e7.LDROutput.json"}) {
    const testing::CaseAnswer a = testing::RunCase("kovex.yReliability", "life", file);
    ASSERT_EQ(a.status, 0) << file;
    ASSERT_TRUE(a.answer["args"]["ptiletable"].is_array()) << file;
    ASSERT_TRUE(a.answer["args"]["timestable"].is_array()) << file;
    answers.push_back(a.answer["args"]);
    const json& pt = answers.back()["ptiletable"];
    const json& tt = answers.back()["timestable"];
    for (size_t r = 0; r < 2; ++r) {
      auto cell = [&](size_t c) { return pt[r][c].get<double>(); };
      const Cell got = OnAxis(true, cell(1), cell(2), cell(3), cell(4));
      const Cell ref = OnAxis(true, ptile[r][1], ptile[r][2], ptile[r][3], ptile[r][4]);
      EXPECT_EQ(cell(0), ptile[r][0]) << file;
      ExpectCell(got, ref, 1e-8 * sigma, kRefTol * sigma, std::string(file) + " percentile");
      EXPECT_EQ(tt[r][0].get<double>(), surv[r][0]) << file;
      EXPECT_NEAR(tt[r][2].get<double>(), surv[r][1], 1e-8) << file << " survival";
      for (size_t c = 3; c <= 4; ++c)
        EXPECT_NEAR(tt[r][c].get<double>(), surv[r][c - 1], kRefTol) << file << " bound";
    }
  }
  for (size_t r = 0; r < 2; ++r)
    for (size_t c = 1; c <= 4; ++c) {
      const double near = answers[0]["ptiletable"][r][c].get<double>(),
                   far = answers[1]["ptiletable"][r][c].get<double>();
      EXPECT_NEAR(std::log(far), std::log(near), (c == 1 ? kFarTol : kFarInfoTol) * sigma)
          << "percentile row " << r << " column " << c;
      const double s_near = answers[0]["timestable"][r][c].get<double>(),
                   s_far = answers[1]["timestable"][r][c].get<double>();
      if (c >= 2) {
        EXPECT_NEAR(s_far, s_near, c == 2 ? kFarTol : kFarInfoTol)
            << "survival row " << r << " column " << c;
      }
    }
}

}  // namespace
}  // namespace kovex
