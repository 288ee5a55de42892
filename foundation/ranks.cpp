#include "foundation/ranks.h"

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
