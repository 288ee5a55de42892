#include "foundation/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

// Linear interpolation at position p (>= 1) of the sorted copy.
double OrderStatistic(OrderStatistics& x, double p) {
  long lo = static_cast<long>(p);
  double f = p - static_cast<double>(lo);
  if (f == 0.0) return x(lo);
  double xl = x(lo);
  double step = Finite(x(lo + 1) - xl);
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

namespace {

// The sum of squared deviations of p[0..n) from m as ss * 4^e. Where the
// plain sum is finite e = 0 and ss is that sum; otherwise every value and m
// are scaled by 2^-e first (2^e above the largest magnitude), which is exact,
// so that no square overflows. Infinite values or m fail with 6.
struct ScaledSquares {
  double ss;
  int e;
};

// The exponent e with 2^e above |m| and every |p[i]|; 6 when one is infinite.
int ScaleExponent(const double* p, long n, double m) {
  double big = std::fabs(m);
  for (long i = 0; i < n; ++i)
    big = std::max(big, std::fabs(p[i]));
  if (!std::isfinite(big)) Raise(err::kOverflow);
  int e = 0;
  (void)std::frexp(big, &e);
  return e;
}

ScaledSquares SumOfSquares(const double* p, long n, double m) {
  double ss = 0.0;
  for (long i = 0; i < n; ++i) {
    const double d = p[i] - m;
    ss += d * d;
  }
  if (std::isfinite(ss)) return {ss, 0};
  const int e = ScaleExponent(p, n, m);
  const double ms = std::ldexp(m, -e);
  ss = 0.0;
  for (long i = 0; i < n; ++i) {
    const double d = std::ldexp(p[i], -e) - ms;
    ss += d * d;
  }
  return {ss, e};
}

// The mean of p[0..n), n >= 1, in index order; a sum beyond the float range
// is taken on the values scaled by a power of two (the mean itself always
// lies within the range of the values).
double MeanOf(const double* p, long n) {
  double sum = 0.0;
  for (long i = 0; i < n; ++i)
    sum += p[i];
  if (std::isfinite(sum)) return sum / static_cast<double>(n);
  const int e = ScaleExponent(p, n, 0.0);
  sum = 0.0;
  for (long i = 0; i < n; ++i)
    sum += std::ldexp(p[i], -e);
  return std::ldexp(sum / static_cast<double>(n), e);
}

// The elements of a column that holds two values or more; false for fewer
// (and for an argument that is not a column), whose spread is 0.
bool SpreadColumn(const Array<double>& a, Span& s) {
  if (!a.IsDimmed() || a.Rank() != 1) return false;
  s = Elements(a);
  return s.n >= 2;
}

}  // namespace

double GetVariance(const Array<double>& a) {
  Span s{};
  if (!SpreadColumn(a, s)) return 0.0;
  return GetVarianceAbout(a, MeanOf(s.p, s.n));
}

double GetVarianceAbout(const Array<double>& a, double m) {
  Span s{};
  if (!SpreadColumn(a, s)) return 0.0;
  if (!std::isfinite(m)) Raise(err::kOverflow);
  const ScaledSquares q = SumOfSquares(s.p, s.n, m);
  return Finite(std::ldexp(q.ss / static_cast<double>(s.n - 1), 2 * q.e));
}

double GetStdDev(const Array<double>& a) {
  Span s{};
  if (!SpreadColumn(a, s)) return 0.0;
  return SpreadAbout(s.p, s.n, MeanOf(s.p, s.n)).sd;
}

SampleSpread SpreadAbout(const double* p, long n, double m) {
  const ScaledSquares q = SumOfSquares(p, n, m);
  const double scaled = q.ss / static_cast<double>(n - 1);
  SampleSpread r;
  // The root before the scale comes back: a deviation the float range holds
  // is found even where its square is not.
  r.sd = Finite(std::ldexp(std::sqrt(scaled), q.e));
  r.variance = std::ldexp(scaled, 2 * q.e);
  r.variance_fits = std::isfinite(r.variance);
  if (!r.variance_fits) r.variance = 0.0;
  return r;
}

namespace {

// A scratch copy of p[0..n). A large one starts on a 2 MB boundary and is
// offered huge pages: a fresh copy of millions of values then costs a few
// page faults instead of one per 4 KB page, which on a virtual machine cost
// more than the selection itself.
double* ScratchCopy(const double* p, long n) {
  const size_t bytes = static_cast<size_t>(n) * sizeof(double);
  constexpr size_t kHuge = size_t{2} << 20;
  double* v;
  if (bytes >= 2 * kHuge) {
    const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    v = static_cast<double*>(std::aligned_alloc(kHuge, rounded));
#ifdef MADV_HUGEPAGE
    if (v) madvise(v, rounded, MADV_HUGEPAGE);
#endif
  } else {
    v = static_cast<double*>(std::malloc(bytes));
  }
  if (!v) Raise(err::kOutOfMemory);
  std::memcpy(v, p, bytes);
  return v;
}

}  // namespace

void OrderStatistics::FreeScratch::operator()(double* p) const {
  std::free(p);
}

bool OrderStatistics::Select(const double* p, long n) {
  bool plain = true;
  for (long i = 0; i < n; ++i)
    plain &= !std::isnan(p[i]);
  if (!plain) return false;
  selecting_ = true;
  count_ = n;
  v_.reset(ScratchCopy(p, count_));
  return true;
}

OrderStatistics::OrderStatistics(const Array<double>& a) {
  if (a.Rank() == 1 && a.LBound() == 1 && a.Extent() >= 1 && Select(a.data(), a.Extent())) return;
  sorted_ = a;
  QuickSortD(sorted_, 0, 0, true);
  lbound_ = sorted_.LBound();
  count_ = sorted_.Extent();
}

OrderStatistics::OrderStatistics(const double* p, long n) {
  if (n >= 1 && Select(p, n)) return;
  Array<double> a(1, n);
  if (n >= 1) std::copy_n(p, n, a.data());
  sorted_ = std::move(a);
  QuickSortD(sorted_, 0, 0, true);
  lbound_ = sorted_.LBound();
  count_ = sorted_.Extent();
}

double OrderStatistics::operator()(long i) {
  if (!selecting_) return sorted_(i);
  if (i < 1 || i > count_) Raise(err::kSubscript);
  const long k = i - 1;
  auto at = std::lower_bound(placed_.begin(), placed_.end(), k);
  if (at != placed_.end() && *at == k) return v_[k];
  // The stretch [lo, hi) between the neighbouring placed positions holds
  // exactly the elements of ranks lo..hi-1.
  const long lo = at == placed_.begin() ? 0 : *(at - 1) + 1;
  const long hi = at == placed_.end() ? count_ : *at;
  double* v = v_.get();
  if (k == lo)
    std::iter_swap(v + lo, std::min_element(v + lo, v + hi));
  else if (k == hi - 1)
    std::iter_swap(v + k, std::max_element(v + lo, v + hi));
  else
    std::nth_element(v + lo, v + k, v + hi);
  placed_.insert(at, k);
  return v[k];
}

double GetMedian(OrderStatistics& x) {
  const long n = x.Count();
  if (n % 2 == 1) return x((n + 1) / 2);
  return Add(x(n / 2), x(n / 2 + 1)) / 2.0;
}

double GetQ1(OrderStatistics& x) {
  const long n = x.Count();
  if (n <= 2) return x(1);
  return OrderStatistic(x, static_cast<double>(n + 1) / 4.0);
}

double GetQ3(OrderStatistics& x) {
  const long n = x.Count();
  if (n == 1) return x(1);
  if (n == 2) return x(2);
  return OrderStatistic(x, 3.0 * static_cast<double>(n + 1) / 4.0);
}

double GetMedian(const Array<double>& a) {
  (void)GetCount(a);
  OrderStatistics x(a);
  return GetMedian(x);
}

double GetQ1(const Array<double>& a) {
  (void)GetCount(a);
  OrderStatistics x(a);
  return GetQ1(x);
}

double GetQ3(const Array<double>& a) {
  (void)GetCount(a);
  OrderStatistics x(a);
  return GetQ3(x);
}

void GetQuartiles(const Array<double>& a, double& q1, double& median, double& q3) {
  (void)GetCount(a);
  OrderStatistics x(a);
  q1 = GetQ1(x);
  median = GetMedian(x);
  q3 = GetQ3(x);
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
