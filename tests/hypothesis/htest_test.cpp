/*
 * Tests the yHTest one-sample z and t, two-sample t, paired t, one-proportion and two-proportion
 * tests against reference values, cell by cell in the one-based output arrays. Each test passes
 * data, the hypothesised value, the confidence level and the alternative string, then checks
 * UBound and chosen cells through ExpectCells. Cells expected to be M must match exactly; all
 * other cells are compared within a tolerance. The failure test checks the error code of each bad
 * call and that the output arrays keep their earlier contents.
 */
#include "hypothesis/yHTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
// M is what the methods write into a cell they cannot compute, so ExpectCells compares it with
// EXPECT_EQ rather than with a tolerance.
constexpr double M = MissingValue;

// Student's sleep data: extra hours of sleep under drug 1 and drug 2.
const std::vector<double> kDrug1 = {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0};
// kDrug2 sums to 23.3, giving the mean 2.33 seen in the t and paired checks; drug 2 minus drug 1
// gives differences whose first value is 1.2 and whose mean is 1.58.
const std::vector<double> kDrug2 = {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};
// The two samples differ in size (6 and 7), so the pooled two-sample test has 6 + 7 - 2 = 11
// degrees of freedom.
const std::vector<double> kX = {5.1, 4.9, 5.6, 5.8, 6.0, 5.5};
const std::vector<double> kY = {4.8, 4.7, 5.0, 5.2, 4.9, 5.3, 5.1};

Array<double> Col(const std::vector<double>& v) {
  return Array<double>::From(v);
}

// Expects cells first.. of got to equal want (1e-9); M must match exactly.
void ExpectCells(const Array<double>& got, long first, const std::vector<double>& want,
                 double tol = 1e-9) {
  // want[k] is compared with got(first + k), so want[0] lines up with cell first.
  for (size_t k = 0; k < want.size(); ++k) {
    long i = first + static_cast<long>(k);
    if (want[k] == M)
      EXPECT_EQ(got(i), M) << "cell " << i;
    else
      EXPECT_NEAR(got(i), want[k], tol) << "cell " << i;
  }
}

// One yHTest is reused for every call in a test; results come back only through the output arrays.
class HTest : public ::testing::Test {
 protected:
  yHTest h;
};

// Expected values: htest_ref.R (R's t.test; a bound R gives as -Inf or Inf
// is the cell a one-sided test leaves at 0).
TEST_F(HTest, OneTAgreesWithR) {
  struct Case {
    std::vector<double> dy;
    double mu, cl;
    const char* type;
    // Cells 1 to 3 echo mu, the level and the sample size, as the loop checks; a one-sided test
    // leaves the missing bound at 0.
    std::vector<double> cells4to10;  // mean, SD, SE, lower, upper, t, p
  } cases[] = {
      {kDrug2,
       0,
       0.95,
       "Not equals",
       {2.33, 2.0022487357968290, 0.6331666447310692, 0.8976775393767055, 3.7623224606232943,
        3.6799158947951889, 0.0050761326497724}},
      {kDrug2,
       2,
       0.90,
       "Less than",
       {2.33, 2.0022487357968290, 0.6331666447310692, 0, 3.20568766585723974, 0.52118980484223720,
        0.69259261345612644}},
      {kDrug2,
       2,
       0.99,
       "Greater than",
       {2.33, 2.0022487357968290, 0.6331666447310692, 0.54355961569441935, 0, 0.52118980484223720,
        0.30740738654387356}},
      {kX,
       5,
       0.80,
       "Not equals",
       {5.483333333333333, 0.416733328000853109, 0.170130668735664597, 5.232240193130524020,
        5.734426473536142765, 2.840953585413210192, 0.036205903240441165}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Array<double> dy = Col(c.dy), out;
    h.OneTOutput(dy, c.mu, c.cl, c.type, out);
    // out starts empty and each call sizes it to ten cells.
    ASSERT_EQ(out.UBound(), 10);
    ExpectCells(out, 1, {c.mu, c.cl, static_cast<double>(c.dy.size())});
    ExpectCells(out, 4, c.cells4to10);
  }
}

TEST_F(HTest, TwoTAgreesWithR) {
  struct Case {
    std::vector<double> a, b;
    double mu, cl;
    const char* type;
    bool pooled;
    // Cells 1 and 5 hold the two sample sizes, cell 9 is cell 2 minus cell 6, and cell 16 echoes
    // the level; the pooled df is 6 + 7 - 2 = 11 or 10 + 10 - 2 = 18.
    std::vector<double> cells10to15;  // lower, upper, mu, df, t, p
  } cases[] = {
      {kX,
       kY,
       0,
       0.95,
       "Not equals",
       true,
       {0.087691879997544783, 0.878974786669121988, 0, 11, 2.688822126890269004,
        0.021073443623310685}},
      {kDrug2,
       kDrug1,
       1,
       0.95,
       "Greater than",
       true,
       {0.10762216830039772, 0, 1, 18, 0.68308342477365491, 0.25162611483174041}},
      {kDrug2,
       kDrug1,
       0,
       0.90,
       "Less than",
       true,
       {0, 2.70962299960101083, 0, 18, 1.86081346748685283, 0.96040664289203093}},
      // Welch: Satterthwaite df 7.248 is rounded down to 7.
      {kX,
       kY,
       0,
       0.95,
       "Not equals",
       false,
       {0.037107302378386720, 0.929559364288280010, 0, 7, 2.561261876984878505,
        0.037482543428132162}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Array<double> a = Col(c.a), b = Col(c.b), out;
    h.TwoTOutput(a, b, c.mu, c.cl, c.type, c.pooled, out);
    ASSERT_EQ(out.UBound(), 16);
    ExpectCells(out, 10, c.cells10to15);
    EXPECT_EQ(out(1), static_cast<double>(c.a.size()));
    EXPECT_EQ(out(5), static_cast<double>(c.b.size()));
    // This checks that the estimate is the difference of the two stored cells, whatever they hold.
    EXPECT_NEAR(out(9), out(2) - out(6), 1e-12);
    EXPECT_EQ(out(16), c.cl);
  }
}

TEST_F(HTest, PairedTAgreesWithR) {
  Array<double> a = Col(kDrug2), b = Col(kDrug1), out, diff;
  // The differences are a minus b, so diff(1) = 1.9 - 0.7 = 1.2.
  h.PairedTOutput(a, b, 0, 0.95, "Not equals", out, diff);
  ASSERT_EQ(out.UBound(), 19);
  // Cells 9 to 19 describe the differences: n 10, mean 1.58, SD, SE = SD / sqrt(10), the bounds,
  // mu, df 9, t, p and the level; cells 1, 2 and 5, 6 give the size and mean of each sample.
  ExpectCells(
      out, 9,
      {10, 1.58, 1.2299954832798732, 1.2299954832798732 / std::sqrt(10.0), 0.7001142367230175,
       2.4598857632769824, 0, 9, 4.0621276833820366, 0.0028328901973843, 0.95});
  ExpectCells(out, 1, {10, 2.33});
  ExpectCells(out, 5, {10, 0.75});
  ASSERT_EQ(diff.UBound(), 10);
  EXPECT_NEAR(diff(1), 1.2, 1e-12);

  h.PairedTOutput(a, b, 1, 0.95, "Less than", out, diff);
  // With "Less than" the lower bound cell 13 is 0, and the upper bound, mu 1, df 9, t and p
  // follow.
  ExpectCells(out, 13, {0, 2.29300526702928353, 1, 9, 1.49116079516555788, 0.91494411455128866});
}

TEST_F(HTest, PairedTWithConstantDifferenceReportsMissing) {
  // b is a plus 3, so every difference is exactly -3 up to decimal rounding, and the SD of the
  // differences is 0.
  Array<double> a = Col(kX), b = Col(kX), out, diff;
  for (double& v : b)
    v += 3;
  h.PairedTOutput(a, b, 0, 0.95, "Not equals", out, diff);
  // Bounds, t and p cannot be formed and become M, while mu, df = 6 - 1 = 5 and the level are
  // still written.
  ExpectCells(out, 13, {M, M, 0, 5, M, M, 0.95});
  EXPECT_NEAR(out(10), -3, 1e-12);
  EXPECT_NEAR(out(11), 0, 1e-12);  // rounding of the decimal data only
  ASSERT_EQ(diff.UBound(), 6);
  for (double d : diff)
    EXPECT_NEAR(d, -3, 1e-12);
}

TEST_F(HTest, OneZAgreesWithR) {
  struct Case {
    std::vector<double> dy;
    double sigma, mu, cl;
    const char* type;
    // Cells 1 to 4 echo sigma, mu, the level and n; SE is sigma / sqrt(n) = 1 / sqrt(5) = 0.4472,
    // and z = (3 - 2) / 0.4472 = 2.236.
    std::vector<double> cells7to11;  // SE, lower, upper, z, p
  } cases[] = {
      {{1, 2, 3, 4, 5},
       1,
       2,
       0.95,
       "Not equals",
       {0.447213595499957928, 2.123477459423418701, 3.876522540576581299, 2.236067977499789805,
        0.025347318677468259}},
      {{1, 2, 3, 4, 5},
       1,
       2,
       0.95,
       "Less than",
       {0.447213595499957928, 0, 3.73560090458011418, 2.236067977499789805, 0.98732634066126590}},
      // Below 0.5 the one-sided bound lies on the other side of the mean.
      {{1, 2, 3, 4, 5},
       1,
       2,
       0.30,
       "Less than",
       {0.447213595499957928, 0, 2.76548096122981590, 2.236067977499789805, 0.98732634066126590}},
      {kDrug2,
       2,
       1,
       0.90,
       "Greater than",
       {0.632455532033675882, 1.519475622784899338, 0, 2.102914644011972367, 0.017736615749211038}},
  };
  // The 0.30 case uses a normal quantile of about -0.5244, so the upper bound is 3 - 0.5244 *
  // 0.4472, about 2.765.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cl);
    Array<double> dy = Col(c.dy), out;
    h.OneZOutput(dy, c.sigma, c.mu, c.cl, c.type, out);
    ASSERT_EQ(out.UBound(), 11);
    ExpectCells(out, 1, {c.sigma, c.mu, c.cl, static_cast<double>(c.dy.size())});
    ExpectCells(out, 7, c.cells7to11);
  }
}

TEST_F(HTest, ConventionsOfTheAlternativeAndTheLevel) {
  Array<double> dy = Col({1, 2, 3, 4, 5}), out;
  // An unknown alternative still gives the statistic, but no p-value or bound.
  for (const char* type : {"less than", "", "Not Equals"}) {
    h.OneZOutput(dy, 1, 2, 0.95, type, out);
    EXPECT_NEAR(out(10), 2.236067977499789805, 1e-12) << type;
    // A tolerance of 0 requires both bound cells to be exactly 0.
    ExpectCells(out, 8, {0, 0}, 0);
    EXPECT_EQ(out(11), 0) << type;
  }
  // A statistic of exactly 0: one-sided p 0.5, two-sided 1.
  const std::pair<const char*, double> at_zero[] = {
      {"Less than", 0.5}, {"Greater than", 0.5}, {"Not equals", 1}};
  for (auto [type, p] : at_zero) {
    // mu 3 equals the sample mean, so t (cell 9) and z are exactly 0.
    h.OneTOutput(dy, 3, 0.95, type, out);
    EXPECT_EQ(out(9), 0);
    EXPECT_NEAR(out(10), p, 1e-12) << type;
    h.OneZOutput(dy, 1, 3, 0.95, type, out);
    EXPECT_NEAR(out(11), p, 1e-12) << type;
  }
  // At level 0.5 the one-sided bound is the estimate itself.
  h.OneTOutput(dy, 2, 0.5, "Greater than", out);
  // At level 0.5 the quantile is 0. Cell 7 is the t-test lower bound, the one that "Greater than"
  // fills, and cell 9 is the z-test upper bound.
  EXPECT_NEAR(out(7), 3, 1e-12);
  h.OneZOutput(dy, 1, 2, 0.5, "Less than", out);
  EXPECT_NEAR(out(9), 3, 1e-12);
}

TEST_F(HTest, FailuresLeaveTheResultUnchanged) {
  const Array<double> before = Col({-7, -8});
  Array<double> out = before, diff = before;
  // Each call below changes a single input to an invalid value: a sample of one value, a level of
  // 0 or 1, sigma 0, an empty sample, paired samples of unequal length, a count of 0, p0 of 0, or
  // more successes than trials.
  Array<double> one = Col({4}), five = Col({1, 2, 3, 4, 5}), three = Col({1, 2, 3}), none;

  EXPECT_EQ(ErrorOf([&] { h.OneTOutput(one, 3, 0.95, "Not equals", out); }), 11);
  EXPECT_EQ(ErrorOf([&] { h.OneTOutput(five, 3, 0, "Not equals", out); }), 1004);
  EXPECT_EQ(ErrorOf([&] { h.OneTOutput(five, 3, 1, "Not equals", out); }), 1004);
  EXPECT_EQ(ErrorOf([&] { h.OneZOutput(five, 0, 2, 0.95, "Not equals", out); }), 11);
  EXPECT_EQ(ErrorOf([&] { h.OneZOutput(five, 1, 2, 1, "Not equals", out); }), 1004);
  EXPECT_EQ(ErrorOf([&] { h.OneZOutput(none, 1, 2, 0.95, "Not equals", out); }), 9);
  // For a one-value first sample only a nonzero code is required.
  EXPECT_NE(ErrorOf([&] { h.TwoTOutput(one, five, 0, 0.95, "Not equals", false, out); }), 0);
  EXPECT_EQ(ErrorOf([&] { h.PairedTOutput(five, three, 0, 0.95, "Not equals", out, diff); }), 9);
  EXPECT_EQ(ErrorOf([&] { h.TwoPOutput(3, 10, 1, 0, 0, 0.95, "Not equals", out); }), 11);
  EXPECT_EQ(ErrorOf([&] { h.OnePOutput(3, 0, 0.5, 0.95, "Not equals", out); }), 11);
  EXPECT_EQ(ErrorOf([&] { h.OnePOutput(3, 10, 0, 0.95, "Not equals", out); }), 11);
  EXPECT_EQ(ErrorOf([&] { h.OnePOutput(12, 10, 0.5, 0.95, "Not equals", out); }), 5);
  // After every failed call, both arrays still hold the -7, -8 they started with.
  EXPECT_EQ(out, before);
  EXPECT_EQ(diff, before);
}

TEST_F(HTest, OnePAgreesWithR) {
  struct Case {
    double dx, dn, p0, cl;
    const char* type;
    // Cells 1 to 4 echo p0, the level, x and n. z uses p0: (0.74 - 0.6) / sqrt(0.6 * 0.4 / 50) =
    // 2.0207. The interval uses p^: 0.74 - 1.96 * sqrt(0.74 * 0.26 / 50) = 0.6184.
    std::vector<double> cells5to9;  // p^, lower, upper, z, p
  } cases[] = {
      {37,
       50,
       0.6,
       0.95,
       "Not equals",
       {0.74, 0.618419024752920432, 0.861580975247079550, 2.020725942163690281,
        0.043308142810791969}},
      // The lower bound 0.02 - 1.96 SE is negative and is clamped to 0.
      {1,
       50,
       0.05,
       0.95,
       "Not equals",
       {0.02, 0, 0.058805307081790964, -0.973328526784575265, 0.330390048848794304}},
      {37,
       50,
       0.6,
       0.90,
       "Less than",
       {0.74, 0, 0.81949752668791964, 2.02072594216369028, 0.97834592859460401}},
      // p^ = 0: no interval around it, z and p as usual.
      {0, 20, 0.1, 0.95, "Not equals", {0, M, M, -1.49071198499985980, 0.13603712811414365}},
      {0, 20, 0.1, 0.95, "Greater than", {0, M, 0, -1.49071198499985980, 1 - 0.0680185640570718}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Array<double> out;
    h.OnePOutput(c.dx, c.dn, c.p0, c.cl, c.type, out);
    ASSERT_EQ(out.UBound(), 9);
    ExpectCells(out, 1, {c.p0, c.cl, c.dx, c.dn});
    ExpectCells(out, 5, c.cells5to9);
  }
}

TEST_F(HTest, TwoPAgreesWithR) {
  struct Case {
    double dx1, dn1, dx2, dn2, d0, cl;
    const char* type;
    // Cells 1 to 6 echo d0, the level, x1, x2, n1 and n2; p1 = 45 / 60 = 0.75 and p2 = 30 / 55.
    std::vector<double> cells7to13;  // p1, p2, D, lower, upper, z, p
  } cases[] = {
      {45,
       60,
       30,
       55,
       0,
       0.95,
       "Not equals",
       {0.75, 0.545454545454545414, 0.204545454545454586, 0.033310446358116835,
        0.375780462732792309, 2.341236925523217494, 0.019219965883193777}},
      // The hypothesised difference moves z only; the bounds stay around D.
      {45,
       60,
       30,
       55,
       0.1,
       0.95,
       "Greater than",
       {0.75, 0.545454545454545414, 0.204545454545454586, 0.060840505628189656, 0,
        1.196632206378533514, 0.115724970799942040}},
      // Upper bound clamped to 1.
      {19,
       20,
       1,
       20,
       0,
       0.99,
       "Not equals",
       {0.95, 0.05, 0.9, 0.72247321651409668, 1, 13.058572501980207}},
      // Both proportions at the edge: no standard error.
      {20, 20, 0, 20, 0, 0.95, "Not equals", {1, 0, 1, M, M, M, M}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx1);
    Array<double> out;
    h.TwoPOutput(c.dx1, c.dn1, c.dx2, c.dn2, c.d0, c.cl, c.type, out);
    ASSERT_EQ(out.UBound(), 13);
    ExpectCells(out, 1, {c.d0, c.cl, c.dx1, c.dx2, c.dn1, c.dn2});
    ExpectCells(out, 7, c.cells7to13, 1e-9);
  }
}

}  // namespace
}  // namespace kovex
