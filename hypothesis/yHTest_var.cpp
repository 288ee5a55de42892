// Tests for equal variances: the two-variance F test (from data or from
// summaries), Bartlett's test and Levene's test (absolute deviations from the
// group medians). Each returns a k x 7 table: per group the mean, variance,
// size, a simultaneous confidence interval of the standard deviation, and in
// column 7 the statistic (row 1) and its p-value (row 2).
//
// A group whose variance is 0 (also a group of one value) gives the F test and
// Bartlett's test no ratio or logarithm to work with: they fail with division
// by zero and write nothing. Levene's statistic is defined when a group has
// no spread, so Levene's test computes normally.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/level_index.h"
#include "foundation/resume.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "hypothesis/yHTest.h"

namespace kovex {
namespace {

struct SdBounds {
  double lo;
  double hi;
};

// Bounds of a standard deviation from a group of size n and variance v, with
// upper-tail probability a in each tail. The chi-square quantiles come from
// the host; a normal approximation is stored first and stays when the host
// cannot deliver the quantile (a failing step is skipped and leaves the
// quantile as it was, 0 at the start).
SdBounds SdInterval(Host& host, double n, double v, double a) {
  const double df = n - 1;
  double upper = 0.0;
  if (a == 0.0) {
    upper = 1.0;
  } else if (a == 1.0) {
    upper = 0.0;
  } else {
    ResumeAssign(upper, [&] { return Finite(df + host.NormSInv(1 - a) * Pow(2 * df, 0.5)); });
    ResumeAssign(upper, [&] { return host.ChiInv(a, df); });
  }
  const double b = 1 - a;
  double lower = 0.0;
  if (b == 0.0) {
    lower = 1.0;
  } else if (b == 1.0) {
    lower = 0.0;
  } else {
    ResumeAssign(lower, [&] { return Finite(df + host.NormSInv(a) * Pow(2 * df, 0.5)); });
    ResumeAssign(lower, [&] { return host.ChiInv(1 - a, df); });
  }
  const double ss = Mul(df, v);
  return {Sqrt(Div(ss, upper)), Sqrt(Div(ss, lower))};
}

// Summary of one group: columns 1 to 6 of the result table.
struct GroupSummary {
  double mean = 0.0;
  double var = 0.0;
  double n = 0.0;
  double sd = 0.0;
  SdBounds bounds{0.0, 0.0};
};

void WriteGroupRow(Array<double>& table, long row, const GroupSummary& g) {
  table(row, 1) = g.mean;
  table(row, 2) = g.var;
  table(row, 3) = g.n;
  table(row, 4) = g.bounds.lo;
  table(row, 5) = g.sd;
  table(row, 6) = g.bounds.hi;
}

// The F ratio v1 / v2 and its two-sided p-value: the larger variance over
// the smaller, rounded to 6 decimals for the distribution function only.
// Twice the upper tail exceeds 1 when the ratio lies below the median of its
// F distribution (very unequal sample sizes); the two-sided p-value is then
// twice the lower tail.
void FRatio(Host& host, double v1, double n1, double v2, double n2, double& f, double& p) {
  if (v1 == 0.0 || v2 == 0.0) Raise(err::kDivisionByZero);
  f = Div(v1, v2);
  double fm, d1, d2;
  if (v1 > v2) {
    fm = f;
    d1 = n1 - 1;
    d2 = n2 - 1;
  } else {
    fm = Div(v2, v1);
    d1 = n2 - 1;
    d2 = n1 - 1;
  }
  double upper = host.FDist(RoundHalfEven(fm, 6), d1, d2);
  p = 2 * std::min(upper, 1 - upper);
}

// The rows of each distinct label, grouped in one pass. Group j holds, in row
// order, dy(i) of the rows i = 1 .. UBound(dx) whose label is u(j). A row
// beyond dy is remembered and reported (error 9) when its group is reached,
// as a scan group by group would report it.
// Each group's sum is also kept as its values are gathered: the terms
// GetMean adds, in its order, with its overflow check left to the reader (a
// sum that overflowed stays infinite or NaN).
struct Grouping {
  std::vector<std::vector<double>> values;
  std::vector<double> sum;
  std::vector<bool> bad_row;
};

Grouping GroupRows(const Array<double>& dy, const std::vector<int32_t>& row_level, long k) {
  Grouping g;
  g.values.resize(static_cast<size_t>(k));
  g.sum.assign(static_cast<size_t>(k), 0.0);
  g.bad_row.assign(static_cast<size_t>(k), false);
  const long ub = static_cast<long>(row_level.size());
  const long ylo = dy.IsDimmed() && dy.Rank() == 1 ? dy.LBound() : 1;
  const long yhi = dy.IsDimmed() && dy.Rank() == 1 ? dy.UBound() : 0;
  // Sizes first, so each group is allocated once.
  std::vector<size_t> size(static_cast<size_t>(k), 0);
  for (int32_t j : row_level)
    ++size[static_cast<size_t>(j)];
  for (size_t j = 0; j < size.size(); ++j)
    g.values[j].reserve(size[j]);
  const double* y = dy.data();
  for (long i = 1; i <= ub; ++i) {
    const auto j = static_cast<size_t>(row_level[static_cast<size_t>(i - 1)]);
    if (i < ylo || i > yhi)
      g.bad_row[j] = true;
    else if (!g.bad_row[j]) {
      g.values[j].push_back(y[i - ylo]);
      g.sum[j] += y[i - ylo];
    }
  }
  return g;
}

// Per-group part of Bartlett's and Levene's tests: the groups of dy by the
// distinct labels u of dx, their summaries and simultaneous intervals
// ((1 - CLevel) / (2k) in each tail). With zero_variance_fails a group of
// variance 0 ends the call with division by zero.
std::vector<GroupSummary> SummariseGroups(Host& host, Grouping g, double CLevel,
                                          bool zero_variance_fails,
                                          std::vector<Array<double>>& groups) {
  const auto k = g.values.size();
  const double a = (1 - CLevel) / (2 * static_cast<double>(k));
  std::vector<GroupSummary> out(k);
  groups.clear();
  groups.reserve(k);
  for (size_t j = 0; j < k; ++j) {
    if (g.bad_row[j]) Raise(err::kSubscript);
    groups.push_back(Array<double>::From(std::move(g.values[j])));
    const Array<double>& x = groups.back();
    GroupSummary& s = out[j];
    s.mean = Div(Finite(g.sum[j]), static_cast<double>(x.size()));  // GetMean(x)
    s.var = GetVarianceAbout(x, s.mean);
    if (zero_variance_fails && s.var == 0.0) Raise(err::kDivisionByZero);
    s.n = GetCount(x);
    s.sd = std::sqrt(s.var);  // GetStdDev(x)
    s.bounds = SdInterval(host, s.n, s.var, a);
  }
  return out;
}

// The common start of Bartlett's and Levene's tests: the distinct labels u,
// the groups with their summaries, and the k x 7 table with the group rows
// written (columns 1 to 6).
std::vector<GroupSummary> GroupTable(Host& host, const Array<double>& dy,
                                     const Array<std::string>& dx, double CLevel,
                                     bool zero_variance_fails, Array<std::string>& u,
                                     std::vector<Array<double>>& groups, Array<double>& table) {
  LevelIndex labels = IndexLevels(dx);
  WarnLevelsApartByBlanks({{"dx", &labels}});
  u = std::move(labels.levels);
  const long k = u.UBound();
  std::vector<GroupSummary> s = SummariseGroups(host, GroupRows(dy, labels.row_level, k), CLevel,
                                                zero_variance_fails, groups);
  table.ReDim(1, k, 1, 7);
  for (long j = 1; j <= k; ++j)
    WriteGroupRow(table, j, s[static_cast<size_t>(j - 1)]);
  return s;
}

// The 2 x 7 table of the F test: the two group rows with their intervals
// ((1 - CLevel) / 4 in each tail), F in row 1 and its p-value in row 2.
Array<double> FTable(Host& host, GroupSummary s1, GroupSummary s2, double CLevel) {
  double f = 0.0, p = 0.0;
  FRatio(host, s1.var, s1.n, s2.var, s2.n, f, p);
  const double a = (1 - CLevel) / 4;
  s1.bounds = SdInterval(host, s1.n, s1.var, a);
  s2.bounds = SdInterval(host, s2.n, s2.var, a);
  Array<double> table(1, 2, 1, 7);
  WriteGroupRow(table, 1, s1);
  WriteGroupRow(table, 2, s2);
  table(1, 7) = f;
  table(2, 7) = p;
  return table;
}

}  // namespace

void yHTest::FTestOutput(Array<double>& dy, Array<std::string>& dx, double CLevel,
                         Array<double>& FTestValue, Array<std::string>& Category) {
  Array<std::string> u;
  GetUniqueS(dx, u);
  WarnLabelsApartByBlanks({{"dx", LabelsApartByBlanks(dx)}});
  // Rows of the first two labels only; later labels are listed in Category
  // but take no part in the test.
  std::vector<double> g1, g2;
  const long ub = dx.UBound();
  for (long i = 1; i <= ub; ++i) {
    const std::string& label = dx(i);
    if (label == u(1))
      g1.push_back(dy(i));
    else if (label == u(2))
      g2.push_back(dy(i));
  }
  const Array<double> x1 = Array<double>::From(std::move(g1));
  const Array<double> x2 = Array<double>::From(std::move(g2));
  GroupSummary s1, s2;
  s1.mean = GetMean(x1);
  s2.mean = GetMean(x2);
  s1.var = GetVariance(x1);
  s2.var = GetVariance(x2);
  if (s1.var == 0.0 || s2.var == 0.0) Raise(err::kDivisionByZero);
  s1.n = GetCount(x1);
  s2.n = GetCount(x2);
  s1.sd = GetStdDev(x1);
  s2.sd = GetStdDev(x2);

  FTestValue = FTable(*ExcelApp, s1, s2, CLevel);
  Category = u;
}

void yHTest::FTestOutput_S(double dSD1, double dn1, double dSD2, double dn2, double CLevel,
                           Array<double>& FTestValue) {
  // A negative standard deviation is taken as given: its square is the
  // variance, and the ratio, p-value and bounds do not depend on its sign.
  GroupSummary s1, s2;  // no mean is given: column 1 stays 0
  s1.var = Mul(dSD1, dSD1);
  s2.var = Mul(dSD2, dSD2);
  s1.n = dn1;
  s2.n = dn2;
  s1.sd = dSD1;
  s2.sd = dSD2;

  FTestValue = FTable(*ExcelApp, s1, s2, CLevel);
}

void yHTest::BarlettOutput(Array<double>& dy, Array<std::string>& dx, double CLevel,
                           Array<double>& BarlettValue, Array<std::string>& Category) {
  Array<std::string> u;
  std::vector<Array<double>> groups;
  Array<double> table;
  const std::vector<GroupSummary> s = GroupTable(*ExcelApp, dy, dx, CLevel, true, u, groups, table);
  const long k = u.UBound();
  double total = 0.0;
  for (const GroupSummary& g : s)
    total += g.n;

  // Pooled variance (each term divided, then summed), the sum of the
  // weighted log variances and the correction factor.
  const double dfe = total - static_cast<double>(k);
  double pooled = 0.0, sum_log = 0.0, sum_inv = 0.0;
  for (const GroupSummary& g : s) {
    pooled = Add(pooled, Div(Mul(g.n - 1, g.var), dfe));
    sum_log = Add(sum_log, Mul(g.n - 1, Log(g.var)));
  }
  const double m = Finite(Mul(dfe, Log(pooled)) - sum_log);
  for (const GroupSummary& g : s)
    sum_inv += Div(1.0, g.n - 1);
  const double c = 1 + (sum_inv - Div(1.0, dfe)) * Div(1.0, 3.0 * static_cast<double>(k - 1));

  double stat = MissingValue, p = MissingValue;
  if (c != 0.0) {
    stat = Div(m, c);
    if (RoundHalfEven(stat, 6) >= 0.0) p = ExcelApp->ChiDist(std::fabs(stat), k - 1);
  }
  table(1, 7) = stat;
  table(2, 7) = p;
  BarlettValue = table;
  Category = u;
}

void yHTest::LeveneOutput(Array<double>& dy, Array<std::string>& dx, double CLevel,
                          Array<double>& LeveneValue, Array<std::string>& Category) {
  Array<std::string> u;
  std::vector<Array<double>> groups;
  Array<double> table;
  const std::vector<GroupSummary> s =
      GroupTable(*ExcelApp, dy, dx, CLevel, false, u, groups, table);
  const long k = u.UBound();

  // Absolute deviations from each group's median: their group means and the
  // within-group sum of squares.
  std::vector<double> zbar(static_cast<size_t>(k)), z;
  double within = 0.0, total = 0.0;
  for (size_t j = 0; j < static_cast<size_t>(k); ++j) {
    const Array<double>& x = groups[j];
    const double median = GetMedian(x);
    // The mean of the deviations is summed as they are formed, and their
    // squares about it as they are formed (the terms of GetMean and GetSum
    // in the same order).
    const long m = x.size();
    const double* xp = m > 0 ? &x(1) : nullptr;
    z.resize(static_cast<size_t>(m));
    double sum = 0.0, count = 0.0;
    for (long i = 0; i < m; ++i) {
      const double zi = std::fabs(Finite(xp[i] - median));
      z[static_cast<size_t>(i)] = zi;
      sum = Add(sum, zi);
      count += 1.0;
    }
    zbar[j] = Div(sum, count);
    double ss = 0.0;
    for (long i = 0; i < m; ++i) {
      const double d = z[static_cast<size_t>(i)] - zbar[j];
      ss = Add(ss, Mul(d, d));
    }
    within = Add(within, ss);
    total += s[j].n;
  }
  within = Mul(static_cast<double>(k - 1), within);
  double grand = 0.0;
  for (size_t j = 0; j < static_cast<size_t>(k); ++j)
    grand = Add(grand, Mul(s[j].n, zbar[j]));
  grand = Div(grand, total);
  double between = 0.0;
  for (size_t j = 0; j < static_cast<size_t>(k); ++j) {
    const double d = zbar[j] - grand;
    between = Add(between, Mul(s[j].n, Mul(d, d)));
  }
  between = Mul(total - static_cast<double>(k), between);

  double stat = MissingValue, p = MissingValue;
  if (within != 0.0) {
    stat = Div(between, within);
    p = ExcelApp->FDist(std::fabs(stat), static_cast<double>(k - 1),
                        total - static_cast<double>(k));
  }
  table(1, 7) = stat;
  table(2, 7) = p;  // a single group has no second row: error 9
  LeveneValue = table;
  Category = u;
}

}  // namespace kovex
