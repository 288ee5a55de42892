// Fleiss' kappa statistics of yAAA: within each appraiser across trials,
// each appraiser against the standard trial by trial, between all
// appraisers, and all appraisers against the standard.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "msa/yAAA.h"
#include "msa/yAAA_rows.h"

namespace kovex {

namespace {

constexpr double kMiss = MissingValue;

// The per-category sums of a count table x(part, category) over the parts:
// xr = sum of x (r - x), s = sum of x, sq = sum of x^2. Only the categories
// listed in `used` (in order of first occurrence) may be non-zero. The sums are of whole
// numbers, so the order of adding is immaterial.
struct CountSums {
  std::vector<double> xr, s, sq;
  std::vector<int32_t> used;
  std::vector<long> count;    // scratch: x of the part being added
  std::vector<int32_t> seen;  // scratch: its categories

  explicit CountSums(long k)
      : xr(static_cast<size_t>(k)),
        s(static_cast<size_t>(k)),
        sq(static_cast<size_t>(k)),
        count(static_cast<size_t>(k)) {}
  // Adds one part from the categories of its ratings.
  template <class Categories>
  void AddPart(const Categories& cats, double r) {
    seen.clear();
    for (int32_t c : cats)
      if (count[static_cast<size_t>(c)]++ == 0) seen.push_back(c);
    for (int32_t c : seen) {
      const size_t u = static_cast<size_t>(c);
      const double x = static_cast<double>(count[u]);
      if (s[u] == 0) used.push_back(c);
      xr[u] += x * (r - x);
      s[u] += x;
      sq[u] += x * x;
      count[u] = 0;
    }
  }
  void Clear() {
    for (int32_t c : used) {
      const size_t u = static_cast<size_t>(c);
      xr[u] = s[u] = sq[u] = 0;
    }
    used.clear();
  }
};

// The Fleiss step on a count table of n parts with r ratings each, writing
// rows 1..k (the categories) and k + 1 (overall) through cell(row, column).
// Only the categories in `cats` (ascending) are visited; the others must be
// absent from the table (pc = 0) and are left unwritten. full: columns 3 and
// 4 too (the per-trial form computes columns 1 and 2 only).
template <class Cell>
void FleissStep(Host& host, const CountSums& x, const std::vector<int32_t>& cats, long k, double r,
                double n, bool full, Cell cell) {
  const long last = k + 1;
  const int columns = full ? 4 : 2;
  double Spq = 0, Spqqp = 0;
  for (int32_t c0 : cats) {
    const size_t u = static_cast<size_t>(c0);
    const long c = c0 + 1;
    cell(c, 1) = x.xr[u];
    cell(last, 1) = Add(cell(last, 1), x.sq[u]);
    const double pc = Div(x.s[u], r * n);
    if (pc == 1 || pc == 0) {
      for (int col = 1; col <= columns; ++col)
        cell(c, col) = kMiss;
      continue;
    }
    cell(c, 1) = 1 - Div(cell(c, 1), r * n * (r - 1) * pc * (1 - pc));
    cell(c, 2) = Sqrt(Div(2, r * n * (r - 1)));
    if (full) {
      cell(c, 3) = Div(cell(c, 1), cell(c, 2));
      cell(c, 4) = 1 - host.NormSDist(cell(c, 3));
    }
    Spq += (1 - pc) * pc;
    Spqqp += (1 - 2 * pc) * (1 - pc) * pc;
  }
  if (Spq != 0) {
    cell(last, 1) = 1 - Div(r * r * n - cell(last, 1), r * n * (r - 1) * Spq);
    cell(last, 2) = Div(std::sqrt(2.0), Sqrt(r * n * (r - 1)) * Spq) * Sqrt(Spq * Spq - Spqqp);
    if (full) {
      cell(last, 3) = Div(cell(last, 1), cell(last, 2));
      cell(last, 4) = 1 - host.NormSDist(cell(last, 3));
    }
  } else {
    for (int col = 1; col <= columns; ++col)
      cell(last, col) = kMiss;
  }
}

std::vector<int32_t> AllCategories(long k) {
  std::vector<int32_t> cats(static_cast<size_t>(k));
  for (long c = 0; c < k; ++c)
    cats[static_cast<size_t>(c)] = static_cast<int32_t>(c);
  return cats;
}

// Columns 3 and 4 of a row whose kappa and standard error are set.
void Test(Host& host, double& kappa, double& se, double& z, double& p) {
  z = Div(kappa, se);
  p = 1 - host.NormSDist(z);
}

// Categories of the ratings of one part (rating places) over a set of rows.
struct RatingsOf {
  const AgreementRows& rows;
  const long* first;
  long count;
  struct It {
    const AgreementRows* rows;
    const long* p;
    int32_t operator*() const { return rows->rating[static_cast<size_t>(*p)]; }
    It& operator++() {
      ++p;
      return *this;
    }
    bool operator!=(const It& o) const { return p != o.p; }
  };
  It begin() const { return {&rows, first}; }
  It end() const { return {&rows, first + count}; }
};

}  // namespace

void yAAA::CalKappa(const AgreementRows& rows, bool WithTrial, bool WithStd,
                    Array<double>& AppKappa, Array<double>& StdKappa, Array<double>& BetAppKappa,
                    Array<double>& BetAllKappa, bool& SuccessKappa) {
  try {
    Host& host = *ExcelApp;
    const long k = rows.k, P = rows.P, A = rows.A, t = rows.t;
    const double n = static_cast<double>(P), m = static_cast<double>(t),
                 M = static_cast<double>(A) * m;
    const std::vector<int32_t> all = AllCategories(k);
    CountSums x(k);

    // Within appraisers: the parts by the ratings of one appraiser, r = m.
    if (WithTrial) {
      AppKappa = Array<double>(1, k + 1, 1, 4, 1, A);
      for (long a = 0; a < A; ++a) {
        x.Clear();
        for (long p = 0; p < P; ++p)
          x.AddPart(RatingsOf{rows, &rows.cell_rows[static_cast<size_t>((a * P + p) * t)], t}, m);
        FleissStep(host, x, all, k, m, n, true,
                   [&](long c, int col) -> double& { return AppKappa(c, col, a + 1); });
      }
    }

    // Each appraiser against the standard: per trial, each part rated twice
    // (the appraiser's rating and the row's standard) over the categories of
    // ratings and standards; the kappas are averaged over the m trials.
    if (WithStd) {
      StdKappa = Array<double>(1, k + 1, 1, 4, 1, A);
      const long kU = rows.kU;
      CountSums xt(kU);
      std::vector<double> Kt(static_cast<size_t>(kU + 1)), St(Kt.size());
      std::vector<double> sumK(Kt.size()), sumV(Kt.size());
      std::vector<int32_t> pair(2);
      for (long a = 0; a < A; ++a) {
        std::fill(sumK.begin(), sumK.end(), 0.0);
        std::fill(sumV.begin(), sumV.end(), 0.0);
        for (long s = 0; s < t; ++s) {
          xt.Clear();
          for (long p = 0; p < P; ++p) {
            const long j = rows.Row(a, p, s);
            pair[0] = rows.RatingU(j);
            pair[1] = rows.standard[static_cast<size_t>(j)];
            xt.AddPart(pair, 2.0);
          }
          std::sort(xt.used.begin(), xt.used.end());
          Kt[static_cast<size_t>(kU)] = 0;
          FleissStep(host, xt, xt.used, kU, 2.0, n, false, [&](long c, int col) -> double& {
            return col == 1 ? Kt[static_cast<size_t>(c - 1)] : St[static_cast<size_t>(c - 1)];
          });
          // Categories outside this trial's table have pc = 0: no kappa.
          auto add = [&](size_t c) {
            if (Kt[c] == kMiss) return;
            sumK[c] = Add(sumK[c], Kt[c]);
            sumV[c] = Add(sumV[c], St[c] * St[c]);
          };
          for (int32_t c : xt.used)
            add(static_cast<size_t>(c));
          add(static_cast<size_t>(kU));
        }
        // The rows of the ratings, then the overall row.
        auto finish = [&](long row, size_t u) {
          if (sumK[u] != 0) {
            StdKappa(row, 1, a + 1) = Div(sumK[u], m);
            StdKappa(row, 2, a + 1) = Sqrt(Div(sumV[u], m * m));
            Test(host, StdKappa(row, 1, a + 1), StdKappa(row, 2, a + 1), StdKappa(row, 3, a + 1),
                 StdKappa(row, 4, a + 1));
          } else {
            for (long col = 1; col <= 4; ++col)
              StdKappa(row, col, a + 1) = kMiss;
          }
        };
        for (long c = 0; c < k; ++c)
          finish(c + 1, static_cast<size_t>(rows.rating_u[static_cast<size_t>(c)]));
        finish(k + 1, static_cast<size_t>(kU));
      }
    }

    // Between appraisers: the parts by every rating, r = M.
    BetAppKappa = Array<double>(1, k + 1, 1, 4);
    x.Clear();
    std::vector<int32_t> part_ratings(static_cast<size_t>(A * t));
    for (long p = 0; p < P; ++p) {
      for (long a = 0; a < A; ++a)
        for (long s = 0; s < t; ++s)
          part_ratings[static_cast<size_t>(a * t + s)] =
              rows.rating[static_cast<size_t>(rows.Row(a, p, s))];
      x.AddPart(part_ratings, M);
    }
    FleissStep(host, x, all, k, M, n, true,
               [&](long c, int col) -> double& { return BetAppKappa(c, col); });

    // All appraisers against the standard: the per-appraiser means weighted
    // back to sums over the a x m appraiser-trials.
    if (WithStd) {
      BetAllKappa = Array<double>(1, k + 1, 1, 4);
      for (long c = 1; c <= k + 1; ++c) {
        double sumK = 0, sumV = 0;
        for (long a = 1; a <= A; ++a) {
          if (StdKappa(c, 1, a) == kMiss) continue;
          sumK = Add(sumK, m * StdKappa(c, 1, a));
          const double v = m * StdKappa(c, 2, a);
          sumV = Add(sumV, v * v);
        }
        if (sumK != 0) {
          BetAllKappa(c, 1) = Div(sumK, M);
          BetAllKappa(c, 2) = Sqrt(Div(sumV, M * M));
          Test(host, BetAllKappa(c, 1), BetAllKappa(c, 2), BetAllKappa(c, 3), BetAllKappa(c, 4));
        } else {
          for (long col = 1; col <= 4; ++col)
            BetAllKappa(c, col) = kMiss;
        }
      }
    }
    SuccessKappa = true;
  } catch (const Error&) {
    SuccessKappa = false;
  } catch (const std::bad_alloc&) {
    SuccessKappa = false;
  }
}

}  // namespace kovex
