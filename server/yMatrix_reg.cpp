/*
 * Registers yMatrix, constructed with attaches set to false, and its single method MatrixOutput.
 * The method turns a data matrix and its column names into unit-square coordinates for the points,
 * the tick and name labels, and the panel-divider polyline of a scatter-plot matrix. Partial is
 * the only parameter with a default value.
 */
#include "descriptive/yMatrix.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The point count is (k - 1) k per row. With 2 columns that is 2 per row, so 16383 rows give 32766
// points. With 3 columns it is 6 per row, so 5461 rows give 32766, and 5462 rows give 32772, which
// fails with 6. Partial does not relax this limit. For k = 3, AxisL holds 15 labels and the grid
// polyline has 13 vertices.
const bool registered =
    ClassBuilder<yMatrix>("yMatrix", /*attaches=*/false)
        .Header("descriptive/yMatrix.h")
        .About("Scatter-plot matrix coordinates in the unit square.")
        .Method("MatrixOutput", &yMatrix::MatrixOutput,
                {P("dy")
                     .Rank(2)
                     .Doc("The data: one row per observation, one column per variable (at least "
                          "two); the points, (k - 1) k times the number of rows for k "
                          "columns, are a 16-bit count and may not exceed 32767 (16383 rows "
                          "of 2 columns, 5461 of 3), with or without Partial: more fail with 6")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("dyn")
                     .Doc("The names of the variables, one per column of dy")
                     .Empty("not given, [] or fewer names than columns: fails with 9")
                     .Required(),
                 P("DataY").Out().Doc("y of each point, 0 to 1"),
                 P("DataX").Out().Doc(
                     "x of each point, 0 to 1: panel (column b, row a) shows variable b "
                     "across and a up; pairs (1, 2), (1, 3), ..., then the mirrored panels"),
                 P("AxisY").Out().Doc("y of the labels, 5 per variable (as AxisL)"),
                 P("AxisX").Out().Doc("x of the labels, 5 per variable (as AxisL)"),
                 P("AxisL").Out().Doc(
                     "Label texts, 5 per variable v: minimum (bottom), minimum (left), "
                     "maximum (bottom), maximum (left), the name in the diagonal panel"),
                 P("GridY").Out().Doc("y of the panel-divider polyline, 6(k - 1) + 1 vertices"),
                 P("GridX").Out().Doc("x of the panel-divider polyline"),
                 P("Partial", false)
                     .Doc("false: full matrix; true: only the panels above the diagonal")})
        .Measures({"dy"})
        .Summary(
            "The points, tick labels, names and panel dividers of a scatter-plot matrix of "
            "the columns of dy, all in the unit square.")
        .Register();

}  // namespace
}  // namespace kovex
