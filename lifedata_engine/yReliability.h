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

#include <memory>
#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

struct InternalInformation;

class yReliability : public HostAttached {
 public:
  // 1. The curves of a fitted distribution for its graphs: ProbPlot into
  // PlotHVLU when BProbPlot is True, SurvFailPlot into the Surv and Fail
  // arrays when BSurvFailPlot is True, HarzPDFPlot into the Harz and PDF
  // arrays when BHarzPDF is True. A flag counts only when it is exactly True
  // (a truth value, or the number -1); 1 or a text leaves its step out.
  // var3, covar13 and covar23 are accepted and not used.
  void ParaAnalysisPlot(std::string dist, double& Para1, double& Para2, double& var1, double& var2,
                        double& var3, double& covar12, double& covar13, double& covar23,
                        Array<double>& PlotHVLU, Array<double>& HarzX, Array<double>& HarzY,
                        Array<double>& PDFX, Array<double>& PDFY, Array<double>& SurvX,
                        Array<double>& SurvY, Array<double>& SurvYL, Array<double>& SurvYU,
                        Array<double>& FailX, Array<double>& FailY, Array<double>& FailYL,
                        Array<double>& FailYU, Variant BProbPlot = Variant(false),
                        Variant BSurvFailPlot = Variant(false), Variant BHarzPDF = Variant(false),
                        double CLevel = 0.95);

  // 2. Parametric analysis of the life data SA0, EA0, FA0 (read only: the
  // steps work on copies) with the LifeDistribution dist. Para_LS with the
  // positions of pMtd gives corr, PlotX, PlotY and the least-squares P; the
  // maximum-likelihood fit starts from it (held values applied, a missing
  // estimate read as 2) and is retried up to ten times. P returns the
  // maximum-likelihood estimates, or the least-squares ones when estimate is
  // "Least squares" (then a missing estimate shows "Least square estimates
  // cannot be calculated" and fails with 11). var1 to covar23 come from the
  // information matrix of the fit (0 for a held parameter; var3, covar13,
  // covar23 MissingValue for two parameters, 0 for "Exponential"). hold needs
  // an element 2 (else 9, nothing written), gives both estimates a held shape or scale at its
  // size and comes back with one element per parameter. After ten failures: "Cannot Find
  // solution" and a normal return with P = 1.1 x the last attempt's vector.
  // Then, each only when its flag is exactly True (as for ParaAnalysisPlot),
  // PercMTTF (PM, PMS, PMM from Percent), CalPara (Para), EstPara (ParaEst)
  // and CalTimes (SurvTable from times); the arrays of a step left out are
  // not touched and may be passed not dimensioned.
  void ParaAnalysis(Array<double>& SA0, Array<double>& EA0, Array<double>& FA0, std::string dist,
                    std::string pMtd, std::string estimate, Array<double>& Percent,
                    Array<double>& times, Array<double>& P, Array<double>& PM,
                    Array<std::string>& PMS, Array<double>& PMM, Array<double>& Para, double& corr,
                    Array<double>& PlotX, Array<double>& PlotY, Array<double>& ParaEst,
                    Array<double>& SurvTable, Array<double>& hold, double& var1, double& var2,
                    double& var3, double& covar12, double& covar13, double& covar23,
                    Variant BPercMTTF = Variant(false), Variant BCalPara = Variant(false),
                    Variant BEstPara = Variant(false), Variant BCalTimes = Variant(false),
                    double CLevel = 0.95);

  // 3. Maximum-likelihood fit of the model `dist` (a plain distribution name,
  // "<distribution>|<relationship>", "LDR<distribution>" or "ArbTurnbull") to
  // the life data SA, EA, FA, starting from P. For the accelerated-life names
  // FA is the stress of each row, or the matrix of rows (weight, stress). Returns the estimates in
  // P, MLO (1 to 2) = (log-likelihood, iterations) and FM (1 to n, 1 to n), the observed
  // information matrix with a zero diagonal entry shown as 1E-8. hold(k) <> MissingValue holds
  // parameter k at that value, a shape or scale at its size (HeldInEffect); hold is read only.
  void Para_ML(Array<double>& SA, Array<double>& EA, Array<double>& FA, std::string dist,
               Array<double>& P, Array<double>& MLO, Array<double>& FM, Array<double>& hold);

  // 4. Least-squares fit of the LifeDistribution `dist` on its probability
  // plot, with the plotting positions of pMtd (GetPlottingPositions, which
  // sorts SA, EA, FA in place): the time scale is regressed on the
  // probability scale. Returns P (1 to 2, 1 to 1 for "Exponential"; all
  // MissingValue when no line can be formed), corr (the correlation of the
  // plotted points, MissingValue for "Exponential" or without a line) and the
  // plot coordinates PlotX, PlotY (1 to m). holdslope <> MissingValue holds
  // the second parameter at its size (0 draws no line). Points off the scales
  // stay in the plot arrays but take no part in the fit. Never raises.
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

  // 6. The fitted line of a probability plot and its pointwise band at the
  // fifteen plot probabilities: PlotHVLU (1 to 15, 1 to 5) = p, plot ordinate,
  // lower and upper bound of the time, fitted time. The band needs var1,
  // var2 and covar12 (none MissingValue). Never raises: a cell that cannot
  // be formed keeps MissingValue.
  void ProbPlot(double CLevel, double Para1, double Para2, std::string dist, double var1,
                double var2, double covar12, Array<double>& PlotHVLU);

  // 7. Survival and failure curves (1 to 15 each) at the fitted times, with
  // bands formed on the standardised variable. Without var1, var2 and covar12
  // the four band arrays stay MissingValue. Never raises.
  void SurvFailPlot(double CLevel, double Para1, double Para2, std::string dist, double var1,
                    double var2, double covar12, Array<double>& SurvX, Array<double>& SurvY,
                    Array<double>& SurvYL, Array<double>& SurvYU, Array<double>& FailX,
                    Array<double>& FailY, Array<double>& FailYL, Array<double>& FailYU);

  // 8. Hazard and density curves (1 to 15 each) at the fitted times; the
  // hazard is the density over 1 - p. Never raises.
  void HarzPDFPlot(double Para1, double Para2, std::string dist, Array<double>& HarzX,
                   Array<double>& HarzY, Array<double>& PDFX, Array<double>& PDFY);

  // 9. Fit summary Para (1 to 13): the two parameters, mean, standard
  // deviation, median, interquartile range, failures, suspensions, the
  // Anderson-Darling statistic on the plotting positions of pMtd (over the
  // points with a time: a left-censored row stands at none unless pMtd is
  // "Turnbull"; 1E+99 without such a point or for a family outside the
  // seven; lifedata/fit_anderson_darling.h), and under
  // "Turnbull" the exact, right-, interval- and left-censored units. Counts
  // are weighted by FA. Sorts SA, EA, FA in place. Never raises.
  void CalPara(Array<double>& SA, Array<double>& EA, Array<double>& FA, std::string pMtd,
               std::string dist, double& Para1, double& Para2, Array<double>& Para);

  // 10. Parameter table ParaEst (rows 1 to 2, 1 for "Exponential"; columns
  // estimate, standard error, lower, upper bound). Never raises.
  void EstPara(double CLevel, double Para1, double Para2, std::string dist, double var1,
               double var2, Array<double>& ParaEst);

  // 11. Survival table SurvTable (1 to n, 1 to 4) at times (1 to n): time,
  // survival, lower and upper bound. Missing variances count as 0. Never
  // raises.
  void CalTimes(double CLevel, double Para1, double Para2, std::string dist, double var1,
                double var2, double covar12, Array<double>& times, Array<double>& SurvTable);

  // 12. Product-limit analysis of exact and right-censored rows (EA =
  // MissingValue: censored at SA). Sorts SA, EA, FA by SA in place. NonPR
  // (1 to r, 1 to 7) per failure time: time, at risk, failures, F, Greenwood
  // SE, bounds of F; Harz (1 to r); NonPara (1 to 10) counts, mean life with
  // its SE and bounds, median, quartiles and their distance; step curves.
  void NonParaR(Array<double>& SA, Array<double>& EA, Array<double>& FA, double CLevel,
                Array<double>& NonPR, Array<double>& Harz, Array<double>& NonPara,
                Array<double>& SurvPlotX, Array<double>& SurvPlotY, Array<double>& SurvPlotL,
                Array<double>& SurvPlotU, Array<double>& FailPlotX, Array<double>& FailPlotY,
                Array<double>& FailPlotL, Array<double>& FailPlotU, Array<double>& HarzPlotX,
                Array<double>& HarzPlotY);

  // 13. Turnbull-type analysis of arbitrarily censored rows, each row its own
  // interval (ordered by end). ProbSEFS (1 to m, 1 to 4): start, end, mass,
  // its SE; ProbESSLU (1 to r, 1 to 5): end, survival after it, SE, bounds;
  // NPA (1 to 4): units right-, interval-, left-censored, exact; step curves.
  // SA, EA, FA keep their order; hold is accepted and not used.
  void NonParaA(Array<double>& SA, Array<double>& EA, Array<double>& FA, double CLevel,
                Array<double>& ProbSEFS, Array<double>& ProbESSLU, Array<double>& NPA,
                Array<double>& hold, Array<double>& TurnSurvX, Array<double>& TurnSurvY,
                Array<double>& TurnSurvL, Array<double>& TurnSurvU, Array<double>& TurnFailX,
                Array<double>& TurnFailY, Array<double>& TurnFailL, Array<double>& TurnFailU);

  // 14. Replaces each group of overlapping finite rows by one row over their
  // common part with their total frequency (after the other rows).
  void HandleOverlap(Array<double>& SA, Array<double>& EA, Array<double>& FA);

  // 15. Accelerated life test: life data SA, EA, FA with the stress AA of
  // each row; the location of `dist` is b0 + b1 g(stress) by the relationship
  // accf, with P1 (shape or scale) common to all stresses; hold (1 to 3)
  // holds entries of P = (P1, b0, b1). Returns the separate fit of every
  // stress level (idvl, PlotXi .. PlotLinei), the coefficient table
  // regtable, percentiles (ptiletable) and survival probabilities
  // (timestable) at the new stresses predictT, the model at the levels and
  // new stresses (modelf, LineXYm), the residual analyses (SResitable,
  // CSResitable and their plots) and the relation plot RelX .. RelACIU.
  // Rows count by FA everywhere. When ten fits fail it shows "Cannot Find
  // solution" and returns; any other failure fails the call with its error.
  void ALTOutput(Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& AA,
                 double CLevel, std::string dist, std::string pMtd, std::string estimate,
                 std::string accf, Array<double>& Percent, Array<double>& relpercent,
                 Array<double>& predictT, Array<double>& times, Array<double>& hold,
                 Array<double>& idvl, Array<double>& regtable, Array<double>& modelf,
                 Array<double>& SResitable, Array<double>& CSResitable, Array<double>& ptiletable,
                 Array<double>& timestable, Array<double>& PlotXi, Array<double>& PlotYi,
                 Array<double>& PlotHi, Array<double>& PlotVi, Array<double>& PlotLi,
                 Array<double>& PlotUi, Array<double>& PlotLinei, Array<double>& LineXYm,
                 Array<double>& PlotX_RS, Array<double>& PlotY_RS, Array<double>& PlotHVLU_RS,
                 Array<double>& PlotX_RCS, Array<double>& PlotY_RCS, Array<double>& PlotHVLU_RCS,
                 Array<double>& RelX, Array<double>& RelA, Array<double>& RelACIL,
                 Array<double>& RelACIU);

  // 16. Life-data regression: the distribution `Distribution` with location
  // XA(i, 2) P(2) + ... + XA(i, m) P(m), rows weighted by XA(i, 1), fitted by
  // maximum likelihood. regtable (1 to m, 1 to 6) with regtablelabel; the
  // percentile table ptiletable for Percent and the survival table timestable
  // for times at the new settings XAnew (predictor columns only); the residual
  // analyses (SResitable, CSResitable, plot points and lines). A fit that
  // fails ten times shows "Cannot Find solution" and returns with the results
  // as passed. LineXY_RS and LineXY_RCS are not written.
  void LDROutput(Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& XA,
                 Array<std::string>& XALabel, double CLevel, std::string Distribution,
                 std::string pMtd, std::string estimate, Array<double>& Percent,
                 Array<double>& times, Array<double>& XAnew, Array<double>& hold,
                 Array<double>& regtable, Array<std::string>& regtablelabel,
                 Array<double>& ptiletable, Array<double>& timestable, Array<double>& SResitable,
                 Array<double>& CSResitable, Array<double>& PlotX_RS, Array<double>& PlotY_RS,
                 Array<double>& PlotHVLU_RS, Array<double>& LineXY_RS, Array<double>& PlotX_RCS,
                 Array<double>& PlotY_RCS, Array<double>& PlotHVLU_RCS, Array<double>& LineXY_RCS);

  // The information matrix of the last Para_ML call on internal coordinates
  // (accelerated-life and regression models) as the fit formed it, with the
  // map to the caller's parameters (lifedata_engine/fit_coordinates.h), for
  // variances formed there; nullptr after a fit on the caller's parameters
  // or one that failed.
  std::shared_ptr<const InternalInformation> LastInternalInformation() const {
    return last_internal_;
  }

  // The information in (ln eta, shape) (1 to 2, 1 to 2) of the last Para_ML
  // call, where it was a plain Weibull fit on one-sided rows reported at
  // their maximum; not dimmed after any other call. At a scale eta far from
  // 1 (a current-status maximum at a shape near 0) the information in eta is
  // that in ln eta divided by eta^2, and the variance of eta that of ln eta
  // times eta^2: they lie beyond a double while those in ln eta do not, and
  // an analysis forms its variances from this matrix.
  const Array<double>& LastLogScaleInformation() const { return last_log_scale_; }

  // While one is in scope, Para_ML on `rel` writes FM's cells beyond a
  // double (1E+99) without its warning: the analysis that fits says what its
  // own results hold. Scopes nest.
  class QuietInformationWords {
   public:
    explicit QuietInformationWords(yReliability& rel) : rel_(rel) { ++rel_.quiet_information_; }
    ~QuietInformationWords() { --rel_.quiet_information_; }
    QuietInformationWords(const QuietInformationWords&) = delete;
    QuietInformationWords& operator=(const QuietInformationWords&) = delete;

   private:
    yReliability& rel_;
  };

  // While one is in scope, the plain fits of `dist` by Para_ML on `rel` try
  // the point `at` first, where the rows' maximum may already stand (the
  // standardized residuals of an extreme-value model at its own maximum
  // have theirs at (0, 1)): judged by the end point's test, a point that
  // settles there is the fit, without the minimiser (which from a start that
  // near spends its line searches in the rounding of the sum); elsewhere the
  // fit goes on from its own start. Scopes nest; each restores the one
  // before it.
  class MaximumHint {
   public:
    MaximumHint(yReliability& rel, const std::string& dist, const Array<double>& at);
    ~MaximumHint();
    MaximumHint(const MaximumHint&) = delete;
    MaximumHint& operator=(const MaximumHint&) = delete;

   private:
    yReliability& rel_;
    std::string dist_;
    Array<double> at_;
  };

 protected:
  // One maximum-likelihood attempt of ParaAnalysis, of ALTOutput's model fit
  // and of LDROutput's fit: Para_ML. A test derives from the class and
  // overrides it to make attempts fail.
  virtual void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                          const std::string& dist, Array<double>& P, Array<double>& MLO,
                          Array<double>& FM, Array<double>& hold);

 private:
  std::shared_ptr<const InternalInformation> last_internal_;
  Array<double> last_log_scale_;  // LastLogScaleInformation
  int quiet_information_ = 0;     // QuietInformationWords in scope
  // The point of the MaximumHint in scope and its model (empty: none).
  std::string hint_dist_;
  Array<double> hint_at_;
};

}  // namespace kovex
