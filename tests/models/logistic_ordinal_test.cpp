// Ordinal and nominal logistic regression of yLogistic. Reference values:
// logistic_ordinal_ref.R (MASS::polr on mtcars, nnet::multinom on iris).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "models/yLogistic.h"
#include "models/yLogistic_support.h"
#include "server/type_library.h"
#include "tests/models/logistic_multinomial_data.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using namespace logistic;
namespace data = testing::multinomial;

// Sentinel the fits write into cells that have no value; tests compare cells with it by exact
// equality.
constexpr double M = MissingValue;

// Builds an n x 1 array with lower bounds 1. It is templated so that one helper can feed numeric
// ordinal responses and string nominal responses.
template <class T>
Variant Column(const std::vector<T>& y) {
  Array<T> a(1, static_cast<long>(y.size()), 1, 1);
  for (size_t i = 0; i < y.size(); ++i)
    a(static_cast<long>(i) + 1, 1) = y[i];
  return Variant(a);
}

// Every column must have at least cols[0].size() entries, and cols must not be empty. No constant
// column is added here: ordinal intercepts are the cutpoints, and the nominal tests pass their own
// column of ones.
Variant Columns(const std::vector<std::vector<double>>& cols) {
  const size_t n = cols[0].size();
  Array<double> a(1, static_cast<long>(n), 1, static_cast<long>(cols.size()));
  for (size_t c = 0; c < cols.size(); ++c)
    for (size_t i = 0; i < n; ++i)
      a(static_cast<long>(i) + 1, static_cast<long>(c) + 1) = cols[c][i];
  return Variant(a);
}

// The defaults (-1 and undimensioned arrays) are values no successful fit writes, so tests can
// detect that a refused call touched nothing.
struct Ordinal {
  Array<double> regtable, GOFtable, assoc, sum;
  double loglikelihood = -1;
  int16_t K = -1;
  int error = 0;
};

// The names array is sized to the predictor count. ErrorOf turns a raised error into its code, and
// returns 0 if the call completes.
Ordinal FitOrdinal(const std::vector<double>& y, const std::vector<std::vector<double>>& x,
                   const std::string& link) {
  yLogistic lr;
  Ordinal r;
  Array<std::string> names(1, static_cast<long>(x.size()));
  r.error = ErrorOf([&] {
    lr.Ordinal_regression(Column(y), Columns(x), names, link, r.regtable, r.loglikelihood,
                          r.GOFtable, r.assoc, r.sum, r.K);
  });
  return r;
}

// Fresh copies, so a test can rewrite the response without touching the shared data.
std::vector<double> Gear() {
  return {data::mtcars_gear, data::mtcars_gear + 32};
}
std::vector<double> Mpg() {
  return {data::mtcars_mpg, data::mtcars_mpg + 32};
}

// Regtable rows are the K - 1 = 2 cutpoints followed by the mpg slope; columns 1 and 2 hold the
// estimate and standard error, and 5 to 7 the odds ratio and its bounds.
TEST(LogisticOrdinal, MtcarsGearOnMpg) {
  Ordinal r = FitOrdinal(Gear(), {Mpg()}, "Logit");
  ASSERT_EQ(r.error, 0);
  EXPECT_EQ(r.K, 3);
  ASSERT_EQ(r.regtable.UBound(1), 3);
  // Estimates as polr's (zeta, minus its coefficient); standard errors from
  // the expected information at the estimates.
  const double beta[] = {3.7093698, 6.0119202, -0.18801120};
  const double se[] = {1.4164714, 1.7158441, 0.068716500};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.regtable(i + 1, 1), beta[i], 1e-6 * std::fabs(beta[i]) + 1e-7) << i;
    EXPECT_NEAR(r.regtable(i + 1, 2), se[i], 1e-7 * se[i]) << i;
  }
  EXPECT_NEAR(r.loglikelihood, -27.670015, 1e-6);
  // The cutpoint rows get no odds ratio or bounds; only predictor rows do.
  for (int row = 1; row <= 2; ++row)
    for (int c = 5; c <= 7; ++c)
      EXPECT_EQ(r.regtable(row, c), M);
  // exp(-0.18801120) = 0.8286. The bounds are exp(-0.1880 -/+ 1.96 * 0.06872), which gives
  // exp(-0.3227) = 0.7242 and exp(-0.0533) = 0.9481.
  EXPECT_NEAR(r.regtable(3, 5), 0.82860543, 1e-7);
  EXPECT_NEAR(r.regtable(3, 6), 0.72419610, 1e-6);
  EXPECT_NEAR(r.regtable(3, 7), 0.94806773, 1e-6);

  // Each row holds a statistic, its df and its p-value. df = (K - 1) J - p = 2 * 25 - 3 = 47, with
  // J = 25 distinct mpg values.
  const double gof[2][3] = {{77.780421, 47, 0.0031559801}, {47.022264, 47, 0.47164965}};
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(r.GOFtable(i + 1, c + 1), gof[i][c], 1e-7 * std::max(1.0, gof[i][c])) << i << c;
  // Rows 1 to 4 are concordant, discordant and tied pairs and their total. With 15, 12 and 5 cars
  // at gears 3, 4 and 5, the pairs with different levels number 180 + 75 + 60 = 315.
  EXPECT_EQ(r.assoc(1, 1), 241);
  EXPECT_EQ(r.assoc(2, 1), 71);
  EXPECT_EQ(r.assoc(3, 1), 3);
  EXPECT_EQ(r.assoc(4, 1), 315);
  // Somers' D = (241 - 71) / 315, gamma = 170 / (241 + 71) = 170 / 312, and tau-a = 170 / 496,
  // where 496 = 32 * 31 / 2 counts all pairs.
  EXPECT_NEAR(r.sum(1), 0.53968254, 1e-8);
  EXPECT_NEAR(r.sum(2), 0.54487179, 1e-8);
  EXPECT_NEAR(r.sum(3), 0.34274194, 1e-8);

  // Link names are matched with their case, as in "Normit" and "Gompit".
  Ordinal normit = FitOrdinal(Gear(), {Mpg()}, "Normit");
  ASSERT_EQ(normit.error, 0);
  EXPECT_NEAR(normit.regtable(1, 1), 2.0202010, 1e-5);
  EXPECT_NEAR(normit.regtable(2, 1), 3.2915951, 1e-5);
  EXPECT_NEAR(normit.regtable(3, 1), -0.10401891, 1e-6);
  EXPECT_NEAR(normit.loglikelihood, -28.218757, 1e-6);
  Ordinal gompit = FitOrdinal(Gear(), {Mpg()}, "Gompit");
  ASSERT_EQ(gompit.error, 0);
  EXPECT_NEAR(gompit.loglikelihood, -30.146713, 1e-6);
}

// Any strictly increasing recoding of the three gears must reproduce the fit bit for bit, because
// levels are ranked rather than taken as values.
TEST(LogisticOrdinal, LevelsAreTheDistinctRoundedResponsesByRank) {
  const Ordinal base = FitOrdinal(Gear(), {Mpg()}, "Logit");
  for (auto code : {std::vector<double>{1, 3, 5}, std::vector<double>{30, 40, 50},
                    std::vector<double>{-7.4, 0.5, 2.5}}) {
    std::vector<double> y = Gear();
    // Maps gears 3, 4 and 5 onto code[0], code[1] and code[2], which keeps their order.
    for (double& v : y)
      v = code[static_cast<size_t>(v) - 3];
    Ordinal r = FitOrdinal(y, {Mpg()}, "Logit");
    ASSERT_EQ(r.error, 0) << code[0];
    EXPECT_EQ(r.K, 3);
    EXPECT_EQ(r.regtable, base.regtable) << code[0];
    EXPECT_EQ(r.loglikelihood, base.loglikelihood) << code[0];
  }
}

// Too few levels is reported as a message, not an error code, so r.error stays 0 while every
// output keeps its default.
TEST(LogisticOrdinal, FewerThanThreeLevelsShowTheMessageAndTouchNothing) {
  // Messages are collected without being shown; echo is turned back on at the end.
  EchoMessages(false);
  // The second response has three distinct values only before rounding: with halves rounded to
  // even, 0.5 becomes 0 and 1.5, 2.4 and 2.5 become 2.
  for (auto y : {std::vector<double>{1, 3, 1, 3, 3}, std::vector<double>{0.5, 1.5, 2.4, 2.5, 1.5},
                 std::vector<double>{5, 6, 6, 5, 5}}) {
    ClearMessages();
    Ordinal r = FitOrdinal(y, {{1, 2, 3, 4, 5}}, "Logit");
    EXPECT_EQ(r.error, 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "The response variable has less than 3 distinct values");
    EXPECT_FALSE(r.regtable.IsDimmed());
    EXPECT_EQ(r.K, -1);
    EXPECT_EQ(r.loglikelihood, -1);
  }
  ClearMessages();
  EchoMessages(true);
}

TEST(LogisticOrdinal, SinglePatternHasNoDegreesOfFreedom) {
  std::vector<double> y = {1, 2, 3, 2, 1, 3, 2};
  // Without predictors every row is one pattern: (K - 1) J = 2 < p = 2 + 0.
  yLogistic lr;
  Ordinal s;
  // Zero predictor columns: the array has 7 rows and upper column bound 0, and the names array is
  // empty to match.
  Array<std::string> none(1, 0);
  Array<double> x(1, 7, 1, 0);
  lr.Ordinal_regression(Column(y), Variant(x), none, "Logit", s.regtable, s.loglikelihood,
                        s.GOFtable, s.assoc, s.sum, s.K);
  // Only the two cutpoints: with no predictor there is no slope row.
  ASSERT_EQ(s.regtable.UBound(1), 2);
  EXPECT_EQ(s.GOFtable(1, 2), M);
  EXPECT_EQ(s.GOFtable(2, 3), M);
  // Intercepts only: the cumulative shares 2/7 and 5/7.
  EXPECT_NEAR(s.regtable(1, 1), std::log(2 / 5.0), 1e-7);
  // logit(2/7) = log((2/7) / (5/7)) = log(2/5), and logit(5/7) = log(5/2).
  EXPECT_NEAR(s.regtable(2, 1), std::log(5 / 2.0), 1e-7);
}

// Loop over all pairs with the cumulative-probability product.
PairCounts Loop(const std::vector<int32_t>& level, const Dense& G, double tol) {
  // Reference counter for CumulativePairs, which takes each pair of rows with different levels.
  PairCounts c;
  for (size_t i = 0; i < level.size(); ++i)
    for (size_t j = i + 1; j < level.size(); ++j) {
      if (level[i] == level[j]) continue;
      // Level indexes are 0-based and double as the column index into G, so t is the lower level's
      // cumulative column.
      const long t = std::min(level[i], level[j]);
      // A positive q counts as concordant. For example, levels 0 and 2 with G(., 0) = 0.5006 and
      // 0.5 give q = (0.5 - 0.5006) * (0 - 2) = 0.0012.
      const double q = (G(j, t) - G(i, t)) * (level[i] - level[j]);
      // The comparison is strict: |q| equal to tol is not a tie.
      if (std::fabs(q) < tol)
        ++c.T;
      else if (q > 0)
        ++c.C;
      else
        ++c.D;
    }
  return c;
}

TEST(LogisticOrdinal, PairsEqualTheLoop) {
  // The 0.0006 difference ties at levels 1 and 2 (|q| = 0.0006) but not at
  // levels 1 and 3 (|q| = 0.0012).
  {
    Dense G(3, 3);
    G(0, 0) = 0.5006;  // level 1
    G(1, 0) = 0.5;     // level 2
    G(2, 0) = 0.5;     // level 3
    const PairCounts c = CumulativePairs({0, 1, 2}, G, 3, 0.001);
    EXPECT_EQ(c.T, 1 + 1);  // (1, 2) and (2, 3), whose G(., 2) are both 0
    EXPECT_EQ(c.C, 1);      // (1, 3): the lower level has the larger probability
  }
  // Probabilities on a grid of 0.0005 with jitter in the last place: many
  // pairs sit at the window's edges.
  std::mt19937 gen(11);
  // The fixed seed keeps the data reproducible. Levels span 0 to 4, matching K = 5 columns in G.
  std::uniform_int_distribution<int> lev(0, 4), grid(0, 40), jitter(0, 1);
  const long n = 500, K = 5;
  std::vector<int32_t> level(n);
  Dense G(n, K);
  for (long i = 0; i < n; ++i) {
    level[i] = lev(gen);
    // Values lie on 0.3 + 0.0005 * k, moved one ulp up or down. Differences of 0.0005 times a
    // level gap of 2 fall on 0.001 give or take a few ulps, which tests the strict tolerance
    // comparison.
    for (long k = 0; k < K; ++k)
      G(i, k) = std::nextafter(0.3 + grid(gen) * 0.0005, jitter(gen) ? 1.0 : 0.0);
  }
  const PairCounts fast = CumulativePairs(level, G, K, 0.001), slow = Loop(level, G, 0.001);
  EXPECT_EQ(fast.C, slow.C);
  EXPECT_EQ(fast.D, slow.D);
  EXPECT_EQ(fast.T, slow.T);
  // Guards that the data really exercise the tie window.
  EXPECT_GT(slow.T, 5000);
}

struct Nominal {
  Array<double> regtable, GOFtable;
  Array<std::string> Yname;
  double loglikelihood = -1;
  int error = 0;
};

// ref names the reference level and is matched without regard to case ("SETOSA" finds setosa). A
// name that matches no level is accepted.
Nominal FitNominal(const Variant& Y, const std::vector<std::vector<double>>& x,
                   const std::string& ref) {
  yLogistic lr;
  Nominal r;
  Array<std::string> names(1, static_cast<long>(x.size()));
  r.error = ErrorOf([&] {
    lr.Nominal_regression(Y, Columns(x), names, ref, r.regtable, r.loglikelihood, r.GOFtable,
                          r.Yname);
  });
  return r;
}

TEST(LogisticNominal, IrisSpeciesOnSepalWidth) {
  std::vector<std::string> species(data::iris_species, data::iris_species + 150);
  std::vector<double> width(data::iris_sepal_width, data::iris_sepal_width + 150);
  // The explicit column of ones gives each non-reference species an intercept next to its
  // sepal-width slope.
  Nominal r = FitNominal(Column(species), {std::vector<double>(150, 1.0), width}, "SETOSA");
  ASSERT_EQ(r.error, 0);
  // Yname lists the non-reference levels in text order and puts the reference last.
  ASSERT_EQ(r.Yname.UBound(), 3);
  EXPECT_EQ(r.Yname(1), "versicolor");
  EXPECT_EQ(r.Yname(2), "virginica");
  EXPECT_EQ(r.Yname(3), "setosa");
  // Rows come in pairs per non-reference level, intercept then slope: versicolor in rows 1 and 2,
  // virginica in rows 3 and 4.
  const double beta[] = {18.858437, -6.1189615, 12.997324, -4.0790981};
  const double se[] = {3.0642907, 0.99122522, 2.6883164, 0.84355936};
  ASSERT_EQ(r.regtable.UBound(1), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(r.regtable(i + 1, 1), beta[i], 1e-6 * std::fabs(beta[i]) + 1e-6) << i;
    EXPECT_NEAR(r.regtable(i + 1, 2), se[i], 1e-6 * se[i] + 1e-6) << i;
  }
  EXPECT_NEAR(r.loglikelihood, -126.26848, 1e-5);
  // Intercept rows (1 and 3) get no odds ratio or bounds.
  for (int c = 5; c <= 7; ++c) {
    EXPECT_EQ(r.regtable(1, c), M);
    EXPECT_EQ(r.regtable(3, c), M);
  }
  // exp(-6.1189615) = 0.0022007.
  EXPECT_NEAR(r.regtable(2, 5), 0.0022007402, 1e-9);
  // df = (K - 1) J - p = 2 * 23 - 4 = 42, with J = 23 distinct sepal widths.
  const double gof[2][3] = {{58.856812, 42, 0.043718505}, {30.386138, 42, 0.90869605}};
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(r.GOFtable(i + 1, c + 1), gof[i][c], 1e-6 * std::max(1.0, gof[i][c])) << i << c;
}

TEST(LogisticNominal, LevelsAndReference) {
  struct Case {
    std::vector<std::string> y;
    const char* ref;
    std::vector<std::string> names;
  } cases[] = {
      {{"Good", "bad", "GOOD", "Fair", "bad", "Fair"}, "BAD", {"Fair", "Good", "bad"}},
      {{"2", "10", "1", "10", "1", "2"}, "none", {"1", "10", "2"}},
      {{"apple", "cherry", "Banana", "apple", "Banana", "cherry"},
       "CHERRY",
       {"Banana", "apple", "cherry"}},
  };
  for (const Case& c : cases) {
    // A single constant column makes every row one pattern, so J = 1 and m = 1.
    Nominal r = FitNominal(Column(c.y), {std::vector<double>(c.y.size(), 1.0)}, c.ref);
    ASSERT_EQ(r.error, 0) << c.ref;
    ASSERT_EQ(r.Yname.UBound(), 3) << c.ref;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(r.Yname(k + 1), c.names[k]) << c.ref << k;
    // m = 1: every row has an odds ratio; one pattern, J <= m: no degrees of freedom.
    EXPECT_NE(r.regtable(1, 5), M);
    EXPECT_EQ(r.GOFtable(1, 2), M);
    EXPECT_EQ(r.GOFtable(2, 3), M);
  }
  // Numbers as responses are compared as texts too.
  Nominal num = FitNominal(Column(std::vector<double>{2, 10, 1, 10, 1, 2}),
                           {std::vector<double>(6, 1.0)}, "x");
  // Numbers become texts before sorting, so "10" falls between "1" and "2".
  ASSERT_EQ(num.error, 0);
  EXPECT_EQ(num.Yname(1), "1");
  EXPECT_EQ(num.Yname(3), "2");
}

// With three columns, each non-reference level gets three rows. The first column's row of each
// level (1 and 4) gets no odds ratio.
TEST(LogisticNominal, OddsRatioRowsWithThreeColumns) {
  std::mt19937 gen(5);
  std::normal_distribution<double> z;
  std::vector<double> one(60, 1.0), a(60), b(60);
  std::vector<std::string> y(60);
  for (int i = 0; i < 60; ++i) {
    a[i] = z(gen);
    b[i] = z(gen);
    const double s = a[i] + 0.5 * b[i] + z(gen);
    // The cut points -0.5 and 0.5 split the noisy score into three levels, with "mid" used as the
    // reference.
    y[i] = s < -0.5 ? "low" : s < 0.5 ? "mid" : "high";
  }
  Nominal r = FitNominal(Column(y), {one, a, b}, "mid");
  ASSERT_EQ(r.error, 0);
  ASSERT_EQ(r.regtable.UBound(1), 6);
  for (int row = 1; row <= 6; ++row)
    EXPECT_EQ(r.regtable(row, 5) == M, row == 1 || row == 4) << row;
  // Continuous draws give 60 distinct patterns, so df = 2 * 60 - 6.
  EXPECT_EQ(r.GOFtable(1, 2), 2.0 * 60 - 6);
}

// For every refusal, each output keeps its default.
TEST(LogisticMultinomial, RefusalsLeaveEveryResultAsPassed) {
  const std::vector<double> gear = Gear(), mpg = Mpg(), zero(32, 0.0);
  {
    // Link names are case-sensitive; the ordinal method rejects "logit" with kInvalidArgument.
    Ordinal lower = FitOrdinal(gear, {mpg}, "logit");
    EXPECT_EQ(lower.error, err::kInvalidArgument);
    Ordinal singular = FitOrdinal(gear, {mpg, zero}, "Logit");
    EXPECT_EQ(singular.error, err::kMatSingular);
    // Three rows against four predictors and two cutpoints leave the information matrix singular.
    Ordinal wide = FitOrdinal({1, 2, 3}, {{1, 2, 3}, {2, 1, 2}, {0, 5, 1}, {4, 4, 1}}, "Logit");
    EXPECT_EQ(wide.error, err::kMatSingular);
    for (const Ordinal* r : {&lower, &singular, &wide}) {
      EXPECT_FALSE(r->regtable.IsDimmed());
      EXPECT_FALSE(r->assoc.IsDimmed());
      EXPECT_EQ(r->K, -1);
      EXPECT_EQ(r->loglikelihood, -1);
    }
  }
  std::vector<std::string> species(data::iris_species, data::iris_species + 150);
  std::vector<double> one(150, 1.0), none(150, 0.0);
  Nominal singular = FitNominal(Column(species), {one, none}, "setosa");
  EXPECT_EQ(singular.error, err::kMatSingular);
  // "a" and "A" merge into one level, and a single level is refused.
  Nominal single = FitNominal(Column(std::vector<std::string>{"a", "A", "a"}),
                              {std::vector<double>(3, 1.0)}, "a");
  EXPECT_EQ(single.error, err::kInvalidArgument);
  for (const Nominal* r : {&singular, &single}) {
    EXPECT_FALSE(r->regtable.IsDimmed());
    EXPECT_FALSE(r->Yname.IsDimmed());
    EXPECT_EQ(r->loglikelihood, -1);
  }
}

TEST(LogisticInterface, OrdinalAndNominalInSlotsTwoAndThree) {
  const ClassInfo* c = TypeLibrary::Get().FindClass("yLogistic");
  ASSERT_NE(c, nullptr);
  // Dispatch ids and parameter types fix the COM-visible layout, so the slots must not move.
  EXPECT_EQ(c->Find("Ordinal_regression")->dispid, 0x60030003);
  EXPECT_EQ(c->Find("Nominal_regression")->dispid, 0x60030004);
  EXPECT_EQ(c->Find("Ordinal_regression")->params[9].type, PType::Int16);
  EXPECT_EQ(c->Find("Nominal_regression")->params[7].type, PType::StringArray);
}

}  // namespace
}  // namespace kovex
