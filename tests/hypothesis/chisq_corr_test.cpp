// Chi-square and goodness-of-fit tests, correlation and covariance matrices.
// Expected numbers: chisq_corr_ref.R (R's chisq.test, cor.test and cov).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "hypothesis/yHTest.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
// Short alias for the missing-value constant, compared exactly in the correlation and covariance
// checks.
constexpr double M = MissingValue;

// Builds a two-dimensional Array from rows: the first index is the row and the second the column,
// as e(1, 1) and chi(2, 2) read below.
Array<double> Table(const std::vector<std::vector<double>>& rows) {
  return Array<double>::FromRows(rows);
}
Array<std::string> Labels(std::vector<std::string> v) {
  return Array<std::string>::From(std::move(v));
}

// Each test gets a fresh yHTest, with every numeric output and total preset to -1.
class ChiSquare : public ::testing::Test {
 protected:
  yHTest h;
  // Results preset to a marker so that "left as the caller passed them" shows.
  Array<double> e = Array<double>::Of({-1}), chi = Array<double>::Of({-1}),
                rt = Array<double>::Of({-1}), ct = Array<double>::Of({-1}),
                value = Array<double>::Of({-1});
  double total = -1;
  std::string code;

  // Calls the overload that takes an error-code string by reference.
  void Run(Array<double> o) { h.ChisquareOutput(o, e, chi, rt, ct, total, value, code); }
  // Confirms that every numeric output and the total still hold the -1 markers.
  void ExpectUntouched() {
    for (const Array<double>* a : {&e, &chi, &rt, &ct, &value})
      EXPECT_EQ(*a, Array<double>::Of({-1}));
    EXPECT_EQ(total, -1);
  }
};

TEST_F(ChiSquare, TwoByTwoTableAgreesWithR) {
  Run(Table({{10, 20}, {30, 40}}));
  EXPECT_EQ(code, "");
  // Each expected count is row total times column total over the grand total. For example, 30 * 40
  // / 100 = 12.
  EXPECT_EQ(rt, Array<double>::Of({30, 70}));
  EXPECT_EQ(ct, Array<double>::Of({40, 60}));
  EXPECT_EQ(total, 100);
  EXPECT_EQ(e, Table({{12, 18}, {28, 42}}));
  // chi holds each cell's (O - E)^2 / E. For cell (1, 1) that is (10 - 12)^2 / 12 = 4 / 12.
  EXPECT_NEAR(chi(1, 1), 4.0 / 12, 1e-12);
  EXPECT_NEAR(chi(2, 2), 4.0 / 42, 1e-12);
  ASSERT_EQ(value.UBound(), 4);
  // value holds the statistic, DF, P and the number of expected counts below 5. The statistic sums
  // the four cells with no continuity correction: 0.333 + 0.222 + 0.143 + 0.095 = 0.7937.
  EXPECT_NEAR(value(1), 0.793650793650794, 1e-12);
  EXPECT_EQ(value(2), 1);
  EXPECT_NEAR(value(3), 0.372998483613487, 1e-12);
  EXPECT_EQ(value(4), 0);  // no expected count below 5
}

TEST_F(ChiSquare, CountsSmallExpectedCells) {
  // Row totals 10, 11, 11 and column totals 10, 13, 9 over 32. The largest expected count, 11 * 13
  // / 32 = 4.47, is below 5, so all 9 cells count. DF = (3 - 1)(3 - 1) = 4.
  Run(Table({{3, 1, 6}, {2, 8, 1}, {5, 4, 2}}));
  EXPECT_NEAR(value(1), 11.880777000777, 1e-9);
  EXPECT_EQ(value(2), 4);
  EXPECT_NEAR(value(3), 0.0182602128445806, 1e-12);
  EXPECT_EQ(value(4), 9);
  Run(Table({{1, 5}, {5, 1}}));  // every expected count is 3
  EXPECT_EQ(value(4), 4);
}

// Checks run in a fixed order: cells first (non-whole or negative counts), then zero rows, then
// zero columns. Only the first failure's message is written.
TEST_F(ChiSquare, ValidationWritesOneMessageAndLeavesTheResults) {
  struct Case {
    std::vector<std::vector<double>> table;
    const char* message;
  } cases[] = {
      // Every cell is checked before any total: 2.5 wins over the zero row.
      {{{0, 0}, {2.5, 4}}, "Invalid data"},
      {{{1, -2}, {3, 4}}, "Invalid data"},
      {{{0, 0, 0}, {0, 3, 4}}, "Rows all zeros"},  // also a zero column
      {{{0, 3}, {0, 4}}, "Columns all zeros"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // code is reset before each case because the method never clears it.
    code = "";
    Run(Table(c.table));
    EXPECT_EQ(code, c.message);
    ExpectUntouched();
  }
}

// A successful call keeps whatever text code held, so the caller must clear it.
TEST_F(ChiSquare, ErrorCodeIsNeverCleared) {
  code = "from before";
  Run(Table({{10, 20}, {30, 40}}));
  EXPECT_EQ(code, "from before");
}

// The overload without an error code reports a rejected table by neither raising an error nor
// writing any result.
TEST_F(ChiSquare, OmittedErrorCodeIsSilentInProcess) {
  Array<double> o = Table({{1, 2.5}});
  EXPECT_EQ(ErrorOf([&] { h.ChisquareOutput(o, e, chi, rt, ct, total, value); }), 0);
  ExpectUntouched();
}

TEST_F(ChiSquare, FailureLeavesTheResults) {
  // One row: df = 0 is rejected by the host's ChiDist.
  EXPECT_EQ(ErrorOf([&] { Run(Table({{3, 4}})); }), 1004);
  // The failure in the p-value step comes before any output is written.
  ExpectUntouched();
  Array<double> none;
  EXPECT_EQ(ErrorOf([&] { Run(none); }), 9);
}

// The dispatch layer and the kovex command always pass ErrorCode (its
// default is the empty text) and return it with the other results.
TEST(ChiSquareBoundary, OmittedErrorCodeIsReturned) {
  // Seven arguments go in, and the dispatch layer appends ErrorCode as an eighth. So args grows to
  // 8 and the message lands at index 7.
  Dispatch d = Dispatch::Create("kovex.yHTest");
  std::vector<Variant> args = {Variant(Table({{1, 2}, {0, 0}})),
                               Variant(),
                               Variant(),
                               Variant(),
                               Variant(),
                               Variant(0.0),
                               Variant()};
  d.Invoke("ChisquareOutput", args);
  ASSERT_EQ(args.size(), 8u);
  EXPECT_EQ(args[7].ToString(), "Rows all zeros");

  // The JSON call path of the kovex command, with ErrorCode left out and given.
  CallOutcome r = CallJson("kovex.yHTest", "ChisquareOutput",
                           nlohmann::ordered_json::parse(R"({"OFreq": [[1, 2.5], [3, 4]]})"));
  // Status 0 means the call itself went through. The validation failure shows only in ErrorCode.
  EXPECT_EQ(r.status, 0) << r.response.dump();
  EXPECT_EQ(r.response["args"]["ErrorCode"], "Invalid data");
  // An output the method did not write comes back as JSON null.
  EXPECT_EQ(r.response["args"]["ChisquareValue"], nullptr);  // not written

  r = CallJson("kovex.yHTest", "ChisquareOutput",
               nlohmann::ordered_json::parse(R"({"OFreq": [[0, 1], [0, 2]], "ErrorCode": ""})"));
  EXPECT_EQ(r.response["args"]["ErrorCode"], "Columns all zeros");
}

// Outputs start empty and are overwritten by each Run, while code persists from one Run to the
// next.
class GoodnessOfFit : public ::testing::Test {
 protected:
  yHTest h;
  Array<std::string> dy;
  Array<double> df, dp, dExp, ChiS, Ctable;
  std::string code;
  // Labels may repeat. Rows with the same label merge into one category, with their frequencies
  // added.
  void Run(Array<std::string> labels, std::vector<double> freq, Array<double> props) {
    Array<double> f = Array<double>::From(std::move(freq));
    h.GOFOutput(labels, f, props, dy, df, dp, dExp, ChiS, Ctable, code);
  }
};

TEST_F(GoodnessOfFit, GathersCountsPerCategory) {
  // The two A rows add up to 5 + 2 = 7. Both give A the proportion 0.5, so there is no conflict,
  // and the expected counts are 10 * 0.5 = 5 each.
  Run(Labels({"A", "B", "A"}), {5, 3, 2}, Array<double>::Of({0.5, 0.5, 0.5}));
  EXPECT_EQ(code, "");
  EXPECT_EQ(dy, Labels({"A", "B"}));
  EXPECT_EQ(df, Array<double>::Of({7, 3}));
  EXPECT_EQ(dExp, Array<double>::Of({5, 5}));
  // Ctable holds the total count, DF (categories minus 1), the statistic and P. Here the statistic
  // is (7 - 5)^2 / 5 + (3 - 5)^2 / 5 = 1.6.
  EXPECT_EQ(Ctable(1), 10);
  EXPECT_EQ(Ctable(2), 1);
  EXPECT_NEAR(Ctable(3), 1.6, 1e-12);
  EXPECT_NEAR(Ctable(4), 0.205903210732068, 1e-12);
}

TEST_F(GoodnessOfFit, ConflictingProportionIsReportedAndTheFirstKept) {
  // A is given 0.5 and then 0.4 (the proportions used sum to 0.9).
  Run(Labels({"A", "B", "A"}), {5, 3, 2}, Array<double>::Of({0.5, 0.4, 0.4}));
  // The conflict sets the message, but the test is still computed with A's first proportion.
  // Expected counts are 10 * 0.5 = 5 and 10 * 0.4 = 4.
  EXPECT_EQ(code, "Invalid Proportions");
  EXPECT_EQ(dp, Array<double>::Of({0.5, 0.4}));
  EXPECT_EQ(dExp, Array<double>::Of({5, 4}));
  EXPECT_NEAR(Ctable(3), 4.0 / 5 + 1.0 / 4, 1e-12);
  EXPECT_GT(Ctable(4), 0);
  // Proportions need not sum to 1: without a conflict there is no message.
  code = "";
  Run(Labels({"A", "B"}), {7, 3}, Array<double>::Of({0.5, 0.4}));
  EXPECT_EQ(code, "");
}

TEST_F(GoodnessOfFit, EqualProportionsWithoutDPpAndCaseSensitiveCategories) {
  // With no proportions, each of the three categories expects 18 / 3 = 6. The statistic is (4 + 9
  // + 1) / 6 = 2.333 on 2 DF.
  Run(Labels({"a", "A", "b", "A"}), {4, 5, 5, 4}, Array<double>());
  EXPECT_EQ(dy, Labels({"a", "A", "b"}));
  EXPECT_EQ(df, Array<double>::Of({4, 9, 5}));
  EXPECT_NEAR(dExp(1), 6, 1e-12);
  EXPECT_NEAR(Ctable(3), 2.33333333333333, 1e-12);
  EXPECT_NEAR(Ctable(4), 0.311403223914598, 1e-12);
}

TEST_F(GoodnessOfFit, ZeroProportionFailsAfterTheFirstResults) {
  EXPECT_EQ(ErrorOf([&] {
              Run(Labels({"A", "B"}), {5, 0}, Array<double>::Of({1, 0}));
            }),
            6);  // (0 - 0)^2 / 0
  // Error 6 arises while the statistic is formed. By then categories, proportions and expected
  // counts are written, and ChiS and Ctable are sized and zero-filled.
  EXPECT_EQ(dy, Labels({"A", "B"}));
  EXPECT_EQ(dp, Array<double>::Of({1, 0}));
  EXPECT_EQ(dExp, Array<double>::Of({5, 0}));
  EXPECT_EQ(ChiS, Array<double>::Of({0, 0}));
  EXPECT_EQ(Ctable, Array<double>::Of({0, 0, 0, 0}));
  // A frequency column shorter than the labels.
  EXPECT_EQ(ErrorOf([&] { Run(Labels({"A", "B"}), {5}, Array<double>()); }), 9);
}

// Inputs no goodness-of-fit test can use are named in a warning each, and
// the test is computed from them as given (chisq_corr_ref.R: the statistics;
// chisq.test warns of the small expected counts too).
TEST_F(GoodnessOfFit, UnusableInputsWarnAndTheTestIsComputedAsGiven) {
  // Each case starts with an empty message list. An empty warning text means MethodWarnings must
  // stay empty.
  const Array<std::string> five = Labels({"A", "B", "C", "D", "E"});
  const struct {
    std::vector<double> freq, props;
    double chi;
    const char* warning;  // "" : none
  } cases[] = {
      {{40, 30, 10, 12, 8}, {0.4, 0.25, 0.15, 0.12, 0.08}, 2.666666666666667, ""},
      {{40, 30, 10, 12, 8}, {0.1, 0.2, 0.3, 0.3, 0.1}, 119.53333333333333, ""},  // sum 1 rounded
      {{40, 30, 10, 12, 8},
       {40, 25, 15, 12, 8},
       9801.026666666667,
       "dPp gives category \"A\" the proportion 40, outside 0 to 1: dPp holds fractions (0.4 for "
       "40 %); the expected counts take the proportions as given"},
      {{40, 30, 10, 12, 8},
       {0.4, 0.25, 0.15, 0.1, 0.07},
       3.2095238095238097,
       "the proportions of the 5 categories (dPp, the first row of each) sum to 0.97, not 1: the "
       "expected counts take them as given, not rescaled, so they add up to 97 against 100 "
       "observed"},
      {{40, -3, 10, 12, 8},
       {0.4, 0.25, 0.15, 0.12, 0.08},
       33.039800995024876,
       "dff row 2 is -3, a count below 0: dff holds the observed frequency of each row; the test "
       "takes it as given"},
      {{40, 30.5, 10, 12, 8},
       {0.4, 0.25, 0.15, 0.12, 0.08},
       2.8598673300165833,
       "dff row 2 is 30.5, not a whole count: dff holds the observed frequency of each row; the "
       "test takes it as given"},
  };
  for (const auto& c : cases) {
    ClearMessages();
    Run(five, c.freq, Array<double>::From(std::vector<double>(c.props)));
    const std::vector<std::string>& w = MethodWarnings();
    if (*c.warning == 0) {
      EXPECT_TRUE(w.empty()) << w.front();
    } else {
      ASSERT_FALSE(w.empty()) << c.warning;
      EXPECT_EQ(w.front(), c.warning);
    }
    EXPECT_EQ(code, "");
    // Warnings never reach the error code, and the statistic is still computed from the inputs as
    // given.
    EXPECT_NEAR(Ctable(3), c.chi, 1e-12 * c.chi);
  }
  // Several negative counts are counted; a fraction is named beside them.
  ClearMessages();
  // Two negative rows give one warning that names the first and counts both. The fraction in row 3
  // gets a warning of its own.
  Run(five, {40, -3, 10.5, 12, -8}, Array<double>::Of({0.4, 0.25, 0.15, 0.12, 0.08}));
  ASSERT_GE(MethodWarnings().size(), 2u);
  EXPECT_EQ(MethodWarnings()[0].rfind("dff row 2 is -3, a count below 0 (2 rows in all): ", 0), 0u);
  EXPECT_EQ(MethodWarnings()[1].rfind("dff row 3 is 10.5, not a whole count: ", 0), 0u);
  // Expected counts below 5: the p-value as usual, with the warning.
  ClearMessages();
  // Expected counts are 5, 3, 2, so two fall below 5 and the smallest is in C. The statistic is
  // 0.2 + 0 + 0.5 = 0.7.
  Run(Labels({"A", "B", "C"}), {6, 3, 1}, Array<double>::Of({0.5, 0.3, 0.2}));
  EXPECT_NEAR(Ctable(3), 0.7, 1e-12);
  EXPECT_NEAR(Ctable(4), 0.704688089718713, 1e-12);
  ASSERT_EQ(MethodWarnings().size(), 1u);
  EXPECT_EQ(MethodWarnings()[0],
            "2 of 3 categories have an expected count below 5 (the smallest 2, category \"C\"): "
            "the chi-square approximation of the p-value may be poor; it is computed as usual");
}

// Each failure must raise an Error with the given number, and FaultHint of that error must begin
// with the case's text.
TEST_F(GoodnessOfFit, FailuresNameTheirCause) {
  const struct {
    std::vector<double> freq, props;
    int number;
    const char* hint;
  } cases[] = {
      {{5, 3, 2},
       {0.5, 0.5},
       9,
       "dPp has 2 rows, dyy 3: dPp gives the proportion of each row's category, one per row of "
       "dyy (left out: equal proportions)"},
      {{5, 3, 2},
       {0.5, 0, 0.5},
       11,
       "category \"B\" has the expected count 0 (its proportion in dPp is 0), so its "
       "contribution (O - E)^2 / E cannot be formed: every category needs an expected count "
       "above 0"},
      {{0, 0, 0},
       {0.5, 0.3, 0.2},
       6,
       "category \"A\" has the expected count 0 (the frequencies dff "
       "add up to 0)"},
  };
  for (const auto& c : cases) {
    std::string hint;
    try {
      Run(Labels({"A", "B", "C"}), c.freq, Array<double>::From(std::vector<double>(c.props)));
      // Reaching this line means no error was raised, which fails the case.
      ADD_FAILURE() << c.hint;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.hint;
      hint = FaultHint(e);
    }
    EXPECT_EQ(hint.rfind(c.hint, 0), 0u) << hint;
  }
}

// Three variables (chisq_corr_ref.R).
const std::vector<std::vector<double>> kVars = {
    {1.2, 2.4, 3.1, 4.8, 5.0, 6.7, 7.1, 8.9},
    {2.0, 2.9, 3.5, 3.9, 6.1, 5.8, 8.2, 8.0},
    {9.1, 7.4, 8.8, 5.2, 6.6, 3.9, 4.4, 2.5},
};

// One matrix column per input vector. The row count comes from the first vector's length.
Array<double> Columns(const std::vector<std::vector<double>>& cols) {
  Array<double> m(1, static_cast<long>(cols[0].size()), 1, static_cast<long>(cols.size()));
  for (size_t j = 0; j < cols.size(); ++j)
    for (size_t i = 0; i < cols[j].size(); ++i)
      m(static_cast<long>(i + 1), static_cast<long>(j + 1)) = cols[j][i];
  return m;
}

TEST(Correlation, UpperTriangleAgreesWithCorTest) {
  yHTest h;
  Array<double> dym = Columns(kVars), corr, p;
  // corr and p are (k - 1) x (k - 1) upper triangles. Entry (j, l) pairs variable j with variable
  // l + 1, so (1, 2) is the first variable against the third.
  h.CorrelationOutput(dym, corr, p);
  ASSERT_EQ(corr.UBound(1), 2);
  ASSERT_EQ(corr.UBound(2), 2);
  EXPECT_NEAR(corr(1, 1), 0.938533406740022, 1e-12);
  EXPECT_NEAR(corr(1, 2), -0.951123574499186, 1e-12);
  EXPECT_NEAR(corr(2, 2), -0.830299123186281, 1e-12);
  EXPECT_NEAR(p(1, 1), 0.000554138410343337, 1e-12);
  EXPECT_NEAR(p(1, 2), 0.000281307063136665, 1e-12);
  EXPECT_NEAR(p(2, 2), 0.0107155310484844, 1e-12);
  // Cells below the diagonal hold 0, not the missing value.
  EXPECT_EQ(corr(2, 1), 0);
  EXPECT_EQ(p(2, 1), 0);
}

TEST(Correlation, DegenerateColumnsGiveMissingValues) {
  yHTest h;
  const std::vector<double> x = {1, 2, 3, 4, 5};
  std::vector<double> lin, neg;
  for (double v : x) {
    lin.push_back(2 * v + 1);
    neg.push_back(-v);
  }
  Array<double> dym = Columns({x, lin, neg, {4, 4, 4, 4, 4}}), corr, p;
  h.CorrelationOutput(dym, corr, p);
  EXPECT_NEAR(corr(1, 1), 1, 1e-12);  // x, 2x + 1
  // A perfect correlation reports r, but P is missing.
  EXPECT_EQ(p(1, 1), M);
  EXPECT_NEAR(corr(1, 2), -1, 1e-12);  // x, -x
  EXPECT_EQ(p(1, 2), M);
  // Column 4 is constant and is read at l = 3. Against every other column both r and P are
  // missing.
  for (long j = 1; j <= 3; ++j) {  // the constant column
    EXPECT_EQ(corr(j, 3), M);
    EXPECT_EQ(p(j, 3), M);
  }
  // Three rows with r = 0.5: t = 0.5 / 0.75^0.5 on 1 degree of freedom.
  Array<double> three = Columns({{1, 2, 3}, {1, 3, 2}});
  h.CorrelationOutput(three, corr, p);
  // t = r sqrt(n - 2) / sqrt(1 - r^2) with n = 3. On one DF the two-sided P has the closed form
  // used here.
  EXPECT_NEAR(corr(1, 1), 0.5, 1e-12);
  EXPECT_NEAR(p(1, 1), 1 - 2 * std::atan(0.5 / std::sqrt(0.75)) / M_PI, 1e-12);
  // One row: no correlation at all.
  Array<double> one = Columns({{1}, {2}});
  h.CorrelationOutput(one, corr, p);
  // With a single row even the one pair gives the missing value.
  EXPECT_EQ(corr(1, 1), M);
  EXPECT_EQ(p(1, 1), M);
  // One column: no pair, results without elements.
  Array<double> single = Columns({x});
  h.CorrelationOutput(single, corr, p);
  // One column has no pair, so the results have no elements rather than an error being raised.
  EXPECT_EQ(corr.size(), 0);
  EXPECT_EQ(p.size(), 0);
  Array<double> none, keep = Array<double>::Of({7});
  EXPECT_EQ(ErrorOf([&] { h.CorrelationOutput(none, keep, p); }), 9);
  // The failing call leaves keep as it was passed.
  EXPECT_EQ(keep, Array<double>::Of({7}));
}

TEST(Covariance, UpperTriangleWithVariancesOnTheDiagonal) {
  yHTest h;
  Array<double> dym = Columns(kVars), cov;
  // cov is k x k, with variances on the diagonal, covariances above it and 0 below, using n - 1 in
  // the denominator.
  h.CovarianceOutput(dym, cov);
  const double want[3][3] = {{6.75428571428571, 5.67857142857143, -5.88142857142857},
                             {0, 5.42, -4.59928571428571},
                             {0, 0, 5.66125}};
  for (long j = 1; j <= 3; ++j)
    for (long l = 1; l <= 3; ++l)
      EXPECT_NEAR(cov(j, l), want[j - 1][l - 1], 1e-12) << j << "," << l;

  Array<double> small = Columns({{1, 2, 3}, {2, 4, 6}});
  h.CovarianceOutput(small, cov);
  // Column {1, 2, 3} has variance (1 + 0 + 1) / 2 = 1. Doubling it gives covariance 2 and variance
  // 4.
  EXPECT_EQ(cov, Table({{1, 2}, {0, 4}}));
  Array<double> one_row = Columns({{1}, {2}, {3}});
  h.CovarianceOutput(one_row, cov);
  // One row makes n - 1 = 0, so every cell on and above the diagonal is missing.
  EXPECT_EQ(cov, Table({{M, M, M}, {0, M, M}, {0, 0, M}}));
}

}  // namespace
}  // namespace kovex
