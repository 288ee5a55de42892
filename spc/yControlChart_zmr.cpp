// The Z-MR chart for short runs: standardised values of several parts on
// one individuals chart and the moving ranges of those values.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/level_index.h"
#include "foundation/memory_scratch.h"
#include "foundation/option_text.h"
#include "foundation/text.h"
#include "spc/chart_limits.h"
#include "spc/constants.h"
#include "spc/sigma_estimators.h"
#include "spc/yControlChart.h"

namespace kovex {

void yControlChart::CalcRunMovingRange(const D& values, const D& keys, D& result, double span) {
  const long n = values.UBound();
  RequireColumnRows(values, n);
  RequireColumnRows(keys, n);
  D mr(1, n < 0 ? 0 : n);
  mr.Fill(MissingValue);
  const double w = RoundHalfEven(span);
  if (n >= 1) {
    const double* v = &values(1);
    const double* key = &keys(1);
    // Each run of equal keys on its own: the windows never leave the run.
    long start = 0;
    while (start < n) {
      long end = start + 1;
      while (end < n && key[end] == key[end - 1])
        ++end;
      if (static_cast<double>(end - start) >= w) {
        double* out = mr.data() + start;
        const double* run = v + start;
        ForEachMovingRange(run, end - start, MovingRangeSpan(w), [out, run](long i, double r) {
          // A window of MissingValue only has no range; one that mixes it
          // with numbers rounds to MissingValue by itself.
          out[i] = r == 0 && run[i] == MissingValue ? MissingValue : r;
        });
      }
      start = end;
    }
  }
  result = std::move(mr);
}

void yControlChart::ZMROutput(Array<double>& dy, Array<std::string>& dx, std::string GroupType,
                              std::string SigmaType, double MRLength, Array<double>& DataY1,
                              Array<double>& CCL1, Array<double>& LCL1, Array<double>& UCL1,
                              Array<double>& DataY2, Array<double>& CCL2, Array<double>& LCL2,
                              Array<double>& UCL2, Array<double>& DataX, Array<double>& PhaseX,
                              Array<double>& PhaseY, std::string LimitPos, std::string LCLBound,
                              std::string UCLBound, Array<double>& HistMean,
                              Array<double>& HistSD) {
  // The span as a whole number, once: the run test, the windows and the
  // constants all use it.
  const double w = RoundHalfEven(MRLength);
  FellBack({{"By runs", "By parts", "Constant", "Relative to size"}, TextMatch::Exact, true},
           "GroupType", GroupType, "all rows share one sigma, as with \"Constant\"");
  FellBack({{"Average Moving Range", "Median Moving Range"}}, "SigmaType", SigmaType,
           "sigma is 0: every Z is 1E+99 and the MR centre is 0");

  // Parts: the distinct labels in order of first appearance.
  const LevelIndex parts = IndexLevels(dx);
  WarnLevelsApartByBlanks({{"dx", &parts}});
  const long n = parts.Rows();
  RequireColumnRows(dy, n);

  // Grouping key (and the gathering group of each row). Under "Relative to
  // size" the caller's dy is replaced by its natural logarithms.
  const double* y = n >= 1 ? &dy(1) : nullptr;
  std::vector<double> key(static_cast<size_t>(n), 0.0);
  std::vector<int32_t> group(static_cast<size_t>(n), 0);
  long groups = 1;
  bool contiguous = true;  // the rows of every group are consecutive
  if (GroupType == "By runs") {
    long run = 0;
    for (long i = 0; i < n; ++i) {
      if (i == 0 || dx(i + 1) != dx(i)) ++run;
      key[static_cast<size_t>(i)] = static_cast<double>(run);
      group[static_cast<size_t>(i)] = static_cast<int32_t>(run - 1);
    }
    groups = run;
  } else if (GroupType == "By parts") {
    for (long i = 0; i < n; ++i) {
      const int32_t part = parts.row_level[static_cast<size_t>(i)];
      key[static_cast<size_t>(i)] = part + 1.0;
      group[static_cast<size_t>(i)] = part;
    }
    groups = parts.Count();
    contiguous = false;
  } else if (GroupType == "Constant" || GroupType == "Relative to size") {
    key.assign(static_cast<size_t>(n), 1.0);
    if (GroupType == "Relative to size") {
      // Every cell from 1 to the upper bound, all logarithms taken before
      // the first is written: a value of 0 or less fails with nothing
      // replaced.
      const long ub = dy.UBound();
      std::vector<double> logs;
      GuardScratch(static_cast<size_t>(std::max(ub, 0L)), sizeof(double));
      logs.reserve(static_cast<size_t>(std::max(ub, 0L)));
      for (long i = 1; i <= ub; ++i)
        logs.push_back(Log(dy(i)));
      for (long i = 1; i <= ub; ++i)
        dy(i) = logs[static_cast<size_t>(i - 1)];
    }
  }

  // Deviations from the historical mean of the row, or from the mean of its
  // part (all rows of the part, summed in row order).
  std::vector<double> dev(static_cast<size_t>(n));
  if (IsDimmedD(HistMean)) {
    RequireColumnRows(HistMean, n);
    for (long i = 0; i < n; ++i)
      dev[static_cast<size_t>(i)] = Finite(y[i] - HistMean(i + 1));
  } else {
    std::vector<double> mean(static_cast<size_t>(parts.Count()), 0.0);
    std::vector<long> count(mean.size(), 0);
    for (long i = 0; i < n; ++i) {
      const size_t p = static_cast<size_t>(parts.row_level[static_cast<size_t>(i)]);
      mean[p] += y[i];
      ++count[p];
    }
    for (size_t p = 0; p < mean.size(); ++p)
      mean[p] = Div(Finite(mean[p]), static_cast<double>(count[p]));
    for (long i = 0; i < n; ++i)
      dev[static_cast<size_t>(i)] =
          Finite(y[i] - mean[static_cast<size_t>(parts.row_level[static_cast<size_t>(i)])]);
  }

  // Z = deviation / sigma, where sigma is historical per row, or one estimate
  // per group from its deviations in row order (gathered group after group
  // where the groups are not runs). A sigma of 0 or MissingValue gives no Z.
  D z(1, n);
  auto standardise = [&z, &dev](long i, double sigma) {
    z(i + 1) = sigma == 0 || sigma == MissingValue ? MissingValue
                                                   : Div(dev[static_cast<size_t>(i)], sigma);
  };
  const bool average = SigmaType == "Average Moving Range";
  if (IsDimmedD(HistSD)) {
    RequireColumnRows(HistSD, n);
    for (long i = 0; i < n; ++i)
      standardise(i, HistSD(i + 1));
  } else if (average || SigmaType == "Median Moving Range") {
    std::vector<long> offset(static_cast<size_t>(groups) + 1, 0);
    for (int32_t g : group)
      ++offset[static_cast<size_t>(g) + 1];
    for (size_t g = 1; g < offset.size(); ++g)
      offset[g] += offset[g - 1];
    std::vector<double> gathered;
    const double* rows = dev.data();
    if (!contiguous) {
      gathered.resize(static_cast<size_t>(n));
      std::vector<long> cursor(offset.begin(), offset.end() - 1);
      for (long i = 0; i < n; ++i)
        gathered[static_cast<size_t>(
            cursor[static_cast<size_t>(group[static_cast<size_t>(i)])]++)] =
            dev[static_cast<size_t>(i)];
      rows = gathered.data();
    }
    std::vector<double> sigma(static_cast<size_t>(groups));
    for (long g = 0; g < groups; ++g) {
      const double* first = rows + offset[static_cast<size_t>(g)];
      const long count = offset[static_cast<size_t>(g) + 1] - offset[static_cast<size_t>(g)];
      sigma[static_cast<size_t>(g)] =
          average ? GetSigmaAMR(first, count, w) : GetSigmaMMR(first, count, w);
    }
    for (long i = 0; i < n; ++i)
      standardise(i, sigma[static_cast<size_t>(group[static_cast<size_t>(i)])]);
  } else {
    for (long i = 0; i < n; ++i)
      standardise(i, 0.0);
  }
  D mr;
  CalcRunMovingRange(z, D::From(std::move(key)), mr, w);

  // One-sigma lines of the MR chart.
  double C = 0;
  if (SigmaType == "Average Moving Range")
    C = GetD2(w);
  else if (SigmaType == "Median Moving Range")
    C = GetD4(w).ToDouble();
  const double d3 = GetD3(w).ToDouble();

  // Dividers at every change of part label.
  std::vector<long> ends;
  for (long i = 1; i < n; ++i)
    if (parts.row_level[static_cast<size_t>(i)] != parts.row_level[static_cast<size_t>(i - 1)])
      ends.push_back(i);
  ends.push_back(n);
  WritePhaseDividers(ends, 0.0, 1.0, PhaseX, PhaseY);

  const std::vector<double> k = SigmaMultiples(LimitPos);
  LimitBound none(""), low(LCLBound), high(UCLBound);
  D ccl1, lcl1, ucl1, ccl2, lcl2, ucl2;
  WriteLimitTables(n, 0.0, -1.0, 1.0, k, none, none, ccl1, lcl1, ucl1);
  WriteLimitTables(n, C, Finite(C - d3), Finite(C + d3), k, low, high, ccl2, lcl2, ucl2);
  D x(1, n);
  for (long i = 1; i <= n; ++i)
    x(i) = static_cast<double>(i);

  DataY1 = std::move(z);
  DataY2 = std::move(mr);
  UCL1 = std::move(ucl1);
  LCL1 = std::move(lcl1);
  CCL1 = std::move(ccl1);
  UCL2 = std::move(ucl2);
  LCL2 = std::move(lcl2);
  CCL2 = std::move(ccl2);
  DataX = std::move(x);
}

}  // namespace kovex
