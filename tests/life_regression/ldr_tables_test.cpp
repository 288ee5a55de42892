// Life-data regression tables on an injected fit state: the coefficient
// table, the percentile table and the survival table, their worked examples,
// the identities of their bounds, and the inputs they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "life_regression/ldr.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
// Missing-value marker; ExpectRow compares cells holding it exactly rather than within a
// tolerance.
constexpr double MV = MissingValue;
// The 97.5 percent standard normal quantile, the two-sided z for 95 percent bounds, stored in
// every state built below.
constexpr double kZ975 = 1.959963984540054;

// Builds a fit state directly, with no fit run; V is read row-major and SE is the square root of
// its diagonal, so a caller wanting another SE must overwrite it afterwards.
LdrFitState State(const std::string& dist, std::vector<double> P, std::vector<double> V) {
  LdrFitState s;
  s.Distribution = dist;
  s.model = "LDR" + dist;
  s.m = static_cast<long>(P.size());
  s.P = Array<double>::From(P);
  s.V = Array<double>(1, s.m, 1, s.m);
  s.SE = Array<double>(1, s.m);
  for (long k = 1; k <= s.m; ++k) {
    for (long l = 1; l <= s.m; ++l)
      s.V(k, l) = V[static_cast<size_t>((k - 1) * s.m + (l - 1))];
    s.SE(k) = std::sqrt(s.V(k, k));
  }
  s.z = kZ975;
  return s;
}

// Flat row-major m x m matrix with d on the diagonal and zeros elsewhere; {0.01, 0.04} gives
// {0.01, 0, 0, 0.04}.
std::vector<double> Diagonal(std::vector<double> d) {
  size_t m = d.size();
  std::vector<double> V(m * m, 0.0);
  for (size_t k = 0; k < m; ++k)
    V[k * m + k] = d[k];
  return V;
}

// The Weibull fit of the twelve-row fixture (ldr_ref.R): shape, intercept,
// slope of x and their covariance matrix.
LdrFitState FixtureWeibull() {
  // Nine covariance values in row-major order; the matrix is symmetric, so elements 2 and 4, 3 and
  // 7, and 6 and 8 match.
  return State("Weibull", {1.82396898344322, 5.40309700243668, -0.177419364513096},
               {0.203089440085947, 0.00662515096015442, -0.000422714215952391, 0.00662515096015442,
                0.147569029338852, -0.0651852068095198, -0.000422714215952391, -0.0651852068095198,
                0.0362142394157596});
}

// Checks only the first want.size() columns; the tolerance scales with max(1, |w|), so it acts as
// an absolute tolerance for values below 1.
void ExpectRow(const Array<double>& t, long r, std::vector<double> want, double tol) {
  for (long c = 1; c <= static_cast<long>(want.size()); ++c) {
    double w = want[static_cast<size_t>(c - 1)];
    if (w == MV)
      EXPECT_EQ(t(r, c), MV) << "row " << r << " column " << c;
    else
      EXPECT_NEAR(t(r, c), w, tol * std::max(1.0, std::fabs(w))) << "row " << r << " column " << c;
  }
}

TEST(LdrTables, CoefficientTableOfTheFixtureAndOfExponential) {
  auto host = AttachHost();
  LdrFitState s = FixtureWeibull();
  Array<double> reg;
  Array<std::string> labels;
  Array<std::string> xl = Array<std::string>::Of({"w", "Intercept", "x"});
  // Columns are estimate, standard error, z, p, lower and upper bound; the shape row has no z or
  // p, and its bounds multiply to the estimate squared (1.123849 x 2.960239 = 1.823969^2).
  LdrCoefficientTable(s, *host, 0.95, xl, reg, labels);
  ExpectRow(reg, 1, {1.823969, 0.450654, MV, MV, 1.123849, 2.960239}, 2e-6);
  ExpectRow(reg, 2, {5.403097, 0.384147, 14.06518, 6.2e-45, 4.650182, 6.156012}, 2e-6);
  ExpectRow(reg, 3, {-0.177419, 0.190300, -0.932312, 0.351175, -0.550401, 0.195563}, 2e-6);
  EXPECT_EQ(labels(1), "Shape");
  EXPECT_EQ(labels(2), "Intercept");
  EXPECT_EQ(labels(3), "x");

  // "Exponential": the fixed shape has no standard error whatever V holds.
  LdrFitState e = State("Exponential", {1, 5.408478, -0.165653}, Diagonal({1E8, 0.5126, 0.1274}));
  // State gave sqrt(1E8) = 1E4 here, so the expected 0 below cannot come from V.
  e.SE(1) = 0;
  LdrCoefficientTable(e, *host, 0.95, xl, reg, labels);
  ExpectRow(reg, 1, {1, 0, MV, MV, 1, 1}, 0);
  EXPECT_EQ(labels(1), "Shape");
  // Location-scale families label the first coefficient "Scale" instead of "Shape".
  LdrFitState n = State("Normal", {2, 10, 1}, Diagonal({0.04, 0.25, 0.01}));
  LdrCoefficientTable(n, *host, 0.95, xl, reg, labels);
  EXPECT_EQ(labels(1), "Scale");
}

TEST(LdrTables, CoefficientTableFailuresWriteNothing) {
  auto host = AttachHost();
  struct Case {
    const char* name;
    double CLevel;
    std::vector<std::string> labels;
    int error;
  };
  // Each failure must leave reg and labels exactly as they were passed, which the checks after the
  // call verify.
  const std::vector<Case> cases = {
      {"CLevel 1", 1, {"w", "c", "x"}, err::kHostFunction},
      {"a label missing", 0.95, {"w", "c"}, err::kSubscript},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LdrFitState s = FixtureWeibull();
    Array<double> reg = Array<double>::Of({7});
    Array<std::string> labels;
    Array<std::string> xl = Array<std::string>::From(c.labels);
    EXPECT_EQ(ErrorOf([&] { LdrCoefficientTable(s, *host, c.CLevel, xl, reg, labels); }), c.error);
    // reg still holds the one-cell {7} it was given, so nothing was written before the error.
    EXPECT_EQ(reg.Rank(), 1);
    EXPECT_EQ(reg(1), 7);
    EXPECT_FALSE(labels.IsDimmed());
  }
}

TEST(LdrTables, PercentilesOfTheFixture) {
  auto host = AttachHost();
  LdrFitState s = FixtureWeibull();
  Array<double> pct = Array<double>::Of({10, 50, 90});
  Array<double> xnew = Array<double>::FromRows({{1.5}, {4}});
  Array<double> t;
  LdrPercentileTable(s, *host, pct, xnew, t);
  // Rows are settings times percents (2 x 3 = 6), settings outer, so row r carries percent (r - 1)
  // % 3 + 1; five columns are expected.
  ASSERT_EQ(t.UBound(1), 6);
  ASSERT_EQ(t.UBound(2), 5);
  for (long r = 1; r <= 6; ++r)
    EXPECT_EQ(t(r, 1), pct((r - 1) % 3 + 1));
  // ldr_ref.R
  ExpectRow(t, 1, {10, 49.56044117, 18.17751759, 24.15104598, 101.7031449}, 1e-8);
  ExpectRow(t, 5, {50, 89.34247567, 40.85084316, 36.46327232, 218.9073402}, 1e-8);
  ExpectRow(t, 6, {90, 172.5491201, 80.15739382, 69.42063015, 428.8811378}, 1e-8);
}

// For every family: log-scale bounds have the estimate as geometric mean,
// additive bounds are symmetric; at 50 percent a logistic-type estimate is
// the location with the standard error of the location alone.
TEST(LdrTables, PercentileBoundsByFamily) {
  auto host = AttachHost();
  const std::vector<std::string> log_scale = {"Weibull", "Exponential", "Lognormal", "Loglogistic"};
  const std::vector<std::string> additive = {"Smallest Extreme Value", "Normal", "Logistic"};
  Array<double> pct = Array<double>::Of({5, 50, 99});
  Array<double> xnew = Array<double>::FromRows({{0.5}, {2}});
  std::vector<double> V = {0.01, 0.002, 0.001, 0.002, 0.04, -0.01, 0.001, -0.01, 0.02};
  for (const auto& d : log_scale) {
    SCOPED_TRACE(d);
    Array<double> t;
    // For a log-scale family the bounds satisfy lower x upper = estimate^2, checked with a
    // relative tolerance.
    LdrPercentileTable(State(d, {1.4, 3, 0.2}, V), *host, pct, xnew, t);
    for (long r = 1; r <= 6; ++r)
      EXPECT_NEAR(t(r, 4) * t(r, 5), t(r, 2) * t(r, 2), 1e-10 * t(r, 2) * t(r, 2));
  }
  for (const auto& d : additive) {
    SCOPED_TRACE(d);
    Array<double> t;
    // Additive families must give bounds at equal distance on each side of the estimate.
    LdrPercentileTable(State(d, {1.4, 3, 0.2}, V), *host, pct, xnew, t);
    for (long r = 1; r <= 6; ++r)
      EXPECT_NEAR(t(r, 2) - t(r, 4), t(r, 5) - t(r, 2), 1e-12);
    if (d != "Smallest Extreme Value") {
      // Row 5: 50 percent at x = 2; mu = 3.4, Var = V22 + 4 V23 + 4 V33.
      EXPECT_NEAR(t(5, 2), 3.4, 1e-12);
      // With V22 = 0.04, V23 = -0.01 and V33 = 0.02 at x = 2: 0.04 + 4(-0.01) + 4(0.02) = 0.08, so
      // the standard error is about 0.2828.
      EXPECT_NEAR(t(5, 3), std::sqrt(0.04 - 0.04 + 0.08), 1e-12);
    }
  }
  // "Exponential": the first row and column of V take no part.
  Array<double> a, b;
  std::vector<double> V2 = V;
  // Only the first row and column differ between V and V2, yet the tables must match cell for cell
  // exactly.
  V2[0] = 1E8;
  V2[1] = V2[3] = 5;
  LdrPercentileTable(State("Exponential", {1, 3, 0.2}, V), *host, pct, xnew, a);
  LdrPercentileTable(State("Exponential", {1, 3, 0.2}, V2), *host, pct, xnew, b);
  for (long r = 1; r <= 6; ++r)
    for (long c = 1; c <= 5; ++c)
      EXPECT_EQ(a(r, c), b(r, c));
}

TEST(LdrTables, SurvivalWorkedExamples) {
  auto host = AttachHost();
  struct Case {
    LdrFitState s;
    double x, t;
    std::vector<double> row;
  };
  // Expected rows hold the time, MV, the survival estimate and its lower and upper bounds. Normal
  // case: mu = 10 + 1 x 3 = 13, sigma 2, so (15 - 13) / 2 = 1 and the survival is 1 - Phi(1) =
  // 0.158655.
  const std::vector<Case> cases = {
      {State("Weibull", {2, 1, 0.5}, Diagonal({0.01, 0.04, 0.0025})),
       2,
       5,
       {5, MV, 0.632616, 0.331617, 0.826999}},
      {State("Normal", {2, 10, 1}, Diagonal({0.04, 0.25, 0.01})),
       3,
       15,
       {15, MV, 0.158655, 0.054346, 0.346090}},
      {FixtureWeibull(), 1.5, 50, {50, MV, 0.8984617339, 0.6739362693, 0.9713665885}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s.Distribution);
    Array<double> times = Array<double>::Of({c.t});
    Array<double> xnew = Array<double>::FromRows({{c.x}});
    Array<double> t;
    LdrSurvivalTable(c.s, *host, times, xnew, t);
    ASSERT_EQ(t.UBound(1), 1);
    ExpectRow(t, 1, c.row, 2e-6);
  }
}

// Every family: column 4 <= column 3 <= column 5; two settings x three times
// give six rows, settings outer; location-scale families accept negative
// times.
TEST(LdrTables, SurvivalRowsAndOrderOfBounds) {
  auto host = AttachHost();
  std::vector<double> V = {0.01, 0.002, 0.001, 0.002, 0.04, -0.01, 0.001, -0.01, 0.02};
  for (const char* d : {"Weibull", "Smallest Extreme Value", "Exponential", "Normal", "Lognormal",
                        "Logistic", "Loglogistic"}) {
    SCOPED_TRACE(d);
    std::string dist = d;
    bool log_time =
        dist == "Weibull" || dist == "Exponential" || dist == "Lognormal" || dist == "Loglogistic";
    // Log-time families get positive times only; the others include -1 to show they accept
    // negative times.
    Array<double> times = log_time ? Array<double>::Of({5, 20, 60}) : Array<double>::Of({-1, 3, 4});
    // Three coefficients use one predictor column, so the 9s are never read.
    Array<double> xnew = Array<double>::FromRows({{0.5, 9}, {2, 9}});  // column 2 is not read
    Array<double> t;
    LdrSurvivalTable(State(dist, {1.4, 3, 0.2}, V), *host, times, xnew, t);
    ASSERT_EQ(t.UBound(1), 6);
    for (long r = 1; r <= 6; ++r) {
      EXPECT_EQ(t(r, 1), times((r - 1) % 3 + 1));
      EXPECT_EQ(t(r, 2), MV);
      EXPECT_LE(t(r, 4), t(r, 3) + 1e-12);
      EXPECT_LE(t(r, 3), t(r, 5) + 1e-12);
    }
    // Rows 1 and 4 share the time 5 or -1 but use x = 0.5 and x = 2.
    EXPECT_NE(t(1, 3), t(4, 3));  // the settings differ
  }
}

TEST(LdrTables, TablesSkippedOrOfZerosOrFailing) {
  auto host = AttachHost();
  LdrFitState w = FixtureWeibull();
  Array<double> xnew = Array<double>::FromRows({{1}, {2}});
  Array<double> two = Array<double>::Of({10, 50});
  // Not dimensioned: left exactly as passed.
  Array<double> kept = Array<double>::Of({3});
  // An empty percent list, and in the next call an empty XAnew, skip the table and leave kept
  // untouched.
  LdrPercentileTable(w, *host, Array<double>(), xnew, kept);
  LdrSurvivalTable(w, *host, two, Array<double>(), kept);
  EXPECT_EQ(kept.Rank(), 1);
  EXPECT_EQ(kept(1), 3);
  // An unknown family: rows of zeros.
  LdrFitState g = w;
  // A family none of the branches recognise yields 2 settings x 2 values = 4 rows of zeros for
  // both tables.
  g.Distribution = "Gamma";
  Array<double> t;
  LdrPercentileTable(g, *host, two, xnew, t);
  EXPECT_EQ(t.UBound(1), 4);
  LdrSurvivalTable(g, *host, two, xnew, t);
  EXPECT_EQ(t.UBound(1), 4);
  for (long r = 1; r <= 4; ++r)
    for (long c = 1; c <= 5; ++c)
      EXPECT_EQ(t(r, c), 0);

  struct Case {
    const char* name;
    std::string dist;
    bool percentile;
    std::vector<double> values;
    int error;
  };
  // Percents or times outside a family's domain, with the error each must raise; the empty list
  // must fail with a subscript error rather than be skipped.
  const std::vector<Case> cases = {
      {"percent 0, Weibull", "Weibull", true, {0, 50}, err::kInvalidArgument},
      {"percent 100, Logistic", "Logistic", true, {100}, err::kDivisionByZero},
      {"percent 0, Normal", "Normal", true, {0}, err::kHostFunction},
      {"percent 0, Exponential", "Exponential", true, {0}, err::kInvalidArgument},
      {"time 0, Weibull", "Weibull", false, {0}, err::kInvalidArgument},
      {"time -1, Loglogistic", "Loglogistic", false, {-1}, err::kInvalidArgument},
      {"no rows", "Weibull", true, {}, err::kSubscript},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LdrFitState s = w;
    s.Distribution = c.dist;
    Array<double> v = Array<double>::From(c.values), out;
    EXPECT_EQ(ErrorOf([&] {
                if (c.percentile)
                  LdrPercentileTable(s, *host, v, xnew, out);
                else
                  LdrSurvivalTable(s, *host, v, xnew, out);
              }),
              c.error);
    // Only the first cell was written before the error, so row 2, column 1 still holds its initial
    // zero.
    if (!c.values.empty()) {
      // The table was allocated and its first cell written before the failure.
      EXPECT_EQ(out(1, 1), c.values[0]);
      EXPECT_EQ(out(2, 1), 0);
    }
  }
  // Too few columns in XAnew for the model.
  Array<double> narrow = Array<double>::FromRows({{1}});
  // Four coefficients need three predictor columns, but narrow has only one, so reading them fails
  // with a subscript error.
  LdrFitState four = State("Normal", {1, 2, 3, 4}, Diagonal({1, 1, 1, 1}));
  EXPECT_EQ(ErrorOf([&] { LdrSurvivalTable(four, *host, two, narrow, t); }), err::kSubscript);
}

}  // namespace
}  // namespace kovex
