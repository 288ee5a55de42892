// Pearson chi-square tests of yHTest: independence in a contingency table and
// goodness of fit of category counts to hypothesised proportions.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/level_index.h"
#include "foundation/shown_text.h"
#include "foundation/text.h"
#include "foundation/whole_count.h"
#include "hypothesis/yHTest.h"

namespace kovex {

void yHTest::ChisquareOutput(Array<double>& OFreq, Array<double>& EFreq, Array<double>& ChiTable,
                             Array<double>& rowtotal, Array<double>& coltotal, double& Obstotal,
                             Array<double>& ChisquareValue, std::string& ErrorCode) {
  const long r = OFreq.UBound(1);
  const long c = OFreq.UBound(2);

  // Every cell must be a whole count before any total is formed.
  for (long i = 1; i <= r; ++i)
    for (long j = 1; j <= c; ++j) {
      const double o = OFreq(i, j);
      if (o < 0 || o != RoundHalfEven(o)) {
        ErrorCode = "Invalid data";
        return;
      }
    }

  Array<double> rows(1, r), cols(1, c);
  double total = 0;
  for (long i = 1; i <= r; ++i) {
    double s = 0;
    for (long j = 1; j <= c; ++j)
      s = Add(s, OFreq(i, j));
    rows(i) = s;
    if (s == 0) {
      ErrorCode = "Rows all zeros";
      return;
    }
    total = Add(total, s);
  }
  for (long j = 1; j <= c; ++j) {
    double s = 0;
    for (long i = 1; i <= r; ++i)
      s = Add(s, OFreq(i, j));
    cols(j) = s;
    if (s == 0) {
      ErrorCode = "Columns all zeros";
      return;
    }
  }

  Array<double> expected(1, r, 1, c), contrib(1, r, 1, c), value(1, 4);
  double small = 0;
  for (long i = 1; i <= r; ++i)
    for (long j = 1; j <= c; ++j) {
      expected(i, j) = Div(Mul(cols(j), rows(i)), total);
      if (expected(i, j) < 5) small += 1;
    }
  double chi = 0;
  for (long i = 1; i <= r; ++i)
    for (long j = 1; j <= c; ++j) {
      const double d = OFreq(i, j) - expected(i, j);
      contrib(i, j) = Div(Mul(d, d), expected(i, j));
      chi = Add(chi, contrib(i, j));
    }
  const double df = Mul32(CheckedInt<int32_t>(c - 1), CheckedInt<int32_t>(r - 1));
  value(1) = chi;
  value(2) = df;
  value(3) = ExcelApp->ChiDist(chi, df);
  value(4) = small;

  EFreq = expected;
  ChiTable = contrib;
  rowtotal = rows;
  coltotal = cols;
  Obstotal = total;
  ChisquareValue = value;
}

namespace {

std::string Rows(long count) {
  return std::to_string(count) + (count == 1 ? " row" : " rows");
}

// The frequencies that are no counts, one line per kind (below 0, not whole)
// naming the first such row: the test takes them as given.
void WarnCountSlips(const Array<double>& dff, long n) {
  long first[2] = {0, 0}, count[2] = {0, 0};
  for (long i = 1; i <= n; ++i) {
    const bool slip[2] = {dff(i) < 0, !WholeToRounding(dff(i))};
    for (int k = 0; k < 2; ++k)
      if (slip[k] && count[k]++ == 0) first[k] = i;
  }
  const char* words[2] = {"a count below 0", "not a whole count"};
  for (int k = 0; k < 2; ++k)
    if (count[k] > 0)
      Warn("dff row " + std::to_string(first[k]) + " is " + NumToText(dff(first[k])) + ", " +
           words[k] + (count[k] > 1 ? " (" + Rows(count[k]) + " in all)" : std::string()) +
           ": dff holds the observed frequency of each row; the test takes it as given");
}

// The proportions used, where they cannot be those of the categories: one
// outside 0 to 1 (given in percent, say), else a sum away from 1 beyond
// rounding (the tolerance chisq.test takes). The test takes them as given.
void WarnProportionSlips(const Array<std::string>& dy, const Array<double>& dp, double total) {
  const long k = dy.UBound();
  double sum = 0;
  for (long j = 1; j <= k; ++j) {
    if (dp(j) < 0 || dp(j) > 1) {
      Warn("dPp gives category " + ShownValue(dy(j)) + " the proportion " + NumToText(dp(j)) +
           ", outside 0 to 1: dPp holds fractions (0.4 for 40 %); the expected counts take the "
           "proportions as given");
      return;
    }
    sum += dp(j);
  }
  if (std::fabs(sum - 1) <= std::sqrt(std::numeric_limits<double>::epsilon())) return;
  Warn("the proportions of the " + std::to_string(k) + " categories (dPp, the first row of each) " +
       "sum to " + NumToText(sum) + ", not 1: the expected counts take them as given, not " +
       "rescaled, so they add up to " + NumToText(Finite(sum * total)) + " against " +
       NumToText(total) + " observed");
}

// The categories whose expected count is below 5, where the chi-square
// distribution of the statistic is a poor approximation.
void WarnSmallExpected(const Array<std::string>& dy, const Array<double>& dExp) {
  const long k = dy.UBound();
  long count = 0, smallest = 0;
  for (long j = 1; j <= k; ++j)
    if (dExp(j) < 5) {
      ++count;
      if (smallest == 0 || dExp(j) < dExp(smallest)) smallest = j;
    }
  if (count == 0) return;
  Warn(std::to_string(count) + " of " + std::to_string(k) +
       " categories have an expected count below 5 (the smallest " + NumToText(dExp(smallest)) +
       ", category " + ShownValue(dy(smallest)) +
       "): the chi-square approximation of the p-value may be poor; it is computed as usual");
}

}  // namespace

void yHTest::GOFOutput(Array<std::string>& dyy, Array<double>& dff, Array<double>& dPp,
                       Array<std::string>& dy, Array<double>& df, Array<double>& dp,
                       Array<double>& dExp, Array<double>& ChiS, Array<double>& Ctable,
                       std::string& ErrorCode) {
  // The results are written straight into the caller's arrays, one after
  // another, so a failure part-way leaves the earlier ones in place.
  // The categories are the distinct labels; each row belongs to exactly one,
  // found by one lookup.
  LevelIndex rows = IndexLevels(dyy);
  WarnLevelsApartByBlanks({{"dyy", &rows}});
  dy = rows.levels;
  const long k = dy.UBound();
  const long n = static_cast<long>(rows.row_level.size());
  const std::vector<int32_t>& cat = rows.row_level;

  df.ReDim(1, k);
  for (long i = 1; i <= n; ++i) {
    const long j = cat[static_cast<size_t>(i - 1)] + 1;
    df(j) = Add(df(j), dff(i));
  }
  WarnCountSlips(dff, n);

  dp.ReDim(1, k);
  const bool given = IsDimmedD(dPp);
  if (given) {
    std::vector<char> set(static_cast<size_t>(k + 1), 0);
    for (long i = 1; i <= n; ++i) {
      const long j = cat[static_cast<size_t>(i - 1)] + 1;
      if (i > dPp.UBound())
        RaiseWithHint(err::kSubscript,
                      "dPp has " + Rows(dPp.UBound() - dPp.LBound() + 1) + ", dyy " +
                          std::to_string(n) +
                          ": dPp gives the proportion of each row's category, one per row of "
                          "dyy (left out: equal proportions)");
      if (!set[static_cast<size_t>(j)]) {
        dp(j) = dPp(i);
        set[static_cast<size_t>(j)] = 1;
      } else if (dp(j) != dPp(i)) {
        ErrorCode = "Invalid Proportions";
      }
    }
  } else {
    for (long j = 1; j <= k; ++j)
      dp(j) = Div(1.0, static_cast<double>(k));
  }

  dExp.ReDim(1, k);
  ChiS.ReDim(1, k);
  Ctable.ReDim(1, 4);
  double total = 0;
  for (long j = 1; j <= k; ++j)
    total = Add(total, df(j));
  if (given) WarnProportionSlips(dy, dp, total);
  double chi = 0;
  for (long j = 1; j <= k; ++j) {
    dExp(j) = Mul(total, dp(j));
    const double d = Finite(df(j) - dExp(j));
    if (dExp(j) == 0)
      RaiseWithHint(Mul(d, d) == 0 ? err::kOverflow : err::kDivisionByZero,
                    "category " + ShownValue(dy(j)) + " has the expected count 0 (" +
                        (total == 0 ? std::string("the frequencies dff add up to 0")
                                    : "its proportion in dPp is 0") +
                        "), so its contribution (O - E)^2 / E cannot be formed: every category "
                        "needs an expected count above 0");
    ChiS(j) = Div(Mul(d, d), dExp(j));
    chi = Add(chi, ChiS(j));
  }
  WarnSmallExpected(dy, dExp);
  Ctable(1) = total;
  Ctable(2) = static_cast<double>(k - 1);
  Ctable(3) = chi;
  Ctable(4) = ExcelApp->ChiDist(Ctable(3), Ctable(2));
}

}  // namespace kovex
