// Rank and median tests of yHTest for several groups: Kruskal-Wallis, Mood's
// median test and the Friedman test of a randomized block design.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/level_index.h"
#include "foundation/ranks.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"
#include "hypothesis/rank_support.h"
#include "hypothesis/yHTest.h"

namespace kovex {

void yHTest::KruskalWOutput(Array<double>& dy, Array<std::string>& dx,
                            Array<double>& KruskalWValue_I, Array<double>& KruskalWValue,
                            Array<std::string>& Category) {
  const LevelIndex labels = IndexLevels(dx);
  WarnLevelsApartByBlanks({{"dx", &labels}});
  const Array<std::string>& levels = labels.levels;
  const long k = levels.UBound();
  // One pass puts every group in a contiguous run; the ranks are taken once
  // over all runs together.
  const GroupRuns groups = GatherGroups(dy, labels.row_level, static_cast<size_t>(k));
  Array<double> r;
  Ties ties;
  GetRanks(groups.values, r, true, ties);

  Array<double> rows(1, k, 1, 4), value(1, 8);
  std::vector<double> mean_rank(static_cast<size_t>(k));
  double N = 0;
  for (long g = 1; g <= k; ++g) {
    const size_t at = static_cast<size_t>(g - 1);
    const long start = groups.start[at], count = groups.count[at];
    double sum = 0;
    for (long m = 1; m <= count; ++m)
      sum += r(start + m);
    mean_rank[at] = sum / count;
    rows(g, 1) = count;
    OrderStatistics values(groups.values.data() + start, count);
    rows(g, 2) = GetMedian(values);
    rows(g, 3) = mean_rank[at];
    N += count;
  }
  double weighted = 0;
  for (long g = 1; g <= k; ++g)
    weighted += mean_rank[static_cast<size_t>(g - 1)] * rows(g, 1);
  const double rbar = weighted / N;
  for (long g = 1; g <= k; ++g) {
    // A single group has no spread of mean ranks: 0/0 fails here.
    const double spread = Sqrt((N / rows(g, 1) - 1) * (N + 1) / 12);
    rows(g, 4) = Div(rows(g, 3) - (N + 1) / 2, spread);
  }
  double ss = 0;
  for (long g = 1; g <= k; ++g) {
    const double dev = rows(g, 3) - rbar;
    ss += rows(g, 1) * dev * dev;
  }
  const double df = static_cast<double>(k - 1);
  const double H = Div(12 * ss, N * (N + 1));
  value(1) = N;
  value(2) = rbar;
  value(3) = H;
  value(4) = df;
  value(5) = ExcelApp->ChiDist(H, df);
  const double C = 1 - Div(ties.sum, N * N * N - N);
  if (C != 0) {
    value(6) = Div(H, C);
    value(8) = ExcelApp->ChiDist(value(6), df);
  } else {
    value(6) = value(8) = MissingValue;
  }
  value(7) = df;

  KruskalWValue = value;
  KruskalWValue_I = rows;
  Category = levels;
}

void yHTest::MoodsMOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& MoodsMValue_I,
                          Array<double>& MoodsMValue, Array<std::string>& Category,
                          bool& Lessthan6) {
  LevelIndex labels = IndexLevels(dx);
  WarnLevelsApartByBlanks({{"dx", &labels}});
  Array<std::string> levels = labels.levels;
  ExchangeSortS(levels, true);
  const long k = levels.UBound();
  const std::vector<int32_t> sorted_at = PositionsIn(labels.levels, k, levels);
  for (int32_t& g : labels.row_level)
    g = sorted_at[static_cast<size_t>(g)];
  const GroupRuns groups = GatherGroups(dy, labels.row_level, static_cast<size_t>(k));

  Array<double> rows(1, k, 1, 6), value(1, 4);
  const double level = 1 - (1 - 95.0 / 100);
  for (long g = 1; g <= k; ++g) {
    const size_t at = static_cast<size_t>(g - 1);
    const long n = groups.count[at];
    // The group's median, quartiles and interval bounds are all order
    // statistics of one copy of it.
    OrderStatistics s(groups.values.data() + groups.start[at], n);
    rows(g, 3) = GetMedian(s);
    rows(g, 4) = Add(GetQ3(s), -GetQ1(s));
    if (n < 6) Lessthan6 = true;

    // 95 % interval of the group median from the sign-test order statistics;
    // groups of 2 to 5 take their range, a single value gives none. A NaN
    // has no place in the order (overflow).
    if (n >= 2) {
      const double* v = groups.values.data() + groups.start[at];
      if (std::any_of(v, v + n, [](double x) { return std::isnan(x); })) Raise(err::kOverflow);
      SignConfidence B(*ExcelApp, n);
      if (const long d = B.Bracket(level)) {
        double lower, upper;
        InterpolatedSignInterval(
            n, [&](long pos) { return s(pos); }, d, level, B(d), B(d + 1), lower, upper);
        rows(g, 5) = lower;
        rows(g, 6) = upper;
      } else {
        rows(g, 5) = s(1);
        rows(g, 6) = s(n);
      }
    }
  }

  const double M = GetMedian(groups.values);
  double N = 0, T1 = 0, T2 = 0;
  for (long g = 1; g <= k; ++g) {
    const size_t at = static_cast<size_t>(g - 1);
    for (long m = 1; m <= groups.count[at]; ++m) {
      if (groups.values(groups.start[at] + m) <= M)
        rows(g, 1) += 1;
      else
        rows(g, 2) += 1;
    }
    T1 += rows(g, 1);
    T2 += rows(g, 2);
    N += groups.count[at];
  }
  // With nothing above the overall median every expected count of the second
  // row is 0 and the division fails.
  double chi = 0;
  for (int side = 1; side <= 2; ++side)
    for (long g = 1; g <= k; ++g) {
      const double n_g = rows(g, 1) + rows(g, 2);
      const double expected = (side == 1 ? T1 : T2) * n_g / N;
      const double d = rows(g, side) - expected;
      chi += Div(d * d, expected);
    }
  const double df = static_cast<double>(k - 1);
  value(1) = M;
  value(2) = chi;
  value(3) = df;
  value(4) = ExcelApp->ChiDist(chi, df);

  MoodsMValue = value;
  MoodsMValue_I = rows;
  Category = levels;
}

void yHTest::FriedmanOutput(Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2,
                            Array<double>& FriedmanValue_I, Array<double>& FriedmanValue,
                            Array<std::string>& Category) {
  const long n = dy.UBound();
  const LevelIndex by_treatment = IndexLevels(dx1), by_block = IndexLevels(dx2);
  WarnLevelsApartByBlanks({{"dx1", &by_treatment}, {"dx2", &by_block}});
  const Array<std::string>& treatments = by_treatment.levels;
  const long t = treatments.UBound(), b = by_block.levels.UBound();

  // Not a complete block design with one observation per treatment and block:
  // no test, no error.
  auto design_failed = [&] {
    Array<double> missing(1, 7);
    missing.Fill(MissingValue);
    Category = treatments;
    FriedmanValue = missing;
    FriedmanValue_I = Array<double>(1, 0, 1, 3);
  };
  if (static_cast<int64_t>(t) * b != n) return design_failed();

  Array<std::string> sorted = treatments;
  ExchangeSortS(sorted, true);
  const std::vector<int32_t> sorted_at = PositionsIn(treatments, t, sorted);
  // A label column shorter than dy.
  if (static_cast<long>(by_treatment.row_level.size()) < n ||
      static_cast<long>(by_block.row_level.size()) < n)
    Raise(err::kSubscript);
  // The blocks keep their order of first appearance: every result is a sum or
  // a median over the blocks, which their order does not change.
  const std::vector<int32_t>& ta = by_treatment.row_level;
  const std::vector<int32_t>& tb = by_block.row_level;
  // X(a, c) at x[a + t c] (0-based). Each cell must receive exactly one
  // observation: with t x b observations a doubled cell means an empty one.
  std::vector<double> x(static_cast<size_t>(t) * static_cast<size_t>(b));
  std::vector<char> filled(x.size(), 0);
  for (long i = 1; i <= n; ++i) {
    const size_t cell =
        static_cast<size_t>(sorted_at[static_cast<size_t>(ta[static_cast<size_t>(i - 1)])]) +
        static_cast<size_t>(t) * static_cast<size_t>(tb[static_cast<size_t>(i - 1)]);
    if (filled[cell]) return design_failed();
    filled[cell] = 1;
    x[cell] = dy(i);
  }
  auto X = [&](long a, long c) {
    return x[static_cast<size_t>(a - 1) + static_cast<size_t>(t) * static_cast<size_t>(c - 1)];
  };

  // Within-block ranks and their tie sum.
  std::vector<double> R(static_cast<size_t>(t), 0.0);
  double T = 0;
  Array<double> column(1, t), rank;
  for (long c = 1; c <= b; ++c) {
    for (long a = 1; a <= t; ++a)
      column(a) = X(a, c);
    Ties ties;
    GetRanks(column, rank, true, ties);
    T += ties.sum;
    for (long a = 1; a <= t; ++a)
      R[static_cast<size_t>(a - 1)] += rank(a);
  }

  const double tt = t, bb = b, df = tt - 1;
  double sumsq = 0;
  for (double ra : R)
    sumsq += ra * ra;
  Array<double> value(1, 7), rows(1, t, 1, 3);
  const double S = Div(12 * sumsq, bb * tt * (tt + 1)) - 3 * bb * (tt + 1);
  value(1) = S;
  value(2) = df;
  // Equal rank sums can leave S a rounding error below 0.
  value(3) = S >= 0 ? ExcelApp->ChiDist(S, df) : MissingValue;
  const double ties_max = bb * (tt * tt * tt - tt);
  const double C = ties_max != 0 ? 1 - Div(T, ties_max) : 0;
  if (C != 0) {
    value(4) = Div(S, C);
    value(6) = value(4) >= 0 ? ExcelApp->ChiDist(value(4), df) : MissingValue;
  } else {
    value(4) = value(6) = MissingValue;
  }
  value(5) = df;

  // Treatment effects: e(p) = (1 / t) x the sum over a = 1 to t of the median
  // over the blocks of X(p, c) - X(a, c). The differences of (a, p) are the
  // exact negatives of those of (p, a), and so is their median, so each pair
  // is taken once; pairs come in the order that adds every sum's terms in
  // increasing a (the a = p term is 0).
  std::vector<double> sum(static_cast<size_t>(t), 0.0);
  Array<double> diff(1, b);
  for (long p = 1; p <= t; ++p)
    for (long a = p + 1; a <= t; ++a) {
      for (long c = 1; c <= b; ++c)
        diff(c) = Finite(X(p, c) - X(a, c));
      const double m = GetMedian(diff);
      sum[static_cast<size_t>(p - 1)] += m;
      sum[static_cast<size_t>(a - 1)] += -m;
    }
  std::vector<double> e(static_cast<size_t>(t));
  for (long p = 1; p <= t; ++p)
    e[static_cast<size_t>(p - 1)] = (1 / tt) * sum[static_cast<size_t>(p - 1)];
  Array<double> block_median(1, b), centred(1, t);
  for (long c = 1; c <= b; ++c) {
    for (long a = 1; a <= t; ++a)
      centred(a) = Finite(X(a, c) - e[static_cast<size_t>(a - 1)]);
    block_median(c) = GetMedian(centred);
  }
  const double G = GetMedian(block_median);
  value(7) = G;
  for (long a = 1; a <= t; ++a) {
    rows(a, 1) = b;
    rows(a, 2) = G + e[static_cast<size_t>(a - 1)];
    rows(a, 3) = R[static_cast<size_t>(a - 1)];
  }

  Category = sorted;
  FriedmanValue = value;
  FriedmanValue_I = rows;
}

}  // namespace kovex
