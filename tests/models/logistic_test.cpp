// Binary logistic regression of yLogistic: link functions, the fit and its
// coefficient table, goodness of fit, association and the diagnostics per
// pattern. Reference values: logistic_ref.R (R's glm on MASS's birthwt).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "models/yLogistic.h"
#include "models/yLogistic_support.h"
#include "server/type_library.h"
#include "tests/models/logistic_birthwt.h"
#include "tests/test_support.h"

namespace kovex {

// Gives the three private link functions one function-pointer shape, (yLogistic&, double, link),
// so that a case table can name them. LinkDensity takes a Variant, so Density wraps x first.
struct LogisticLinkAccess {
  static double CDF(yLogistic& l, double x, const std::string& link) { return l.LinkCDF(x, link); }
  static double Density(yLogistic& l, double x, const std::string& link) {
    return l.LinkDensity(Variant(x), link);
  }
  static double Inverse(yLogistic& l, double p, const std::string& link) {
    return l.LinkInverse(p, link);
  }
};

namespace {

using testing::ErrorOf;
using namespace logistic;

constexpr double M = MissingValue;

// Every result of one call.
struct Binary {
  // The arrays stay undimensioned until a successful call writes them. The diagnostics are written
  // per covariate pattern, not per row.
  Array<double> regtable, GOFtable, assoc, sum, leverage, probability, deltacs, deltadev,
      deltabetas, deltabeta;
  double loglikelihood = 0;
  int error = 0;
};

Variant Column(const std::vector<double>& y) {
  Array<double> a(1, static_cast<long>(y.size()), 1, 1);
  for (size_t i = 0; i < y.size(); ++i)
    a(static_cast<long>(i) + 1, 1) = y[i];
  return Variant(a);
}

// Design from columns (the constant column is added first).
Variant Design(const std::vector<std::vector<double>>& cols, size_t n) {
  // The column count is cols.size() + 1, so an empty cols gives a constant-only design of n rows.
  // Each cols[c] must hold at least n values; only the first n are read.
  Array<double> a(1, static_cast<long>(n), 1, static_cast<long>(cols.size()) + 1);
  for (size_t i = 0; i < n; ++i) {
    a(static_cast<long>(i) + 1, 1) = 1;
    for (size_t c = 0; c < cols.size(); ++c)
      a(static_cast<long>(i) + 1, static_cast<long>(c) + 2) = cols[c][i];
  }
  return Variant(a);
}

// r is taken by value so that a caller can preset the outputs and check that a failing call leaves
// them as passed. p sizes the names array, and a mismatch with X's column count fails with
// kSubscript.
Binary Fit(const Variant& Y, const Variant& X, long p, const std::string& link,
           Binary r = Binary{}) {
  yLogistic lr;
  Array<std::string> names(1, p);
  r.error = ErrorOf([&] {
    lr.Binary_regression(Y, X, names, link, r.regtable, r.loglikelihood, r.GOFtable, r.assoc, r.sum,
                         r.leverage, r.probability, r.deltacs, r.deltadev, r.deltabetas,
                         r.deltabeta);
  });
  return r;
}

Binary Birthwt(const std::string& link, double smoke_unit = 1) {
  namespace b = testing::birthwt;
  std::vector<double> low(b::low, b::low + b::kRows), lwt(b::lwt, b::lwt + b::kRows),
      smoke(b::smoke, b::smoke + b::kRows);
  // Dividing smoke by smoke_unit multiplies its coefficient by smoke_unit: 0.67667325 * 2000 =
  // 1353.3465. The fitted probabilities do not change.
  for (double& s : smoke)
    s /= smoke_unit;
  return Fit(Column(low), Design({lwt, smoke}, low.size()), 3, link);
}

double Sum(const Array<double>& a) {
  double s = 0;
  for (double v : a)
    s += v;
  return s;
}

// Lower-case link names make all three functions return 0 without raising an error, as the
// tolerance-0 cases show.
TEST(LogisticLinks, EdgeCases) {
  yLogistic l;
  using A = LogisticLinkAccess;
  struct Case {
    const char* what;
    double (*f)(yLogistic&, double, const std::string&);
    double x;
    const char* link;
    double expected;
    double tol;
  } cases[] = {
      {"F logit", A::CDF, 0, "Logit", 0.5, 0},
      {"f logit", A::Density, 0, "Logit", 0.25, 0},
      {"F^-1 logit", A::Inverse, 0.5, "Logit", 0, 0},
      {"F gompit", A::CDF, 0, "Gompit", 1 - std::exp(-1.0), 1e-15},
      {"f gompit", A::Density, 0, "Gompit", std::exp(-1.0), 1e-15},
      {"F^-1 gompit at 0", A::Inverse, 0, "Gompit", std::log(-std::log(1 - 1E-15)), 1e-12},
      {"f logit floor", A::Density, 40, "Logit", 1E-15, 0},
      {"f normit", A::Density, 0, "Normit", 0.3989422804014327, 1e-15},
      {"F normit", A::CDF, 1.959963984540054, "Normit", 0.975, 1e-12},
      {"F lower case", A::CDF, 0, "logit", 0, 0},
      {"f lower case", A::Density, 0, "logit", 0, 0},
      {"F^-1 lower case", A::Inverse, 0.5, "logit", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.f(l, c.x, c.link), c.expected, c.tol) << c.what;
  // The probability is clamped to 1E-15 before the Gompit inverse, so the result is about
  // log(1E-15), which is -34.54.
  EXPECT_NEAR(A::Inverse(l, 0, "Gompit"), -34.54, 0.005);

  // Each bad input must raise exactly the listed code; the inverse at 1 fails differently for each
  // link.
  struct Failure {
    const char* what;
    double (*f)(yLogistic&, double, const std::string&);
    double x;
    const char* link;
    int error;
  } failures[] = {
      {"F^-1(1) logit", A::Inverse, 1, "Logit", err::kDivisionByZero},
      {"F^-1(0) logit", A::Inverse, 0, "Logit", err::kInvalidArgument},
      {"F(-800) logit", A::CDF, -800, "Logit", err::kOverflow},
      {"f(400) logit", A::Density, 400, "Logit", err::kOverflow},
      {"F(800) gompit", A::CDF, 800, "Gompit", err::kOverflow},
      {"F^-1(1) gompit", A::Inverse, 1, "Gompit", err::kInvalidArgument},
      {"F^-1(1) normit", A::Inverse, 1, "Normit", err::kHostFunction},
  };
  for (const Failure& c : failures)
    EXPECT_EQ(ErrorOf([&] { c.f(l, c.x, c.link); }), c.error) << c.what;
}

TEST(LogisticBinary, BirthwtCoefficientsForEachLink) {
  struct Case {
    const char* link;
    double beta[3], se[3], LL;
  } cases[] = {
      {"Logit",
       {0.62199682, -0.013324328, 0.67667325},
       {0.79591646, 0.0060895694, 0.32469863},
       -112.17033},
      // Standard errors as R's glm with its default stop (4 passes, the same
      // weights before the last update as here).
      {"Normit",
       {0.35412398, -0.0079690231, 0.41803318},
       {0.4644312801884, 0.0035047238982, 0.1966833426013},
       -112.11181},
      {"Gompit",
       {0.19125217, -0.011088036, 0.52904511},
       {0.66928753771, 0.0051672455499, 0.26375295831},
       -112.27606},
  };
  // Tolerances are relative, scaled by each reference value.
  for (const Case& c : cases) {
    Binary r = Birthwt(c.link);
    ASSERT_EQ(r.error, 0) << c.link;
    ASSERT_EQ(r.regtable.UBound(1), 3);
    ASSERT_EQ(r.regtable.UBound(2), 7);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(r.regtable(i + 1, 1), c.beta[i], 2e-6 * std::fabs(c.beta[i])) << c.link << i;
      EXPECT_NEAR(r.regtable(i + 1, 2), c.se[i], 1e-6 * c.se[i]) << c.link << i;
      // z is exactly the estimate divided by its standard error, with no rounding in between.
      EXPECT_DOUBLE_EQ(r.regtable(i + 1, 3), r.regtable(i + 1, 1) / r.regtable(i + 1, 2));
    }
    EXPECT_NEAR(r.loglikelihood, c.LL, 1e-5) << c.link;
    // The constant row gets no odds ratio or bounds.
    for (int col = 5; col <= 7; ++col)
      EXPECT_EQ(r.regtable(1, col), M) << c.link;
    // Logit adds two rows to the goodness-of-fit table that the other links lack.
    EXPECT_EQ(r.GOFtable.UBound(1), std::string(c.link) == "Logit" ? 5 : 3) << c.link;
    // Leverages add up to p whatever the link.
    EXPECT_NEAR(Sum(r.leverage), 3, 1e-9) << c.link;
  }
  Binary r = Birthwt("Logit");
  EXPECT_NEAR(r.regtable(3, 4), 0.037153, 1e-5);  // 2 NormSDist(-|z|)
  // exp(0.67667325) = 1.9673. The bounds are exp(0.6767 -/+ 1.96 * 0.3247), that is exp(0.0403) =
  // 1.0411 and exp(1.3131) = 3.7176.
  EXPECT_NEAR(r.regtable(3, 5), 1.9673220, 1e-7);
  EXPECT_NEAR(r.regtable(3, 6), 1.0410977, 1e-7);
  EXPECT_NEAR(r.regtable(3, 7), 3.7175724, 1e-7);
}

TEST(LogisticBinary, BirthwtGoodnessOfFitAssociationAndDiagnostics) {
  Binary r = Birthwt("Logit");
  ASSERT_EQ(r.error, 0);
  // Rows 1 and 2 have df = J - p = 103 - 3 = 100. Row 3 has df = k - 2 = 8 for the k = 10 groups
  // of HosmerLemeshowGroups.
  const double gof[5][3] = {{102.88081, 100, 0.40174571},
                            {120.78022, 100, 0.077108067},
                            {10.930155, 8, 0.20568823},
                            {0.63427566, 2, 0.72823038},
                            {0.53931566, 1, 0.46271648}};
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(r.GOFtable(i + 1, c + 1), gof[i][c], 1e-7 * std::max(1.0, gof[i][c])) << i << c;
  // Statistics carry 8 decimals.
  EXPECT_EQ(r.GOFtable(1, 1), std::nearbyint(r.GOFtable(1, 1) * 1e8) / 1e8);

  // Rows hold concordant, discordant, tied and total pairs, each with its percentage of the total
  // 4861 + 2712 + 97 = 7670.
  const double assoc[4][2] = {
      {4861, 4861 / 76.70}, {2712, 2712 / 76.70}, {97, 97 / 76.70}, {7670, 100}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 2; ++c)
      EXPECT_NEAR(r.assoc(i + 1, c + 1), assoc[i][c], 1e-9) << i << c;
  // With C - D = 2149, Somers' D = 2149 / 7670, gamma = 2149 / 7573 and tau-a = 2149 / 17766,
  // where 17766 is n(n - 1) / 2 for 189 rows.
  EXPECT_NEAR(r.sum(1), 0.28018253, 1e-8);
  EXPECT_NEAR(r.sum(2), 0.28377129, 1e-8);
  EXPECT_NEAR(r.sum(3), 0.12096139, 1e-8);

  // The 103 entries count distinct (lwt, smoke) patterns, not rows.
  ASSERT_EQ(r.leverage.UBound(), 103);
  ASSERT_EQ(r.deltabeta.UBound(), 103);
  const double first5[] = {0.01996788296, 0.024353031376, 0.053621185841, 0.016860693381,
                           0.017180896242};  // hatvalues of the aggregated glm
  for (int j = 0; j < 5; ++j)
    EXPECT_NEAR(r.leverage(j + 1), first5[j], 1e-9) << j;
  EXPECT_NEAR(r.probability(1), 0.14148253, 1e-8);
  EXPECT_NEAR(r.deltacs(1), 0.16815639, 1e-8);
  EXPECT_NEAR(r.deltadev(1), 0.30845422, 1e-8);
  EXPECT_NEAR(r.deltabetas(1), 0.0034261398, 1e-10);
  EXPECT_NEAR(r.deltabeta(1), 0.0033577271, 1e-10);
}

// An odds ratio beyond the range of Double is written as missing; the rest
// of the call stands (it used to fail the whole call after a good fit).
TEST(LogisticBinary, OverflowingOddsRatioIsMissing) {
  // The column is rescaled by 2000, so exp(1353.3) exceeds Double and is written as missing. The
  // lower bound exp(1353.35 - 1.96 * 649.40) = exp(80.55) = 9.6E+34 still fits.
  Binary r = Birthwt("Logit", 2000);
  ASSERT_EQ(r.error, 0);
  EXPECT_NEAR(r.regtable(3, 1), 1353.3465, 1e-4);
  EXPECT_NEAR(r.regtable(3, 2), 649.39726, 1e-4);
  EXPECT_NEAR(r.regtable(3, 4), 0.037159802, 1e-8);
  EXPECT_EQ(r.regtable(3, 5), M);
  EXPECT_EQ(r.regtable(3, 7), M);
  EXPECT_NEAR(r.regtable(3, 6) / 9.6153591E+34, 1, 1e-6);
  // Rescaling one column leaves the fitted probabilities unchanged, so the log-likelihood,
  // goodness of fit, pairs and leverages must match the unscaled fit.
  Binary s = Birthwt("Logit");
  EXPECT_NEAR(r.loglikelihood, s.loglikelihood, 1e-9);
  for (int i = 1; i <= 5; ++i)
    EXPECT_NEAR(r.GOFtable(i, 1), s.GOFtable(i, 1), 1e-6) << i;
  EXPECT_EQ(r.assoc(1, 1), s.assoc(1, 1));
  EXPECT_NEAR(r.leverage(1), s.leverage(1), 1e-9);
}

// Bounds are written only while their exponent stays at or below the limit passed (700). The odds
// ratio itself is missing only when exp overflows: at 705 it is written while both bounds are
// missing, and at 699 only the upper bound, exp(700.96), is missing.
TEST(LogisticBinary, ExponentLimitOfTheBounds) {
  struct Case {
    double beta, se, or_, lower, upper;
  } cases[] = {
      {705, 1, std::exp(705.0), M, M},
      {699, 1, std::exp(699.0), std::exp(699 - 1.959963984540054), M},
      {710, 0.001, M, M, M},
  };
  for (const Case& c : cases) {
    // A one-row table of seven cells; only the estimate and standard error are set before
    // OddsRatioCells fills columns 5 to 7.
    CellTable t(1, 7);
    t(1, 1) = c.beta;
    t(1, 2) = c.se;
    OddsRatioCells(t, 1, 1.959963984540054, 700.0);
    EXPECT_EQ(Written(t(1, 5)), c.or_) << c.beta;
    EXPECT_NEAR(Written(t(1, 6)), c.lower, 1e-12 * c.lower) << c.beta;
    EXPECT_EQ(Written(t(1, 7)), c.upper) << c.beta;
  }
}

TEST(LogisticBinary, ConstantOnlyDesign) {
  const std::vector<double> y = {1, 0, 0, 1, 0, 0, 0, 1, 0, 0};
  for (const char* link : {"Logit", "Normit", "Gompit"}) {
    // One pattern: the probability is the event share 3/10, the leverage is 1, and every deletion
    // diagnostic is 0.
    Binary r = Fit(Column(y), Design({}, y.size()), 1, link);
    ASSERT_EQ(r.error, 0) << link;
    ASSERT_EQ(r.regtable.UBound(1), 1);
    for (int c = 5; c <= 7; ++c)
      EXPECT_EQ(r.regtable(1, c), M);
    ASSERT_EQ(r.probability.UBound(), 1);
    EXPECT_NEAR(r.probability(1), 0.3, 1e-6) << link;
    EXPECT_NEAR(r.leverage(1), 1, 1e-10);
    for (const Array<double>* d : {&r.deltacs, &r.deltadev, &r.deltabetas, &r.deltabeta})
      EXPECT_EQ((*d)(1), 0);
    for (int row = 1; row <= 3; ++row) {
      EXPECT_EQ(r.GOFtable(row, 2), M) << link << row;
      EXPECT_EQ(r.GOFtable(row, 3), M) << link << row;
    }
    EXPECT_EQ(r.GOFtable(1, 1), 0);  // each observation at the event share
    // All pairs tie: gamma cannot be divided, Somers' D and tau-a are 0.
    EXPECT_EQ(r.assoc(3, 1), 21);
    // The 3 events times 7 non-events give 21 pairs, all tied at one probability. Gamma would
    // divide by C + D = 0, so it is written as missing.
    EXPECT_EQ(r.sum(1), 0);
    EXPECT_EQ(r.sum(2), M);
    EXPECT_EQ(r.sum(3), 0);
  }
}

TEST(LogisticBinary, HosmerLemeshowGroups) {
  // Builds J patterns of weight 1 and no events, whose probabilities J/(J+1) down to 1/(J+1) are
  // all distinct.
  auto distinct = [](int J) {
    std::vector<double> pi(J), one(J, 1.0), e(J, 0.0);
    for (int j = 0; j < J; ++j)
      pi[j] = (J - j) / (J + 1.0);  // given in decreasing order
    return HosmerLemeshowGroups(pi, one, e, J);
  };
  const HLGroups g100 = distinct(100), g105 = distinct(105);
  EXPECT_EQ(g100.N, std::vector<double>(10, 10));
  std::vector<double> tenth(9, 10);
  tenth.push_back(15);
  // The group threshold is n/10 rounded, so 105 rows give 10 per group and the last group takes
  // the remaining 15.
  EXPECT_EQ(g105.N, tenth);  // 10.5 rounds to 10
  // Expected events follow the probabilities upwards: group 1 holds the ten
  // smallest.
  EXPECT_NEAR(g100.E[0], 55 / 101.0, 1e-12);

  // Equal probabilities share a group, even beyond the threshold.
  const HLGroups tied = HosmerLemeshowGroups({0.2, 0.3, 0.2, 0.4}, {6, 5, 6, 3}, {1, 2, 3, 1}, 20);
  // Sorted by probability, the two 0.2 patterns (6 + 6 rows) stay together and form one group of
  // 12 with 1 + 3 = 4 events. The threshold is only 2.
  EXPECT_EQ(tied.N, (std::vector<double>{12, 5, 3}));
  EXPECT_EQ(tied.O, (std::vector<double>{4, 2, 1}));

  // n <= 5: T = 0, the first group closes empty and counts.
  const HLGroups small = HosmerLemeshowGroups({0.5, 0.1, 0.5}, {2, 1, 2}, {1, 0, 2}, 5);
  EXPECT_EQ(small.N, (std::vector<double>{0, 1, 4}));
}

TEST(LogisticBinary, SmallSampleStillCountsTheEmptyGroup) {
  // n = 4, one predictor: T = 0 and each distinct probability gets a group
  // after the empty first one, so k = 5 and df = 3.
  Binary r = Fit(Column({0, 1, 0, 1}), Design({{1, 2, 3, 4}}, 4), 2, "Normit");
  ASSERT_EQ(r.error, 0);
  EXPECT_EQ(r.GOFtable(3, 2), 3);
  // Normit, like every link except Logit, yields three goodness-of-fit rows.
  EXPECT_EQ(r.GOFtable.UBound(1), 3);
}

// Counts by brute force over all pairs, with the method's own product.
PairCounts Loop(const std::vector<double>& y, const std::vector<double>& mu, double tol) {
  // Reference counter for AddPairs: a pair counts only when the responses differ, and its sign
  // comes from the response gap times the probability gap.
  PairCounts c;
  for (size_t i = 0; i < y.size(); ++i)
    for (size_t j = i + 1; j < y.size(); ++j) {
      if (y[i] == y[j]) continue;
      const double q = (y[i] - y[j]) * (mu[i] - mu[j]);
      if (std::fabs(q) < tol)
        ++c.T;
      else if (q > 0)
        ++c.C;
      else
        ++c.D;
    }
  return c;
}

TEST(LogisticAssociation, BinarySearchEqualsThePairLoop) {
  // Probabilities on a grid of 0.001 with jitter of a few units in the last
  // place: many pairs sit exactly at the tie tolerance.
  std::mt19937 gen(7);
  // Grid steps of 0.001 times a response gap of 1 meet the 0.002 tolerance on a two-step
  // difference, so the one-ulp shifts land on both sides of it.
  std::uniform_int_distribution<int> grid(0, 60), jitter(-3, 3), coin(0, 1);
  // Event codes 1 and 3 check that AddPairs scales the product by the code it is given.
  for (double codes : {1.0, 3.0}) {
    std::vector<double> y, mu;
    for (int i = 0; i < 600; ++i) {
      double v = 0.4 + grid(gen) * 0.001;
      v = std::nextafter(v, jitter(gen) > 0 ? 1.0 : 0.0);
      y.push_back(coin(gen) * codes);
      mu.push_back(v);
    }
    std::vector<double> ev, ne;
    // Splits the probabilities into events and non-events, the two lists AddPairs compares.
    for (size_t i = 0; i < y.size(); ++i)
      (y[i] == codes ? ev : ne).push_back(mu[i]);
    PairCounts fast;
    AddPairs(ev, ne, codes, 0.002, fast);
    const PairCounts slow = Loop(y, mu, 0.002);
    EXPECT_EQ(fast.C, slow.C) << codes;
    EXPECT_EQ(fast.D, slow.D) << codes;
    EXPECT_EQ(fast.T, slow.T) << codes;
    // Guards that the random data really produce ties.
    EXPECT_GT(slow.T, 1000);
  }
}

TEST(LogisticAssociation, WriterAndMeasures) {
  struct Case {
    const char* what;
    std::vector<double> y, mu;
    double table[4][2];
    double somers, gamma, tau;
  } cases[] = {
      {"concordant pair", {1, 0}, {0.70, 0.40}, {{1, 100}, {0, 0}, {0, 0}, {1, 100}}, 1, 1, 1},
      {"discordant pair", {1, 0}, {0.40, 0.70}, {{0, 0}, {1, 100}, {0, 0}, {1, 100}}, -1, -1, -1},
      {"tie at 0.001", {1, 0}, {0.501, 0.500}, {{0, 0}, {0, 0}, {1, 100}, {1, 100}}, 0, M, 0},
      {"equal responses", {1, 1}, {0.9, 0.1}, {{0, 0}, {0, 0}, {0, 0}, {0, 100}}, M, M, 0},
  };
  for (const Case& c : cases) {
    // The pair loop supplies the counts that feed the writer, so that table and measures are
    // checked apart from AddPairs.
    const PairCounts k = Loop(c.y, c.mu, 0.002);
    std::vector<double> ev, ne;
    for (size_t i = 0; i < c.y.size(); ++i)
      (c.y[i] == 1 ? ev : ne).push_back(c.mu[i]);
    PairCounts fast;
    AddPairs(ev, ne, 1, 0.002, fast);
    EXPECT_EQ(fast.C, k.C) << c.what;
    EXPECT_EQ(fast.T, k.T) << c.what;
    Array<double> table, sum;
    // The second argument is the row count, so tau-a divides by 2 * 1 / 2 = 1 pair. A zero total
    // makes Somers' D missing, but its percentage is still written as 100.
    WriteAssociation(k, MeasuresOf(k, 2), table, sum);
    for (int r = 0; r < 4; ++r)
      for (int col = 0; col < 2; ++col)
        EXPECT_EQ(table(r + 1, col + 1), c.table[r][col]) << c.what << r << col;
    EXPECT_EQ(sum(1), c.somers) << c.what;
    EXPECT_EQ(sum(2), c.gamma) << c.what;
    EXPECT_EQ(sum(3), c.tau) << c.what;
  }
}

TEST(LogisticBinary, FailuresLeaveEveryResultAsPassed) {
  namespace b = testing::birthwt;
  std::vector<double> low(b::low, b::low + b::kRows), lwt(b::lwt, b::lwt + b::kRows);
  // Preset outputs that every failing call must leave unchanged.
  Binary before;
  before.regtable = Array<double>::Of({42});
  before.leverage = Array<double>::Of({7, 8});
  before.loglikelihood = -1;
  struct Case {
    const char* what;
    Variant Y, X;
    long p;
    const char* link;
    int error;
  } cases[] = {
      {"link in lower case", Column(low), Design({lwt}, low.size()), 2, "logit",
       err::kDivisionByZero},
      {"x with fewer rows", Column(low), Design({lwt}, 100), 2, "Logit", err::kMatDimension},
      {"x with another column count", Column(low), Design({lwt}, low.size()), 3, "Logit",
       err::kSubscript},
      {"Y not an array", Variant(1.0), Design({lwt}, low.size()), 2, "Logit", err::kTypeMismatch},
      {"more columns than rows", Column({1, 0}), Design({{1, 2}, {3, 5}}, 2), 3, "Logit",
       err::kMatSingular},
      {"constant predictor", Column(low), Design({std::vector<double>(low.size(), 2)}, low.size()),
       2, "Logit", err::kMatSingular},
      {"response 2", Column({0, 1, 2, 1}), Design({}, 4), 1, "Logit", err::kInvalidArgument},
  };
  for (const Case& c : cases) {
    // Passing before by value gives each case the same starting outputs.
    Binary r = Fit(c.Y, c.X, c.p, c.link, before);
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(r.regtable, before.regtable) << c.what;
    EXPECT_EQ(r.leverage, before.leverage) << c.what;
    EXPECT_FALSE(r.GOFtable.IsDimmed()) << c.what;
    EXPECT_EQ(r.loglikelihood, -1) << c.what;
  }
}

TEST(LogisticInterface, BinaryRegressionInSlotOne) {
  const ClassInfo* c = TypeLibrary::Get().FindClass("yLogistic");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->attaches);
  const MethodInfo* m = c->Find("Binary_regression");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->dispid, 0x60030002);
  // Fifteen parameters: Y, X, names, link and eleven outputs, the outputs written back into args
  // by Invoke.
  ASSERT_EQ(m->params.size(), 15u);
  EXPECT_EQ(m->params[0].type, PType::Variant);
  // The link is passed by value; the outputs are by reference.
  EXPECT_FALSE(m->params[3].byref);

  Dispatch d = Dispatch::Create("kovex.yLogistic");
  std::vector<Variant> args(15);
  args[0] = Column({1, 0, 1, 0, 0, 1});
  args[1] = Design({{3, 1, 4, 1, 5, 9}}, 6);
  args[2] = Variant(Array<std::string>(1, 2));
  args[3] = Variant(std::string("Logit"));
  d.Invoke(*m, args);
  EXPECT_EQ(args[4].ToDoubleArray().UBound(1), 2);
  // The x values 3, 1, 4, 1, 5, 9 give 5 patterns, because the two rows with x = 1 merge.
  EXPECT_EQ(args[9].ToDoubleArray().UBound(), 5);  // patterns: 1 appears twice
}

// Arrays inside the variant parameters reach the method with lower bounds 1,
// whatever bounds the caller gave them.
TEST(LogisticInterface, VariantArraysWithOtherLowerBounds) {
  const MethodInfo* m = TypeLibrary::Get().FindClass("yLogistic")->Find("Binary_regression");
  auto call = [&](long lb) {
    Array<double> y = Column({1, 0, 1, 0, 0, 1, 1, 0}).ToDoubleArray();
    Array<double> x = Design({{3, 1, 4, 1, 5, 9, 2, 6}}, 8).ToDoubleArray();
    // Only the lower bounds move; the values and their order stay as in the lb = 1 call.
    y.SetLBounds(lb);
    x.SetLBounds(lb, lb);
    std::vector<Variant> args(15);
    args[0] = Variant(y);
    args[1] = Variant(x);
    args[2] = Variant(Array<std::string>(1, 2));
    args[3] = Variant(std::string("Logit"));
    Dispatch d = Dispatch::Create("kovex.yLogistic");
    d.Invoke(*m, args);
    return args;
  };
  std::vector<Variant> one = call(1);
  // Zero and negative lower bounds must give results equal to those of the 1-based call.
  for (long lb : {0L, -3L}) {
    std::vector<Variant> other = call(lb);
    EXPECT_EQ(other[4], one[4]) << lb;  // the coefficient table
    EXPECT_EQ(other[5], one[5]) << lb;  // the log-likelihood
  }
}

}  // namespace
}  // namespace kovex
