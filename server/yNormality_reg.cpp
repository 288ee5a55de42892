/*
 * Registers yNormality with two methods. NormTestOutput runs an Anderson-Darling test and returns
 * its summary cells. NormTestPlotOutput returns the sorted data with fitted and empirical normal
 * scores for a probability plot. Only the test method requires its data.
 */
#include "descriptive/yNormality.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The required data descriptor, used only by NormTestOutput. The plot method declares its own
// optional dataarray, because omitting the data there is allowed and leaves the outputs empty.
P Data() {
  return P("dataarray").Doc("The data column").Empty("not given: fails with 9").Required();
}

// The test's p-value cell reads 0 once the adjusted statistic passes 13. Constant data fail the
// test with 1004 but only zero the fitted scores of the plot. So the two methods treat the same
// degenerate input differently.
const bool registered =
    ClassBuilder<yNormality>("yNormality", /*attaches=*/true)
        .Header("descriptive/yNormality.h")
        .About("Anderson-Darling normality test and normal probability plot.")
        .Method(
            "NormTestOutput", &yNormality::NormTestOutput,
            {Data(), P("NormTestValue")
                         .Out()
                         .Doc("The test (cells 1 to 5)")
                         .Cells({"Mean", "Standard deviation", "N", "Anderson-Darling A-squared",
                                 "p-value (0 when the adjusted statistic exceeds 13)"})})
        .Measures({"dataarray"})
        .Summary(
            "Anderson-Darling test of dy against the normal distribution with the sample "
            "mean and SD; constant data fail with 1004.")
        .Method("NormTestPlotOutput", &yNormality::NormTestPlotOutput,
                {P("dataarray")
                     .Doc("The data column")
                     .Empty("not given: no error, NTNormPlotX is not dimensioned (null) and the "
                            "two scores have no element; []: all three have no element"),
                 P("NTNormPlotX").Out().Doc("The data, sorted ascending"),
                 P("NTNormPlotY")
                     .Out()
                     .Doc("The fitted line: standard normal score of each sorted value")
                     .Missing("0 where it cannot be computed (constant data)"),
                 P("NTRealPlotY")
                     .Out()
                     .Doc("The empirical normal score of each position (order-statistic "
                          "medians)")})
        .Measures({"dataarray"})
        .Summary("The points of a normal probability plot of dy.")
        .Register();

}  // namespace
}  // namespace kovex
