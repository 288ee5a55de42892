// yANOM: analysis of means for proportions and counts.
#include <vector>

#include "foundation/arith.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "hypothesis/yANOM.h"
#include "hypothesis/yANOM_chart.h"

namespace kovex {
namespace {

// Limits centre +/- ((k - 1) / k)^0.5 z s with z the normal quantile of
// alpha split over the k samples; needles and labels "1" to "k".
anom::Chart AttributeChart(Host& host, const Array<double>& stat, double centre, double s,
                           double alpha, bool upperAtOne) {
  const long k = stat.UBound();
  const double K = static_cast<double>(k);
  const double q = k == 2 ? alpha / 2 : alpha / (2 * K);
  const double z = host.NormSInv(1 - q);
  const double w = Mul(Sqrt(Div(K - 1, K)), Mul(z, s));
  anom::Chart chart(k);
  for (long i = 1; i <= k; ++i) {
    double upper = Finite(centre + w), lower = Finite(centre - w);
    if (upperAtOne && upper > 1) upper = 1;
    if (lower < 0) lower = 0;
    chart.UDL(i) = upper;
    chart.LDL(i) = lower;
    chart.DataX(i) = NumToText(static_cast<double>(i));
    chart.DataY(i) = stat(i);
  }
  chart.Needles(centre);
  return chart;
}

}  // namespace

void yANOM::ANOMBOutput(Array<double>& dy, double SSize, double alpha, Array<std::string>& DataX,
                        Array<double>& DataY, Array<double>& LDL, Array<double>& UDL,
                        Array<double>& DiffX, Array<double>& DiffY, Array<double>& CDL) {
  const long k = dy.UBound();
  Array<double> p(1, k);
  for (long i = 1; i <= k; ++i)
    p(i) = Div(dy(i), SSize);
  const double pbar = GetMean(p);
  const double s = Sqrt(Div(Mul(pbar, 1 - pbar), SSize));
  AttributeChart(*ExcelApp, p, pbar, s, alpha, true)
      .Store(DataX, DataY, LDL, UDL, DiffX, DiffY, CDL);
}

void yANOM::ANOMPOutput(Array<double>& dy, double alpha, Array<std::string>& DataX,
                        Array<double>& DataY, Array<double>& LDL, Array<double>& UDL,
                        Array<double>& DiffX, Array<double>& DiffY, Array<double>& CDL) {
  const long k = dy.UBound();
  Array<double> c(1, k);
  for (long i = 1; i <= k; ++i)
    c(i) = dy(i);
  const double cbar = GetMean(dy);
  const double s = Sqrt(cbar);
  AttributeChart(*ExcelApp, c, cbar, s, alpha, false)
      .Store(DataX, DataY, LDL, UDL, DiffX, DiffY, CDL);
}

}  // namespace kovex
