/*
 * Describes the yANOVA1 one-way analysis-of-variance class to the automation boundary.
 * OneANOVAOutput returns the ANOVA table and per-level summaries. OneANOVAResOutput returns the
 * residuals and fitted values. Both methods take the same dy and dx descriptions, and both report
 * dy as their measurement.
 */
#include "hypothesis/yANOVA1.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Response() and Levels() build a fresh description per method, so both methods declare dy and dx
// with identical texts and requirements; changing one helper changes both methods.
P Response() {
  return P("dy").Doc("The response, one value per row").Empty("not given: fails with 9").Required();
}
P Levels() {
  return P("dx")
      .Doc("The level of each row (compared exactly, case-sensitive); at most as long as dy")
      .Empty("not given or []: fails with 9")
      .Required();
}

// Evaluated while this file's statics are initialised, which is when the class is described; the
// flag is not read in this file. The rows of OANVValue_I follow OANVlabel, both in order of first
// appearance of a level in dx.
const bool registered =
    ClassBuilder<yANOVA1>("yANOVA1", /*attaches=*/true)
        .Header("hypothesis/yANOVA1.h")
        .About("One-way analysis of variance: one numeric response by one text factor.")
        .Method("OneANOVAOutput", &yANOVA1::OneANOVAOutput,
                {Response(), Levels(),
                 P("CLevel")
                     .Fraction(0.95)
                     .Doc("Confidence level of the intervals of the level means")
                     .Unit("fraction (0.95)"),
                 P("OANVValue")
                     .Out()
                     .Doc("The analysis-of-variance table (cells 1 to 13)")
                     .Cells({"DF factor k - 1", "DF error N - k", "DF total", "SS factor",
                             "SS error", "SS total", "MS factor", "MS error", "F", "p-value of F",
                             "S, the pooled standard deviation sqrt(MS error)", "R-Sq (fraction)",
                             "R-Sq(adj) (fraction)"})
                     .Missing("1E+99 where a quantity is undefined (no degrees of freedom, MS "
                              "error 0, SS total 0)"),
                 P("OANVValue_I")
                     .Rank(2)
                     .Out()
                     .Doc("One row per level, in the order of OANVlabel; intervals use the "
                          "pooled S")
                     .Rows("one per level, in order of first appearance")
                     .Cols("1 N, 2 mean, 3 SD, 4 lower and 5 upper bound of the mean"),
                 P("OANVlabel").Out().Doc("The levels, in order of first appearance")})
        .Measures({"dy"})
        .Summary(
            "One-way ANOVA of dy by the levels of dx, with the level means and their "
            "confidence intervals. Without error degrees of freedom (every level one "
            "observation) the call fails with 1004 and writes nothing.")
        .Method("OneANOVAResOutput", &yANOVA1::OneANOVAResOutput,
                {Response(), Levels(),
                 P("Residual").Out().Doc("Residual of each row: dy minus its level mean"),
                 P("FittedV").Out().Doc("Fitted value of each row: the mean of its level")})
        .Measures({"dy"})
        .Summary("Fitted values (level means) and residuals of the one-way model.")
        .Register();

}  // namespace
}  // namespace kovex
