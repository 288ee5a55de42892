// The linear program of the existence test: whether some b meets
// lo <= x'b <= hi on every row. Small cases by hand (each path of the
// simplex: a violation unbounded below, an optimum at 0, one above the
// tolerance; dependent and empty columns), then many rows with a planted b.
#include "lifedata_engine/interval_feasibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kovex {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
  const char* name;
  std::vector<std::vector<double>> rows;  // per row: x..., lo, hi
  double tolerance;
  Feasibility expected;
};

Feasibility Solve(const std::vector<std::vector<double>>& rows, double tolerance) {
  const size_t p = rows[0].size() - 2;
  std::vector<std::vector<double>> X(p);
  std::vector<double> lo, hi;
  for (const std::vector<double>& r : rows) {
    for (size_t k = 0; k < p; ++k)
      X[k].push_back(r[k]);
    lo.push_back(r[p]);
    hi.push_back(r[p + 1]);
  }
  IntervalRows ir;
  ir.X = &X;
  ir.lo = &lo;
  ir.hi = &hi;
  return IntervalFeasible(ir, tolerance);
}

TEST(IntervalFeasibility, Table) {
  const Feasibility yes = Feasibility::kFeasible, no = Feasibility::kInfeasible;
  const std::vector<Case> cases = {
      {"one lower bound", {{1, 0, kInf}}, 1e-9, yes},
      {"b >= 2 and b <= 1", {{1, 2, kInf}, {1, -kInf, 1}}, 1e-9, no},
      {"b >= 1 and b <= 1", {{1, 1, kInf}, {1, -kInf, 1}}, 1e-9, yes},
      {"apart by less than the tolerance", {{1, 1 + 1e-12, kInf}, {1, -kInf, 1}}, 1e-9, yes},
      {"apart by more than the tolerance", {{1, 1 + 1e-6, kInf}, {1, -kInf, 1}}, 1e-9, no},
      {"three points on a line", {{1, 0, 1, 1}, {1, 1, 3, 3}, {1, 2, 5, 5}}, 1e-9, yes},
      {"three points off every line", {{1, 0, 1, 1}, {1, 1, 3, 3}, {1, 2, 6, 6}}, 1e-9, no},
      // The second column twice the first, a third column of zeros.
      {"dependent columns, consistent",
       {{1, 2, 0, 1, 1}, {2, 4, 0, 2, 2}, {3, 6, 0, 2, 4}},
       1e-9,
       yes},
      {"dependent columns, inconsistent",
       {{1, 2, 0, 1, 1}, {2, 4, 0, 3, 3}, {3, 6, 0, 2, 4}},
       1e-9,
       no},
      {"a row of zeros whose set holds 0", {{0, 0, -1, 1}, {1, 2, 5, 5}}, 1e-9, yes},
      {"a row of zeros whose set misses 0", {{0, 0, 1, 2}, {1, 2, 5, 5}}, 1e-9, no},
      {"no finite bound", {{1, 3, -kInf, kInf}}, 1e-9, yes},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Solve(c.rows, c.tolerance), c.expected) << c.name;
}

// 10^5 rows, four columns of very different scales, a third each running,
// left-censored and two-sided (half of those exact) around a planted b;
// moving one exact row off by 1e-3 leaves no b.
TEST(IntervalFeasibility, ManyRowsAroundAPlantedLocation) {
  std::mt19937_64 gen(5);
  std::normal_distribution<double> z(0, 1);
  const size_t n = 100000, p = 4;
  const double beta[p] = {300, -2e6, 4e-3, 70};
  const double unit[p] = {1, 1e-6, 1e4, 0.5};
  std::vector<std::vector<double>> X(p, std::vector<double>(n));
  std::vector<double> lo(n), hi(n);
  size_t exact = 0;
  for (size_t i = 0; i < n; ++i) {
    double v = 0;
    for (size_t k = 0; k < p; ++k) {
      X[k][i] = k == 0 ? 1 : z(gen) * unit[k];
      v += X[k][i] * beta[k];
    }
    const size_t kind = i % 3;
    lo[i] = kind == 1 ? -kInf : v - (kind == 0 ? 0.5 : 0.1);
    hi[i] = kind == 0 ? kInf : v + (kind == 1 ? 0.5 : 0.1);
    if (kind == 2 && i % 2 == 0) {
      lo[i] = hi[i] = v;
      exact = i;
    }
  }
  IntervalRows ir;
  ir.X = &X;
  ir.lo = &lo;
  ir.hi = &hi;
  EXPECT_EQ(IntervalFeasible(ir, 1e-9 * 1e3), Feasibility::kFeasible);
  lo[exact] = hi[exact] = lo[exact] + 1e-3;
  EXPECT_EQ(IntervalFeasible(ir, 1e-9 * 1e3), Feasibility::kInfeasible);
}

}  // namespace
}  // namespace kovex
