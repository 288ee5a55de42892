/*
 * Describes the yANOVA2 class to the server dispatch layer: TwoANOVAOutput gives the variance
 * table and level means, and TwoANOVAResOutput gives the fitted values and residuals. For each
 * parameter it records the direction, the shape and what happens on empty input. The factory
 * functions build the parameter descriptions the two methods share, so dy, dx1, dx2 and Additive
 * read the same in both lists and change in one place. Registration happens in the initializer of
 * a namespace-scope constant, so it runs during static initialization of this translation unit.
 * The anonymous namespace keeps every name here local to the file.
 */
#include "hypothesis/yANOVA2.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Used in both method lists; of the inputs built by these functions only dy is marked Required,
// while the factors and Additive are not.
P Response() {
  return P("dy")
      .Doc("The response, one value per row")
      .Empty(
          "not given or []: TwoANOVAOutput answers \"Unbalanced design\" in ErrorCode, the "
          "residuals fail")
      .Required();
}
// which is spliced into the text and name is the parameter name, so Factor("dx2", "2") describes
// dx2 as "The level of factor 2 of each row ...".
P Factor(const char* name, const char* which) {
  // The first literal is wrapped in std::string so that + joins text; a bare literal plus the
  // const char* which would be pointer arithmetic and would not compile.
  return P(name)
      .Doc(std::string("The level of factor ") + which +
           " of each row (compared exactly, case-sensitive; labels that differ only in "
           "surrounding blanks are two levels, named in a warning)")
      .Empty("not given or []: TwoANOVAOutput answers \"Unbalanced design\", the residuals fail");
}
P AdditiveModel() {
  // The text records that an interaction no larger than the rounding of the stored values is
  // pooled as in the additive model, so false does not always give a separate interaction term.
  return P("Additive")
      .Doc(
          "true: model without interaction (pooled into the error); false: with interaction, "
          "unless the data hold no more interaction than the rounding of their stored "
          "values can make of 0 (then pooled as with true: an additive table of decimals, in "
          "any unit)");
}
P LevelMeans(const char* name, const char* which) {
  // Rank(2) with Rows and Cols makes a table of one row per level and three columns; for dx1 = B,
  // A, B, C it is 3 by 3, with rows B, A, C in order of first appearance.
  return P(name)
      .Out()
      .Rank(2)
      .Doc(std::string("Means of the levels of factor ") + which +
           " with intervals from the pooled MS error")
      .Rows("one per level, in order of first appearance")
      .Cols("1 mean, 2 lower bound, 3 upper bound");
}

// Each Method call takes the member pointer and the brace list of its parameters, and each Summary
// text describes the Method just before it. TANVValue's 22 Cells labels name the cells in order,
// so cell 14 is MS error and cell 21 is R-Sq.
const bool registered =
    ClassBuilder<yANOVA2>("yANOVA2", /*attaches=*/true)
        .Header("hypothesis/yANOVA2.h")
        .About(
            "Two-way analysis of variance: one numeric response by two crossed text factors, "
            "with or without interaction; the table needs a balanced design, the fitted values "
            "and residuals take cells of any sizes.")
        .Method("TwoANOVAOutput", &yANOVA2::TwoANOVAOutput,
                {Response(), Factor("dx1", "1"), Factor("dx2", "2"), AdditiveModel(),
                 P("dCLevel")
                     .Fraction(0.95)
                     .Outside("the intervals have no width: both bounds equal the mean")
                     .Doc("Confidence level of the intervals of the level means")
                     .Unit("fraction (0.95)"),
                 P("TANVValue")
                     .Out()
                     .Doc("The analysis-of-variance table (cells 1 to 22)")
                     .Cells({"DF factor 1",      "DF factor 2",
                             "DF interaction",   "DF error",
                             "DF total",         "SS factor 1",
                             "SS factor 2",      "SS interaction (0 in the additive model)",
                             "SS error",         "SS total",
                             "MS factor 1",      "MS factor 2",
                             "MS interaction",   "MS error",
                             "F factor 1",       "F factor 2",
                             "F interaction",    "p-value factor 1",
                             "p-value factor 2", "p-value interaction",
                             "R-Sq (fraction)",  "R-Sq(adj) (fraction)"})
                     .Missing("1E+99 for the interaction terms of the additive model and where a "
                              "quantity is undefined (no error DF, MS error 0, SS total 0)"),
                 LevelMeans("TANVValue_I1", "1"), LevelMeans("TANVValue_I2", "2"),
                 P("UniX1").Out().Doc("The levels of factor 1, in order of first appearance"),
                 P("UniX2").Out().Doc("The levels of factor 2, in order of first appearance"),
                 P("ErrorCode")
                     .Out()
                     .Doc("Set when the design is refused, and then no result is written; never "
                          "cleared, so pass \"\" and test it afterwards: \"Unbalanced design\" "
                          "or \"Factors must have more than 1 distinct value\"")
                     .Empty("left as passed when the design is accepted")})
        .Measures({"dy"})
        .Summary(
            "Two-way ANOVA of dy by the factors dx1 and dx2 (balanced: every cell the same "
            "number of rows), with the level means and their confidence intervals.")
        .Method("TwoANOVAResOutput", &yANOVA2::TwoANOVAResOutput,
                {Response(), Factor("dx1", "1"), Factor("dx2", "2"), AdditiveModel(),
                 P("Residual").Out().Doc("Residual of each row: dy minus its fitted value"),
                 P("FittedV").Out().Doc(
                     "Fitted value of each row: the additive fit (least squares where the cells "
                     "differ in size), or the cell mean with interaction")})
        .Measures({"dy"})
        .Summary(
            "Fitted values and residuals of the two-way model; cells of different sizes are "
            "fitted too (cell means, or the least-squares additive fit).")
        .Register();

}  // namespace
}  // namespace kovex
