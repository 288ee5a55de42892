// Order statistics and grouping shared by the rank and median tests of yHTest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/array.h"
#include "foundation/host.h"

namespace kovex {

// The values in ascending order. A NaN has no place in an order and raises
// the overflow error (6).
std::vector<double> Sorted(std::vector<double> values);

// The k-th smallest (k = 1 to N(N + 1)/2) of the Walsh averages
// (x[i] + x[j]) / 2, i <= j, of the ascending values x, found by selection in
// O(N log N) time and O(N) memory without forming the averages; the value is
// the one the sorted list of all averages holds at position k. The caller
// makes sure that x[i] + x[i] is finite for every i (then every pair sum is).
// A k outside 1 to N(N + 1)/2 raises the subscript error (9). The object
// keeps its work space between selections on the same values. gather_at
// (the number of candidates left when they are gathered, 0 for the default)
// and sample (whether rounds sample) tune the speed only; tests use them to
// run every kind of round.
class WalshSelection {
 public:
  explicit WalshSelection(const std::vector<double>& x, int64_t gather_at = 0, bool sample = true);
  double operator()(int64_t k);
  // The (k + 1)-th smallest, given the k-th (value), in one O(N) sweep.
  double Next(int64_t k, double value);

 private:
  const std::vector<double>& x_;
  int64_t gather_at_;
  bool sample_rounds_;
  std::vector<int32_t> lo_, hi_, edge_lt_, edge_le_;
  std::vector<std::pair<double, int64_t>> mids_;
  std::vector<double> sample_, cand_;
};
double WalshOrderStatistic(const std::vector<double>& x, int64_t k);

// The exact confidence B(d) = 1 - 2 BinomDist(d - 1, n, 0.5, cumulative) of the
// sign interval [s(d), s(n + 1 - d)] of n ordered values. B decreases with d,
// so the searches below bisect and ask the host only for the O(log n) values
// they visit (each once), finding what a scan over every d would find.
class SignConfidence {
 public:
  SignConfidence(Host& host, long n);
  double operator()(long d);
  // The first d in 1..n-1 with B(d) >= level >= B(d + 1), B(d) >= 0 and
  // B(d + 1) >= 0; 0 when no position qualifies.
  long Bracket(double level);
  // The largest d in 1..n with B(d) > 0; 0 when there is none.
  long LastPositive();

 private:
  Host& host_;
  long n_;
  std::vector<double> value_;
  std::vector<char> known_;
};

// The interval of the requested confidence level between the sign intervals
// at positions d and d + 1 (confidences bd >= level >= bd1), by the nonlinear
// interpolation of Hettmansperger and Sheather; at(pos) is the pos-th
// smallest (pos = 1 to n) of the n values.
void InterpolatedSignInterval(long n, const std::function<double(long)>& at, long d, double level,
                              double bd, double bd1, double& lower, double& upper);

// The position (0-based) in levels of each label(1..n): with the distinct
// labels of a column, where each of them went when the levels were sorted.
// Every label must be one of the levels (distinct texts, compared exactly).
std::vector<int32_t> PositionsIn(const Array<std::string>& labels, long n,
                                 const Array<std::string>& levels);

// The observations y(i), i = 1 to group.size(), gathered by group in one
// pass (group[i - 1] = the 0-based group of row i, k groups): group g
// occupies values(start[g] + 1 .. start[g] + count[g]), its observations in
// input order. A y shorter than the groups raises the subscript error (9).
struct GroupRuns {
  std::vector<long> start, count;
  Array<double> values;
};
GroupRuns GatherGroups(const Array<double>& y, const std::vector<int32_t>& group, size_t k);

}  // namespace kovex
