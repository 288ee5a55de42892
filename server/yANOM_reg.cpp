/*
 * Describes the yANOM analysis-of-means class to the automation boundary: four operations, each
 * returning the same family of chart arrays. The helpers build those chart parameters from a name
 * stem plus a suffix. The one-panel operations pass "", while ANOM2Output passes "1", "2" and "3"
 * for its factor-1, factor-2 and interaction panels, giving names such as DataX3 and UDL2. All
 * four operations take Alpha(); only ANOMBOutput and ANOMPOutput add kAlphaOutside to it.
 * Operations with several row arrays group them with SameRows.
 */
#include "hypothesis/yANOM.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The chart arrays all four operations return; suffix "" or the panel number.
P PanelLabels(const std::string& suffix, const char* what) {
  // The name is the stem plus the suffix, so PanelLabels("2", ...) describes DataX2; the caller's
  // text follows a fixed "Group labels: " prefix.
  return P(("DataX" + suffix).c_str()).Out().Doc(std::string("Group labels: ") + what);
}
// Same naming scheme for the plotted statistic: DataY in one-panel operations, DataY1 to DataY3 in
// ANOM2Output.
P PanelPoints(const std::string& suffix, const char* what) {
  return P(("DataY" + suffix).c_str()).Out().Doc(std::string("Plotted statistic: ") + what);
}
// LDL and UDL carry one fixed description each; only the suffix differs between panels.
P LowerLimits(const std::string& suffix) {
  return P(("LDL" + suffix).c_str()).Out().Doc("Lower decision limit of each group");
}
P UpperLimits(const std::string& suffix) {
  return P(("UDL" + suffix).c_str()).Out().Doc("Upper decision limit of each group");
}
// NeedleX and NeedleY describe the two coordinates of the same needle points. Each operation
// therefore lists them in pairs with the same suffix, DiffX before DiffY.
P NeedleX(const std::string& suffix) {
  return P(("DiffX" + suffix).c_str())
      .Out()
      .Doc("Needles: x of three points per group (group i at 3i - 2 .. 3i, x = (i - 0.5) / k)");
}
// The three y values per group match the three x values of NeedleX, index for index.
P NeedleY(const std::string& suffix) {
  return P(("DiffY" + suffix).c_str())
      .Out()
      .Doc("Needles: y of the same points (centre, the group's statistic, centre)");
}
// The centre text differs by panel: ANOM2Output passes "the grand mean" for panels 1 and 2, and
// "0" for the interaction panel, whose points are effects rather than means. The result then reads
// "Centre line at the needle positions (3k values): 0".
P CentreLine(const std::string& suffix, const char* centre) {
  return P(("CDL" + suffix).c_str())
      .Out()
      .Doc(std::string("Centre line at the needle positions (3k values): ") + centre);
}
// What the attribute charts do with an alpha outside (0, 1).
const char* const kAlphaOutside =
    "0 or less and some values above 1 (95) fail with 1004; others (5) go on, with decision "
    "limits drawn in towards the centre line that no alpha gives";
// Returns a fresh description on each call, so ANOMBOutput and ANOMPOutput can chain
// Outside(kAlphaOutside) onto theirs without changing the one that ANOM1Output and ANOM2Output
// receive. Fraction receives 0.05, the same value the unit text shows.
P Alpha() {
  return P("alpha")
      .Fraction(0.05)
      .Doc("Significance level of the decision limits")
      .Unit("fraction (0.05), above 0");
}

// The private GetANOMCritical follows the four public operations.
const bool registered =
    ClassBuilder<yANOM>("yANOM", /*attaches=*/true)
        .Header("hypothesis/yANOM.h")
        .About(
            "Analysis of means: each group's statistic against the overall centre line with "
            "decision limits at the significance level alpha; one factor, two factors, "
            "proportions and counts.")
        .Method("ANOM1Output", &yANOM::ANOM1Output,
                {P("dy").Doc("The response").Empty("not given: fails with 9").Required(),
                 P("dx1")
                     .Doc("The level of each row (compared exactly, case-sensitive); a level "
                          "holds at most 32767 rows (a 16-bit count: more fail with 6)")
                     .Empty("not given: fails with 9")
                     .Required(),
                 Alpha(), PanelLabels("", "the levels, sorted"), PanelPoints("", "the level means"),
                 LowerLimits(""), UpperLimits(""), NeedleX(""), NeedleY(""),
                 CentreLine("", "the grand mean")})
        .Measures({"dy"})
        .Summary(
            "One-factor analysis of means of dy by the levels of dx1; two levels of unequal "
            "size, or one level, give no chart and leave every result as passed. The "
            "critical value h: for two balanced levels the t quantile TInv(alpha, N - 2); for "
            "3 or more balanced levels at alpha from 0.001 to 0.1 a value from surfaces "
            "fitted in (k, df) and interpolated in alpha, close to the exact one but not it (3 "
            "levels of 10 at alpha 0.05: 2.4848, where the exact value is 2.4794); otherwise "
            "TInv(p, N - k) with the per-level probability p = 1 - (1 - alpha)^(1/k).")
        .SameRows({"dy", "dx1"})
        .Method("ANOM2Output", &yANOM::ANOM2Output,
                {P("dy").Doc("The response").Empty("not given: fails with 9").Required(),
                 P("dx1")
                     .Doc("The level of factor 1 of each row (compared exactly)")
                     .Empty("not given: required")
                     .Required(),
                 P("dx2")
                     .Doc("The level of factor 2 of each row (compared exactly)")
                     .Empty("not given: required")
                     .Required(),
                 Alpha(),
                 PanelLabels("1", "the levels of factor 1, sorted"),
                 PanelPoints("1", "the level means of factor 1"),
                 PanelLabels("2", "the levels of factor 2, sorted"),
                 PanelPoints("2", "the level means of factor 2"),
                 PanelLabels("3", "the cells \"level 1 | level 2\", factor 2 fastest"),
                 PanelPoints("3", "the interaction effect of each cell"),
                 LowerLimits("1"),
                 UpperLimits("1"),
                 LowerLimits("2"),
                 UpperLimits("2"),
                 LowerLimits("3"),
                 UpperLimits("3"),
                 NeedleX("1"),
                 NeedleY("1"),
                 NeedleX("2"),
                 NeedleY("2"),
                 NeedleX("3"),
                 NeedleY("3"),
                 CentreLine("1", "the grand mean"),
                 CentreLine("2", "the grand mean"),
                 CentreLine("3", "0")})
        .Measures({"dy"})
        .Summary(
            "Two-factor analysis of means of a balanced design with replicates: panel 1 "
            "factor 1, panel 2 factor 2, panel 3 the interaction; an unbalanced design "
            "leaves every result as passed, and dx1 or dx2 shorter than dy fails with 9.")
        .SameRows({"dy", "dx1", "dx2"})
        .Method("ANOMBOutput", &yANOM::ANOMBOutput,
                {P("dy")
                     .Doc("The number of items counted (defective) in each sample, a whole "
                          "number from 0 to SSize, not a proportion; another number is plotted "
                          "as dy / SSize all the same with a warning naming the first such "
                          "sample, and fails with 5 (the sample named in the hint) where the "
                          "mean proportion falls outside 0 to 1")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("SSize")
                     .Doc("The common sample size, a whole count (another number is used as "
                          "given, with a warning)")
                     .Empty("0 fails with 11")
                     .AtLeast(1, "a count, 1 or more"),
                 Alpha().Outside(kAlphaOutside),
                 PanelLabels("", "the sample numbers \"1\", \"2\", ..."),
                 PanelPoints("", "the proportions dy / SSize"), LowerLimits(""), UpperLimits(""),
                 NeedleX(""), NeedleY(""), CentreLine("", "the mean proportion")})
        .Measures({"dy"})
        .Summary(
            "Analysis of means for proportions (binomial), limits clamped to 0 .. 1: pbar +/- "
            "sqrt((k - 1) / k) z s with the Bonferroni normal quantile z = NormSInv(1 - alpha / "
            "(2k)) (alpha / 2 for two samples), a little wider than the exact analysis-of-means "
            "critical value (8 samples at alpha 0.05: 2.734369, where the exact value is "
            "2.721447).")
        .Method("ANOMPOutput", &yANOM::ANOMPOutput,
                {P("dy")
                     .Doc("The count (defects) observed in each sample")
                     .Empty("not given: fails with 9")
                     .Required(),
                 Alpha().Outside(kAlphaOutside),
                 PanelLabels("", "the sample numbers \"1\", \"2\", ..."),
                 PanelPoints("", "the counts (a copy of dy)"), LowerLimits(""), UpperLimits(""),
                 NeedleX(""), NeedleY(""), CentreLine("", "the mean count")})
        .Measures({"dy"})
        .Summary(
            "Analysis of means for counts (Poisson), lower limits clamped at 0; the limits take "
            "the Bonferroni normal quantile of ANOMBOutput.")
        .Register();

}  // namespace
}  // namespace kovex
