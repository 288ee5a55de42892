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

// The halves of a (Veltkamp's split): a = high + low exactly, each with at
// most 26 significant bits, so that a product of two halves is exact (for
// |a| below 2^996).
inline void SplitHalves(double a, double& high, double& low) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  high = c - (c - a);
  low = a - high;
}

// p = a * b rounded and err its rounding error: a * b = p + err exactly
// (Dekker's product on the halves of a and b; while nothing overflows or
// underflows).
inline void TwoProduct(double a_high, double a_low, double b, double& p, double& err) {
  double b_high, b_low;
  SplitHalves(b, b_high, b_low);
  p = (a_high + a_low) * b;
  err = ((a_high * b_high - p) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

// A sum of doubles with the rounding of every addition carried beside it
// (compensated summation): the value is that of the sum formed in twice the
// precision, rounded once, to within a few units in the last place of
// the sum (not of its largest term), whatever the number of terms.
struct CompensatedSum {
  double sum = 0, carried = 0;
  void Add(double x) {
    double err;
    TwoSum(sum, x, sum, err);
    carried += err;
  }
  // The sum with its carried rounding, in extended precision where the
  // caller keeps it there.
  long double Value() const { return static_cast<long double>(sum) + carried; }
};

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
