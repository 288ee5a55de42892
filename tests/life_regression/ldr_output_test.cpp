// yReliability::LDROutput end to end on the twelve-row fixture: estimates and
// tables against survreg (ldr_ref.R), the residual analyses, and the inputs
// that end the call or the fit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "tests/life_regression/counted_fits.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

// SA, EA (rows 3, 8, 11 right-censored, row 10 the interval (70, 90]);
// XA = (w, 1, x) with w = 2 on row 4.
struct Call {
  Array<double> SA = Array<double>::Of({120, 150, 210, 95, 300, 60, 80, 140, 45, 70, 200, 100});
  Array<double> EA = Array<double>::Of({120, 150, MV, 95, 300, 60, 80, MV, 45, 90, MV, 100});
  Array<double> FA = Array<double>::Of({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  Array<double> XA;
  Array<std::string> XALabel = Array<std::string>::Of({"Weight", "Intercept", "x"});
  double CLevel = 0.95;
  std::string Distribution = "Weibull", pMtd = "Median rank", estimate = "Maximum likelihood";
  Array<double> Percent, times, XAnew;
  Array<double> hold = Array<double>::Of({MV, MV});
  Array<double> regtable, ptiletable, timestable, SResitable, CSResitable, PlotX_RS, PlotY_RS,
      PlotHVLU_RS, PlotX_RCS, PlotY_RCS, PlotHVLU_RCS;
  Array<std::string> regtablelabel;
  Array<double> LineXY_RS = Array<double>::Of({-7}), LineXY_RCS = Array<double>::Of({-8});

  explicit Call(bool with_x = true) {
    XA = Array<double>(1, 12, 1, with_x ? 3 : 2);
    for (long i = 1; i <= 12; ++i) {
      XA(i, 1) = i == 4 ? 2 : 1;
      XA(i, 2) = 1;
      if (with_x) XA(i, 3) = i <= 5 ? 1 : i <= 8 ? 2 : 3;
    }
  }
  void Run() {
    yReliability rel;
    Run(rel);
  }
  void Run(yReliability& rel) {
    rel.LDROutput(SA, EA, FA, XA, XALabel, CLevel, Distribution, pMtd, estimate, Percent, times,
                  XAnew, hold, regtable, regtablelabel, ptiletable, timestable, SResitable,
                  CSResitable, PlotX_RS, PlotY_RS, PlotHVLU_RS, LineXY_RS, PlotX_RCS, PlotY_RCS,
                  PlotHVLU_RCS, LineXY_RCS);
  }
};

// Relative tolerance; MV compared exactly.
void ExpectCells(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_GE(got.size(), want.size());
  for (size_t c = 0; c < want.size(); ++c) {
    if (want[c] == MV)
      EXPECT_EQ(got[c], MV) << "cell " << c + 1;
    else
      EXPECT_NEAR(got[c], want[c], tol * std::max(1e-3, std::fabs(want[c]))) << "cell " << c + 1;
  }
}

std::vector<double> Row(const Array<double>& t, long r) {
  std::vector<double> v;
  for (long c = 1; c <= t.UBound(2); ++c)
    v.push_back(t(r, c));
  return v;
}

std::vector<double> Cells(const Array<double>& a) {
  std::vector<double> v;
  for (long c = 1; c <= a.UBound(1); ++c)
    v.push_back(a(c));
  return v;
}

TEST(LdrOutput, WeibullFixtureAgainstSurvreg) {
  ClearMessages();
  Call c;
  c.Percent = Array<double>::Of({10, 50, 90});
  c.XAnew = Array<double>::FromRows({{1.5}, {4}});
  c.times = Array<double>::Of({50});
  c.Run();
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(c.regtable.UBound(1), 3);
  ExpectCells(Row(c.regtable, 1), {1.823969, 0.450654, MV, MV, 1.123849, 2.960239}, 2e-3);
  ExpectCells(Row(c.regtable, 2), {5.403097, 0.384147, 14.06518, 6.2e-45, 4.650182, 6.156012},
              2e-3);
  ExpectCells(Row(c.regtable, 3), {-0.177419, 0.190300, -0.932312, 0.351175, -0.550401, 0.195563},
              2e-3);
  const std::vector<double> estimates = {1.823969, 5.403097, -0.177419};
  for (long k = 1; k <= 3; ++k)
    EXPECT_NEAR(c.regtable(k, 1), estimates[k - 1], 1e-4 * std::fabs(estimates[k - 1]));
  EXPECT_EQ(c.regtablelabel(1), "Shape");
  EXPECT_EQ(c.regtablelabel(2), "Intercept");
  EXPECT_EQ(c.regtablelabel(3), "x");

  ASSERT_EQ(c.ptiletable.UBound(1), 6);
  for (long r = 1; r <= 6; ++r)
    EXPECT_EQ(c.ptiletable(r, 1), c.Percent((r - 1) % 3 + 1));
  ExpectCells(Row(c.ptiletable, 1), {10, 49.56044, 18.17752, 24.15105, 101.7031}, 2e-3);
  ExpectCells(Row(c.ptiletable, 5), {50, 89.34248, 40.85084, 36.46327, 218.9073}, 2e-3);
  ASSERT_EQ(c.timestable.UBound(1), 2);
  ExpectCells(Row(c.timestable, 1), {50, MV, 0.898462, 0.673936, 0.971367}, 2e-3);

  // Residual analyses: every row once, row 4's weight does not count, the
  // interval row 10 an exact failure at the residuals of its start.
  ExpectCells(Cells(c.SResitable),
              {0.064916, 1.019798, -0.523712, 1.307941, -0.308853, 1.603666, 9, 3}, 2e-3);
  ExpectCells(Cells(c.CSResitable),
              {1.068423, 1.068423, 1.068423, 1.068423, 0.740574, 1.173783, 9, 3}, 2e-3);
  ASSERT_EQ(c.PlotHVLU_RS.UBound(1), 15);
  EXPECT_NEAR(c.PlotHVLU_RS(8, 5), -0.308853, 2e-3 * 0.308853);
  EXPECT_EQ(c.PlotHVLU_RCS.UBound(1), 15);
  EXPECT_EQ(c.PlotX_RS.UBound(1), c.PlotY_RS.UBound(1));
  EXPECT_TRUE(c.PlotX_RCS.IsDimmed());
  EXPECT_EQ(c.LineXY_RS(1), -7);
  EXPECT_EQ(c.LineXY_RCS(1), -8);
}

TEST(LdrOutput, OtherModelsAgainstSurvreg) {
  struct Case {
    const char* name;
    std::string dist;
    bool with_x;
    double shift;  // subtracted from every time
    std::vector<std::vector<double>> rows;
    const char* label1;
  };
  const std::vector<Case> cases = {
      {"Weibull without x", "Weibull", false, 0, {{1.735327}, {5.102959}}, "Shape"},
      {"Exponential",
       "Exponential",
       true,
       0,
       {{1, 0, MV, MV, 1, 1}, {5.408478, 0.715968, 7.554075}},
       "Shape"},
      {"Lognormal",
       "Lognormal",
       true,
       0,
       {{0.568377, 0.134105, MV, MV, 0.357932, 0.902553}},
       "Scale"},
      {"Normal, times below 0",
       "Normal",
       true,
       100,
       {{77.72756, 18.20101}, {92.42548, 52.10114}, {-28.32752, 25.55291}},
       "Scale"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ClearMessages();
    Call c(k.with_x);
    c.Distribution = k.dist;
    for (long i = 1; i <= 12; ++i) {
      c.SA(i) -= k.shift;
      if (c.EA(i) != MV) c.EA(i) -= k.shift;
    }
    c.Run();
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(c.regtable.UBound(1), k.with_x ? 3 : 2);
    for (size_t r = 0; r < k.rows.size(); ++r)
      ExpectCells(Row(c.regtable, static_cast<long>(r + 1)), k.rows[r], 2e-3);
    EXPECT_EQ(c.regtablelabel(1), k.label1);
    EXPECT_EQ(c.SResitable.UBound(1), 13);
    EXPECT_EQ(c.CSResitable.UBound(1), 13);
  }
}

// A pooled scale below 0.005 (log times 0.005 times as spread out as the
// fixture's): its rounding to two decimals is 0, so the fit starts from the
// pooled value and completes, with the fixture's "Lognormal" fit scaled.
TEST(LdrOutput, SmallScaleStartsFromThePooledValue) {
  ClearMessages();
  Call c;
  c.Distribution = "Lognormal";
  auto squeeze = [](double t) { return std::exp(5 + (std::log(t) - 5) * 0.005); };
  for (long i = 1; i <= 12; ++i) {
    c.SA(i) = squeeze(c.SA(i));
    if (c.EA(i) != MV) c.EA(i) = squeeze(c.EA(i));
  }
  c.Run();
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(c.regtable.Rank(), 2);
  EXPECT_NEAR(c.regtable(1, 1), 0.005 * 0.5683770743, 1e-4 * 0.0028);
  EXPECT_NEAR(c.regtable(2, 1), 5 + 0.005 * (5.2526372510 - 5), 1e-4 * 0.0013);
  EXPECT_NEAR(c.regtable(3, 1), 0.005 * -0.2422661599, 1e-4 * 0.0012);
}

TEST(LdrOutput, LeftCensoredRowCompletes) {
  ClearMessages();
  Call c;
  c.SA(10) = MV;  // (MV, 90]
  c.pMtd = "Turnbull";
  c.Run();
  EXPECT_TRUE(Messages().empty());
  EXPECT_NEAR(c.regtable(1, 1), 1.708126, 1e-4 * 1.708126);
  EXPECT_NEAR(c.regtable(2, 1), 5.418806, 1e-4 * 5.418806);
  // Was {0.106962, 0.923878}, the left-censored row an exact residual row
  // at its end.
  ExpectCells(Cells(c.SResitable), {0.072608, 1.009594}, 2e-3);
  // The left-censored row stays left-censored at its residual: 8 exact, 3
  // right-censored, no interval and 1 left-censored unit (was 9, 3, 0, 0).
  ASSERT_EQ(c.SResitable.UBound(1), 13);
  for (long k = 10; k <= 13; ++k)
    EXPECT_EQ(c.SResitable(k), std::vector<double>({8, 3, 0, 1})[k - 10]);
}

// A phase after the fit that fails ends the call after that one fit (no
// refit: the fit is at its maximum), with the message and a warning naming
// the phase.
TEST(LdrOutput, FailuresAndSkippedTables) {
  struct Case {
    const char* name;
    void (*set)(Call&);
    int error;
    bool regtable;   // regtable written
    bool residuals;  // SResitable written
    size_t messages;
    const char* phase = nullptr;  // the phase that failed after the fit
  };
  const std::vector<Case> cases = {
      // Inputs no fit can cure fail a phase after the fit on every pass: the
      // message and a normal return, with what the pass wrote before the
      // failing phase (they used to fail the call before the first fit).
      {"CLevel 1", [](Call& c) { c.CLevel = 1; }, 0, false, false, 1, "the coefficient table"},
      {"percent 0",
       [](Call& c) {
         c.Percent = Array<double>::Of({0, 50});
         c.XAnew = Array<double>::FromRows({{1.5}});
       },
       0, true, false, 1, "the percentile table"},
      {"new settings without a predictor column",
       [](Call& c) {
         c.Percent = Array<double>::Of({50});
         c.XAnew = Array<double>::Of({1.5});
       },
       0, true, false, 1, "the percentile table"},
      {"a table time of 0 with Weibull",
       [](Call& c) {
         c.times = Array<double>::Of({0});
         c.XAnew = Array<double>::FromRows({{1.5}});
       },
       0, true, false, 1, "the survival table"},
      // A failure that no input test foresees: it used to refit ten times.
      {"a new setting of 1e200: the survival table overflows",
       [](Call& c) {
         c.times = Array<double>::Of({100});
         c.XAnew = Array<double>::FromRows({{1e200}});
       },
       0, true, false, 1, "the survival table"},
      {"XALabel without an entry for x",
       [](Call& c) {
         c.XALabel = Array<std::string>::Of({"Weight", "Intercept"});
       },
       0, false, false, 1, "the coefficient table"},
      {"time 0 with Weibull", [](Call& c) { c.SA(2) = c.EA(2) = 0; }, err::kInvalidArgument, false,
       false, 0},
      {"percent without new settings", [](Call& c) { c.Percent = Array<double>::Of({10}); }, 0,
       true, true, 0},
      {"an interval from 0 with Weibull is left-censored", [](Call& c) { c.SA(10) = 0; }, 0, true,
       true, 0},
      {"an exact 0 with Weibull", [](Call& c) { c.SA(10) = c.EA(10) = 0; }, err::kInvalidArgument,
       false, false, 0},
      {"weights all 0: no data, no fit",
       [](Call& c) {
         for (long i = 1; i <= 12; ++i)
           c.XA(i, 1) = 0;
       },
       0, false, false, 1},
      {"design without a constant column", [](Call& c) { c.XA = Array<double>(1, 12, 1, 1); },
       err::kSubscript, false, false, 0},
      // Thirteen coefficients from twelve rows: no unique start regression.
      {"design wider than its rows",
       [](Call& c) {
         c.XA = Array<double>(1, 12, 1, 14);
         for (long i = 1; i <= 12; ++i)
           for (long j = 1; j <= 14; ++j)
             c.XA(i, j) = j <= 2 ? 1 : std::sin(static_cast<double>(i * j));
         c.XALabel = Array<std::string>(1, 14);
       },
       err::kMatSingular, false, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ClearMessages();
    Call c;
    k.set(c);
    c.regtable = Array<double>::Of({-1});
    c.ptiletable = Array<double>::Of({-2});
    c.timestable = Array<double>::Of({-3});
    c.SResitable = Array<double>::Of({-4});
    CountedFits rel;
    EXPECT_EQ(ErrorOf([&] { c.Run(rel); }), k.error);
    EXPECT_EQ(c.regtable.Rank() == 2, k.regtable);
    EXPECT_EQ(c.SResitable.UBound(1) == 13, k.residuals);
    if (k.error == 0 && k.messages == 0) {
      // Without new settings neither table is formed.
      EXPECT_EQ(c.ptiletable(1), -2);
      EXPECT_EQ(c.timestable(1), -3);
    }
    ASSERT_EQ(Messages().size(), k.messages);
    if (k.messages) {
      EXPECT_EQ(Messages()[0], "Cannot Find solution");
    }
    bool named = false;
    for (const std::string& w : MethodWarnings())
      named = named || (k.phase && w.rfind(std::string(k.phase) + " failed with error", 0) == 0);
    EXPECT_EQ(named, k.phase != nullptr);
    if (k.phase) {
      EXPECT_EQ(rel.regression_fits, 1);
    }
  }
  ClearMessages();
}

// Fits of one model name fail a given number of times before the real fit.
class FlakyFit : public yReliability {
 public:
  std::string dist;
  int failures = 0;
  std::vector<std::vector<double>> starts;  // of the failing model's attempts

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& d,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    if (d == dist) {
      starts.emplace_back(P.begin(), P.end());
      if (static_cast<int>(starts.size()) <= failures) Raise(err::kOverflow);
    }
    yReliability::FitAttempt(SA, EA, FA, d, P, MLO, FM, hold);
  }
};

TEST(LdrOutput, RegressionFitThatFailsOnceGivesTheSecondFit) {
  ClearMessages();
  Call plain;
  plain.Run();
  Call c;
  FlakyFit rel;
  rel.dist = "LDRWeibull";
  rel.failures = 1;
  c.Run(rel);
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(rel.starts.size(), 2u);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_NEAR(rel.starts[1][k], 0.9 * rel.starts[0][k], 1e-12);
  for (long k = 1; k <= 3; ++k)
    EXPECT_NEAR(c.regtable(k, 1), plain.regtable(k, 1), 1e-5 * std::fabs(plain.regtable(k, 1)));
  EXPECT_EQ(c.SResitable.UBound(1), 13);
}

// Data without failure information have no estimate: the regression is not
// fitted, and one message is shown (the pooled start fit's, whose rows carry
// no failure information either).
TEST(LdrOutput, NoFailureInformationGivesUpAtOnce) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    ClearMessages();
    Call c;
    for (long i = 1; i <= 12; ++i) {
      if (kind == 0) c.EA(i) = MV;
      if (kind == 1) {
        c.EA(i) = c.SA(i);
        c.SA(i) = MV;
      }
      if (kind == 2) {
        c.SA(i) = 50;
        c.EA(i) = 400;
      }
    }
    FlakyFit rel;
    rel.dist = "LDRWeibull";
    c.Run(rel);
    EXPECT_TRUE(rel.starts.empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Cannot Find solution");
    EXPECT_FALSE(c.regtable.IsDimmed());
    EXPECT_FALSE(c.SResitable.IsDimmed());
  }
  ClearMessages();
}

// A residual fit that gives up: its line and summary keep what the caller
// passed, the other residual analysis completes, the call returns normally.
TEST(LdrOutput, ResidualFitThatGivesUpIsSkipped) {
  ClearMessages();
  Call c;
  c.SResitable = Array<double>::Of({-4});
  c.PlotHVLU_RS = Array<double>::Of({-5});
  FlakyFit rel;
  rel.dist = "Smallest Extreme Value";
  rel.failures = 100;
  c.Run(rel);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot Find solution");
  EXPECT_EQ(c.SResitable.UBound(1), 1);
  EXPECT_EQ(c.SResitable(1), -4);
  EXPECT_EQ(c.PlotHVLU_RS(1), -5);
  EXPECT_EQ(c.PlotX_RS.UBound(1), 9);  // the nine failures: the points need no fit
  EXPECT_EQ(c.CSResitable.UBound(1), 13);
  EXPECT_NEAR(c.CSResitable(1), 1.068423, 2e-3);
  EXPECT_EQ(c.PlotHVLU_RCS.UBound(1), 15);
  ClearMessages();
}

}  // namespace
}  // namespace kovex
