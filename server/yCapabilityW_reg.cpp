/*
 * Registers yCapabilityW, capability of a Weibull-distributed characteristic, with the server
 * dispatch layer. CapabilityWeibullOutput fits the shape and scale and reports a 17-cell array.
 * CapWChartOutput draws the histogram and fitted curve, taking dshape and dscale from cells 6 and
 * 7 of that array, so the numbers method runs first. The chart's marker outputs come from
 * MarkerHeightsOut and MarkerLineOut, the same helpers the normal capability chart registration
 * uses, so both charts describe their LSL, USL and Target lines with one text.
 */
#include "server/capability_docs.h"
#include "server/dispatch.h"
#include "spc/yCapabilityW.h"

namespace kovex {
namespace {

// Tolerance places the reference percentiles at the normal points plus and minus Tolerance / 2
// sigma: 6 gives 0.135 % and 99.865 %, and 4 gives 2.275 % and 97.725 %. The Z values are
// Tolerance / 2 times the matching index, so with Tolerance 6 a PPU of 1.2 reads as Z.USL 3.6. The
// numbers method trims blanks from USL, LSL and Target. The chart method marks them BlanksGiven
// and treats only exactly "" as not given, so " " counts as given there. DisplayC, unlike
// DisplayP, has no OrEmpty or MayLeaveOut.
const bool registered =
    ClassBuilder<yCapabilityW>("yCapabilityW", /*attaches=*/true)
        .Header("spc/yCapabilityW.h")
        .About(
            "Capability of a Weibull-distributed characteristic (maximum-likelihood fit): "
            "percentile-based Pp/Ppk or Z values and the fractions out of specification; "
            "and the Weibull capability histogram.")
        .Method(
            "CapabilityWeibullOutput", &yCapabilityW::CapabilityWeibullOutput,
            {P("dy")
                 .Doc("The measurements, all positive")
                 .Empty("not given: fails with 9; []: fails with 5, as do fewer than two distinct "
                        "values")
                 .Required(),
             P("USL")
                 .Number()
                 .Doc("Upper specification limit; blanks trimmed")
                 .Empty("not given: the upper-side cells are 1E+99")
                 .MayLeaveOut(),
             P("LSL")
                 .Number()
                 .Below("USL")
                 .Doc("Lower specification limit, not below 0; blanks trimmed")
                 .Empty("not given: the lower-side cells are 1E+99")
                 .MayLeaveOut(),
             P("Target")
                 .Number()
                 .Doc("Target value, only reported in cell 2; blanks trimmed")
                 .Empty("not given: cell 2 is 1E+99")
                 .MayLeaveOut(),
             P("Tolerance")
                 .Number()
                 .BlanksGiven()
                 .Doc("Number of normal standard deviations spanned by the two reference "
                      "percentiles (6: the 0.135% and 99.865% points); not trimmed")
                 .Unit("sigma multiple")
                 .Positive("a positive sigma multiple (\"6\")")
                 .Outside("below 0: the two reference percentiles change places (the point "
                          "below the median stands for the upper one and the reverse): Pp, "
                          "PPU, PPL and Ppk change sign, each side measured against the other "
                          "side's spread, and Z.USL and Z.LSL, Tolerance / 2 x the index, keep "
                          "theirs")
                 .Empty("takes 6")
                 .MayLeaveOut(),
             P("HistShape")
                 .Number()
                 .Doc("Historical Weibull shape; the fit then holds the shape at it; blanks "
                      "trimmed")
                 .Positive("a positive shape")
                 .Empty("the shape is estimated")
                 .MayLeaveOut(),
             P("DisplayC")
                 .Doc("What cells 8 to 10 hold: the indices or the Z values")
                 .Texts({"Pp", "Z & Sigma"})
                 .FallsBack("cells 8 to 10 stay 0")
                 .Empty("cells 8 to 10 stay 0 (as for any text not listed)"),
             P("DisplayP")
                 .Doc("Unit of the fractions in cells 12 to 17: \"Parts per million\", any other "
                      "text percent")
                 .Texts({"Parts per million", "Percentage"})
                 .FallsBack("the fractions are in percent")
                 .OrEmpty()
                 .Empty("percent")
                 .MayLeaveOut(),
             P("Capability")
                 .Out()
                 .Doc("The results, 17 cells; the second meaning applies with DisplayC \"Z & "
                      "Sigma\" or with percent")
                 .Cells({"USL", "Target", "LSL", "Mean of the fitted Weibull",
                         "N, number of values", "Shape (beta) of the fit", "Scale (eta) of the fit",
                         "Pp (Z & Sigma: Z.Bench)", "PPU (Z & Sigma: Z.USL)",
                         "PPL (Z & Sigma: Z.LSL)", "Ppk", "Observed below LSL, PPM (or percent)",
                         "Observed above USL, PPM (or percent)",
                         "Observed total out of specification, PPM (or percent)",
                         "Expected below LSL, PPM (or percent)",
                         "Expected above USL, PPM (or percent)",
                         "Expected total, PPM (or percent)"})
                 .Missing("1E+99 where a limit it needs is not given, a total that is 0, or a "
                          "Z.Bench beyond reach; 0 for cells 8 to 10 with another DisplayC")})
        .Measures({"dy"})
        .Summary(
            "Weibull capability study: fits a two-parameter Weibull by maximum likelihood "
            "and gives percentile-based Pp, PPU, PPL, Ppk (or Z values), and the observed "
            "and expected fractions out of specification, in one 17-cell array.")
        .Method("CapWChartOutput", &yCapabilityW::CapWChartOutput,
                {P("dy").Required().Doc("The measurements"),
                 P("dshape")
                     .Doc("Weibull shape: Capability cell 6 of CapabilityWeibullOutput")
                     .Positive("a positive number")
                     .Outside("below 0: the curve is no density (its heights are negative)"),
                 P("dscale")
                     .Doc("Weibull scale: Capability cell 7 of CapabilityWeibullOutput")
                     .Positive("a positive number"),
                 P("LSL")
                     .Number()
                     .BlanksGiven()
                     .Below("USL")
                     .Doc("Lower specification limit")
                     .Empty("exactly \"\": not given")
                     .MayLeaveOut(),
                 P("USL")
                     .Number()
                     .BlanksGiven()
                     .Doc("Upper specification limit")
                     .Empty("exactly \"\": not given")
                     .MayLeaveOut(),
                 P("Target")
                     .Number()
                     .BlanksGiven()
                     .Doc("Target value")
                     .Empty("exactly \"\": not given")
                     .MayLeaveOut(),
                 P("PlotX").Out().Doc("Class midpoints of the histogram").Layout("1 to m classes"),
                 P("PlotY").Out().Doc("Number of measurements in each class").Layout("1 to m"),
                 P("PlotWeibull")
                     .Out()
                     .Doc("Expected number of measurements in each class under the fitted "
                          "Weibull")
                     .Layout("1 to m"),
                 MarkerHeightsOut(), MarkerLineOut("PlotLSLX", "LSL"),
                 MarkerLineOut("PlotUSLX", "USL"), MarkerLineOut("PlotTargetX", "Target")})
        .Measures({"dy"})
        .Summary(
            "Coordinates of the Weibull capability chart: a histogram covering the central "
            "99.73% of the fitted Weibull and the limits, the expected frequencies, and the "
            "marker lines. Pass the shape and scale that CapabilityWeibullOutput returned.")
        .Register();

}  // namespace
}  // namespace kovex
