// The exact and right-censored rows of a likelihood of the extreme-value
// families (Weibull, exponential, smallest extreme value) or the normal
// families (normal, lognormal) or the logistic families (logistic,
// loglogistic), laid out for one pass per evaluation. On the model's scale y
// a row at location mu has z = (y - mu) s (s the shape, or 1/scale), and its
// log term is
//   extreme value:  a (z + c - j y) - w e^z
//   normal:         a (c - j y - z^2/2)    (exact)
//                   w ln(1 - Phi(z))       (right-censored)
//   logistic:       a (z + c - j y) - (a + w) ln(1 + e^z)
// with a its weight when it is an exact failure and 0 when it is still
// running (-w e^z is the log of its survival), c the constant of the exact
// terms and j = 1 where the density is on the time itself (the plain Weibull
// and lognormal take the Jacobian 1/t of ln t). The location is b0 + b'x, x the row's
// predictors (none in a plain model, the stress in an accelerated-life one,
// the covariates in a regression). The left-censored and interval rows are
// few in life tests; they keep their own terms (`rest`).
//
// The pass sums in an order that depends on nothing but the rows: the rows
// fall into blocks of kEvBlock, in a block entry i goes to lane i mod 8 and
// the lanes are combined pairwise, and the block sums are added in block
// order; every exponential comes from ExpArray. So neither the vector width
// the compiler picks nor the number of threads that share the blocks changes
// a bit of the result, and the points of a difference scheme evaluated
// together give what each gives alone.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/memory.h"

namespace kovex {

// Rows from which the pass is laid out. Smaller samples are summed row by
// row, in row order, as before the pass existed: their fits cost little
// either way and keep their results to the last bit.
constexpr long kOnePassMinRows = 512;
constexpr size_t kEvBlock = 32768;

enum class PassFamily : unsigned char { ExtremeValue, Normal, Logistic };

struct EvRows {
  PassFamily family = PassFamily::ExtremeValue;
  std::vector<double> y;  // the time on the model's scale
  std::vector<double> a;  // the weight of an exact row, 0 for a right-censored one
  std::vector<double> w;  // the weight
  // The predictors: the stress of entry i at x[i] (nc = 1), or covariate j
  // of entry i at x[j * Size() + i].
  std::vector<double> x;
  // The normal families: entries before `exact` are exact failures, those
  // from it on are still running (the two kinds take different terms).
  size_t exact = 0;
  size_t nc = 0;
  std::vector<size_t> rest;  // 0-based rows of the other kinds, in row order
  int threads = 1;           // threads that share the blocks
  size_t Size() const { return y.size(); }
};

// One point of the parameters: the location b0 + b(0) x(0) + ... (b holds
// nc values), the factor s and the constants c and j.
struct EvPoint {
  double b0 = 0;
  const double* b = nullptr;
  double s = 1, c = 0, j = 0;
};

// A point of a model resolved for the pass: its EvPoint (whose b points
// into `b`) and the sum of the terms of the rows outside the pass.
struct EvAt {
  EvPoint pt;
  std::vector<double> b;
  double rest = 0;
};

// out[p] = the sum over the entries of their terms at point p, for the k
// points together (one pass over the rows).
void ExtremeValueSums(const EvRows& r, const EvPoint* pts, size_t k, double* out);

// The value of a resolved point: its pass plus the rest, NaN where that is
// not finite.
double OnePassValue(const EvRows& r, EvAt& at);

// Lays out the entries: the rows of `first`, then those of `after` (the
// normal families' units still running, from `exact` on), each with y(i),
// its weight w(i) and whether it is an exact failure. Returns the rows in
// the order of the entries (the caller adds the predictors).
template <class Y, class W, class IsExact>
std::vector<size_t> PlaceEntries(EvRows& ev, std::vector<size_t> first,
                                 const std::vector<size_t>& after, Y&& y, W&& w,
                                 IsExact&& is_exact) {
  ev.exact = first.size();
  first.insert(first.end(), after.begin(), after.end());
  const size_t n = first.size();
  ReserveLarge(ev.y, n);
  ReserveLarge(ev.a, n);
  ReserveLarge(ev.w, n);
  for (size_t i : first) {
    ev.y.push_back(y(i));
    ev.a.push_back(is_exact(i) ? w(i) : 0.0);
    ev.w.push_back(w(i));
  }
  return first;
}

// The cores this process may run on (its affinity mask) that the machine's
// load leaves free; at least 1.
long FreeCores();

// The threads for a pass over n rows: one per 2 blocks, at most the cores the
// process may use that the machine's load leaves free (1 for small samples).
int PassThreads(size_t n);

}  // namespace kovex
