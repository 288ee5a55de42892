// yReliability: percentile and characteristic tables of a fitted life
// distribution (PercMTTF). The frame sizes and pre-fills the three tables and
// picks the distribution's branch; the branches are in perc_branches_*.cpp.
#include <algorithm>
#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/resume.h"
#include "foundation/text.h"
#include "lifedata/perc_table.h"
#include "lifedata_engine/life_options.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

void yReliability::PercMTTF(double CLevel, std::string dist, Array<double>& Percent, double Para1,
                            double Para2, double var1, double var2, double covar12,
                            Array<double>& PM, Array<std::string>& PMS, Array<double>& PMM) {
  const LifeOptions options;  // the caller's texts, warned once
  options.Dist("dist", dist, "every cell stays 1E+99");
  const std::string name = dist;

  // A variance or covariance that is not available contributes nothing.
  if (var1 == MissingValue) var1 = 0;
  if (var2 == MissingValue) var2 = 0;
  if (covar12 == MissingValue) covar12 = 0;

  // The tables are built here and handed over at the end; a percent list
  // without elements (or not dimensioned) gives tables without rows.
  long n = 0;
  if (Percent.IsDimmed() && Percent.Rank() == 1) n = std::max(0L, Percent.UBound(1));
  Array<double> pm, pmm;
  Array<std::string> pms;
  perc::Table t{.host = *ExcelApp,
                .dist = name,
                .Percent = Percent,
                .Para1 = Para1,
                .Para2 = Para2,
                .var1 = var1,
                .var2 = var2,
                .covar12 = covar12,
                .n = n,
                .PM = pm,
                .PMS = pms,
                .PMM = pmm};
  Resume([&] { t.z = ExcelApp->NormSInv((1 + CLevel) / 2); });
  Resume([&] { t.h = Sqrt(Sqrt(5E-16)); });

  Resume([&] { pm.ReDim(1, n, 1, 4); });
  Resume([&] { pms.ReDim(1, n, 1, 2); });
  Resume([&] { pmm.ReDim(1, 6, 1, 4); });
  // Tables too large for memory stay without rows.
  if (!pm.IsDimmed() || !pms.IsDimmed()) t.n = 0;
  pm.Fill(MissingValue);
  pms.Fill(NumToText(MissingValue));
  pmm.Fill(MissingValue);

  if (name == "Weibull")
    perc::Weibull(t);
  else if (name == "Smallest Extreme Value")
    perc::SmallestExtremeValue(t);
  else if (name == "Exponential")
    perc::Exponential(t);
  else if (name == "Normal")
    perc::Normal(t);
  else if (name == "Lognormal")
    perc::Lognormal(t);
  else if (name == "Logistic")
    perc::Logistic(t);
  else if (name == "Loglogistic")
    perc::Loglogistic(t);

  PM = std::move(pm);
  PMS = std::move(pms);
  PMM = std::move(pmm);
}

}  // namespace kovex
