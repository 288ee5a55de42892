/*
 * Registers yCapabilityP, Poisson capability for defects counted on units, with the server
 * dispatch layer. It has a numbers method and a chart-coordinates method over the same inputs: dy,
 * dxN, Target and HistMu. The constants above the builder carry wording shared by several
 * parameters; unlike the binomial registration, there is no constant for the layout of outputs
 * filled only when sizes differ. In the chart method, the defect-rate outputs and the Poisson plot
 * outputs are alternatives chosen by whether all sample sizes are equal, and PPlotLabel names the
 * one drawn.
 */
#include "server/dispatch.h"
#include "spc/yCapabilityP.h"

namespace kovex {
namespace {

// What an empty dy or dxN does: not given, or [] (no sample).
const char* const kDyEmpty =
    "not given: fails with 9; [] (no sample): fails with 6 when dxN is [] too, else with 9 "
    "(dy and dxN must have the same length)";
// Mirror of kDyEmpty: dxN = [] with dy = [4] fails with 9 on the length mismatch, while both []
// fails with 6.
const char* const kDxNEmpty =
    "not given: fails with 9; [] (no sample): fails with 6 when dy is [] too, else with 9 "
    "(dy and dxN must have the same length)";
// n is the number of samples. This layout also serves DRateY and DRateAve, whose Missing text
// makes them 1E+99 when all sizes are equal.
const char* const kPerSample = "1 to n, one cell per sample";
// k counts distinct defect counts, not samples: with equal sizes and dy = 1, 3, 1, 0, k = 3 and
// PPlotObs is 0, 1, 3.
const char* const kPlotOnly = "1 to k distinct counts when all sample sizes are equal, else 1 to n";

// DPU is defects over units, so a sample of 3 defects on 12 units has DPU 0.25, and totals of 10
// defects on 40 units give a mean DPU of 0.25. HistMu, unlike HistP in the binomial registration,
// has no Within range. It replaces only the mean DPU in cell 1, not the bounds in cells 2 and 3.
// The Poisson plot has observed and expected outputs but no separate index column.
const bool registered =
    ClassBuilder<yCapabilityP>("yCapabilityP", /*attaches=*/true)
        .Header("spc/yCapabilityP.h")
        .About(
            "Poisson capability, for defects counted on units: defects per unit (DPU) with "
            "95% bounds, and the coordinates of its charts.")
        .Method("CapabilityPOutput", &yCapabilityP::CapabilityPOutput,
                {P("dy").Doc("Number of defects in each sample").Empty(kDyEmpty).Required(),
                 P("dxN")
                     .Doc("Number of units inspected in each sample (same rows as dy)")
                     .Empty(kDxNEmpty)
                     .Required(),
                 P("Target")
                     .Number()
                     .Doc("Target DPU, only reported in cell 6; blanks trimmed")
                     .Empty("not given: cell 6 is 1E+99")
                     .MayLeaveOut(),
                 P("HistMu")
                     .Number()
                     .Doc("Historical DPU; replaces the estimate (not its bounds)")
                     .Unit("defects per unit")
                     .Empty("estimated as total defects / total units")
                     .MayLeaveOut(),
                 P("Capability")
                     .Out()
                     .Doc("The results, 6 cells")
                     .Cells({"Mean DPU", "Lower 95% bound of the DPU", "Upper 95% bound of the DPU",
                             "Smallest DPU of a sample", "Largest DPU of a sample", "Target"})
                     .Missing("1E+99: Target not given")})
        .Measures({"dy", "dxN"})
        .Summary(
            "Poisson capability: mean defects per unit with 95% chi-square bounds, and the "
            "smallest and largest DPU of a sample.")
        .SameRows({"dy", "dxN"})
        .Method(
            "CapabilityPPlotOutput", &yCapabilityP::CapabilityPPlotOutput,
            {P("dy").Doc("Number of defects in each sample").Empty(kDyEmpty).Required(),
             P("dxN")
                 .Doc("Number of units inspected in each sample (same rows as dy)")
                 .Empty(kDxNEmpty)
                 .Required(),
             P("Target")
                 .Number()
                 .Doc("Target DPU; blanks trimmed")
                 .Empty("not given")
                 .MayLeaveOut(),
             P("HistMu")
                 .Number()
                 .Doc("Historical DPU")
                 .Empty("estimated from the data")
                 .MayLeaveOut(),
             P("CumDPUX").Out().Doc("Sample number").Layout(kPerSample),
             P("CumDPUY").Out().Doc("Cumulative DPU up to each sample").Layout(kPerSample),
             P("CumDPUAve").Out().Doc("Mean DPU (every cell)").Layout(kPerSample),
             P("CumDPULSL").Out().Doc("Lower 95% bound of the DPU (every cell)").Layout(kPerSample),
             P("CumDPUUSL").Out().Doc("Upper 95% bound of the DPU (every cell)").Layout(kPerSample),
             P("DPU").Out().Doc("DPU of each sample").Layout(kPerSample),
             P("DRateX")
                 .Out()
                 .Doc("Defect-rate chart: units per sample, in sample order")
                 .Layout("one cell per sample; only when the sample sizes differ")
                 .Missing("1E+99 when all sizes are equal"),
             P("DRateY")
                 .Out()
                 .Doc("Defect-rate chart: DPU of each sample")
                 .Layout(kPerSample)
                 .Missing("1E+99 when all sizes are equal"),
             P("DRateAve")
                 .Out()
                 .Doc("Defect-rate chart: mean DPU (every cell)")
                 .Layout(kPerSample)
                 .Missing("1E+99 when all sizes are equal"),
             P("PPlotObs")
                 .Out()
                 .Doc("Poisson plot: the distinct defect counts, ascending")
                 .Layout(kPlotOnly)
                 .Missing("1E+99 when the sizes differ"),
             P("PPlotExp")
                 .Out()
                 .Doc("Poisson plot: expected count at each observed count's plotting position")
                 .Layout(kPlotOnly)
                 .Missing("1E+99 when the sizes differ, or where the search fails"),
             P("PPlotLabel")
                 .Out()
                 .Doc("Title and axis labels of the third chart")
                 .Cells({"Title: \"Defect Rate\" (sizes differ) or \"Poisson Plot\"",
                         "Y axis: \"DPU\" or \"Expected Defects\"",
                         "X axis: \"Sample\" or \"Observed Defects\""})})
        .Measures({"dy", "dxN"})
        .Summary(
            "Coordinates of the Poisson capability charts: cumulative DPU, DPU per sample, "
            "and the defect-rate chart (sample sizes differ) or the Poisson plot (all sizes "
            "equal).")
        .SameRows({"dy", "dxN"})
        .Register();

}  // namespace
}  // namespace kovex
