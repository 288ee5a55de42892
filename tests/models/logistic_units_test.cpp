// The logistic fits in any unit and offset of their predictors: a predictor
// x' = u x + c gives the coefficient b / u, its standard error SE / u, the
// same z, p-value and log-likelihood, and the intercepts take up c. Reference
// values: logistic_units_ref.R (R's glm on mtcars).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/yLogistic.h"
#include "tests/models/logistic_multinomial_data.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
namespace data = testing::multinomial;

const std::vector<double> kAm = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
const std::vector<double> kWt = {2.62,  2.875, 2.32,  3.215, 3.44,  3.46, 3.57,  3.19,
                                 3.15,  3.44,  3.44,  4.07,  3.73,  3.78, 5.25,  5.424,
                                 5.345, 2.2,   1.615, 1.835, 2.465, 3.52, 3.435, 3.84,
                                 3.845, 1.935, 2.14,  1.513, 3.17,  2.77, 3.57,  2.78};

std::vector<double> Mpg() {
  return {data::mtcars_mpg, data::mtcars_mpg + 32};
}

// A predictor in unit u with offset c.
struct Shift {
  double u = 1, c = 0;
  double Of(double x) const { return u * x + c; }
};

Variant Matrix(const std::vector<std::vector<double>>& cols) {
  const size_t n = cols[0].size();
  Array<double> a(1, static_cast<long>(n), 1, static_cast<long>(cols.size()));
  for (size_t c = 0; c < cols.size(); ++c)
    for (size_t i = 0; i < n; ++i)
      a(static_cast<long>(i) + 1, static_cast<long>(c) + 1) = cols[c][i];
  return Variant(a);
}

std::vector<double> Shifted(const std::vector<double>& x, Shift s) {
  std::vector<double> r;
  for (double v : x)
    r.push_back(s.Of(v));
  return r;
}

struct Fit {
  Array<double> regtable, GOF, leverage;
  double LL = 0;
  int error = 0;
};

void ExpectClose(double actual, double expected, double tol, const std::string& what) {
  EXPECT_NEAR(actual, expected, tol * std::fabs(expected)) << what;
}

// am on mpg and wt: the unit-1 fit against R, then every shift of the two
// predictors (offsets to 1e9, units from 1e-6 to 1e6, mixed) against it.
TEST(LogisticUnits, BinaryCoefficientsInAnyUnitAndOffset) {
  auto fit = [](Shift mpg, Shift wt) {
    std::vector<double> one(32, 1.0);
    Array<std::string> names(1, 3);
    Array<double> assoc, sum, prob, dcs, ddev, dbs, db;
    Fit f;
    yLogistic lr;
    f.error = ErrorOf([&] {
      lr.Binary_regression(Matrix({kAm}), Matrix({one, Shifted(Mpg(), mpg), Shifted(kWt, wt)}),
                           names, "Logit", f.regtable, f.LL, f.GOF, assoc, sum, f.leverage, prob,
                           dcs, ddev, dbs, db);
    });
    return f;
  };
  // R: glm(am ~ mpg + wt, binomial), its covariance matrix column by column.
  const double b[3] = {25.8865539927243, -0.324163889357646, -6.41617207291543};
  const double V[3][3] = {{148.682171520549, -2.73887794110681, -30.3420686078252},
                          {-2.73887794110681, 0.0573597557453223, 0.517102484203567},
                          {-30.3420686078252, 0.517102484203567, 6.48520062578026}};
  const Fit one = fit({}, {});
  ASSERT_EQ(one.error, 0);
  for (int r = 0; r < 3; ++r) {
    ExpectClose(one.regtable(r + 1, 1), b[r], 1e-7, "unit 1 b" + std::to_string(r));
    ExpectClose(one.regtable(r + 1, 2), std::sqrt(V[r][r]), 1e-7, "unit 1 SE" + std::to_string(r));
  }
  EXPECT_NEAR(one.LL, -8.59212762175924, 1e-9);

  // Every shifted column keeps its digits (u times its spread is far above
  // the rounding of the offset): the fits see the same data.
  const struct {
    Shift mpg, wt;
  } cases[] = {
      {{1, 1e3}, {}},          {{1, 1e6}, {}},           {{1, 1e8}, {}},
      {{1, 1e9}, {}},          {{1e-6, 0}, {1e6, 0}},    {{1e6, 0}, {1e-6, 0}},
      {{1e3, 1e9}, {1e-6, 0}}, {{1e3, 1e6}, {1e3, 1e9}}, {{0.3, -1e9}, {1e-3, 1e3}},
  };
  for (const auto& c : cases) {
    const std::string tag = "mpg x " + std::to_string(c.mpg.u) + " + " + std::to_string(c.mpg.c) +
                            ", wt x " + std::to_string(c.wt.u) + " + " + std::to_string(c.wt.c);
    const Fit f = fit(c.mpg, c.wt);
    ASSERT_EQ(f.error, 0) << tag;
    const Shift s[3] = {{}, c.mpg, c.wt};
    for (int r = 2; r <= 3; ++r) {
      ExpectClose(f.regtable(r, 1), one.regtable(r, 1) / s[r - 1].u, 1e-6, tag + " b");
      ExpectClose(f.regtable(r, 2), one.regtable(r, 2) / s[r - 1].u, 1e-6, tag + " SE");
      for (int col : {3, 4})
        ExpectClose(f.regtable(r, col), one.regtable(r, col), 1e-6, tag + " z, p");
    }
    // The intercept b0 - sum of c b / u, its variance a'Va with a = (1, -c / u).
    const double a[3] = {1, -c.mpg.c / c.mpg.u, -c.wt.c / c.wt.u};
    double b0 = 0, v0 = 0;
    for (int i = 0; i < 3; ++i) {
      b0 += a[i] * b[i];
      for (int j = 0; j < 3; ++j)
        v0 += a[i] * V[i][j] * a[j];
    }
    ExpectClose(f.regtable(1, 1), b0, 1e-6, tag + " b0");
    ExpectClose(f.regtable(1, 2), std::sqrt(v0), 1e-6, tag + " SE0");
    ExpectClose(f.LL, one.LL, 1e-7, tag + " LL");
    // The goodness-of-fit statistics (the score tests included) and the
    // leverages do not see the shift either.
    for (long r = 1; r <= 5; ++r)
      ExpectClose(f.GOF(r, 1), one.GOF(r, 1), 1e-6, tag + " GOF " + std::to_string(r));
    ASSERT_EQ(f.leverage.UBound(1), one.leverage.UBound(1));
    for (long j = 1; j <= one.leverage.UBound(1); ++j)
      ExpectClose(f.leverage(j), one.leverage(j), 1e-6, tag + " leverage");
  }
}

// The ordinal (gear on mpg and wt) and the nominal fit (gear on mpg, the
// constant first): the same in every shift of the predictors.
TEST(LogisticUnits, OrdinalAndNominalInAnyUnitAndOffset) {
  const std::vector<double> gear(data::mtcars_gear, data::mtcars_gear + 32);
  auto ordinal = [&](Shift mpg, Shift wt) {
    Array<std::string> names(1, 2);
    Array<double> GOF, assoc, sum;
    int16_t K = 0;
    Fit f;
    yLogistic lr;
    f.error = ErrorOf([&] {
      lr.Ordinal_regression(Matrix({gear}), Matrix({Shifted(Mpg(), mpg), Shifted(kWt, wt)}), names,
                            "Logit", f.regtable, f.LL, GOF, assoc, sum, K);
    });
    return f;
  };
  auto nominal = [&](Shift mpg, Shift) {
    std::vector<double> one(32, 1.0);
    Array<std::string> names(1, 2), levels;
    Array<double> GOF;
    Fit f;
    yLogistic lr;
    f.error = ErrorOf([&] {
      lr.Nominal_regression(Matrix({gear}), Matrix({one, Shifted(Mpg(), mpg)}), names, "3",
                            f.regtable, f.LL, GOF, levels);
    });
    return f;
  };
  const struct {
    Shift mpg, wt;
  } cases[] = {
      {{1, 1e6}, {}},
      {{1, 1e9}, {}},
      {{1e-6, 0}, {1e6, 0}},
      {{1e3, 1e9}, {1e3, -1e8}},
  };
  // Rows of the tables: (intercept rows, slope rows with their predictor).
  for (bool ord : {true, false}) {
    const auto run = [&](Shift a, Shift b) { return ord ? ordinal(a, b) : nominal(a, b); };
    const Fit one = run({}, {});
    ASSERT_EQ(one.error, 0);
    const long rows = one.regtable.UBound(1);
    for (const auto& c : cases) {
      const std::string tag = std::string(ord ? "ordinal" : "nominal") + " mpg x " +
                              std::to_string(c.mpg.u) + " + " + std::to_string(c.mpg.c);
      const Fit f = run(c.mpg, c.wt);
      ASSERT_EQ(f.error, 0) << tag;
      ASSERT_EQ(f.regtable.UBound(1), rows);
      // Ordinal: rows 1, 2 the intercepts, 3 mpg, 4 wt. Nominal: per level
      // the constant and mpg.
      auto slope_of = [&](long r) -> const Shift* {
        if (ord) return r == 3 ? &c.mpg : r == 4 ? &c.wt : nullptr;
        return r % 2 == 0 ? &c.mpg : nullptr;
      };
      for (long r = 1; r <= rows; ++r) {
        const Shift* s = slope_of(r);
        if (s == nullptr) {
          // ordinal: theta - sum of c b / u; nominal: b0 - c b / u of its level.
          double shift = 0;
          if (ord)
            shift = c.mpg.c * one.regtable(3, 1) / c.mpg.u + c.wt.c * one.regtable(4, 1) / c.wt.u;
          else
            shift = c.mpg.c * one.regtable(r + 1, 1) / c.mpg.u;
          const double expected = one.regtable(r, 1) - shift;
          EXPECT_NEAR(f.regtable(r, 1), expected,
                      1e-6 * std::max(std::fabs(expected), std::fabs(one.regtable(r, 1))))
              << tag << " row " << r;
          if (shift == 0) ExpectClose(f.regtable(r, 2), one.regtable(r, 2), 1e-6, tag + " SE0");
          continue;
        }
        ExpectClose(f.regtable(r, 1), one.regtable(r, 1) / s->u, 1e-6, tag + " b");
        ExpectClose(f.regtable(r, 2), one.regtable(r, 2) / s->u, 1e-6, tag + " SE");
        for (int col : {3, 4})
          ExpectClose(f.regtable(r, col), one.regtable(r, col), 1e-6, tag + " z, p");
      }
      ExpectClose(f.LL, one.LL, 1e-7, tag + " LL");
    }
  }
}

}  // namespace
}  // namespace kovex
