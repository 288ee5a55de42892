#include "msa/yGageAtt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/option_text.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "foundation/yRegression.h"

namespace kovex {

namespace {

constexpr double kMiss = MissingValue;

// Rows 1..n of a column (error 9 when it has fewer).
Array<double> FirstRows(const Array<double>& a, long n) {
  Array<double> r(1, n);
  for (long j = 1; j <= n; ++j)
    r(j) = a(j);
  return r;
}

// Counts of the reference values: the distinct values of the whole of dstd,
// and those with a full row or a zero row among rows 1..UBound(acc) (a row
// with both acceptances = trials and none counts as full). A value of dstd
// beyond those rows counts as distinct, with neither kind.
struct References {
  long distinct = 0, zero = 0, full = 0;
  long Other() const { return distinct - zero - full; }
};

References CountReferences(const Array<double>& ref, const Array<double>& acc,
                           const Array<double>& trials) {
  // The rows in order of reference value, each with its kind (bit 1: full
  // row, bit 2: zero row); a NaN equals nothing, so each is a value of its own.
  References r;
  // Like the distinct-value list it stands for, no row at all fails with 9.
  if (ref.UBound() < 1) Raise(err::kSubscript);
  std::vector<std::pair<double, int>> rows;
  rows.reserve(static_cast<size_t>(std::max(0L, ref.UBound())));
  auto add = [&r](int kind) {
    ++r.distinct;
    r.full += (kind & 1) != 0;
    r.zero += (kind & 2) != 0;
  };
  for (long j = 1; j <= ref.UBound(); ++j) {
    const int kind = j > acc.UBound() ? 0 : acc(j) == trials(j) ? 1 : acc(j) == 0 ? 2 : 0;
    if (std::isnan(ref(j)))
      add(kind);
    else
      rows.emplace_back(ref(j), kind);
  }
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < rows.size();) {
    int kind = 0;
    size_t k = i;
    for (; k < rows.size() && rows[k].first == rows[i].first; ++k)
      kind |= rows[k].second;
    add(kind);
    i = k;
  }
  return r;
}

// The probabilities of the rows at the smallest and the largest reference
// value, when each of the two values has one row and no value is a NaN
// (sorting the rows puts these rows first and last); false otherwise.
bool OnlyRowsAtTheEnds(const Array<double>& ref, const Array<double>& prob, double& first,
                       double& last) {
  long lo = 1, hi = 1, at_lo = 0, at_hi = 0;
  for (long j = 1; j <= ref.UBound(); ++j) {
    const double v = ref(j);
    if (std::isnan(v)) return false;
    if (v < ref(lo)) lo = j, at_lo = 0;
    if (v == ref(lo)) ++at_lo;
    if (v > ref(hi)) hi = j, at_hi = 0;
    if (v == ref(hi)) ++at_hi;
  }
  if (at_lo != 1 || at_hi != 1) return false;
  first = prob(lo);
  last = prob(hi);
  return true;
}

// The message of the first failing check of rows 1..n, or nullptr. The
// rows are read as the checks reach them: ref receives rows 1..n of dstd
// once the trials have been checked.
const char* Check(const std::string& type, const std::string& method, const Array<double>& dy,
                  const Array<double>& dtrial, const Array<double>& dstd, long n,
                  Array<double>& acc, Array<double>& trials, Array<double>& ref, References& refs) {
  if (Trim(type).empty()) return "Tolerance limit not provided";
  for (long j = 1; j <= n; ++j)
    if (dy(j) > dtrial(j)) return "No. of trials must be >= no. of acceptances";
  acc = FirstRows(dy, n);
  trials = FirstRows(dtrial, n);
  ref = FirstRows(dstd, n);
  refs = CountReferences(dstd, acc, trials);
  if (refs.zero == 0 || refs.full == 0)
    return "Requires 2 extreme probabilities of acceptance (0 and 1) at the smallest and largest "
           "reference values";
  if (refs.distinct < 8) return "Requires at least 8 distinct reference values";
  if (method == "AIAG method") {
    if (refs.Other() != 6)
      return "Requires at exactly 6 other distinct probabilities of acceptance in between the "
             "extremes";
  } else if (refs.Other() < 6) {
    return "Requires at least 6 other distinct probabilities of acceptance in between the "
           "extremes";
  }
  // Direction of the curve: the probabilities of the first and the last row
  // in order of reference value.
  Array<double> prob(1, n);
  for (long j = 1; j <= n; ++j)
    prob(j) = Div(acc(j), trials(j));
  // The order is that of all of dstd, with one probability per row of dy: a
  // longer dstd leaves its last rows without one.
  if (dstd.UBound() > n)
    Raise(err::kSubscript, "dstd has " + std::to_string(dstd.UBound()) + " rows and dy " +
                               std::to_string(n) +
                               ": the direction check sorts every reference "
                               "value with the probability of acceptance of its row");
  double first, last;
  if (!OnlyRowsAtTheEnds(ref, prob, first, last)) {
    // Rows sharing an end: the one the sort puts there.
    Array<double> keys = ref;
    QuickSortD1(keys, prob, 0, 0, true);
    first = prob(1);
    last = prob(n);
  }
  if (type == "Upper limit") {
    if (first < last)
      return "To use the upper limit, the probability of acceptance should decrease as reference "
             "value increases.";
  } else if (first > last) {
    return "To use the lower limit, the probability of acceptance should increase as reference "
           "value increases.";
  }
  return nullptr;
}

}  // namespace

void yGageAtt::GageAttributeOutput(Array<std::string>& dpart, Array<double>& dstd,
                                   Array<double>& dy, Array<double>& dtrial,
                                   std::string Tolerance_Type, double Tolerance, std::string Method,
                                   Array<double>& AttributeValue, Array<double>& Refarray,
                                   Array<double>& Zarray, Array<double>& Fittedarray,
                                   Array<double>& Probarray, std::string& ErrorCode) {
  FellBack({{"Upper limit", "Lower limit"}}, "Tolerance_Type", Tolerance_Type,
           "a non-blank text is taken as the lower limit",
           "a blank one is no limit: nothing is computed, the ErrorCode says \"Tolerance limit "
           "not provided\"");
  FellBack({{"AIAG method", "Regression method"}}, "Method", Method,
           "no test of the bias: cells 7 to 9 are 0");
  // Checks 1 to 6 over rows 1..UBound(dy).
  const long rows = dy.UBound();
  Array<double> acc, trials, ref;
  References refs;
  if (const char* msg =
          Check(Tolerance_Type, Method, dy, dtrial, dstd, rows, acc, trials, ref, refs)) {
    ErrorCode = msg;
    return;
  }

  // 7. At most 15 significant digits of the tolerance count.
  const double tol = TextToNumber(Trim(NumToText(Tolerance)));

  // 8. Fitted rows: every row strictly between the extremes, then the last
  // zero row and the first full row with a part label.
  struct Record {
    std::string part;
    double ref = 0, acc = 0, trials = 0;
  };
  std::vector<Record> fit;
  Record low, high;
  for (long j = 1; j <= rows; ++j) {
    Record r{dpart(j), ref(j), acc(j), trials(j)};
    if (r.acc == 0)
      low = r;
    else if (r.acc == r.trials) {
      if (high.part.empty()) high = r;
    } else {
      fit.push_back(r);
    }
  }
  fit.push_back(low);
  fit.push_back(high);
  const long n = static_cast<long>(fit.size());

  // 9. In order of acceptances.
  Array<double> keys(1, n), refOf(1, n), trialsOf(1, n);
  Array<std::string> labels(1, n);
  for (long i = 1; i <= n; ++i) {
    const Record& r = fit[static_cast<size_t>(i - 1)];
    keys(i) = r.acc;
    labels(i) = r.part;
    refOf(i) = r.ref;
    trialsOf(i) = r.trials;
  }
  // In O(n log n): the rows end exactly where the pairwise exchanges leave them.
  ExchangeSortD3(keys, labels, refOf, trialsOf, true);

  // 10. Normal scores of the adjusted probabilities (a fixed step of 0.025).
  Host& host = *ExcelApp;
  Array<double> z(1, n);
  for (long i = 1; i <= n; ++i) {
    double p = Div(keys(i), trialsOf(i));
    if (p < 0.5)
      p += 0.025;
    else if (p > 0.5)
      p -= 0.025;
    z(i) = host.NormSInv(p);
  }

  // 11. Straight line of score on reference value.
  Array<double> MY(1, n, 1, 1), MX(1, n, 1, 2);
  for (long i = 1; i <= n; ++i) {
    MY(i, 1) = z(i);
    MX(i, 1) = 1;
    MX(i, 2) = refOf(i);
  }
  Array<double> coef, se, tStat, pv, fitted, resid, regMain;
  yRegression reg;
  reg.RegOutput(MY, MX, coef, se, tStat, pv, fitted, resid, regMain, true);
  const double b0 = coef(1), b1 = coef(2), S = regMain(regmain::kS), RSq = regMain(regmain::kRSq);

  // 12. Bias and repeatability (signed here, as absolute values in cells 2, 3).
  const double bias = tol + Div(b0, b1);
  const double range = Div(host.NormSInv(0.995) - b0, b1) - Div(host.NormSInv(0.005) - b0, b1);
  const double repeat = range / 1.08;

  // 13. The t-test of the bias.
  double t = 0, df = 0, pValue = 0;
  bool tested = false;
  if (Method == "AIAG method") {
    bool holds = refs.zero == 1 && refs.full == 1 && refs.distinct == 8;
    for (long i = 1; i <= n && holds; ++i)
      holds = trialsOf(i) == trialsOf(1) && trialsOf(i) >= 20;
    if (holds) {
      t = Div(31.3 * std::fabs(bias), repeat);
      df = trialsOf(1) - 1;
      tested = true;
    } else {
      t = df = pValue = kMiss;
    }
  } else if (Method == "Regression method") {
    if (S == kMiss) {
      t = df = pValue = kMiss;
    } else {
      // Mean and spread of the reference values of every input row.
      const double mean = GetMean(ref);
      double Sxx = 0;
      for (long j = 1; j <= rows; ++j)
        Sxx = Add(Sxx, Mul(ref(j) - mean, ref(j) - mean));
      const double dn = static_cast<double>(n);
      const double d = Finite(tol - mean);
      t = Div(Add(b0, Mul(b1, tol)), Mul(S, Sqrt(Add(Div(1, dn), Div(d * d, Sxx)))));
      df = dn - 2;
      tested = true;
    }
  }
  if (tested) pValue = df > 0 ? host.TDist(std::fabs(t), df, 2) : kMiss;

  // 14. The fitted curve.
  Array<double> fitScore(1, n), fitProb(1, n);
  for (long i = 1; i <= n; ++i) {
    fitScore(i) = Add(b0, Mul(b1, refOf(i)));
    fitProb(i) = host.NormSDist(fitScore(i));
  }

  // 15.
  Array<double> value(1, 9);
  value(1) = bias;
  value(2) = std::fabs(range);
  value(3) = std::fabs(repeat);
  value(4) = b0;
  value(5) = b1;
  value(6) = RSq;
  value(7) = t;
  value(8) = df;
  value(9) = pValue;
  AttributeValue = value;
  Refarray = refOf;
  Zarray = z;
  Fittedarray = fitScore;
  Probarray = fitProb;
}

}  // namespace kovex
