// Regressions whose predictors all lie near one offset far from 0 (1e6 to
// 1e9), as given, against the same rows less the offset: the fit and its
// coefficient table must not depend on where a predictor's values sit. The
// rows are those of the request files kept under tests/data/cases/life/
// (Lognormal, 100 rows, four predictors, two of them within 1e-4 of each
// other); survreg's fit of them: far_offset_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "tests/case_requests.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using nlohmann::json;

const json& CentredRows() {
  static const json rows = json::parse(std::ifstream(testing::CasePath(
      "life", "lognormal-regression-predictors-near-1e7-less-1e7.LDROutput.json")));
  return rows;
}

// LDROutput on the case's rows with every predictor plus c (each value
// rounded once), or on those values less c again (exact): the same numbers
// in two places.
struct Fit {
  Array<double> regtable;
  std::vector<std::string> messages;

  Fit(const std::string& dist, double c, bool less) {
    const json& d = CentredRows();
    const long n = static_cast<long>(d["SA"].size());
    Array<double> SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 6);
    for (long i = 1; i <= n; ++i) {
      const size_t r = static_cast<size_t>(i - 1);
      SA(i) = d["SA"][r].get<double>();
      EA(i) = d["EA"][r].get<double>();
      FA(i) = 1;
      XA(i, 1) = XA(i, 2) = 1;
      for (long j = 3; j <= 6; ++j) {
        const double v = d["XA"][r][static_cast<size_t>(j - 1)].get<double>() + c;
        XA(i, j) = less ? v - c : v;
      }
    }
    Array<std::string> XALabel = Array<std::string>::Of({"w", "1", "x1", "x2", "x3", "x4"});
    Array<double> Percent, times, XAnew, hold = Array<double>::Of({MissingValue, MissingValue});
    Array<double> ptiletable, timestable, SRes, CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2;
    Array<std::string> labels;
    ClearMessages();
    yReliability rel;
    rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, dist, "Kaplan-Meier", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                  CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2);
    messages = Messages();
    ClearMessages();
  }
};

// Where the copy less the offset fits, the rows as given fit too: the scale
// and slopes with their standard errors the copy's to 1e-6 (of the standard
// error for the estimates), the intercept the copy's less sum(slope * c).
TEST(FarOffset, FitsWhereverTheCopyLessTheOffsetFits) {
  EchoMessages(false);
  for (const char* dist : {"Lognormal", "Weibull", "Normal"})
    for (const double c : {1e6, 1e7, 1e8, 1e9}) {
      const std::string what = std::string(dist) + " offset " + std::to_string(c);
      const Fit copy(dist, c, true);
      if (!copy.regtable.IsDimmed()) continue;
      const Fit given(dist, c, false);
      EXPECT_TRUE(given.messages.empty()) << what;
      ASSERT_TRUE(given.regtable.IsDimmed()) << what;
      double shift = 0;
      for (long k : {1L, 3L, 4L, 5L, 6L}) {
        const double se = copy.regtable(k, 2);
        EXPECT_NEAR(given.regtable(k, 1), copy.regtable(k, 1), 1e-6 * se) << what << " row " << k;
        EXPECT_NEAR(given.regtable(k, 2), se, 1e-6 * se) << what << " row " << k;
        if (k > 1) shift += copy.regtable(k, 1) * c;
      }
      EXPECT_NEAR(given.regtable(2, 1), copy.regtable(2, 1) - shift, 1e-6 * given.regtable(2, 2))
          << what;
    }
  EchoMessages(true);
}

// Rows of a narrow design: two predictors of spread 1e-3 (x2 = sin of the
// row, x1 half x2 and a cosine) about an offset c, times with extreme-value
// errors at a staggered grid of probabilities, every fifth unit running
// beyond its time. The start's least squares by the normal equations lost
// every digit of such columns and failed the call (division by zero, or a
// matrix without inverse); it now fits as the copy less c does.
struct Narrow {
  Array<double> SA, EA, XA;
  Narrow(bool log_time, double c, bool less) : SA(1, 40), EA(1, 40), XA(1, 40, 1, 4) {
    for (long i = 1; i <= 40; ++i) {
      const double s = std::sin(1.7 * static_cast<double>(i)),
                   x1 = 0.5 * s + std::cos(2.3 * static_cast<double>(i)), x2 = s;
      const double p = (static_cast<double>((i * 17) % 40) + 0.5) / 40;
      const double e = std::log(-std::log(1 - p));  // extreme-value quantile
      const double y = (log_time ? 5 : 100) + 0.8 * x1 - 0.5 * x2 + (log_time ? 0.6 : 8) * e;
      const double t = log_time ? std::exp(y) : y;
      SA(i) = t;
      EA(i) = i % 5 == 0 ? MissingValue : t;
      XA(i, 1) = XA(i, 2) = 1;
      const double g1 = 1e-3 * x1 + c, g2 = 1e-3 * x2 + c;
      XA(i, 3) = less ? g1 - c : g1;
      XA(i, 4) = less ? g2 - c : g2;
    }
  }
};

Array<double> NarrowTable(const std::string& dist, double c, bool less) {
  const bool log_time = dist == "Weibull" || dist == "Lognormal" || dist == "Loglogistic";
  Narrow r(log_time, c, less);
  Array<double> FA(1, 40);
  for (long i = 1; i <= 40; ++i)
    FA(i) = 1;
  Array<std::string> XALabel = Array<std::string>::Of({"w", "1", "x1", "x2"});
  Array<double> Percent, times, XAnew, hold = Array<double>::Of({MissingValue, MissingValue});
  Array<double> regtable, ptiletable, timestable, SRes, CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2;
  Array<std::string> labels;
  yReliability rel;
  rel.LDROutput(r.SA, r.EA, FA, r.XA, XALabel, 0.95, dist, "Kaplan-Meier", "Maximum likelihood",
                Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes, CSRes,
                X1, Y1, H1, L1, X2, Y2, H2, L2);
  return regtable;
}

TEST(FarOffset, NarrowDesignStartsAnywhere) {
  EchoMessages(false);
  for (const char* dist : {"Weibull", "Normal", "Loglogistic"})
    for (const double c : {1e6, 1e7, 1e8, 1e9}) {
      const std::string what = std::string(dist) + " offset " + std::to_string(c);
      const Array<double> copy = NarrowTable(dist, c, true);
      ASSERT_TRUE(copy.IsDimmed()) << what;
      Array<double> given;
      ASSERT_EQ(testing::ErrorOf([&] { given = NarrowTable(dist, c, false); }), 0) << what;
      ASSERT_TRUE(given.IsDimmed()) << what;
      for (long k : {1L, 3L, 4L})
        EXPECT_NEAR(given(k, 1), copy(k, 1), 1e-6 * copy(k, 2)) << what << " row " << k;
    }
  ClearMessages();
  EchoMessages(true);
}

// The accelerated-life model on a linear stress at levels c + 0, 0.5, 1 and
// 1.5 (the stress as given, and less c), 12 units a level with extreme-value
// errors at staggered probabilities, stopped at one time: where the copy
// fits, the stress as given fits with its shape or scale and slope to 1e-6
// of their standard errors and the intercept less b1 c. Before, the
// information in the caller's parameters failed its factor or its inverse
// by rounding alone (15 of 112 random designs at 1e6 to 1e9, this one at
// 1e9 for the Normal).
Array<double> StressTable(const std::string& dist, double c, bool less) {
  const bool log_time = dist == "Weibull" || dist == "Exponential" || dist == "Lognormal";
  const long n = 48;
  Array<double> SA(1, n), EA(1, n), FA(1, n), AA(1, n);
  for (long i = 1; i <= n; ++i) {
    const double level = 0.5 * static_cast<double>((i - 1) / 12);
    const double p = (static_cast<double>((i * 7) % 12) + 0.5) / 12;
    const double e = std::log(-std::log(1 - p));
    const double y = (log_time ? 5 : 100) - 0.6 * level + (log_time ? 0.5 : 6) * e;
    const double t = log_time ? std::exp(y) : y, stop = log_time ? std::exp(5.4) : 104;
    SA(i) = std::min(t, stop);
    EA(i) = t < stop ? t : MissingValue;
    FA(i) = 1;
    AA(i) = less ? (level + c) - c : level + c;
  }
  Array<double> Percent, relpercent, predictT, times,
      hold = Array<double>::Of({MissingValue, MissingValue, MissingValue});
  Array<double> idvl, regtable, modelf, SRes, CSRes, pt, tt, Xi, Yi, Hi, Vi, Li, Ui, Linei, LineXYm,
      X1, Y1, H1, X2, Y2, H2, RelX, RelA, RelACIL, RelACIU;
  yReliability rel;
  rel.ALTOutput(SA, EA, FA, AA, 0.95, dist, "Kaplan-Meier", "Maximum likelihood", "Linear", Percent,
                relpercent, predictT, times, hold, idvl, regtable, modelf, SRes, CSRes, pt, tt, Xi,
                Yi, Hi, Vi, Li, Ui, Linei, LineXYm, X1, Y1, H1, X2, Y2, H2, RelX, RelA, RelACIL,
                RelACIU);
  return regtable;
}

TEST(FarOffset, AcceleratedLifeStressFarFromZero) {
  EchoMessages(false);
  for (const char* dist : {"Weibull", "Exponential", "Normal", "Lognormal"})
    for (const double c : {1e6, 1e7, 1e8, 1e9}) {
      const std::string what = std::string(dist) + " offset " + std::to_string(c);
      const Array<double> copy = StressTable(dist, c, true);
      if (!copy.IsDimmed()) continue;
      const Array<double> given = StressTable(dist, c, false);
      ASSERT_TRUE(given.IsDimmed()) << what;
      for (long k : {1L, 3L}) {
        if (!(copy(k, 2) > 0) || copy(k, 2) == MissingValue) continue;  // a held shape
        EXPECT_NEAR(given(k, 1), copy(k, 1), 1e-6 * copy(k, 2)) << what << " row " << k;
        EXPECT_NEAR(given(k, 2), copy(k, 2), 1e-6 * copy(k, 2)) << what << " row " << k;
      }
      EXPECT_NEAR(given(2, 1), copy(2, 1) - copy(3, 1) * c, 1e-6 * given(2, 2)) << what;
    }
  ClearMessages();
  EchoMessages(true);
}

// The request files through the command: both fit, with survreg's scale and
// slopes (far_offset_ref.R; it fits the rows as given too).
TEST(FarOffset, CaseFilesFitWithSurvregsSlopes) {
  const std::vector<double> ref = {0.625125531182, 11.6374134516,   -629.361526024,
                                   629.603787863,  -0.376218388936, 0.209427347025};
  std::vector<json> tables;
  for (const char* file : {"lognormal-regression-predictors-near-1e7-less-1e7.LDROutput.json",
                           "lognormal-regression-predictors-near-1e7.LDROutput.json"}) {
    const testing::CaseAnswer a = testing::RunCase("kovex.yReliability", "life", file);
    ASSERT_EQ(a.status, 0) << file;
    ASSERT_TRUE(a.answer.is_object()) << file;
    EXPECT_EQ(a.answer["messages"], json::array()) << file;
    ASSERT_TRUE(a.answer["args"]["regtable"].is_array()) << file;
    tables.push_back(a.answer["args"]["regtable"]);
  }
  for (size_t k : {0u, 2u, 3u, 4u, 5u}) {
    const double se = tables[0][k][1].get<double>();
    EXPECT_NEAR(tables[0][k][0].get<double>(), ref[k], 1e-5 * se) << "row " << k + 1;
    EXPECT_NEAR(tables[1][k][0].get<double>(), tables[0][k][0].get<double>(), 1e-6 * se)
        << "row " << k + 1;
    EXPECT_NEAR(tables[1][k][1].get<double>(), se, 1e-6 * se) << "row " << k + 1;
  }
  EXPECT_NEAR(tables[0][1][0].get<double>(), ref[1], 1e-5 * tables[0][1][1].get<double>());
}

}  // namespace
}  // namespace kovex
