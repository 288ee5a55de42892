// Gage linearity and bias (yGageLB). Expected numbers: gage_ref.R (R's
// lm(bias ~ ref) and pooled t-tests on the same data).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "msa/yGageLB.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
// Missing cells are compared with == against this exact value, never with a tolerance.
constexpr double kMiss = MissingValue;

// D and S turn a literal vector into the Array type that yGageLB takes; the tests index these
// arrays from 1, so s.y(4) is the fourth reading.
Array<double> D(std::vector<double> v) {
  return Array<double>::From(std::move(v));
}
Array<std::string> S(std::vector<std::string> v) {
  return Array<std::string>::From(std::move(v));
}

// A missing expectation must come back exactly missing. Any other value gets a relative tolerance
// with a floor of 1: want 0.0025 is checked to 1e-12, want 6 to 6e-12.
void ExpectCell(double got, double want, const std::string& what) {
  if (want == kMiss)
    EXPECT_EQ(got, kMiss) << what;
  else
    EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << what;
}

// Three parallel columns with one entry per measurement: the reading, its part label and its
// reference value.
struct Study {
  Array<double> y;
  Array<std::string> part;
  Array<double> ref;
};

Study Fixture() {
  return {D({2.3, 2.1, 2.2, 4.0, 4.2, 4.1, 5.8, 5.9, 5.7}),
          S({"P1", "P1", "P1", "P2", "P2", "P2", "P3", "P3", "P3"}),
          D({2, 2, 2, 4, 4, 4, 6, 6, 6})};
}

struct Out {
  Array<double> lin, bias;
  std::string err;
};

// Each call uses a fresh yGageLB. The Study is taken by value, so a test can alter a copy. pv is
// passed as text, and "6" is the default.
Out Gage(Study s, const std::string& pv = "6") {
  yGageLB g;
  Out o;
  g.GageLBOutput(s.y, s.part, s.ref, pv, o.lin, o.bias, o.err);
  return o;
}

// The bias table must have exactly one row per expected row and four columns. Every cell is then
// compared with ExpectCell.
void ExpectRows(const Out& o, const std::vector<std::vector<double>>& rows) {
  ASSERT_EQ(o.bias.UBound(1), static_cast<long>(rows.size()));
  ASSERT_EQ(o.bias.UBound(2), 4);
  for (size_t i = 0; i < rows.size(); ++i)
    for (int c = 0; c < 4; ++c)
      ExpectCell(o.bias(static_cast<long>(i) + 1, c + 1), rows[i][static_cast<size_t>(c)],
                 "row " + std::to_string(i + 1) + " column " + std::to_string(c + 1));
}

// The slope traces as follows. The reference mean is 4 and the sum of squares about it is 6 x 4 =
// 24. The cross sum is -2 x 0.6 + 2 x (-0.6) = -2.4, so cell 2 is -0.1. Cell 1 is 0.0333 + 0.1 x 4
// = 0.4333. Cell 9 is |slope| x PVar = 0.6, and cell 10 is 0.6 / 6.
TEST(GageLBOutput, FixtureMatchesR) {
  Out o = Gage(Fixture());
  ASSERT_EQ(o.err, "");
  const double lin[10] = {0.433333333333333,
                          -0.1,
                          0.0942809041582063,
                          0.0218217890235992,
                          0.0024953982859902,
                          0.0025359960802581,
                          0.10690449676497,
                          0.75,
                          0.6,
                          0.1};
  ASSERT_EQ(o.lin.UBound(), 10);
  for (int c = 0; c < 10; ++c)
    ExpectCell(o.lin(c + 1), lin[c], "cell " + std::to_string(c + 1));
  // Column 1 is the reference, with 0 on the first row for all readings together. Column 2 is the
  // average bias for that row.
  ExpectRows(o, {{0, 0.0333333333333333, 0.00555555555555556, 0.346593507087334},
                 {2, 0.2, 0.0333333333333333, 0.0741799002274483},
                 {4, 0.1, 0.0166666666666667, 0.225403330758517},
                 {6, -0.2, 0.0333333333333333, 0.0741799002274488}});
}

TEST(GageLBOutput, GroupWithoutSpreadKeepsTheRestOfTheStudy) {
  // P2 read 4.1 three times: its own test has a standard error of 0 (the
  // whole call used to fail); everything else is computed.
  Study s = Fixture();
  // Rows 4 to 6 are P2. Their biases become 0.1 each, so that part's sum and average are
  // unchanged, and so is the slope.
  s.y(4) = s.y(5) = s.y(6) = 4.1;
  Out o = Gage(s);
  ASSERT_EQ(o.err, "");
  ExpectCell(o.lin(2), -0.1, "slope");
  ExpectCell(o.lin(4), 0.0188982236504613, "slope SE");
  ExpectRows(o, {{0, 0.0333333333333333, 0.00555555555555554, 0.255508150431133},
                 {2, 0.2, 0.0333333333333333, 0.0741799002274483},
                 {4, 0.1, 0.0166666666666667, kMiss},
                 {6, -0.2, 0.0333333333333333, 0.0741799002274488}});
}

TEST(GageLBOutput, SharedReferenceBlankPVarAndInputOrder) {
  // Rows shuffled; Q and P2 both at reference 4 pool into one row with
  // N - 1 = 5 degrees of freedom; parts measured once have no test.
  Study s{D({4.3, 6.1, 4.0, 4.4, 4.2, 2.1, 4.6, 4.1}),
          S({"Q", "P3", "P2", "Q", "P2", "P1", "Q", "P2"}), D({4, 6, 4, 4, 4, 2, 4, 4})};
  // A blank PVar leaves linearity cells 9 and 10 missing instead of failing the call.
  Out o = Gage(s, "   ");
  ASSERT_EQ(o.err, "");
  EXPECT_EQ(o.lin(9), kMiss);
  EXPECT_EQ(o.lin(10), kMiss);
  // The overall row is followed by references 2, 4 and 6. Q and P2 share reference 4.
  ASSERT_EQ(o.bias.UBound(1), 4);
  EXPECT_EQ(o.bias(1, 1), 0);
  EXPECT_EQ(o.bias(2, 1), 2);
  EXPECT_EQ(o.bias(3, 1), 4);
  EXPECT_EQ(o.bias(4, 1), 6);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(o.bias(i, 3), kMiss);
  // At reference 4, Q gives 0.3, 0.4 and 0.6 and P2 gives 0, 0.2 and 0.1. That is 1.6 / 6.
  ExpectCell(o.bias(3, 2), 0.266666666666667, "average bias at 4");
  EXPECT_NEAR(o.bias(3, 4), 0.00390118746929954, 1e-12);
  // References 2 and 6 each have a single reading, so they have no test value.
  EXPECT_EQ(o.bias(2, 4), kMiss);
  EXPECT_EQ(o.bias(4, 4), kMiss);

  // The plot output gives, per input row, its own bias and the average bias at that row's
  // reference, both in input order.
  yGageLB g;
  Array<double> b, a;
  g.GageLBPlotOutput(s.y, s.part, s.ref, b, a);
  ASSERT_EQ(b.UBound(), 8);
  const double avg4 = (0.3 + 0 + 0.4 + 0.2 + 0.6 + 0.1) / 6;
  for (long i = 1; i <= 8; ++i) {
    EXPECT_NEAR(b(i), s.y(i) - s.ref(i), 1e-15) << i;
    double want = s.ref(i) == 4 ? avg4 : s.y(i) - s.ref(i);
    EXPECT_NEAR(a(i), want, 1e-15) << i;
  }
}

// The five rows are the overall row plus four references. Every row gets an average bias but no
// test value. The regression over four distinct references still fills all ten linearity cells.
TEST(GageLBOutput, EveryPartMeasuredOnce) {
  Study s{D({2.1, 4.3, 5.8, 8.2}), S({"A", "B", "C", "D"}), D({2, 4, 6, 8})};
  Out o = Gage(s);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(o.bias(i, 4), kMiss) << i;
    EXPECT_NE(o.bias(i, 2), kMiss) << i;
  }
  for (int c = 1; c <= 10; ++c)
    EXPECT_NE(o.lin(c), kMiss) << c;
}

// A failed check writes only the message. Both methods leave their output arrays untouched, and
// the prefilled 9 and 8 detect any write.
TEST(GageLBOutput, ChecksWriteOnlyTheMessage) {
  Study two{D({1, 2, 3, 4}), S({"A", "A", "B", "B"}), D({1, 1, 3, 3.5})};
  Study mixed = Fixture();
  // P1's references differ (10, 10.5, 10), which trips the same-part check.
  mixed.ref(1) = 10;
  mixed.ref(2) = 10.5;
  mixed.ref(3) = 10;
  struct Case {
    Study s;
    const char* msg;
  };
  // Two parts give the parts message even with inconsistent references.
  const Case cases[] = {{two, "Must have at least 3 parts"},
                        {mixed, "Reference value for the same part must be the same"}};
  for (const Case& c : cases) {
    Study s = c.s;
    yGageLB g;
    Array<double> lin = D({9}), bias = D({9}), b = D({8}), a = D({8});
    // The "before" value shows that the message replaces the old text.
    std::string err = "before";
    g.GageLBOutput(s.y, s.part, s.ref, "6", lin, bias, err);
    EXPECT_EQ(err, c.msg);
    EXPECT_EQ(lin, D({9}));
    EXPECT_EQ(bias, D({9}));
    g.GageLBPlotOutput(s.y, s.part, s.ref, b, a);
    EXPECT_EQ(b, D({8}));
    EXPECT_EQ(a, D({8}));
  }
}

TEST(GageLBOutput, ReferenceNeedingSeventeenDigitsIsConsistent) {
  // 1/3 on every row of P1 (the 15-digit text round trip used to reject it).
  Study s = Fixture();
  for (long i = 1; i <= 3; ++i)
    s.ref(i) = 1.0 / 3;
  Out o = Gage(s);
  EXPECT_EQ(o.err, "");
  ASSERT_EQ(o.bias.UBound(1), 4);
  EXPECT_EQ(o.bias(2, 1), 1.0 / 3);
}

// These inputs end in a numbered error, which ErrorOf captures, and leave lin and bias as they
// were. The numbers are checked as given, not interpreted here.
TEST(GageLBOutput, RunTimeFailuresLeaveResults) {
  struct Case {
    const char* what;
    Study s;
    const char* pv;
    int error;
  };
  Study shortPart = Fixture();
  // The part column ends up one row shorter than the readings.
  shortPart.part.ReDimPreserve(8);
  // Every reading sits at reference 3, so the regression has a single x value.
  Study oneRef{D({1, 2, 3, 4, 5, 6}), S({"A", "A", "B", "B", "C", "C"}), D({3, 3, 3, 3, 3, 3})};
  const Case cases[] = {
      {"PVar not a number", Fixture(), "x", 13},
      {"PVar 0 (cell 10 is 0 / 0)", Fixture(), "0", 6},
      {"dpart shorter than dy", shortPart, "6", 9},
      {"every row at one reference", oneRef, "6", 5012},
  };
  for (const Case& c : cases) {
    Study s = c.s;
    yGageLB g;
    Array<double> lin = D({9}), bias = D({9});
    std::string err;
    EXPECT_EQ(ErrorOf([&] { g.GageLBOutput(s.y, s.part, s.ref, c.pv, lin, bias, err); }), c.error)
        << c.what;
    EXPECT_EQ(lin, D({9})) << c.what;
    EXPECT_EQ(bias, D({9})) << c.what;
  }
}

}  // namespace
}  // namespace kovex
