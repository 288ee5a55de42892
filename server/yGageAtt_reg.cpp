/*
 * Registers yGageAtt's GageAttributeOutput, an attribute gage study. Its inputs are four
 * row-aligned columns per part (label, reference, acceptances, trials) plus the tolerance and
 * bias-test settings. It returns a 9-cell result and four fitted arrays that share one layout. A
 * failed check is reported through ErrorCode, and no result is then written.
 */
#include "msa/yGageAtt.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// One layout text serves Refarray, Zarray, Fittedarray and Probarray, since cell i of each refers
// to the same fitted row. By this text, 6 partly accepted rows give 6 + 2 = 8 fitted rows.
const char* const kPerFitted =
    "1 to n fitted rows (the rows with some but not all trials accepted, plus one row of 0 and "
    "one of all accepted), by ascending acceptances";

// Tolerance_Type and Method each list their accepted texts and describe in FallsBack what any
// other text does. For Tolerance_Type, a non-blank unlisted text means the lower limit and a blank
// one stops the calculation. An unlisted Method only skips the bias test, leaving cells 7 to 9 at
// 0. Under the AIAG test, |bias| = 0.01 with repeatability 0.0313 gives t = 31.3 x 0.01 / 0.0313 =
// 10. A fitted range of 0.054 gives a repeatability of 0.054 / 1.08 = 0.05.
const bool registered =
    ClassBuilder<yGageAtt>("yGageAtt", /*attaches=*/true)
        .Header("msa/yGageAtt.h")
        .About(
            "Attribute gage study by the analytic method: the gage performance curve of a "
            "pass/fail gage, its bias at the tolerance limit and its repeatability.")
        .Method(
            "GageAttributeOutput", &yGageAtt::GageAttributeOutput,
            {P("dpart").Required().Doc("Part label of each row"),
             P("dstd").Required().Doc(
                 "Reference value of the row's part (at least 8 distinct values, "
                 "counted over all of dstd: a longer dstd that passes the checks "
                 "fails with 9)"),
             P("dy")
                 .Doc("Number of acceptances of the row's part")
                 .Empty("not given: fails with 9; []: no row, so ErrorCode \"Requires 2 extreme "
                        "probabilities of acceptance (0 and 1) ...\"")
                 .Required(),
             P("dtrial").Required().Doc(
                 "Number of trials (presentations) of the row's part (20 is usual)"),
             P("Tolerance_Type")
                 .Doc("Which tolerance limit the gage checks: \"Upper limit\" (acceptance falls "
                      "as the reference rises); any other non-blank text: lower limit")
                 .Texts({"Upper limit", "Lower limit"})
                 .FallsBack("a non-blank text is taken as the lower limit",
                            "a blank one is no limit: nothing is computed, the ErrorCode says "
                            "\"Tolerance limit not provided\"")
                 .Empty("ErrorCode \"Tolerance limit not provided\""),
             P("Tolerance").Doc("The tolerance limit the gage is meant to reproduce"),
             P("Method")
                 .Doc("Test of the bias: \"AIAG method\" (exactly 6 references between the "
                      "extremes, t = 31.3 |bias| / repeatability) or \"Regression method\"")
                 .Texts({"AIAG method", "Regression method"})
                 .FallsBack("no test of the bias: cells 7 to 9 are 0")
                 .Empty("no test: cells 7 to 9 are 0 (as for any text not listed)"),
             P("AttributeValue")
                 .Out()
                 .Doc("The results, 9 cells")
                 .Cells({"Bias at the tolerance limit",
                         "Range |X(0.995) - X(0.005)| of the fitted curve",
                         "Repeatability = range / 1.08", "Intercept b0 of the normal-score line",
                         "Slope b1", "R-sq of the fit (fraction)", "t statistic of the bias",
                         "Degrees of freedom of t", "p-value of t (two-sided)"})
                 .Missing("1E+99: cells 7 to 9 when the method's conditions do not hold, cell 6 "
                          "(and 7 to 9 with the regression method) for a perfect fit"),
             P("Refarray").Out().Doc("Reference value of each fitted row").Layout(kPerFitted),
             P("Zarray")
                 .Out()
                 .Doc("Normal score of each fitted row's adjusted probability of acceptance")
                 .Layout(kPerFitted),
             P("Fittedarray")
                 .Out()
                 .Doc("Fitted normal score b0 + b1 x reference")
                 .Layout(kPerFitted),
             P("Probarray")
                 .Out()
                 .Doc("Fitted probability of acceptance at each reference (the performance "
                      "curve)")
                 .Layout(kPerFitted),
             P("ErrorCode")
                 .Out()
                 .Doc("Message of the first failed check (limit not provided, acceptances above "
                      "trials, no 0 and 1 probabilities, fewer than 8 references, too few "
                      "references in between, wrong direction for the limit); no result is "
                      "then written")
                 .Empty("left as passed on success (pass \"\")")})
        .Measures({"dstd", "dy", "dtrial"})
        .Summary(
            "Attribute gage study: adjusted probabilities of acceptance turned into normal "
            "scores and fitted against the reference values; bias, repeatability and a "
            "t-test of the bias, with the fitted performance curve.")
        .SameRows({"dy", "dpart", "dstd", "dtrial"})
        .Register();

}  // namespace
}  // namespace kovex
