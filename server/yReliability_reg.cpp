/*
 * Declares the yReliability life-data class to the server's dispatch layer, with the rules and
 * docs of each method it exposes. One ClassBuilder chain does the work when `registered` is
 * initialised: it names each method, its member function, its parameter specs (P objects) and its
 * summary text. Small factory functions (Start, End, Freq, Dist, Level, Curve, Summary13 and
 * others) build the P specs that recur across methods. Namespace-scope strings hold texts shared
 * by several methods, such as the fit-summary cells, the plot layouts and the rules for a
 * confidence level outside (0, 1). ExistenceRule builds the no-estimate text for the analysis's
 * predictors, and kUnreadableRow is appended after it to the summaries of ParaAnalysis, ALTOutput
 * and LDROutput. Every helper and constant sits above `registered` because namespace-scope objects
 * in one translation unit are initialised in order of definition, and the chain reads them during
 * its own initialisation.
 */
#include "lifedata_engine/life_options.h"
#include "lifedata_engine/yReliability.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Reference text shared by many methods of the class.
const std::vector<std::string> kDistributions = {
    "Weibull",    "Smallest Extreme Value", "Exponential", "Normal", "Lognormal", "Logistic",
    "Loglogistic"};
// The four stress relationships, in the order ModelNames pairs them with each distribution and in
// which accf's Texts lists them. ALTOutput's accf doc gives their formulas in the same order: x =
// s, 11604.83 / (s + 273.16), 1 / (s + 273.16), ln s. A relationship added here adds seven Para_ML
// model names and one accf text, but no formula in that doc.
const std::vector<std::string> kRelationships = {"Linear", "Arrhenius", "Inverse Temp",
                                                 "Ln(Power)"};

// The model names the maximum-likelihood fit takes: a distribution, the
// interval masses, a distribution with a stress relationship, or a
// distribution with covariates.
std::vector<std::string> ModelNames() {
  // Starts from a copy of the seven plain distribution names, so they lead the list in
  // kDistributions order and kDistributions itself is left unchanged.
  std::vector<std::string> names = kDistributions;
  // The interval-mass model is a single name with no distribution attached, placed right after the
  // plain names.
  names.push_back("ArbTurnbull");
  // Distribution is the outer loop and relationship the inner, with "|" between them. The names
  // run "Weibull|Linear", "Weibull|Arrhenius", "Weibull|Inverse Temp", "Weibull|Ln(Power)", then
  // the four for "Smallest Extreme Value", and so on, ending "Loglogistic|Ln(Power)": 7 x 4 = 28
  // names.
  for (const std::string& d : kDistributions)
    for (const std::string& r : kRelationships)
      names.push_back(d + "|" + r);
  // The regression names join "LDR" straight to the distribution with no separator, so a name with
  // spaces stays spaced: "LDRWeibull", "LDRSmallest Extreme Value", "LDRLoglogistic".
  for (const std::string& d : kDistributions)
    names.push_back("LDR" + d);
  // 7 plain + 1 interval-mass + 28 accelerated + 7 regression = 43 names. The list is built once,
  // when `registered` is initialised, and passed to Para_ML's dist with TextMatch::Exact. A text
  // outside these 43 is covered by that parameter's Empty note ("the call fails"), not by a
  // fallback.
  return names;
}

// Cell layout of the parameter vector P, shared by ParaAnalysis and Para_LS. For Exponential only
// cell 1 carries a value. Lognormal and Loglogistic give their location and scale on the ln t
// scale, not in time units.
const char* const kParaLayout =
    "Weibull: 1 scale, 2 shape; Exponential: 1 mean only; Smallest Extreme Value, Normal, "
    "Logistic: 1 location, 2 scale; Lognormal, Loglogistic: 1 location and 2 scale of ln t";
// Text of cell 9 of every 13-cell fit summary (see kSummaryCells). Worked number for the censored
// tail term m (1 - c)^2 ln(1E12), with ln(1E12) about 27.63: m = 16 plotted points whose last
// plotting position is c = 0.5 add 16 x 0.25 x 27.63, about 110.5. That alone sits inside the
// 50-to-150 range quoted, which is why the text ranks fits of the same rows instead of testing one
// fit. ALTOutput's idvl and modelf docs point to this cell by its number 9.
const char* const kAndersonDarlingCell =
    "Anderson-Darling statistic of the fit against the plotting positions: m times the "
    "integral of (Fp - F)^2 / (F (1 - F)) over the fitted F from 0 to 1 - 1E-12, m plotted "
    "points, Fp the plotting position of the last point whose fitted F lies below F (where a "
    "point's fitted F reaches 1 - 1E-12 or rounds to 0 or 1, as for a far outlier, the same "
    "integral with ln F and ln(1 - F) from the distribution's tails, so a farther outlier "
    "scores higher; 1E+99 beyond a double). With right-censored units the last plotting "
    "position c stays below 1, and the segment from the last point to 1 - 1E-12 adds about "
    "m (1 - c)^2 ln(1E12): a good fit to censored rows often reads 50 to 150 (149.01 for the "
    "Exponential fit of 16 failures among 40 units), so the statistic ranks fits of the same "
    "rows and is no test of fit by itself";
// The cells in positional order. Summary13 copies them by std::begin/std::end, so the cell count
// follows this array: 13 entries now. Summary13's Missing text ("cells 3 to 6 and 9") and the
// "cell 9" references in ALTOutput name cells by position. Inserting or reordering an entry here
// would make those texts point at the wrong cells. Cells 7 and 8 count units under every plotting
// method except "Turnbull", and cells 10 to 13 only under "Turnbull", so each run fills one group
// and leaves the other at 0.
const char* const kSummaryCells[] = {
    "First parameter as passed (Weibull scale, Exponential mean, location)",
    "Second parameter as passed (Weibull shape, scale; Exponential: the mean again)",
    "Mean (mean time to failure)",
    "Standard deviation",
    "Median",
    "Interquartile range (75th minus 25th percentile)",
    "Failures: units with an end time (0 with \"Turnbull\")",
    "Right-censored units (0 with \"Turnbull\")",
    kAndersonDarlingCell,
    "Exact failures (\"Turnbull\" only, else 0)",
    "Right-censored units (\"Turnbull\" only, else 0)",
    "Interval-censored units (\"Turnbull\" only, else 0)",
    "Left-censored units (\"Turnbull\" only, else 0)"};
// Row layout of every 15 x 5 plot-line array built by PlotHVLU. The 15 probabilities here are the
// same points that kCurve15 and ALTOutput's "15 per level" and "15 per row of modelf" docs count.
// A change to this list must keep those counts in step.
const char* const kPlotRows =
    "15 rows, one per probability 0.001, 0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, "
    "0.9, 0.95, 0.99, 0.999";
// Column layout of the same plot-line arrays. Column 1 repeats the probability and column 2 is its
// linearised ordinate. Columns 3 and 4 bound the time at that probability, and column 5 is the
// fitted time.
const char* const kPlotCols =
    "1 probability p, 2 plot ordinate (p on the linearised probability scale), 3 lower "
    "confidence bound of the time at p, 4 upper bound, 5 fitted time at p";
// Four-column estimate layout shared by PM, PMM and ParaEst in ParaAnalysis, PercMTTF and EstPara.
const char* const kBoundCols = "1 estimate, 2 standard error, 3 lower bound, 4 upper bound";
// Layout of every one-dimensional curve built by Curve: one cell per probability of kPlotRows, so
// 15 cells.
const char* const kCurve15 = "15 cells, one per probability of the probability-plot rows";
// When the fits of ParaAnalysis, ALTOutput and LDROutput have no estimate;
// `predictor` names the analysis's predictors (empty: none).
std::string ExistenceRule(const std::string& predictor) {
  // An empty predictor text selects the plain wording of conditions (a) and (b) and drops the
  // predictor sentence of (c). ParaAnalysis passes "", ALTOutput "x(stress)" and LDROutput "the XA
  // columns".
  const bool plain = predictor.empty();
  // Condition (a), an unbounded coefficient. Without predictors it reduces to every unit running
  // or every unit left-censored. With predictors the text splices the caller's predictor name
  // between "the constant and " and " together", so the argument must read as a noun phrase; for
  // ALTOutput the text reads "the constant and x(stress) together".
  std::string a =
      plain ? "every unit running, or every unit left-censored"
            : "a direction of the location's coefficients (the constant and " + predictor +
                  " together) that raises the location of every running row or leaves it, "
                  "lowers that of every left-censored row or leaves it, leaves that of every "
                  "exact and interval row, and moves at least one row (every unit running or "
                  "every unit left-censored; a group whose units are all running; failures "
                  "before an inspection on one side of a value, units running on the other). "
                  "It is decided exactly: one column at a time (alone or with the constant) by "
                  "its values, and with two or more columns free, unless the exact and interval "
                  "rows alone fix the coefficients, by a linear program over all of them (a row "
                  "may miss its side by 1e-9 of the direction's mean move of the running and "
                  "left-censored rows)";
  // Condition (b), the scale shrinking to 0 because one location satisfies every row's set. The
  // plain form speaks of one value and the predictor form of one location of the constant and the
  // predictors. Unlike (a), the predictor text is not spliced in here; only the choice between the
  // two wordings depends on it.
  std::string b =
      plain ? "one value lies in every row's set (all rows inside one interval, one inspection "
              "time, all exact rows at one time with the censored rows consistent)"
            : "one location (a value of the constant and the predictors) lies inside every "
              "row's set (all rows inside one interval, one inspection time, exact rows on one "
              "line or plane with the censored rows consistent with it, a plane through every "
              "interval); decided exactly for the constant with at most one predictor of up to "
              "100 distinct values, by the least-squares location of the exact rows where they "
              "fix it, and otherwise by a linear program on the ends less their least-squares "
              "plane; \"on\" and \"inside\" allow only the rounding of the data (each end "
              "within 256 units in the last place of its own size, or of the largest term of "
              "its row's location, on a log-time scale of at least 1), so rows "
              "scattered about a line are fitted however large the times; data a linear program "
              "does not settle within its pivot limit are fitted";
  // The result starts with a space so it can follow directly after a summary's closing period;
  // kUnreadableRow, appended after it, also starts with a space. The plain arm of the condition
  // (c) ternary is std::string() rather than "", so both arms have type std::string and the +
  // chain that follows concatenates strings, not pointers. Conditions (a) and (b) enter through
  // the two locals, while the free-predictor half of (c) appears only when a predictor name was
  // given.
  return " Where the likelihood has no maximum the analysis shows \"Cannot Find solution\" at "
         "once, without a fit. It reads the rows of positive weight on the model's time scale y "
         "(ln t for Weibull, Exponential, Lognormal, Loglogistic; t otherwise): an exact row "
         "allows y one value, a running unit [start, inf), a left-censored unit (-inf, end] (a "
         "log-time row (0, end] too), an interval [start, end]; held values shift the ends by "
         "their part of the location. There is no estimate when (a) a coefficient can grow "
         "without bound: " +
         a + "; (b) with the shape or scale free, the scale can shrink to 0: " + b +
         "; (c) with the shape or scale free and no exact or interval row, the supremum lies "
         "at an infinite scale: with the location's constant the only free coefficient, when "
         "the left-censored rows' weighted mean end is at or below the running rows' weighted "
         "mean start (with the location held: (1 - F(0)) times the weighted sum of the ends "
         "at or below F(0) times that of the starts, both less the location, F the standard "
         "distribution function)" +
         (plain ? std::string()
                : "; with free predictors, when at the maximum g of the likelihood of an "
                  "infinite scale (a binary response: F(-x'g) for a failed row, 1 - F(-x'g) "
                  "for a running one) the log-likelihood does not rise towards a finite scale "
                  "(the weighted sum of end * f/F over the failed rows less that of start * "
                  "f/(1 - F) over the running rows at or below 0; where Newton's method does "
                  "not reach that maximum the data are fitted)") +
         ". A held shape or scale, and the Exponential, leave (a) only, so their "
         "fits on interval or current-status data are estimated. Other data are fitted; a fit "
         "whose information matrix is not positive definite over the free parameters is a "
         "failed attempt.";
}

// The warning of ParaAnalysis, ALTOutput and LDROutput about the caller's rows.
const char* const kUnreadableRow =
    " A warning names the first row the model cannot read: its end before its start (a "
    "running unit coded with the end 0 among them), a time below 0, or on a log scale a "
    "failure at or before time 0 (for the plain Weibull fit also a unit running at 0). "
    "Another names the first row with neither start nor end (both 1E+99): like every row "
    "whose start equals its end it is read as an exact failure, at time 1E+99.";

// Column layout of ParaAnalysis's and CalTimes's SurvTable: one row per requested time, its
// survival probability and two bounds.
const char* const kTableCols =
    "1 time, 2 survival probability, 3 lower confidence bound, 4 upper confidence bound";

// The statement of an array a request must give, with what [] does where
// it is known ("" where the method's outcome depends on the rest).
std::string NeededRows(const char* per_start, const char* none) {
  // The first operand is wrapped in std::string because `"literal" + per_start` would add two
  // const char pointers and not compile. per_start is "" for the start array itself and ", one
  // entry per start" for arrays whose rows must match it.
  std::string s = std::string("not given: required") + per_start;
  // Only a non-empty `none` adds the behaviour of []; "" means the outcome depends on the rest of
  // the call, so nothing is claimed. `none` is dereferenced and must not be null; every caller
  // passes a literal, and the factories default it to "".
  if (*none != '\0') s += std::string("; []: ") + none;
  // Example: NeededRows(", one entry per start", "fails with 9") returns "not given: required, one
  // entry per start; []: fails with 9". NeededRows("", "") returns just "not given: required".
  return s;
}
// Spec of a required row-start array. It passes "" as per_start because the start array fixes the
// row count the other arrays are measured against. NonParaR, HandleOverlap, Para_LS and CalPara
// chain .InOut() or a second .Doc on the returned P to fit their own use. Those methods state in
// their summaries that they sort or replace the rows in place.
P Start(const char* name, const char* none = "") {
  return P(name)
      .Doc(
          "Start of each life-data row: the failure time (exact), the time the unit was "
          "still running (right-censored), the start of the interval; 1E+99 for a "
          "left-censored row")
      .Empty(NeededRows("", none))
      .Required();
}
// Spec of the required row-end array. Its Empty text adds ", one entry per start", since its rows
// pair with the start array's. The Doc gives the two sentinels: end equal to start marks an exact
// failure, and 1E+99 marks a right-censored unit.
P End(const char* name, const char* none = "") {
  return P(name)
      .Doc(
          "End of each row: equal to the start for an exact failure, 1E+99 for a "
          "right-censored unit, the end of the interval otherwise")
      .Empty(NeededRows(", one entry per start", none))
      .Required();
}
// Spec of the required row-weight array, with the same per-start wording as End. ParaAnalysis,
// ALTOutput and LDROutput chain their own Doc onto it to describe how their fits count the
// weights. NonParaA builds its FA without this factory because its empty case needs positive
// entries.
P Freq(const char* name, const char* none = "") {
  return P(name)
      .Doc("Number of units each row stands for (fractions accepted)")
      .Empty(NeededRows(", one entry per start", none))
      .Required();
}
// unknown: what another text (or "") does; fallback: the call still succeeds.
P Dist(const char* name, const std::string& unknown, bool fallback = true) {
  // The name list is kDistributions itself, so a distribution added there appears here and,
  // through ModelNames, in Para_ML's model names too.
  P p = P(name).Doc("The life distribution").Texts(kDistributions);
  // P's builder calls return the spec, so it is reassigned. Skipping FallsBack leaves only the
  // Empty note below to describe an unknown text.
  if (fallback) p = p.FallsBack(unknown);
  // The Empty note is set on both paths, with the "another text: " prefix, so even a non-fallback
  // parameter documents what an unknown name does.
  return p.Empty("another text: " + unknown);
}
// Spec of the plotting-position method, matched exactly against five names. Any other text falls
// back to all-zero positions, so no least-squares line is fitted. For P in ParaAnalysis this ends
// in a 1E+99 estimate when "Least squares" is chosen.
P PMtd(const char* name) {
  return P(name)
      .Doc("Plotting positions of the probability plot and its least-squares line")
      .Texts({"Median rank", "Kaplan-Meier", "Modified Kaplan-Meier", "Herd-Johnson", "Turnbull"},
             TextMatch::Exact)
      .FallsBack("every position is 0, so there is no least-squares line")
      .Empty("another text: every position 0, so no least-squares line");
}
// Spec of the choice between least-squares and maximum-likelihood estimates, with maximum
// likelihood as the fallback. OrEmpty and MayLeaveOut let the argument be empty or missing. Per
// its Empty text only "Least squares" selects the least-squares branch. ParaAnalysis, ALTOutput
// and LDROutput each pass a doc saying which of their fits it steers.
P Estimate(const char* name, const char* doc) {
  return P(name)
      .Doc(doc)
      .Texts({"Least squares", "Maximum likelihood"})
      .FallsBack("maximum likelihood")
      .OrEmpty()
      .Empty("maximum likelihood (any text but \"Least squares\")")
      .MayLeaveOut();
}
// What the fits do with a level outside (0, 1): between -1 and 0 the
// quantile of the level without its sign comes out negative.
const char* const kBoundsOutside =
    "between -1 and 0: the bounds of the level without its sign, lower and upper swapped; any "
    "other: the bounds equal the estimates";
// ParaAnalysis's variant of kBoundsOutside. It adds that SurvTable's bounds keep their order for a
// level between -1 and 0, while the other tables swap theirs.
const char* const kParaAnalysisOutside =
    "between -1 and 0: the bounds of the level without its sign, lower and upper swapped "
    "(those of SurvTable in order); any other: the bounds equal the estimates";
// CalTimes's variant: for a level between -1 and 0 its bounds are not said to swap, unlike
// kBoundsOutside used by PercMTTF and EstPara.
const char* const kUnorderedBoundsOutside =
    "between -1 and 0: the bounds of the level without its sign; any other: the bounds equal "
    "the estimates";
// ProbPlot's text: a single band (PlotHVLU columns 3 and 4). Outside (-1, 1) it collapses onto the
// fitted line in column 5.
const char* const kBandOutside =
    "between -1 and 0: the band of the level without its sign, lower and upper swapped; any "
    "other: the band has no width: both bounds equal the fitted line";
// Shared by NonParaR and NonParaA, the only methods here whose level can fail the call: 0 returns
// point bounds, (-1, 0) swaps and unclamps them, and any level at or beyond plus or minus 1 fails
// with 1004. Example: -0.9 gives the 0.9 bounds swapped, not limited to [0, 1].
const char* const kNonParaOutside =
    "0: both bounds equal the estimate; between -1 and 0: the bounds of the level without its "
    "sign, lower and upper swapped (no longer held within 0 and 1); -1 or less, or 1 or more: "
    "fails with 1004";
// Plural form shared by ParaAnalysisPlot and SurvFailPlot, which return several bounded curves at
// once. Outside (-1, 1) every band equals its fitted curve.
const char* const kBandsOutside =
    "between -1 and 0: the bands of the level without its sign, lower and upper swapped; any "
    "other: the bands equal the fitted curves";

// Spec of a confidence level with no value of its own, so the caller must pass one (Empty:
// "required"). Fraction(0.95) marks it as a fraction, and each caller attaches the Outside text
// for its method. Used by PercMTTF, ProbPlot, SurvFailPlot, EstPara, CalTimes, NonParaR, NonParaA,
// ALTOutput and LDROutput.
P Level(const char* name) {
  return P(name)
      .Doc("Confidence level of the bounds")
      .Unit("fraction (0.95)")
      .Empty("required")
      .Fraction(0.95);
}
// Like Level, but the P constructor's 0.95 gives the parameter a value when it is left empty
// (Empty: "takes 0.95"). Only ParaAnalysisPlot and ParaAnalysis use this form.
P Level95(const char* name) {
  return P(name, 0.95)
      .Fraction(0.95)
      .Doc("Confidence level of the bounds")
      .Unit("fraction (0.95)")
      .Empty("takes 0.95");
}
// Doc-only spec of the first fitted parameter, with no Empty or Required call. Its meaning changes
// with the distribution, as kParaLayout's cell 1 does.
P Para1(const char* name) {
  return P(name).Doc(
      "First parameter of the fitted distribution: Weibull scale, Exponential mean, location for "
      "the others (of ln t for Lognormal and Loglogistic)");
}
// Doc-only spec of the second fitted parameter. It is not read for Exponential, which kParaLayout
// gives only a mean in cell 1.
P Para2(const char* name) {
  return P(name).Doc(
      "Second parameter: Weibull shape, scale for the others (of ln t for Lognormal and "
      "Loglogistic); not used for Exponential");
}
// Spec of a variance or covariance input whose 1E+99 marks a value not available.
// ParaAnalysisPlot, PercMTTF, ProbPlot, EstPara and CalTimes build theirs here. SurvFailPlot
// declares its variances with bare P(...).Doc, so they carry no 1E+99 note.
P Var(const char* name, const char* what) {
  return P(name).Doc(what).Empty("1E+99: not available");
}
// Output spec of a 15 x 5 plot-line array (kPlotRows by kPlotCols), with 1E+99 in cells not
// written. ParaAnalysisPlot and ProbPlot use it for the fitted distribution's line, and ALTOutput
// and LDROutput for their two residual fits.
P PlotHVLU(const char* name, const char* doc) {
  return P(name).Out().Rank(2).Doc(doc).Rows(kPlotRows).Cols(kPlotCols).Missing("1E+99");
}
// Output spec of a one-dimensional curve of 15 cells, one per kPlotRows probability, with 1E+99 in
// cells not written. Survival, failure, hazard and density curves of ParaAnalysisPlot,
// SurvFailPlot and HarzPDFPlot share it.
P Curve(const char* name, const char* doc) {
  return P(name).Out().Doc(doc).Layout(kCurve15).Missing("1E+99");
}
// Spec of an on/off switch whose value is false when left empty. The doc is the caller's phrase
// plus the rule that only True (-1) enables the step. Example: Flag("BCalPara", "Fills Para")
// reads "Fills Para only when True (-1); 1 or any other value leaves it out". A caller passing 1
// as its usual true gets the step skipped.
P Flag(const char* name, const char* what) {
  return P(name, false)
      .Doc(std::string(what) + " only when True (-1); 1 or any other value leaves it out")
      .Empty("False");
}
// Output spec of a 13-cell fit summary (kSummaryCells, copied in order). The Missing note names
// cells 3 to 6 and 9 by position, so it depends on that order. ParaAnalysis's Para, CalPara's Para
// and the two residual summaries share it.
P Summary13(const char* name, const std::string& doc) {
  return P(name)
      .Out()
      .Doc(doc)
      .Cells(std::vector<std::string>(std::begin(kSummaryCells), std::end(kSummaryCells)))
      .Missing("1E+99 (cells 3 to 6 and 9 when not computable)");
}
// The fit summaries of the two residual sets of the accelerated and the
// regression analyses: how each kind of row enters them.
const std::string kResidualRows =
    "; a right-censored or left-censored row stays censored so at the residuals of its known "
    "end, an exact or interval row is an exact row at the residuals of its start";
P StdResiduals() {
  return Summary13("SResitable",
                   "Fit summary of the standardized residuals against the Smallest Extreme "
                   "Value distribution" +
                       kResidualRows);
}
// Fixed name CSResitable, the Cox-Snell counterpart of StdResiduals. Its doc adds the rule for a
// unit so far out that 1 - F evaluates to 0, then the same kResidualRows tail.
P CoxSnellResiduals() {
  return Summary13("CSResitable",
                   "Fit summary of the Cox-Snell residuals -ln(1 - F) against the Exponential "
                   "distribution; a unit so far out that 1 - F evaluates to 0 takes -ln S from "
                   "the log tail" +
                       kResidualRows);
}
// Output spec of the plotted points of a probability plot: one cell per row with an end time, in
// time order. A left-censored row's cell stays 1E+99 except under "Turnbull". ParaAnalysis,
// Para_LS and the residual plots of ALTOutput and LDROutput use it in X/Y pairs that must be read
// together.
P PlotPoints(const char* name, const char* doc) {
  return P(name)
      .Out()
      .Doc(doc)
      .Layout("one cell per plotted row (rows with an end time), in time order")
      .Missing(
          "1E+99: the time of a left-censored row, except with \"Turnbull\" (which plots "
          "the rows' ends)");
}

const bool registered =
    ClassBuilder<yReliability>("yReliability", /*attaches=*/true)
        .Header("lifedata_engine/yReliability.h")
        .About(
            "Life-data (reliability) analysis of exact, right-, left- and interval-censored "
            "times: parametric fits of seven life distributions with percentile, survival "
            "and parameter tables and plot curves, nonparametric (product-limit and Turnbull) "
            "estimates, accelerated life tests and life-data regression.")
        .Method("ParaAnalysisPlot", &yReliability::ParaAnalysisPlot,
                {Dist("dist", "curves stay 1E+99"),
                 Para1("Para1"),
                 Para2("Para2"),
                 Var("var1", "Variance of Para1 (from ParaAnalysis)"),
                 Var("var2", "Variance of Para2"),
                 P("var3").Doc("Not used"),
                 Var("covar12", "Covariance of Para1 and Para2"),
                 P("covar13").Doc("Not used"),
                 P("covar23").Doc("Not used"),
                 PlotHVLU("PlotHVLU",
                          "Fitted line of the probability plot with its confidence band "
                          "(BProbPlot); the band stays 1E+99 when a variance is 1E+99"),
                 Curve("HarzX", "Times of the hazard curve (BHarzPDF)"),
                 Curve("HarzY", "Hazard at HarzX: density / (1 - p)"),
                 Curve("PDFX", "Times of the density curve (a copy of HarzX)"),
                 Curve("PDFY", "Probability density at PDFX"),
                 Curve("SurvX", "Times of the survival curve (BSurvFailPlot)"),
                 Curve("SurvY", "Survival probability 1 - p at SurvX"),
                 Curve("SurvYL", "Upper survival bound (the larger value)"),
                 Curve("SurvYU", "Lower survival bound (the smaller value)"),
                 Curve("FailX", "Times of the failure curve (a copy of SurvX)"),
                 Curve("FailY", "Failure probability p at FailX"),
                 Curve("FailYL", "Lower failure bound: 1 - SurvYL"),
                 Curve("FailYU", "Upper failure bound: 1 - SurvYU"),
                 Flag("BProbPlot", "Fills PlotHVLU"),
                 Flag("BSurvFailPlot", "Fills the eight survival and failure arrays"),
                 Flag("BHarzPDF", "Fills HarzX, HarzY, PDFX, PDFY"),
                 Level95("CLevel").Outside(kBandsOutside)})
        .Summary(
            "Plot curves of a fitted distribution: the probability-plot line and band, the "
            "survival and failure curves with bounds, the hazard and density curves; each "
            "set only when its flag is True, the arrays of the others are not touched.")
        .Method(
            "ParaAnalysis", &yReliability::ParaAnalysis,
            {Start("SA0"),
             End("EA0"),
             Freq("FA0").Doc("Number of units each row stands for (fractions accepted); every "
                             "FA0 0 leaves the fit no maximum: the message \"Cannot Find "
                             "solution\" and a warning naming FA0"),
             Dist("dist", "no fit, the message \"Cannot Find solution\" and a normal return"),
             PMtd("pMtd"),
             Estimate("estimate",
                      "Which estimates P reports; the variances are always those of the "
                      "maximum-likelihood fit"),
             P("Percent")
                 .Doc("Percents of the percentile table PM (10 = 10th percentile)")
                 .Unit("percent, between 0 and 100")
                 .Empty("not given or []: allowed unless BPercMTTF is True"),
             P("times")
                 .Doc("Times at which SurvTable gives the survival probability")
                 .Empty("not given or []: allowed unless BCalTimes is True"),
             P("P")
                 .Out()
                 .Doc("The reported parameter estimates")
                 .Layout(kParaLayout)
                 .Missing(
                     "1E+99 when \"Least squares\" finds no line (the call then fails with 11)"),
             P("PM")
                 .Rank(2)
                 .Out()
                 .Doc("Percentile table (BPercMTTF)")
                 .Rows("one per entry of Percent")
                 .Cols(kBoundCols)
                 .Missing("1E+99 (a percent of 100 or more, or not computable)"),
             P("PMS")
                 .Rank(2)
                 .Out()
                 .Doc("Labels of the rows of PM (BPercMTTF)")
                 .Rows("one per entry of Percent")
                 .Cols("1 the distribution name, 2 the percent as text"),
             P("PMM")
                 .Rank(2)
                 .Out()
                 .Doc("Characteristics of the fitted distribution (BPercMTTF)")
                 .Rows("1 mean (mean time to failure), 2 standard deviation, 3 median, 4 first "
                       "quartile, 5 third quartile, 6 interquartile range")
                 .Cols(kBoundCols)
                 .Missing("1E+99"),
             Summary13("Para", "Fit summary (BCalPara)"),
             P("corr")
                 .Out()
                 .Doc("Correlation of the probability-plot points")
                 .Missing("1E+99 for Exponential or when no line is fitted"),
             PlotPoints("PlotX", "Plotted failure times of the probability plot"),
             PlotPoints("PlotY", "Their plotting positions on the linearised probability scale"),
             P("ParaEst")
                 .Out()
                 .Rank(2)
                 .Doc("Parameter table (BEstPara)")
                 .Rows("1 first parameter, 2 second parameter (no row 2 for Exponential)")
                 .Cols(kBoundCols)
                 .Missing("1E+99"),
             P("SurvTable")
                 .Out()
                 .Rank(2)
                 .Doc("Survival table at the given times (BCalTimes)")
                 .Rows("one per entry of times")
                 .Cols(kTableCols)
                 .Missing("1E+99"),
             P("hold")
                 .InOut()
                 .Doc("Values at which to hold the parameters, in the order of P; 1E+99 leaves "
                      "one free; a held shape or scale is read at its size by both estimates "
                      "(one below 0 is held at its absolute value, with a warning naming the "
                      "entry; 0, -1E+99 (whose size is the mark of a free parameter) or a value "
                      "that is not finite fails with 5); comes back cut to the number of "
                      "parameters, its values as given")
                 .Empty("not given or []: fails with 9; it needs elements 1 and 2 (also for "
                        "Exponential)")
                 .Required(),
             P("var1")
                 .Out()
                 .Doc("Variance of the first parameter")
                 .Missing("0 when it is held; 1E+99 where a Weibull scale far from 1 puts it "
                          "beyond the range of a double (the scale squared times the variance "
                          "of its logarithm), with a warning, and the standard errors and bounds "
                          "that rest on it 1E+99 too"),
             P("var2")
                 .Out()
                 .Doc("Variance of the second parameter")
                 .Missing("0 when it is held, and for Exponential"),
             P("var3").Out().Doc("Not used by these models").Missing("1E+99 (0 for Exponential)"),
             P("covar12")
                 .Out()
                 .Doc("Covariance of the first and second parameter")
                 .Missing("0 when either is held, and for Exponential; 1E+99 where it lies "
                          "beyond the range of a double, as var1"),
             P("covar13")
                 .Out()
                 .Doc("Not used by these models")
                 .Missing("1E+99 (0 for Exponential)"),
             P("covar23")
                 .Out()
                 .Doc("Not used by these models")
                 .Missing("1E+99 (0 for Exponential)"),
             Flag("BPercMTTF", "Fills PM, PMS and PMM"),
             Flag("BCalPara", "Fills Para"),
             Flag("BEstPara", "Fills ParaEst"),
             Flag("BCalTimes", "Fills SurvTable"),
             Level95("CLevel").Outside(kParaAnalysisOutside)})
        .Summary(
            "Parametric analysis of life data: least-squares probability-plot fit, then "
            "the maximum-likelihood fit from it (ten attempts, then the message \"Cannot Find "
            "solution\" and a normal return; a parameter without a least-squares value starts "
            "from 2, and where that first attempt fails a Smallest Extreme Value, Normal, "
            "Logistic, Lognormal, Loglogistic or Weibull fit starts its second from the mean and "
            "standard deviation of the rows' times, on ln t for the last three (the Weibull's "
            "scale exp(mean), its shape 1 / standard deviation); where the first attempt from "
            "a least-squares line fails and that line lies more than 1000 spreads from the body "
            "of the rows, or its scale beyond 1000 times theirs either way, the second starts "
            "from their weighted median and 1.4826 times their median absolute deviation; with "
            "the scale or shape held and the start's terms not formed, the location starts at "
            "the end of the rows where they are formed and the likelihood is largest), the "
            "variances of "
            "the estimates and, by four flags, the percentile, summary, parameter and survival "
            "tables. Under \"Least squares\" a sample without least-squares estimates fails "
            "first (11). In the Weibull, Exponential, Lognormal and Loglogistic a time below 0 "
            "in any row ends the fit in the message at once (a lifetime below 0 has no meaning "
            "there), but for an Exponential failure, running unit or interval of weight 0, "
            "whose term is "
            "formed and removed as every weight-0 term is." +
            ExistenceRule("") + kUnreadableRow)
        .SameRows({"SA0", "EA0", "FA0"})
        .Method("Para_ML", &yReliability::Para_ML,
                {Start("SA"), End("EA"),
                 P("FA")
                     .AnyRank()
                     .Doc("Row weights for a distribution name (any finite values, fractional "
                          "and negative ones included: a weight multiplies its row's term); "
                          "the stress of each row for "
                          "\"<distribution>|<relationship>\"; the design matrix (column 1 "
                          "weight, column 2 ones, then predictors) for \"LDR<distribution>\" "
                          "(an FA of one dimension fails with 9, the hint saying so); "
                          "the frequencies for \"ArbTurnbull\"")
                     .Empty("not given: required, one entry (row) per start")
                     .Required(),
                 P("dist")
                     .Doc("The model: a distribution, \"ArbTurnbull\" (interval masses), a "
                          "distribution with a stress relationship, or \"LDR\" and a "
                          "distribution (regression on covariates)")
                     .Texts(ModelNames(), TextMatch::Exact)
                     .Empty("another text: the call fails"),
                 P("P")
                     .InOut()
                     .Doc("Start values in, estimates out; its length is the number of "
                          "parameters. Distribution: as ParaAnalysis; accelerated: 1 shape or "
                          "scale, 2 intercept, 3 slope; regression: 1 shape or scale, 2 "
                          "intercept, then one coefficient per predictor. A held place keeps "
                          "the value the caller passed there, not the held one (a shape or "
                          "scale as its absolute value)")
                     .Empty("not given: required")
                     .Required(),
                 P("MLO")
                     .Out()
                     .Doc("Fit summary")
                     .Cells({"Log-likelihood at the estimates", "Number of iterations"}),
                 P("FM")
                     .Out()
                     .Rank(2)
                     .Doc("Observed information matrix (its inverse is the covariance of the "
                          "estimates); a held parameter has a zero row and column and 1E-8 on "
                          "the diagonal. A plain Weibull fit at a scale far from 1 (current "
                          "status) writes a cell beyond the range of a double (the information "
                          "in the scale is that in its logarithm divided by the scale, once per "
                          "index 1) as 1E+99, with a warning giving the information in ln of "
                          "the scale and the shape")
                     .Rows("one per parameter, in the order of P")
                     .Cols("one per parameter, in the order of P"),
                 P("hold")
                     .Doc("Values at which to hold parameters, in the order of P; 1E+99 leaves "
                          "one free. A held shape or scale is read at its size (one below 0 is "
                          "held at its absolute value, every result as with that value, with a "
                          "warning naming the entry); 0, -1E+99 (whose size is the mark of a "
                          "free parameter), or a held value that is not finite, fails with 5; a "
                          "held location or coefficient may be any finite number. Every "
                          "parameter held fails with 11 (nothing is left to fit). A regression "
                          "name (\"LDR...\") holds no parameter: hold is not read, every "
                          "parameter is fitted, and an entry other than 1E+99 gets a warning "
                          "saying so. Never changed")
                     .Empty("not given: required, one entry per parameter")
                     .Required()})
        .Summary(
            "Maximum-likelihood fit of a life-data model from the start values in P; fails "
            "with the run-time error of the step that fails (no retry of its own). A "
            "regression with a negative row weight (a likelihood without bound) takes its "
            "first trial step no further than 1 / sqrt(rows) of its internal coordinates' "
            "unit, so that from a start at a local maximum it does not land beyond it. A start "
            "at which the differenced gradient is exactly 0 is returned as the fit (0 "
            "iterations) where the information matrix there is positive definite over the "
            "free parameters; elsewhere (every parameter held, all weights 0, a saddle) such "
            "a start fails with 11. An end point counts as reached only where its relative "
            "Newton step passes and is no step the rounding of the log-likelihood could hide "
            "(more than 1e-6 of the natural scales), and where the information matrix there "
            "is positive definite over the free parameters (a free parameter without "
            "curvature, such as a Weibull shape run down to about 0 on rows each inspected "
            "once, where the gradient is about 0 as well, is no maximum). Where it is not "
            "reached, a two-parameter "
            "fit of a plain distribution other than the Exponential is checked on its rows "
            "measured from it in units of its scale (where the unit and the rows' distance "
            "from 0 do not matter) and continued by Newton steps (where the minimiser itself "
            "fails, by the same steps from the start, and a Weibull fit with its shape b "
            "held from the Exponential's maximum on the times raised to b); a Smallest "
            "Extreme Value, Normal, Logistic, Lognormal or Loglogistic fit with its scale "
            "held, on exact and running rows, ends at the root of its score in the "
            "location, with the score's slope as its information, where its minimiser "
            "fails or the point reached "
            "lies more than 1e-4 standard errors from that root or its differenced "
            "information 1e-3 from that slope (rows far beyond the failures); an "
            "accelerated-life or "
            "regression fit is measured afresh at the point reached and continued (by "
            "Newton steps while they raise the log-likelihood), its information matrix "
            "differenced with steps of a tenth of each standard error where the "
            "log-likelihood's rounding swamps the usual steps, and is kept only where its "
            "Newton step moves no parameter by more than 1e-3 of its standard error, or "
            "where that step no longer raises the log-likelihood and would gain less than "
            "1e-6 or is within what the log-likelihood's rounding makes of it; an "
            "Exponential fit goes on to the root of its score in the rate (the closed form, "
            "total time over failures, where every row is exact or running). A fit that "
            "cannot reach the maximum that way fails with 5 rather than return a point short "
            "of it. On current-status rows (each unit known only to have failed before, or to "
            "run beyond, its one inspection) the end is judged against those rows' maximum, "
            "found on their binary-response form, where the log-likelihood is concave: an end "
            "more than 1e-3 of a standard error from it moves there and takes the information "
            "there; rows whose maximum does not beat the limit at an infinite scale (every "
            "row set's failed fraction its pooled one) by more than rounding, or where the "
            "failed fraction does not rise with the time, have no estimate and fail with 5 in "
            "every unit. A regression's end (Weibull, Smallest Extreme Value, Normal, Lognormal, "
            "Logistic or Loglogistic, on rows without intervals) is judged once more by the "
            "log-likelihood's derivatives in closed form: more than 1e-3 of a "
            "standard error from the maximum, it is carried there by Newton steps or fails "
            "with 5, and it takes the information in closed form where a differenced standard "
            "error is more than 1e-3 off it. Such a regression whose minimiser fails short of "
            "its maximum goes on by those Newton steps and answers only where they certify "
            "one (the matrix negative definite and the steps falling quadratically to the "
            "log-likelihood's rounding, where a likelihood rising towards a limit it never "
            "reaches gives steps that shrink by a constant factor); otherwise it fails with 5 "
            "and a hint.")
        .SameRows({"SA", "EA", "FA"})
        .Method(
            "Para_LS", &yReliability::Para_LS,
            {Start("SA").InOut(), End("EA").InOut(), Freq("FA").InOut(), PMtd("pMtd"),
             Dist("dist", "P stays 1E+99"),
             P("P")
                 .Out()
                 .Doc("Least-squares estimates")
                 .Layout(kParaLayout)
                 .Missing("1E+99 when fewer than two points are plotted or all plotted times are "
                          "equal"),
             P("corr")
                 .Out()
                 .Doc("Correlation of the plotted points")
                 .Missing("1E+99 for Exponential or when no line is fitted"),
             PlotPoints("PlotX", "Plotted failure times"),
             PlotPoints("PlotY", "Their plotting positions on the linearised scale"),
             P("holdslope")
                 .Doc("Value at which to hold the second parameter (Weibull shape, scale "
                      "otherwise), read at its size: one below 0 draws the line with its "
                      "absolute value; a scale of 0 draws the line through the mean of the "
                      "plotted points with slope 0 (P(2) is 0), a Weibull shape of 0 none (P "
                      "stays 1E+99), and so does -1E+99 (its size is the mark of a free one); "
                      "each with a warning; 1E+99 leaves it free; not read for Exponential")
                 .Empty("required: pass 1E+99 for a free fit")})
        .Summary(
            "Least-squares fit of a distribution to its probability plot; sorts SA, EA "
            "and FA in place (by SA, by EA with \"Turnbull\"). Never fails.")
        .SameRows({"SA", "EA", "FA"})
        .Method(
            "PercMTTF", &yReliability::PercMTTF,
            {Level("CLevel").Outside(kBoundsOutside), Dist("dist", "every cell stays 1E+99"),
             P("Percent")
                 .Doc("Percents of the percentile table (10 = 10th percentile)")
                 .Unit("percent, between 0 and 100")
                 .Empty("not given: required, at least one percent")
                 .Required(),
             Para1("Para1"), Para2("Para2"), Var("var1", "Variance of Para1 (1E+99 counts as 0)"),
             Var("var2", "Variance of Para2 (1E+99 counts as 0)"),
             Var("covar12", "Covariance of Para1 and Para2 (1E+99 counts as 0)"),
             P("PM")
                 .Rank(2)
                 .Out()
                 .Doc("Percentile table")
                 .Rows("one per entry of Percent")
                 .Cols(kBoundCols)
                 .Missing("1E+99 (a percent of 100 or more, or not computable)"),
             P("PMS")
                 .Rank(2)
                 .Out()
                 .Doc("Labels of the rows of PM")
                 .Rows("one per entry of Percent")
                 .Cols("1 the distribution name, 2 the percent as text")
                 .Missing("\"1E+99\" when dist is not recognised"),
             P("PMM")
                 .Rank(2)
                 .Out()
                 .Doc("Characteristics of the distribution")
                 .Rows("1 mean (mean time to failure), 2 standard deviation, 3 median, 4 "
                       "first quartile, 5 third quartile, 6 interquartile range")
                 .Cols(kBoundCols)
                 .Missing("1E+99")})
        .Summary(
            "Percentiles and characteristics (mean, standard deviation, median, quartiles) "
            "of a fitted distribution with delta-method standard errors and bounds. Never "
            "fails.")
        .Method("ProbPlot", &yReliability::ProbPlot,
                {Level("CLevel").Outside(kBandOutside), Para1("Para1"), Para2("Para2"),
                 Dist("dist",
                      "columns 2 to 5 "
                      "stay 1E+99"),
                 Var("var1", "Variance of Para1; 1E+99 leaves the band out"),
                 Var("var2", "Variance of Para2; 1E+99 leaves the band out"),
                 Var("covar12", "Covariance; 1E+99 leaves the band out"),
                 PlotHVLU("PlotHVLU", "Fitted line of the probability plot with its band")})
        .Summary(
            "Fitted line of a probability plot with its pointwise confidence band at 15 "
            "fixed probabilities. Never fails.")
        .Method("SurvFailPlot", &yReliability::SurvFailPlot,
                {Level("CLevel").Outside(kBandsOutside), Para1("Para1"), Para2("Para2"),
                 Dist("dist",
                      "every cell stays "
                      "1E+99"),
                 P("var1").Doc("Variance of Para1"), P("var2").Doc("Variance of Para2"),
                 P("covar12").Doc("Covariance of Para1 and Para2"),
                 Curve("SurvX", "Times of the survival curve"),
                 Curve("SurvY", "Survival probability 1 - p"),
                 Curve("SurvYL", "Upper survival bound (the larger value)"),
                 Curve("SurvYU", "Lower survival bound (the smaller value)"),
                 Curve("FailX", "Times of the failure curve (a copy of SurvX)"),
                 Curve("FailY", "Failure probability p"),
                 Curve("FailYL", "Lower failure bound: 1 - SurvYL"),
                 Curve("FailYU", "Upper failure bound: 1 - SurvYU")})
        .Summary(
            "Survival and failure curves of a fitted distribution with pointwise bounds, "
            "at the times of 15 fixed probabilities. Never fails.")
        .Method("HarzPDFPlot", &yReliability::HarzPDFPlot,
                {Para1("Para1"), Para2("Para2"), Dist("dist", "every cell stays 1E+99"),
                 Curve("HarzX", "Times of the hazard curve"),
                 Curve("HarzY", "Hazard: density / (1 - p)"),
                 Curve("PDFX", "Times of the density curve (a copy of HarzX)"),
                 Curve("PDFY", "Probability density")})
        .Summary(
            "Hazard and density curves of a fitted distribution at the times of 15 fixed "
            "probabilities. Never fails.")
        .Method("CalPara", &yReliability::CalPara,
                {Start("SA").InOut(), End("EA").InOut(), Freq("FA").InOut(), PMtd("pMtd"),
                 Dist("dist", "the characteristics and the Anderson-Darling statistic stay 1E+99"),
                 Para1("Para1"), Para2("Para2"), Summary13("Para", "Fit summary")})
        .Summary(
            "Summary of a fitted distribution on its data: parameters, mean, standard "
            "deviation, median, interquartile range, counts of the kinds of row and the "
            "Anderson-Darling statistic; sorts SA, EA and FA in place. Fails with 9 when EA "
            "or FA has fewer rows than SA, with 5 when FA holds a value that is no count; "
            "any other failure leaves its cells at their preset values.")
        .SameRows({"SA", "EA", "FA"})
        .Method("EstPara", &yReliability::EstPara,
                {Level("CLevel").Outside(kBoundsOutside), Para1("Para1"), Para2("Para2"),
                 Dist("dist",
                      "every cell stays "
                      "1E+99"),
                 Var("var1", "Variance of Para1"), Var("var2", "Variance of Para2"),
                 P("ParaEst")
                     .Rank(2)
                     .Out()
                     .Doc("Parameter table")
                     .Rows("1 first parameter, 2 second parameter (no row 2 for Exponential)")
                     .Cols(kBoundCols)
                     .Missing("1E+99")})
        .Summary(
            "Parameter table of a fitted distribution: estimate, standard error and "
            "bounds of each parameter. Never fails.")
        .Method("CalTimes", &yReliability::CalTimes,
                {Level("CLevel").Outside(kUnorderedBoundsOutside), Para1("Para1"), Para2("Para2"),
                 Dist("dist",
                      "every cell but "
                      "the time stays "
                      "1E+99"),
                 Var("var1", "Variance of Para1"), Var("var2", "Variance of Para2"),
                 Var("covar12", "Covariance of Para1 and Para2"),
                 P("times")
                     .Doc("Times at which to give the survival probability")
                     .Empty("not given: required")
                     .Required(),
                 P("SurvTable")
                     .Rank(2)
                     .Out()
                     .Doc("Survival table")
                     .Rows("one per entry of times")
                     .Cols(kTableCols)
                     .Missing("1E+99")})
        .Summary(
            "Survival probability of a fitted distribution at given times, with bounds. "
            "Never fails.")
        .Method(
            "NonParaR", &yReliability::NonParaR,
            {Start("SA", "fails with 9")
                 .InOut()
                 .Doc("Time of each row (failure or censoring); the rows are sorted by it in "
                      "place"),
             End("EA", "fails with 9")
                 .InOut()
                 .Doc("1E+99 marks a censored row (still running at SA); any "
                      "other value a failure at SA"),
             Freq("FA", "fails with 9").InOut(), Level("CLevel").Outside(kNonParaOutside),
             P("NonPR")
                 .Rank(2)
                 .Out()
                 .Doc("Product-limit (Kaplan-Meier) table")
                 .Rows("one per distinct failure time, ascending")
                 .Cols("1 time, 2 number at risk, 3 failures, 4 cumulative failure probability "
                       "F, 5 Greenwood standard error, 6 lower bound of F, 7 upper bound of F"),
             P("Harz")
                 .Out()
                 .Doc("Hazard per failure time")
                 .Layout("one cell per row of NonPR: 1 / (at risk - failures + 1)"),
             P("NonPara")
                 .Out()
                 .Doc("Summary")
                 .Cells({"Failures", "Censored units", "Mean life (area under the survival curve)",
                         "Standard error of the mean", "Lower bound of the mean",
                         "Upper bound of the mean", "Median", "First quartile", "Third quartile",
                         "Interquartile range"})
                 .Missing("1E+99 (cells 7 to 10) when the survival never falls to the quantile"),
             P("SurvPlotX")
                 .Out()
                 .Doc("Times of the survival step curve")
                 .Layout(
                     "2r + 1 points (r failure times): 0, then each failure time twice; one more "
                     "point at the largest time when it has no failure"),
             P("SurvPlotY")
                 .Out()
                 .Doc("Survival probability of the step curve")
                 .Layout("one per point of SurvPlotX"),
             P("SurvPlotL")
                 .Out()
                 .Doc("Upper survival bound (1 - lower bound of F)")
                 .Layout("one per point of SurvPlotX"),
             P("SurvPlotU")
                 .Out()
                 .Doc("Lower survival bound (1 - upper bound of F)")
                 .Layout("one per point of SurvPlotX"),
             P("FailPlotX")
                 .Out()
                 .Doc("Times of the failure step curve (as SurvPlotX)")
                 .Layout("one per point of SurvPlotX"),
             P("FailPlotY")
                 .Out()
                 .Doc("Failure probability of the step curve")
                 .Layout("one per point of SurvPlotX"),
             P("FailPlotL")
                 .Out()
                 .Doc("Lower bound of the failure probability")
                 .Layout("one per point of SurvPlotX"),
             P("FailPlotU")
                 .Out()
                 .Doc("Upper bound of the failure probability")
                 .Layout("one per point of SurvPlotX"),
             P("HarzPlotX")
                 .Out()
                 .Doc("Times of the hazard step curve")
                 .Layout("2r + 1 points: 0, then each failure time twice"),
             P("HarzPlotY")
                 .Out()
                 .Doc("Hazard of the step curve")
                 .Layout("one per point of HarzPlotX")})
        .Summary(
            "Product-limit (Kaplan-Meier) analysis of exact and right-censored data with "
            "Greenwood bounds, the mean life, median and quartiles and step-plot curves; "
            "sorts SA, EA and FA in place. Fails with 9 when no row is a failure, with 11 "
            "when only one unit failed.")
        .SameRows({"SA", "EA", "FA"})
        .Method(
            "NonParaA", &yReliability::NonParaA,
            {Start("SA", "fails with 9"), End("EA", "fails with 9"),
             Freq("FA")
                 .Doc("Number of units each row stands for")
                 .Empty("not given or []: fails with 9; it needs one positive entry per start")
                 .Required(),
             Level("CLevel").Outside(kNonParaOutside),
             P("ProbSEFS")
                 .Rank(2)
                 .Out()
                 .Doc("Probability of each interval")
                 .Rows("one per row of the data, sorted by end time (right-censored rows last)")
                 .Cols("1 start, 2 end, 3 probability of the interval, 4 its standard error"),
             P("ProbESSLU")
                 .Rank(2)
                 .Out()
                 .Doc("Survival after each interval")
                 .Rows("one per interval but the last, in the order of ProbSEFS")
                 .Cols("1 end of the interval, 2 survival probability after it, 3 standard "
                       "error, 4 lower bound, 5 upper bound"),
             P("NPA")
                 .Out()
                 .Doc("Units of each kind of row")
                 .Cells({"Right-censored", "Interval-censored", "Left-censored", "Exact failures"}),
             P("hold").Doc("Not used: any value").Empty("not given or []: no effect"),
             P("TurnSurvX")
                 .Out()
                 .Doc("Times of the survival step curve")
                 .Layout(
                     "2(m - 1) + 1 points (m rows): 0, then the end of each interval but the last "
                     "twice"),
             P("TurnSurvY")
                 .Out()
                 .Doc("Survival probability of the step curve")
                 .Layout("one per point of TurnSurvX"),
             P("TurnSurvL").Out().Doc("Lower survival bound").Layout("one per point of TurnSurvX"),
             P("TurnSurvU").Out().Doc("Upper survival bound").Layout("one per point of TurnSurvX"),
             P("TurnFailX")
                 .Out()
                 .Doc("Times of the failure step curve (as TurnSurvX)")
                 .Layout("one per point of TurnSurvX"),
             P("TurnFailY")
                 .Out()
                 .Doc("Failure probability of the step curve")
                 .Layout("one per point of TurnSurvX"),
             P("TurnFailL")
                 .Out()
                 .Doc("1 - TurnSurvL (the upper failure bound)")
                 .Layout("one per point of TurnSurvX"),
             P("TurnFailU")
                 .Out()
                 .Doc("1 - TurnSurvU (the lower failure bound)")
                 .Layout("one per point of TurnSurvX")})
        .Summary(
            "Nonparametric (Turnbull) estimate for arbitrarily censored data, each row its "
            "own interval: interval probabilities, survival with bounds, counts of the "
            "kinds of row and step curves. Rows should not overlap (see HandleOverlap); "
            "fails with 9 for a single row.")
        .SameRows({"FA", "EA", "SA"})
        .Method("HandleOverlap", &yReliability::HandleOverlap,
                {Start("SA").InOut(), End("EA", "fails with 9").InOut(),
                 Freq("FA", "fails with 9").InOut()})
        .Summary(
            "Merges the rows whose intervals overlap into one row spanning their common "
            "part with their total frequency, placed last; the other rows keep their "
            "order. SA, EA and FA are replaced.")
        .SameRows({"SA", "EA", "FA"})
        .Method(
            "ALTOutput", &yReliability::ALTOutput,
            {Start("SA", "no fit, the message \"Cannot Find solution\""),
             End("EA", "fails with 9"),
             Freq("FA", "fails with 9")
                 .Doc("Number of units each row stands for, in every fit: a row's "
                      "log-likelihood term counts FA times, so FA 2 fits as the row given "
                      "twice. That holds for the separate fit of each stress level (idvl, "
                      "PlotHi to PlotLinei), the model fit (regtable, ptiletable, timestable, "
                      "modelf, LineXYm, RelA to RelACIU) and the two residual fits, whose rows "
                      "stand for their row's FA units (SResitable, CSResitable, PlotHVLU_RS, "
                      "PlotHVLU_RCS); the failures and running units of idvl, modelf and the "
                      "residual summaries add FA up. The plotting positions (PlotYi, the "
                      "residual plots' points) count rows, not units, except under "
                      "\"Turnbull\"; m of the Anderson-Darling statistics counts the plotted "
                      "points. Every FA 0 leaves nothing to fit: the call fails with 6 (the "
                      "Exponential: the message \"Cannot Find solution\"), its hint or a "
                      "warning naming FA"),
             P("AA")
                 .Doc("Stress of each row, in the caller's units (degrees Celsius for "
                      "\"Arrhenius\" and \"Inverse Temp\")")
                 .Empty("not given or []: fails with 9; it needs one entry per row")
                 .Required(),
             Level("CLevel").Outside(
                 "1 or more, or -1 or less: the separate fits of the stress levels still write "
                 "idvl and the level plots (PlotXi to PlotLinei, with PlotLi and PlotUi equal to "
                 "the fitted times), but none of the model's results: the message \"Cannot Find "
                 "solution\", and regtable, the tables and the residual and relation plots are "
                 "not written; 0: the bounds equal the estimates; between -1 and 0: the bounds "
                 "of the level without its sign, lower and upper swapped (those of timestable in "
                 "order)"),
             Dist("dist", "the call fails with 6 before any level is fitted",
                  /*fallback=*/false),
             PMtd("pMtd"),
             Estimate("estimate",
                      "Estimates of the separate fits of the stress levels and of the "
                      "residual fits; the model itself is always fitted by maximum likelihood"),
             P("accf")
                 .Doc("Stress relationship: location = b0 + b1 x with x = s, 11604.83 / (s + "
                      "273.16), 1 / (s + 273.16) or ln s")
                 .Texts(kRelationships)
                 .FallsBack(LifeOptions::kNoStressEffect)
                 .Empty(LifeOptions::kNoStressEffect),
             P("Percent")
                 .Doc("Percents of ptiletable (10 = 10th percentile)")
                 .Unit("percent, between 0 and 100")
                 .Empty("not given or []: with predictT given, ends in \"Cannot Find solution\" "
                        "(the fit is kept; ptiletable, timestable, modelf, the residual and "
                        "relation plots are not written)"),
             P("relpercent")
                 .Doc("Percents of the lines of the relation plot RelA")
                 .Unit("percent, between 0 and 100")
                 .Empty("not given or []: ends in \"Cannot Find solution\" (the fit runs once, and "
                        "the tables it reached stay written)"),
             P("predictT")
                 .Doc("New stress values for ptiletable, timestable and modelf")
                 .Empty("not given: no new stresses, ptiletable and timestable are not written; "
                        "[]: ends in \"Cannot Find solution\" (the fit runs once, and the tables "
                        "it reached stay written)"),
             P("times")
                 .Doc("Times of timestable")
                 .Empty("not given: timestable is not written; []: ends in \"Cannot Find "
                        "solution\" (the fit runs once, and the tables it reached stay written)"),
             P("hold")
                 .Doc("Values at which to hold (shape or scale, intercept b0, slope b1); 1E+99 "
                      "leaves one free. Entry 1 also holds the shape or scale of the separate "
                      "fits; a held shape or scale is read at its size (one below 0 is held at "
                      "its absolute value, every table as with that value, with a warning; 0 "
                      "or -1E+99 fails with 5; the Exponential's is 1 whatever entry 1 holds)")
                 .Empty("not given or []: fails with 9; it needs three entries")
                 .Required(),
             P("idvl")
                 .Rank(2)
                 .Out()
                 .Doc("Separate fit of each stress level")
                 .Rows("one per stress level, in order of first appearance in AA")
                 .Cols(
                     "1 stress, 2 first parameter (Weibull scale, Exponential mean, location), "
                     "3 second parameter (shape or scale; 0 for Exponential), 4 "
                     "Anderson-Darling statistic (cell 9 of the level's fit summary; a good fit "
                     "to censored rows often reads 50 to 150), 5 failures, 6 right-censored units "
                     "(units: the rows' FA added up)")
                 .Missing("1E+99 in columns 2 to 6 of a level whose fit failed"),
             P("regtable")
                 .Out()
                 .Rank(2)
                 .Doc("Coefficient table of the model. Every row's bounds are the coefficient "
                      "plus and minus z times its standard error (z the normal quantile of "
                      "(1 + CLevel) / 2), the shape or scale of row 1 included: its bounds are "
                      "not formed on the log scale (as LDROutput's regtable and ParaAnalysis "
                      "form a shape's or scale's), so its lower bound can fall below 0 (a "
                      "Weibull shape of 1.33 with standard error 0.70 gives 1.33 - 1.96 x 0.70 "
                      "= -0.042 at 0.95)")
                 .Rows("1 shape (Weibull) or scale (held at 1 for Exponential: no standard "
                       "error or bounds), 2 intercept b0, 3 slope b1")
                 .Cols("1 coefficient, 2 standard error, 3 Z, 4 p-value, 5 lower bound "
                       "(coefficient - z SE), 6 upper bound (coefficient + z SE)")
                 .Missing("1E+99: Z and p-value of row 1; columns 2 to 6 when the variance is "
                          "not positive"),
             P("modelf")
                 .Out()
                 .Rank(2)
                 .Doc("Model values at the stress levels and the new stresses")
                 .Rows("one per stress level (order of first appearance), then one per "
                       "predictT value")
                 .Cols("1 stress, 2 Weibull scale exp(mu) / Exponential mean exp(mu) / location "
                       "mu at that stress, 3 shape or scale (0 for Exponential), 4 "
                       "Anderson-Darling statistic of the level's rows at the model (as cell 9 "
                       "of a fit summary; a good fit to censored rows often reads 50 to 150), 5 "
                       "failures, 6 right-censored units (the rows' FA added up)")
                 .Missing("1E+99 in columns 4 to 6 of the predictT rows"),
             StdResiduals(),
             CoxSnellResiduals(),
             P("ptiletable")
                 .Out()
                 .Rank(2)
                 .Doc("Percentiles at the new stresses")
                 .Rows("for each predictT value in turn, one per entry of Percent")
                 .Cols("1 percent, 2 stress, 3 percentile, 4 standard error, 5 lower bound, 6 "
                       "upper bound")
                 .Missing("0"),
             P("timestable")
                 .Out()
                 .Rank(2)
                 .Doc("Survival probabilities at the new stresses")
                 .Rows("for each predictT value in turn, one per entry of times")
                 .Cols("1 time, 2 stress, 3 survival probability, 4 lower bound, 5 upper bound")
                 .Missing("0"),
             P("PlotXi")
                 .Rank(2)
                 .Out()
                 .Doc("Probability-plot points of the separate fits: times")
                 .Rows("1 the stress of the column's level, 2 the time")
                 .Cols("one per plotted point, level after level"),
             P("PlotYi")
                 .Rank(2)
                 .Out()
                 .Doc("Probability-plot points of the separate fits: plot ordinates")
                 .Rows("1 the stress of the column's level, 2 the ordinate")
                 .Cols("one per plotted point, level after level"),
             P("PlotHi")
                 .Rank(2)
                 .Out()
                 .Doc("Fitted lines of the separate fits: probabilities")
                 .Rows("1 the stress, 2 the probability")
                 .Cols("15 per level, level after level")
                 .Missing("1E+99"),
             P("PlotVi")
                 .Rank(2)
                 .Out()
                 .Doc("Fitted lines of the separate fits: plot ordinates")
                 .Rows("1 the stress, 2 the ordinate")
                 .Cols("15 per level, level after level")
                 .Missing("1E+99"),
             P("PlotLi")
                 .Rank(2)
                 .Out()
                 .Doc("Fitted lines of the separate fits: lower bounds of the time")
                 .Rows("1 the stress, 2 the lower bound")
                 .Cols("15 per level, level after level")
                 .Missing("1E+99"),
             P("PlotUi")
                 .Rank(2)
                 .Out()
                 .Doc("Fitted lines of the separate fits: upper bounds of the time")
                 .Rows("1 the stress, 2 the upper bound")
                 .Cols("15 per level, level after level")
                 .Missing("1E+99"),
             P("PlotLinei")
                 .Rank(2)
                 .Out()
                 .Doc("Fitted lines of the separate fits: fitted times")
                 .Rows("1 the stress, 2 the fitted time")
                 .Cols("15 per level, level after level")
                 .Missing("1E+99"),
             P("LineXYm")
                 .Out()
                 .Rank(2)
                 .Doc("Probability-plot lines of the model")
                 .Rows("1 stress, 2 plot ordinate, 3 fitted time")
                 .Cols("15 per row of modelf, in that order"),
             PlotPoints("PlotX_RS", "Probability-plot points of the standardized residuals"),
             PlotPoints("PlotY_RS", "Their plot ordinates"),
             PlotHVLU("PlotHVLU_RS", "Fitted line and band of the standardized residuals"),
             PlotPoints("PlotX_RCS", "Probability-plot points of the Cox-Snell residuals"),
             PlotPoints("PlotY_RCS", "Their plot ordinates"),
             PlotHVLU("PlotHVLU_RCS", "Fitted line and band of the Cox-Snell residuals"),
             P("RelX")
                 .Out()
                 .Doc("Stress levels of the relation plot")
                 .Layout("one per stress level, ascending"),
             P("RelA")
                 .Out()
                 .Rank(2)
                 .Doc("Percentile lines of the relation plot")
                 .Rows("one per RelX")
                 .Cols("one per entry of relpercent"),
             P("RelACIL")
                 .Out()
                 .Rank(2)
                 .Doc("Lower bounds of RelA")
                 .Rows("one per RelX")
                 .Cols("one per entry of relpercent"),
             P("RelACIU")
                 .Out()
                 .Rank(2)
                 .Doc("Upper bounds of RelA")
                 .Rows("one per RelX")
                 .Cols("one per entry of relpercent")})
        .Summary(
            "Accelerated life test: a separate fit per stress level, the model location = "
            "b0 + b1 x(stress) with one shape or scale fitted by maximum likelihood (ten "
            "attempts, then the message \"Cannot Find solution\" and a normal return; a "
            "table, residual analysis or plot that fails after the fit ends in that message "
            "without a refit, the fit's tables kept and a warning naming the step), its "
            "coefficient table, percentiles and survival at new stresses, residual plots "
            "and the relation plot. The rows count by FA in every fit (the levels', the "
            "model's and the residuals'); the predictor is x(stress). The "
            "separate fits come first and write idvl and the level plots whatever the model "
            "gives (under \"Least squares\" a level without least-squares estimates fails with "
            "11); a level whose own fit gives up shows its own \"Cannot Find solution\" and is "
            "named in a warning, as is a residual analysis that gives up beside a fitted model "
            "(a level at a Weibull scale far from 1 whose variance lies beyond a double answers "
            "at its maximum, its band 1E+99 with a warning). "
            "The shape or scale starts from the mean of the levels' own, or where no level has "
            "one (one inspection time per level) from the spread of all the rows' times. Then "
            "the test below, for the model." +
            ExistenceRule("x(stress)") + kUnreadableRow)
        .SameRows({"SA", "EA", "FA", "AA"})
        .Method(
            "LDROutput", &yReliability::LDROutput,
            {Start("SA", "fails with 5012")
                 .Doc("Start of each row, as for ParaAnalysis; must be positive"),
             End("EA", "fails with 9"),
             Freq("FA").Doc("Number of units each row stands for; used only by the pooled fit "
                            "that gives the start value of the shape or scale"),
             P("XA")
                 .Rank(2)
                 .Doc("Design matrix: column 1 the row weight, column 2 the constant 1, then "
                      "one column per predictor; a column that is a combination of the columns "
                      "before it (a predictor that is another plus a number, beside the "
                      "constant) fails with 5012, the hint naming the columns; column 1 all 0 "
                      "leaves the fit no maximum: the message \"Cannot Find solution\" and a "
                      "warning naming it")
                 .Empty("not given or []: fails with 9; it needs one row per start and at least "
                        "two columns")
                 .Required(),
             P("XALabel")
                 .Doc("Label of each XA column; entries 2 to the last name the rows of "
                      "regtable")
                 .Empty("not given or []: no fit (\"Cannot Find solution\"); it needs one entry "
                        "per XA column")
                 .Required(),
             Level("CLevel").Outside(
                 "1 or more, or -1 or less: the model is fitted, but its coefficient table "
                 "fails at the level (a warning names it): the message \"Cannot Find "
                 "solution\", and no result is written; 0: the bounds equal the estimates; "
                 "between -1 and 0: "
                 "the bounds of the level without its sign, lower and upper swapped (those of "
                 "timestable in order)"),
             Dist("Distribution", "no fit, \"Cannot Find solution\", the results are not written"),
             PMtd("pMtd"),
             Estimate("estimate",
                      "Estimates of the pooled start fit and of the residual fits; the "
                      "regression itself is always fitted by maximum likelihood"),
             P("Percent")
                 .Doc("Percents of ptiletable (10 = 10th percentile)")
                 .Unit("percent, between 0 and 100")
                 .Empty("not given: ptiletable is not written; []: ends in \"Cannot Find "
                        "solution\" (the fit runs once, and the tables it reached stay written)"),
             P("times")
                 .Doc("Times of timestable")
                 .Empty("not given: timestable is not written; []: ends in \"Cannot Find "
                        "solution\" (the fit runs once, and the tables it reached stay written)"),
             P("XAnew")
                 .Rank(2)
                 .Doc("New predictor settings, one per row, predictor columns only (column c "
                      "goes with XA column c + 2)")
                 .Empty("not given: ptiletable and timestable are not written; []: fails with 9"),
             P("hold")
                 .Doc("Held values for the pooled start fit and the residual fits, in the "
                      "order of the distribution's parameters; 1E+99 leaves one free; a held "
                      "shape or scale is read at its size (one below 0 is held at its absolute "
                      "value, every table as with that value, with a warning; 0 or -1E+99 fails "
                      "with 5). Entry 1 also holds the location of the standardized residuals' "
                      "fit and the mean of the Cox-Snell residuals' Exponential fit, which takes "
                      "it at its size (a held location below 0 included); a mean must be above "
                      "0, so a held location of 0 (or -1E+99) leaves SResitable, CSResitable and "
                      "the residual plots unwritten, with a warning saying so and \"Cannot Find "
                      "solution\" after the fitted model's tables; entry 2 the scale of the "
                      "standardized residuals' fit")
                 .Empty("not given or []: fails with 9; it needs at least two entries")
                 .Required(),
             P("regtable")
                 .Out()
                 .Rank(2)
                 .Doc("Coefficient table")
                 .Rows("1 shape (Weibull; 1 for Exponential) or scale, then one per XA column "
                       "from 2: intercept and predictor coefficients")
                 .Cols("1 coefficient, 2 standard error, 3 Z, 4 p-value, 5 lower bound, 6 "
                       "upper bound")
                 .Missing("1E+99: Z and p-value of row 1, and its upper bound where that lies "
                          "beyond the range of a double (a warning counts such cells)"),
             P("regtablelabel")
                 .Out()
                 .Doc("Labels of the rows of regtable")
                 .Layout(
                     "one per row of regtable: \"Shape\" (Weibull, Exponential) or \"Scale\", then "
                     "XALabel entries 2 onwards"),
             P("ptiletable")
                 .Out()
                 .Rank(2)
                 .Doc("Percentiles at the new settings")
                 .Rows("for each row of XAnew in turn, one per entry of Percent")
                 .Cols("1 percent, 2 percentile, 3 standard error, 4 lower bound, 5 upper "
                       "bound"),
             P("timestable")
                 .Out()
                 .Rank(2)
                 .Doc("Survival probabilities at the new settings")
                 .Rows("for each row of XAnew in turn, one per entry of times")
                 .Cols("1 time, 2 1E+99, 3 survival probability, 4 lower bound, 5 upper bound"),
             StdResiduals(),
             CoxSnellResiduals(),
             PlotPoints("PlotX_RS", "Probability-plot points of the standardized residuals"),
             PlotPoints("PlotY_RS", "Their plot ordinates"),
             PlotHVLU("PlotHVLU_RS", "Fitted line and band of the standardized residuals"),
             P("LineXY_RS").Out().Doc("Not written: comes back as passed").Layout("not written"),
             PlotPoints("PlotX_RCS", "Probability-plot points of the Cox-Snell residuals"),
             PlotPoints("PlotY_RCS", "Their plot ordinates"),
             PlotHVLU("PlotHVLU_RCS", "Fitted line and band of the Cox-Snell residuals"),
             P("LineXY_RCS").Out().Doc("Not written: comes back as passed").Layout("not written")})
        .Summary(
            "Life-data regression: the location depends linearly on the predictors in XA "
            "(maximum likelihood, ten attempts, then the message \"Cannot Find solution\" "
            "and a normal return; a table or residual analysis that fails after the fit ends "
            "in that message without a refit, the fit's tables kept and a warning naming the "
            "phase); coefficient table, percentiles and survival at new "
            "settings, and residual plots. The rows count by XA column 1; the columns 2 to m "
            "are the design (column 2 the constant). The shape or scale starts from the pooled "
            "fit of all the rows by FA (under maximum likelihood not run for data without an "
            "estimate, below: their one message comes at once), or where that fit gives up "
            "from the spread of the rows' "
            "times; beside a fitted model a warning says that the pooled fit's \"Cannot Find "
            "solution\" is its own, and names a residual analysis that gives up. Rows that "
            "are all running or found failed before their time (each unit inspected once) "
            "start instead from the maximum of their likelihood as a binary response in (1 / "
            "scale or shape, coefficients / scale), found by Newton's method from 0, rows of "
            "negative weight included (their likelihood is then not bounded: the fit starts "
            "from the local maximum that method reaches, and a fit that leaves it for the rise "
            "without bound ends in the message); where that maximum has a shape or "
            "1 / scale of 0 or below, or where with a negative weight it is not reached (the "
            "ascent, its steps damped where the curvature is not that of a maximum, runs off "
            "in 100 steps), the message is shown at once, without a fit." +
            ExistenceRule("the XA columns") + kUnreadableRow)
        .SameRows({"SA", "EA", "FA", "XA"})
        .Register();

}  // namespace
}  // namespace kovex
