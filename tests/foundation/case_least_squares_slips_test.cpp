// Slips around the least-squares services and the binary fit: the kept
// requests run through the command as they are (a prediction on a design a
// row short of its fit, a binary fit whose design lacks its ones), and the
// neighbouring slips as fixtures: new points a column wide, a design a row
// short of its response (the number keeps its own text beside the hint),
// rows without columns for the variance inflation factors. Reference numbers
// from case_least_squares_slips_ref.R.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::CasePath;
using testing::LoadExample;
using testing::RunCase;
using testing::WarningLines;

const char kFolder[] = "least-squares";
const char kShortDesign[] = "predict-new-design-one-row-short.GetPredictNew.json";
const char kBinaryNoOnes[] = "binary-design-without-ones.Binary_regression.json";

json CaseRequest(const std::string& file) {
  std::ifstream in(CasePath(kFolder, file));
  return json::parse(in);
}

const std::string kShortWords =
    ": the standard errors and limits are formed from M_X as given; give the design of the fit "
    "whose coefficients and degrees of freedom these are\n";

// dDoFT says the fit had 20 rows, M_X has 19: the prediction is the one the
// design as passed gives (R on the 19 rows), and the call names the
// disagreement. Before: the same numbers, exit 0, no word.
TEST(LeastSquaresCases, PredictionOnADesignARowShortOfItsFitIsNamed) {
  const testing::CaseAnswer a = RunCase("kovex.yRegression", kFolder, kShortDesign);
  ASSERT_EQ(a.status, 0);
  const auto& args = a.answer["args"];
  const double fit[] = {689.300532352, 735.051391669}, se[] = {2.40121027221, 4.89523117166};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(args["NewFit"][i].get<double>(), fit[i], 1e-11 * fit[i]);
    EXPECT_NEAR(args["NewSEFit"][i].get<double>(), se[i], 1e-10 * se[i]);
  }
  EXPECT_EQ(WarningLines(a.answer),
            "M_X has 19 rows where dDoFT 19 stands for a fit of 20 (dDoFT + 1 with FitIntercept "
            "true)" +
                kShortWords);
}

// The rows agree with dDoFT + 1 (an intercept) or dDoFT (none): silence;
// they disagree either way: named.
TEST(LeastSquaresCases, PredictionRowsAgainstTheTotalDegreesOfFreedom) {
  EchoMessages(false);
  const json r = CaseRequest(kShortDesign);
  const struct {
    double dDoFT;
    bool intercept;
    const char* words;  // "" for none
  } cases[] = {
      {18, true, ""},
      {19, false, ""},
      {19, true,
       "M_X has 19 rows where dDoFT 19 stands for a fit of 20 (dDoFT + 1 with "
       "FitIntercept true)"},
      {20, false,
       "M_X has 19 rows where dDoFT 20 stands for a fit of 20 (dDoFT without an "
       "intercept)"},
      {17.5, true, "M_X has 19 rows where dDoFT 17.5 stands for a fit of 18.5"},
  };
  for (const auto& c : cases) {
    json q = r;
    q["dDoFT"] = c.dDoFT;
    q["FitIntercept"] = c.intercept;
    q["dDoFR"] = c.intercept ? 3 : 4;
    const CallOutcome o = CallJson("kovex.yRegression", "GetPredictNew", q);
    ASSERT_EQ(o.status, 0) << c.dDoFT;
    const std::string w = WarningLines(o.response);
    if (*c.words == 0)
      EXPECT_EQ(w, "") << c.dDoFT;
    else
      EXPECT_EQ(w.rfind(c.words, 0), 0u) << c.dDoFT << ": " << w;
  }
}

// The binary fit reads column 1 as its constant. The kept request has no
// ones: the fit through 0 that the design gives (R: glm(y ~ 0 + x)), now
// with the words RegOutput gives such a design. Before: exit 0, no word.
TEST(LeastSquaresCases, BinaryFitOfADesignWithoutItsOnesWarns) {
  const testing::CaseAnswer a = RunCase("kovex.yLogistic", kFolder, kBinaryNoOnes);
  ASSERT_EQ(a.status, 0);
  const auto& row = a.answer["args"]["regtable"][0];
  EXPECT_NEAR(row[0].get<double>(), -0.00123920716494, 1e-9 * 0.00123920716494);
  EXPECT_NEAR(row[1].get<double>(), 0.0168795378599, 1e-8 * 0.0168795378599);
  EXPECT_NEAR(a.answer["args"]["loglikelihood"].get<double>(), -22.1780146054, 1e-9);
  EXPECT_EQ(WarningLines(a.answer),
            "x column 1, the constant, is not constant (row 1 21, row 3 22.8): x holds the "
            "constant 1 in column 1, then the predictors (none is added); the model is fitted as "
            "given, column 1 in the constant's place, so it has no intercept (a fit through 0) "
            "and row 1 of regtable, the constant's row, has no odds ratio (give a first column "
            "of ones)\n");
}

// With its ones first the same rows fit in silence (R: glm(y ~ x)); with the
// ones behind the predictor the fit has its intercept there, and the call
// says that row 1 is read as the constant's.
TEST(LeastSquaresCases, BinaryFitWithItsOnes) {
  EchoMessages(false);
  const json r = CaseRequest(kBinaryNoOnes);
  json first = r, behind = r;
  for (size_t i = 0; i < r["x"].size(); ++i) {
    const double v = r["x"][i][0].get<double>();
    first["x"][i] = {1, v};
    behind["x"][i] = {v, 1};
  }
  first["X_nom"] = behind["X_nom"] = {"Constant", "mpg"};
  const CallOutcome o = CallJson("kovex.yLogistic", "Binary_regression", first);
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(WarningLines(o.response), "");
  const json& reg = o.response["args"]["regtable"];
  EXPECT_NEAR(reg[0][0].get<double>(), -6.60352671278, 1e-8 * 6.6);
  EXPECT_NEAR(reg[1][0].get<double>(), 0.307028189952, 1e-8 * 0.307);
  EXPECT_NEAR(reg[1][1].get<double>(), 0.114841581006, 1e-7 * 0.115);
  const CallOutcome b = CallJson("kovex.yLogistic", "Binary_regression", behind);
  ASSERT_EQ(b.status, 0);
  EXPECT_NEAR(b.response["args"]["regtable"][0][0].get<double>(), 0.307028189952, 1e-8 * 0.307);
  EXPECT_EQ(WarningLines(b.response),
            "x column 1, the constant, is not constant (row 1 21, row 3 22.8): x holds the "
            "constant 1 in column 1, then the predictors (none is added); the model is fitted as "
            "given, column 1 in the constant's place, so row 1 of regtable, the constant's row, "
            "has no odds ratio while column 2, constant, takes the intercept with an odds ratio "
            "of its own (give the constant in column 1)\n");
}

// The kept prediction request with other new points.
json PredictAt(json new_points) {
  json r = CaseRequest(kShortDesign);
  r["M_X_new"] = std::move(new_points);
  return r;
}

// A failure that gets a hint keeps its number's own text: the matrix
// routines' words, not the generic description of an unknown number.
TEST(LeastSquaresCases, HintedFailuresKeepTheirOwnText) {
  EchoMessages(false);
  json short_x = LoadExample("yRegression.RegOutput.cars.json");
  short_x["M_X"].erase(short_x["M_X"].size() - 1);
  const struct {
    const char* what;
    const char* method;
    json request;
    int number;
    std::string text;
    const char* hint;
  } cases[] = {
      // Before: 5009 "Application-defined or object-defined error".
      {"design a row short of the response", "RegOutput", short_x, 5009, kMatTextDimension,
       "M_X has 49 rows, M_Y 50: the design holds one row per observation of the response, in "
       "the same order"},
      // Before: 5009 with no hint.
      {"new points a column wide", "GetPredictNew", PredictAt({{1, 0.45, 850, 40, 0}}), 5009,
       kMatTextDimension,
       "M_X_new has 5 columns, M_X 4: each new point is a row with the columns of M_X, the "
       "constant 1 in column 1"},
      {"new points a column short", "GetPredictNew", PredictAt({{1, 0.45, 850}}), 9,
       "Subscript out of range",
       "M_X_new has 3 columns, M_X 4: each new point is a row with the columns of M_X, the "
       "constant 1 in column 1"},
  };
  for (const auto& c : cases) {
    const CallOutcome o = CallJson("kovex.yRegression", c.method, c.request);
    ASSERT_EQ(o.status, 1) << c.what;
    EXPECT_EQ(o.response["error"]["number"], c.number) << c.what;
    EXPECT_EQ(o.response["error"]["description"], c.text) << c.what;
    EXPECT_EQ(o.response.value("hint", ""), c.hint) << c.what;
  }
}

// Rows without columns: no predictor, so no factor, with or without the
// intercept. Before: a crash with FitIntercept true (VIF [] without).
TEST(LeastSquaresCases, VarianceInflationOfRowsWithoutColumns) {
  EchoMessages(false);
  for (const bool intercept : {true, false}) {
    for (const json& design : {json::parse("[[]]"), json::parse("[[], [], []]")}) {
      const CallOutcome o =
          CallJson("kovex.yRegression", "GetVIF", {{"M_X", design}, {"FitIntercept", intercept}});
      ASSERT_EQ(o.status, 0) << intercept << design.dump();
      EXPECT_EQ(o.response["args"]["VIF"], json::array()) << intercept << design.dump();
    }
    // The constant alone: its one missing cell; one predictor 1.
    const CallOutcome one = CallJson("kovex.yRegression", "GetVIF",
                                     {{"M_X", {{1}, {1}, {1}}}, {"FitIntercept", intercept}});
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.response["args"]["VIF"],
              intercept ? json::array({MissingValue}) : json::array({1.0}));
  }
}

}  // namespace
}  // namespace kovex
