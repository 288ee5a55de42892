// yANOM: analysis of means for proportions and counts.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "foundation/whole_count.h"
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

std::string Samples(long count) {
  return std::to_string(count) + (count == 1 ? " sample" : " samples");
}

// The samples whose count is no number of items out of SSize, one line per
// kind (below 0, above SSize, not whole) naming the first such sample: what
// the chart plots for it is no proportion. Without a sample size (p null),
// the counts of defects of ANOMPOutput: below 0 or not whole.
std::vector<std::string> CountSlips(const Array<double>& dy, const Array<double>* p, double SSize) {
  struct Kind {
    const char* words;
    long first = 0, count = 0;
  } kinds[] = {{"a count below 0"},
               {"more items than the sample size SSize"},
               {"not a whole number of items"}};
  for (long i = 1; i <= dy.UBound(); ++i) {
    const double v = dy(i);
    const bool below = v < 0;
    const bool above = p != nullptr && v > SSize;
    const bool fraction = !WholeToRounding(v);
    const bool slip[] = {below, above, fraction};
    for (int k = 0; k < 3; ++k)
      if (slip[k] && kinds[k].count++ == 0) kinds[k].first = i;
  }
  std::vector<std::string> lines;
  for (int k = 0; k < 3; ++k) {
    const Kind& c = kinds[k];
    if (c.count == 0) continue;
    std::string line = "sample " + std::to_string(c.first) + ": dy is " + NumToText(dy(c.first)) +
                       ", " + c.words + (k == 1 ? " " + NumToText(SSize) : std::string()) +
                       (c.count > 1 ? " (" + Samples(c.count) + " in all)" : std::string());
    if (p == nullptr)
      line += k == 2 ? "; dy holds counts of defects, and it is plotted as it is"
                     : "; it is plotted as it is";
    else
      line += k == 2 ? "; dy holds counts, not proportions: the chart plots dy / SSize, here " +
                           NumToText((*p)(c.first))
                     : "; its proportion " + NumToText((*p)(c.first)) + " is plotted as it is";
    lines.push_back(std::move(line));
  }
  return lines;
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
  const std::vector<std::string> slips = CountSlips(dy, &p, SSize);
  const double variance = Div(Mul(pbar, 1 - pbar), SSize);
  // A mean proportion outside 0 to 1 has no binomial standard error: the
  // square root fails, naming the first sample at fault.
  if (variance < 0 && !slips.empty())
    RaiseWithHint(err::kInvalidArgument,
                  slips[0].substr(0, slips[0].find("; ")) + "; the mean proportion " +
                      NumToText(pbar) +
                      " lies outside 0 to 1, so the binomial standard error cannot be formed");
  for (const std::string& line : slips)
    Warn(line);
  if (!WholeToRounding(SSize))
    Warn("SSize is the common sample size, a whole count (it was " + NumToText(SSize) +
         "); the proportions and their standard error use it as given");
  const double s = Sqrt(variance);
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
  const std::vector<std::string> slips = CountSlips(dy, nullptr, 0);
  // A mean count below 0 has no Poisson standard error: the square root
  // fails, naming the first sample at fault.
  if (cbar < 0 && !slips.empty())
    RaiseWithHint(err::kInvalidArgument,
                  slips[0].substr(0, slips[0].find("; ")) + "; the mean count " + NumToText(cbar) +
                      " lies below 0, so the Poisson standard error cannot be formed");
  for (const std::string& line : slips)
    Warn(line);
  const double s = Sqrt(cbar);
  AttributeChart(*ExcelApp, c, cbar, s, alpha, false)
      .Store(DataX, DataY, LDL, UDL, DiffX, DiffY, CDL);
}

}  // namespace kovex
