#include "msa/yGageLB.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/level_index.h"
#include "foundation/shown_text.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "foundation/yRegression.h"
#include "msa/sorted_levels.h"

namespace kovex {

namespace {

constexpr double kMiss = MissingValue;

// The rows 1..n of a study (n = UBound(dy)) with their parts and reference
// values.
struct Study {
  long n = 0;
  Array<double> bias;           // 1..n, dy - dstd
  SortedLevels parts;           // over rows 1..n
  std::vector<double> refs;     // distinct dstd values, ascending
  std::vector<long> rowRef;     // row -> index into refs
  const double* ref = nullptr;  // dstd(1..n)
};

// Rows 1..n of a label column: the column itself when it ends at n.
Array<std::string> FirstRows(const Array<std::string>& a, long n) {
  if (a.UBound() < n) Raise(err::kSubscript);
  if (a.UBound() == n) return a;
  Array<std::string> r(1, n);
  for (long j = 1; j <= n; ++j)
    r(j) = a(j);
  return r;
}

// Parts and reference values of the rows 1..n. The biases are computed only
// when withBias.
Study Prepare(const Array<double>& dy, const Array<std::string>& dpart, const Array<double>& dstd,
              bool withBias) {
  Study s;
  s.n = dy.UBound();
  RequireRows(dy, s.n);
  RequireRows(dstd, s.n);
  s.ref = s.n > 0 ? &dstd(1) : nullptr;
  if (withBias) {
    s.bias.ReDim(1, s.n);
    for (long j = 1; j <= s.n; ++j)
      s.bias(j) = Finite(dy(j) - dstd(j));
  }
  s.parts = SortLevels(IndexLevels(FirstRows(dpart, s.n)));
  WarnLevelsApartByBlanks({{"dpart", &s.parts.index}});
  // Distinct reference values sorted ascending. Distinct numbers have one
  // ascending order, so a quick sort gives the exchange sort's result.
  std::unordered_map<double, long> refPos;
  for (long j = 0; j < s.n; ++j)
    if (refPos.emplace(s.ref[j], 0).second) s.refs.push_back(s.ref[j]);
  std::sort(s.refs.begin(), s.refs.end());
  for (size_t k = 0; k < s.refs.size(); ++k)
    refPos[s.refs[k]] = static_cast<long>(k);
  s.rowRef.resize(static_cast<size_t>(s.n));
  for (long j = 0; j < s.n; ++j)
    s.rowRef[static_cast<size_t>(j)] = refPos.at(s.ref[j]);
  return s;
}

// The message of the first failing check, or nullptr. Every row of a part
// must carry the reference value recorded at its first row (the numbers are
// compared exactly).
const char* CheckStudy(const Study& s) {
  if (s.parts.Count() < 3) return "Must have at least 3 parts";
  std::vector<double> recorded(static_cast<size_t>(s.parts.Count()));
  std::vector<char> has(recorded.size(), 0);
  for (long j = 0; j < s.n; ++j) {
    size_t c = static_cast<size_t>(s.parts.index.row_level[static_cast<size_t>(j)]);
    if (!has[c]) {
      has[c] = 1;
      recorded[c] = s.ref[j];
    } else if (recorded[c] != s.ref[j]) {
      return "Reference value for the same part must be the same";
    }
  }
  return nullptr;
}

// Sums and counts of the biases per reference value, in row order.
void BiasByReference(const Study& s, std::vector<double>& sum, std::vector<long>& count) {
  sum.assign(s.refs.size(), 0.0);
  count.assign(s.refs.size(), 0);
  for (long j = 0; j < s.n; ++j) {
    size_t k = static_cast<size_t>(s.rowRef[static_cast<size_t>(j)]);
    sum[k] += s.bias(j + 1);
    ++count[k];
  }
  for (double x : sum)
    Finite(x);
}

// Spread of one part: standard deviation and degrees of freedom.
struct Spread {
  double s = 0, df = 0;
};

// Two-sided p-value of the pooled t-test of the average bias avg over a
// group of parts, with N - 1 degrees of freedom (N the measurements of the
// group). MissingValue without degrees of freedom, and when every part of
// the group repeats one value (standard error 0).
double PooledP(Host& host, const std::vector<const Spread*>& group, double avg) {
  double ss = 0, df = 0, N = 0;
  for (const Spread* p : group) {
    ss = Add(ss, Mul(Mul(p->s, p->s), p->df));
    df += p->df;
    N += p->df + 1;
  }
  if (df == 0) return kMiss;
  const double se = Div(Sqrt(Div(ss, df)), Sqrt(N));
  if (se == 0) return kMiss;
  return host.TDist(std::fabs(Div(avg, se)), N - 1, 2);
}

}  // namespace

void yGageLB::GageLBOutput(Array<double>& dy, Array<std::string>& dpart, Array<double>& dstd,
                           std::string PVar, Array<double>& Linearity, Array<double>& Bias,
                           std::string& ErrorCode) {
  // 1 to 3.
  const std::string pvText = Trim(PVar);
  const Study s = Prepare(dy, dpart, dstd, true);
  if (const char* msg = CheckStudy(s)) {
    ErrorCode = msg;
    return;
  }
  const long n = s.n;

  // 4. Straight line of bias on reference value, which one reference value
  // for every row cannot give (the fit's hint would name its own design).
  Array<double> MY(1, n, 1, 1), MX(1, n, 1, 2);
  for (long j = 1; j <= n; ++j) {
    MY(j, 1) = s.bias(j);
    MX(j, 1) = 1;
    MX(j, 2) = s.ref[j - 1];
  }
  Array<double> coef, se, tStat, pv, fitted, resid, regMain;
  yRegression reg;
  try {
    reg.RegOutput(MY, MX, coef, se, tStat, pv, fitted, resid, regMain, true);
  } catch (const Error& e) {
    if (e.number() != err::kMatSingular || s.refs.size() != 1) throw;
    RaiseWithHint(e, "dstd holds one reference value for every row (" + NumToText(s.refs[0]) +
                         "), so no line of bias on reference value can be fitted: dstd holds "
                         "the reference value of each part, two or more different values");
  }
  Array<double> lin(1, 10);
  lin(1) = coef(1);
  lin(2) = coef(2);
  lin(3) = se(1);
  lin(4) = se(2);
  lin(5) = pv(1);
  lin(6) = pv(2);
  lin(7) = regMain(regmain::kS);
  lin(8) = regMain(regmain::kRSq);

  // 5. Linearity against the process variation (converted at each use).
  const bool hasPV = !pvText.empty();
  if (hasPV) {
    lin(9) = Mul(TextToNumber(pvText), std::fabs(coef(2)));
    lin(10) = Div(lin(9), TextToNumber(pvText));
  } else {
    lin(9) = kMiss;
    lin(10) = kMiss;
  }

  // 6. Part spreads, parts in sorted order; a part's reference is dstd of
  // its last row. Per-part counts are 16-bit.
  const long P = s.parts.Count();
  std::vector<Array<double>> values = GatherByCode(s.parts.index.row_level, P, dy);
  std::vector<long> lastRow(static_cast<size_t>(P), 0);
  for (long j = 0; j < n; ++j)
    lastRow[static_cast<size_t>(s.parts.index.row_level[static_cast<size_t>(j)])] = j;
  std::vector<Spread> spread(static_cast<size_t>(P));
  std::vector<long> sortedLevel(static_cast<size_t>(P));
  for (long c = 0; c < P; ++c)
    sortedLevel[static_cast<size_t>(s.parts.place[static_cast<size_t>(c)])] = c;
  std::vector<std::vector<const Spread*>> byRef(s.refs.size());
  std::vector<const Spread*> all;
  for (long k = 0; k < P; ++k) {
    const long c = sortedLevel[static_cast<size_t>(k)];
    const Array<double>& v = values[static_cast<size_t>(c)];
    const int16_t count = Count16(
        v.Extent(),
        [&] {
          return "the number of rows of part " + ShownName(s.parts.index.levels(c + 1)) +
                 " of dpart";
        },
        "measure each part at most 32767 times (GageLBPlotOutput, which counts no part, gives "
        "the biases and the average bias at each reference value)");
    Spread& sp = spread[static_cast<size_t>(c)];
    sp.s = GetStdDev(v);
    sp.df = count - 1;
    all.push_back(&sp);
    byRef[static_cast<size_t>(s.rowRef[static_cast<size_t>(lastRow[static_cast<size_t>(c)])])]
        .push_back(&sp);
  }

  // 7, 8. Rows of Bias.
  std::vector<double> sum;
  std::vector<long> count;
  BiasByReference(s, sum, count);
  const long r = static_cast<long>(s.refs.size());
  Array<double> bias(1, r + 1, 1, 4);
  auto fill = [&](long row, double avg, const std::vector<const Spread*>& group) {
    bias(row, 2) = avg;
    bias(row, 3) = hasPV ? std::fabs(Div(avg, TextToNumber(pvText))) : kMiss;
    bias(row, 4) = PooledP(*ExcelApp, group, avg);
  };
  for (long k = 0; k < r; ++k) {
    bias(k + 2, 1) = s.refs[static_cast<size_t>(k)];
    fill(k + 2,
         Div(sum[static_cast<size_t>(k)], static_cast<double>(count[static_cast<size_t>(k)])),
         byRef[static_cast<size_t>(k)]);
  }
  double total = 0;
  for (long j = 1; j <= n; ++j)
    total += s.bias(j);
  bias(1, 1) = 0;
  fill(1, Div(Finite(total), static_cast<double>(n)), all);

  Linearity = lin;
  Bias = bias;
}

void yGageLB::GageLBPlotOutput(Array<double>& dy, Array<std::string>& dpart, Array<double>& dstd,
                               Array<double>& BiasArray, Array<double>& AverageBias) {
  // 1, 2. The checks of GageLBOutput, without a message.
  Study s = Prepare(dy, dpart, dstd, false);
  if (CheckStudy(s)) return;
  // 3.
  s.bias.ReDim(1, s.n);
  for (long j = 1; j <= s.n; ++j)
    s.bias(j) = Finite(dy(j) - dstd(j));
  std::vector<double> sum;
  std::vector<long> count;
  BiasByReference(s, sum, count);
  Array<double> avg(1, s.n);
  for (long j = 0; j < s.n; ++j) {
    size_t k = static_cast<size_t>(s.rowRef[static_cast<size_t>(j)]);
    avg(j + 1) = Div(sum[k], static_cast<double>(count[k]));
  }
  // 4.
  BiasArray = s.bias;
  AverageBias = avg;
}

}  // namespace kovex
