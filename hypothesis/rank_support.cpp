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

inline double Walsh(const std::vector<double>& x, int32_t i, int32_t j) {
  return (x[static_cast<size_t>(i)] + x[static_cast<size_t>(j)]) / 2;
}

// Counts the averages below v (kStrict) or not above v. Row i holds the
// averages of x[i] with x[i..n-1], ascending along the row; edge[i] receives
// the first column of row i past the counted ones. The edge moves left as the
// row goes down, so one sweep does it.
template <bool kStrict>
int64_t CountWalsh(const std::vector<double>& x, double v, std::vector<int32_t>& edge) {
  const auto n = static_cast<int32_t>(x.size());
  int64_t count = 0;
  int32_t j = n - 1;
  for (int32_t i = 0; i < n; ++i) {
    while (j >= i && (kStrict ? !(Walsh(x, i, j) < v) : !(Walsh(x, i, j) <= v)))
      --j;
    if (j < i) {
      for (int32_t m = i; m < n; ++m)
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

// A fixed pseudo-random sequence for drawing sample positions (it decides
// only how fast the selection narrows down, never its result).
struct SplitMix {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

}  // namespace

// Candidates of row i are its columns lo[i]..hi[i]; every average left of a
// candidate range lies below the answer and every one right of it above, so
// the answer is the (k - number left of the ranges)-th candidate. Each round
// draws a sample of the candidates, takes two of its values just below and
// just above the answer's expected place, and counts the averages under
// them: usually the answer lies between, and the candidates shrink to the
// few between the two values. A sampling round that removes less than half
// of them is followed by one whose pivot is the weighted median of the rows'
// middle candidates, which removes at least a quarter whatever the data; so
// O(log N) rounds of O(N) work run. The last few candidates are gathered and
// the answer picked among them.
WalshSelection::WalshSelection(const std::vector<double>& x, int64_t gather_at, bool sample)
    : x_(x), gather_at_(gather_at), sample_rounds_(sample) {
  if (x.size() > static_cast<size_t>(INT32_MAX)) Raise(err::kOutOfMemory);
  const size_t n = x.size();
  lo_.resize(n);
  hi_.resize(n);
  edge_lt_.resize(n);
  edge_le_.resize(n);
}

double WalshSelection::operator()(int64_t k) {
  const std::vector<double>& x = x_;
  const auto n = static_cast<int32_t>(x.size());
  const int64_t total = static_cast<int64_t>(n) * (n + 1) / 2;
  if (k < 1 || k > total) Raise(err::kSubscript);
  const auto at = [](int32_t i) { return static_cast<size_t>(i); };

  for (int32_t i = 0; i < n; ++i) {
    lo_[at(i)] = i;
    hi_[at(i)] = n - 1;
  }
  const int64_t gather_at =
      gather_at_ > 0 ? gather_at_ : std::max<int64_t>(2 * static_cast<int64_t>(n), 4096);
  const int64_t sample_cap = std::clamp<int64_t>(n / 4, 1024, 65536);
  SplitMix gen;
  int64_t previous = total;
  bool sampling = false;  // so the first round samples

  for (;;) {
    int64_t left_of = 0, remaining = 0;
    for (int32_t i = 0; i < n; ++i) {
      left_of += lo_[at(i)] - i;
      if (hi_[at(i)] >= lo_[at(i)]) remaining += hi_[at(i)] - lo_[at(i)] + 1;
    }
    const int64_t r = k - left_of;  // the answer's rank among the candidates
    if (r < 1 || r > remaining) Raise(err::kSubscript);
    if (remaining <= gather_at) {
      cand_.clear();
      cand_.reserve(static_cast<size_t>(remaining));
      for (int32_t i = 0; i < n; ++i)
        for (int32_t j = lo_[at(i)]; j <= hi_[at(i)]; ++j)
          cand_.push_back(Walsh(x, i, j));
      std::nth_element(cand_.begin(), cand_.begin() + (r - 1), cand_.end());
      return cand_[static_cast<size_t>(r - 1)];
    }
    // After a sampling round that did not halve the candidates, a round with
    // the pivot that always removes a quarter.
    sampling = sample_rounds_ && !(sampling && remaining > previous / 2);
    previous = remaining;

    double below, above;
    if (sampling) {
      // A stratified sample: one candidate from each of m equal slices of
      // the candidates in row order (so the positions come out sorted).
      const int64_t m = std::min(sample_cap, remaining);
      const double slice = static_cast<double>(remaining) / static_cast<double>(m);
      sample_.clear();
      uint64_t before = 0;
      int32_t i = 0;
      for (int64_t s = 0; s < m; ++s) {
        const double u01 = static_cast<double>(gen.Next() >> 11) * 0x1.0p-53;
        const auto u = std::min(static_cast<uint64_t>((static_cast<double>(s) + u01) * slice),
                                static_cast<uint64_t>(remaining - 1));
        for (;; ++i) {
          if (hi_[at(i)] < lo_[at(i)]) continue;
          const auto count = static_cast<uint64_t>(hi_[at(i)] - lo_[at(i)] + 1);
          if (u < before + count) break;
          before += count;
        }
        sample_.push_back(Walsh(x, i, lo_[at(i)] + static_cast<int32_t>(u - before)));
      }
      const double place =
          static_cast<double>(r - 1) / static_cast<double>(remaining) * static_cast<double>(m);
      const double spread = 2 * std::sqrt(static_cast<double>(m)) + 1;
      const auto pick = [&](double pos) {
        const auto idx = static_cast<long>(std::clamp(pos, 0.0, static_cast<double>(m - 1)));
        std::nth_element(sample_.begin(), sample_.begin() + idx, sample_.end());
        return sample_[static_cast<size_t>(idx)];
      };
      below = pick(place - spread);
      above = pick(place + spread);
    } else {
      mids_.clear();
      for (int32_t i = 0; i < n; ++i)
        if (hi_[at(i)] >= lo_[at(i)])
          mids_.emplace_back(Walsh(x, i, lo_[at(i)] + (hi_[at(i)] - lo_[at(i)]) / 2),
                             hi_[at(i)] - lo_[at(i)] + 1);
      below = above = WeightedMedian(mids_, remaining);
    }

    if (k <= CountWalsh<true>(x, below, edge_lt_)) {
      for (int32_t i = 0; i < n; ++i)
        hi_[at(i)] = std::min(hi_[at(i)], edge_lt_[at(i)] - 1);
      continue;
    }
    if (k > CountWalsh<false>(x, above, edge_le_)) {
      for (int32_t i = 0; i < n; ++i)
        lo_[at(i)] = std::max(lo_[at(i)], edge_le_[at(i)]);
      continue;
    }
    // below <= answer <= above.
    if (below == above) return below;
    for (int32_t i = 0; i < n; ++i) {
      lo_[at(i)] = std::max(lo_[at(i)], edge_lt_[at(i)]);
      hi_[at(i)] = std::min(hi_[at(i)], edge_le_[at(i)] - 1);
    }
  }
}

double WalshSelection::Next(int64_t k, double value) {
  const auto n = static_cast<int32_t>(x_.size());
  if (CountWalsh<false>(x_, value, edge_le_) > k) return value;
  // The smallest average above value: the first one past each row's edge.
  double next = 0;
  bool found = false;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = edge_le_[static_cast<size_t>(i)];
    if (j >= n) continue;
    const double w = Walsh(x_, i, j);
    if (!found || w < next) next = w;
    found = true;
  }
  if (!found) Raise(err::kSubscript);
  return next;
}

double WalshOrderStatistic(const std::vector<double>& x, int64_t k) {
  return WalshSelection(x)(k);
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

void InterpolatedSignInterval(long n, const std::function<double(long)>& at, long d, double level,
                              double bd, double bd1, double& lower, double& upper) {
  const double I = Div(bd - level, bd - bd1);
  const double lambda = Div((n - d) * I, d + (n - 2.0 * d) * I);
  lower = Finite((1 - lambda) * at(d) + lambda * at(d + 1));
  upper = Finite((1 - lambda) * at(n + 1 - d) + lambda * at(n - d));
}

std::vector<int32_t> PositionsIn(const Array<std::string>& labels, long n,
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

GroupRuns GatherGroups(const Array<double>& y, const std::vector<int32_t>& group, size_t k) {
  GroupRuns g;
  g.count.assign(k, 0);
  for (int32_t l : group)
    ++g.count[static_cast<size_t>(l)];
  g.start.assign(k, 0);
  for (size_t l = 1; l < k; ++l)
    g.start[l] = g.start[l - 1] + g.count[l - 1];
  std::vector<long> next(g.start);
  const auto n = static_cast<long>(group.size());
  g.values.ReDim(1, n);
  for (long i = 1; i <= n; ++i)
    g.values.data()[next[static_cast<size_t>(group[static_cast<size_t>(i - 1)])]++] = y(i);
  return g;
}

}  // namespace kovex
