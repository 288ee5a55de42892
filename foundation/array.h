// The automation array: rank 1 to 3, any lower bound per dimension, a
// "not dimensioned" state, contiguous column-major storage and bounds-checked
// element access that raises the subscript-out-of-range error (9). Bounds
// lie in the runtime's 32-bit range, so no arithmetic on them can overflow;
// storage goes through the memory guard (error 7 when it cannot fit, also
// when the product of the extents exceeds the address space). A rank-3
// array is stored with the first index varying fastest, like rank 2.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/error.h"
#include "foundation/memory.h"

namespace kovex {

template <class T>
class Array {
  static_assert(!std::is_same_v<T, bool>, "use Array<short> for truth values");

 public:
  // The range of a bound (the runtime's 32-bit integers).
  static constexpr long kMinBound = -2147483647L - 1;
  static constexpr long kMaxBound = 2147483647L;

  // Not dimensioned.
  Array() = default;
  // A copy's storage goes through the memory guard like any other: the
  // copies the call boundary makes of a large result are counted when made.
  Array(const Array& o) : rank_(o.rank_) {
    GuardMemory(o.v_.size(), sizeof(T));
    v_ = o.v_;
    std::copy(o.lb_, o.lb_ + 3, lb_);
    std::copy(o.n_, o.n_ + 3, n_);
  }
  Array(Array&&) noexcept = default;
  // A copy whose storage cannot be had (std::bad_alloc) leaves the array as
  // it was: its bounds never describe elements it does not hold, so that a
  // result whose hand-over ran out of memory can still be read and printed.
  Array& operator=(const Array& o) {
    if (this == &o) return *this;
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (v_.capacity() >= o.v_.size()) {  // the storage held: no allocation, no failure
        v_.assign(o.v_.begin(), o.v_.end());
        rank_ = o.rank_;
        std::copy(o.lb_, o.lb_ + 3, lb_);
        std::copy(o.n_, o.n_ + 3, n_);
        return *this;
      }
    }
    *this = Array(o);
    return *this;
  }
  Array& operator=(Array&&) noexcept = default;
  // Rank 1, bounds lb to ub (ub = lb - 1 gives a dimensioned array with no element).
  Array(long lb, long ub) { ReDim(lb, ub); }
  // Rank 2, bounds (lb1 to ub1, lb2 to ub2).
  Array(long lb1, long ub1, long lb2, long ub2) { ReDim(lb1, ub1, lb2, ub2); }
  // Rank 3, bounds (lb1 to ub1, lb2 to ub2, lb3 to ub3).
  Array(long lb1, long ub1, long lb2, long ub2, long lb3, long ub3) {
    ReDim(lb1, ub1, lb2, ub2, lb3, ub3);
  }

  // A rank-1 array of the given values with lower bound lb.
  static Array From(std::vector<T> values, long lb = 1) {
    if (lb < kMinBound || lb > kMaxBound || values.size() > static_cast<size_t>(kMaxBound - lb + 1))
      Raise(err::kSubscript);
    Array a;
    a.rank_ = 1;
    a.lb_[0] = lb;
    a.n_[0] = static_cast<long>(values.size());
    a.v_ = std::move(values);
    return a;
  }
  static Array Of(std::initializer_list<T> values) { return From(std::vector<T>(values)); }
  // A rank-2 array (1-based) from rows.
  static Array FromRows(const std::vector<std::vector<T>>& rows) {
    long nr = static_cast<long>(rows.size());
    long nc = nr ? static_cast<long>(rows[0].size()) : 0;
    Array a(1, nr, 1, nc);
    for (long i = 0; i < nr; ++i) {
      if (static_cast<long>(rows[i].size()) != nc) Raise(err::kSubscript);
      for (long j = 0; j < nc; ++j)
        a(i + 1, j + 1) = rows[i][j];
    }
    return a;
  }

  bool IsDimmed() const { return rank_ > 0; }
  int Rank() const { return rank_; }
  long LBound(int dim = 1) const {
    CheckDim(dim);
    return lb_[dim - 1];
  }
  long UBound(int dim = 1) const {
    CheckDim(dim);
    return lb_[dim - 1] + n_[dim - 1] - 1;
  }
  // Number of elements along a dimension.
  long Extent(int dim = 1) const {
    CheckDim(dim);
    return n_[dim - 1];
  }
  // Total number of elements (0 when not dimensioned).
  long size() const { return static_cast<long>(v_.size()); }
  bool empty() const { return v_.empty(); }

  T& operator()(long i) { return v_[Offset(i)]; }
  const T& operator()(long i) const { return v_[Offset(i)]; }
  T& operator()(long i, long j) { return v_[Offset(i, j)]; }
  const T& operator()(long i, long j) const { return v_[Offset(i, j)]; }
  T& operator()(long i, long j, long k) { return v_[Offset(i, j, k)]; }
  const T& operator()(long i, long j, long k) const { return v_[Offset(i, j, k)]; }

  // Raw storage, column-major for rank 2 and 3 (first index fastest).
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  const std::vector<T>& values() const { return v_; }
  std::vector<T>& values() { return v_; }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

  // ReDim: new bounds, every element reset to its zero value.
  void ReDim(long lb, long ub) {
    Check(lb, ub);
    Allocate(static_cast<size_t>(ub - lb + 1));
    Shape(1, {lb, ub, 0, -1, 0, -1});
  }
  void ReDim(long lb1, long ub1, long lb2, long ub2) {
    Check(lb1, ub1);
    Check(lb2, ub2);
    Allocate(Elements({ub1 - lb1 + 1, ub2 - lb2 + 1}));
    Shape(2, {lb1, ub1, lb2, ub2, 0, -1});
  }
  void ReDim(long lb1, long ub1, long lb2, long ub2, long lb3, long ub3) {
    Check(lb1, ub1);
    Check(lb2, ub2);
    Check(lb3, ub3);
    Allocate(Elements({ub1 - lb1 + 1, ub2 - lb2 + 1, ub3 - lb3 + 1}));
    Shape(3, {lb1, ub1, lb2, ub2, lb3, ub3});
  }
  // ReDim with the rank and bounds of another array (not dimensioned when it
  // is not), every element reset to its zero value.
  template <class U>
  void ReDimLike(const Array<U>& o) {
    switch (o.Rank()) {
      case 0:
        Erase();
        break;
      case 1:
        ReDim(o.LBound(1), o.UBound(1));
        break;
      case 2:
        ReDim(o.LBound(1), o.UBound(1), o.LBound(2), o.UBound(2));
        break;
      default:
        ReDim(o.LBound(1), o.UBound(1), o.LBound(2), o.UBound(2), o.LBound(3), o.UBound(3));
    }
  }
  // ReDim Preserve: only the upper bound of the last dimension changes.
  void ReDimPreserve(long ub) {
    if (rank_ == 0) {
      ReDim(1, ub);
      return;
    }
    int d = rank_ - 1;
    Check(lb_[d], ub);
    size_t count = Elements({d > 0 ? n_[0] : 1, d > 1 ? n_[1] : 1, ub - lb_[d] + 1});
    GuardMemory(count, sizeof(T));
    try {
      v_.resize(count, T());
    } catch (const std::bad_alloc&) {
      Raise(err::kOutOfMemory);
    } catch (const std::length_error&) {
      Raise(err::kOutOfMemory);
    }
    n_[d] = ub - lb_[d] + 1;
  }
  // New lower bounds, the elements and extents unchanged (lb2 only from
  // rank 2, lb3 only for rank 3).
  void SetLBounds(long lb1, long lb2 = 1, long lb3 = 1) {
    const long lb[3] = {lb1, lb2, lb3};
    for (int d = 0; d < rank_; ++d)
      Check(lb[d], lb[d] + n_[d] - 1);
    for (int d = 0; d < rank_; ++d)
      lb_[d] = lb[d];
  }
  // Back to the not-dimensioned state.
  void Erase() {
    rank_ = 0;
    for (int d = 0; d < 3; ++d)
      lb_[d] = n_[d] = 0;
    v_.clear();
    v_.shrink_to_fit();
  }
  void Fill(const T& value) { std::fill(v_.begin(), v_.end(), value); }

  bool operator==(const Array& o) const {
    return rank_ == o.rank_ && std::equal(lb_, lb_ + 3, o.lb_) && std::equal(n_, n_ + 3, o.n_) &&
           v_ == o.v_;
  }

 private:
  static void Check(long lb, long ub) {
    if (lb < kMinBound || lb > kMaxBound || ub > kMaxBound || ub < lb - 1) Raise(err::kSubscript);
  }
  // The number of elements of the given extents; error 7 when the product
  // does not fit a size (no storage could hold it anyway).
  static size_t Elements(std::initializer_list<long> extents) {
    size_t count = 1;
    for (long e : extents) {
      size_t u = static_cast<size_t>(e);
      if (u != 0 && count > static_cast<size_t>(-1) / u) Raise(err::kOutOfMemory);
      count *= u;
    }
    return count;
  }
  // Rank and bounds after a ReDim (b: lb1, ub1, lb2, ub2, lb3, ub3).
  void Shape(int rank, std::initializer_list<long> b) {
    rank_ = rank;
    const long* p = b.begin();
    for (int d = 0; d < 3; ++d) {
      lb_[d] = d < rank ? p[2 * d] : 0;
      n_[d] = d < rank ? p[2 * d + 1] - p[2 * d] + 1 : 0;
    }
  }
  void Allocate(size_t count) {
    GuardMemory(count, sizeof(T));
    try {
      std::vector<T> fresh;
      if constexpr (std::is_trivially_copyable_v<T>) {
        // Reserved untouched, so that a large block can take huge pages.
        fresh.reserve(count);
        AdviseLargePages(fresh.data(), count * sizeof(T));
      }
      fresh.resize(count, T());
      v_.swap(fresh);
    } catch (const std::bad_alloc&) {
      Raise(err::kOutOfMemory);
    } catch (const std::length_error&) {
      Raise(err::kOutOfMemory);
    }
  }
  void CheckDim(int dim) const {
    if (dim < 1 || dim > rank_) Raise(err::kSubscript);
  }
  size_t Offset(long i) const {
    if (rank_ != 1) Raise(err::kSubscript);
    // Unsigned difference: an index below the lower bound wraps to a large
    // value, and no index can overflow the subtraction.
    unsigned long k = static_cast<unsigned long>(i) - static_cast<unsigned long>(lb_[0]);
    if (k >= static_cast<unsigned long>(n_[0])) Raise(err::kSubscript);
    return static_cast<size_t>(k);
  }
  size_t Offset(long i, long j) const {
    if (rank_ != 2) Raise(err::kSubscript);
    unsigned long r = static_cast<unsigned long>(i) - static_cast<unsigned long>(lb_[0]);
    unsigned long c = static_cast<unsigned long>(j) - static_cast<unsigned long>(lb_[1]);
    if (r >= static_cast<unsigned long>(n_[0]) || c >= static_cast<unsigned long>(n_[1]))
      Raise(err::kSubscript);
    return static_cast<size_t>(c) * static_cast<size_t>(n_[0]) + static_cast<size_t>(r);
  }
  size_t Offset(long i, long j, long k) const {
    if (rank_ != 3) Raise(err::kSubscript);
    unsigned long r = static_cast<unsigned long>(i) - static_cast<unsigned long>(lb_[0]);
    unsigned long c = static_cast<unsigned long>(j) - static_cast<unsigned long>(lb_[1]);
    unsigned long s = static_cast<unsigned long>(k) - static_cast<unsigned long>(lb_[2]);
    if (r >= static_cast<unsigned long>(n_[0]) || c >= static_cast<unsigned long>(n_[1]) ||
        s >= static_cast<unsigned long>(n_[2]))
      Raise(err::kSubscript);
    return (static_cast<size_t>(s) * static_cast<size_t>(n_[1]) + static_cast<size_t>(c)) *
               static_cast<size_t>(n_[0]) +
           static_cast<size_t>(r);
  }

  int rank_ = 0;
  long lb_[3] = {0, 0, 0};
  long n_[3] = {0, 0, 0};
  std::vector<T> v_;
};

using DArray = Array<double>;

}  // namespace kovex
