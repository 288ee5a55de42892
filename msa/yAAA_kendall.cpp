// Kendall statistics of yAAA for ordered ratings: the coefficient of
// concordance W of the trials of each appraiser and of all trials together,
// and tau-b of each appraiser, and of all appraisers, with the standard.
#include <algorithm>
#include <new>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/ranks.h"
#include "foundation/statistics.h"
#include "msa/yAAA.h"
#include "msa/yAAA_rows.h"

namespace kovex {

namespace {

// Column (part 1..P) of a cube (1 To P, 1 To t, 1 To a) as a data column.
Array<double> Column(const Array<double>& cube, long s, long a) {
  const long P = cube.Extent(1);
  Array<double> col(1, P);
  for (long p = 1; p <= P; ++p)
    col(p) = cube(p, s, a);
  return col;
}

// Kendall's coefficient of concordance of the K columns (s, a) listed, over
// the P parts: W, chi-square, degrees of freedom, p-value into cells 1..4.
template <class Cell>
void Concordance(Host& host, const Array<double>& cube,
                 const std::vector<std::pair<long, long>>& cols, Cell cell) {
  const long P = cube.Extent(1);
  const double p = static_cast<double>(P), K = static_cast<double>(cols.size());
  Array<double> R(1, P), ranks;
  double T = 0;
  for (const auto& [s, a] : cols) {
    Ties ties;
    GetRanks(Column(cube, s, a), ranks, true, ties);
    for (long j = 1; j <= P; ++j)
      R(j) += ranks(j);
    T = Add(T, ties.sum);
  }
  for (long j = 1; j <= P; ++j)
    R(j) = R(j) * R(j);
  const double S = GetSum(R);
  const double W =
      Div(12 * S - 3 * (K * K) * p * ((p + 1) * (p + 1)), (K * K) * p * (p * p - 1) - K * T);
  cell(1) = W;
  cell(2) = K * (p - 1) * W;
  cell(3) = p - 1;
  cell(4) = host.ChiDist(cell(2), p - 1);
}

// Kendall's tau-b of a rating column with its standard column, and the
// variance of tau under independence (no correction for ties).
struct TauB {
  double tau = 0, var = 0;
};

// The sum of sign(x_j - x_k) sign(y_j - y_k) over all pairs j < k, that is
// concordant minus discordant pairs, counted exactly in O(p log p): with the
// pairs ordered by (x, y), C = all - tied in x - tied in y + tied in both -
// 2 x the inversions of y (the discordant pairs).
long long SignSum(const double* x, const double* y, long P) {
  std::vector<long> order(static_cast<size_t>(P));
  for (long j = 0; j < P; ++j)
    order[static_cast<size_t>(j)] = j;
  std::sort(order.begin(), order.end(),
            [&](long a, long b) { return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]); });
  auto pairs = [](long long t) { return t * (t - 1) / 2; };
  long long tiedX = 0, tiedBoth = 0;
  for (long i = 0; i < P;) {
    long e = i;
    while (e < P && x[order[static_cast<size_t>(e)]] == x[order[static_cast<size_t>(i)]])
      ++e;
    tiedX += pairs(e - i);
    for (long k = i; k < e;) {
      long f = k;
      while (f < e && y[order[static_cast<size_t>(f)]] == y[order[static_cast<size_t>(k)]])
        ++f;
      tiedBoth += pairs(f - k);
      k = f;
    }
    i = e;
  }
  // Bottom-up merge sort of y in that order, counting the strict inversions.
  std::vector<double> v(static_cast<size_t>(P)), w(static_cast<size_t>(P));
  for (long j = 0; j < P; ++j)
    v[static_cast<size_t>(j)] = y[order[static_cast<size_t>(j)]];
  long long inversions = 0;
  for (long width = 1; width < P; width *= 2) {
    for (long lo = 0; lo < P; lo += 2 * width) {
      const long mid = std::min(lo + width, P), hi = std::min(lo + 2 * width, P);
      long i = lo, j = mid, o = lo;
      while (i < mid && j < hi) {
        if (v[static_cast<size_t>(j)] < v[static_cast<size_t>(i)]) {
          inversions += mid - i;
          w[static_cast<size_t>(o++)] = v[static_cast<size_t>(j++)];
        } else {
          w[static_cast<size_t>(o++)] = v[static_cast<size_t>(i++)];
        }
      }
      while (i < mid)
        w[static_cast<size_t>(o++)] = v[static_cast<size_t>(i++)];
      while (j < hi)
        w[static_cast<size_t>(o++)] = v[static_cast<size_t>(j++)];
    }
    v.swap(w);
  }
  long long tiedY = 0;
  for (long i = 0; i < P;) {
    long e = i;
    while (e < P && v[static_cast<size_t>(e)] == v[static_cast<size_t>(i)])
      ++e;
    tiedY += pairs(e - i);
    i = e;
  }
  return pairs(P) - tiedX - tiedY + tiedBoth - 2 * inversions;
}

TauB KendallTauB(const Array<double>& rating, const Array<double>& standard) {
  const long P = rating.UBound();
  const double p = static_cast<double>(P);
  Array<double> r, s;
  Ties tr, ts;
  GetRanks(rating, r, true, tr);
  GetRanks(standard, s, true, ts);
  const double Pr = tr.pairs, Ps = ts.pairs, Pall = p * (p - 1) / 2;
  // The pair count gives the same whole number as the sum over every pair.
  const long long C = SignSum(r.data(), s.data(), P);
  TauB out;
  out.tau = Div(static_cast<double>(C), Sqrt((Pall - Pr) * (Pall - Ps)));
  out.var = Div(2 * (2 * p + 5), 9 * p * (p - 1));
  return out;
}

// Cells 3 and 4 of a tau-b row: Z and the one-sided p-value.
void TauTest(Host& host, double mean, double se, double& z, double& pv) {
  z = Div(mean, se);
  pv = 1 - host.NormSDist(z);
}

}  // namespace

void yAAA::CalKendall(const AgreementRows& rows, bool WithTrial, bool WithStd,
                      Array<double>& AppKendall, Array<double>& StdKendall,
                      Array<double>& BetAppKendall, Array<double>& BetAllKendall,
                      bool& SuccessKendall) {
  try {
    Host& host = *ExcelApp;
    const long P = rows.P, A = rows.A, t = rows.t;
    // 1. The rating cube and the standard cube (1 To P, 1 To t, 1 To a):
    // rating places and, with a standard, the places of the standards among
    // ratings and standards; every row needs its standard element.
    const Array<std::string>& dstd = *rows.dstd;
    if (dstd.LBound() > 1 || dstd.UBound() < rows.n) Raise(err::kSubscript);
    Array<double> cube(1, P, 1, t, 1, A), stdCube(1, P, 1, t, 1, A);
    for (long a = 0; a < A; ++a)
      for (long s = 0; s < t; ++s)
        for (long p = 0; p < P; ++p) {
          const long j = rows.Row(a, p, s);
          cube(p + 1, s + 1, a + 1) = rows.rating[static_cast<size_t>(j)] + 1;
          if (WithStd) stdCube(p + 1, s + 1, a + 1) = rows.standard[static_cast<size_t>(j)] + 1;
        }

    // 2. Concordance of the trials of each appraiser.
    if (WithTrial) {
      AppKendall = Array<double>(1, A, 1, 4);
      for (long a = 1; a <= A; ++a) {
        std::vector<std::pair<long, long>> cols;
        for (long s = 1; s <= t; ++s)
          cols.emplace_back(s, a);
        Concordance(host, cube, cols, [&](long c) -> double& { return AppKendall(a, c); });
      }
    }

    // 3. Tau-b of each appraiser with the standard, averaged over the trials.
    // The rating side is ranked by the same order of categories as the
    // standard side.
    std::vector<double> tauSum(static_cast<size_t>(A)), varSum(static_cast<size_t>(A));
    if (WithStd) {
      StdKendall = Array<double>(1, A, 1, 4);
      for (long a = 1; a <= A; ++a) {
        double sumTau = 0, sumVar = 0;
        for (long s = 1; s <= t; ++s) {
          Array<double> rating = Column(cube, s, a);
          for (double& v : rating)
            v = rows.rating_u[static_cast<size_t>(v) - 1] + 1;
          const TauB tb = KendallTauB(rating, Column(stdCube, s, a));
          sumTau = Add(sumTau, tb.tau);
          sumVar = Add(sumVar, tb.var);
        }
        tauSum[static_cast<size_t>(a - 1)] = sumTau;
        varSum[static_cast<size_t>(a - 1)] = sumVar;
        const double dt = static_cast<double>(t);
        StdKendall(a, 1) = Div(sumTau, dt);
        StdKendall(a, 2) = Sqrt(Div(sumVar, dt * dt));
        TauTest(host, StdKendall(a, 1), StdKendall(a, 2), StdKendall(a, 3), StdKendall(a, 4));
      }
    }

    // 4. Concordance of all trials of all appraisers.
    BetAppKendall = Array<double>(1, 4);
    {
      std::vector<std::pair<long, long>> cols;
      for (long a = 1; a <= A; ++a)
        for (long s = 1; s <= t; ++s)
          cols.emplace_back(s, a);
      Concordance(host, cube, cols, [&](long c) -> double& { return BetAppKendall(c); });
    }

    // 5. Tau-b of all appraisers with the standard.
    if (WithStd) {
      BetAllKendall = Array<double>(1, 4);
      const double dt = static_cast<double>(t), da = static_cast<double>(A);
      double total = 0, totalVar = 0;
      for (long a = 0; a < A; ++a) {
        total = Add(total, Div(tauSum[static_cast<size_t>(a)], dt));
        totalVar = Add(totalVar, Div(varSum[static_cast<size_t>(a)], dt * dt));
      }
      BetAllKendall(1) = Div(total, da);
      BetAllKendall(2) = Sqrt(Div(totalVar, da * da));
      TauTest(host, BetAllKendall(1), BetAllKendall(2), BetAllKendall(3), BetAllKendall(4));
    }
    // 6.
    SuccessKendall = true;
  } catch (const Error&) {
    SuccessKendall = false;
  } catch (const std::bad_alloc&) {
    SuccessKendall = false;
  }
}

}  // namespace kovex
