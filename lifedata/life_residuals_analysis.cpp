// The two analyses of the residual sets: the standardized residuals against
// "Smallest Extreme Value", the Cox-Snell residuals against "Exponential".
#include <cmath>
#include <string>

#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/text.h"
#include "lifedata/life_residuals.h"
#include "lifedata/life_rows.h"
#include "lifedata_engine/held_values.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// One residual analysis: the fit with its summary, then, when the fit gave a
// summary, its probability-plot line. Returns whether the summary was made.
bool AnalyseSet(yReliability& rel, Array<double>& SA0, Array<double>& EA0, Array<double>& FA0,
                const std::string& dist, const std::string& pMtd, const std::string& estimate,
                Array<double>& Percent, const Array<double>& hold, double CLevel,
                Array<double>& PlotX, Array<double>& PlotY, Array<double>& PlotHVLU,
                Array<double>& summary, const Array<double>& maximum_hint = Array<double>()) {
  Array<double> times, P, PM, PMM, Para, ParaEst, SurvTable;
  Array<std::string> PMS;
  Array<double> H = hold;  // a fresh copy: the fit resizes it
  // The residual fits take the caller's held values in the order of their
  // own parameters, so entry 1, the location of the caller's model (any
  // number), holds the mean of the Cox-Snell residuals' Exponential. A mean
  // is a lifetime: one below 0 would put the fit's percentiles below 0 and
  // turn its interquartile range negative. It is held at its size instead,
  // as a held shape or scale is, without a word: the caller's location was
  // valid where it was given.
  // A mean of 0, or -1E+99 (whose size is the mark of a free parameter), is
  // no size to hold it at.
  if (dist == "Exponential" && H.IsDimmed() && H.Rank() == 1 && H.LBound(1) <= 1 &&
      H.UBound(1) >= 1 && (H(1) == 0 || H(1) == -MissingValue))
    RaiseWithHint(err::kInvalidArgument,
                  "hold entry 1 is " + NumToText(H(1)) +
                      ", and the residual analysis holds the mean of the Cox-Snell residuals' "
                      "Exponential fit at entry 1: a mean must be above 0 (1E+99 leaves it "
                      "free)");
  if (H.IsDimmed() && H.Rank() == 1)
    for (long k = H.LBound(1); k <= H.UBound(1); ++k)
      if (H(k) != MissingValue && !ScalePlace(dist, k).empty()) H(k) = std::fabs(H(k));
  double corr = 0, var1 = 0, var2 = 0, var3 = 0, covar12 = 0, covar13 = 0, covar23 = 0;
  const yReliability::MaximumHint hint(rel, maximum_hint.IsDimmed() ? dist : "", maximum_hint);
  rel.ParaAnalysis(SA0, EA0, FA0, dist, pMtd, estimate, Percent, times, P, PM, PMS, PMM, Para, corr,
                   PlotX, PlotY, ParaEst, SurvTable, H, var1, var2, var3, covar12, covar13, covar23,
                   false, true, false, false, CLevel);
  // A fit that gave up made no summary: nothing to draw its line from.
  if (!Para.IsDimmed() || Para.LBound(1) > 1 || Para.UBound(1) < 2) return false;
  Array<double> HarzX, HarzY, PDFX, PDFY, SurvX, SurvY, SurvYL, SurvYU, FailX, FailY, FailYL,
      FailYU;
  rel.ParaAnalysisPlot(dist, Para(1), Para(2), var1, var2, var3, covar12, covar13, covar23,
                       PlotHVLU, HarzX, HarzY, PDFX, PDFY, SurvX, SurvY, SurvYL, SurvYU, FailX,
                       FailY, FailYL, FailYU, true, false, false, CLevel);
  summary = std::move(Para);
  return true;
}

// Residual plots with no point to draw (NoPointToDraw). Both sets hold the
// same rows, so one look serves the two plots. Where some points can be
// drawn they are, beside the others at 1E+99.
void WarnResidualPointsUndrawn(const Array<double>& PlotX, const std::string& pMtd) {
  if (!PlotX.IsDimmed() || PlotX.Rank() != 1) return;
  const long lower = PlotX.LBound();
  if (!NoPointToDraw(PlotX.size(), [&](long k) { return PlotX(lower + k - 1); })) return;
  WarnNoPointToDraw("the residual probability plots (PlotX_RS, PlotY_RS, PlotX_RCS, PlotY_RCS)",
                    true, PlotX.size(), "residual rows", pMtd,
                    ", and cell 9 of SResitable and CSResitable (Anderson-Darling) stays 1E+99");
}

}  // namespace

ResidualOutcome AnalyseResiduals(yReliability& rel, ResidualSets& sets, const std::string& pMtd,
                                 const std::string& estimate, Array<double>& Percent,
                                 const Array<double>& hold, double CLevel,
                                 Array<double>& SResitable, Array<double>& CSResitable,
                                 Array<double>& PlotX_RS, Array<double>& PlotY_RS,
                                 Array<double>& PlotHVLU_RS, Array<double>& PlotX_RCS,
                                 Array<double>& PlotY_RCS, Array<double>& PlotHVLU_RCS) {
  Array<double> rs, rcs;
  // The standardized set of an extreme-value model at its maximum has its
  // own at (0, 1), which its fit tries first.
  bool have_rs =
      AnalyseSet(rel, sets.RS_SA, sets.RS_EA, sets.FA, "Smallest Extreme Value", pMtd, estimate,
                 Percent, hold, CLevel, PlotX_RS, PlotY_RS, PlotHVLU_RS, rs,
                 sets.standardized_at_unit ? Array<double>::Of({0, 1}) : Array<double>());
  // A Cox-Snell row of a failure or a running unit beyond the range of a
  // double: no mean of the exponential is finite, and the analysis gives up
  // as ParaAnalysis does where no estimate exists.
  bool have_rcs = false;
  if (sets.cox_snell_without_estimate)
    MsgBox("Cannot Find solution");
  else
    have_rcs = AnalyseSet(rel, sets.RCS_SA, sets.RCS_EA, sets.FA, "Exponential", pMtd, estimate,
                          Percent, hold, CLevel, PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, rcs);
  if (have_rs) SResitable = std::move(rs);
  if (have_rcs) CSResitable = std::move(rcs);
  WarnResidualPointsUndrawn(PlotX_RS.IsDimmed() ? PlotX_RS : PlotX_RCS, pMtd);
  return {have_rs, have_rcs};
}

void WarnResidualsWithoutFit(const ResidualOutcome& outcome) {
  auto warn = [](const char* which, const char* table, const char* line) {
    Warn(std::string("the analysis of the ") + which +
         " residuals found no solution (one \"Cannot Find solution\" is that analysis's): " +
         table + " and " + line + " are not written; the model and its tables are fitted");
  };
  if (!outcome.standardized) warn("standardized", "SResitable", "PlotHVLU_RS");
  if (!outcome.cox_snell) warn("Cox-Snell", "CSResitable", "PlotHVLU_RCS");
}

}  // namespace kovex
