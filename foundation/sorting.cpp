#include "foundation/sorting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/error.h"
#include "foundation/exchange_order.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// A text key with its comparison forms worked out once, so that a comparison
// never reparses or re-cases the text.
struct TextKey {
  bool numeric = false;
  double value = 0.0;
  std::string upper;
};

TextKey MakeTextKey(const std::string& s) {
  TextKey k;
  k.numeric = TryTextToNumber(s, k.value);
  k.upper = UCase(s);
  return k;
}

int CompareKeys(const TextKey& a, const TextKey& b) {
  if (a.numeric && b.numeric) return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
  int c = a.upper.compare(b.upper);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Element access of a key array by absolute index, once its bounds are checked.
template <class T>
class Keys {
 public:
  explicit Keys(Array<T>& a) : p_(a.data()), lb_(a.LBound()) {}
  T& operator[](long i) const { return p_[i - lb_]; }

 private:
  T* p_;
  long lb_;
};

// A companion array: every exchange checks its own bounds, so a companion
// shorter than the keys fails at the first exchange that reaches beyond it.
template <class T>
class Companion {
 public:
  explicit Companion(Array<T>& a) {
    if (a.Rank() == 1 && a.size() > 0) {
      p_ = a.data();
      lb_ = a.LBound();
      ub_ = a.UBound();
    }
  }
  void Swap(long i, long j) const {
    if (i < lb_ || i > ub_ || j < lb_ || j > ub_) Raise(err::kSubscript);
    std::swap(p_[i - lb_], p_[j - lb_]);
  }
  bool Covers(long U) const { return lb_ <= 1 && ub_ >= U; }
  // Positions 1..U take the elements order lists (0-based from position 1).
  void Permute(const std::vector<long>& order) const {
    std::vector<T> was(p_ + (1 - lb_), p_ + (1 - lb_) + order.size());
    for (size_t p = 0; p < order.size(); ++p)
      p_[static_cast<long>(p) + 1 - lb_] = std::move(was[static_cast<size_t>(order[p])]);
  }

 private:
  T* p_ = nullptr;
  long lb_ = 1;
  long ub_ = 0;
};

// The key array must be rank 1; returns its upper bound (error 9 otherwise).
template <class T>
long KeyUBound(const Array<T>& keys) {
  if (keys.Rank() != 1) Raise(err::kSubscript);
  return keys.UBound();
}

// The quicksort scheme on lo..hi: middle pivot copied before the scans, scans
// that stop at keys equal to the pivot, exchange and step past, then the two
// sides. The sides are disjoint, so sorting them from an explicit stack (the
// smaller side first, the larger one kept for later) gives the arrangement
// that recursion on lo..j and then i..hi gives, in O(log n) stack.
// The scanner supplies Pivot(m), Up(i, h, pivot) (i advanced while i < h and
// key(i) < pivot), Down(j, l, pivot) (j lowered while j > l and
// pivot < key(j)) and Exchange(i, j) (keys and companions).
template <class Scanner>
void QuickSortRange(long lo, long hi, Scanner& scan) {
  std::vector<std::pair<long, long>> pending;
  pending.emplace_back(lo, hi);
  while (!pending.empty()) {
    auto [l, h] = pending.back();
    pending.pop_back();
    while (true) {
      auto pivot = scan.Pivot(static_cast<long>((static_cast<long long>(l) + h) / 2));
      long i = l, j = h;
      while (true) {
        i = scan.Up(i, h, pivot);
        j = scan.Down(j, l, pivot);
        if (i > j) break;
        scan.Exchange(i, j);
        ++i;
        --j;
        if (i > j) break;
      }
      bool left = l < j, right = i < h;
      if (left && right) {
        if (j - l <= h - i) {
          pending.emplace_back(i, h);
          h = j;
        } else {
          pending.emplace_back(l, j);
          l = i;
        }
      } else if (left) {
        h = j;
      } else if (right) {
        l = i;
      } else {
        break;
      }
    }
  }
}

// Minimum and maximum of the keys by blocks of kBlock, in a binary tree over
// the blocks, kept up to date through the exchanges: finds where a scan
// stops without stepping over every key.
class ExtremaTree {
 public:
  // v: the keys (read in place, n of them).
  ExtremaTree(const double* v, long n) : v_(v), n_(n) {
    long blocks = (n + kBlock - 1) / kBlock;
    while (size_ < blocks)
      size_ <<= 1;
    t_.assign(static_cast<size_t>(2 * size_),
              {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
    for (long blk = 0; blk < blocks; ++blk)
      t_[size_ + blk] = BlockExtrema(blk);
    for (long node = size_ - 1; node >= 1; --node)
      Pull(node);
  }
  // Key k has changed.
  void Update(long k) {
    long node = size_ + k / kBlock;
    t_[node] = BlockExtrema(k / kBlock);
    for (node >>= 1; node >= 1; node >>= 1) {
      Extrema before = t_[node];
      Pull(node);
      if (t_[node].lo == before.lo && t_[node].hi == before.hi) break;  // nothing above changes
    }
  }
  // The first k in a..b with v(k) >= p (not below p), or -1.
  long FirstNotBelow(long a, long b, double p) const {
    long end = std::min(b, (a / kBlock + 1) * kBlock - 1);
    for (long k = a; k <= end; ++k)
      if (!(v_[k] < p)) return k;
    if (end >= b) return -1;
    // Climb from the block of a to the first block to its right whose
    // maximum is not below p, then descend into it.
    long node = size_ + a / kBlock;
    do {
      while (node & 1)
        node >>= 1;
      if (node == 0) return -1;
      ++node;
      if (FirstBlock(node) * kBlock > b) return -1;
    } while (t_[node].hi < p);
    while (node < size_) {
      node *= 2;
      if (t_[node].hi < p) ++node;
    }
    long from = (node - size_) * kBlock, to = std::min(b, from + kBlock - 1);
    for (long k = from; k <= to; ++k)
      if (!(v_[k] < p)) return k;
    return -1;
  }
  // The last k in a..b with v(k) <= p (not above p), or -1 (the mirror image).
  long LastNotAbove(long a, long b, double p) const {
    long start = std::max(a, (b / kBlock) * kBlock);
    for (long k = b; k >= start; --k)
      if (!(p < v_[k])) return k;
    if (start <= a) return -1;
    long node = size_ + b / kBlock;
    do {
      while (!(node & 1) && node > 1)
        node >>= 1;
      if (node == 1) return -1;
      --node;
      if ((LastBlock(node) + 1) * kBlock - 1 < a) return -1;
    } while (p < t_[node].lo);
    while (node < size_) {
      node = 2 * node + 1;
      if (p < t_[node].lo) --node;
    }
    long to = (node - size_) * kBlock + kBlock - 1, from = std::max(a, to - kBlock + 1);
    for (long k = std::min(to, n_ - 1); k >= from; --k)
      if (!(p < v_[k])) return k;
    return -1;
  }

 private:
  static constexpr long kBlock = 32;
  struct Extrema {
    double lo, hi;
  };

  Extrema BlockExtrema(long blk) const {
    long from = blk * kBlock, to = std::min(n_, from + kBlock);
    Extrema e{v_[from], v_[from]};
    for (long k = from + 1; k < to; ++k) {
      e.lo = std::min(e.lo, v_[k]);
      e.hi = std::max(e.hi, v_[k]);
    }
    return e;
  }
  void Pull(long node) {
    t_[node] = {std::min(t_[2 * node].lo, t_[2 * node + 1].lo),
                std::max(t_[2 * node].hi, t_[2 * node + 1].hi)};
  }
  // The first and last block under a node.
  int Below(long node) const {
    return static_cast<int>(std::bit_width(static_cast<unsigned long>(size_)) -
                            std::bit_width(static_cast<unsigned long>(node)));
  }
  long FirstBlock(long node) const { return (node << Below(node)) - size_; }
  long LastBlock(long node) const { return ((node + 1) << Below(node)) - 1 - size_; }

  const double* v_;
  long n_;
  long size_ = 1;
  std::vector<Extrema> t_;  // t_[size_ + blk]: block blk; t_[node]: its two children
};

// Scans of numeric keys. They step key by key while the work stays within a
// budget of the order of n log n; past it (an input that drives the middle
// pivot to an extreme again and again) they find each stopping place in an
// ExtremaTree instead. Both find the same places, so the exchanges, and with
// them the arrangement of equal keys, are those of the plain scheme.
template <class... C>
class NumericScanner {
 public:
  NumericScanner(Array<double>& keys, long first, long last, Array<C>&... companions)
      : k_(keys), first_(first), last_(last), comps_(Companion<C>(companions)...) {
    long n = std::max(0L, last - first + 1);
    budget_ = 4 * n * (std::bit_width(static_cast<unsigned long>(n)) + 1) + 1024;
  }

  double Pivot(long m) const { return k_[m]; }
  long Up(long i, long h, double p) {
    if (tree_) return Indexed(i, h, tree_->FirstNotBelow(i - first_, h - 1 - first_, p), h);
    while (i < h && k_[i] < p) {
      ++i;
      if (--budget_ < 0) return Grow(), Up(i, h, p);
    }
    return i;
  }
  long Down(long j, long l, double p) {
    if (tree_) return Indexed(j, l, tree_->LastNotAbove(l + 1 - first_, j - first_, p), l);
    while (j > l && p < k_[j]) {
      --j;
      if (--budget_ < 0) return Grow(), Down(j, l, p);
    }
    return j;
  }
  void Exchange(long i, long j) {
    std::swap(k_[i], k_[j]);
    std::apply([&](auto&... c) { (c.Swap(i, j), ...); }, comps_);
    if (tree_) {
      tree_->Update(i - first_);
      tree_->Update(j - first_);
    }
  }

 private:
  // Where a scan from `from` stops: the tree's find, or the guard bound.
  long Indexed(long from, long bound, long found, long guard) const {
    if (from == bound) return from;
    return found < 0 ? guard : found + first_;
  }
  void Grow() { tree_.emplace(&k_[first_], last_ - first_ + 1); }

  Keys<double> k_;
  long first_, last_;
  std::tuple<Companion<C>...> comps_;
  long budget_;
  std::optional<ExtremaTree> tree_;
};

// Scans of text keys (the text key order, on cached comparison forms).
class TextScanner {
 public:
  TextScanner(Array<std::string>& keys, Array<double>& companion)
      : k_(keys), lb_(keys.LBound()), c_(companion) {
    cache_.resize(static_cast<size_t>(keys.size()));
    for (size_t n = 0; n < cache_.size(); ++n)
      cache_[n] = MakeTextKey(keys.data()[n]);
  }
  TextKey Pivot(long m) { return Key(m); }
  long Up(long i, long h, const TextKey& p) {
    while (i < h && CompareKeys(Key(i), p) < 0)
      ++i;
    return i;
  }
  long Down(long j, long l, const TextKey& p) {
    while (j > l && CompareKeys(p, Key(j)) < 0)
      --j;
    return j;
  }
  void Exchange(long i, long j) {
    std::swap(k_[i], k_[j]);
    std::swap(Key(i), Key(j));
    c_.Swap(i, j);
  }

 private:
  TextKey& Key(long i) { return cache_[static_cast<size_t>(i - lb_)]; }

  Keys<std::string> k_;
  long lb_;
  Companion<double> c_;
  std::vector<TextKey> cache_;
};

// Checks lo..hi (after the hi = 0 rule) against the key bounds so that every
// key read below is inside the array: the scheme reads the pivot first and
// then key(lo) and key(hi) before any exchange, so an index outside the
// bounds fails before anything moves.
template <class T>
void ResolveRange(const Array<T>& keys, int32_t lo, int32_t hi, long& first, long& last) {
  long ub = KeyUBound(keys);
  long lb = keys.LBound();
  first = lo;
  last = hi;
  if (hi == 0) {
    first = lb;
    last = ub;
  }
  long mid = static_cast<long>((static_cast<long long>(first) + last) / 2);
  if (mid < lb || mid > ub) Raise(err::kSubscript);
  if (first <= last && (first < lb || last > ub)) Raise(err::kSubscript);
}

// The descending step: a new one-based array 1..U whose element k is the
// old element U - k + 1 (the old element must exist).
template <class T>
Array<T> Reversed(const Array<T>& a, long U) {
  Array<T> r(1, U);
  for (long k = 1; k <= U; ++k)
    r(k) = a(U - k + 1);
  return r;
}

template <class T>
void ReverseAll(long U, Array<T>& keys) {
  keys = Reversed(keys, U);
}
template <class T, class C1>
void ReverseAll(long U, Array<T>& keys, Array<C1>& c1) {
  Array<T> k = Reversed(keys, U);
  Array<C1> r1 = Reversed(c1, U);
  keys = std::move(k);
  c1 = std::move(r1);
}
template <class T, class C1, class C2>
void ReverseAll(long U, Array<T>& keys, Array<C1>& c1, Array<C2>& c2) {
  Array<T> k = Reversed(keys, U);
  Array<C1> r1 = Reversed(c1, U);
  Array<C2> r2 = Reversed(c2, U);
  keys = std::move(k);
  c1 = std::move(r1);
  c2 = std::move(r2);
}

// The numeric quicksort with any number of Double companions.
template <class... C>
void QuickSortNumeric(Array<double>& keys, int32_t lo, int32_t hi, bool ascending,
                      Array<C>&... companions) {
  long first, last;
  ResolveRange(keys, lo, hi, first, last);
  NumericScanner<C...> scan(keys, first, last, companions...);
  QuickSortRange(first, last, scan);
  if (!ascending) ReverseAll(keys.UBound(), keys, companions...);
}

// The exchange sort scheme on positions 1..U of the keys.
template <class Greater, class Exchange>
void ExchangeSortRange(long U, bool ascending, Greater greater, Exchange exchange) {
  for (long i = 1; i <= U; ++i) {
    for (long j = i + 1; j <= U; ++j) {  // j = i never exchanges
      if (ascending ? greater(i, j) : greater(j, i)) exchange(i, j);
    }
  }
}

// Upper bound of the keys of an exchange sort; positions 1..U must exist.
template <class T>
long ExchangeBound(const Array<T>& keys) {
  long U = KeyUBound(keys);
  if (U >= 1 && keys.LBound() > 1) Raise(err::kSubscript);
  return U;
}

template <class... C>
void ExchangeSortNumeric(Array<double>& keys, bool ascending, Array<C>&... companions) {
  long U = ExchangeBound(keys);
  if (U < 1) return;
  Keys<double> k(keys);
  std::tuple<Companion<C>...> comps{Companion<C>(companions)...};
  // The same permutation in O(n log n) where every companion reaches U (a
  // short one fails part-way, as the exchanges do) and no key is a NaN.
  bool fast = std::apply([&](const auto&... c) { return (c.Covers(U) && ...); }, comps);
  for (long i = 1; i <= U && fast; ++i)
    fast = !std::isnan(k[i]);
  if (fast) {
    const std::vector<long> order = ExchangeSortOrder(&k[1], U, ascending);
    Companion<double>(keys).Permute(order);
    std::apply([&](const auto&... c) { (c.Permute(order), ...); }, comps);
    return;
  }
  ExchangeSortRange(
      U, ascending, [&](long i, long j) { return k[i] > k[j]; },
      [&](long i, long j) {
        std::swap(k[i], k[j]);
        std::apply([&](auto&... c) { (c.Swap(i, j), ...); }, comps);
      });
}

}  // namespace

int CompareTextKeys(const std::string& a, const std::string& b) {
  return CompareKeys(MakeTextKey(a), MakeTextKey(b));
}

void QuickSortD(Array<double>& keys, int32_t lo, int32_t hi, bool ascending) {
  QuickSortNumeric(keys, lo, hi, ascending);
}

void QuickSortD1(Array<double>& keys, Array<double>& companion, int32_t lo, int32_t hi,
                 bool ascending) {
  QuickSortNumeric(keys, lo, hi, ascending, companion);
}

void QuickSortD2(Array<double>& keys, Array<double>& companion1, Array<double>& companion2,
                 int32_t lo, int32_t hi, bool ascending) {
  QuickSortNumeric(keys, lo, hi, ascending, companion1, companion2);
}

void QuickSortS1(Array<std::string>& keys, Array<double>& companion, int32_t lo, int32_t hi,
                 bool ascending) {
  long first, last;
  ResolveRange(keys, lo, hi, first, last);
  TextScanner scan(keys, companion);
  QuickSortRange(first, last, scan);
  if (!ascending) ReverseAll(keys.UBound(), keys, companion);
}

void ExchangeSortD(Array<double>& keys, bool ascending) {
  ExchangeSortNumeric(keys, ascending);
}

void ExchangeSortS(Array<std::string>& keys, bool ascending) {
  long U = ExchangeBound(keys);
  if (U < 1) return;
  Keys<std::string> k(keys);
  std::vector<TextKey> cache(static_cast<size_t>(U + 1));
  for (long i = 1; i <= U; ++i)
    cache[static_cast<size_t>(i)] = MakeTextKey(k[i]);
  ExchangeSortRange(
      U, ascending, [&](long i, long j) { return CompareKeys(cache[i], cache[j]) > 0; },
      [&](long i, long j) {
        std::swap(k[i], k[j]);
        std::swap(cache[i], cache[j]);
      });
}

void ExchangeSortD1S(Array<double>& keys, Array<std::string>& companion, bool ascending) {
  ExchangeSortNumeric(keys, ascending, companion);
}

void ExchangeSortD3(Array<double>& keys, Array<std::string>& companion1, Array<double>& companion2,
                    Array<double>& companion3, bool ascending) {
  ExchangeSortNumeric(keys, ascending, companion1, companion2, companion3);
}

}  // namespace kovex
