// yReliability: the analysis of arbitrarily censored data, each row its own
// interval, and the merge of overlapping intervals that prepares such data.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/sorting.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// Rows 1..u of a column as a vector (error 9 when it does not reach u).
std::vector<double> Column(const Array<double>& a, long u) {
  if (!a.IsDimmed() || a.Rank() != 1 || a.LBound(1) > 1 || a.UBound(1) < u) Raise(err::kSubscript);
  const double* p = a.data() + (1 - a.LBound(1));
  return std::vector<double>(p, p + u);
}

// Row 1 of a column read in place, once it is known to hold rows 1..u
// (error 9 otherwise).
const double* ColumnInPlace(const Array<double>& a, long u) {
  if (u < 0 || !a.IsDimmed() || a.Rank() != 1 || a.LBound(1) > 1 || a.UBound(1) < u)
    Raise(err::kSubscript);
  return a.data() + (1 - a.LBound(1));
}

// Union-find over row positions.
struct Groups {
  std::vector<long> parent;
  explicit Groups(long n) : parent(static_cast<size_t>(n)) {
    std::iota(parent.begin(), parent.end(), 0L);
  }
  long Find(long x) {
    while (parent[x] != x)
      x = parent[x] = parent[parent[x]];
    return x;
  }
  void Join(long a, long b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);  // the root is the first row
  }
};

}  // namespace

void yReliability::NonParaA(Array<double>& SA, Array<double>& EA, Array<double>& FA, double CLevel,
                            Array<double>& ProbSEFS, Array<double>& ProbESSLU, Array<double>& NPA,
                            Array<double>& /*hold*/, Array<double>& TurnSurvX,
                            Array<double>& TurnSurvY, Array<double>& TurnSurvL,
                            Array<double>& TurnSurvU, Array<double>& TurnFailX,
                            Array<double>& TurnFailY, Array<double>& TurnFailL,
                            Array<double>& TurnFailU) {
  if (!FA.IsDimmed() || !EA.IsDimmed()) Raise(err::kSubscript);
  long m = FA.UBound(1);
  if (EA.UBound(1) != m) Raise(err::kSubscript);
  CheckPositiveCounts(FA, "FA", "NonParaA");
  // Sorted copies: ends as the key, starts and frequencies carried along.
  Array<double> s = Array<double>::From(Column(SA, m)), e = Array<double>::From(Column(EA, m)),
                f = Array<double>::From(Column(FA, m));
  if (m >= 1) QuickSortD2(e, s, f, 0, 0, true);

  // Each interval's mass is its relative frequency (the maximum of the
  // likelihood in which every row is its own interval), so no fit is run.
  double N = 0;
  for (long i = 1; i <= m; ++i) {
    if (!(f(i) > 0)) Raise(err::kInvalidArgument);
    N = Add(N, f(i));
  }
  if (m <= 1) Raise(err::kSubscript);
  // The survival table stops at the last finite end: several right-censored
  // rows share the end MissingValue and have no survival after them.
  std::vector<long> kept;
  for (long i = 1; i <= m - 1; ++i)
    if (e(i) != MissingValue) kept.push_back(i);
  long r = static_cast<long>(kept.size());
  if (r == 0) Raise(err::kSubscript);
  NPA = Array<double>(1, 4);

  std::vector<double> P(m + 1), S(m + 1, 0.0), w(m + 1), d(m + 1), n(m + 2, 0.0);
  for (long i = 1; i <= m; ++i)
    P[i] = Div(f(i), N);
  for (long i = m - 1; i >= 1; --i)
    S[i] = S[i + 1] + P[i + 1];
  double W = 0;
  for (long i = 1; i <= m; ++i) {
    w[i] = i == 1 ? 1 - S[1] : i == m ? S[m - 1] : S[i - 1] - S[i];
    W = Add(W, w[i]);
  }
  for (long i = 1; i <= m; ++i)
    d[i] = Mul(Div(w[i], W), N);
  for (long i = m; i >= 1; --i)
    n[i] = Add(n[i + 1], d[i]);
  std::vector<double> SE(m), L(m), U(m);
  double g = 0;
  for (long i = 1; i <= m - 1; ++i) {
    g = Add(g, Div(d[i], Mul(n[i], n[i] - d[i])));
    SE[i] = Mul(S[i], Sqrt(g));
  }
  double z = ExcelApp->NormSInv((1 + CLevel) / 2);
  for (long i = 1; i <= m - 1; ++i) {
    L[i] = std::max(0.0, Finite(S[i] - Mul(z, SE[i])));
    U[i] = std::min(1.0, Finite(S[i] + Mul(z, SE[i])));
  }

  // Units per row kind, first match counts, over the caller's rows.
  for (long i = 1; i <= m; ++i) {
    double a = SA(i), b = EA(i);
    int cell = b == MissingValue ? 1 : a != MissingValue && a != b ? 2 : a == MissingValue ? 3 : 4;
    NPA(cell) = Add(NPA(cell), FA(i));
  }

  Array<double> sefs(1, m, 1, 4), esslu(1, r, 1, 5);
  for (long i = 1; i <= m; ++i) {
    sefs(i, 1) = s(i);
    sefs(i, 2) = e(i);
    sefs(i, 3) = w[i];
    // The standard error of a relative frequency.
    sefs(i, 4) = Sqrt(Div(Mul(P[i], 1 - P[i]), N));
  }
  for (long k = 1; k <= r; ++k) {
    long i = kept[k - 1];
    double row[5] = {e(i), S[i], SE[i], L[i], U[i]};
    for (long c = 0; c < 5; ++c)
      esslu(k, c + 1) = row[c];
  }
  ProbSEFS = std::move(sefs);
  ProbESSLU = std::move(esslu);

  long points = 2 * r + 1;
  Array<double> x(1, points), y(1, points), lo(1, points), hi(1, points);
  y(1) = lo(1) = hi(1) = 1;
  for (long k = 1; k <= r; ++k) {
    long i = kept[k - 1];
    x(2 * k) = x(2 * k + 1) = e(i);
    y(2 * k) = y(2 * k - 1);
    lo(2 * k) = lo(2 * k - 1);
    hi(2 * k) = hi(2 * k - 1);
    y(2 * k + 1) = S[i];
    lo(2 * k + 1) = L[i];
    hi(2 * k + 1) = U[i];
  }
  Array<double> fy(1, points), fl(1, points), fu(1, points);
  for (long p = 1; p <= points; ++p) {
    fy(p) = 1 - y(p);
    fl(p) = 1 - lo(p);
    fu(p) = 1 - hi(p);
  }
  TurnSurvX = x;
  TurnFailX = std::move(x);
  TurnSurvY = std::move(y);
  TurnSurvL = std::move(lo);
  TurnSurvU = std::move(hi);
  TurnFailY = std::move(fy);
  TurnFailL = std::move(fl);
  TurnFailU = std::move(fu);
}

void yReliability::HandleOverlap(Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  if (!SA.IsDimmed()) Raise(err::kSubscript);
  CheckCounts(FA, "FA");
  long n = SA.UBound(1);
  // The columns are read in place: they are replaced only once every new row
  // is formed.
  const double* a = ColumnInPlace(SA, n);
  const double* b = ColumnInPlace(EA, n);
  const double* f = ColumnInPlace(FA, n);

  // Two finite rows overlap when an end of one lies strictly inside the span
  // of the other. The ends of all finite rows, sorted, put the ends strictly
  // inside a span in one run; joining each span's row to the first of its run
  // and every run to itself (each neighbour link made once) gives the groups
  // of overlapping rows in O(n log n) instead of testing every pair.
  auto finite = [&](long i) { return a[i] != MissingValue && b[i] != MissingValue; };
  long finite_rows = 0;
  for (long i = 0; i < n; ++i)
    finite_rows += finite(i);
  // Ends as (value, 2 row + 0 for the start, 1 for the end).
  std::vector<std::pair<double, long>> ends;
  ends.reserve(static_cast<size_t>(2 * finite_rows));
  for (long i = 0; i < n; ++i) {
    if (!finite(i)) continue;
    ends.push_back({a[i], 2 * i});
    ends.push_back({b[i], 2 * i + 1});
  }
  std::sort(ends.begin(), ends.end());
  long ne = static_cast<long>(ends.size());
  // The run of ends strictly inside row i's span: from the first end above
  // its start (first) to the first end not below its end (last, excluded);
  // found in one pass over the runs of equal values.
  std::vector<long> first(static_cast<size_t>(n)), last(static_cast<size_t>(n));
  for (long p = 0; p < ne;) {
    long q = p;
    while (q < ne && ends[q].first == ends[p].first)
      ++q;
    for (long k = p; k < q; ++k) {
      long row = ends[k].second / 2;
      if (ends[k].second % 2 == 0)
        first[row] = q;
      else
        last[row] = p;
    }
    p = q;
  }
  Groups groups(n);
  // next[p]: the first position at or after p not yet linked to its successor.
  std::vector<long> next(static_cast<size_t>(ne) + 1);
  std::iota(next.begin(), next.end(), 0L);
  auto first_open = [&](long p) {
    long q = p;
    while (next[q] != q)
      q = next[q];
    while (next[p] != q) {
      long t = next[p];
      next[p] = q;
      p = t;
    }
    return q;
  };
  auto owner = [&](long p) { return ends[p].second / 2; };
  std::vector<char> flagged(static_cast<size_t>(n), 0);
  for (long i = 0; i < n; ++i) {
    if (!finite(i)) continue;
    long lo = first[i], hi = last[i];
    if (!(a[i] < b[i]) || lo >= hi) continue;
    flagged[i] = 1;
    flagged[owner(lo)] = 1;
    groups.Join(i, owner(lo));
    for (long p = first_open(lo); p + 1 < hi; p = first_open(p)) {
      flagged[owner(p + 1)] = 1;
      groups.Join(owner(p), owner(p + 1));
      next[p] = p + 1;
    }
  }

  // Each group: the largest start, the smallest end and the total frequency.
  // A group without a common point (a chain) is left as it is.
  std::vector<double> lo(n, 0), hi(n, 0), sum(n, 0);
  std::vector<char> seen(n, 0);
  for (long i = 0; i < n; ++i) {
    if (!flagged[i]) continue;
    long g = groups.Find(i);
    if (!seen[g]) {
      seen[g] = 1;
      lo[g] = a[i];
      hi[g] = b[i];
    } else {
      lo[g] = std::max(lo[g], a[i]);
      hi[g] = std::min(hi[g], b[i]);
    }
    sum[g] = Add(sum[g], f[i]);
  }
  // The rows kept (in their order), then one row per merged group. Every
  // merged group takes at least two rows, so the new rows never outnumber the
  // old ones and, when the columns are distinct arrays of rows 1..n, they are
  // written over them in place (a row is written at or before the place it is
  // read from); otherwise into new columns.
  const bool in_place = &SA != &EA && &SA != &FA && &EA != &FA && SA.LBound(1) == 1 &&
                        EA.LBound(1) == 1 && FA.LBound(1) == 1 && EA.UBound(1) == n &&
                        FA.UBound(1) == n;
  std::vector<double> ns, ne2, nf;
  double *os, *oe, *of;
  if (in_place) {
    os = SA.data();
    oe = EA.data();
    of = FA.data();
  } else {
    ns.resize(static_cast<size_t>(n));
    ne2.resize(static_cast<size_t>(n));
    nf.resize(static_cast<size_t>(n));
    os = ns.data();
    oe = ne2.data();
    of = nf.data();
  }
  long k = 0;
  for (long i = 0; i < n; ++i) {
    if (flagged[i] && lo[groups.Find(i)] <= hi[groups.Find(i)]) continue;
    const double s = a[i], e = b[i], w = f[i];
    os[k] = s;
    oe[k] = e;
    of[k] = w;
    ++k;
  }
  for (long g = 0; g < n; ++g) {
    if (!seen[g] || !(lo[g] <= hi[g])) continue;
    os[k] = lo[g];
    oe[k] = hi[g];
    of[k] = sum[g];
    ++k;
  }
  if (in_place) {
    SA.ReDimPreserve(k);
    EA.ReDimPreserve(k);
    FA.ReDimPreserve(k);
    return;
  }
  ns.resize(static_cast<size_t>(k));
  ne2.resize(static_cast<size_t>(k));
  nf.resize(static_cast<size_t>(k));
  SA = Array<double>::From(std::move(ns));
  EA = Array<double>::From(std::move(ne2));
  FA = Array<double>::From(std::move(nf));
}

}  // namespace kovex
