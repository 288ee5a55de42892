/*
 * Registers yBoxplot with the server dispatch layer and documents its one method, which turns a
 * data column and its group labels into box plot drawing coordinates. Unlike the capability and
 * ANOVA registrations, it passes false as the attaches flag.
 */
#include "descriptive/yBoxplot.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Outputs are laid out per group in order of first appearance. BoxX and BoxY take 13 cells per
// group, so group 2 spans cells 14 to 26 and three groups fill 39 cells. BoxNX puts group 1 at 3
// and group 2 at 7. BoxOX and BoxOY stay undimensioned when no outlier exists, so a reader checks
// them before indexing.
const bool registered =
    ClassBuilder<yBoxplot>("yBoxplot", /*attaches=*/false)
        .Header("descriptive/yBoxplot.h")
        .About("Side-by-side box plots, one per group of a label column.")
        .Method("BoxplotOutput", &yBoxplot::BoxplotOutput,
                {P("dy").Doc("The data column").Empty("not given: fails with 9").Required(),
                 P("dx")
                     .Doc("The group label of each value (compared exactly); at most as long as "
                          "dy")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("BoxX").Out().Doc(
                     "x of the box outline, 0 to 1: 13 points per group (box, median line, "
                     "whiskers to the 1.5 IQR fences), group i at 13(i - 1) + 1 .. 13i"),
                 P("BoxY").Out().Doc("y of the same 13 points per group, in data units"),
                 P("BoxOX")
                     .Out()
                     .Doc("x of each outlier (beyond a fence), 0 to 1")
                     .Empty("not dimensioned when no group has an outlier"),
                 P("BoxOY")
                     .Out()
                     .Doc("The outlying values, groups in order, values in data order")
                     .Empty("not dimensioned when no group has an outlier"),
                 P("BoxNX").Out().Doc("Centre of each group in layout units, 4i - 1"),
                 P("BoxNY").Out().Doc(
                     "Median of each group for its label, rounded to 4 decimals (halves to "
                     "even); where the spread of dy (largest less smallest value) is below "
                     "0.1, to as many more as keep 4 significant digits of the spread (of "
                     "the largest |dy| when all values are equal): a spread of 0.0123 gives 5"),
                 P("BoxMY").Out().Doc("Mean of each group for its label, rounded as BoxNY"),
                 P("BoxLX").Out().Doc("The group labels, in order of first appearance"),
                 P("BoxLY").Out().Doc("Median of each group, unrounded")})
        .Measures({"dy"})
        .Summary(
            "The drawing of a box plot per group of dy labelled by dx: outline, outliers and "
            "label positions.")
        .Register();

}  // namespace
}  // namespace kovex
