// Crossed gage repeatability and reproducibility study: the analysis of
// variance and variance-component tables (by two-way ANOVA with interaction
// or by averages and ranges) and the coordinates of the study's graphs.
//
// The methods are spread over files by family:
//   yGage.cpp        GageCrossedOutput (checks, ANOVA, derived columns)
//   yGage_ranges.cpp the averages-and-ranges estimate
//   yGage_plot.cpp   GageCrossedPlotOutput
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yGage : public HostAttached {
 public:
  // GCrossed_AN (1 to 21): DF, SS of part, operator, operator by part,
  // repeatability, total; MS of the first four; F and p of the first three;
  // the number of distinct categories. GCrossed_VC (1 to 7, 1 to 6): rows
  // total gage R&R, repeatability, reproducibility, operator, operator by
  // part, part to part, total variation; columns variance component, its
  // fraction of the total, standard deviation, study variation (StudyV
  // standard deviations, 5 when empty), its fraction of the total, its
  // fraction of the tolerance PTol. AMethod "ANOVA" (exactly) selects the
  // analysis of variance, anything else averages and ranges. A design that
  // is unbalanced or without replicates, fewer than 2 operators (except for
  // "ANOVA") or fewer than 2 parts writes ErrorCode only; ErrorCode is never
  // cleared. Both tables are handed over together at the end.
  void GageCrossedOutput(Array<double>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                         std::string StudyV, std::string PTol, std::string AMethod,
                         Array<double>& GCrossed_AN, Array<double>& GCrossed_VC,
                         std::string& ErrorCode);
  // Graph coordinates with parts and operators sorted ascending: each row's
  // position (k - 0.5) / L of its part and operator, the labels, the part,
  // operator and cell averages, and the rows regrouped by operator, then
  // part, in input order within a cell. No checks; the ten results are
  // written together at the end.
  void GageCrossedPlotOutput(Array<double>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                             Array<double>& PartX, Array<std::string>& PartMX,
                             Array<double>& PartMY, Array<double>& OpX, Array<std::string>& OpMX,
                             Array<double>& OpMY, Array<double>& OpPartY, Array<double>& newy,
                             Array<std::string>& newpart, Array<std::string>& newop);
};

}  // namespace kovex
