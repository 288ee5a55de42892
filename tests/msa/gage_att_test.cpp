// Attribute gage study (yGageAtt.GageAttributeOutput). Expected numbers
// from tests/msa/aaa_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "msa/yGageAtt.h"
#include "server/type_library.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

struct Study {
  Array<std::string> dpart;
  Array<double> dstd, dy, dtrial;
  std::string Tolerance_Type = "Lower limit", Method = "AIAG method";
  double Tolerance = 0.73;
  Array<double> AttributeValue = Array<double>::Of({-7}), Refarray = Array<double>::Of({-7}),
                Zarray = Array<double>::Of({-7}), Fittedarray = Array<double>::Of({-7}),
                Probarray = Array<double>::Of({-7});
  std::string ErrorCode = "unset";

  Study(std::vector<double> ref, std::vector<double> acc, double trials = 20) {
    dstd = Array<double>::From(ref);
    dy = Array<double>::From(acc);
    dtrial = Array<double>::From(std::vector<double>(acc.size(), trials));
    dpart.ReDim(1, dy.UBound());
    for (long j = 1; j <= dy.UBound(); ++j)
      dpart(j) = "P" + std::to_string(j);
  }
  void Run() {
    yGageAtt o;
    o.GageAttributeOutput(dpart, dstd, dy, dtrial, Tolerance_Type, Tolerance, Method,
                          AttributeValue, Refarray, Zarray, Fittedarray, Probarray, ErrorCode);
  }
  bool ResultsUntouched() const {
    for (const Array<double>* a : {&AttributeValue, &Refarray, &Zarray, &Fittedarray, &Probarray})
      if (!(*a == Array<double>::Of({-7}))) return false;
    return true;
  }
};

const std::vector<double> kRef = {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77};
const std::vector<double> kAcc = {0, 3, 6, 9, 12, 15, 18, 20};

TEST(GageAttribute, LowerLimitByMethod) {
  const double kMiss = MissingValue;
  struct Case {
    const char* method;
    std::vector<double> cells7to9;
  } cases[] = {
      {"AIAG method", {1.21318609350638, 19, 0.239926393274802}},
      {"Regression method", {-2.23127046101916, 6, 0.0671484539931961}},
      {"Other", {0, 0, 0}},
  };
  const std::vector<double> first6 = {-0.00376309433698652, 0.104854186549265, 0.0970872097678379,
                                      -36.0509874227655,    49.1316443972157,  0.969904382261494};
  for (const Case& c : cases) {
    Study s(kRef, kAcc);
    s.Method = c.method;
    s.Run();
    EXPECT_EQ(s.ErrorCode, "unset");  // never cleared
    ASSERT_EQ(s.AttributeValue.UBound(), 9) << c.method;
    for (long k = 1; k <= 6; ++k)
      EXPECT_NEAR(s.AttributeValue(k), first6[static_cast<size_t>(k - 1)], 1e-9) << c.method << k;
    for (long k = 7; k <= 9; ++k)
      EXPECT_NEAR(s.AttributeValue(k), c.cells7to9[static_cast<size_t>(k - 7)], 1e-9)
          << c.method << k;
    EXPECT_NE(s.AttributeValue(7), kMiss);
  }

  // The curve, in order of acceptances.
  Study s(kRef, kAcc);
  s.Run();
  const std::vector<double> prob = {0.0485743872211567, 0.1215002381881674, 0.2494557390748597,
                                    0.4266588288317533, 0.6203611487016466, 0.7874910119090381,
                                    0.9013117889742595, 0.9624930025465953};
  EXPECT_EQ(s.Refarray, Array<double>::From(kRef));
  for (long i = 1; i <= 8; ++i)
    EXPECT_NEAR(s.Probarray(i), prob[static_cast<size_t>(i - 1)], 1e-12);
}

// The falling curve of an upper limit: negative slope, positive widths and
// a negative AIAG t; a row of 19 trials drops the AIAG test.
TEST(GageAttribute, UpperLimitAndTheAiagConditions) {
  std::vector<double> ref(kRef.rbegin(), kRef.rend());
  Study s(ref, kAcc);
  s.Tolerance_Type = "Upper limit";
  s.Run();
  EXPECT_NEAR(s.AttributeValue(5), -49.1316443972157, 1e-9);
  EXPECT_NEAR(s.AttributeValue(2), 0.104854186549265, 1e-12);
  EXPECT_NEAR(s.AttributeValue(7), -31.3 * std::fabs(s.AttributeValue(1)) / s.AttributeValue(3),
              1e-12);
  EXPECT_LT(s.AttributeValue(7), 0);

  Study odd(kRef, kAcc);
  odd.dtrial(3) = 19;
  odd.Run();
  for (long k = 7; k <= 9; ++k)
    EXPECT_EQ(odd.AttributeValue(k), MissingValue);
  EXPECT_NE(odd.AttributeValue(1), MissingValue);
}

TEST(GageAttribute, ChecksInOrderWriteOnlyTheMessage) {
  struct Case {
    const char* label;
    std::vector<double> ref, acc;
    const char* type;
    const char* method;
    const char* message;
  } cases[] = {
      {"blank type", kRef, kAcc, "   ", "AIAG method", "Tolerance limit not provided"},
      {"acceptances above trials",
       {1, 1},
       {21, 0},
       "Lower limit",
       "AIAG method",
       "No. of trials must be >= no. of acceptances"},
      {"no full row",
       kRef,
       {0, 3, 6, 9, 12, 15, 18, 19},
       "Lower limit",
       "AIAG method",
       "Requires 2 extreme probabilities of acceptance (0 and 1) at the smallest and largest "
       "reference values"},
      {"7 references",
       {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76},
       {0, 3, 6, 9, 12, 15, 20},
       "Lower limit",
       "Regression method",
       "Requires at least 8 distinct reference values"},
      {"9 references, AIAG",
       {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77, 0.78},
       {0, 3, 5, 7, 9, 12, 15, 18, 20},
       "Lower limit",
       "AIAG method",
       "Requires at exactly 6 other distinct probabilities of acceptance in between the extremes"},
      {"6 others, regression",
       {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77},
       {0, 0, 3, 6, 9, 12, 15, 20},
       "Lower limit",
       "Regression method",
       "Requires at least 6 other distinct probabilities of acceptance in between the extremes"},
      {"rising with an upper limit", kRef, kAcc, "Upper limit", "AIAG method",
       "To use the upper limit, the probability of acceptance should decrease as reference value "
       "increases."},
      {"falling with a lower limit",
       {0.77, 0.76, 0.75, 0.74, 0.73, 0.72, 0.71, 0.70},
       kAcc,
       "lower",
       "AIAG method",
       "To use the lower limit, the probability of acceptance should increase as reference value "
       "increases."},
  };
  for (const Case& c : cases) {
    Study s(c.ref, c.acc);
    s.Tolerance_Type = c.type;
    s.Method = c.method;
    s.Run();
    EXPECT_EQ(s.ErrorCode, c.message) << c.label;
    EXPECT_TRUE(s.ResultsUntouched()) << c.label;
  }
  // Nine references pass the count under the regression method.
  Study nine({0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77, 0.78},
             {0, 3, 5, 7, 9, 12, 15, 18, 20});
  nine.Method = "Regression method";
  nine.Run();
  EXPECT_EQ(nine.ErrorCode, "unset");
  EXPECT_EQ(nine.Refarray.UBound(), 9);
}

// The distinct reference values are counted over all of dstd, also its rows
// beyond dy (each a reference with neither a zero nor a full row), and a
// dstd longer than dy that passes the counts fails with 9 at the direction
// check, nothing written. Every case but the last used to be computed over
// rows 1..8 of dstd (the last gave the 8-references message).
TEST(GageAttribute, ReferencesCountedOverAllOfDstd) {
  struct Case {
    const char* label;
    std::vector<double> ref, acc;
    const char* method;
    const char* message;  // nullptr: fails with 9
  } cases[] = {
      {"a ninth reference, AIAG",
       {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77, 0.78},
       kAcc,
       "AIAG method",
       "Requires at exactly 6 other distinct probabilities of acceptance in between the extremes"},
      {"a ninth reference, regression",
       {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77, 0.78},
       kAcc,
       "Regression method",
       nullptr},
      {"a repeated reference, AIAG",
       {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77, 0.70},
       kAcc,
       "AIAG method",
       nullptr},
      {"no full row",
       {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77, 0.78},
       {0, 3, 6, 9, 12, 15, 18, 19},
       "AIAG method",
       "Requires 2 extreme probabilities of acceptance (0 and 1) at the smallest and largest "
       "reference values"},
      {"seven rows and nine references",
       {0.70, 0.71, 0.72, 0.73, 0.74, 0.75, 0.76, 0.77, 0.78},
       {0, 3, 6, 9, 12, 15, 20},
       "Regression method",
       nullptr},
  };
  for (const Case& c : cases) {
    Study s(c.ref, c.acc);  // dstd longer than dy, dpart and dtrial
    s.Method = c.method;
    const int error = ErrorOf([&] { s.Run(); });
    EXPECT_EQ(error, c.message ? 0 : 9) << c.label;
    EXPECT_EQ(s.ErrorCode, c.message ? c.message : "unset") << c.label;
    EXPECT_TRUE(s.ResultsUntouched()) << c.label;
  }
  // No acceptances at all: no row has a 0 or 1 probability (was 9, the
  // count then running over the rows of dy).
  Study none(kRef, {});
  EXPECT_EQ(ErrorOf([&] { none.Run(); }), 0);
  EXPECT_EQ(none.ErrorCode,
            "Requires 2 extreme probabilities of acceptance (0 and 1) at the smallest and largest "
            "reference values");
  EXPECT_TRUE(none.ResultsUntouched());
}

// Many distinct reference values (the base study repeated 125 times, each
// repetition moved by 1e-6) with acceptances tied across repetitions: the
// rows come out in the order of the exchange sort by acceptances, and the
// results are those the quadratic sort gave (recorded once; to rounding).
TEST(GageAttribute, ManyDistinctReferencesKeepTheirResults) {
  const double ref[8] = {9.94, 9.96, 9.98, 10.0, 10.02, 10.04, 10.06, 10.08};
  const double acc[8] = {0, 2, 5, 9, 13, 16, 19, 20};
  std::vector<double> refs, accs;
  for (int r = 0; r < 125; ++r)
    for (int i = 0; i < 8; ++i) {
      refs.push_back(ref[i] + r * 1e-6);
      accs.push_back(acc[i] + (i >= 1 && i <= 6 ? r % 3 - 1 : 0));
    }
  Study s(refs, accs);
  for (long j = 1; j <= s.dpart.UBound(); ++j)
    s.dpart(j) = "P" + std::to_string(j);
  s.Tolerance = 10.0;
  s.Method = "Regression method";
  s.Run();
  ASSERT_EQ(s.ErrorCode, "unset");
  const std::vector<double> expected = {
      -0x1.ad6097ac32800p-8, 0x1.b5887d8baf4c0p-3, 0x1.951f90b0bec1ap-3,
      -0x1.e297a87b51235p+7, 0x1.81d236e682f8bp+4, 0x1.ef53f2f64ab52p-1,
      -0x1.c4b9ae76ac11ap+4, 0x1.6280000000000p+9, 0x1.d4567be937e8fp-392};
  // To rounding (was bit for bit: the regression now goes through a QR
  // decomposition of centred columns).
  ASSERT_EQ(s.AttributeValue.UBound(), 9);
  for (long k = 1; k <= 9; ++k)
    EXPECT_NEAR(s.AttributeValue(k), expected[static_cast<size_t>(k - 1)],
                1e-8 * std::fabs(expected[static_cast<size_t>(k - 1)]))  // p 1.8e-118: 2.5e-9
        << k;
  // The fitted rows (between the extremes, then the last zero row and the
  // first full row) exchanged pairwise by acceptances.
  std::vector<std::pair<double, double>> rows;  // (acceptances, reference)
  for (size_t j = 0; j < refs.size(); ++j)
    if (accs[j] != 0 && accs[j] != 20) rows.emplace_back(accs[j], refs[j]);
  rows.emplace_back(0, refs[992]);
  rows.emplace_back(20, refs[7]);
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (rows[i].first > rows[j].first) std::swap(rows[i], rows[j]);
  ASSERT_EQ(s.Refarray.UBound(), static_cast<long>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    ASSERT_EQ(s.Refarray(static_cast<long>(i) + 1), rows[i].second) << i;
}

TEST(GageAttribute, RunTimeFailuresLeaveTheResults) {
  // A full row of no trials reaches the direction check: 0 / 0.
  Study none(kRef, kAcc);
  none.dy(8) = 0;
  none.dtrial(8) = 0;
  none.dy(1) = 0;
  EXPECT_EQ(ErrorOf([&] { none.Run(); }), 6);
  EXPECT_TRUE(none.ResultsUntouched());
  // A part column shorter than the acceptances.
  Study shortPart(kRef, kAcc);
  shortPart.dpart.ReDimPreserve(5);
  EXPECT_EQ(ErrorOf([&] { shortPart.Run(); }), 9);
  EXPECT_TRUE(shortPart.ResultsUntouched());

  const ClassInfo* cls = TypeLibrary::Get().FindClass("yGageAtt");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->methods.at(0).dispid, 0x60030002);
  EXPECT_EQ(cls->methods.at(0).params.size(), 13u);
}

}  // namespace
}  // namespace kovex
