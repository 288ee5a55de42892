#include "foundation/exchange_order.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace kovex {

// Pass i of the exchange sort holds position i as a register and streams
// positions i+1..n through it; the passes form a chain of registers that the
// elements enter one at a time in input order, and the registers stay sorted.
// An entering element passes every register not greater than itself, takes
// the first greater one's place, and the displaced element travels on the
// same way. So each entering element joins the end of the run of its own key,
// and every run of a greater key turns by one (its first element moves to its
// end). The turns each run takes between its entries are counted on the way
// forward; each run is then unwound from its end (undo the turn, take the last
// element off), which places every element. The same permutation as the
// exchanges, in O(n log n).

namespace {

// Counts over positions 0..n-1 (a Fenwick tree) that finds the k-th position
// still present.
class Present {
 public:
  explicit Present(size_t n) : tree_(n + 1, 0), top_(std::bit_floor(std::max<size_t>(n, 1))) {
    for (size_t i = 1; i <= n; ++i) {
      tree_[i] += 1;
      const size_t up = i + (i & (~i + 1));
      if (up <= n) tree_[up] += tree_[i];
    }
  }
  // The k-th (0-based) position present, taken away.
  size_t Take(size_t k) {
    size_t at = 0;
    for (size_t step = top_; step > 0; step >>= 1)
      if (at + step < tree_.size() && tree_[at + step] <= k) {
        at += step;
        k -= tree_[at];
      }
    for (size_t i = at + 1; i < tree_.size(); i += i & (~i + 1))
      --tree_[i];
    return at;
  }

 private:
  std::vector<size_t> tree_;
  size_t top_;
};

}  // namespace

std::vector<long> ExchangeSortOrder(const double* keys, long n, bool ascending) {
  std::vector<long> order;
  if (n <= 0) return order;
  const size_t count = static_cast<size_t>(n);
  // The distinct keys in sorted order; 0 and -0 are one key, as in the
  // comparisons of the exchanges.
  std::vector<double> distinct(keys, keys + n);
  auto before = [ascending](double a, double b) { return ascending ? a < b : a > b; };
  std::sort(distinct.begin(), distinct.end(), before);
  distinct.erase(
      std::unique(distinct.begin(), distinct.end(), [](double a, double b) { return a == b; }),
      distinct.end());
  const size_t d = distinct.size();
  // Forward: each element's run, and the turns its run takes before it
  // enters (the entries of smaller keys since the run's last entry).
  std::vector<size_t> fenwick(d + 1, 0), turned(d, 0), run(count), turns(count), size(d, 0);
  auto entered_before = [&](size_t r) {  // runs 0..r-1
    size_t s = 0;
    for (; r > 0; r -= r & (~r + 1))
      s += fenwick[r];
    return s;
  };
  for (size_t i = 0; i < count; ++i) {
    const size_t r = static_cast<size_t>(
        std::lower_bound(distinct.begin(), distinct.end(), keys[i], before) - distinct.begin());
    const size_t now = entered_before(r);
    run[i] = r;
    turns[i] = now - turned[r];
    turned[r] = now;
    ++size[r];
    for (size_t k = r + 1; k <= d; k += k & (~k + 1))
      ++fenwick[k];
  }
  // The elements of each run in entry order, and where each run starts.
  std::vector<size_t> start(d + 1, 0);
  for (size_t r = 0; r < d; ++r)
    start[r + 1] = start[r] + size[r];
  std::vector<size_t> members(count), fill(start.begin(), start.end() - 1);
  for (size_t i = 0; i < count; ++i)
    members[fill[run[i]]++] = i;
  // Backward, per run: the run as a rotation (offset o) of the slots still
  // present; undoing a turn by t moves o back by t, taking the last element
  // off places it at the slot it ends in.
  order.assign(count, 0);
  for (size_t r = 0; r < d; ++r) {
    size_t m = size[r];
    Present slots(m);
    size_t o = (m - (entered_before(r) - turned[r]) % m) % m;
    for (size_t j = m; j-- > 0;) {
      const size_t i = members[start[r] + j];
      order[start[r] + slots.Take((m - 1 + o) % m)] = static_cast<long>(i);
      --m;
      o = o == 0 ? 0 : o - 1;
      if (m > 0) o = (o + m - turns[i] % m) % m;
    }
  }
  return order;
}

}  // namespace kovex
