#include "foundation/exchange_order.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace kovex {

// Pass i of the exchange sort holds position i as a register and streams
// positions i+1..n through it; the passes form a chain of registers that the
// elements enter one at a time in input order, and the registers stay sorted.
// An entering element passes every register not greater than itself, takes
// the first greater one's place, and the displaced element travels on the
// same way. So each entering element joins the end of the run of its own key,
// and every run of a greater key turns by one (its first element moves to its
// end). The runs are kept as implicit treaps with their turns applied lazily:
// the same permutation as the exchanges, in O(n log n).

namespace {

// Sequences over one node pool, each node an element, in-order = run order.
class Runs {
 public:
  explicit Runs(long n) : left_(n, -1), right_(n, -1), size_(n, 1), prio_(n) {
    // Random priorities: the depth of the trees is not the input's to choose.
    std::mt19937_64 gen(std::random_device{}());
    for (auto& p : prio_)
      p = gen();
  }
  long Size(long t) const { return t < 0 ? 0 : size_[t]; }
  long Merge(long a, long b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (prio_[a] > prio_[b]) {
      right_[a] = Merge(right_[a], b);
      Update(a);
      return a;
    }
    left_[b] = Merge(a, left_[b]);
    Update(b);
    return b;
  }
  // a: the first k elements of t, b: the rest.
  void Split(long t, long k, long& a, long& b) {
    if (t < 0) {
      a = b = -1;
      return;
    }
    if (Size(left_[t]) < k) {
      Split(right_[t], k - Size(left_[t]) - 1, right_[t], b);
      a = t;
    } else {
      Split(left_[t], k, a, left_[t]);
      b = t;
    }
    Update(t);
  }
  long Turn(long t, long by) {
    const long m = Size(t);
    if (m < 2 || by % m == 0) return t;
    long a, b;
    Split(t, by % m, a, b);
    return Merge(b, a);
  }
  void Append(long t, std::vector<long>& out) const {
    // In-order walk without recursion.
    std::vector<long> stack;
    while (t >= 0 || !stack.empty()) {
      for (; t >= 0; t = left_[t])
        stack.push_back(t);
      t = stack.back();
      stack.pop_back();
      out.push_back(t);
      t = right_[t];
    }
  }

 private:
  void Update(long t) { size_[t] = 1 + Size(left_[t]) + Size(right_[t]); }
  std::vector<long> left_, right_, size_;
  std::vector<uint64_t> prio_;
};

}  // namespace

std::vector<long> ExchangeSortOrder(const double* keys, long n, bool ascending) {
  std::vector<long> order;
  if (n <= 0) return order;
  // The distinct keys in sorted order; 0 and -0 are one key, as in the
  // comparisons of the exchanges.
  std::vector<double> distinct(keys, keys + n);
  auto before = [ascending](double a, double b) { return ascending ? a < b : a > b; };
  std::sort(distinct.begin(), distinct.end(), before);
  distinct.erase(
      std::unique(distinct.begin(), distinct.end(), [](double a, double b) { return a == b; }),
      distinct.end());
  const long d = static_cast<long>(distinct.size());
  // Entered elements per key rank (Fenwick tree), to count the entries of
  // keys before a run.
  std::vector<long> fenwick(static_cast<size_t>(d) + 1, 0);
  auto entered_before = [&](long r) {  // ranks 0..r-1
    long s = 0;
    for (; r > 0; r -= r & -r)
      s += fenwick[static_cast<size_t>(r)];
    return s;
  };
  Runs runs(n);
  std::vector<long> root(static_cast<size_t>(d), -1), turned(static_cast<size_t>(d), 0);
  for (long i = 0; i < n; ++i) {
    const long r =
        std::lower_bound(distinct.begin(), distinct.end(), keys[i], before) - distinct.begin();
    const long now = entered_before(r);
    long& t = root[static_cast<size_t>(r)];
    t = runs.Merge(runs.Turn(t, now - turned[static_cast<size_t>(r)]), i);
    turned[static_cast<size_t>(r)] = now;
    for (long k = r + 1; k <= d; k += k & -k)
      ++fenwick[static_cast<size_t>(k)];
  }
  order.reserve(static_cast<size_t>(n));
  for (long r = 0; r < d; ++r)
    runs.Append(
        runs.Turn(root[static_cast<size_t>(r)], entered_before(r) - turned[static_cast<size_t>(r)]),
        order);
  return order;
}

}  // namespace kovex
