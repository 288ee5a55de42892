/*
 * Registers yCapabilityB, binomial capability for counts of defective items, with the server
 * dispatch layer: one method for the numbers and one for the chart coordinates. Both methods take
 * the same four inputs (dy, dxN, Target and HistP), and the text constants above the builder hold
 * wording repeated across their parameters. The chart method fills either the rate-of-defectives
 * outputs or the binomial plot outputs, depending on whether all sample sizes are equal, and the
 * other group is documented as 1E+99. BPlotLabel names the chart that was drawn.
 */
#include "server/dispatch.h"
#include "spc/yCapabilityB.h"

namespace kovex {
namespace {

// What an empty dy or dxN does: not given, or [] (no sample).
const char* const kDyEmpty =
    "not given: fails with 9; [] (no sample): fails with 6 when dxN is [] too, else with 9 "
    "(dy and dxN must have the same length)";
// Mirror of kDyEmpty with the two columns swapped: dxN = [] with dy = [3] differs in length and
// fails with 9, while both [] fails with 6.
const char* const kDxNEmpty =
    "not given: fails with 9; [] (no sample): fails with 6 when dy is [] too, else with 9 "
    "(dy and dxN must have the same length)";
// n is the number of samples, the common length of dy and dxN; this layout is shared by the six
// cumulative and per-sample outputs.
const char* const kPerSample = "1 to n, one cell per sample";
// Passed to Within(0, 1, ...) for HistP in both methods, so the fraction form is stated: 2 % is
// written 0.02, not 2.
const char* const kHistPRange = "a fraction between 0 and 1: 0.02 for 2 %";
// For RateX1, RateX2, RateYLSL and RateYUSL, which carry values only when the sample sizes differ
// and 1E+99 otherwise.
const char* const kRateOnly = "1 to n; only when the sample sizes differ";
// k counts distinct defective counts, not samples: with equal sizes and dy = 2, 0, 2, 1, k = 3,
// BPlotX is 1, 2, 3 and BPlotObs is 0, 1, 2.
const char* const kPlotOnly = "1 to k distinct counts when all sample sizes are equal, else 1 to n";

// The dy, dxN, Target and HistP entries are written out separately in each method rather than
// built by shared functions, and they differ slightly: only the first method's Target names cell
// 13, and only its HistP carries the Outside note for 0 or 1. In Capability, cells 4 to 6 and 7 to
// 9 restate cells 1 to 3 as percent and PPM. For example, p = 0.02 is 2 % and 20,000 PPM, with a
// process Z near 2.054, the normal quantile of 0.98.
const bool registered =
    ClassBuilder<yCapabilityB>("yCapabilityB", /*attaches=*/true)
        .Header("spc/yCapabilityB.h")
        .About(
            "Binomial capability, for defective items counted in samples: the proportion "
            "defective with exact 95% bounds, in percent and PPM, the process Z, and the "
            "coordinates of its charts.")
        .Method("CapabilityBOutput", &yCapabilityB::CapabilityBOutput,
                {P("dy").Doc("Number of defective items in each sample").Empty(kDyEmpty).Required(),
                 P("dxN")
                     .Doc("Number of items inspected in each sample (same rows as dy)")
                     .Empty(kDxNEmpty)
                     .Required(),
                 P("Target")
                     .Number()
                     .Doc("Target proportion defective, only reported in cell 13; blanks trimmed")
                     .Unit("fraction")
                     .Empty("not given: cell 13 is 1E+99")
                     .MayLeaveOut(),
                 P("HistP")
                     .Number()
                     .Doc("Historical proportion defective; replaces the estimate")
                     .Unit("fraction, 0 to 1")
                     .Within(0, 1, kHistPRange)
                     .Outside("0 or 1: the process Z (cell 10) is 1E+99")
                     .Empty("estimated as total defectives / total inspected")
                     .MayLeaveOut(),
                 P("Capability")
                     .Out()
                     .Doc("The results, 13 cells")
                     .Cells({"Proportion defective p", "Lower 95% bound of p",
                             "Upper 95% bound of p", "% defective", "Lower bound, %",
                             "Upper bound, %", "PPM defective", "Lower bound, PPM",
                             "Upper bound, PPM", "Process Z (normal quantile of 1 - p)",
                             "Lower bound of Z", "Upper bound of Z", "Target"})
                     .Missing("1E+99: a Z whose proportion is 0 or 1, or Target not given")})
        .Measures({"dy", "dxN"})
        .Summary(
            "Binomial capability: overall proportion defective with exact (Clopper-Pearson) "
            "95% bounds, as a fraction, percent and PPM, and the process Z.")
        .SameRows({"dy", "dxN"})
        .Method(
            "CapabilityBPlotOutput", &yCapabilityB::CapabilityBPlotOutput,
            {P("dy").Doc("Number of defective items in each sample").Empty(kDyEmpty).Required(),
             P("dxN")
                 .Doc("Number of items inspected in each sample (same rows as dy)")
                 .Empty(kDxNEmpty)
                 .Required(),
             P("Target")
                 .Number()
                 .Doc("Target proportion defective; blanks trimmed")
                 .Empty("not given")
                 .MayLeaveOut(),
             P("HistP")
                 .Number()
                 .Doc("Historical proportion defective")
                 .Unit("fraction, 0 to 1")
                 .Within(0, 1, kHistPRange)
                 .Empty("estimated from the data")
                 .MayLeaveOut(),
             P("CumPDefX").Out().Doc("Sample number").Layout(kPerSample),
             P("CumPDefY").Out().Doc("Cumulative % defective up to each sample").Layout(kPerSample),
             P("CumPDefAve").Out().Doc("Overall % defective (every cell)").Layout(kPerSample),
             P("CumPDefLSL")
                 .Out()
                 .Doc("Lower 95% bound of the % defective (every cell)")
                 .Layout(kPerSample),
             P("CumPDefUSL")
                 .Out()
                 .Doc("Upper 95% bound of the % defective (every cell)")
                 .Layout(kPerSample),
             P("PDef").Out().Doc("% defective of each sample").Layout(kPerSample),
             P("RateX1")
                 .Out()
                 .Doc("Rate chart: sample sizes in sample order (plot PDef against it)")
                 .Layout(kRateOnly)
                 .Missing("1E+99 when all sizes are equal"),
             P("RateX2")
                 .Out()
                 .Doc("Rate chart: sample sizes sorted ascending, for the limit lines")
                 .Layout(kRateOnly)
                 .Missing("1E+99 when all sizes are equal"),
             P("RateYLSL")
                 .Out()
                 .Doc("Rate chart: lower 95% limit (%) at each RateX2 size")
                 .Layout(kRateOnly)
                 .Missing("1E+99 when all sizes are equal"),
             P("RateYUSL")
                 .Out()
                 .Doc("Rate chart: upper 95% limit (%) at each RateX2 size")
                 .Layout(kRateOnly)
                 .Missing("1E+99 when all sizes are equal"),
             P("BPlotX")
                 .Out()
                 .Doc("Binomial plot: 1, 2, ..., k")
                 .Layout(kPlotOnly)
                 .Missing("1E+99 when the sizes differ"),
             P("BPlotObs")
                 .Out()
                 .Doc("Binomial plot: the distinct defective counts, ascending")
                 .Layout(kPlotOnly)
                 .Missing("1E+99 when the sizes differ"),
             P("BPlotExp")
                 .Out()
                 .Doc("Binomial plot: expected count at each observed count's plotting position")
                 .Layout(kPlotOnly)
                 .Missing("1E+99 when the sizes differ, or where the search fails"),
             P("BPlotLabel")
                 .Out()
                 .Doc("Title and axis labels of the third chart")
                 .Cells({"Title: \"Rate of Defectives\" (sizes differ) or \"Binomial Plot\"",
                         "Y axis: \"% Defectives\" or \"Expected Defectives\"",
                         "X axis: \"Sample Size\" or \"Observed Defectives\""})})
        .Measures({"dy", "dxN"})
        .Summary(
            "Coordinates of the binomial capability charts: cumulative % defective, % "
            "defective per sample, and the rate-of-defectives chart (sample sizes differ) or "
            "the binomial plot (all sizes equal).")
        .SameRows({"dy", "dxN"})
        .Register();

}  // namespace
}  // namespace kovex
