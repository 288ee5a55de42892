/*
 * Registers yMultiVari with MultivariOutput, which computes multi-vari chart points for up to four
 * nested factors. The per-factor input arrays (level columns and level lists) are all built
 * through PerFactor, which marks them required unless numfactors shows they lie beyond the chart's
 * depth. The per-depth outputs get a label array and a mean array for each depth. They are left as
 * passed when that depth is not used.
 */
#include "descriptive/yMultiVari.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// A factor's array is read up to numfactors: the factor's number is the last
// character of its name.
P PerFactor(P p, const char* name) {
  // The factor number comes from the name's last character. "dataarrayF3" gives 3 and "uF4" gives
  // 4, so each name passed here must end in its factor digit.
  const int k = name[std::char_traits<char>::length(name) - 1] - '0';
  // The input stays required, but it is skipped when the predicate holds. With numfactors 2, F3
  // and F4 are skipped (2 < 3, 2 < 4), while F1 and F2 are read.
  return p.Required().NotReadWhen("when numfactors is below " + std::to_string(k),
                                  [k](const CallArgs& a) {
                                    // If numfactors is absent or not numeric, the predicate is
                                    // false. Every factor array is then treated as read and
                                    // required.
                                    const Variant* v = a.Find("numfactors");
                                    return v != nullptr && v->IsNumeric() && v->ToDouble() < k;
                                  });
}
// Builds the per-row level column of one factor.
P FactorColumn(const char* name, const char* which) {
  return PerFactor(
      P(name)
          .Doc(std::string("The level of factor ") + which +
               " of each row (compared exactly, case-sensitive, untrimmed)")
          .Empty("not given or []: allowed for a factor beyond numfactors, which is not read"),
      name);
}
// Builds the ordered level list of one factor, which fixes the order of its levels in the plot
// arrays.
P LevelList(const char* name, const char* which) {
  return PerFactor(
      P(name)
          .Doc(std::string("The levels of factor ") + which +
               " in the order the chart shows them (normally its distinct labels); read, not "
               "written")
          .Empty("not given or []: allowed for a factor beyond numfactors, which is not read"),
      name);
}
// Outputs are not wrapped in PerFactor because the caller is never required to supply them.
P DepthLabels(const char* name, const char* which) {
  return P(name)
      .Out()
      .Doc(std::string("Depth ") + which + ": the level of factor " + which +
           " of each point (factor " + which + " varies fastest)")
      .Empty("left as passed when the depth is beyond numfactors");
}
P DepthMeans(const char* name, const char* which) {
  // Worked count with numfactors 3 and factors of 2, 3 and 4 levels. Depth 1 has 2·3·4 = 24 means,
  // depth 2 has 3·4 = 12, and depth 3 has 4.
  return P(name)
      .Out()
      .Doc(std::string("Depth ") + which +
           ": the mean response of each combination of levels of "
           "factors " +
           which + " to numfactors")
      .Missing("1E+99 for a combination without rows")
      .Empty("left as passed when the depth is beyond numfactors");
}

// For numfactors the check and the skip rule interact. With 0, every factor array is skipped. With
// 5, no array is skipped (5 < k never holds for k ≤ 4), so all four must be given, yet nothing is
// written.
const bool registered =
    ClassBuilder<yMultiVari>("yMultiVari", /*attaches=*/false)
        .Header("descriptive/yMultiVari.h")
        .About("Multi-vari chart coordinates for one to four nested factors.")
        .Method("MultivariOutput", &yMultiVari::MultivariOutput,
                {P("dataarrayY").Doc("The response").Empty("not given: fails with 9").Required(),
                 FactorColumn("dataarrayF1", "1 (innermost)"), FactorColumn("dataarrayF2", "2"),
                 FactorColumn("dataarrayF3", "3"), FactorColumn("dataarrayF4", "4"),
                 LevelList("uF1", "1"), LevelList("uF2", "2"), LevelList("uF3", "3"),
                 LevelList("uF4", "4"),
                 P("numfactors")
                     .Doc("The number of factors m, exactly 1, 2, 3 or 4; factor m is the "
                          "outermost")
                     .Empty("any other value: no error and nothing written"),
                 DepthLabels("PlotX1", "1"), DepthMeans("PlotY1", "1"), DepthLabels("PlotX2", "2"),
                 DepthMeans("PlotY2", "2"), DepthLabels("PlotX3", "3"), DepthMeans("PlotY3", "3"),
                 DepthLabels("PlotX4", "4"), DepthMeans("PlotY4", "4")})
        .Measures({"dataarrayY"})
        .Summary(
            "The mean response at every combination of levels of nested factors, at every "
            "depth j = 1 .. numfactors (one point per combination of factors j to m).")
        .Register();

}  // namespace
}  // namespace kovex
