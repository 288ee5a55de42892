#include "foundation/distinct.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/error.h"

namespace kovex {

namespace {

// Distinct values in order of first appearance with their counts. A hash
// index replaces the linear search of the list; the list and the counts are
// the same as that search gives (exact equality, first appearance).
template <class T, class Hash>
class DistinctIndex {
 public:
  explicit DistinctIndex(Hash hash) : hash_(hash), slots_(64, 0) {}

  // Counts x, appending it to the list at its first appearance.
  void Add(const T& x) {
    size_t mask = slots_.size() - 1;
    size_t s = hash_(x) & mask;
    while (slots_[s] != 0) {
      size_t k = slots_[s] - 1;
      if (values_[k] == x) {
        ++counts_[k];
        return;
      }
      s = (s + 1) & mask;
    }
    values_.push_back(x);
    counts_.push_back(1);
    slots_[s] = values_.size();
    if (values_.size() * 2 > slots_.size()) Grow();
  }

  std::vector<T>& values() { return values_; }
  const std::vector<long>& counts() const { return counts_; }

 private:
  void Grow() {
    std::vector<size_t> fresh(slots_.size() * 2, 0);
    size_t mask = fresh.size() - 1;
    for (size_t k = 0; k < values_.size(); ++k) {
      size_t s = hash_(values_[k]) & mask;
      while (fresh[s] != 0)
        s = (s + 1) & mask;
      fresh[s] = k + 1;
    }
    slots_.swap(fresh);
  }

  Hash hash_;
  std::vector<size_t> slots_;  // 0 = free, otherwise 1 + position in values_
  std::vector<T> values_;
  std::vector<long> counts_;
};

// Bits of x with -0 read as 0 (they compare equal), mixed so that nearby
// values spread over the table.
size_t HashDouble(double x) {
  uint64_t z = std::bit_cast<uint64_t>(x == 0.0 ? 0.0 : x);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return static_cast<size_t>(z ^ (z >> 31));
}

size_t HashText(const std::string& s) {
  return std::hash<std::string_view>()(s);
}

// Positions 1..UBound of a column that must hold an element at index 1.
template <class T>
long FirstToLast(const Array<T>& a) {
  if (a.Rank() != 1 || a.LBound() > 1 || a.UBound() < 1) Raise(err::kSubscript);
  return a.UBound();
}

template <class T, class Hash>
DistinctIndex<T, Hash> IndexOf(const Array<T>& a, Hash hash) {
  long ub = FirstToLast(a);
  DistinctIndex<T, Hash> index(hash);
  const T* p = &a(1);
  for (long i = 0; i < ub; ++i)
    index.Add(p[i]);
  return index;
}

template <class T>
void Assign(std::vector<T>& values, Array<T>& u) {
  u = Array<T>::From(std::move(values));
}

}  // namespace

void GetUniqueD(const Array<double>& a, Array<double>& u) {
  auto index = IndexOf(a, HashDouble);
  Assign(index.values(), u);
}

void GetUniqueS(const Array<std::string>& a, Array<std::string>& u) {
  auto index = IndexOf(a, HashText);
  Assign(index.values(), u);
}

void GetUniqueCountsD(const Array<double>& a, std::vector<double>& values,
                      std::vector<long>& counts) {
  auto index = IndexOf(a, HashDouble);
  values = std::move(index.values());
  counts = index.counts();
}

bool IsDimmedD(const Array<double>& a) {
  return a.IsDimmed();
}

bool IsDimmedS(const Array<std::string>& a) {
  return a.IsDimmed();
}

Variant GetGCD(int16_t a, int16_t b) {
  // Magnitudes in 32 bits: |-32768| does not fit 16 bits.
  int32_t x = std::abs(static_cast<int32_t>(a));
  int32_t y = std::abs(static_cast<int32_t>(b));
  if (x == 0 || y == 0) return Variant(std::string("ERROR: ") + "Argument(s) must be non-zero");
  if (x < y) std::swap(x, y);
  int32_t r;
  do {
    r = x - y * (x / y);
    x = y;
    y = r;
  } while (r != 0);
  // Only GetGCD(-32768, -32768) has a divisor beyond 16 bits; it comes back as 32 bits.
  if (x > 32767) return Variant(x);
  return Variant(static_cast<int16_t>(x));
}

}  // namespace kovex
