#include "foundation/exact_sum.h"

#include <cmath>

namespace kovex {

void ExactSum::Add(double x) {
  if (!finite_) return;
  if (!std::isfinite(x)) {
    finite_ = false;
    return;
  }
  // Each part in turn absorbs what is carried; the rounding error of that
  // addition (exact, by the two-sum identity) stays as a part.
  size_t kept = 0;
  double carry = x;
  for (double p : parts_) {
    double err;
    TwoSum(carry, p, carry, err);
    if (err != 0) parts_[kept++] = err;
  }
  parts_.resize(kept);
  if (!std::isfinite(carry)) {
    finite_ = false;
    return;
  }
  if (carry != 0) parts_.push_back(carry);
}

void ExactSum::Add(const ExactSum& s, bool negate) {
  if (!s.finite_) finite_ = false;
  // s may be this sum: then its parts are read from a copy, as they were.
  std::vector<double> copy;
  if (&s == this) copy = s.parts_;
  const std::vector<double>& parts = &s == this ? copy : s.parts_;
  for (double p : parts)
    Add(negate ? -p : p);
}

void ExactSum::AddTimes(const ExactSum& s, double k) {
  if (!s.finite_) finite_ = false;
  std::vector<double> copy;
  if (&s == this) copy = s.parts_;
  const std::vector<double>& parts = &s == this ? copy : s.parts_;
  for (double p : parts) {
    const double hi = p * k;
    Add(hi);
    if (std::isfinite(hi)) Add(std::fma(p, k, -hi));
  }
}

double ExactSum::Value() const {
  // The parts do not overlap: added from the smallest, the sum rounds at
  // most a few times at the size of the largest.
  double v = 0;
  for (double p : parts_)
    v += p;
  return v;
}

}  // namespace kovex
