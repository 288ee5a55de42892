// The automation array: rank 1 or 2, any lower bound per dimension, a
// "not dimensioned" state, contiguous column-major storage and bounds-checked
// element access that raises the subscript-out-of-range error (9). Bounds
// lie in the runtime's 32-bit range, so no arithmetic on them can overflow;
// storage goes through the memory guard (error 7 when it cannot fit).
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
  // Rank 1, bounds lb to ub (ub = lb - 1 gives a dimensioned array with no element).
  Array(long lb, long ub) { ReDim(lb, ub); }
  // Rank 2, bounds (lb1 to ub1, lb2 to ub2).
  Array(long lb1, long ub1, long lb2, long ub2) { ReDim(lb1, ub1, lb2, ub2); }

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

  // Raw storage, column-major for rank 2.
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
    rank_ = 1;
    lb_[0] = lb;
    n_[0] = ub - lb + 1;
    lb_[1] = 0;
    n_[1] = 0;
  }
  void ReDim(long lb1, long ub1, long lb2, long ub2) {
    Check(lb1, ub1);
    Check(lb2, ub2);
    Allocate(static_cast<size_t>(ub1 - lb1 + 1) * static_cast<size_t>(ub2 - lb2 + 1));
    rank_ = 2;
    lb_[0] = lb1;
    n_[0] = ub1 - lb1 + 1;
    lb_[1] = lb2;
    n_[1] = ub2 - lb2 + 1;
  }
  // ReDim Preserve: only the upper bound of the last dimension changes.
  void ReDimPreserve(long ub) {
    if (rank_ == 0) {
      ReDim(1, ub);
      return;
    }
    int d = rank_ - 1;
    Check(lb_[d], ub);
    size_t rows = rank_ == 2 ? static_cast<size_t>(n_[0]) : 1;
    GuardMemory(rows * static_cast<size_t>(ub - lb_[d] + 1), sizeof(T));
    try {
      v_.resize(rows * static_cast<size_t>(ub - lb_[d] + 1), T());
    } catch (const std::bad_alloc&) {
      Raise(err::kOutOfMemory);
    } catch (const std::length_error&) {
      Raise(err::kOutOfMemory);
    }
    n_[d] = ub - lb_[d] + 1;
  }
  // New lower bounds, the elements and extents unchanged (lb2 only for rank 2).
  void SetLBounds(long lb1, long lb2 = 1) {
    if (rank_ == 0) return;
    Check(lb1, lb1 + n_[0] - 1);
    if (rank_ == 2) Check(lb2, lb2 + n_[1] - 1);
    lb_[0] = lb1;
    if (rank_ == 2) lb_[1] = lb2;
  }
  // Back to the not-dimensioned state.
  void Erase() {
    rank_ = 0;
    lb_[0] = lb_[1] = 0;
    n_[0] = n_[1] = 0;
    v_.clear();
    v_.shrink_to_fit();
  }
  void Fill(const T& value) { std::fill(v_.begin(), v_.end(), value); }

  bool operator==(const Array& o) const {
    return rank_ == o.rank_ && lb_[0] == o.lb_[0] && lb_[1] == o.lb_[1] && n_[0] == o.n_[0] &&
           n_[1] == o.n_[1] && v_ == o.v_;
  }

 private:
  static void Check(long lb, long ub) {
    if (lb < kMinBound || lb > kMaxBound || ub > kMaxBound || ub < lb - 1) Raise(err::kSubscript);
  }
  void Allocate(size_t count) {
    GuardMemory(count, sizeof(T));
    try {
      std::vector<T> fresh(count, T());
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

  int rank_ = 0;
  long lb_[2] = {0, 0};
  long n_[2] = {0, 0};
  std::vector<T> v_;
};

using DArray = Array<double>;

}  // namespace kovex
