// The likelihoods of samples large enough for their one-pass sum (ev_rows.h)
// against the same rows summed row by row: the sample cut into pieces too
// small for the pass, whose values add up to the whole.
// Every row kind, weights 0, 1 and 2, and the failures of the rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/ev_rows.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;
constexpr long kRows = 1500;  // three times the smallest sample of the pass
constexpr long kPiece = 300;  // below it

// Rows i..j of the sample: times from a fixed sequence; every 10th row still
// running, the next left-censored, the next an interval, the next of weight
// 0; weights 1 and 2 otherwise. FA as the model reads it: the weight
// (plain), rows (weight, stress) or (weight, 1, x1, x2).
struct Sample {
  Array<double> SA, EA, FA;
  Sample(const std::string& dist, long first, long last) {
    const bool alt = dist.find('|') != std::string::npos, ldr = dist.rfind("LDR", 0) == 0;
    long n = last - first + 1;
    SA = Array<double>(1, n);
    EA = Array<double>(1, n);
    FA = alt ? Array<double>(1, n, 1, 2) : ldr ? Array<double>(1, n, 1, 4) : Array<double>(1, n);
    for (long i = first; i <= last; ++i) {
      long r = i - first + 1;
      uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ULL;
      double u = (static_cast<double>(h >> 11) + 0.5) / 9007199254740992.0;
      double t = 50 * std::pow(-std::log(u), 1 / 1.5) + 0.01;
      double w = i % 10 == 3 ? 0 : 1 + i % 2;
      SA(r) = t;
      EA(r) = t;
      if (i % 10 == 0) EA(r) = MV;
      if (i % 10 == 1) SA(r) = MV;
      if (i % 10 == 2) EA(r) = 1.5 * t;
      if (alt) {
        FA(r, 1) = w;
        FA(r, 2) = 1 + i % 3;
      } else if (ldr) {
        FA(r, 1) = w;
        FA(r, 2) = 1;
        FA(r, 3) = static_cast<double>(i % 5) - 2;
        FA(r, 4) = static_cast<double>(i % 7) / 3;
      } else {
        FA(r) = w;
      }
    }
  }
  // The objective of a fit (which sums in one pass from 512 rows on).
  double Nll(const std::string& dist, const std::vector<double>& p) {
    Array<double> P = Array<double>::From(p);
    Array<double> H = Array<double>::From(std::vector<double>(p.size(), MV));
    LikelihoodObjective objective(SA, EA, FA, dist, H);
    return objective(P);
  }
  // A direct call.
  double Direct(const std::string& dist, const std::vector<double>& p) {
    Array<double> P = Array<double>::From(p);
    Array<double> H = Array<double>::From(std::vector<double>(p.size(), MV));
    return NegLogLikelihood(P, SA, EA, FA, dist, H);
  }
};

struct Case {
  const char* dist;
  std::vector<double> p;
};
const Case kCases[] = {
    {"Weibull", {60, 1.4}},
    {"Smallest Extreme Value", {60, 25}},
    {"Weibull|Linear", {1.4, 3.2, 0.25}},
    {"Exponential|Linear", {1, 3.2, 0.25}},
    {"Smallest Extreme Value|Linear", {25, 30, 10}},
    {"LDRWeibull", {1.4, 3.8, 0.1, -0.2}},
    {"LDRExponential", {1, 3.8, 0.1, -0.2}},
    {"LDRSmallest Extreme Value", {25, 50, 5, -3}},
    {"Normal", {55, 30}},
    {"Lognormal", {3.6, 0.9}},
    {"Normal|Linear", {30, 40, 5}},
    {"Lognormal|Linear", {0.9, 3.2, 0.25}},
    {"LDRNormal", {30, 50, 5, -3}},
    {"LDRLognormal", {0.9, 3.8, 0.1, -0.2}},
    {"Logistic", {55, 20}},
    {"Loglogistic", {3.6, 0.6}},
    {"Logistic|Linear", {20, 40, 5}},
    {"Loglogistic|Linear", {0.6, 3.2, 0.25}},
    {"LDRLogistic", {20, 50, 5, -3}},
    {"LDRLoglogistic", {0.6, 3.8, 0.1, -0.2}},
};

TEST(OnePassLikelihood, EqualsTheRowByRowSum) {
  for (const Case& c : kCases) {
    double pieces = 0;
    for (long first = 1; first <= kRows; first += kPiece)
      pieces += Sample(c.dist, first, first + kPiece - 1).Nll(c.dist, c.p);
    double whole = Sample(c.dist, 1, kRows).Nll(c.dist, c.p);
    EXPECT_NEAR(whole, pieces, 1E-12 * std::fabs(pieces)) << c.dist;
    EXPECT_GT(std::fabs(whole), 100) << c.dist;
  }
}

// A direct call (row by row for the plain models, which it reads as it
// goes; in one pass on rows prepared per call for the others) agrees with a
// fit's objective to rounding; the regression exponential writes its scale
// 1 as the row-by-row sum does.
TEST(OnePassLikelihood, ObjectiveAndDirectCall) {
  for (const Case& c : kCases) {
    Sample s(c.dist, 1, kRows);
    double fit = s.Nll(c.dist, c.p);
    EXPECT_NEAR(s.Direct(c.dist, c.p), fit, 1E-12 * std::fabs(fit)) << c.dist;
  }
  Sample s("LDRExponential", 1, kRows);
  Array<double> P = Array<double>::Of({7, 3.8, 0.1, -0.2});
  Array<double> H = Array<double>::Of({MV, MV, MV, MV});
  NegLogLikelihood(P, s.SA, s.EA, s.FA, "LDRExponential", H);
  EXPECT_EQ(P(1), 1);
}

// A row whose data fail, and parameters whose terms overflow, fail the whole
// sample with the error the row-by-row sum gives on the piece holding them.
TEST(OnePassLikelihood, FailuresAsRowByRow) {
  struct Bad {
    const char* dist;
    std::vector<double> p;
    double start, end;  // row 700's data
  };
  const Bad bads[] = {
      {"Weibull", {60, 1.4}, -5, MV},                      // running at a negative time
      {"Weibull", {60, 1.4}, 0, 0},                        // failed at 0
      {"Weibull", {1E-3, 80}, 40, 40},                     // (t/eta)^beta overflows
      {"Weibull|Linear", {1.4, 3.2, 0.25}, -5, -5},        // no logarithm
      {"Weibull|Linear", {400, -50, 0}, 40, 40},           // exp(z) overflows
      {"LDRWeibull", {1.4, 3.8, 1E308, 1E308}, 40, 40},    // the location overflows
      {"Smallest Extreme Value", {60, 1E-300}, 900, 900},  // exp(z) overflows
      {"Lognormal", {3.6, 0.9}, -5, MV},                   // running at a negative time
      {"Lognormal|Linear", {0.9, 3.2, 0.25}, 0, 0},        // failed at 0
      {"LDRNormal", {30, 1E308, 1E308, 5}, 40, 40},        // the location overflows
      {"Loglogistic", {3.6, 0.6}, 10, -5},                 // an interval ending below 0
  };
  for (const Bad& b : bads) {
    Sample whole(b.dist, 1, kRows), piece(b.dist, 601, 900);
    whole.SA(700) = piece.SA(100) = b.start;
    whole.EA(700) = piece.EA(100) = b.end;
    int expected = ErrorOf([&] { piece.Nll(b.dist, b.p); });
    EXPECT_NE(expected, 0) << b.dist << " " << b.start;
    EXPECT_EQ(ErrorOf([&] { whole.Nll(b.dist, b.p); }), expected) << b.dist << " " << b.start;
  }
}

// A row of weight 0 adds nothing, but its term is still formed and can still
// fail: a left-censored row at time 0 under a Weibull model, an interval
// that ends before it starts. Row 703 weighs 0 in every form (the weight
// column of the accelerated-life and regression rows included); the whole
// sample sums in one pass, the piece holding the row row by row.
TEST(OnePassLikelihood, RowOfWeightZeroStillFails) {
  struct Bad {
    const char* dist;
    std::vector<double> p;
    double start, end;  // row 703's data
  };
  const Bad bads[] = {
      {"Weibull", {60, 1.4}, MV, 0},
      {"Weibull", {60, 1.4}, 5, 3},
      {"Weibull|Linear", {1.4, 3.2, 0.25}, MV, 0},
      {"Weibull|Linear", {1.4, 3.2, 0.25}, 5, 3},
      {"LDRWeibull", {1.4, 3.8, 0.1, -0.2}, MV, 0},
      {"LDRWeibull", {1.4, 3.8, 0.1, -0.2}, 5, 3},
      {"Smallest Extreme Value", {60, 25}, 5, 3},
      {"Normal", {55, 30}, 5, 3},
      {"Normal|Linear", {30, 40, 5}, 5, 3},
      {"LDRNormal", {30, 50, 5, -3}, 5, 3},
      {"Lognormal", {3.6, 0.9}, 5, 3},
      {"Logistic", {55, 20}, 5, 3},
      {"LDRLoglogistic", {0.6, 3.8, 0.1, -0.2}, 5, 3},
  };
  for (const Bad& b : bads) {
    SCOPED_TRACE(std::string(b.dist) + " " + std::to_string(b.start));
    Sample whole(b.dist, 1, kRows), piece(b.dist, 601, 900);
    ASSERT_EQ(whole.FA.Rank() == 1 ? whole.FA(703) : whole.FA(703, 1), 0);
    double before = whole.Nll(b.dist, b.p);
    whole.SA(703) = piece.SA(103) = b.start;
    whole.EA(703) = piece.EA(103) = b.end;
    EXPECT_EQ(ErrorOf([&] { piece.Nll(b.dist, b.p); }), err::kInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { piece.Direct(b.dist, b.p); }), err::kInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { whole.Nll(b.dist, b.p); }), err::kInvalidArgument);
    // The same row with a term that can be formed adds nothing.
    whole.SA(703) = MV;
    whole.EA(703) = 40;
    EXPECT_NEAR(whole.Nll(b.dist, b.p), before, 1E-12 * std::fabs(before));
  }
}

// The pass against its formula over more than three blocks and a last chunk
// of odd length; points evaluated together give what each gives alone, and
// the number of threads that share the blocks changes no bit.
TEST(OnePassLikelihood, PointsAndThreads) {
  EvRows r;
  r.nc = 1;
  const size_t n = 3 * kEvBlock + 1037;
  for (size_t i = 0; i < n; ++i) {
    r.y.push_back(std::sin(static_cast<double>(i)) * 3);
    r.a.push_back(i % 4 == 0 ? 0 : 1 + static_cast<double>(i % 3));
    r.w.push_back(1 + static_cast<double>(i % 3));
    r.x.push_back(static_cast<double>(i % 5));
  }
  const double b1[] = {0.1}, b2[] = {-0.3};
  const EvPoint pts[] = {{0.25, b1, 1.5, 0.4, 0.0}, {-1, b2, 0.7, -0.2, 1.0}};
  for (const EvPoint& p : pts) {
    double by_rows = 0;
    for (size_t i = 0; i < n; ++i) {
      double z = (r.y[i] - (p.b0 + p.b[0] * r.x[i])) * p.s;
      by_rows += r.a[i] * (z + p.c - p.j * r.y[i]) - r.w[i] * std::exp(z);
    }
    double one = 0;
    ExtremeValueSums(r, &p, 1, &one);
    EXPECT_NEAR(one, by_rows, 1E-12 * std::fabs(by_rows));
  }
  double alone[2], together[2], threaded[2];
  ExtremeValueSums(r, &pts[0], 1, &alone[0]);
  ExtremeValueSums(r, &pts[1], 1, &alone[1]);
  ExtremeValueSums(r, pts, 2, together);
  r.threads = 3;
  ExtremeValueSums(r, pts, 2, threaded);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(together[p], alone[p]);
    EXPECT_EQ(threaded[p], alone[p]);
  }
}

// A Weibull failure at the smallest double, as 511 rows (that row with a
// count of 2, summed row by row) and as the same 512 rows (one pass): one
// fit. t/eta underflowed to 0 row by row, whose logarithm failed the fit.
TEST(OnePassLikelihood, TinyTimeOnBothSidesOfTheBoundary) {
  double est[2][3];
  for (int k = 0; k < 2; ++k) {
    const long tiny = 1 + k, n = 510 + tiny;
    Array<double> SA(1, n), EA(1, n), FA(1, n);
    for (long i = 1; i <= n; ++i) {
      long j = i - tiny;  // the other rows, the same in both
      double u = (static_cast<double>(j) - 0.5) / 510;
      SA(i) = j < 1 ? 5E-324 : 50 * std::pow(-std::log(1 - u), 1 / 1.5);
      EA(i) = j % 5 == 4 ? MV : SA(i);
      FA(i) = j < 1 && k == 0 ? 2 : 1;
    }
    Array<double> P = Array<double>::Of({40, 1.2}), MLO, FM, hold = Array<double>::Of({MV, MV});
    yReliability r;
    r.Para_ML(SA, EA, FA, "Weibull", P, MLO, FM, hold);
    est[k][0] = P(1), est[k][1] = P(2), est[k][2] = MLO(1);
  }
  // The same optimum, to the fits' end-point test (1E-7 of each estimate).
  EXPECT_NEAR(est[1][0], est[0][0], 1E-7 * est[0][0]);
  EXPECT_NEAR(est[1][1], est[0][1], 1E-7 * est[0][1]);
  EXPECT_NEAR(est[1][2], est[0][2], 1E-12 * std::fabs(est[0][2]));
}

}  // namespace
}  // namespace kovex
