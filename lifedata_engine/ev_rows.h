// The exact and right-censored rows of an extreme-value likelihood (the
// Weibull, exponential and smallest extreme value families), laid out for one
// branch-free pass per evaluation. On the model's scale y a row at location
// mu has z = (y - mu) s (s the shape, or 1/scale), and its log term is
//   a (z + c - j y) - w e^z
// with a its weight when it is an exact failure and 0 when it is still
// running (-w e^z is the log of its survival), c the constant of the exact
// terms and j = 1 where the density is on the time itself (the plain Weibull
// takes the Jacobian 1/t of ln t). The left-censored and interval rows are
// few in life tests; they keep their own terms (`rest`).
//
// The pass sums in a fixed order that depends on nothing but the rows:
// entry i goes to lane i mod 8, the lanes are combined pairwise at the end,
// and every exponential comes from ExpArray. The compiler may vectorise the
// loops at any width without changing a bit of the result.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lifedata_engine/vexp.h"

namespace kovex {

// Rows from which the pass is laid out. Smaller samples are summed row by
// row, in row order, as before the pass existed: their fits cost little
// either way and keep their results to the last bit.
constexpr long kOnePassMinRows = 512;

struct EvRows {
  std::vector<double> y;  // the time on the model's scale
  std::vector<double> a;  // the weight of an exact row, 0 for a right-censored one
  std::vector<double> w;  // the weight
  std::vector<double> x;  // per entry: the stress, or the covariates (nc a row)
  size_t nc = 0;
  std::vector<size_t> rest;  // 0-based rows of the other kinds, in row order
  size_t Size() const { return y.size(); }
};

// The sum over the entries of a (z + c - j y) - w e^z, z = (y - mu(i)) s,
// mu(i) the location of entry i.
template <class Mu>
double ExtremeValueSum(const EvRows& r, Mu&& mu, double s, double c, double j) {
  constexpr size_t kChunk = 512;
  double z[kChunk], e[kChunk];
  double lane[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  const size_t n = r.Size();
  const double* y = r.y.data();
  const double* a = r.a.data();
  const double* w = r.w.data();
  for (size_t first = 0; first < n; first += kChunk) {
    const size_t len = std::min(kChunk, n - first);
    for (size_t k = 0; k < len; ++k)
      z[k] = (y[first + k] - mu(first + k)) * s;
    ExpArray(z, e, len);
    size_t k = 0;
    for (; k + 8 <= len; k += 8) {
      for (size_t l = 0; l < 8; ++l) {
        size_t i = first + k + l;
        lane[l] += a[i] * ((z[k + l] + c) - j * y[i]) - w[i] * e[k + l];
      }
    }
    for (; k < len; ++k) {
      size_t i = first + k;
      lane[k % 8] += a[i] * ((z[k] + c) - j * y[i]) - w[i] * e[k];
    }
  }
  return ((lane[0] + lane[1]) + (lane[2] + lane[3])) + ((lane[4] + lane[5]) + (lane[6] + lane[7]));
}

}  // namespace kovex
