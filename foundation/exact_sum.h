// Sums of doubles without rounding: the sum is kept as a short list of
// non-overlapping doubles (each error-free addition keeps the part that did
// not fit), so it can be asked whether a signed combination of sums is
// exactly 0. Used where a decision rests on an exact 0 that rounding would
// hide or fake.
#pragma once

#include <vector>

namespace kovex {

// s = a + b rounded and err its rounding error: a + b = s + err exactly
// (while s is finite).
inline void TwoSum(double a, double b, double& s, double& err) {
  s = a + b;
  const double bp = s - a;
  err = (a - (s - bp)) + (b - bp);
}

class ExactSum {
 public:
  void Add(double x);
  // Adds every part of s, negated where negate is set.
  void Add(const ExactSum& s, bool negate = false);
  // Adds every part of s times k, exactly (each product as its rounded value
  // and its error, by a fused multiply-add) while no product underflows.
  void AddTimes(const ExactSum& s, double k);
  // The sum rounded to a double (within a few units of rounding of it).
  double Value() const;
  // Back to 0, keeping the room of the parts.
  void Clear() {
    parts_.clear();
    finite_ = true;
  }
  // Whether the exact sum is 0; meaningful only while Finite().
  bool IsZero() const { return parts_.empty(); }
  // False once an addition overflowed (or a value was not finite): the sum
  // is then unknown.
  bool Finite() const { return finite_; }

 private:
  std::vector<double> parts_;  // non-zero, non-overlapping, increasing in size
  bool finite_ = true;
};

}  // namespace kovex
