// Control charts of fourteen kinds with phases, sigma multiples, bounds and
// the tests for special causes. Each phase gets its own centre and sigma
// (unless a historical value is given); a private builder per chart kind
// returns, per point, the plotted statistic, the centre line and the
// one-sigma lines (centre minus and plus one standard error of the plotted
// statistic); the frame runs the tests on those and turns them into limit
// tables at the multiples of LimitPos.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"
#include "spc/chart_points.h"

namespace kovex {

class yControlChart : public Unattached {
 public:
  // ChartType: "INDIVIDUAL", "MR", "XBAR", "RCHART", "SCHART", "MA", "EWMA",
  // "PChart", "NPChart", "CChart", "UChart", "IMRRS1", "IMRRS2", "IMRRS3"
  // (exact). dx: subgroup labels, numeric subgroup numbers ("MA", "EWMA") or
  // sample sizes ("PChart", "NPChart", "UChart"); dp: phase labels.
  // Written in this order: PhaseX and PhaseY (two or more phases), FailedTest,
  // then DataX, DataY, CCL, LCL and UCL together.
  void ControlChartOutput(std::string ChartType, Array<double>& dy, Array<std::string>& dx,
                          Array<std::string>& dp, Array<double>& DataX, Array<double>& DataY,
                          Array<double>& CCL, Array<double>& LCL, Array<double>& UCL,
                          Array<double>& PhaseX, Array<double>& PhaseY,
                          Array<std::string>& FailedTest, std::string LimitPos,
                          std::string LCLBound, std::string UCLBound, std::string EstimateType,
                          std::string kvar1, std::string kvar2, std::string kvar3,
                          std::string kvar4, std::string kvar5, std::string kvar6,
                          std::string kvar7, std::string kvar8, std::string HistMean = "",
                          std::string HistSD = "", std::string MRLength = "",
                          std::string MALength = "", std::string Weight = "",
                          std::string HistSDBetween = "", std::string HistSDWithin = "");
  // Whether ControlChartOutput converts MRLength for this chart and these
  // rows: "INDIVIDUAL", "MR" and "IMRRS2"; "MA" and "EWMA" where a phase holds
  // individual values (its labels run from the first to the last number one
  // by one); "IMRRS1" and "IMRRS3" where EstimateType's first name is a
  // moving-range one. No chart reads it without rows, nor past a label
  // column shorter than dy (that call fails with 9). Any lower bounds.
  static bool ReadsMRLength(const std::string& ChartType, const Array<double>& dy,
                            const Array<std::string>& dx, const Array<std::string>& dp,
                            const std::string& EstimateType);

  // The zone chart: each subgroup mean (or individual value) of a phase is
  // placed in one of four zones on its side of the centre line, at one, two
  // and three standard errors, and plotted at the middle of its zone (-3.5 to
  // 3.5). The zone scores |Zone1| to |Zone4| add up point after point into
  // CumZoneScore, which restarts when the mean crosses the centre line (and,
  // with ResetScore, after a signal); a point whose score reaches |Zone4| is
  // a signal and shows in DataYFailed. A phase without a sigma (MissingValue)
  // plots nothing: its DataY, CumZoneScore and DataYFailed are MissingValue.
  // Written in this order: PhaseX and PhaseY (two or more phases, at heights
  // -4, 4, -4), DataYFailed, then DataX, DataY, CCL, LCL, UCL, CumZoneScore.
  void ZoneChartOutput(Array<double>& dy, Array<std::string>& dx, Array<std::string>& dp,
                       std::string SigmaType, std::string MRLength, bool ResetScore, double Zone1,
                       double Zone2, double Zone3, double Zone4, std::string HistMean,
                       std::string HistSD, std::string LimitPos, Array<double>& DataX,
                       Array<double>& DataY, Array<double>& DataYFailed, Array<double>& CCL,
                       Array<double>& LCL, Array<double>& UCL, Array<double>& CumZoneScore,
                       Array<double>& PhaseX, Array<double>& PhaseY);

  // The Z-MR chart for short runs: Z = (measurement - mean of its part) /
  // sigma of its group (GroupType "By runs", "By parts", "Constant" or
  // "Relative to size", on the natural logarithms, which replace every cell
  // of dy from 1 to its upper bound once all of them are known; any other
  // text groups all rows), and the moving ranges of Z inside runs of equal
  // keys. MRLength is rounded half to even once. PhaseX and
  // PhaseY get a divider at every change of part label (two or more parts);
  // the chart arrays are replaced together at the end.
  void ZMROutput(Array<double>& dy, Array<std::string>& dx, std::string GroupType,
                 std::string SigmaType, double MRLength, Array<double>& DataY1, Array<double>& CCL1,
                 Array<double>& LCL1, Array<double>& UCL1, Array<double>& DataY2,
                 Array<double>& CCL2, Array<double>& LCL2, Array<double>& UCL2,
                 Array<double>& DataX, Array<double>& PhaseX, Array<double>& PhaseY,
                 std::string LimitPos, std::string LCLBound, std::string UCLBound,
                 Array<double>& HistMean, Array<double>& HistSD);

 private:
  // Each builder takes the phase's values and labels (data, labels: a view
  // of the caller's columns), its own inputs, and replaces the four point
  // arrays: plotted values, centre line, lower and upper one-sigma lines.
  using D = Array<double>;
  using Rows = const PhaseRows&;
  using Text = const std::string&;

  // Variables charts.
  void BuildIChart(Rows data, double w, Text estimator, Text HistMean, Text HistSD, D& plotted,
                   D& centre, D& lower, D& upper);
  void BuildMRChart(Rows data, double w, Text estimator, Text HistSD, D& plotted, D& centre,
                    D& lower, D& upper);
  void BuildXbarChart(Rows data, Text estimator, Text HistMean, Text HistSD, D& plotted, D& centre,
                      D& lower, D& upper);
  void BuildRChart(Rows data, Text estimator, Text HistSD, D& plotted, D& centre, D& lower,
                   D& upper);
  void BuildSChart(Rows data, Text estimator, Text HistSD, D& plotted, D& centre, D& lower,
                   D& upper);
  // Moving-average and EWMA charts.
  void BuildMAChartSub(Rows data, double a, Text estimator, Text HistMean, Text HistSD, D& plotted,
                       D& centre, D& lower, D& upper);
  void BuildMAChartInd(Rows data, double w, double a, Text estimator, Text HistMean, Text HistSD,
                       D& plotted, D& centre, D& lower, D& upper);
  void BuildEWMAChartSub(Rows data, double lambda, Text estimator, Text HistMean, Text HistSD,
                         D& plotted, D& centre, D& lower, D& upper);
  void BuildEWMAChartInd(Rows data, double w, double lambda, Text estimator, Text HistMean,
                         Text HistSD, D& plotted, D& centre, D& lower, D& upper);
  // Attribute charts.
  void BuildPChart(Rows data, const D& sizes, Text HistMean, D& plotted, D& centre, D& lower,
                   D& upper);
  void BuildNPChart(Rows data, const D& sizes, Text HistMean, D& plotted, D& centre, D& lower,
                    D& upper);
  void BuildCChart(Rows data, Text HistMean, D& plotted, D& centre, D& lower, D& upper);
  void BuildUChart(Rows data, const D& sizes, Text HistMean, D& plotted, D& centre, D& lower,
                   D& upper);
  // Between/within charts.
  void BuildBWMeansChart(Rows data, Text HistMean, Text sigma, D& plotted, D& centre, D& lower,
                         D& upper);
  void BuildBWMRChart(Rows data, double w, Text sigma, D& plotted, D& centre, D& lower, D& upper);
  // One phase of the zone chart: positions, cumulative scores and the lines
  // 0, -1, +1 of each subgroup.
  void BuildZoneChart(Rows data, Text SigmaType, double w, bool ResetScore, double Zone1,
                      double Zone2, double Zone3, double Zone4, Text HistMean, Text HistSD,
                      D& positions, D& cumulative, D& centre, D& lower, D& upper);
  // result(i) = the range of values(i - w + 1..i) once row i is the w-th or a
  // later row of its run of equal keys, else MissingValue; a window of
  // MissingValue only is MissingValue.
  void CalcRunMovingRange(const D& values, const D& keys, D& result, double span);
};

}  // namespace kovex
