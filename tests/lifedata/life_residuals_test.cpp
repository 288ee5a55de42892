// Residual sets of a regression-type life model: the residuals of each family
// against their closed forms, how each kind of row enters the two sets, and
// the values that cannot be formed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata/life_residuals.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

double UpperNormal(double z) {
  return 0.5 * std::erfc(z / std::sqrt(2.0));
}

TEST(LifeResiduals, EachFamilyAgainstItsClosedForm) {
  auto host = AttachHost();
  const double P1 = 1.5;
  struct Case {
    std::string dist;
    double t, mu;
    double s, c;  // expected standardized and Cox-Snell residuals
  };
  const double lw = std::log(50.0) - 4;
  const std::vector<Case> cases = {
      {"Weibull", 50, 4, 1.5 * lw, std::exp(1.5 * lw)},
      {"Exponential", 50, 4, lw, 50 / std::exp(4.0)},  // P1 is 1 in a fit
      {"Smallest Extreme Value", 5, 4, 1 / 1.5, std::exp(1 / 1.5)},
      {"Normal", 5, 4, 1 / 1.5, -std::log(UpperNormal(1 / 1.5))},
      {"Lognormal", 50, 4, lw / 1.5, -std::log(UpperNormal(lw / 1.5))},
      {"Logistic", 5, 4, 1 / 1.5, std::log1p(std::exp(1 / 1.5))},
      {"Loglogistic", 50, 4, lw / 1.5, std::log1p(std::exp(lw / 1.5))},
      {"Gamma", 5, 4, 1 / 1.5, 0},  // no family: no Cox-Snell residual
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist);
    double M = 0, e = 0;
    ModelValueAndRaw(c.dist, c.mu, c.t, M, e);
    double p1 = c.dist == "Exponential" ? 1.0 : P1;
    RowResiduals r = ResidualsFrom(*host, c.dist, p1, M, e, c.t);
    EXPECT_NEAR(r.standardized, c.s, 1e-12);
    EXPECT_NEAR(r.cox_snell, c.c, 1e-12 * std::max(1.0, c.c));
  }
}

// A Weibull fit of a tiny shape puts the location of a row in the hundreds
// either way, beyond the range of exp, while the row's standardized value is
// ordinary: its residuals come from that value (before: e^800 failed with 6,
// e^-800 rounded to 0 and t / 0 failed with 11, and the residual analysis
// with them). Where the Cox-Snell residual itself is beyond a double it is
// kBeyondResidual, marked (before: the row failed with 6).
TEST(LifeResiduals, LocationsBeyondTheRangeOfExp) {
  auto host = AttachHost();
  struct Case {
    std::string dist;
    double P1, mu;
    bool beyond;  // the Cox-Snell residual beyond a double
  };
  const std::vector<Case> cases = {
      {"Weibull", 0.001, 800, false},
      {"Weibull", 0.001, -800, false},
      {"Weibull", 0.001, 720, false},  // e^720 overflows, ln 10 - 720 does not
      {"Weibull", 0.002, 1e4, false},
      {"Exponential", 1, 706, false},  // |e| beyond 700, e^mu a double
      // A residual of e^802; was error err::kOverflow.
      {"Exponential", 1, -800, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist + " " + std::to_string(c.mu));
    double M = 0, e = 0;
    int error = ErrorOf([&] {
      ModelValueAndRaw(c.dist, c.mu, 10, M, e);
      RowResiduals r = ResidualsFrom(*host, c.dist, c.P1, M, e, 10);
      const double z = c.P1 * (std::log(10.0) - c.mu);
      EXPECT_NEAR(r.standardized, z, 1e-15 * std::fabs(z));
      EXPECT_EQ(r.cox_snell_beyond, c.beyond);
      if (c.beyond)
        EXPECT_EQ(r.cox_snell, kBeyondResidual);
      else
        EXPECT_NEAR(r.cox_snell, std::exp(z), 1e-13 * std::exp(z));
    });
    EXPECT_EQ(error, 0);
  }
}

// Rows: exact 50, right-censored at 60, interval (70, 90], left-censored at
// 40, (0, 30], with frequencies 1, 2, 3, 4, 5; location 4, shape or scale 1.
struct Rows {
  Array<double> SA = Array<double>::Of({50, 60, 70, MV, 0});
  Array<double> EA = Array<double>::Of({50, MV, 90, 40, 30});
  Array<double> FA = Array<double>::Of({1, 2, 3, 4, 5});
  Array<double> mu = Array<double>::Of({4, 4, 4, 4, 4});
};

// A right- or left-censored row stays so at the residuals of its known end,
// an exact or interval row is an exact row at the residuals of its start; the
// frequencies are FA where the caller gives them (the accelerated-life fit),
// else 1 (the regression). In a log-time family the start 0 of (0, 30] is
// open (a left-censored row); elsewhere 0 is a time like any other, and the
// row an interval, exact at its start 0. Before,
// the regression made a left-censored row (and (0, 30]) an exact row at its
// end: "rs_sa {S(50), S(60), S(70), S(40), S(30)}, rs_ea {S(50), MV, S(70),
// S(40), S(30)}".
TEST(LifeResiduals, RowsEnterTheSetsByKind) {
  auto host = AttachHost();
  Rows d;
  struct Case {
    const char* name;
    std::string dist;
    const Array<double>* FA;
    std::vector<double> rs_sa, rs_ea, fa;
  };
  auto S = [](double t) { return std::log(t) - 4; };  // Weibull, shape 1
  auto Z = [](double t) { return t - 4; };            // Smallest Extreme Value, scale 1
  const std::vector<Case> cases = {
      {"regression",
       "Weibull",
       nullptr,
       {S(50), S(60), S(70), MV, MV},
       {S(50), MV, S(70), S(40), S(30)},
       {1, 1, 1, 1, 1}},
      {"accelerated life",
       "Weibull",
       &d.FA,
       {S(50), S(60), S(70), MV, MV},
       {S(50), MV, S(70), S(40), S(30)},
       {1, 2, 3, 4, 5}},
      {"no log time",
       "Smallest Extreme Value",
       nullptr,
       {Z(50), Z(60), Z(70), MV, Z(0)},
       {Z(50), MV, Z(70), Z(40), Z(0)},
       {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResidualOptions opt;
    opt.FA = c.FA;
    ResidualSets sets = BuildResidualSets(*host, c.dist, 1, d.mu, d.SA, d.EA, opt);
    for (long i = 1; i <= 5; ++i) {
      SCOPED_TRACE(i);
      auto same = [](double a, double b) { return a == MV ? b == MV : std::fabs(a - b) < 1e-12; };
      EXPECT_PRED2(same, c.rs_sa[i - 1], sets.RS_SA(i));
      EXPECT_PRED2(same, c.rs_ea[i - 1], sets.RS_EA(i));
      // Both families: the Cox-Snell residual is exp of the standardized one.
      double cs_sa = c.rs_sa[i - 1] == MV ? MV : std::exp(c.rs_sa[i - 1]);
      double cs_ea = c.rs_ea[i - 1] == MV ? MV : std::exp(c.rs_ea[i - 1]);
      EXPECT_PRED2(same, cs_sa, sets.RCS_SA(i));
      EXPECT_PRED2(same, cs_ea, sets.RCS_EA(i));
      EXPECT_EQ(sets.FA(i), c.fa[i - 1]);
    }
    EXPECT_FALSE(sets.cox_snell_without_estimate);
  }
}

// Where 1 - F evaluates to 0 (or a logistic F cannot be formed far below its
// location) the residual is -ln S from the log tail; elsewhere it stays
// -ln(1 - F) bit for bit. Values: far_units_ref.R.
TEST(LifeResiduals, FarUnitsTakeTheirResidualFromTheLogTail) {
  auto host = AttachHost();
  struct Case {
    std::string dist;
    double t, c;  // location 0, scale or shape 1
  };
  const std::vector<Case> cases = {
      {"Normal", 100, 5005.5242086942053},
      {"Lognormal", std::exp(40.0), 804.6084420137538},
      {"Smallest Extreme Value", 7, 1096.6331584284585},
      {"Weibull", std::exp(7.0), 1096.6331584284585},
      {"Exponential", 800, 800},
      {"Logistic", 40, 40},
      {"Logistic", -720, 2.0322308024183599e-313},
      {"Loglogistic", std::exp(-720.0), 2.0322308024183599e-313},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist + " at " + std::to_string(c.t));
    double M = 0, e = 0;
    ModelValueAndRaw(c.dist, 0, c.t, M, e);
    RowResiduals r = ResidualsFrom(*host, c.dist, 1, M, e, c.t);
    EXPECT_NEAR(r.cox_snell, c.c, 1e-13 * c.c);
  }
  // Just inside: 1 - F > 0 keeps its own digits.
  for (double t : {8.2, -38.0}) {
    RowResiduals r = ResidualsFrom(*host, "Normal", 1, 0, t, t);
    EXPECT_EQ(r.cox_snell, -std::log(1 - host->NormDist(t, 0, 1, true))) << t;
  }
}

TEST(LifeResiduals, ValuesThatCannotBeFormedFailTheSets) {
  auto host = AttachHost();
  struct Case {
    const char* name;
    std::string dist;
    double t, mu, P1;
    int error;
  };
  const std::vector<Case> cases = {
      {"time 0 in a log family", "Weibull", 0, 4, 1, err::kInvalidArgument},
      // Was {"normal far in the upper tail: 1 - F = 0", "Normal", 100, 0, 1, 5}: such a unit
      // now takes its residual from the log tail (FarUnitsTakeTheirResidualFromTheLogTail).
      // Was {"residual beyond a double: e^800", "Smallest Extreme Value", 800, 0, 1,
      // err::kOverflow}: the sets are now built (CoxSnellBeyondADouble).
      {"scale 0", "Smallest Extreme Value", 5, 4, 0, err::kDivisionByZero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array<double> SA = Array<double>::Of({c.t}), EA = SA, mu = Array<double>::Of({c.mu});
    EXPECT_EQ(ErrorOf([&] { BuildResidualSets(*host, c.dist, c.P1, mu, SA, EA, {}); }), c.error);
  }
}

// A Cox-Snell residual beyond the range of a double (an extreme-value unit
// e^800 above its location, beside an ordinary one): as the end of a
// left-censored row it stays kBeyondResidual (its term 0 at any fit, as at
// its own value) and both sets are whole; an exact, interval or running row
// standing there leaves the Cox-Snell set without an estimate and the
// standardized set whole. An interval is an exact row at its start, so one
// that only ends there is an ordinary exact row. Before, every one of them
// failed the sets with 6. (A case "left-censored, regression", the row exact
// at its end, was without an estimate: the regression now keeps it
// left-censored.)
TEST(LifeResiduals, CoxSnellBeyondADouble) {
  auto host = AttachHost();
  const double kMax = kBeyondResidual;
  struct Case {
    const char* name;
    double sa, ea;         // the far row; row 2 is an exact failure at 1
    double rs_ea, rcs_ea;  // the far row's end cells in the two sets
    bool without_estimate;
  };
  const std::vector<Case> cases = {
      {"left-censored", MV, 800, 800, kMax, false},
      {"interval ending there", 2, 800, 2, std::exp(2.0), false},
      {"interval starting there", 800, 900, 800, kMax, true},
      {"exact", 800, 800, 800, kMax, true},
      {"running", 800, MV, MV, MV, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array<double> SA = Array<double>::Of({c.sa, 1}), EA = Array<double>::Of({c.ea, 1});
    Array<double> mu = Array<double>::Of({0, 0});
    ResidualSets sets = BuildResidualSets(*host, "Smallest Extreme Value", 1, mu, SA, EA, {});
    EXPECT_EQ(sets.cox_snell_without_estimate, c.without_estimate);
    EXPECT_EQ(sets.RS_EA(1), c.rs_ea);
    EXPECT_NEAR(sets.RCS_EA(1), c.rcs_ea, 1e-14 * c.rcs_ea);
    if (c.sa != MV && c.ea != MV) {
      EXPECT_EQ(sets.RS_SA(1), sets.RS_EA(1));
      EXPECT_EQ(sets.RCS_SA(1), sets.RCS_EA(1));
    }
    EXPECT_NEAR(sets.RCS_SA(2), std::exp(1.0), 1e-14);
  }
}

}  // namespace
}  // namespace kovex
