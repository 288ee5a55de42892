/*
 * Registers yCapability, the normal capability study, with the server dispatch layer.
 * CapabilityOutput fills a 27-cell result, and CapabilityChartoutput draws the histogram and
 * normal curves from the mean and SDs in it. A caller therefore runs CapabilityOutput first and
 * passes on its cells 4, 6 and 7 (26 and 27 with BW). The helper functions read the raw call
 * arguments for the NotReadWhen predicates, which decide whether estimate1 or estimate2 is read by
 * grouping dx into runs of equal consecutive labels. CapabilityFull names the exact signature
 * whose member pointer the registration takes.
 */
#include <vector>

#include "foundation/statistics.h"
#include "foundation/text.h"
#include "server/capability_docs.h"
#include "server/dispatch.h"
#include "spc/yCapability.h"

namespace kovex {
namespace {

// The commonest number of rows in a run of equal consecutive labels of dx,
// as the method counts its subgroups; 0 when dx cannot be read so.
double ModalSubgroupSize(const CallArgs& a) {
  // A null result means dx was not passed. That case and every shape check below give 0, which
  // neither predicate counts as individual values (== 1) nor as subgroups (> 1).
  const Variant* x = a.Find("dx");
  // Only a string array is read. A dx passed as numbers also gives 0, so estimate2 is then treated
  // as read and estimate1 depends only on BW and HistSD.
  if (x == nullptr || x->type() != VType::ArrayString) return 0;
  const Array<std::string> dx = x->ToStringArray();
  // Without the size check, an empty dx would leave n = {1} and report a modal size of 1, as if
  // every row were an individual value; a dx that is not one-dimensional is refused the same way.
  if (dx.Rank() != 1 || dx.size() == 0) return 0;
  // The first label opens the first run, so the loop starts at the second label and n.back() is
  // always the run being counted.
  std::vector<double> n = {1};
  for (long k = 1; k < dx.size(); ++k) {
    // Compares exact, case-sensitive strings of neighbours only: dx = a, a, b, b, c, c, d gives
    // runs 2, 2, 2, 1 and a modal size of 2. For a, b, a it gives three runs of 1, since a label
    // seen again later starts a new subgroup.
    if (dx.data()[k] == dx.data()[k - 1])
      ++n.back();
    else
      n.push_back(1);
  }
  // GetMode is given the run lengths, so the result is the commonest subgroup size, not the
  // commonest label.
  return GetMode(Array<double>::From(std::move(n)));
}
// True only for a Bool argument holding true; a missing BW, or a BW sent as the text "true" or as
// a number, counts as false.
bool Truth(const CallArgs& a, const char* name) {
  const Variant* v = a.Find(name);
  return v != nullptr && v->type() == VType::Bool && v->ToBool();
}
// True only for a String argument with something left after Trim: HistSD " " or "" counts as not
// given, and so does a HistSD sent as a number rather than text.
bool GivenText(const CallArgs& a, const char* name) {
  const Variant* v = a.Find(name);
  return v != nullptr && v->type() == VType::String && !Trim(v->ToString()).empty();
}

using CapabilityFull = void (yCapability::*)(Array<double>&, Array<std::string>&, std::string,
                                             std::string, std::string, std::string, std::string,
                                             std::string, std::string, std::string, std::string,
                                             std::string, std::string, std::string, std::string,
                                             Array<double>&, bool&);

const bool registered =
    ClassBuilder<yCapability>("yCapability", /*attaches=*/true)
        .Header("spc/yCapability.h")
        .About(
            "Capability of a normally distributed characteristic: within and overall "
            "standard deviations, Cp/Cpk/Pp/Ppk/Cpm or Z values, and the fractions out of "
            "specification; and the capability histogram with its normal curves.")
        .Method("CapabilityChartoutput", &yCapability::CapabilityChartoutput,
                {P("dy").Doc("The measurements").Required(),
                 P("dx").Doc("Subgroup labels; accepted and not read"),
                 P("USL")
                     .Number()
                     .Doc("Upper specification limit; blanks trimmed")
                     .Empty("not given")
                     .MayLeaveOut(),
                 P("LSL")
                     .Number()
                     .Below("USL")
                     .Doc("Lower specification limit; blanks trimmed")
                     .Empty("not given")
                     .MayLeaveOut(),
                 P("Target")
                     .Number()
                     .Doc("Target value; blanks trimmed")
                     .Empty("not given")
                     .MayLeaveOut(),
                 P("dMean").Doc("Centre of both curves: the mean, Capability cell 4"),
                 P("dSD1")
                     .Doc("SD of the within curve: Capability cell 6 (cell 26 with BW)")
                     .Empty("0 or 1E+99: no within curve")
                     .MayLeaveOut(),
                 P("dSD2")
                     .Doc("SD of the overall curve: Capability cell 7 (cell 27 with BW)")
                     .Empty("0 or 1E+99: no overall curve")
                     .MayLeaveOut(),
                 P("PlotX").Out().Doc("Class midpoints of the histogram").Layout("1 to m classes"),
                 P("PlotY").Out().Doc("Number of measurements in each class").Layout("1 to m"),
                 P("PlotWithin")
                     .Out()
                     .Doc("Within normal curve at each midpoint, scaled to add up to the number of "
                          "values")
                     .Layout("1 to m")
                     .Missing("1E+99 where the curve rounds to 0, or without a within SD"),
                 P("PlotOverall")
                     .Out()
                     .Doc("Overall normal curve at each midpoint, scaled like PlotWithin")
                     .Layout("1 to m")
                     .Missing("1E+99 where the curve rounds to 0, or without an overall SD"),
                 MarkerHeightsOut(), MarkerLineOut("PlotLSLX", "LSL"),
                 MarkerLineOut("PlotUSLX", "USL"), MarkerLineOut("PlotTargetX", "Target")})
        .Measures({"dy"})
        .Summary(
            "Coordinates of the capability chart: a histogram covering the mean +- 3 SD and "
            "the specification, the within and overall normal curves, and the LSL, USL and "
            "Target marker lines. Pass the mean and SDs that CapabilityOutput returned.")
        .Method(
            "CapabilityOutput", static_cast<CapabilityFull>(&yCapability::CapabilityOutput),
            {P("dy").Doc("The measurements").Empty("not given or []: fails with 9").Required(),
             P("dx")
                 .Doc("Subgroup label of each row; each run of equal consecutive labels is one "
                      "subgroup (all different: individual values)")
                 .Empty("not given or []: fails with 9; it must hold one label per row of dy")
                 .Required(),
             P("estimate1")
                 .Doc("Moving-range estimator of sigma: used when every subgroup has one value, "
                      "and with BW for the between component")
                 .Texts({"Average Moving Range", "Median Moving Range"}, TextMatch::NoCase)
                 .FallsBack("that estimate is 0 (on individual values the call then fails with "
                            "11 when a limit is given)")
                 .NotReadWhen("with BW false on subgroups (the commonest subgroup size is 2 or "
                              "more) or with HistSD given",
                              [](const CallArgs& a) {
                                // estimate1 is reported unread when BW is not true and either the
                                // commonest run exceeds 1 or HistSD holds text. With no BW, dx =
                                // a, a, b, b marks it unread, and so does dx = a, b, c with HistSD
                                // "0.8". dx = a, b, c with HistSD " " leaves it read, and BW true
                                // always leaves it read. ModalSubgroupSize rescans dx on every
                                // evaluation.
                                return !Truth(a, "BW") &&
                                       (ModalSubgroupSize(a) > 1 || GivenText(a, "HistSD"));
                              })
                 .Empty("that estimate is 0 (the call then fails with 11 on individual values "
                        "when a limit is given)"),
             P("estimate2")
                 .Doc("Subgroup estimator of the within sigma, used when subgroups have two or "
                      "more values")
                 .Texts({"Pooled Std Dev", "SBar", "RBar"}, TextMatch::NoCase)
                 .FallsBack("the within sigma is 0 (the call then fails with 11 when a limit is "
                            "given)")
                 .NotReadWhen("on individual values (the commonest subgroup size is 1)",
                              [](const CallArgs& a) { return ModalSubgroupSize(a) == 1; })
                 .Empty("required for subgroups: the within sigma is 0 and the call fails with "
                        "11 when a limit is given"),
             P("MRLength")
                 .Number()
                 .BlanksGiven()
                 .Doc("Span of the moving ranges (\"2\" = consecutive pairs); not trimmed")
                 .Unit("number of values")
                 .AtLeast(1.5, "a span of 2 or more values (rounded to a whole number)")
                 .Outside("rounded to 1: every moving range is 0, and so is the sigma estimated "
                          "from them: where it is used (individual values, or BW) a call with a "
                          "limit fails with 11; rounded to 0 or less: the call fails with 9")
                 .Empty("takes 2")
                 .MayLeaveOut(),
             P("USL")
                 .Number()
                 .Doc("Upper specification limit; blanks trimmed")
                 .Empty("not given: the upper-side cells are 1E+99")
                 .MayLeaveOut(),
             P("LSL")
                 .Number()
                 .Below("USL")
                 .Doc("Lower specification limit; blanks trimmed")
                 .Empty("not given: the lower-side cells are 1E+99")
                 .MayLeaveOut(),
             P("Target")
                 .Number()
                 .Doc("Target value, used by Cpm (cell 12 says how); blanks trimmed")
                 .Empty("not given: Cpm is 1E+99")
                 .MayLeaveOut(),
             P("Tolerance")
                 .Number()
                 .Doc("Number of standard deviations the specification width is measured "
                      "against (Cp = (USL - LSL) / (Tolerance x sigma))")
                 .Unit("sigma multiple")
                 .Positive("a positive sigma multiple (\"6\")")
                 .Outside("below 0: Cp, CPU, CPL, Cpm, Pp, PPU and PPL are those of the "
                          "multiple without its sign, negated; Cpk and Ppk the smaller of the "
                          "negated one-sided indices; the Z values and the fractions do not "
                          "use it")
                 .Empty("takes 6")
                 .MayLeaveOut(),
             P("HistMean")
                 .Number()
                 .Doc("Historical mean; replaces the data mean in the indices")
                 .Empty("the mean of dy")
                 .MayLeaveOut(),
             P("HistSD")
                 .Number()
                 .Doc("Historical within standard deviation (BW false)")
                 .Positive("a positive standard deviation")
                 .Empty("estimated by estimate1/estimate2")
                 .MayLeaveOut(),
             P("HistSDB")
                 .Number()
                 .Doc("Historical between-subgroup standard deviation (BW true)")
                 .Empty("estimated from the moving ranges of the subgroup means")
                 .MayLeaveOut(),
             P("HistSDW")
                 .Number()
                 .Doc("Historical within-subgroup standard deviation (BW true)")
                 .Empty("estimated by estimate2")
                 .MayLeaveOut(),
             P("DisplayC")
                 .Doc("What cells 8 to 16 hold: the indices or the Z values")
                 .Texts({"Cp & Pp", "Z & Sigma"})
                 .FallsBack("cells 8 to 16 stay 0")
                 .OrEmpty()
                 .Empty("takes \"Cp & Pp\"; any other text leaves cells 8 to 16 at 0")
                 .MayLeaveOut(),
             P("DisplayP")
                 .Doc("Unit of the fractions out of specification in cells 17 to 25")
                 .Texts({"Parts per million", "Percentage"})
                 .FallsBack("cells 17 to 25 stay 0")
                 .OrEmpty()
                 .Empty("takes \"Parts per million\"; any other text leaves cells 17 to 25 at 0")
                 .MayLeaveOut(),
             P("Capability")
                 .Out()
                 .Doc("The results, 27 cells; the second meaning of a cell applies with "
                      "DisplayC \"Z & Sigma\", DisplayP \"Percentage\" or BW true")
                 .Cells({"USL",
                         "Target",
                         "LSL",
                         "Mean (HistMean when given)",
                         "N, number of values",
                         "Within SD (BW: between-subgroup SD)",
                         "Overall SD (BW: within-subgroup SD)",
                         "Cp (Z & Sigma: Z.Bench within)",
                         "CPU (Z & Sigma: Z.USL within)",
                         "CPL (Z & Sigma: Z.LSL within)",
                         "Cpk",
                         "Cpm = (USL - LSL) / (Tolerance x s_T), s_T = sqrt(sum (y - Target)^2 "
                         "/ (N - 1)) (about Target, N - 1); with Target off the midpoint of the "
                         "limits min(USL - Target, Target - LSL) / (Tolerance / 2 x s_T), the "
                         "nearer limit; with one limit USL - Target or Target - LSL over the "
                         "same",
                         "Pp (Z & Sigma: Z.Bench overall)",
                         "PPU (Z & Sigma: Z.USL overall)",
                         "PPL (Z & Sigma: Z.LSL overall)",
                         "Ppk",
                         "Observed below LSL, PPM (Percentage: percent)",
                         "Observed above USL, PPM (or percent)",
                         "Observed total out of specification, PPM (or percent)",
                         "Expected within below LSL, PPM (or percent)",
                         "Expected within above USL, PPM (or percent)",
                         "Expected within total, PPM (or percent)",
                         "Expected overall below LSL, PPM (or percent)",
                         "Expected overall above USL, PPM (or percent)",
                         "Expected overall total, PPM (or percent)",
                         "0 (BW: between/within SD, used for Cp, CPU, CPL, Cpk)",
                         "0 (BW: overall SD)"})
                 .Missing("1E+99 where a limit or the target it needs is not given, or a Z.Bench "
                          "beyond reach; 0 for cells a display text does not fill"),
             P("BW", false)
                 .Doc("true: between/within analysis, for subgroup means that wander; the "
                      "potential indices use the combined between/within SD")})
        .Measures({"dy"})
        .Summary(
            "Normal capability study: within (potential) and overall standard deviations, "
            "capability indices or Z values, Cpm, and the observed and expected fractions "
            "out of specification, in one 27-cell array. The unbiasing constants are the "
            "control charts' tables and approximations, not the exact values, and each moves "
            "the SDs and indices by as much as it differs from the exact constant (a constant "
            "too large gives an SD too small). c4 (overall SD, Pooled Std Dev, SBar): up to "
            "100 values the exact c4 rounded to six decimals (within 5.6e-7 of it, the "
            "seventh significant digit); from 101 to 5,140 values 1.00005 - 0.257014 / n, "
            "above the exact c4 by 2.1e-6 at 101 values, 8.0e-6 at 125, 4.3e-5 at 1,000 and "
            "4.9e-5 at 5,140 (the fifth or sixth significant digit); beyond, where that "
            "formula reaches 1, the exact c4. d2 (Average Moving Range, RBar): up to 50 "
            "values the published three-decimal table (within 3.4e-4 of the exact d2, the "
            "fourth significant digit); beyond, the exact mean range. d4 (Median Moving "
            "Range): up to 25 values a three-decimal table (within 3.6e-4 of the exact "
            "median range), from 26 to 50 a cubic in the span (within 1.5e-3, the third "
            "significant digit), and beyond 50 the exact median range, the root of its "
            "distribution function at one half, integrated numerically (4.5910 at 60 values, "
            "6.4376 at 1,000). d3 only weighs subgroups of unequal sizes in RBar.")
        .SameRows({"dy", "dx"})
        .Register();

}  // namespace
}  // namespace kovex
