// Pearson chi-square tests of yHTest: independence in a contingency table and
// goodness of fit of category counts to hypothesised proportions.
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/distinct.h"
#include "foundation/level_index.h"
#include "foundation/text.h"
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

void yHTest::GOFOutput(Array<std::string>& dyy, Array<double>& dff, Array<double>& dPp,
                       Array<std::string>& dy, Array<double>& df, Array<double>& dp,
                       Array<double>& dExp, Array<double>& ChiS, Array<double>& Ctable,
                       std::string& ErrorCode) {
  // The results are written straight into the caller's arrays, one after
  // another, so a failure part-way leaves the earlier ones in place.
  // The categories are the distinct labels; each row belongs to exactly one,
  // found by one lookup.
  LevelIndex rows = IndexLevels(dyy);
  dy = rows.levels;
  const long k = dy.UBound();
  const long n = static_cast<long>(rows.row_level.size());
  const std::vector<int32_t>& cat = rows.row_level;

  df.ReDim(1, k);
  for (long i = 1; i <= n; ++i) {
    const long j = cat[static_cast<size_t>(i - 1)] + 1;
    df(j) = Add(df(j), dff(i));
  }

  dp.ReDim(1, k);
  if (IsDimmedD(dPp)) {
    std::vector<char> given(static_cast<size_t>(k + 1), 0);
    for (long i = 1; i <= n; ++i) {
      const long j = cat[static_cast<size_t>(i - 1)] + 1;
      if (!given[static_cast<size_t>(j)]) {
        dp(j) = dPp(i);
        given[static_cast<size_t>(j)] = 1;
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
  double chi = 0;
  for (long j = 1; j <= k; ++j) {
    dExp(j) = Mul(total, dp(j));
    const double d = Finite(df(j) - dExp(j));
    ChiS(j) = Div(Mul(d, d), dExp(j));
    chi = Add(chi, ChiS(j));
  }
  Ctable(1) = total;
  Ctable(2) = static_cast<double>(k - 1);
  Ctable(3) = chi;
  Ctable(4) = ExcelApp->ChiDist(Ctable(3), Ctable(2));
}

}  // namespace kovex
