#include "foundation/ranks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/sorting.h"

namespace kovex {

namespace {

// Walks the ascending sorted copy of a in groups of equal values (positions
// 1..U of the copy) and calls f(t) for every group of t > 1 members.
template <class F>
void ForEachTieGroup(const Array<double>& a, F f) {
  Array<double> x = a;
  QuickSortD(x, 0, 0, true);
  long U = x.UBound();
  if (U < 1) return;
  const double* p = &x(1);  // p[i - 1] = x(i); positions 1..U exist
  long i = 1;
  while (i <= U) {
    long t = 1;
    while (i + t <= U && p[i + t - 1] == p[i - 1])
      ++t;
    if (t > 1) f(static_cast<double>(t));
    i += t;
  }
}

// The terms a group of t > 1 equal values adds to the tie sum and to the
// tie pairs.
double TieSumTerm(double t) {
  return Mul(Mul(t, t), t) - t;
}
double TiePairsTerm(double t) {
  return t * (t - 1.0) / 2.0;
}

// The key of x whose unsigned order is the numeric order of the values (no
// NaN): -0 just below +0, nothing between them.
uint64_t SortKey(double x) {
  const auto u = std::bit_cast<uint64_t>(x);
  constexpr uint64_t kSign = uint64_t{1} << 63;
  return (u & kSign) ? ~u : (u | kSign);
}

struct Keyed {
  uint64_t key;
  uint32_t at;  // 0-based position in the column
};

// The n values sorted ascending by key, with their positions: a radix sort
// of 11-bit digits, least significant first, skipping the digits every key
// shares; a comparison sort for short columns. Equal keys come in no
// particular order.
std::vector<Keyed> SortedByKey(const double* x, long n) {
  std::vector<Keyed> v(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i)
    v[static_cast<size_t>(i)] = {SortKey(x[i]), static_cast<uint32_t>(i)};
  if (n < 2048) {
    std::sort(v.begin(), v.end(), [](const Keyed& p, const Keyed& q) { return p.key < q.key; });
    return v;
  }
  constexpr int kBits = 11, kPasses = 6;
  constexpr size_t kBuckets = size_t{1} << kBits;
  std::vector<size_t> count(kBuckets * kPasses, 0);
  for (const Keyed& e : v)
    for (int d = 0; d < kPasses; ++d)
      ++count[d * kBuckets + ((e.key >> (d * kBits)) & (kBuckets - 1))];
  std::vector<Keyed> w(v.size());
  for (int d = 0; d < kPasses; ++d) {
    size_t* c = count.data() + d * kBuckets;
    if (*std::max_element(c, c + kBuckets) == v.size()) continue;  // one digit for all
    size_t start = 0;
    for (size_t b = 0; b < kBuckets; ++b) {
      const size_t m = c[b];
      c[b] = start;
      start += m;
    }
    for (const Keyed& e : v)
      w[c[(e.key >> (d * kBits)) & (kBuckets - 1)]++] = e;
    v.swap(w);
  }
  return v;
}

// Averaged ranks (and their tie sums) of a plain one-based column of at
// least one number without NaN, from a fast sort: averaged ranks do not
// depend on how a sort orders equal values. False, with r untouched, for any
// other column, which the shared quicksort handles as before.
bool AverageRanksBySort(const Array<double>& a, Array<double>& r, Ties& ties) {
  if (a.Rank() != 1 || a.LBound() != 1 || a.Extent() < 1 ||
      a.Extent() > static_cast<long>(UINT32_MAX))
    return false;
  const long n = a.Extent();
  const double* x = a.data();
  for (long i = 0; i < n; ++i)
    if (std::isnan(x[i])) return false;
  const std::vector<Keyed> order = SortedByKey(x, n);
  Array<double> result(1, n);
  double* out = result.data();
  Ties found;
  // Runs of equal values in ascending order (1-based rank k of the first).
  long k = 1;
  while (k <= n) {
    const double v = x[order[static_cast<size_t>(k - 1)].at];
    long t = 1;
    while (k + t <= n && x[order[static_cast<size_t>(k + t - 1)].at] == v)
      ++t;
    const double shared =
        t > 1 ? static_cast<double>(k) + static_cast<double>(t - 1) / 2.0 : static_cast<double>(k);
    for (long m = k; m < k + t; ++m)
      out[order[static_cast<size_t>(m - 1)].at] = shared;
    if (t > 1) {
      found.sum = Add(found.sum, TieSumTerm(static_cast<double>(t)));
      found.pairs = Add(found.pairs, TiePairsTerm(static_cast<double>(t)));
    }
    k += t;
  }
  r = std::move(result);
  ties = found;
  return true;
}

}  // namespace

double GetTieSum(const Array<double>& a) {
  double total = 0.0;
  ForEachTieGroup(a, [&](double t) { total = Add(total, TieSumTerm(t)); });
  return total;
}

double GetTiePairs(const Array<double>& a) {
  double total = 0.0;
  ForEachTieGroup(a, [&](double t) { total = Add(total, TiePairsTerm(t)); });
  return total;
}

void GetRanks(const Array<double>& a, Array<double>& r, bool averageTies) {
  Ties unused;
  GetRanks(a, r, averageTies, unused);
}

void GetRanks(const Array<double>& a, Array<double>& r, bool averageTies, Ties& ties) {
  if (!a.IsDimmed()) Raise(err::kSubscript);
  long n = a.UBound();
  if (n < 0) Raise(err::kSubscript);
  if (averageTies && AverageRanksBySort(a, r, ties)) return;
  Array<double> positions(1, n), ranks(1, n);
  for (long k = 1; k <= n; ++k) {
    positions(k) = static_cast<double>(k);
    ranks(k) = static_cast<double>(k);
  }
  Array<double> x = a;
  QuickSortD1(x, positions, 0, 0, true);
  // Groups of equal values, in ascending order: the order in which a sort of
  // the averaged ranks would meet them.
  Ties found;
  if (averageTies) {
    long k = 1;
    while (k <= n) {
      long t = 1;
      while (k + t <= n && x(k + t) == x(k))
        ++t;
      if (t > 1) {
        double shared = static_cast<double>(k) + static_cast<double>(t - 1) / 2.0;
        for (long m = k; m < k + t; ++m)
          ranks(m) = shared;
        found.sum = Add(found.sum, TieSumTerm(static_cast<double>(t)));
        found.pairs = Add(found.pairs, TiePairsTerm(static_cast<double>(t)));
      }
      k += t;
    }
  }
  // The positions are distinct, so sorting them back is a scatter.
  Array<double> result(1, n);
  double* out = result.data();
  for (long k = 1; k <= n; ++k)
    out[static_cast<long>(positions(k)) - 1] = ranks(k);
  r = std::move(result);
  ties = found;
}

}  // namespace kovex
