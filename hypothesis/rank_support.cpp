#include "hypothesis/rank_support.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "foundation/arith.h"
#include "foundation/error.h"

namespace kovex {

std::vector<double> Sorted(std::vector<double> values) {
  for (double v : values)
    if (std::isnan(v)) Raise(err::kOverflow);
  std::sort(values.begin(), values.end());
  return values;
}

namespace {

inline double Walsh(const std::vector<double>& x, long i, long j) {
  return (x[static_cast<size_t>(i)] + x[static_cast<size_t>(j)]) / 2;
}

// Counts the averages below v (strict) or not above v. Row i holds the
// averages of x[i] with x[i..n-1], ascending along the row; edge[i] receives
// the first column of row i past the counted ones. The edge moves left as the
// row goes down, so one sweep does it.
int64_t CountWalsh(const std::vector<double>& x, double v, bool strict, std::vector<long>& edge) {
  const long n = static_cast<long>(x.size());
  int64_t count = 0;
  long j = n - 1;
  for (long i = 0; i < n; ++i) {
    while (j >= i && (strict ? !(Walsh(x, i, j) < v) : !(Walsh(x, i, j) <= v)))
      --j;
    if (j < i) {
      for (long m = i; m < n; ++m)
        edge[static_cast<size_t>(m)] = m;
      break;
    }
    edge[static_cast<size_t>(i)] = j + 1;
    count += j - i + 1;
  }
  return count;
}

// The value at which the weights of the (value, weight) items reach half
// their total: at least a quarter of the candidates lie on each side of it.
double WeightedMedian(std::vector<std::pair<double, int64_t>>& items, int64_t total) {
  const int64_t target = (total + 1) / 2;
  size_t lo = 0, hi = items.size();
  int64_t before = 0;  // weight of the items ordered before lo
  auto by_value = [](const auto& a, const auto& b) { return a.first < b.first; };
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    std::nth_element(items.begin() + static_cast<long>(lo), items.begin() + static_cast<long>(mid),
                     items.begin() + static_cast<long>(hi), by_value);
    int64_t left = 0;
    for (size_t m = lo; m < mid; ++m)
      left += items[m].second;
    if (before + left >= target) {
      hi = mid;
    } else {
      before += left;
      lo = mid;
    }
  }
  return items[lo].first;
}

}  // namespace

double WalshOrderStatistic(const std::vector<double>& x, int64_t k) {
  const long n = static_cast<long>(x.size());
  const int64_t total = static_cast<int64_t>(n) * (n + 1) / 2;
  if (k < 1 || k > total) Raise(err::kSubscript);

  // Candidates of row i: columns lo[i]..hi[i]. Every average left of a
  // candidate range lies below the answer, every one right of it above.
  std::vector<long> lo(static_cast<size_t>(n)), hi(static_cast<size_t>(n), n - 1);
  for (long i = 0; i < n; ++i)
    lo[static_cast<size_t>(i)] = i;
  std::vector<long> edge(static_cast<size_t>(n));
  std::vector<std::pair<double, int64_t>> mids;
  mids.reserve(static_cast<size_t>(n));
  const int64_t gather_at = std::max<int64_t>(4 * static_cast<int64_t>(n), 1024);

  for (;;) {
    int64_t left_of = 0, remaining = 0;
    mids.clear();
    for (long i = 0; i < n; ++i) {
      const long a = lo[static_cast<size_t>(i)], b = hi[static_cast<size_t>(i)];
      left_of += a - i;
      if (b >= a) {
        remaining += b - a + 1;
        mids.emplace_back(Walsh(x, i, a + (b - a) / 2), b - a + 1);
      }
    }
    if (remaining <= gather_at) {
      std::vector<double> cand;
      cand.reserve(static_cast<size_t>(remaining));
      for (long i = 0; i < n; ++i)
        for (long j = lo[static_cast<size_t>(i)]; j <= hi[static_cast<size_t>(i)]; ++j)
          cand.push_back(Walsh(x, i, j));
      const int64_t r = k - left_of - 1;
      if (r < 0 || r >= static_cast<int64_t>(cand.size())) Raise(err::kSubscript);
      std::nth_element(cand.begin(), cand.begin() + r, cand.end());
      return cand[static_cast<size_t>(r)];
    }

    const double pivot = WeightedMedian(mids, remaining);
    if (k <= CountWalsh(x, pivot, true, edge)) {
      for (long i = 0; i < n; ++i)
        hi[static_cast<size_t>(i)] =
            std::min(hi[static_cast<size_t>(i)], edge[static_cast<size_t>(i)] - 1);
      continue;
    }
    if (k <= CountWalsh(x, pivot, false, edge)) return pivot;
    for (long i = 0; i < n; ++i)
      lo[static_cast<size_t>(i)] =
          std::max(lo[static_cast<size_t>(i)], edge[static_cast<size_t>(i)]);
  }
}

SignConfidence::SignConfidence(Host& host, long n)
    : host_(host),
      n_(n),
      value_(static_cast<size_t>(std::max(n, 0L) + 1)),
      known_(static_cast<size_t>(std::max(n, 0L) + 1), 0) {}

double SignConfidence::operator()(long d) {
  if (d < 1 || d > n_) Raise(err::kSubscript);
  const size_t at = static_cast<size_t>(d);
  if (!known_[at]) {
    value_[at] =
        1 - 2 * host_.BinomDist(static_cast<double>(d - 1), static_cast<double>(n_), 0.5, true);
    known_[at] = 1;
  }
  return value_[at];
}

long SignConfidence::Bracket(double level) {
  SignConfidence& B = *this;
  if (n_ < 2 || !(B(1) >= level) || !(B(n_) <= level)) return 0;
  // The first d whose successor falls to the level or below; every earlier d
  // has B(d + 1) > level, so B(d) >= level holds there.
  long a = 1, b = n_ - 1;
  while (a < b) {
    const long mid = a + (b - a) / 2;
    if (B(mid + 1) <= level)
      b = mid;
    else
      a = mid + 1;
  }
  // Past this d every B(d + 1) is smaller still, so no later d qualifies.
  return B(a) >= 0 && B(a + 1) >= 0 ? a : 0;
}

long SignConfidence::LastPositive() {
  SignConfidence& B = *this;
  if (n_ < 1 || !(B(1) > 0)) return 0;
  long a = 1, b = n_;
  while (a < b) {
    const long mid = b - (b - a) / 2;
    if (B(mid) > 0)
      a = mid;
    else
      b = mid - 1;
  }
  return a;
}

void InterpolatedSignInterval(const std::vector<double>& s, long d, double level, double bd,
                              double bd1, double& lower, double& upper) {
  const long n = static_cast<long>(s.size());
  auto at = [&](long pos) { return s[static_cast<size_t>(pos - 1)]; };
  const double I = Div(bd - level, bd - bd1);
  const double lambda = Div((n - d) * I, d + (n - 2.0 * d) * I);
  lower = Finite((1 - lambda) * at(d) + lambda * at(d + 1));
  upper = Finite((1 - lambda) * at(n + 1 - d) + lambda * at(n - d));
}

std::vector<int32_t> LevelIndex(const Array<std::string>& labels, long n,
                                const Array<std::string>& levels) {
  std::unordered_map<std::string_view, int32_t> position;
  position.reserve(static_cast<size_t>(levels.size()));
  int32_t p = 0;
  for (const std::string& level : levels)
    position.emplace(level, p++);
  std::vector<int32_t> index(static_cast<size_t>(std::max(n, 0L)));
  for (long i = 1; i <= n; ++i) {
    auto it = position.find(labels(i));
    if (it == position.end()) Raise(err::kSubscript);
    index[static_cast<size_t>(i - 1)] = it->second;
  }
  return index;
}

Array<double> GroupRuns::Run(size_t g) const {
  Array<double> run(1, count[g]);
  std::copy_n(values.data() + start[g], count[g], run.data());
  return run;
}

GroupRuns GatherGroups(const Array<double>& y, const Array<std::string>& labels,
                       const Array<std::string>& levels) {
  const long n = labels.UBound();
  const std::vector<int32_t> level = LevelIndex(labels, n, levels);
  const size_t k = static_cast<size_t>(levels.size());
  GroupRuns g;
  g.count.assign(k, 0);
  for (int32_t l : level)
    ++g.count[static_cast<size_t>(l)];
  g.start.assign(k, 0);
  for (size_t l = 1; l < k; ++l)
    g.start[l] = g.start[l - 1] + g.count[l - 1];
  std::vector<long> next(g.start);
  g.values.ReDim(1, n);
  for (long i = 1; i <= n; ++i)
    g.values.data()[next[static_cast<size_t>(level[static_cast<size_t>(i - 1)])]++] = y(i);
  return g;
}

}  // namespace kovex
