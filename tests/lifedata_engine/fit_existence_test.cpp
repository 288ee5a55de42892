// Para_ML on rows without a maximum-likelihood estimate: error 5 with a hint
// that says so, from every start, in every family and model form; and the
// request files kept under tests/data/cases/life/ (README: the separated
// regression and the equal-fraction current-status rows, both from a start).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/fault_hint.h"
#include "lifedata_engine/yReliability.h"
#include "tests/case_requests.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using nlohmann::json;
constexpr double MV = MissingValue;

const char* const kNoEstimate = "these rows have no maximum-likelihood estimate";

// The error number and hint of one Para_ML call (0 and "" where it answers).
struct Outcome {
  int number = 0;
  std::string hint;
};

Outcome FitFrom(Array<double> SA, Array<double> EA, Array<double> FA, const std::string& dist,
                const std::vector<double>& start, std::vector<double> hold = {}) {
  if (hold.empty()) hold.assign(start.size(), MV);
  Array<double> P = Array<double>::From(start), MLO, FM, H = Array<double>::From(hold);
  Outcome o;
  try {
    yReliability rel;
    rel.Para_ML(SA, EA, FA, dist, P, MLO, FM, H);
  } catch (const Error& e) {
    o.number = e.number();
    o.hint = FaultHint(e);
  }
  return o;
}

void ExpectNoEstimate(const Outcome& o, const std::string& where) {
  EXPECT_EQ(o.number, 5) << where;
  EXPECT_NE(o.hint.find(kNoEstimate), std::string::npos) << where << ": " << o.hint;
}

const std::vector<std::string> kFamilies = {"Weibull",    "Exponential", "Smallest Extreme Value",
                                            "Normal",     "Lognormal",   "Logistic",
                                            "Loglogistic"};

// Regression rows whose failures a predictor decides: 12 exact failures at
// x = 0 and, at x = 1, either 8 units running at 5 (beyond a failure at 7)
// or 8 found failed before 0.5 (before every failure). With a second
// predictor beside the first, the two part the rows only together.
struct Separated {
  Array<double> SA, EA, XA, stress;
};

Separated SeparatedRows(bool running_group, bool two_predictors) {
  const long n = 20, cols = two_predictors ? 4 : 3;
  Separated r{Array<double>(1, n), Array<double>(1, n), Array<double>(1, n, 1, cols),
              Array<double>(1, n)};
  for (long i = 1; i <= n; ++i) {
    const bool group = i > 12;
    const double t = 0.6 * static_cast<double>(i) + 0.3 * static_cast<double>(i % 3);
    r.SA(i) = group ? (running_group ? 5 : MV) : t;
    r.EA(i) = group ? (running_group ? MV : 0.5) : t;
    r.XA(i, 1) = 1;
    r.XA(i, 2) = 1;
    // Together: x1 + x2 is 1 in the group and 0 elsewhere, neither alone.
    const double x1 = group ? 1 : 0;
    const double spread = static_cast<double>(i % 4) - 1.5;
    r.XA(i, 3) = two_predictors ? x1 + spread : x1;
    if (two_predictors) r.XA(i, 4) = -spread;
    r.stress(i) = 1 + x1;
  }
  return r;
}

// Five starts of (scale, intercept, slopes...), spread over orders of size
// and both signs of the slopes; the first is near the rows.
std::vector<std::vector<double>> RegressionStarts(long slopes) {
  const std::vector<std::vector<double>> base = {
      {1, 2.3, -3}, {0.3, 0, 10.35}, {3, 5, -2.34}, {0.05, -3, 0}, {10, 1, 1}};
  std::vector<std::vector<double>> out;
  for (const std::vector<double>& b : base) {
    std::vector<double> s = {b[0], b[1]};
    for (long k = 0; k < slopes; ++k)
      s.push_back(k == 0 ? b[2] : -b[2] / 2);
    out.push_back(s);
  }
  return out;
}

TEST(FitExistence, SeparatedRegressionsRefusedFromEveryStart) {
  for (const bool running : {true, false})
    for (const bool two : {false, true}) {
      Separated r = SeparatedRows(running, two);
      for (const std::string& family : kFamilies)
        for (const std::vector<double>& start : RegressionStarts(two ? 2 : 1))
          ExpectNoEstimate(FitFrom(r.SA, r.EA, r.XA, "LDR" + family, start),
                           "LDR" + family + (running ? " running" : " failed before") +
                               (two ? ", two predictors" : "") + " from " +
                               std::to_string(start[0]) + ", " + std::to_string(start[2]));
    }
}

// The same parting as an accelerated-life model on a linear stress (every
// row weighing 1, or rows of (weight, stress)); the held scale of
// "Exponential|" as ALTOutput holds it, and held free in the others.
TEST(FitExistence, SeparatedAcceleratedRowsRefusedFromEveryStart) {
  for (const bool running : {true, false}) {
    Separated r = SeparatedRows(running, false);
    const long n = r.SA.UBound(1);
    Array<double> weighted(1, n, 1, 2);
    for (long i = 1; i <= n; ++i) {
      weighted(i, 1) = 2;
      weighted(i, 2) = r.stress(i);
    }
    for (const std::string& family : kFamilies)
      for (const std::vector<double>& start : RegressionStarts(1)) {
        const std::string model = family + "|Linear";
        const std::vector<double> hold = {family == "Exponential" ? 1 : MV, MV, MV};
        ExpectNoEstimate(FitFrom(r.SA, r.EA, r.stress, model, start, hold), model);
        ExpectNoEstimate(FitFrom(r.SA, r.EA, weighted, model, start, hold), model + " weighted");
      }
  }
}

// Current status with the same failed fraction (a half) at six inspection
// times: the likelihood is highest at an infinite scale, where every time's
// failed fraction is the pooled one. Every family with a scale of its own,
// plain and as a regression on the constant alone. The Exponential, whose
// scale is fixed, has an estimate here.
TEST(FitExistence, EqualFractionsRefusedFromEveryStart) {
  const long n = 12;
  Array<double> SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 2);
  for (long i = 1; i <= n; ++i) {
    const double t = 1 + 0.1 * static_cast<double>((i - 1) / 2);
    SA(i) = i % 2 ? MV : t;
    EA(i) = i % 2 ? t : MV;
    FA(i) = 15;
    XA(i, 1) = 15;
    XA(i, 2) = 1;
  }
  const std::vector<std::vector<double>> starts = {
      {1.25, 0.2}, {1, 1}, {3, 0.05}, {0.5, 10}, {1.25, 4400}};
  for (const std::string& family : kFamilies) {
    if (family == "Exponential") {
      EXPECT_EQ(FitFrom(SA, EA, FA, family, {1}).number, 0);
      continue;
    }
    for (const std::vector<double>& s : starts) {
      const std::string at = " from " + std::to_string(s[0]) + ", " + std::to_string(s[1]);
      ExpectNoEstimate(FitFrom(SA, EA, FA, family, s), family + at);
      ExpectNoEstimate(FitFrom(SA, EA, XA, "LDR" + family, {s[1], s[0]}), "LDR" + family + at);
    }
  }
}

// Rows the test leaves to the fit are not refused by it: a negative weight
// (a likelihood that may rise without bound beside a local maximum), and
// rows of no weight at all (a flat objective, the minimiser's division by
// zero, 11). A relationship name that is not found leaves P(3) out of the
// likelihood, and out of the test: the rows have an estimate.
TEST(FitExistence, RowsLeftToTheFit) {
  Array<double> SA = Array<double>::Of({1, 2, 3, 4}), EA = Array<double>::Of({1, 2, 3, MV});
  EXPECT_EQ(FitFrom(SA, EA, Array<double>::Of({0, 0, 0, 0}), "Weibull", {2, 1}).number, 11);
  const Outcome negative = FitFrom(SA, EA, Array<double>::Of({1, 1, 1, -0.5}), "Weibull", {2, 1});
  EXPECT_EQ(negative.hint.find(kNoEstimate), std::string::npos) << negative.hint;
  EXPECT_EQ(
      FitFrom(SA, EA, Array<double>::Of({1, 2, 1, 2}), "Weibull|arrhenius", {2, 1, 0.5}).number, 0);
}

// The request files, through the command.
TEST(FitExistence, CaseFilesRefusedWithTheHint) {
  for (const char* file : {"weibull-regression-separated-start.Para_ML.json",
                           "normal-equal-fractions-start.Para_ML.json"}) {
    const testing::CaseAnswer a = testing::RunCase("kovex.yReliability", "life", file);
    EXPECT_NE(a.status, 0) << file;
    ASSERT_TRUE(a.answer.is_object()) << file;
    EXPECT_EQ(a.answer["error"]["number"], 5) << file;
    ASSERT_TRUE(a.answer.contains("hint")) << file << ": " << a.answer.dump();
    EXPECT_NE(a.answer["hint"].get<std::string>().find(kNoEstimate), std::string::npos)
        << file << ": " << a.answer["hint"];
  }
}

}  // namespace
}  // namespace kovex
