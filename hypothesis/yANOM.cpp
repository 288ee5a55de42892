/*
 * Draws the one-factor analysis-of-means chart. SortLevels recodes each row to its level's place
 * in sorted label order. ANOM1Output gathers the responses by that code and forms level means, a
 * pooled standard deviation and a half-width per level from one of three critical values. It then
 * fills an anom::Chart, whose Needles turns the means into three-point needles before Store copies
 * every array to the caller.
 */
#include "hypothesis/yANOM.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/arith.h"
#include "foundation/fault_hint.h"
#include "foundation/level_index.h"
#include "foundation/shown_text.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"
#include "hypothesis/yANOM_chart.h"

namespace kovex {

namespace anom {

Chart::Chart(long k)
    : DataX(1, k),
      DataY(1, k),
      LDL(1, k),
      UDL(1, k),
      DiffX(1, 3 * k),
      DiffY(1, 3 * k),
      CDL(1, 3 * k) {}

// Reads only DataY and its bound, so DataY must be filled first; k = 4 puts group 2 at x = 0.375,
// positions 4, 5 and 6.
void Chart::Needles(double centre) {
  const long k = DataY.UBound();
  for (long i = 1; i <= k; ++i) {
    const double x = (static_cast<double>(i) - 0.5) / static_cast<double>(k);
    const double top = Finite(centre + Finite(DataY(i) - centre));
    for (long p = 3 * i - 2; p <= 3 * i; ++p) {
      DiffX(p) = x;
      CDL(p) = centre;
    }
    DiffY(3 * i - 2) = centre;
    DiffY(3 * i - 1) = top;
    DiffY(3 * i) = centre;
  }
}

void Chart::Store(Array<std::string>& dataX, Array<double>& dataY, Array<double>& ldl,
                  Array<double>& udl, Array<double>& diffX, Array<double>& diffY,
                  Array<double>& cdl) const {
  udl = UDL;
  ldl = LDL;
  cdl = CDL;
  diffX = DiffX;
  diffY = DiffY;
  dataX = DataX;
  dataY = DataY;
}

// The levels are sorted, each level's first-appearance code is looked up by its text in the sorted
// copy, and every row code is rewritten; the map's string_view keys point into s.levels, which
// outlives the map.
SortedLevels SortLevels(const Array<std::string>& labels) {
  LevelIndex li = IndexLevels(labels);
  SortedLevels s;
  s.apart = LabelsApartByBlanks(li);
  s.levels = li.levels;
  ExchangeSortS(s.levels, true);
  const long k = li.Count();
  std::unordered_map<std::string_view, int32_t> pos;
  pos.reserve(static_cast<size_t>(k));
  for (long i = 1; i <= k; ++i)
    pos.emplace(s.levels(i), static_cast<int32_t>(i - 1));
  std::vector<int32_t> rank(static_cast<size_t>(k));
  for (long i = 1; i <= k; ++i)
    rank[static_cast<size_t>(i - 1)] = pos.at(li.levels(i));
  s.row_level = std::move(li.row_level);
  for (int32_t& c : s.row_level)
    c = rank[static_cast<size_t>(c)];
  return s;
}

}  // namespace anom

std::optional<double> yANOM::GetANOMCritical(double alpha, double k, double df) {
  struct Surface {
    double level, A0, A1, A2, B0, B1, C0, C1, C2;
  };
  static constexpr Surface kSurfaces[4] = {
      {0.1, 1.2092, 0.7992, 0.6238, 0.4797, 1.6819, -0.2155, 0.4529, -0.6095},
      {0.05, 1.7011, 0.6047, 0.7102, 1.4605, 1.9102, 0.225, 0.63, -0.2202},
      {0.01, 2.3539, 0.5176, 0.7107, 4.3161, 2.3629, 4.64, 1.864, 0.3204},
      {0.001, 3.1981, 0.3619, 0.7886, 8.3489, 3.1003, 27.7005, 5.1277, 0.7271},
  };
  // M = ln(k - 2) needs k > 2. Between anchors, alpha = 0.025 gives h[1] + 0.625 (h[2] - h[1]),
  // since (0.025 - 0.05) / (0.01 - 0.05) = 0.625.
  const double L = Log(k), M = Log(k - 2), d = Div(1, df - 1);
  double h[4];
  for (int s = 0; s < 4; ++s) {
    const Surface& c = kSurfaces[s];
    h[s] = Finite(c.A0 + c.A1 * Pow(L, c.A2) + d * (c.B0 + c.B1 * L) +
                  d * d * (c.C0 + c.C1 * M + c.C2 * (M * M)));
  }
  for (int s = 0; s < 4; ++s)
    if (alpha == kSurfaces[s].level) return h[s];
  // Linear in alpha between the neighbouring anchors (hi the larger level).
  for (int s = 0; s < 3; ++s) {
    const double hi = kSurfaces[s].level, lo = kSurfaces[s + 1].level;
    if (alpha > lo && alpha < hi) return ((h[s + 1] - h[s]) / (lo - hi)) * (alpha - hi) + h[s];
  }
  // An alpha above 0.1, below 0.001 or NaN meets no anchor and no interval.
  return std::nullopt;
}

void yANOM::ANOM1Output(Array<double>& dy, Array<std::string>& dx1, double alpha,
                        Array<std::string>& DataX, Array<double>& DataY, Array<double>& LDL,
                        Array<double>& UDL, Array<double>& DiffX, Array<double>& DiffY,
                        Array<double>& CDL) {
  // 1, 2. Sorted levels; per level its responses in row order.
  const anom::SortedLevels lv = anom::SortLevels(dx1);
  WarnLabelsApartByBlanks({{"dx1", lv.apart}});
  const long k = lv.Count();
  const double N = static_cast<double>(dy.UBound());
  // Every response needs its label: one without would enter the grand mean
  // and the degrees of freedom but no level.
  RequireRows(dx1, dy.UBound());
  const double K = static_cast<double>(k);
  // Since lv.row_level already holds sorted codes, groups[i] gathers the responses of sorted level
  // i + 1.
  std::vector<Array<double>> groups = GatherByCode(lv.row_level, k, dy);
  std::vector<double> n(k), mean(k), sd(k);
  for (long i = 0; i < k; ++i) {
    n[i] = Count16(
        GetCount(groups[i]),
        [&] { return "the number of rows of level " + ShownName(lv.levels(i + 1)) + " of dx1"; },
        "take at most 32767 rows per level, or compare the level means of larger groups with "
        "yANOVA1.OneANOVAOutput");
    mean[i] = GetMean(groups[i]);
    sd[i] = GetStdDev(groups[i]);
  }

  // 3, 4. Grand mean, pooled standard deviation, balance.
  const double ybar = GetMean(dy);
  double pooled = 0;
  for (long i = 0; i < k; ++i)
    pooled = Add(pooled, Mul(Mul(sd[i], sd[i]), n[i] - 1));
  // The pooled variance is the sum of (n_i - 1) s_i^2 over N - K degrees of freedom.
  const double S = Sqrt(Div(pooled, N - K));
  bool balanced = true;
  for (long i = 1; i < k; ++i)
    if (n[i] != n[0]) {
      balanced = false;
      break;
    }

  // 5. Critical value and half-widths.
  std::vector<double> w(k);
  // fabs drops the sign of the t quantile with N - 2 degrees of freedom.
  if (k == 2 && balanced) {
    const double h = std::fabs(ExcelApp->TInv(alpha, N - 2));
    for (long i = 0; i < k; ++i)
      w[i] = Mul(Mul(h, S), Sqrt(1 / N));
  } else if (k > 2 && balanced && alpha >= 0.001 && alpha <= 0.1) {
    for (long i = 0; i < k; ++i) {
      // GetANOMCritical returns a value for the alpha range this branch checks, and balanced
      // levels give the same df = (n - 1) K for each i.
      const double h = *GetANOMCritical(alpha, K, (n[i] - 1) * K);
      w[i] = Mul(Mul(h, S), Sqrt((K - 1) / (K * n[i])));
    }
  } else if (k > 2) {
    // Alpha is split over the K levels as 1 - (1 - alpha)^(1/K): k = 4 and alpha = 0.05 give p
    // near 0.0127.
    const double p = 1 - Pow(1 - alpha, 1 / K);
    const double h = ExcelApp->TInv(p, N - K);
    for (long i = 0; i < k; ++i)
      w[i] = Mul(Mul(h, S), Sqrt((N - n[i]) / (N * n[i])));
  } else {
    return;  // one level, or two levels of unequal size: no chart
  }

  // 6 to 8.
  anom::Chart chart(k);
  for (long i = 0; i < k; ++i) {
    chart.UDL(i + 1) = Finite(ybar + w[i]);
    chart.LDL(i + 1) = Finite(ybar - w[i]);
    chart.DataX(i + 1) = lv.levels(i + 1);
    chart.DataY(i + 1) = mean[i];
  }
  // Needles reads the DataY filled just above, so it must follow the loop.
  chart.Needles(ybar);
  chart.Store(DataX, DataY, LDL, UDL, DiffX, DiffY, CDL);
}

}  // namespace kovex
