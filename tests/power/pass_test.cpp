// Power and sample size. Expected numbers: pass_ref.R (R's pt/pf with ncp,
// power.t.test, power.prop.test and power.anova.test, and the closed normal
// formulas with the same critical values).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "power/noncentral_far.h"
#include "power/yPASS.h"
#include "power/yPASS_seam.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double kMiss = MissingValue;
using Rows = std::vector<std::vector<double>>;

// The rows of a result, for comparison.
Rows RowsOf(const Array<double>& r) {
  Rows out;
  for (long i = 1; i <= r.UBound(1); ++i) {
    out.emplace_back();
    for (long j = 1; j <= r.UBound(2); ++j)
      out.back().push_back(r(i, j));
  }
  return out;
}

void ExpectRow(const Array<double>& r, long row, std::vector<double> want, double tol,
               const std::string& what = "") {
  ASSERT_EQ(r.UBound(2), static_cast<long>(want.size())) << what;
  for (size_t j = 0; j < want.size(); ++j)
    EXPECT_NEAR(r(row, static_cast<long>(j) + 1), want[j], tol) << what << " column " << j + 1;
}

void ExpectInvalid(const Array<double>& r, long row) {
  for (long j = 1; j <= r.UBound(2); ++j)
    EXPECT_EQ(r(row, j), kMiss) << "row " << row << " column " << j;
}

// A pre-filled result that a failing call must leave alone.
Array<double> Prefilled() {
  return Array<double>::FromRows({{7, 7}});
}

// The z, t and proportion methods share one signature; ANOVA has k in place
// of TestType.
using Method = void (yPASS::*)(std::string, std::string, std::string, std::string, double,
                               std::string, double, Array<double>&);
const Method kMethods[] = {&yPASS::PASSOneZOutput, &yPASS::PASSOneTOutput, &yPASS::PASSTwoTOutput,
                           &yPASS::PASSOnePOutput, &yPASS::PASSTwoPOutput};

// ---------------------------------------------------------------- the grid

TEST(PassGrid, ListsNestAndCopyTheirValues) {
  yPASS pass;
  Array<double> r;
  // SSize is not read for a sample size, whatever it holds.
  pass.PASSOneZOutput("1", "not a number", "0.5,1", "0.8, 0.9,0.95", 1, "Not equals", 0.05, r);
  const double want[6][4] = {{0.5, 32, 0.8, 0.8074296},  {0.5, 43, 0.9, 0.9063745},
                             {0.5, 52, 0.95, 0.9500756}, {1, 8, 0.8, 0.8074296},
                             {1, 11, 0.9, 0.9125555},    {1, 13, 0.95, 0.9500756}};
  ASSERT_EQ(r.UBound(1), 6);
  for (long i = 1; i <= 6; ++i)
    ExpectRow(r, i, {want[i - 1][0], want[i - 1][1], want[i - 1][2], want[i - 1][3]}, 5e-8);
  // Power nests the differences outside the sizes; a repeated value repeats its row.
  pass.PASSOneZOutput("3", " 10 ,10", "-1", "x", 1, "Less than", 0.05, r);
  EXPECT_EQ(RowsOf(r), (Rows{{-1, 10, r(1, 3)}, {-1, 10, r(1, 3)}}));
}

TEST(PassGrid, AnUnreadableListFailsAndLeavesTheResult) {
  yPASS pass;
  for (const char* list : {"10,,20", "10,", "", "1;2", "0.8,abc"}) {
    Array<double> r = Prefilled();
    EXPECT_EQ(ErrorOf([&] { pass.PASSOneZOutput("1", "", "1", list, 1, "Not equals", 0.05, r); }),
              13)
        << list;
    EXPECT_EQ(r, Prefilled()) << list;
  }
}

TEST(PassGrid, AnUnknownObjectiveMakesNoRows) {
  yPASS pass;
  for (const char* obj : {"4", "", " 1", "1 "}) {
    for (Method m : kMethods) {
      Array<double> r = Prefilled();
      (pass.*m)(obj, "", "", "", 0.5, "Not equals", 0.05, r);
      EXPECT_FALSE(r.IsDimmed()) << obj;
    }
    Array<double> r = Prefilled();
    pass.PASSOneANOVAOutput(obj, "", "", "", 1, 0.05, 3, r);
    EXPECT_FALSE(r.IsDimmed()) << obj;
  }
}

TEST(PassGrid, RegisteredInSlotOrder) {
  const ClassInfo* info = TypeLibrary::Get().FindClass("yPASS");
  ASSERT_NE(info, nullptr);
  const char* names[] = {"PASSOneZOutput", "PASSOneTOutput", "PASSTwoTOutput",
                         "PASSOnePOutput", "PASSTwoPOutput", "PASSOneANOVAOutput"};
  ASSERT_EQ(info->methods.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(info->methods[i].name, names[i]);
    EXPECT_EQ(info->methods[i].dispid, 0x60030002 + i);
    EXPECT_EQ(info->methods[i].params.size(), 8u);
  }
  using json = nlohmann::ordered_json;
  CallOutcome out = CallJson("kovex.yPASS", "PASSTwoPOutput",
                             json{{"obj", "3"},
                                  {"SSize", "100"},
                                  {"aP", "0.65"},
                                  {"Power", ""},
                                  {"dHp", 0.5},
                                  {"TestType", "Not equals"},
                                  {"dSLevel", 0.05}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_NEAR(out.response["args"]["PASSTwoPValue"][0][2].get<double>(), 0.5744855, 5e-8);
}

// ---------------------------------------------------------------- z

TEST(PassOneZ, DifferenceAndPower) {
  yPASS pass;
  Array<double> r;
  pass.PASSOneZOutput("2", "10", "", "0.8", 1, "Not equals", 0.05, r);
  ExpectRow(r, 1, {10, 0.8, 0.8859390}, 5e-8);
  pass.PASSOneZOutput("2", "10", "", "0.8, 0.05", 1, "Less than", 0.05, r);
  ExpectRow(r, 1, {10, 0.8, -0.7862924}, 5e-8);
  ExpectInvalid(r, 2);
  // n = 0 gives the power NormSDist(-za): alpha for a one-sided test.
  pass.PASSOneZOutput("3", "0", "0, -1", "", 1, "Less than", 0.05, r);
  ExpectRow(r, 1, {0, 0, 0.05}, 1e-12);
  ExpectRow(r, 2, {-1, 0, 0.05}, 1e-12);
  pass.PASSOneZOutput("3", "0", "1", "", 1, "Less than", 0.05, r);
  ExpectInvalid(r, 1);
  // A tiny requirement still asks for 2.
  pass.PASSOneZOutput("1", "", "100", "0.06", 1, "Greater than", 0.05, r);
  EXPECT_EQ(r(1, 2), 2);
  // The critical value comes first: a bad alpha fails even without rows.
  Array<double> pre = Prefilled();
  EXPECT_EQ(ErrorOf([&] { pass.PASSOneZOutput("4", "", "", "", 1, "Not equals", 2, pre); }), 1004);
  EXPECT_EQ(pre, Prefilled());
}

// ---------------------------------------------------------------- noncentral t

TEST(PassNonCentralT, AgreesWithR) {
  yPASS pass;
  struct Case {
    double t, df, delta, want;
  } cases[] = {{2.2, 9, 0, 0.9723297136},
               {-2.2, 9, 0, 0.0276702864},
               {0, 5, 1.3, 0.0968004846},
               {2, 10, 1, 0.8076115626},
               {-1.5, 8, 0.7, 0.0213451648},
               {-2, 12, -1.3, 0.2710293073},
               {0, 7, 0, 0.5},
               {-0.5, 4, 1e-12, 0.3216649816}};
  for (const Case& c : cases)
    EXPECT_NEAR(yPASSProbe::NonCentralTCdf(pass, c.t, c.df, c.delta), c.want, 1e-8)
        << c.t << " " << c.df << " " << c.delta;
  // Both beta complements at the start index vanish. With delta > 0 the
  // upper tail lies in the terms above it, which the series sums (it was
  // taken as 0: 1.06e-9 at t 20, df 100, delta 10); with delta <= 0 it is
  // below the central tail, and the ends stand (t_power_tails_ref.R).
  EXPECT_NEAR(yPASSProbe::NonCentralTCdf(pass, 100, 10, 0.5), 1 - 5.8171337062162567e-16, 1e-16);
  EXPECT_NEAR(yPASSProbe::NonCentralTCdf(pass, -100, 10, -0.5), 5.8171337062162567e-16, 1e-20);
  EXPECT_NEAR(1 - yPASSProbe::NonCentralTCdf(pass, 20, 100, 10), 1.0563924938622161e-09, 1e-15);
  EXPECT_EQ(yPASSProbe::NonCentralTCdf(pass, 100, 10, -0.5), 1.0);
  EXPECT_EQ(yPASSProbe::NonCentralTCdf(pass, -100, 10, 0.5), 0.0);
  // Steps that fail are skipped, never the call: df 0 saturates, and a
  // central value the host refuses leaves 0.
  EXPECT_EQ(yPASSProbe::NonCentralTCdf(pass, 2, 0, 1), 1.0);
  EXPECT_EQ(yPASSProbe::NonCentralTCdf(pass, 2, 0, 0), 0.0);
}

// Beyond the series' reach the tails come from their integrals, which are
// exact for any noncentrality (R's pt and pf where R is exact).
TEST(PassNonCentral, IntegralsBeyondTheSeries) {
  struct TCase {
    double t, df, delta, upper;
  } tcases[] = {{35, 20, 37, 0.675420336155}, {30, 5, 37, 0.819403093087}};
  for (const TCase& c : tcases)
    EXPECT_NEAR(NonCentralTUpperFar(c.t, c.df, c.delta), c.upper, 1e-9) << c.t << " " << c.df;
  struct FCase {
    double f, df1, df2, lambda, lower;
  } fcases[] = {{3, 2, 297, 10, 0.185754874143},
                {30, 2, 20, 50, 0.6222570159},
                {1000, 3, 50, 2800, 0.605084154208},
                {4000, 1, 50, 5000, 0.113150897545}};
  for (const FCase& c : fcases)
    EXPECT_NEAR(NonCentralFLowerFar(c.f, c.df1, c.df2, c.lambda), c.lower, 1e-9) << c.lambda;

  // Past the reach: at t = delta the t tail tends to P(chi2(df) >= df), and
  // at f = lambda / df1 the F tail to P(chi2(df2) >= df2), both within
  // O(1 / noncentrality) (R: pchisq(99, 99), pchisq(297, 297), upper tails).
  yPASS pass;
  const double above = std::sqrt(2 * kSeriesReach) + 100;
  EXPECT_NEAR(yPASSProbe::NonCentralTCdf(pass, above, 99, above), 0.4810969124, 1e-8);
  EXPECT_NEAR(yPASSProbe::NonCentralTCdf(pass, -above, 99, -above), 1 - 0.4810969124, 1e-8);
  EXPECT_EQ(yPASSProbe::NonCentralTCdf(pass, 1.98, 99, above), 0.0);
  EXPECT_EQ(yPASSProbe::NonCentralTCdf(pass, -1.98, 99, -above), 1.0);
  EXPECT_EQ(yPASSProbe::NonCentralTCdf(pass, 1.98, 99, 1e200), 0.0);
  const double lambda = 2 * kSeriesReach + 1e6;
  EXPECT_NEAR(yPASSProbe::NonCentralFCdf(pass, lambda / 2, 2, 297, lambda), 0.4890870645, 1e-8);
  EXPECT_EQ(yPASSProbe::NonCentralFCdf(pass, 3, 2, 297, 1e12), 0.0);
}

// A large standard deviation: the difference searches answer as R's
// power.t.test and power.anova.test (n 100, power 0.8), and the answers
// scale with the unit of the data.
TEST(PassDifference, LargeStandardDeviations) {
  yPASS pass;
  struct Case {
    const char* what;
    std::function<double(double sigma)> D;
    double want;  // at sigma 10000
  } cases[] = {
      {"one-sample t",
       [&](double sigma) {
         Array<double> r;
         pass.PASSOneTOutput("2", "100", "", "0.8", sigma, "Not equals", 0.05, r);
         return r(1, 3);
       },
       2829.12978425},
      {"two-sample t",
       [&](double sigma) {
         Array<double> r;
         pass.PASSTwoTOutput("2", "100", "", "0.8", sigma, "Not equals", 0.05, r);
         return r(1, 3);
       },
       3981.3862536},
      {"one-way ANOVA, 3 levels",
       [&](double sigma) {
         Array<double> r;
         pass.PASSOneANOVAOutput("2", "100", "", "0.8", sigma, 0.05, 3, r);
         return r(1, 4);
       },
       4411.92391532},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.D(10000) / c.want, 1, 1e-5) << c.what;
    EXPECT_NEAR(c.D(10) / (c.want / 1000), 1, 1e-5) << c.what;
    // Within the search's own stopping rule (the power within 1e-5).
    for (double sigma : {5000.0, 7000.0, 1e6})
      EXPECT_NEAR(c.D(sigma) / (c.want * sigma / 10000), 1, 2e-5) << c.what << " " << sigma;
  }
  // Power at d / sigma 3000 and n 1000: certain.
  Array<double> r;
  pass.PASSOneTOutput("3", "1000", "3000, 1000", "", 1, "Not equals", 0.05, r);
  EXPECT_EQ(r(1, 3), 1.0);
  EXPECT_EQ(r(2, 3), 1.0);
}

// ---------------------------------------------------------------- one-sample t

TEST(PassOneT, SampleSizeSearch) {
  yPASS pass;
  std::vector<double> sizes;
  yPASSProbe::TraceSizes(pass, &sizes);
  Array<double> r;
  pass.PASSOneTOutput("1", "", "1", "0.8", 1, "Not equals", 0.05, r);
  EXPECT_EQ(sizes, (std::vector<double>{2, 3, 5, 9, 17, 9, 10}));
  ExpectRow(r, 1, {1, 10, 0.8, 0.8030968}, 5e-8);

  sizes.clear();
  pass.PASSOneTOutput("1", "", "0.5", "0.9", 1, "Greater than", 0.05, r);
  EXPECT_EQ(sizes.size(), 15u);
  ExpectRow(r, 1, {0.5, 36, 0.9, 0.9025745}, 5e-8);
  Array<double> less;
  pass.PASSOneTOutput("1", "", "-0.5", "0.9", 1, "Less than", 0.05, less);
  ExpectRow(less, 1, {-0.5, 36, 0.9, r(1, 4)}, 1e-15);

  // Reached at the start: 2, evaluated once.
  sizes.clear();
  pass.PASSOneTOutput("1", "", "10", "0.5", 1, "Not equals", 0.05, r);
  EXPECT_EQ(sizes, std::vector<double>{2});
  EXPECT_EQ(r(1, 2), 2);
  yPASSProbe::TraceSizes(pass, nullptr);
}

TEST(PassOneT, DifferenceSearch) {
  yPASS pass;
  Array<double> r;
  pass.PASSOneTOutput("2", "10", "", "0.8", 1, "Not equals", 0.05, r);
  EXPECT_EQ(RowsOf(r), (Rows{{10, 0.8, 0.996002197265625}}));
  pass.PASSOneTOutput("2", "20", "", "0.9", 2, "Greater than", 0.05, r);
  EXPECT_EQ(RowsOf(r), (Rows{{20, 0.9, 1.358306884765625}}));
  pass.PASSOneTOutput("2", "20", "", "0.9", 2, "Less than", 0.05, r);
  EXPECT_EQ(RowsOf(r), (Rows{{20, 0.9, -1.358306884765625}}));
}

TEST(PassOneT, PowerRows) {
  yPASS pass;
  Array<double> r;
  // d = 0 gives alpha; a wrong-signed d is invalid; an unknown TestType writes no power.
  pass.PASSOneTOutput("3", "10", "0, 1", "", 1, "Less than", 0.05, r);
  EXPECT_NEAR(r(1, 3), 0.05, 1e-9);
  ExpectInvalid(r, 2);
  pass.PASSOneTOutput("3", "1,10", "1", "", 1, "less", 0.05, r);
  EXPECT_EQ(RowsOf(r), (Rows{{1, 1, 0}, {1, 10, 0}}));
  // A size below 2 has no critical value.
  Array<double> pre = Prefilled();
  EXPECT_EQ(ErrorOf([&] { pass.PASSOneTOutput("3", "1", "1", "", 1, "Not equals", 0.05, pre); }),
            1004);
  EXPECT_EQ(pre, Prefilled());
}

// Rows that cannot be answered are invalid and the call goes on.
TEST(PassOneT, UnanswerableRowsAreInvalid) {
  yPASS pass;
  Array<double> r;
  // The last power was 1, an invalid row until a power of 1 or more came to
  // fail the call as its quantile would (PowersOfOneOrMoreFailTheCall).
  pass.PASSOneTOutput("1", "", "0, 1", "0.8, 0.04", 1, "Not equals", 0.05, r);
  ASSERT_EQ(r.UBound(1), 4);
  ExpectInvalid(r, 1);
  ExpectInvalid(r, 2);
  ExpectRow(r, 3, {1, 10, 0.8, 0.8030968}, 5e-8);
  ExpectInvalid(r, 4);
  // An unrecognised TestType has no power to search with.
  for (const char* obj : {"1", "2"}) {
    pass.PASSOneTOutput(obj, "10", "1", "0.8", 1, "greater than", 0.05, r);
    ExpectInvalid(r, 1);
  }
  // The difference search passes over one failing trial, not the next.
  Array<double> pre = Prefilled();
  EXPECT_EQ(ErrorOf([&] { pass.PASSOneTOutput("2", "10", "", "0.8", 0, "Not equals", 0.05, pre); }),
            6);
  EXPECT_EQ(pre, Prefilled());
}

// ---------------------------------------------------------------- two-sample t

TEST(PassTwoT, SearchesAndPower) {
  yPASS pass;
  std::vector<double> sizes;
  yPASSProbe::TraceSizes(pass, &sizes);
  Array<double> r;
  pass.PASSTwoTOutput("1", "", "1.7", "0.8", 1, "Not equals", 0.05, r);
  EXPECT_EQ(sizes, (std::vector<double>{2, 3, 5, 9, 5, 6, 8, 6, 7}));
  ExpectRow(r, 1, {1.7, 7, 0.8, 0.8309851}, 5e-8);
  sizes.clear();
  pass.PASSTwoTOutput("1", "", "0.4", "0.8", 1, "Not equals", 0.05, r);
  EXPECT_EQ(sizes.size(), 21u);
  ExpectRow(r, 1, {0.4, 100, 0.8, 0.8036475}, 5e-8);
  yPASSProbe::TraceSizes(pass, nullptr);

  // A one-sided alpha above one half uses 2 (1 - alpha).
  Array<double> a6, a4;
  pass.PASSTwoTOutput("3", "10", "0.5", "", 1, "Greater than", 0.6, a6);
  pass.PASSTwoTOutput("3", "10", "0.5", "", 1, "Greater than", 0.4, a4);
  EXPECT_EQ(a6, a4);
  EXPECT_NEAR(a4(1, 3), 0.8061167, 5e-8);
  // d = 0: both tails beyond the critical values, alpha.
  pass.PASSTwoTOutput("3", "10", "0", "", 1, "Not equals", 0.05, r);
  EXPECT_NEAR(r(1, 3), 0.05, 1e-9);

  // Difference: found within 1e-5 of the target, negative for "Less than",
  // invalid for p <= alpha.
  pass.PASSTwoTOutput("2", "20", "", "0.8, 0.01", 1, "Less than", 0.05, r);
  EXPECT_LT(r(1, 3), 0);
  Array<double> check;
  pass.PASSTwoTOutput("3", "20", std::to_string(r(1, 3)), "", 1, "Less than", 0.05, check);
  EXPECT_NEAR(check(1, 3), 0.8, 2e-5);
  ExpectInvalid(r, 2);
  // No power to search with: invalid, not zeros.
  pass.PASSTwoTOutput("2", "20", "", "0.8", 1, "both", 0.05, r);
  ExpectInvalid(r, 1);
}

TEST(PassTwoT, Failures) {
  yPASS pass;
  Array<double> r = Prefilled();
  EXPECT_EQ(ErrorOf([&] { pass.PASSTwoTOutput("3", "10", "1", "", 0, "Not equals", 0.05, r); }),
            11);
  EXPECT_EQ(ErrorOf([&] { pass.PASSTwoTOutput("3", "0", "1", "", 1, "Not equals", 0.05, r); }), 11);
  EXPECT_EQ(ErrorOf([&] { pass.PASSTwoTOutput("3", "-3", "1", "", 1, "Not equals", 0.05, r); }), 5);
  EXPECT_EQ(ErrorOf([&] { pass.PASSTwoTOutput("3", "1", "1", "", 1, "Not equals", 0.05, r); }),
            1004);
  EXPECT_EQ(r, Prefilled());
}

// ---------------------------------------------------------------- proportions

TEST(PassOneP, SampleSizePowerAndAlternatives) {
  yPASS pass;
  Array<double> r;
  pass.PASSOnePOutput("1", "", "0.65", "0.8", 0.5, "Not equals", 0.05, r);
  ExpectRow(r, 1, {0.65, 85, 0.8, 0.8008921}, 5e-8);
  pass.PASSOnePOutput("1", "", "0.65, 0.4", "0.8", 0.5, "Greater than", 0.05, r);
  ExpectRow(r, 1, {0.65, 67, 0.8, 0.8023094}, 5e-8);
  ExpectInvalid(r, 2);
  pass.PASSOnePOutput("3", "100", "0.65, 0.5", "", 0.5, "Not equals", 0.05, r);
  ExpectRow(r, 1, {0.65, 100, 0.8621994}, 5e-8);
  EXPECT_NEAR(r(2, 3), 0.025, 1e-12);  // p1 = p0: NormSDist(za)
  pass.PASSOnePOutput("2", "100", "", "0.8", 0.5, "Not equals", 0.05, r);
  ExpectRow(r, 1, {100, 0.8, 0.36155, 0.63845}, 1e-9);
  // A one-sided scan reports only its side; a size no pair encloses: none.
  pass.PASSOnePOutput("2", "100, 0.001", "", "0.8", 0.5, "Less than", 0.05, r);
  EXPECT_LT(r(1, 3), 0.5);
  EXPECT_GT(r(1, 4), 0.5);
  EXPECT_EQ(r(2, 3), kMiss);
  EXPECT_EQ(r(2, 4), kMiss);
  // Rows that are all invalid evaluate no quantile, so a bad alpha passes.
  pass.PASSOnePOutput("2", "100", "", "0.8", 0.5, "Less than", 1, r);
  ExpectInvalid(r, 1);
  // p1 = 0 divides by zero in the power reached.
  Array<double> pre = Prefilled();
  EXPECT_EQ(
      ErrorOf([&] { pass.PASSOnePOutput("3", "100", "0", "", 0.5, "Not equals", 0.05, pre); }), 11);
  EXPECT_EQ(pre, Prefilled());
}

TEST(PassTwoP, SampleSizeAndPower) {
  yPASS pass;
  Array<double> r;
  pass.PASSTwoPOutput("1", "", "0.65", "0.8", 0.5, "Not equals", 0.05, r);
  ExpectRow(r, 1, {0.65, 170, 0.8, 0.8016026}, 5e-8);
  pass.PASSTwoPOutput("3", "100", "0.65", "", 0.5, "Not equals", 0.05, r);
  ExpectRow(r, 1, {0.65, 100, 0.5744855}, 5e-8);
  // The alternatives found enclose the required size.
  pass.PASSTwoPOutput("2", "170", "", "0.8", 0.5, "Not equals", 0.05, r);
  EXPECT_NEAR(r(1, 4), 0.65, 5e-4);
  EXPECT_NEAR(r(1, 3), 0.35, 2e-3);
  // The quantile comes before any row here, unlike the one-proportion method.
  Array<double> pre = Prefilled();
  EXPECT_EQ(ErrorOf([&] { pass.PASSTwoPOutput("4", "", "", "", 0.5, "Less than", 0, pre); }), 1004);
  EXPECT_EQ(pre, Prefilled());
  pass.PASSOnePOutput("4", "", "", "", 0.5, "Less than", 0, pre);
  EXPECT_FALSE(pre.IsDimmed());
}

TEST(PassProportions, EqualProportionsAndCertainPowerAreInvalid) {
  yPASS pass;
  for (auto m : {&yPASS::PASSOnePOutput, &yPASS::PASSTwoPOutput}) {
    Array<double> r;
    // Powers of 1 and 1.5 were invalid rows here; a power of 1 or more now
    // fails the call as its quantile does (PowersOfOneOrMoreFailTheCall).
    (pass.*m)("1", "", "0.5, 0.65", "0.8, 0.04", 0.5, "Not equals", 0.05, r);
    ExpectInvalid(r, 1);
    ExpectInvalid(r, 2);
    EXPECT_NE(r(3, 2), kMiss);
    ExpectInvalid(r, 4);
    (pass.*m)("2", "100", "", "0.05", 0.5, "Not equals", 0.05, r);
    ExpectInvalid(r, 1);
  }
}

// ---------------------------------------------------------------- noncentral F

// The built-in host with a log of the members called.
class RecordingHost : public Host {
 public:
  std::shared_ptr<Host> b = MakeBuiltinHost();
  std::vector<std::string> calls;
  std::vector<double> gammaLnArgs;
  double Log(const char* m, double v) {
    calls.push_back(m);
    return v;
  }
  double NormSDist(double z) override { return Log("NormSDist", b->NormSDist(z)); }
  double NormSInv(double p) override { return Log("NormSInv", b->NormSInv(p)); }
  double NormDist(double x, double m, double s, bool c) override { return b->NormDist(x, m, s, c); }
  double NormInv(double p, double m, double s) override { return b->NormInv(p, m, s); }
  double LogNormDist(double x, double m, double s) override { return b->LogNormDist(x, m, s); }
  double LogInv(double p, double m, double s) override { return b->LogInv(p, m, s); }
  double ExponDist(double x, double l, bool c) override { return b->ExponDist(x, l, c); }
  double Weibull(double x, double k, double s, bool c) override { return b->Weibull(x, k, s, c); }
  double GammaLn(double x) override {
    gammaLnArgs.push_back(x);
    return Log("GammaLn", b->GammaLn(x));
  }
  double GammaInv(double p, double k, double s) override { return b->GammaInv(p, k, s); }
  double GammaDist(double x, double k, double s, bool c) override {
    return b->GammaDist(x, k, s, c);
  }
  double TInv(double p, double df) override { return Log("TInv", b->TInv(p, df)); }
  double TDist(double x, double df, double t) override { return Log("TDist", b->TDist(x, df, t)); }
  double FDist(double x, double d1, double d2) override {
    return Log("FDist", b->FDist(x, d1, d2));
  }
  double FInv(double p, double d1, double d2) override { return Log("FInv", b->FInv(p, d1, d2)); }
  double ChiDist(double x, double df) override { return b->ChiDist(x, df); }
  double ChiInv(double p, double df) override { return b->ChiInv(p, df); }
  double BetaDist(double x, double al, double be, double lo, double hi) override {
    return Log("BetaDist", b->BetaDist(x, al, be, lo, hi));
  }
  double BetaInv(double p, double al, double be, double lo, double hi) override {
    return b->BetaInv(p, al, be, lo, hi);
  }
  double BinomDist(double k, double n, double p, bool c) override {
    return b->BinomDist(k, n, p, c);
  }
  double Poisson(double k, double m, bool c) override { return b->Poisson(k, m, c); }
  double HypGeomDist(double k, double s, double m, double n) override {
    return b->HypGeomDist(k, s, m, n);
  }
  double Ceiling(double x, double s) override { return b->Ceiling(x, s); }
  double RoundUp(double x, double d) override { return Log("RoundUp", b->RoundUp(x, d)); }
  double Pi() override { return b->Pi(); }
  double Gcd(const std::vector<double>& v) override { return b->Gcd(v); }
  double Max(const Array<double>& a) override { return b->Max(a); }
  double Min(const Array<double>& a) override { return b->Min(a); }
  double Sum(const Array<double>& a) override { return b->Sum(a); }
  double Average(const Array<double>& a) override { return b->Average(a); }
  double Correl(const Array<double>& x, const Array<double>& y) override { return b->Correl(x, y); }
  double Intercept(const Array<double>& y, const Array<double>& x) override {
    return b->Intercept(y, x);
  }
  double Slope(const Array<double>& y, const Array<double>& x) override { return b->Slope(y, x); }
  VArray LinEst(const Array<double>& y, const Array<double>& x, bool c, bool s) override {
    return b->LinEst(y, x, c, s);
  }
  Array<double> MInverse(const Array<double>& m) override { return b->MInverse(m); }
};

TEST(PassNonCentralF, SeriesAndItsStart) {
  yPASS pass;
  EXPECT_NEAR(yPASSProbe::NonCentralFCdf(pass, 3, 2, 10, 4), 0.548967871, 5e-10);
  EXPECT_NEAR(yPASSProbe::NonCentralFCdf(pass, 3, 2, 10, 4), 0.548967891, 1e-6);  // R
  EXPECT_NEAR(yPASSProbe::NonCentralFCdf(pass, 3, 2, 10, 0), 0.9046325684, 1e-10);
  EXPECT_NEAR(yPASSProbe::NonCentralFCdf(pass, 3, 2, 10, 1e-10), 0.9046325684, 1e-6);

  auto host = std::make_shared<RecordingHost>();
  pass.ExcelApp = host;
  for (double f : {0.0, -1.0})
    EXPECT_EQ(yPASSProbe::NonCentralFCdf(pass, f, 2, 10, 4), 0.0);
  EXPECT_TRUE(host->calls.empty());
  // The series starts at theta rounded half to even, at least 1: the
  // Poisson weight of the start is its first GammaLn(k0 + 1).
  const double lambdas[] = {0.5, 1, 3, 5, 7};
  const double k0[] = {1, 1, 2, 2, 4};
  for (int i = 0; i < 5; ++i) {
    host->calls.clear();
    host->gammaLnArgs.clear();
    yPASSProbe::NonCentralFCdf(pass, 3, 2, 10, lambdas[i]);
    ASSERT_FALSE(host->gammaLnArgs.empty());
    EXPECT_EQ(host->gammaLnArgs[0], k0[i] + 1) << lambdas[i];
    EXPECT_EQ(host->calls.size(), 8u);  // one BetaDist, seven GammaLn
  }
  // A refused host function is an error value; arithmetic on it fails with 13.
  EXPECT_EQ(ErrorOf([&] { yPASSProbe::NonCentralFCdf(pass, 3, 0, 10, 0); }), 13);

  EXPECT_TRUE(yPASSProbe::SeriesConverged(1e-7, 1));
  EXPECT_FALSE(yPASSProbe::SeriesConverged(1e-6, 1));
  EXPECT_TRUE(yPASSProbe::SeriesConverged(5, 9e-21));
}

// ---------------------------------------------------------------- ANOVA

TEST(PassOneANOVA, SearchesAndPower) {
  yPASS pass;
  std::vector<double> sizes;
  yPASSProbe::TraceSizes(pass, &sizes);
  Array<double> r;
  pass.PASSOneANOVAOutput("1", "", "4", "0.8", 1, 0.05, 3, r);
  EXPECT_EQ(sizes, (std::vector<double>{2, 4, 2, 3}));
  ExpectRow(r, 1, {8, 3, 0.8, 0.9221438, 4}, 5e-8);
  pass.PASSOneANOVAOutput("1", "", "1", "0.8", 1, 0.05, 4, r);
  ExpectRow(r, 1, {0.5, 23, 0.8, 0.8038633, 1}, 5e-8);
  yPASSProbe::TraceSizes(pass, nullptr);

  pass.PASSOneANOVAOutput("2", "10", "", "0.8", 1, 0.05, 4, r);
  EXPECT_NEAR(r(1, 4), 1.559383, 5e-7);
  EXPECT_EQ(r(1, 3), r(1, 4) * r(1, 4) / 2);
  Array<double> check;
  pass.PASSOneANOVAOutput("3", "10", std::to_string(r(1, 4)), "", 1, 0.05, 4, check);
  EXPECT_NEAR(check(1, 3), 0.8, 2e-6);

  // D = 0 gives alpha; a negative D the power of its absolute value.
  pass.PASSOneANOVAOutput("3", "5", "0, -2, 2", "", 1, 0.05, 3, r);
  EXPECT_NEAR(r(1, 3), 0.05, 1e-9);
  EXPECT_EQ(r(2, 3), r(3, 3));
  ExpectRow(r, 2, {2, 5, r(3, 3), -2}, 0);
}

TEST(PassOneANOVA, UnanswerableRowsAndFailures) {
  yPASS pass;
  Array<double> r;
  pass.PASSOneANOVAOutput("1", "", "0", "0.8", 1, 0.05, 3, r);
  ExpectInvalid(r, 1);
  // A power of 1 was an invalid row here; it now fails the call
  // (PowersOfOneOrMoreFailTheCall).
  pass.PASSOneANOVAOutput("1", "", "1", "0.05, 0.04", 1, 0.05, 3, r);
  ExpectInvalid(r, 1);
  ExpectInvalid(r, 2);
  // A row past the evaluation allowance has no answer; the others stand
  // (n 10 takes 29 evaluations, n 2 takes 19).
  yPASSProbe::SetAnovaEvaluationLimit(pass, 20);
  pass.PASSOneANOVAOutput("2", "10, 2", "", "0.8", 1, 0.05, 4, r);
  ExpectInvalid(r, 1);
  EXPECT_NEAR(r(2, 4), 5.50421, 1e-5);
  yPASSProbe::SetAnovaEvaluationLimit(pass, 10000);

  // One level: no F test once a row needs a power; all rows invalid come back.
  Array<double> pre = Prefilled();
  EXPECT_EQ(ErrorOf([&] { pass.PASSOneANOVAOutput("3", "5", "1", "", 1, 0.05, 1, pre); }), 1004);
  EXPECT_EQ(pre, Prefilled());
  pass.PASSOneANOVAOutput("1", "", "1", "0.01", 1, 0.05, 1, pre);
  ExpectInvalid(pre, 1);
  pre = Prefilled();
  EXPECT_EQ(ErrorOf([&] { pass.PASSOneANOVAOutput("3", "5", "1", "", 0, 0.05, 3, pre); }), 11);
  EXPECT_EQ(pre, Prefilled());
}

// ---------------------------------------------------------------- powers as percent

// A target power of 1 or more ("80, 90" meant as percent) in a row that is
// otherwise valid has no quantile: the call fails with 1004, as a worksheet
// function given that argument does, and the result stays as passed (these
// rows used to come back as 1E+99 with the call succeeding). A row that its
// difference already makes invalid stays a row of 1E+99.
TEST(PassGrid, PowersOfOneOrMoreFailTheCall) {
  using json = nlohmann::ordered_json;
  struct Method {
    const char *name, *result, *diff, *spread;
    double spreadValue;
  };
  const Method methods[] = {
      {"PASSOneZOutput", "PASSOneZValue", "Diff", "dSigma", 1},
      {"PASSOneTOutput", "PASSOneTValue", "Diff", "dSigma", 1},
      {"PASSTwoTOutput", "PASSTwoTValue", "Diff", "dSigma", 1},
      {"PASSOnePOutput", "PASSOnePValue", "aP", "dHp", 0.5},
      {"PASSTwoPOutput", "PASSTwoPValue", "aP", "dHp", 0.5},
      {"PASSOneANOVAOutput", "PASSOneANOVAValue", "Diff", "dSigma", 1},
  };
  struct Case {
    const char *obj, *power;
    int error;
  };
  const Case cases[] = {
      {"1", "80, 90", 1004},   {"1", "0.8, 1", 1004}, {"2", "80", 1004},
      {"2", "0.9, 1.5", 1004}, {"1", "0.8, 0.9", 0},  {"2", "0.8", 0},
  };
  for (const Method& m : methods) {
    for (const Case& c : cases) {
      json request = {{"obj", c.obj},      {"SSize", "20"},           {m.diff, "0.7"},
                      {"Power", c.power},  {m.spread, m.spreadValue}, {"dSLevel", 0.05},
                      {m.result, {{7, 7}}}};
      if (std::string(m.name) == "PASSOneANOVAOutput")
        request["dNumLevel"] = 3;
      else
        request["TestType"] = "Greater than";
      CallOutcome o = CallJson("kovex.yPASS", m.name, request);
      const std::string what = std::string(m.name) + " obj " + c.obj + " power " + c.power;
      if (c.error) {
        EXPECT_EQ(o.status, 1) << what;
        EXPECT_EQ(o.response["error"]["number"], c.error) << what;
        EXPECT_EQ(o.response["args"][m.result], json({{7, 7}})) << what;
      } else {
        ASSERT_EQ(o.status, 0) << what << " " << o.response.dump().substr(0, 300);
        for (const auto& row : o.response["args"][m.result])
          EXPECT_NE(row[0].get<double>(), kMiss) << what;
      }
    }
    if (std::string(m.name) == "PASSOneANOVAOutput") continue;
    // "Greater than" with a difference below the other value: an invalid row
    // before any power is looked at.
    json request = {{"obj", "1"},
                    {"SSize", ""},
                    {m.diff, "0.2"},
                    {"Power", "80"},
                    {m.spread, 0.5},
                    {"dSLevel", 0.05},
                    {"TestType", "Greater than"}};
    if (m.spreadValue == 1) request[m.diff] = "-0.2";
    CallOutcome o = CallJson("kovex.yPASS", m.name, request);
    ASSERT_EQ(o.status, 0) << m.name << " " << o.response.dump().substr(0, 300);
    for (const auto& cell : o.response["args"][m.result][0])
      EXPECT_EQ(cell.get<double>(), kMiss) << m.name;
  }
}

}  // namespace
}  // namespace kovex
