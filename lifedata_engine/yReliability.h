// The life-data analysis class. It attaches to the host at creation and keeps
// it in ExcelApp. Its interface has sixteen methods; they are listed here in
// slot order (the order of the interface and of the dispatch ids), each family
// in its own source file:
//
//    1 ParaAnalysisPlot    parametric analysis and its curves
//    2 ParaAnalysis          (yReliability_analysis.cpp)
//    3 Para_ML             maximum-likelihood fit (yReliability_ml.cpp)
//    4 Para_LS             least-squares probability-plot fit (yReliability_ls.cpp)
//    5 PercMTTF            percentiles and characteristics
//    6 ProbPlot            curves of a fitted distribution
//    7 SurvFailPlot          (yReliability_plots.cpp)
//    8 HarzPDFPlot
//    9 CalPara             summary, parameter and survival tables
//   10 EstPara               (yReliability_tables.cpp)
//   11 CalTimes
//   12 NonParaR            nonparametric estimates (yReliability_nonpar.cpp)
//   13 NonParaA
//   14 HandleOverlap
//   15 ALTOutput           accelerated life testing (yReliability_alt.cpp)
//   16 LDROutput           life-data regression (yReliability_ldr.cpp)
//
// A method is declared here when it is built; server/yReliability_reg.cpp keeps
// the dispatch id of every slot not built yet. Arrays are passed by reference,
// scalars by value unless declared as references.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yReliability : public HostAttached {
 public:
  // 3. Maximum-likelihood fit of the model `dist` (a plain distribution name,
  // "<distribution>|<relationship>", "LDR<distribution>" or "ArbTurnbull") to
  // the life data SA, EA, FA, starting from P. Returns the estimates in P,
  // MLO (1 to 2) = (log-likelihood, iterations) and FM (1 to n, 1 to n), the
  // observed information matrix with a zero diagonal entry shown as 1E-8.
  // hold(k) <> MissingValue holds parameter k at that value.
  void Para_ML(Array<double>& SA, Array<double>& EA, Array<double>& FA, std::string dist,
               Array<double>& P, Array<double>& MLO, Array<double>& FM, Array<double>& hold);

  // 4. Least-squares fit of the LifeDistribution `dist` on its probability
  // plot, with the plotting positions of pMtd (GetPlottingPositions, which
  // sorts SA, EA, FA in place): the time scale is regressed on the
  // probability scale. Returns P (1 to 2, 1 to 1 for "Exponential"; all
  // MissingValue when no line can be formed), corr (the correlation of the
  // plotted points, MissingValue for "Exponential" or without a line) and the
  // plot coordinates PlotX, PlotY (1 to m). holdslope <> MissingValue holds
  // the second parameter. Points that cannot be placed on the scales stay in
  // the plot arrays but take no part in the fit. Never raises.
  void Para_LS(Array<double>& SA, Array<double>& EA, Array<double>& FA, std::string pMtd,
               std::string dist, Array<double>& P, double& corr, Array<double>& PlotX,
               Array<double>& PlotY, double holdslope);

  // 5. Percentile table PM (1 to n, 1 to 4: estimate, standard error, lower
  // and upper bound) with its labels PMS (1 to n, 1 to 2: dist, percent as
  // text) for the percents Percent(1 to n), and the characteristics PMM (1 to
  // 6, 1 to 4: mean, standard deviation, median, first and third quartile,
  // interquartile range) of the distribution dist with parameters Para1,
  // Para2 and their (co)variances (MissingValue: not available). Bounds are
  // two-sided at CLevel. A cell that cannot be computed holds MissingValue;
  // the call never fails.
  void PercMTTF(double CLevel, std::string dist, Array<double>& Percent, double Para1, double Para2,
                double var1, double var2, double covar12, Array<double>& PM,
                Array<std::string>& PMS, Array<double>& PMM);
};

}  // namespace kovex
