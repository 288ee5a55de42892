// yReliability: the product-limit analysis of exact and right-censored data.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/fault_hint.h"
#include "foundation/sorting.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// One failure time of the product-limit table.
struct FailureRow {
  double t;  // time
  double n;  // units at risk
  double d;  // failures
};

// The rows 1..U of a column that must reach index u (error 9 otherwise).
const double* Rows(const Array<double>& a, long u) {
  if (!a.IsDimmed() || a.Rank() != 1 || a.LBound(1) > 1 || a.UBound(1) < u) Raise(err::kSubscript);
  return a.data() + (1 - a.LBound(1));
}

}  // namespace

void yReliability::NonParaR(Array<double>& SA, Array<double>& EA, Array<double>& FA, double CLevel,
                            Array<double>& NonPR, Array<double>& Harz, Array<double>& NonPara,
                            Array<double>& SurvPlotX, Array<double>& SurvPlotY,
                            Array<double>& SurvPlotL, Array<double>& SurvPlotU,
                            Array<double>& FailPlotX, Array<double>& FailPlotY,
                            Array<double>& FailPlotL, Array<double>& FailPlotU,
                            Array<double>& HarzPlotX, Array<double>& HarzPlotY) {
  double z = ExcelApp->NormSInv((1 + CLevel) / 2);
  if (!SA.IsDimmed()) Raise(err::kSubscript);
  long m = SA.UBound(1);
  // The companions must cover the keys before anything is moved.
  Rows(EA, m);
  Rows(FA, m);
  CheckCounts(FA, "FA");
  QuickSortD2(SA, EA, FA, 0, 0, true);
  const double* sa = Rows(SA, m);
  const double* ea = Rows(EA, m);
  const double* fa = Rows(FA, m);

  // One pass over the sorted rows: the failure and censoring sums of each
  // distinct time (equal times are adjacent), then the event list in time
  // order, failures before censorings, with the number at risk of each entry.
  std::vector<double> T, D, C;
  for (long i = 0; i < m; ++i) {
    if (T.empty() || sa[i] != T.back()) {
      T.push_back(sa[i]);
      D.push_back(0);
      C.push_back(0);
    }
    if (ea[i] == MissingValue)
      C.back() = Add(C.back(), fa[i]);
    else
      D.back() = Add(D.back(), fa[i]);
  }
  size_t k = T.size();
  double totF = 0, totC = 0;
  for (size_t j = 0; j < k; ++j) {
    if (D[j] != 0) totF = Add(totF, D[j]);
    if (C[j] != 0) totC = Add(totC, C[j]);
  }
  double N = Add(totF, totC);
  std::vector<FailureRow> rows;
  double R = N;
  double tau = 0;  // the time of the last entry
  for (size_t j = 0; j < k; ++j) {
    if (D[j] != 0) {
      if (T[j] != MissingValue) rows.push_back({T[j], R, D[j]});
      R = Finite(R - D[j]);
      tau = T[j];
    }
    if (C[j] != 0) {
      R = Finite(R - C[j]);
      tau = T[j];
    }
  }
  long r = static_cast<long>(rows.size());
  if (r == 0) {
    // No failure row: rows that all weigh 0 are named.
    if (EveryWeightZero(FA)) RaiseWithHint(err::kSubscript, EveryWeightZeroText("FA", false));
    Raise(err::kSubscript);
  }

  std::vector<double> S(r), F(r), SE(r), FL(r), FU(r), h(r);
  double s = 1, g = 0;
  for (long i = 0; i < r; ++i) {
    const FailureRow& f = rows[i];
    s = Mul(s, 1 - Div(f.d, f.n));
    S[i] = s;
    F[i] = 1 - s;
    if (f.n != f.d) g = Add(g, Div(f.d, Mul(f.n, f.n - f.d)));
    SE[i] = Mul(s, Sqrt(g));
    FL[i] = std::max(0.0, Finite(F[i] - Mul(z, SE[i])));
    FU[i] = std::min(1.0, Finite(F[i] + Mul(z, SE[i])));
    h[i] = Div(1, f.n - f.d + 1);
  }
  Array<double> pr(1, r, 1, 7), hz(1, r);
  for (long i = 0; i < r; ++i) {
    double row[7] = {rows[i].t, rows[i].n, rows[i].d, F[i], SE[i], FL[i], FU[i]};
    for (long c = 0; c < 7; ++c)
      pr(i + 1, c + 1) = row[c];
    hz(i + 1) = h[i];
  }
  NonPR = std::move(pr);
  Harz = std::move(hz);
  NonPara = Array<double>(1, 10);

  // Mean life: the area under S from 0, with the last flat stretch when the
  // largest time has no failure. A[i] is the area from t_i to the end.
  bool closing = D[k - 1] == 0;
  double end = closing ? tau : rows[r - 1].t;
  std::vector<double> A(r);
  double tail = 0;
  for (long i = r - 1; i >= 0; --i) {
    double next = i + 1 < r ? rows[i + 1].t : end;
    tail = Add(tail, Mul(Finite(next - rows[i].t), S[i]));
    A[i] = tail;
  }
  double mu = Add(rows[0].t, A[0]);

  // Standard error of the mean: with censoring the Greenwood-type sum over
  // the failure times, each term weighted by its failures (correct for tied
  // times); without censoring the weighted standard error of the times. One
  // failure, or one unit, leaves it undefined.
  double se = MissingValue;
  if (totC > 0) {
    if (totF != 1) {
      double V = 0;
      for (long i = 0; i < r; ++i) {
        const FailureRow& f = rows[i];
        if (f.n == f.d) continue;
        V = Add(V, Div(Mul(Mul(A[i], A[i]), f.d), Mul(f.n, f.n - f.d)));
      }
      se = Sqrt(Mul(Div(totF, totF - 1), V));
    }
  } else if (Mul(N, N - 1) != 0) {
    double sum = 0;
    for (long i = 0; i < m; ++i)
      sum = Add(sum, Mul(fa[i], sa[i]));
    double mean = Div(sum, N);
    double ss = 0;
    for (long i = 0; i < m; ++i)
      ss = Add(ss, Mul(fa[i], Mul(sa[i] - mean, sa[i] - mean)));
    se = Sqrt(Div(ss, Mul(N, N - 1)));
  }

  auto first_at_or_below = [&](double q) {
    for (long i = 0; i < r; ++i)
      if (S[i] <= q) return rows[i].t;
    return MissingValue;
  };
  double med = first_at_or_below(0.5), q1 = first_at_or_below(0.75), q3 = first_at_or_below(0.25);
  double cells[10] = {totF,
                      totC,
                      mu,
                      se,
                      se == MissingValue ? MissingValue : Finite(mu - Mul(z, se)),
                      se == MissingValue ? MissingValue : Finite(mu + Mul(z, se)),
                      med,
                      q1,
                      q3,
                      q1 == MissingValue || q3 == MissingValue ? MissingValue : Finite(q3 - q1)};
  for (long c = 0; c < 10; ++c)
    NonPara(c + 1) = cells[c];

  // Step curves: from (0, 1) horizontal to each failure time, then down.
  long points = 2 * r + 1, spoints = closing ? points + 1 : points;
  Array<double> sx(1, spoints), sy(1, spoints), sl(1, spoints), su(1, spoints);
  Array<double> hx(1, points), hy(1, points);
  sx(1) = 0;
  sy(1) = sl(1) = su(1) = 1;
  hy(1) = 0;
  for (long i = 1; i <= r; ++i) {
    const double t = rows[i - 1].t;
    sx(2 * i) = sx(2 * i + 1) = t;
    sy(2 * i) = sy(2 * i - 1);
    sl(2 * i) = sl(2 * i - 1);
    su(2 * i) = su(2 * i - 1);
    hy(2 * i) = hy(2 * i - 1);
    sy(2 * i + 1) = S[i - 1];
    sl(2 * i + 1) = 1 - FL[i - 1];
    su(2 * i + 1) = 1 - FU[i - 1];
    hy(2 * i + 1) = h[i - 1];
  }
  for (long p = 1; p <= points; ++p)
    hx(p) = sx(p);
  if (closing) {
    sx(spoints) = T[k - 1];
    sy(spoints) = sy(points);
    sl(spoints) = sl(points);
    su(spoints) = su(points);
  }
  Array<double> fy(1, spoints), fl(1, spoints), fu(1, spoints);
  for (long p = 1; p <= spoints; ++p) {
    fy(p) = 1 - sy(p);
    fl(p) = 1 - sl(p);
    fu(p) = 1 - su(p);
  }
  SurvPlotX = sx;
  FailPlotX = std::move(sx);
  SurvPlotY = std::move(sy);
  SurvPlotL = std::move(sl);
  SurvPlotU = std::move(su);
  FailPlotY = std::move(fy);
  FailPlotL = std::move(fl);
  FailPlotU = std::move(fu);
  HarzPlotX = std::move(hx);
  HarzPlotY = std::move(hy);
}

}  // namespace kovex
