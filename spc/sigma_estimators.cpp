/*
 * Computes the sigma estimates declared in the header. The moving-range forms slide
 * ForEachMovingRange over a value column and divide by d2 or d4 of the span. The pooled, Sbar and
 * Rbar forms combine per-subgroup statistics of a SubgroupSummary with c4, d2 and d3 weights. The
 * Array overloads only check the column or summarise the subgroups, then pass on to the pointer or
 * summary forms. The subgroup-mean forms first keep the means of the modal subgroup size.
 */
#include "spc/sigma_estimators.h"

#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/constants.h"

namespace kovex {

namespace {

// data(1..UBound) as a pointer and a count; the column must start at 1.
const double* Column(const Array<double>& data, long& n) {
  // A lower bound of 0 passes too, and cell 0 is then skipped.
  if (data.Rank() != 1 || data.LBound() > 1) Raise(err::kSubscript);
  n = data.UBound();
  // An empty column gives null with n at 0 or below; the callers clamp n to 0, so any span of at
  // least 1 yields MissingValue.
  if (n < 1) return nullptr;
  return &data(1);
}

// The subgroup means of the most frequent size, in subgroup order.
std::vector<double> ModalMeans(const SubgroupSummary& s) {
  if (s.n.empty()) Raise(err::kSubscript);
  const double mode = GetMode(Array<double>::From(s.n));
  if (mode < 2) Raise(err::kSubscript);  // no subgroup of two or more rows qualifies
  std::vector<double> y;
  for (size_t i = 0; i < s.n.size(); ++i)
    if (s.n[i] == mode) y.push_back(s.mean[i]);
  return y;
}

}  // namespace

long MovingRangeSpan(double span) {
  const double w = RoundHalfEven(span);
  if (w < 1) Raise(err::kSubscript);
  return CLng(w);
}

void MovingRanges(const double* y, long n, long w, double* out) {
  ForEachMovingRange(y, n, w, [out](long i, double range) { out[i] = range; });
}

double GetSigmaAMR(const double* y, long n, double span) {
  const double w = RoundHalfEven(span);
  // For example, n = 3 with span 4.5 rounds to 4, and 3 - 4 + 1 = 0 gives MissingValue.
  if (static_cast<double>(n) - w + 1 <= 0) return MissingValue;
  const long span_rows = MovingRangeSpan(w);
  const double d2 = GetD2(w);
  double sum = 0.0;
  ForEachMovingRange(y, n, span_rows, [&sum](long, double range) { sum = Add(sum, range); });
  // The mean of the n - w + 1 ranges over d2(w): y = 1, 4, 2 with w = 2 gives ranges 3 and 2, mean
  // 2.5, and sigma 2.5 / 1.128.
  return Div(sum / static_cast<double>(n - span_rows + 1), d2);
}

double GetSigmaMMR(const double* y, long n, double span) {
  const double w = RoundHalfEven(span);
  if (w > static_cast<double>(n)) return MissingValue;
  const long span_rows = MovingRangeSpan(w);
  // Only cells w - 1 onward are written, and the slice below drops the unwritten head.
  std::vector<double> mr(static_cast<size_t>(n));
  MovingRanges(y, n, span_rows, mr.data());
  Array<double> list =
      Array<double>::From(std::vector<double>(mr.begin() + (span_rows - 1), mr.end()));
  // Here w is a whole number of at least 1, so GetD4 never reaches its Empty branch.
  return Div(GetMedian(list), GetD4(w).ToDouble());
}

double GetSigmaAMR(const Array<double>& data, double span) {
  long n;
  const double* y = Column(data, n);
  return GetSigmaAMR(y, n < 0 ? 0 : n, span);
}

double GetSigmaMMR(const Array<double>& data, double span) {
  long n;
  const double* y = Column(data, n);
  return GetSigmaMMR(y, n < 0 ? 0 : n, span);
}

double GetSigmaPooled(const SubgroupSummary& s) {
  // Zero degrees of freedom means no subgroup has two rows. c4 takes df + 1 as the size: df = 8
  // gives c4(9) = 0.969311.
  if (s.df == 0) return MissingValue;
  if (s.vp_sum_overflow) Raise(err::kOverflow);
  return Div(Sqrt(Div(s.vp_sum, s.df)), GetC4(s.df + 1));
}

double GetSigmaSbar(const SubgroupSummary& s) {
  double sw = 0.0, st = 0.0;
  for (size_t i = 0; i < s.n.size(); ++i) {
    const double c = GetC4(s.n[i]);
    if (s.sd[i] == MissingValue) continue;
    // Each unbiased sd is weighted by c^2 / (1 - c^2). For size 5, c = 0.939986 gives a weight of
    // about 7.59.
    const double w = Div(c * c, 1 - c * c);
    sw = Add(sw, w);
    st = Add(st, Div(Mul(w, s.sd[i]), c));
  }
  // A weight sum of 0 means every subgroup's sd was missing.
  if (sw == 0) return MissingValue;
  return Div(st, sw);
}

double GetSigmaRbar(const SubgroupSummary& s) {
  double sw = 0.0, st = 0.0;
  for (size_t i = 0; i < s.n.size(); ++i) {
    const double a = GetD2(s.n[i]);
    const double b = GetD3(s.n[i]).ToDouble();
    if (s.range[i] == MissingValue) continue;
    // The weight is (d2 / d3)^2, and each range is divided by d2. For size 5, 2.326 / 0.8641
    // squared gives about 7.25.
    const double w = Div(a * a, b * b);
    sw = Add(sw, w);
    st = Add(st, Div(Mul(s.range[i], w), a));
  }
  if (sw == 0) return MissingValue;
  return Div(st, sw);
}

double GetSigmaAMRSub(const SubgroupSummary& s, double span) {
  // When fewer modal means remain than the span, GetSigmaAMR returns MissingValue.
  std::vector<double> y = ModalMeans(s);
  return GetSigmaAMR(y.data(), static_cast<long>(y.size()), span);
}

double GetSigmaMMRSub(const SubgroupSummary& s, double span) {
  std::vector<double> y = ModalMeans(s);
  return GetSigmaMMR(y.data(), static_cast<long>(y.size()), span);
}

double GetSigmaPooled(const Array<double>& data, const Array<std::string>& labels) {
  return GetSigmaPooled(SummariseSubgroups(data, labels));
}
double GetSigmaSbar(const Array<double>& data, const Array<std::string>& labels) {
  return GetSigmaSbar(SummariseSubgroups(data, labels));
}
double GetSigmaRbar(const Array<double>& data, const Array<std::string>& labels) {
  return GetSigmaRbar(SummariseSubgroups(data, labels));
}
double GetSigmaAMRSub(const Array<double>& data, const Array<std::string>& labels, double span) {
  return GetSigmaAMRSub(SummariseSubgroups(data, labels), span);
}
double GetSigmaMMRSub(const Array<double>& data, const Array<std::string>& labels, double span) {
  return GetSigmaMMRSub(SummariseSubgroups(data, labels), span);
}

}  // namespace kovex
