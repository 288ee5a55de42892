// yDOEAnalyse.DOEAnaEPOutput: the effects chart.
#include <cmath>
#include <vector>

#include "doe/yDOEAnalyse.h"
#include "foundation/error.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"

namespace kovex {

void yDOEAnalyse::DOEAnaEPOutput(double alpha, Array<std::string>& Terms, Array<double>& Ceffect,
                                 Array<double>& CtStat, double DoFR, Array<std::string>& EP_X,
                                 Array<double>& EP_Y, Array<double>& EPL_X, Array<double>& EPL_Y) {
  // The reference line is a two-point series at x = c on both ends, with its second point at
  // height 1.
  EPL_X = Array<double>(1, 2);
  EPL_Y = Array<double>(1, 2);
  // The bars: every term but the constant, the curvature and block terms.
  std::vector<std::string> names;
  std::vector<double> bars;
  for (long i = 1; i <= Terms.UBound(1); ++i) {
    const std::string& t = Terms(i);
    if (t == "Constant" || t == "Ct Pt" || t.rfind("Blk", 0) == 0) continue;
    names.push_back(t);
    // With residual degrees of freedom each bar is the term's |t statistic|, so c is a t quantile;
    // with none it is the |effect|, so c is scaled by Lenth's pseudo standard error.
    bars.push_back(std::fabs(DoFR > 0 ? CtStat(i) : Ceffect(i)));
  }
  // Raised when every term was filtered out and there is nothing to plot.
  if (names.empty()) Raise(err::kSubscript);
  Array<std::string> x = Array<std::string>::From(names);
  Array<double> y = Array<double>::From(bars);
  EP_X = x;
  EP_Y = y;
  const double n = static_cast<double>(bars.size());

  double c;
  if (DoFR > 0) {
    c = ExcelApp->TInv(alpha, DoFR);
  } else {
    // Lenth's pseudo standard error of the effects.
    const double s0 = 1.5 * GetMedian(y);
    std::vector<double> trimmed;
    for (double a : bars)
      if (a < 2.5 * s0) trimmed.push_back(a);
    const double pse = 1.5 * GetMedian(Array<double>::From(trimmed));
    c = ExcelApp->TInv(alpha, n / 3) * pse;
  }
  EPL_X(1) = c;
  EPL_X(2) = c;
  EPL_Y(2) = 1;
  // Sorts the bar heights and carries each term name along with its bar.
  ExchangeSortD1S(y, x, true);
  EP_X = x;
  EP_Y = y;
}

}  // namespace kovex
