// Gage run chart (yGageRun.GageRunOutput).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/constants.h"
#include "msa/yGageRun.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double kMiss = MissingValue;

struct Rows {
  Array<double> y;
  Array<std::string> part, op, trial;
};

// Every part x operator cell with the given trial labels, rows in the order
// trial, operator, part (so the input is not grouped by cell).
Rows Layout(const std::vector<std::string>& parts, const std::vector<std::string>& ops,
            const std::vector<std::string>& trials) {
  Rows r;
  long n = static_cast<long>(parts.size() * ops.size() * trials.size());
  r.y.ReDim(1, n);
  r.part.ReDim(1, n);
  r.op.ReDim(1, n);
  r.trial.ReDim(1, n);
  long row = 0;
  for (size_t t = 0; t < trials.size(); ++t)
    for (size_t o = 0; o < ops.size(); ++o)
      for (size_t p = 0; p < parts.size(); ++p) {
        ++row;
        // value = 100 part + 10 operator + trial position (by input position)
        r.y(row) =
            100.0 * static_cast<double>(p) + 10.0 * static_cast<double>(o) + static_cast<double>(t);
        r.part(row) = parts[p];
        r.op(row) = ops[o];
        r.trial(row) = trials[t];
      }
  return r;
}

struct Out {
  Array<double> runX, runY, meanY;
  Array<std::string> partLabel, opLabel;
  std::string err;
};

Out Call(Rows r, const std::string& hist = "") {
  yGageRun g;
  Out o;
  g.GageRunOutput(r.y, r.part, r.op, r.trial, hist, o.runX, o.runY, o.meanY, o.partLabel, o.opLabel,
                  o.err);
  return o;
}

TEST(GageRunOutput, SlotsAndPositions) {
  // Parts given as C, A, B: sorted A, B, C. Two trials per cell: slots 1, 2,
  // 11, 12, 21, 22 at 1/9, 2/9, 4/9, 5/9, 7/9, 8/9.
  Out o = Call(Layout({"C", "A", "B"}, {"y", "x"}, {"2", "1"}));
  ASSERT_EQ(o.err, "");
  EXPECT_EQ(o.partLabel, Array<std::string>::Of({"A", "B", "C"}));
  EXPECT_EQ(o.opLabel, Array<std::string>::Of({"x", "y"}));
  ASSERT_EQ(o.runX.UBound(), 100);
  ASSERT_EQ(o.runY.UBound(1), 100);
  ASSERT_EQ(o.runY.UBound(2), 2);
  const std::vector<std::pair<int, double>> used = {{1, 1.0 / 9},  {2, 2.0 / 9},  {11, 4.0 / 9},
                                                    {12, 5.0 / 9}, {21, 7.0 / 9}, {22, 8.0 / 9}};
  int seen = 0;
  for (int s = 1; s <= 100; ++s) {
    bool isUsed = false;
    for (auto [slot, x] : used)
      if (slot == s) {
        EXPECT_NEAR(o.runX(s), x, 1e-15) << s;
        isUsed = true;
      }
    if (!isUsed) {
      EXPECT_EQ(o.runX(s), kMiss) << s;
      EXPECT_EQ(o.runY(s, 1), kMiss) << s;
      EXPECT_EQ(o.runY(s, 2), kMiss) << s;
    }
    seen += isUsed;
  }
  EXPECT_EQ(seen, 6);
  // Part A was input second (p = 1), operator x second (o = 1); trial "1"
  // came second in input (t = 1), so it goes first.
  EXPECT_EQ(o.runY(1, 1), 100 + 10 + 1);
  EXPECT_EQ(o.runY(2, 1), 100 + 10 + 0);
  EXPECT_EQ(o.runY(21, 2), 0 + 0 + 1);  // part C, operator y, trial 1
  // Reference mean: the mean of all measurements.
  double sum = 0;
  Rows r = Layout({"C", "A", "B"}, {"y", "x"}, {"2", "1"});
  for (long i = 1; i <= r.y.UBound(); ++i)
    sum += r.y(i);
  EXPECT_EQ(o.meanY, Array<double>::Of({sum / 12, sum / 12, sum / 12}));
}

TEST(GageRunOutput, TrialOrderAndFirstTenTrials) {
  // Labels 10, 2, 1 are placed 1, 2, 10.
  Out o = Call(Layout({"P"}, {"O"}, {"10", "2", "1"}));
  EXPECT_EQ(o.runY(1, 1), 2);
  EXPECT_EQ(o.runY(2, 1), 1);
  EXPECT_EQ(o.runY(3, 1), 0);
  EXPECT_NEAR(o.runX(3), 0.75, 1e-15);
  // One measurement per cell sits at the centre of its part.
  Out one = Call(Layout({"P1", "P2"}, {"O"}, {"1"}));
  EXPECT_EQ(one.runX(1), 0.25);
  EXPECT_EQ(one.runX(11), 0.75);
  // 12 trials: the first 10 in label order (1..10; 11 and 12 dropped).
  std::vector<std::string> t;
  for (int k = 12; k >= 1; --k)
    t.push_back(std::to_string(k));
  Out many = Call(Layout({"P"}, {"O"}, t));
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(many.runY(k, 1), 12 - k) << k;  // trial label k was input at position 12 - k
    EXPECT_NEAR(many.runX(k), k / 11.0, 1e-15) << k;
  }
}

TEST(GageRunOutput, HistoricalMean) {
  Rows r = Layout({"P"}, {"O"}, {"1", "2"});
  EXPECT_EQ(Call(r, " 12.5 ").meanY, Array<double>::Of({12.5}));
  for (const char* h : {"", "   ", "abc"})
    EXPECT_EQ(Call(r, h).meanY, Array<double>::Of({0.5})) << h;
}

TEST(GageRunOutput, ChecksInOrder) {
  std::vector<std::string> eleven, ten;
  for (int k = 1; k <= 11; ++k)
    eleven.push_back("L" + std::to_string(k));
  ten.assign(eleven.begin(), eleven.end() - 1);
  Rows unbalanced = Layout(eleven, {"O"}, {"1"});
  unbalanced.y.ReDimPreserve(12);
  unbalanced.part.ReDimPreserve(12);
  unbalanced.op.ReDimPreserve(12);
  unbalanced.trial.ReDimPreserve(12);
  unbalanced.part(12) = "L1";
  unbalanced.op(12) = "O";
  struct Case {
    Rows r;
    const char* msg;
  };
  const Case cases[] = {
      {unbalanced, "Design unbalanced"},
      {Layout(eleven, {"O"}, {"1"}), "Limited to 10 parts"},
      {Layout(ten, eleven, {"1"}), "Limited to 10 operators"},
  };
  for (const Case& c : cases) {
    Rows r = c.r;
    yGageRun g;
    Array<double> x = Array<double>::Of({7}), y, m;
    Array<std::string> pl, ol;
    std::string err = "before";
    g.GageRunOutput(r.y, r.part, r.op, r.trial, "", x, y, m, pl, ol, err);
    EXPECT_EQ(err, c.msg);
    EXPECT_EQ(x, Array<double>::Of({7}));
    EXPECT_FALSE(pl.IsDimmed());
    // Without ErrorCode the check returns silently.
    g.GageRunOutput(r.y, r.part, r.op, r.trial, "", x, y, m, pl, ol);
    EXPECT_EQ(x, Array<double>::Of({7}));
  }
  // ErrorCode is not cleared on success.
  Rows ok = Layout({"P"}, {"O"}, {"1"});
  yGageRun g;
  Array<double> x, y, m;
  Array<std::string> pl, ol;
  std::string err = "kept";
  g.GageRunOutput(ok.y, ok.part, ok.op, ok.trial, "", x, y, m, pl, ol, err);
  EXPECT_EQ(err, "kept");
  EXPECT_EQ(pl, Array<std::string>::Of({"P"}));
}

}  // namespace
}  // namespace kovex
