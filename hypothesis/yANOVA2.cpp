#include "hypothesis/yANOVA2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/design_check.h"
#include "foundation/level_index.h"
#include "foundation/resume.h"
#include "foundation/statistics.h"
#include "hypothesis/anova2_fit.h"

namespace kovex {
namespace {

constexpr double kMiss = MissingValue;

double Clamp01(double x) {
  if (x < 0) return 0;
  if (x > 1) return 1;
  return x;
}

// One addition of the step-by-step body: an addition that overflows is skipped.
void ResumeAdd(double& acc, double x) {
  double t = acc + x;
  if (std::isfinite(t)) acc = t;
}

// Squared interaction term of a cell with mean cm.
double InteractionTerm(double cm, double m1, double m2, double m) {
  double x = cm - m1 - m2 + m;
  return Mul(x, x);
}

// The level, cell and grand means of a balanced table (steps 4 to 6), each
// less c, from the cells' sums of the rows' distances from c (sc, a row
// without a response in dy adding nothing) and their numbers of rows
// (rowsIn). everyResponse: dy holds a response for every row (its bounds
// ylo..yhi cover them); allRows: and no more. The divisors are those of a
// balanced level and cell.
struct TableMeans {
  std::vector<double> M1, M2, CM;
  double md = 0;
  bool plain = false;  // taken in one pass over the cells
};

TableMeans MeansOf(const std::vector<double>& sc, const std::vector<double>& rowsIn,
                   const LevelIndex& f1, const LevelIndex& f2, long ylo, long yhi,
                   bool everyResponse, bool allRows, double n, double c) {
  const long k1 = f1.Count(), k2 = f2.Count(), rows = f1.Rows();
  const double K1 = static_cast<double>(k1), K2 = static_cast<double>(k2);
  const double r = n / (K1 * K2);
  const size_t cellCount = sc.size();
  std::vector<double> M1(k1, 0), M2(k2, 0), CM(cellCount, 0);
  double md = 0;
  // With a response on every row (and so, balanced, r of them in each cell)
  // the means are the sums over the sizes, taken in one plain pass over the
  // cells; otherwise, or where a sum overflows, step by step, a row without a
  // response adding nothing to its sum (its mean then counts it as 0).
  bool plain = everyResponse && allRows && r >= 1;
  if (plain) {
    std::vector<double> s2(k2, 0);
    double all = 0;
    for (long a = 0; a < k1; ++a) {
      const double* cell = sc.data() + a * k2;
      double s1 = 0;
      for (long b = 0; b < k2; ++b) {
        s1 += cell[b];
        s2[b] += cell[b];
        CM[a * k2 + b] = cell[b] / r;
      }
      M1[a] = s1 / (n / K1);
      all += s1;
    }
    for (long b = 0; b < k2; ++b)
      M2[b] = s2[b] / (n / K2);
    md = all / n;
    plain = std::isfinite(md);
    for (double v : M1)
      plain = plain && std::isfinite(v);
    for (double v : M2)
      plain = plain && std::isfinite(v);
  }
  if (!plain) {
    std::vector<double> withY = rowsIn;
    if (!everyResponse) {
      std::fill(withY.begin(), withY.end(), 0.0);
      for (long j = std::max(ylo, 1L); j <= std::min(yhi, rows); ++j)
        withY[static_cast<size_t>(f1.row_level[j - 1] * k2 + f2.row_level[j - 1])] += 1;
    }
    // The mean less c of a group of cells with divisor size: the sum of the
    // responses over size, less c.
    auto centredMean = [&](double sum, double withResponse, double size) {
      double v = 0;
      ResumeAssign(v, [&] { return Div(Finite(sum + Mul(c, withResponse - size)), size); });
      return v;
    };
    double sumAll = 0, withAll = 0;
    for (size_t q = 0; q < cellCount; ++q) {
      ResumeAdd(sumAll, sc[q]);
      withAll += withY[q];
    }
    md = centredMean(sumAll, withAll, n);
    for (long a = 0; a < k1; ++a) {
      double sum = 0, with = 0;
      for (long b = 0; b < k2; ++b) {
        ResumeAdd(sum, sc[a * k2 + b]);
        with += withY[a * k2 + b];
      }
      M1[a] = centredMean(sum, with, n / K1);
    }
    for (long b = 0; b < k2; ++b) {
      double sum = 0, with = 0;
      for (long a = 0; a < k1; ++a) {
        ResumeAdd(sum, sc[a * k2 + b]);
        with += withY[a * k2 + b];
      }
      M2[b] = centredMean(sum, with, n / K2);
    }
    for (size_t q = 0; q < cellCount; ++q)
      CM[q] = centredMean(sc[q], withY[q], r);
  }
  return {std::move(M1), std::move(M2), std::move(CM), md, plain};
}

}  // namespace

void yANOVA2::TwoANOVAOutput(Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2,
                             bool Additive, double dCLevel, Array<double>& TANVValue,
                             Array<double>& TANVValue_I1, Array<double>& TANVValue_I2,
                             Array<std::string>& UniX1, Array<std::string>& UniX2,
                             std::string& ErrorCode) {
  // 1. Balance check; a failure inside it counts as an unbalanced design.
  LevelIndex f1, f2;
  bool balanced = false;
  Resume([&] {
    f1 = IndexLevels(dx1);
    f2 = IndexLevels(dx2);
    balanced = CheckCrossedDesign(static_cast<double>(dy.UBound()), f1, f2, true, false);
  });
  WarnLevelsApartByBlanks({{"dx1", &f1}, {"dx2", &f2}});
  if (!balanced) {
    ErrorCode = "Unbalanced design";
    return;
  }

  // 2, 3. Sizes and grand mean.
  const int32_t count = GetCount(dy);
  const double n = count;
  const long k1 = f1.Count(), k2 = f2.Count();
  const double K1 = static_cast<double>(k1), K2 = static_cast<double>(k2);
  const double r = n / (K1 * K2);
  double m = 0;
  ResumeAssign(m, [&] { return GetMean(dy); });
  if (k1 == 1 || k2 == 1) {
    ErrorCode = "Factors must have more than 1 distinct value";
    return;
  }

  // 4 to 6. Level and cell means. The sums are of the responses less the
  // grand mean as first formed, c (each cell's sum in row order): every mean
  // below is kept as its distance from c, so that the sums of squares are
  // sums of squared deviations, never the small difference of totals of the
  // responses themselves (a response about 1E+6 lost the digits of its spread
  // there), and the sums of the deviations stay near 0. The divisors are
  // those of a balanced level and cell.
  const long rows = f1.Rows();
  const long ylo = dy.LBound(), yhi = dy.UBound();
  const double* y = dy.data();
  const double c = m;
  const size_t cellCount = static_cast<size_t>(k1 * k2);
  // Rows per cell, and the sums of the cells' deviations.
  std::vector<double> rowsIn(cellCount, 0), sc(cellCount, 0);
  const bool everyResponse = ylo <= 1 && yhi >= rows;
  for (long j = 1; j <= rows; ++j) {
    const size_t q = static_cast<size_t>(f1.row_level[j - 1] * k2 + f2.row_level[j - 1]);
    rowsIn[q] += 1;
    if (everyResponse || (j >= ylo && j <= yhi)) ResumeAdd(sc[q], y[j - ylo] - c);
  }
  // Rows per level.
  std::vector<double> c1(k1, 0), c2(k2, 0);
  for (long a = 0; a < k1; ++a)
    for (long b = 0; b < k2; ++b) {
      c1[a] += rowsIn[a * k2 + b];
      c2[b] += rowsIn[a * k2 + b];
    }
  TableMeans means = MeansOf(sc, rowsIn, f1, f2, ylo, yhi, everyResponse, count == rows, n, c);
  std::vector<double>& M1 = means.M1;
  std::vector<double>& M2 = means.M2;
  const std::vector<double>& CM = means.CM;
  const double md = means.md;
  const bool plain = means.plain;
  double sumD1 = 0, sumD2 = 0, sumE = 0;
  auto squaredDeviations = [&](const std::vector<double>& M, double& sumD) {
    for (double v : M) {
      double d = 0;
      ResumeAssign(d, [&] { return Mul(v - md, v - md); });
      ResumeAdd(sumD, d);
    }
  };
  squaredDeviations(M1, sumD1);
  squaredDeviations(M2, sumD2);
  for (long a = 0; a < k1; ++a)
    for (long b = 0; b < k2; ++b) {
      double e = 0;
      ResumeAssign(e, [&] { return InteractionTerm(CM[a * k2 + b], M1[a], M2[b], md); });
      ResumeAdd(sumE, e);
    }

  // 7 to 10. Sums of squares, degrees of freedom, mean squares. SS error is
  // summed from the squared residuals about the cell means, over the rows as
  // SS total is, rather than as what SS total leaves after the others; that of
  // the additive model adds the interaction's sum of squares to it (the two
  // parts are orthogonal in a balanced design).
  double ssTotal = 0, ss1 = 0, ss2 = 0, ssInt = 0, ssError = 0, ssCells = 0;
  Resume([&] {
    double total = 0, within = 0;
    if (everyResponse && count == rows) {
      for (long j = 0; j < rows; ++j) {
        const double d = y[j + 1 - ylo] - c;
        const double t = d - md,
                     e = d - CM[static_cast<size_t>(f1.row_level[j] * k2 + f2.row_level[j])];
        total += t * t;
        within += e * e;
      }
    }
    if (!std::isfinite(total) || !std::isfinite(within) || !everyResponse || count != rows) {
      // Rows without a response, or a square that overflows: each row as it can.
      total = within = 0;
      auto add = [](double& acc, double d) {
        const double sq = d * d;
        if (std::isfinite(sq)) acc += sq;
      };
      for (long i = 1; i <= std::max<long>(count, rows); ++i) {
        if (i < ylo || i > yhi) continue;
        const double d = y[i - ylo] - c;
        if (i <= count) add(total, d - md);
        if (i <= rows) add(within, d - CM[f1.row_level[i - 1] * k2 + f2.row_level[i - 1]]);
      }
    }
    ssTotal = Finite(total);
    ssCells = Finite(within);
  });
  ResumeAssign(ss1, [&] { return Mul(Mul(r, K2), sumD1); });
  ResumeAssign(ss2, [&] { return Mul(Mul(r, K1), sumD2); });
  double ssInteraction = 0;
  ResumeAssign(ssInteraction, [&] { return Mul(r, sumE); });
  // The interaction is 0 where the responses as stored leave no more of it
  // than their own rounding can make of a 0 (decimals are stored rounded):
  // within that and the means' rounding, the cells' exact sums decide.
  bool noInteraction = ssInteraction == 0;
  Resume([&] {
    const double d = 2 * (std::sqrt(ssTotal) + std::fabs(md));
    noInteraction =
        anova2::InteractionIsZero(ssInteraction, n, d, std::fabs(c) + d, !plain, dy, f1, f2);
  });
  if (noInteraction) ssInteraction = 0;
  bool additive = Additive || noInteraction;
  if (!additive) ssInt = ssInteraction;
  ssError = ssCells;
  if (additive) ResumeAssign(ssError, [&] { return Finite(ssCells + ssInteraction); });
  // The level means as reported: c and their distance from it.
  for (double& v : M1)
    ResumeAssign(v, [&] { return Finite(c + v); });
  for (double& v : M2)
    ResumeAssign(v, [&] { return Finite(c + v); });
  const double df1 = K1 - 1, df2 = K2 - 1, dfTotal = n - 1;
  const double dfInt = additive ? kMiss : df1 * df2;
  const double dfError = additive ? dfTotal - df1 - df2 : K1 * K2 * (r - 1);
  double ms1 = 0, ms2 = 0, msInt = kMiss, msError = kMiss;
  ResumeAssign(ms1, [&] { return Div(ss1, df1); });
  ResumeAssign(ms2, [&] { return Div(ss2, df2); });
  if (!additive) ResumeAssign(msInt, [&] { return Div(ssInt, dfInt); });
  if (dfError != 0) ResumeAssign(msError, [&] { return Div(ssError, dfError); });
  // An exact fit leaves SS error 0: no F then.
  const bool testable = msError != kMiss && msError > 0;

  // 11. F and P; a failed F or P is MissingValue.
  auto fTest = [&](double ms, double df, double& F, double& P) {
    F = kMiss;
    P = kMiss;
    if (!testable || ms == kMiss) return;
    if (!ResumeAssign(F, [&] { return Div(ms, msError); })) return;
    ResumeAssign(P, [&] { return ExcelApp->FDist(F, df, dfError); });
  };
  double F1, F2, FInt, P1, P2, PInt;
  fTest(ms1, df1, F1, P1);
  fTest(ms2, df2, F2, P2);
  fTest(msInt, dfInt, FInt, PInt);

  // 12, 13. R-Sq and R-Sq(adj); a missing MS error enters the quotient as is.
  double rSq = kMiss, rSqAdj = kMiss;
  if (ssTotal != 0) {
    rSq = 0;
    ResumeAssign(rSq, [&] { return 1 - Div(ssError, ssTotal); });
    rSq = Clamp01(rSq);
    if (dfTotal != 0) {
      rSqAdj = 0;
      ResumeAssign(rSqAdj, [&] { return 1 - Div(msError, Div(ssTotal, dfTotal)); });
      rSqAdj = Clamp01(rSqAdj);
    }
  }

  // 14. Level means with bounds; a failed quantile counts as 0 and a
  // non-positive or missing MS error gives bounds equal to the mean.
  double t = 0;
  ResumeAssign(t, [&] { return ExcelApp->TInv(1 - dCLevel, dfError); });
  double half = 0;
  auto intervals = [&](const std::vector<double>& M, const std::vector<double>& c) {
    Array<double> out(1, static_cast<long>(M.size()), 1, 3);
    for (size_t i = 0; i < M.size(); ++i) {
      if (testable)
        ResumeAssign(half, [&] { return Mul(t, Sqrt(Div(msError, c[i]))); });
      else
        half = 0;
      long row = static_cast<long>(i) + 1;
      out(row, 1) = M[i];
      ResumeAssign(out(row, 2), [&] { return Finite(M[i] - half); });
      ResumeAssign(out(row, 3), [&] { return Finite(M[i] + half); });
    }
    return out;
  };
  Array<double> i1 = intervals(M1, c1);
  Array<double> i2 = intervals(M2, c2);

  // 15.
  const double cells[22] = {df1,     df2,     dfInt, dfError, dfTotal, ss1,     ss2, ssInt,
                            ssError, ssTotal, ms1,   ms2,     msInt,   msError, F1,  F2,
                            FInt,    P1,      P2,    PInt,    rSq,     rSqAdj};
  Array<double> table(1, 22);
  for (int c = 0; c < 22; ++c)
    table(c + 1) = cells[c];
  TANVValue = table;
  TANVValue_I1 = i1;
  TANVValue_I2 = i2;
  UniX1 = f1.levels;
  UniX2 = f2.levels;
}

void yANOVA2::TwoANOVAResOutput(Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2,
                                bool Additive, Array<double>& Residual, Array<double>& FittedV) {
  const LevelIndex f1 = IndexLevels(dx1);
  const LevelIndex f2 = IndexLevels(dx2);
  WarnLevelsApartByBlanks({{"dx1", &f1}, {"dx2", &f2}});
  // A response for each row of both label columns, and no more.
  RequireRows(dy, f1.Rows());
  RequireRows(dy, f2.Rows());
  const int32_t count = GetCount(dy);
  if (count > f1.Rows() || count > f2.Rows()) Raise(err::kSubscript);
  // The fits are kept as their distance from the grand mean as first formed,
  // c (sums of the responses less c), so that a response far from 0 keeps the
  // digits of its residual.
  const long rows = count;
  const double c = GetMean(dy);
  const double* y = &dy(1);
  Array<double> fitted(1, count), residual(1, count);
  double *fv = fitted.data(), *rv = residual.data();
  // Level and cell sums of the rows' distances from c in row order, and the
  // rows of each cell: a balanced table takes its means as the sums over the
  // sizes of a balanced level and cell.
  const long k1 = f1.Count(), k2 = f2.Count();
  const size_t cells = static_cast<size_t>(k1 * k2);
  bool balanced = static_cast<int64_t>(k1) * k2 <= rows;
  std::vector<double> M1(static_cast<size_t>(k1), 0), M2(static_cast<size_t>(k2), 0), CM;
  double spread = 0;  // the largest distance of a response from c
  if (balanced) {
    std::vector<int32_t> cellRows(cells, 0);
    const int32_t *la = f1.row_level.data(), *lb = f2.row_level.data();
    double *m1 = M1.data(), *m2 = M2.data();
    int32_t* in = cellRows.data();
    // One loop for each model, the cells' sums only where they are wanted.
    auto sum = [&](auto cellSums) {
      for (long j = 0; j < rows; ++j) {
        const double d = y[j] - c;
        const int32_t a = la[j], b = lb[j];
        m1[a] += d;
        m2[b] += d;
        ++in[a * k2 + b];
        if constexpr (decltype(cellSums)::value) {
          CM[static_cast<size_t>(a * k2 + b)] += d;
          spread = std::max(spread, std::fabs(d));
        }
      }
    };
    if (Additive) {
      sum(std::false_type{});
    } else {
      CM.assign(cells, 0);
      sum(std::true_type{});
    }
    balanced =
        std::all_of(cellRows.begin(), cellRows.end(), [&](int32_t m) { return m == cellRows[0]; });
  }
  if (!balanced) {
    // Cells of different sizes: level sums over the sizes of a balanced
    // level would fit neither model.
    anova2::UnbalancedFit(y, rows, f1, f2, !Additive, c, fv, rv);
    Residual = residual;
    FittedV = fitted;
    return;
  }
  const double n = count, K1 = static_cast<double>(k1), K2 = static_cast<double>(k2);
  const double r = n / (K1 * K2);
  double total = 0;
  for (double& v : M1) {
    total += v;
    v = Div(Finite(v), n / K1);
  }
  for (double& v : M2)
    v = Div(Finite(v), n / K2);
  const double md = Div(Finite(total), n);

  // The cell means are the fit of the model with interaction unless it is
  // 0 within the rounding of the stored responses (decided as the
  // analysis-of-variance table does).
  bool interaction = false;
  if (!Additive) {
    double sumE = 0;
    for (long a = 0; a < k1; ++a)
      for (long b = 0; b < k2; ++b) {
        double& cm = CM[static_cast<size_t>(a * k2 + b)];
        cm = Div(Finite(cm), r);
        sumE += InteractionTerm(cm, M1[a], M2[b], md);
      }
    interaction = !anova2::InteractionIsZero(r * sumE, n, spread, false, dy, f1, f2);
  }

  for (long i = 0; i < rows; ++i) {
    const long a = f1.row_level[i], b = f2.row_level[i];
    const double fit =
        interaction ? CM[static_cast<size_t>(a * k2 + b)] : Finite(M1[a] + M2[b] - md);
    fv[i] = Finite(c + fit);
    rv[i] = Finite((y[i] - c) - fit);
  }
  Residual = residual;
  FittedV = fitted;
}

}  // namespace kovex
