// yANOM: analysis of means of two crossed factors.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/level_index.h"
#include "foundation/statistics.h"
#include "hypothesis/yANOM.h"
#include "hypothesis/yANOM_chart.h"
#include "hypothesis/yANOVA2.h"

namespace kovex {

void yANOM::ANOM2Output(Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2,
                        double alpha, Array<std::string>& DataX1, Array<double>& DataY1,
                        Array<std::string>& DataX2, Array<double>& DataY2,
                        Array<std::string>& DataX3, Array<double>& DataY3, Array<double>& LDL1,
                        Array<double>& UDL1, Array<double>& LDL2, Array<double>& UDL2,
                        Array<double>& LDL3, Array<double>& UDL3, Array<double>& DiffX1,
                        Array<double>& DiffY1, Array<double>& DiffX2, Array<double>& DiffY2,
                        Array<double>& DiffX3, Array<double>& DiffY3, Array<double>& CDL1,
                        Array<double>& CDL2, Array<double>& CDL3) {
  // Every response needs both its labels: with a short label column the
  // analysis of variance below refuses the layout and nothing would be said.
  RequireRows(dx1, dy.UBound());
  RequireRows(dx2, dy.UBound());
  // 1. Sorted levels, sizes, grand mean.
  const anom::SortedLevels lv1 = anom::SortLevels(dx1);
  const anom::SortedLevels lv2 = anom::SortLevels(dx2);
  WarnLabelsApartByBlanks({{"dx1", lv1.apart}, {"dx2", lv2.apart}});
  const long k1 = lv1.Count(), k2 = lv2.Count();
  const double K1 = static_cast<double>(k1), K2 = static_cast<double>(k2);
  const double N = static_cast<double>(dy.UBound());
  const double r = N / K1 / K2, s1 = N / K1, s2 = N / K2;
  const double dfE = K2 * K1 * r - K2 * K1;
  const double ybar = GetMean(dy);

  // 2. Level means of both factors, in sorted level order.
  anom::Chart p1(k1), p2(k2);
  auto levelMeans = [&](const anom::SortedLevels& lv, anom::Chart& panel) {
    std::vector<Array<double>> g = GatherByCode(lv.row_level, lv.Count(), dy);
    for (long i = 1; i <= lv.Count(); ++i) {
      panel.DataX(i) = lv.levels(i);
      panel.DataY(i) = GetMean(g[i - 1]);
    }
  };
  levelMeans(lv1, p1);
  levelMeans(lv2, p2);

  // 3. MS error of the model with interaction and the additive residuals.
  yANOVA2 anova;
  Array<double> table, bounds1, bounds2, residual, fitted;
  Array<std::string> names1, names2;
  std::string message;
  anova.TwoANOVAOutput(dy, dx1, dx2, false, 0.95, table, bounds1, bounds2, names1, names2, message);
  if (!message.empty()) return;
  double msError = table(14);
  // An exact fit can leave a tiny negative MS error: it counts as 0.
  if (msError < 0) msError = 0;
  anova.TwoANOVAResOutput(dy, dx1, dx2, true, residual, fitted);

  // 4. Factor panels: one half-width per factor.
  auto factorLimits = [&](anom::Chart& panel, double k, double m) {
    double w;
    if (k == 2) {
      const double h = std::fabs(ExcelApp->TInv(alpha, dfE));
      w = Mul(Mul(h, 0.5), Sqrt(Div(Mul(2, msError), m)));
    } else {
      double h;
      if (alpha >= 0.001 && alpha <= 0.1)
        h = *GetANOMCritical(alpha, k, dfE);
      else
        h = ExcelApp->TInv(1 - Pow(1 - alpha, 1 / k), dfE);
      w = Mul(h, Sqrt(Div(Mul(k - 1, msError), k * m)));
    }
    for (long i = 1; i <= panel.UDL.UBound(); ++i) {
      panel.UDL(i) = Finite(ybar + w);
      panel.LDL(i) = Finite(ybar - w);
    }
  };
  factorLimits(p1, K1, s1);
  factorLimits(p2, K2, s2);

  // 5. Interaction effects: the mean additive residual of each cell, the
  // cells told apart by their pair of levels (not by the joined label).
  const long rows = dy.UBound();
  if (rows > static_cast<long>(lv1.row_level.size()) ||
      rows > static_cast<long>(lv2.row_level.size()))
    Raise(err::kSubscript);
  std::vector<int32_t> cell(static_cast<size_t>(rows));
  for (long j = 0; j < rows; ++j)
    cell[j] = lv1.row_level[j] * static_cast<int32_t>(k2) + lv2.row_level[j];
  std::vector<Array<double>> byCell = GatherByCode(cell, k1 * k2, residual);
  anom::Chart p3(k1 * k2);
  for (long a = 0; a < k1; ++a)
    for (long b = 0; b < k2; ++b) {
      const long c = a * k2 + b + 1;
      p3.DataX(c) = lv1.levels(a + 1) + " | " + lv2.levels(b + 1);
      p3.DataY(c) = GetMean(byCell[c - 1]);
    }

  // 6. Interaction limits.
  const double dfInt = (K2 - 1) * (K1 - 1);
  double p;
  if (k1 == 2 && k2 == 2)
    p = alpha;
  else if (k1 == 2)
    p = 1 - Pow(1 - alpha, 1 / K2);
  else if (k2 == 2)
    p = 1 - Pow(1 - alpha, 1 / K1);
  else
    p = 1 - Pow(1 - alpha, 1 / (K1 * K2));
  const double h = ExcelApp->TInv(p, dfE);
  const double w = Mul(h, Sqrt(Div(Mul(msError, dfInt), K2 * K1 * r)));
  for (long c = 1; c <= k1 * k2; ++c) {
    p3.UDL(c) = w;
    p3.LDL(c) = -w;
  }

  // 7, 8. Needles and all 21 arrays.
  p1.Needles(ybar);
  p2.Needles(ybar);
  p3.Needles(0);
  DataX1 = p1.DataX;
  DataY1 = p1.DataY;
  DataX2 = p2.DataX;
  DataY2 = p2.DataY;
  DataX3 = p3.DataX;
  DataY3 = p3.DataY;
  LDL1 = p1.LDL;
  UDL1 = p1.UDL;
  LDL2 = p2.LDL;
  UDL2 = p2.UDL;
  LDL3 = p3.LDL;
  UDL3 = p3.UDL;
  DiffX1 = p1.DiffX;
  DiffY1 = p1.DiffY;
  DiffX2 = p2.DiffX;
  DiffY2 = p2.DiffY;
  DiffX3 = p3.DiffX;
  DiffY3 = p3.DiffY;
  CDL1 = p1.CDL;
  CDL2 = p2.CDL;
  CDL3 = p3.CDL;
}

}  // namespace kovex
