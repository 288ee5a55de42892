// A design whose column 1 is read as the constant (FitIntercept true) but is
// not the column of ones: the kept requests run through the command as they
// are (cars with a column of 2s and RegOutput's coefficients, a first column
// that varies, the binary fit with a column of 2s, the constant alone for the
// variance inflation), then every service on constant columns 2, 0.001, -3
// and one that varies, each call's warning checked against what the call
// gave. Reference numbers from case_least_squares_column_one_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/foundation/regression_fixture.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::kDist;
using testing::kSpeed;
using testing::RunCase;
using testing::WarningList;

const char kFolder[] = "least-squares";

// The answer's warnings are the one text.
template <class J>
void ExpectOneWarning(const J& answer, const std::string& text) {
  EXPECT_EQ(WarningList(answer), std::vector<std::string>{text});
}

const std::string kTwos =
    "M_X column 1, the constant, holds 2 in every row: with FitIntercept true M_X holds the "
    "constant 1 in column 1, then the predictors (none is added); ";

// Cars with a column of 2s and the coefficients RegOutput gives that design
// (coef(1) the intercept / 2): the fitted values take coef(1) alone, as the
// method states, and the call says so with what RegOutput's fit adds.
// Before: fitted 6.94 where RegOutput fits -1.85, no word.
TEST(ColumnOneCases, ResidualsOnAColumnOf2s) {
  const testing::CaseAnswer a =
      RunCase("kovex.yRegression", kFolder, "residuals-column-of-2s.RegResiOutput.json");
  ASSERT_EQ(a.status, 0);
  const auto& fit = a.answer["args"]["FittedV"];
  const double b1 = -8.7895475, b2 = 3.932409;
  EXPECT_NEAR(fit[0].get<double>(), b1 + 4 * b2, 1e-12);
  EXPECT_NEAR(a.answer["args"]["Residual"][0].get<double>(), 2 - (b1 + 4 * b2), 1e-7);
  // What the warning says RegOutput's fit adds, coef(1) x 2: R's fit, to the
  // rounding of the coefficients as kept (7 digits, times speeds up to 25).
  EXPECT_NEAR(fit[0].get<double>() + b1, -1.84945985401, 2e-5);
  EXPECT_NEAR(fit[25].get<double>() + b1, 41.4070364964, 2e-5);
  ExpectOneWarning(
      a.answer,
      kTwos +
          "the fitted values and residuals take coef(1) alone for column 1 (it is not read), "
          "as for a column of ones, where RegOutput's fit of this design adds coef(1) x 2: "
          "with RegOutput's coefficients they are not that fit's (give a first column of "
          "ones)");
}

// Predictions from the same slip: coef(1) alone (598.20 where R's fit gives
// 689.30, which adds coef(1) x 2), standard errors those of the design with
// its ones (column 1 of both read as given). Before: no word.
TEST(ColumnOneCases, PredictionsOnAColumnOf2s) {
  const testing::CaseAnswer a =
      RunCase("kovex.yRegression", kFolder, "predict-new-column-of-2s.GetPredictNew.json");
  ASSERT_EQ(a.status, 0);
  const auto& args = a.answer["args"];
  const double b1 = 91.10466603914799;
  const double full[] = {689.300532352, 735.051391669}, se[] = {2.28787886237, 4.79331671629};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(args["NewFit"][i].get<double>() + b1, full[i], 1e-11 * full[i]);
    EXPECT_NEAR(args["NewSEFit"][i].get<double>(), se[i], 1e-10 * se[i]);
  }
  ExpectOneWarning(
      a.answer,
      kTwos +
          "the predictions and their limits take coef(1) alone for column 1 (M_X_new's is "
          "not read), as for a column of ones, where RegOutput's fit of this design adds "
          "coef(1) x 2: with RegOutput's coefficients they are not that fit's, while the "
          "standard errors read column 1 of M_X and M_X_new as given (give a first column "
          "of ones)");
}

// The sequential sum of squares with a column of 2s: R's with the ones.
// Before: the same number, no word.
TEST(ColumnOneCases, SequentialSumsOnAColumnOf2s) {
  const testing::CaseAnswer a =
      RunCase("kovex.yRegression", kFolder, "ss-sequential-column-of-2s.GetSSSeq.json");
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(a.answer["args"]["SSSeq"].size(), 1u);
  EXPECT_NEAR(a.answer["args"]["SSSeq"][0].get<double>(), 21185.4589489051, 1e-12 * 21185);
  ExpectOneWarning(
      a.answer,
      kTwos +
          "the sub-models are fitted as given, so their sums of squares are those with an "
          "intercept, as with a column of ones (give a first column of ones)");
}

// A first column that varies (speed, beside speed^2; the response dist +
// 1000): no constant in the model, so the sums about 0 of R's lm(y ~ 0 + X).
// Before: SSR -1,032,505.9, F -46.5, p missing, R-sq shown 0.
TEST(ColumnOneCases, AVaryingFirstColumnIsAFitThrough0) {
  const testing::CaseAnswer a =
      RunCase("kovex.yRegression", kFolder, "regression-varying-column-1.RegOutput.json");
  ASSERT_EQ(a.status, 0);
  const auto& args = a.answer["args"];
  const auto& m = args["RegMain"];
  const double cells[] = {2,
                          48,
                          50,
                          53357858.1166606,
                          1065044.88333941,
                          54422903,
                          53357858.1166606 / 2,
                          1065044.88333941 / 48,
                          1202.37993236925,
                          9.95563466487421e-42,
                          148.957829836404,
                          MissingValue,
                          MissingValue};
  for (size_t k = 0; k < 13; ++k)
    EXPECT_NEAR(m[k].get<double>(), cells[k], 1e-10 * std::fabs(cells[k])) << "cell " << k + 1;
  const double coef[] = {133.11116447265383, -3.88556237971466},
               se[] = {5.552807926789844, 0.291430324084804};
  for (int j = 0; j < 2; ++j) {
    EXPECT_NEAR(args["coef"][j].get<double>(), coef[j], 1e-11 * std::fabs(coef[j]));
    EXPECT_NEAR(args["SECoef"][j].get<double>(), se[j], 1e-10 * se[j]);
  }
  ExpectOneWarning(
      a.answer,
      "M_X column 1, the constant, is not constant (row 1 4, row 3 7): with FitIntercept "
      "true M_X holds the constant 1 in column 1, then the predictors (none is added); "
      "the model is fitted as given, column 1 in the constant's place, so it has no "
      "intercept: its sums of squares, degrees of freedom and F are those of a fit "
      "through 0, as with FitIntercept false, and R-sq is missing (give a first column "
      "of ones, or FitIntercept false for a fit through 0)");
}

// The binary fit with a column of 2s: R's fit with its ones, the constant's
// coefficient and standard error halved, as the warning says. Before: the
// same numbers, no word.
TEST(ColumnOneCases, BinaryFitOnAColumnOf2s) {
  const testing::CaseAnswer a =
      RunCase("kovex.yLogistic", kFolder, "binary-column-of-2s.Binary_regression.json");
  ASSERT_EQ(a.status, 0);
  const auto& reg = a.answer["args"]["regtable"];
  const double r[2][4] = {
      {-6.603526712780 / 2, 2.351441649161 / 2, -2.80828857273, 0.00498055746004},
      {0.307028189952, 0.114841581006, 2.67349323531, 0.00750657901403}};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(reg[i][k].get<double>(), r[i][k], 1e-7 * std::fabs(r[i][k])) << i << k;
  EXPECT_NEAR(a.answer["args"]["loglikelihood"].get<double>(), -14.8375838241, 1e-9);
  ExpectOneWarning(
      a.answer,
      "x column 1, the constant, holds 2 in every row: x holds the constant 1 in column "
      "1, then the predictors (none is added); the model is fitted as given, so its "
      "probabilities, log-likelihood, tests and the predictors' rows of regtable are "
      "those with an intercept, while row 1, the constant's, holds the intercept and "
      "its standard error divided by 2 (give a first column of ones)");
}

// The constant alone keeps the one missing cell V is dimensioned with.
// Before: [] (no cell).
TEST(ColumnOneCases, VarianceInflationOfTheConstantAlone) {
  const testing::CaseAnswer a =
      RunCase("kovex.yRegression", kFolder, "vif-constant-alone.GetVIF.json");
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.answer["args"]["VIF"], nlohmann::json::array({MissingValue}));
  EXPECT_TRUE(WarningList(a.answer).empty());
}

// A column 1 of zeros leaves every auxiliary fit singular: every factor
// missing, and the call says so (before: 1E+99 without a word). With one
// predictor the factor is 1 whatever column 1 holds.
TEST(ColumnOneCases, VarianceInflationOverAColumnOfZerosSaysWhy) {
  const json X = {{0, 1, 2}, {0, 2, 1}, {0, 3, 5}, {0, 4, 3}, {0, 5, 8}};
  const CallOutcome o =
      CallJson("kovex.yRegression", "GetVIF", {{"M_X", X}, {"FitIntercept", true}});
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.response["args"]["VIF"], json::array({1E+99, 1E+99}));
  const std::vector<std::string> w = WarningList(o.response);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find("holds 0 in every row"), std::string::npos) << w[0];
  EXPECT_NE(w[0].find("every factor is missing"), std::string::npos) << w[0];
}

// ------------------------------------------------ every service, every slip

json Rows(const std::vector<std::vector<double>>& rows) {
  json out = json::array();
  for (const auto& r : rows)
    out.push_back(r);
  return out;
}

// The quadratic cars design with column 1 given per row.
json Design(const std::vector<double>& first) {
  std::vector<std::vector<double>> rows;
  for (size_t i = 0; i < kSpeed.size(); ++i)
    rows.push_back({first[i], kSpeed[i], kSpeed[i] * kSpeed[i]});
  return Rows(rows);
}

json Response() {
  std::vector<std::vector<double>> rows;
  for (double d : kDist)
    rows.push_back({d});
  return Rows(rows);
}

std::vector<double> Numbers(const json& a) {
  std::vector<double> v;
  for (const auto& x : a)
    v.push_back(x.get<double>());
  return v;
}

// The results of every service on one design.
struct Services {
  json main, coef, se, fitted, residual, resi_fitted, new_fit, new_se, seq, adj, vif, band_fit,
      band_lcl;
  double press = 0;
  std::vector<std::vector<std::string>> warnings;  // one list per call
};

Services RunServices(const json& X, bool intercept) {
  EchoMessages(false);
  Services s;
  auto call = [&](const char* method, const json& r) {
    const CallOutcome o = CallJson("kovex.yRegression", method, r);
    EXPECT_EQ(o.status, 0) << method;
    s.warnings.push_back(WarningList(o.response));
    return o.response;
  };
  const json Y = Response();
  const json reg =
      call("RegOutput",
           {{"M_Y", Y}, {"M_X", X}, {"FitIntercept", intercept}, {"CalculateResidual", true}});
  s.main = reg["args"]["RegMain"];
  s.coef = reg["args"]["coef"];
  s.se = reg["args"]["SECoef"];
  s.fitted = reg["args"]["FittedV"];
  s.residual = reg["args"]["Residual"];
  s.resi_fitted = call(
      "RegResiOutput",
      {{"M_Y", Y}, {"M_X", X}, {"FitIntercept", intercept}, {"coef", s.coef}})["args"]["FittedV"];
  const json pred = call("GetPredictNew", {{"M_X", X},
                                           {"M_X_new", X},
                                           {"coef", s.coef},
                                           {"dDoFR", s.main[0]},
                                           {"dDoFT", s.main[2]},
                                           {"dMSE", s.main[7]},
                                           {"FitIntercept", intercept},
                                           {"CLevel", 0.95}});
  s.new_fit = pred["args"]["NewFit"];
  s.new_se = pred["args"]["NewSEFit"];
  const json yx = {{"M_Y", Y}, {"M_X", X}, {"FitIntercept", intercept}};
  s.seq = call("GetSSSeq", yx)["args"]["SSSeq"];
  s.adj = call("GetSSAdj", yx)["args"]["SSAdj"];
  s.vif = call("GetVIF", {{"M_X", X}, {"FitIntercept", intercept}})["args"]["VIF"];
  s.press = call("GetPRESS",
                 {{"Residual", s.residual}, {"M_X", X}, {"FitIntercept", intercept}})["return"]
                .get<double>();
  if (intercept) {
    const json band = call("RegSOutput", {{"M_Y", Y}, {"M_X", X}, {"CLevel", 0.95}});
    s.band_fit = band["args"]["FV"];
    s.band_lcl = band["args"]["LCL"];
  }
  return s;
}

std::string Without(std::string text, const std::string& part) {
  const size_t at = text.find(part);
  return at == std::string::npos ? text : text.erase(at, part.size());
}

void ExpectSame(const std::vector<double>& got, const std::vector<double>& want,
                const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << what << " " << i + 1;
}

// Constant columns 2, 0.001 and -3 and one that varies (1 on rows 1 to 25, 2
// after): each service gives one warning, in RegOutput's words, whose claim
// holds: with a constant the results of the column of ones (RegOutput's
// coef(1) the intercept / c), coef(1) alone where the fitted values and
// predictions take it; with a column that varies a fit through 0, as
// FitIntercept false gives it. The column of ones: no warning.
TEST(ColumnOneCases, EveryServiceSaysWhatItDidWithColumn1) {
  const size_t n = kSpeed.size();
  const Services ones = RunServices(Design(std::vector<double>(n, 1)), true);
  for (const auto& w : ones.warnings)
    EXPECT_TRUE(w.empty()) << w.front();
  std::vector<double> varying(n, 1);
  for (size_t i = 25; i < n; ++i)
    varying[i] = 2;
  const Services through0 = RunServices(Design(varying), false);

  const struct {
    const char* what;
    std::vector<double> first;
  } cases[] = {{"2", std::vector<double>(n, 2)},
               {"0.001", std::vector<double>(n, 0.001)},
               {"-3", std::vector<double>(n, -3)},
               {"varying", varying}};
  // What each call's warning says it did (in call order).
  const char* const kConstantWords[] = {
      "are the intercept's divided by ",
      "adds coef(1) x ",
      "adds coef(1) x ",
      "those with an intercept, as with a column of ones",
      "those with an intercept, as with a column of ones",
      "those with an intercept, as with a column of ones",
      "those of the design with an intercept, as with a column of ones",
      "those with an intercept, as with a column of ones"};
  const char* const kVaryingWords[] = {"those of a fit through 0, as with FitIntercept false",
                                       "adds coef(1) x column 1",
                                       "adds coef(1) x column 1",
                                       "taken about 0, as with FitIntercept false",
                                       "taken about 0, as with FitIntercept false",
                                       "every factor is missing",
                                       "those of the design as given",
                                       "a fit through 0"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool varies = std::string(c.what) == "varying";
    const Services s = RunServices(Design(c.first), true);
    const std::string prefix =
        varies ? "M_X column 1, the constant, is not constant (row 1 1, row 26 2): with "
                 "FitIntercept true M_X holds the constant 1 in column 1, then the predictors "
                 "(none is added); "
               : "M_X column 1, the constant, holds " + std::string(c.what) +
                     " in every row: with FitIntercept true M_X holds the constant 1 in column "
                     "1, then the predictors (none is added); ";
    ASSERT_EQ(s.warnings.size(), 8u);
    for (size_t k = 0; k < 8; ++k) {
      ASSERT_EQ(s.warnings[k].size(), 1u) << "call " << k;
      const std::string& w = s.warnings[k][0];
      // RegSOutput (the last call) always reads column 1 as the constant.
      const std::string said = k == 7 ? Without(prefix, "with FitIntercept true ") : prefix;
      EXPECT_EQ(w.rfind(said, 0), 0u) << w;
      EXPECT_NE(w.find(varies ? kVaryingWords[k] : kConstantWords[k]), std::string::npos) << w;
    }
    const std::vector<double> coef = Numbers(s.coef);
    // The fitted values and predictions take coef(1) alone for column 1:
    // RegOutput's fit less coef(1) x (column 1 - 1).
    std::vector<double> alone;
    for (size_t i = 0; i < n; ++i)
      alone.push_back(s.fitted[i].get<double>() - coef[0] * (c.first[i] - 1));
    ExpectSame(Numbers(s.resi_fitted), alone, "RegResiOutput");
    ExpectSame(Numbers(s.new_fit), alone, "GetPredictNew");
    if (varies) {
      ExpectSame(Numbers(s.main), Numbers(through0.main), "RegMain");
      ExpectSame(Numbers(s.new_se), Numbers(through0.new_se), "NewSEFit");
      const std::vector<double> seq = Numbers(through0.seq), adj = Numbers(through0.adj);
      ExpectSame(Numbers(s.seq), {seq[0] + seq[1], seq[2]}, "SSSeq");
      ExpectSame(Numbers(s.adj), {adj[1], adj[2]}, "SSAdj");
      ExpectSame(Numbers(s.vif), {MissingValue, MissingValue}, "VIF");
      EXPECT_NEAR(s.press, through0.press, 1e-12 * through0.press);
      ExpectSame(Numbers(s.band_fit), Numbers(s.fitted), "RegSOutput");
    } else {
      const double k = std::stod(c.what);
      ExpectSame(Numbers(s.main), Numbers(ones.main), "RegMain");
      EXPECT_NEAR(coef[0] * k, ones.coef[0].get<double>(), 1e-9 * std::fabs(coef[0] * k));
      EXPECT_NEAR(s.se[0].get<double>() * std::fabs(k), ones.se[0].get<double>(),
                  1e-9 * ones.se[0].get<double>());
      ExpectSame(Numbers(s.new_se), Numbers(ones.new_se), "NewSEFit");
      ExpectSame(Numbers(s.seq), Numbers(ones.seq), "SSSeq");
      ExpectSame(Numbers(s.adj), Numbers(ones.adj), "SSAdj");
      ExpectSame(Numbers(s.vif), Numbers(ones.vif), "VIF");
      EXPECT_NEAR(s.press, ones.press, 1e-9 * ones.press);
      ExpectSame(Numbers(s.band_fit), Numbers(ones.band_fit), "RegSOutput");
      ExpectSame(Numbers(s.band_lcl), Numbers(ones.band_lcl), "RegSOutput LCL");
    }
  }
}

// New points whose column 1 is not the ones of the design: the prediction
// does not read it, the standard error does, and the call says both.
TEST(ColumnOneCases, NewPointsWithoutTheirOnes) {
  EchoMessages(false);
  const size_t n = kSpeed.size();
  const json X = Design(std::vector<double>(n, 1));
  const json reg = CallJson("kovex.yRegression", "RegOutput",
                            {{"M_Y", Response()}, {"M_X", X}, {"FitIntercept", true}})
                       .response;
  const auto& m = reg["args"]["RegMain"];
  json request = {{"M_X", X},
                  {"M_X_new", Rows({{1, 10, 100}, {2, 10, 100}})},
                  {"coef", reg["args"]["coef"]},
                  {"dDoFR", m[0]},
                  {"dDoFT", m[2]},
                  {"dMSE", m[7]},
                  {"FitIntercept", true},
                  {"CLevel", 0.95}};
  const CallOutcome o = CallJson("kovex.yRegression", "GetPredictNew", request);
  ASSERT_EQ(o.status, 0);
  const auto& fit = o.response["args"]["NewFit"];
  const auto& se = o.response["args"]["NewSEFit"];
  EXPECT_EQ(fit[0], fit[1]);
  EXPECT_NE(se[0], se[1]);
  ExpectOneWarning(
      o.response,
      "M_X_new column 1, the constant, is not constant (row 1 1, row 2 2): with "
      "FitIntercept true M_X_new holds the constant 1 in column 1, then the predictors "
      "(none is added); the predictions take coef(1) alone for it (it is not read), "
      "while their standard errors and limits read it as given, so they are not those "
      "of the fit's constant (give a first column of ones)");
}

// With FitIntercept true a column 1 of zeros is judged as the column of
// ones: cars' speed and speed^2 stay, and the call says so. Before: names
// ["c"], both predictors removed (a column of zeros explains every column in
// the pairwise pass), no word.
TEST(ColumnOneCases, DesignCheckOverAColumnOfZeros) {
  const testing::CaseAnswer a = RunCase(
      "kovex.yRegression", kFolder, "regression-check-zero-constant-column.RegressionCheck.json");
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.answer["args"]["M_Xname"], json::array({"c", "speed", "speed2"}));
  const auto& x = a.answer["args"]["M_X"];
  ASSERT_EQ(x.size(), 50u);
  EXPECT_EQ(x[49], json::array({0.0, 25.0, 625.0}));
  ExpectOneWarning(a.answer,
                   "M_X column 1, the constant, holds 0 in every row: with FitIntercept true M_X "
                   "holds the constant 1 in column 1, then the predictors (none is added); the "
                   "columns are judged as with a column of ones, and column 1 comes back as "
                   "given (give a first column of ones)");
}

// The same check on other first columns: a constant is judged as the ones
// (a real dependency still goes, a constant predictor too), one that varies
// as given; FitIntercept false judges column 1 as any other.
TEST(ColumnOneCases, DesignCheckJudgesColumn1AsTheConstant) {
  EchoMessages(false);
  const std::vector<double> x1 = {1, 0, 0, 1, 1, 0}, x2 = {0, 1, 0, 1, 0, 1},
                            sum = {1, 1, 0, 2, 1, 1}, fives(6, 5.0);
  const struct {
    const char* what;
    std::vector<double> first;
    bool intercept;
    json kept;
    const char* warned;  // "": no warning
  } cases[] = {
      {"ones", std::vector<double>(6, 1), true, {"c", "x1", "x2"}, ""},
      {"zeros", std::vector<double>(6, 0), true, {"c", "x1", "x2"}, "holds 0 in every row"},
      {"2s", std::vector<double>(6, 2), true, {"c", "x1", "x2"}, "holds 2 in every row"},
      {"varying", {1, 2, 3, 4, 5, 7}, true, {"c", "x1", "x2"}, "is not constant"},
      // Without an intercept a column of zeros goes, the fives are the
      // constant and stay, and the dependency is found among the rest.
      {"zeros, no intercept", std::vector<double>(6, 0), false, {"x1", "x2", "five"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<double>> rows;
    for (size_t i = 0; i < 6; ++i)
      rows.push_back({c.first[i], x1[i], x2[i], fives[i], sum[i]});
    const CallOutcome o = CallJson("kovex.yRegression", "RegressionCheck",
                                   {{"M_X", Rows(rows)},
                                    {"M_Xname", {"c", "x1", "x2", "five", "sum"}},
                                    {"FitIntercept", c.intercept}});
    ASSERT_EQ(o.status, 0) << c.what;
    EXPECT_EQ(o.response["args"]["M_Xname"], c.kept) << c.what;
    const std::vector<std::string> w = WarningList(o.response);
    if (*c.warned == 0) {
      EXPECT_TRUE(w.empty()) << c.what << ": " << w.front();
    } else {
      ASSERT_EQ(w.size(), 1u) << c.what;
      EXPECT_NE(w[0].find(c.warned), std::string::npos) << w[0];
    }
  }
}

// A column of zeros has no coefficient: RegOutput keeps failing with 5012 and
// its hint names the column (with FitIntercept true, the constant's place
// too). Before: a bare 5012 "Determinent equals zero". A design singular
// otherwise (a copy of a column) keeps its bare 5012.
TEST(ColumnOneCases, RegOutputNamesColumnsOfZeros) {
  const testing::CaseAnswer a =
      RunCase("kovex.yRegression", kFolder, "regoutput-zero-constant-column.RegOutput.json");
  ASSERT_EQ(a.status, 1);
  EXPECT_EQ(a.answer["error"]["number"], 5012);
  EXPECT_EQ(a.answer.value("hint", ""),
            "M_X column 1 (all 0) makes the design singular: a column of zeros adds nothing to "
            "the others and has no coefficient; with FitIntercept true column 1 is the "
            "constant: give it 1 in every row");
  EchoMessages(false);
  const json request = testing::ReadCase(kFolder, "regoutput-zero-constant-column.RegOutput.json");
  const struct {
    const char* what;
    std::vector<size_t> zero;  // columns set to 0 (from 0)
    bool intercept, copy;      // copy: column 3 a copy of column 2
    const char* hint;
  } cases[] = {
      {"column 1, no intercept",
       {0},
       false,
       false,
       "M_X column 1 (all 0) makes the design singular: a column of zeros adds nothing to the "
       "others and has no coefficient; leave it out of M_X"},
      {"column 3", {2}, true, false, "M_X column 3 (all 0) makes the design singular"},
      {"columns 1 and 2",
       {0, 1},
       true,
       false,
       "M_X columns 1 and 2 (all 0) make the design singular: a column of zeros adds nothing "
       "to the others and has no coefficient; with FitIntercept true column 1 is the "
       "constant: give it 1 in every row, and leave the other columns of zeros out of M_X"},
      {"columns 1 and 3", {0, 2}, false, false, "M_X columns 1 and 3 (all 0) make the design"},
      {"a copy, no zeros", {}, true, true, ""},
  };
  for (const auto& c : cases) {
    json r = request;
    r["FitIntercept"] = c.intercept;
    for (auto& row : r["M_X"]) {
      row[0] = 1.0;
      for (size_t z : c.zero)
        row[z] = 0.0;
      if (c.copy) row[2] = row[1];
    }
    const CallOutcome o = CallJson("kovex.yRegression", "RegOutput", r);
    EXPECT_EQ(testing::ErrorNumber(o), 5012) << c.what;
    const std::string hint = testing::Hint(o);
    if (*c.hint == 0)
      EXPECT_EQ(hint, "") << c.what;
    else
      EXPECT_EQ(hint.rfind(c.hint, 0), 0u) << c.what << ": " << hint;
  }
}

}  // namespace
}  // namespace kovex
