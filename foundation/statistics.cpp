#include "foundation/statistics.h"

#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/sorting.h"

namespace kovex {

namespace {

// The elements from the lower to the upper bound (error 9 when not dimensioned
// or not a column).
struct Span {
  const double* p;
  long n;
};

Span Elements(const Array<double>& a) {
  if (a.Rank() != 1) Raise(err::kSubscript);
  return {a.data(), a.Extent()};
}

// Position k (1-based index) of an array, bounds-checked.
double At(const Array<double>& x, long k) {
  return x(k);
}

// The column sorted ascending by the shared quicksort, and its count.
Array<double> SortedCopy(const Array<double>& a, long& n) {
  n = GetCount(a);
  Array<double> x = a;
  QuickSortD(x, 0, 0, true);
  return x;
}

// Linear interpolation at position p (>= 1) of the sorted copy.
double OrderStatistic(const Array<double>& x, double p) {
  long lo = static_cast<long>(p);
  double f = p - static_cast<double>(lo);
  if (f == 0.0) return At(x, lo);
  double xl = At(x, lo);
  double step = Finite(At(x, lo + 1) - xl);
  return Add(xl, Mul(f, step));
}

// Start of column 1 of a matrix and its number of rows r = UBound(M, 1);
// rows 1..r must exist.
const double* ColumnOne(const Array<double>& M, long& r) {
  if (M.Rank() != 2) Raise(err::kSubscript);
  r = M.UBound(1);
  if (r < 1) return nullptr;
  return &M(1, 1);
}

double ColumnSum(const Array<double>& M, long& r) {
  const double* p = ColumnOne(M, r);
  if (r >= 1) (void)M(r, 1);  // the last row read must exist
  double s = 0.0;
  for (long i = 0; i < r; ++i)
    s = Add(s, p[i]);
  return s;
}

}  // namespace

double GetMode(const Array<double>& a) {
  std::vector<double> values;
  std::vector<long> counts;
  GetUniqueCountsD(a, values, counts);
  double mode = values[0];
  long best = counts[0];
  for (size_t k = 1; k < values.size(); ++k) {
    if (counts[k] > best) {
      mode = values[k];
      best = counts[k];
    }
  }
  return mode;
}

int32_t GetCount(const Array<double>& a) {
  return CheckedInt<int32_t>(static_cast<long long>(a.UBound()) - a.LBound() + 1);
}

double GetSum(const Array<double>& a) {
  Span s = Elements(a);
  double sum = 0.0;
  for (long i = 0; i < s.n; ++i)
    sum = Add(sum, s.p[i]);
  return sum;
}

double GetMean(const Array<double>& a) {
  Span s = Elements(a);
  double sum = 0.0, count = 0.0;
  for (long i = 0; i < s.n; ++i) {
    sum = Add(sum, s.p[i]);
    count += 1.0;
  }
  return Div(sum, count);
}

double GetMin(const Array<double>& a) {
  Span s = Elements(a);
  if (s.n == 0) return 0.0;
  double m = s.p[0];
  for (long i = 1; i < s.n; ++i)
    if (s.p[i] < m) m = s.p[i];
  return m;
}

double GetMax(const Array<double>& a) {
  Span s = Elements(a);
  if (s.n == 0) return 0.0;
  double m = s.p[0];
  for (long i = 1; i < s.n; ++i)
    if (s.p[i] > m) m = s.p[i];
  return m;
}

double GetRange(const Array<double>& a) {
  Span s = Elements(a);
  double lo = 0.0, hi = 0.0;
  if (s.n > 0) lo = hi = s.p[0];
  for (long i = 1; i < s.n; ++i) {
    if (s.p[i] < lo) lo = s.p[i];
    if (s.p[i] > hi) hi = s.p[i];
  }
  return Finite(hi - lo);
}

double GetVariance(const Array<double>& a) {
  try {
    double m = GetMean(a);
    Span s = Elements(a);
    double ss = 0.0;
    for (long i = 0; i < s.n; ++i) {
      double d = Finite(s.p[i] - m);
      ss = Add(ss, Mul(d, d));
    }
    if (s.n == 1) return 0.0;
    return Div(ss, static_cast<double>(s.n - 1));
  } catch (const Error&) {
    return 0.0;
  }
}

double GetStdDev(const Array<double>& a) {
  return std::sqrt(GetVariance(a));  // never negative
}

double GetMedian(const Array<double>& a) {
  long n;
  Array<double> x = SortedCopy(a, n);
  if (n % 2 == 1) return At(x, (n + 1) / 2);
  return Add(At(x, n / 2), At(x, n / 2 + 1)) / 2.0;
}

double GetQ1(const Array<double>& a) {
  long n;
  Array<double> x = SortedCopy(a, n);
  if (n <= 2) return At(x, 1);
  return OrderStatistic(x, static_cast<double>(n + 1) / 4.0);
}

double GetQ3(const Array<double>& a) {
  long n;
  Array<double> x = SortedCopy(a, n);
  if (n == 1) return At(x, 1);
  if (n == 2) return At(x, 2);
  return OrderStatistic(x, 3.0 * static_cast<double>(n + 1) / 4.0);
}

double GetColSum(const Array<double>& M) {
  long r;
  return ColumnSum(M, r);
}

double GetColSS(const Array<double>& M) {
  long r;
  double sum = ColumnSum(M, r);
  if (r == 0) return 0.0;
  double mean = Div(sum, static_cast<double>(r));
  const double* p = ColumnOne(M, r);
  double ss = 0.0;
  for (long i = 0; i < r; ++i) {
    double d = Finite(p[i] - mean);
    ss = Add(ss, Mul(d, d));
  }
  return ss;
}

}  // namespace kovex
