// Summary statistics of one data column (or of the first column of a matrix).
//
// Results: every routine returns a plain 64-bit float (GetCount a 32-bit
// integer). Where a result is "empty" (GetSum, GetMin, GetMax of a column
// with no element) the routine returns 0, the value every caller reads an
// empty result as. MissingValue is an ordinary number here: callers remove
// missing cells before calling.
//
// Positions read: GetCount uses the bounds only; GetSum, GetMean, GetMin,
// GetMax, GetRange, GetVariance and GetStdDev walk lower bound to upper
// bound; GetMode and the order statistics (GetMedian, GetQ1, GetQ3) read
// positions 1 to the upper bound (a one-based column gives the same answer
// either way). GetColSum and GetColSS read M(1..r, 1), r = UBound(M, 1).
//
// Failures: a not-dimensioned column raises error 9 everywhere except
// GetVariance and GetStdDev (which return 0). A column with no element gives
// GetCount 0, GetSum/GetMin/GetMax/GetRange 0, GetVariance/GetStdDev 0,
// GetMean the 0/0 overflow error (6), and error 9 from GetMode, GetMedian,
// GetQ1 and GetQ3. A sum or square beyond the float range raises error 6.
// GetVariance and GetStdDev return 0 for fewer than two values (and for an
// argument that is not a column); they scale the values by a power of two
// where a square would overflow, so they fail with 6 only when the variance
// (or the standard deviation) itself lies beyond the float range. The column
// is never changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/array.h"

namespace kovex {

// The most frequent value; ties go to the value that occurs first.
double GetMode(const Array<double>& a);
// UBound - LBound + 1.
int32_t GetCount(const Array<double>& a);
// Sum in index order; 0 for no element.
double GetSum(const Array<double>& a);
// Arithmetic mean; no element fails (0/0, error 6).
double GetMean(const Array<double>& a);
// Smallest / largest value; 0 for no element.
double GetMin(const Array<double>& a);
double GetMax(const Array<double>& a);
// Largest minus smallest; 0 for no element.
double GetRange(const Array<double>& a);
// Sample variance (divisor n - 1, two passes); 0 for fewer than two values, 6
// when it lies beyond the float range.
double GetVariance(const Array<double>& a);
// GetVariance for a caller that already holds mean = GetMean(a): the same
// value without the second pass for the mean.
double GetVarianceAbout(const Array<double>& a, double mean);
// Square root of the sample variance, scaled so that a standard deviation
// the float range holds is found also where its square is not; 0 for fewer
// than two values.
double GetStdDev(const Array<double>& a);
// The sample standard deviation and variance of p[0..n), n >= 2, about m,
// with the scaling of GetStdDev and GetVariance. A variance beyond the float
// range is not raised here: variance_fits is false and variance 0. A standard
// deviation beyond it fails with 6.
struct SampleSpread {
  double sd, variance;
  bool variance_fits;
};
SampleSpread SpreadAbout(const double* p, long n, double m);
// Median, first and third quartile (positions (n+1)/4 and 3(n+1)/4 with
// linear interpolation) of a sorted copy.
double GetMedian(const Array<double>& a);
double GetQ1(const Array<double>& a);
double GetQ3(const Array<double>& a);
// The three quartile positions above from one scratch copy (each value as
// GetQ1, GetMedian and GetQ3 give it).
void GetQuartiles(const Array<double>& a, double& q1, double& median, double& q3);

// Order statistics of a column from one scratch copy. Element i of the
// ascending sorted copy (indexed with the column's own bounds) is found by
// selection: each request partitions only the stretch between the positions
// already placed, so a few order statistics cost O(n) instead of a full sort.
// The values are those of the sorted copy bit for bit (equal keys are equal).
// A column that is not a plain one-based vector of numbers (other bounds, an
// empty or undimensioned array, a NaN) is sorted in full by the shared
// quicksort as before, with its errors. Reading outside the bounds raises 9.
class OrderStatistics {
 public:
  explicit OrderStatistics(const Array<double>& a);
  // The same for the n values at p taken as a one-based column (no copy
  // beyond the scratch one).
  OrderStatistics(const double* p, long n);
  double operator()(long i);
  long LBound() const { return lbound_; }
  long Count() const { return count_; }

 private:
  bool selecting_ = false;
  long lbound_ = 1, count_ = 0;
  struct FreeScratch {
    void operator()(double* p) const;
  };
  // The scratch copy for selection when p[0..n) holds no NaN.
  bool Select(const double* p, long n);
  std::unique_ptr<double[], FreeScratch> v_;  // selection: element i at v_[i - 1]
  std::vector<long> placed_;                  // ascending offsets into v_ already in final place
  Array<double> sorted_;                      // full sort otherwise
};

// GetMedian, GetQ1, GetQ3 of the column an OrderStatistics was built from.
double GetMedian(OrderStatistics& x);
double GetQ1(OrderStatistics& x);
double GetQ3(OrderStatistics& x);

// Sum and corrected sum of squares of column 1 of a matrix; 0 for no row.
double GetColSum(const Array<double>& M);
double GetColSS(const Array<double>& M);

}  // namespace kovex
