/*
 * Registers three yFactorial plot methods (interaction matrix, main effects, cube) that read one
 * run table: responses dy, text factor settings dx, centre-point flags dc, and per-factor FName,
 * FLow and FHigh. The shared parameter descriptions are built once as file-level P values and
 * passed to each method. A method gives a value its own Doc text where its limits differ. Each
 * method is added by a Method call followed by Measures, Summary and SameRows, and the whole chain
 * ends with a single Register.
 */
#include "doe/yFactorial.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The run table shared by the three plots (as yDOEAnalyse reads it).
const P Dy = P("dy").Required().Doc("The response of each run, one cell per row of dx");
// The plots that read every response take no more than one per run.
const P DyEach = Dy.Doc("The response of each run, one cell per row of dx (a longer dy fails "
                        "with 9)");
// Rank(2) describes dx as a matrix with one row per run and one column per factor. Its cells are
// matched as text against FLow and FHigh, so a cell written "1.0" where FHigh is "1" matches
// neither setting.
const P Dx = P("dx").Required().Rank(2).Doc(
    "Factor settings as text, one row per run and one column per factor (the factor columns "
    "of the design worksheet); a cell equal to FHigh is high, to FLow low (exact match)");
// Only a value of exactly 1 marks a design run; 0, 2 or -1 all mark centre points, which the plots
// report as separate means (PlotY1C, PlotY2C, PlotYC).
const P Dc =
    P("dc").Required().Doc("Ct Pt column: exactly 1 a design run, any other value a centre point");
// FName, FLow and FHigh are parallel lists indexed by the column of dx: column j is factor
// FName(j), with settings FLow(j) and FHigh(j).
const P FName = P("FName").Required().Doc("Name of each factor, one cell per column of dx");
// FLow's text is both a matching key for dx cells and a displayed label (XAxis, PlotX,
// CubeLabelL).
const P FLow =
    P("FLow").Required().Doc("Low setting text of each factor, one cell per column of dx");
const P FHigh =
    P("FHigh").Required().Doc("High setting text of each factor, one cell per column of dx");

// Builds the output description used by the five point arrays of the interaction matrix. Because
// all five share one layout, cell t of PlotX gives the x for cell t of every PlotY array.
P Points(const char* name, const char* what) {
  // 363 cells are 11 panel rows of 33 cells. For example, panel row r = 2, column c = 3, centre
  // point t = 2 is cell 33(2 - 1) + 3(3 - 1) + 2 = 41.
  return P(name).Out().Doc(what).Layout(
      "363 cells: row r of the panel matrix (r = 1 to factors - 1) takes 33 cells, 3 per cell "
      "column c (low, centre, high of the column factor): point t at 33(r - 1) + 3(c - 1) + t; "
      "panel (r, c) for c > r shows factor r against factor c");
}

// InteractionsOutput and MainEffectsOutput take DyEach, so a dy longer than dx fails with 9;
// CubeOutput takes plain Dy. Each method narrows the factor count in its own Doc for dx: 1 to 11
// for interactions, 3 to 8 for the cube. SameRows is repeated after each Method and lists dx, dy
// and dc. GridX and GridY hold 6(factors - 1) + 1 points, e.g. 13 for 3 factors. In
// MainEffectsOutput, factor i = 2 fills cells 4 (low), 5 (break) and 6 (high).
const bool registered =
    ClassBuilder<yFactorial>("yFactorial", /*attaches=*/false)
        .Header("doe/yFactorial.h")
        .About(
            "Plot coordinates for two-level factorial experiments: main-effects plot, matrix "
            "of interaction plots and cube plot. Coordinates of the interaction and cube "
            "plots lie in a drawing area of 0 to 1.")
        .Method("InteractionsOutput", &yFactorial::InteractionsOutput,
                {DyEach,
                 Dx.Doc("Factor settings as text, one row per run and one column per factor "
                        "(1 to 11 factors)"),
                 Dc, FName, FLow, FHigh, Points("PlotX", "x of every point position"),
                 Points("PlotY1", "y of the mean line of the row factor at its low setting")
                     .Missing("1E+99 (no point)"),
                 Points("PlotY2", "y of the mean line of the row factor at its high setting")
                     .Missing("1E+99 (no point)"),
                 Points("PlotY1C",
                        "y of the centre-point means (row factor low or at neither "
                        "setting)")
                     .Missing("1E+99 (no centre point)"),
                 Points("PlotY2C", "y of the centre-point means with the row factor high")
                     .Missing("1E+99 (no centre point)"),
                 P("GridY")
                     .Out()
                     .Doc("y of the grid polyline between the panels")
                     .Layout("6 (factors - 1) + 1 cells, with GridX"),
                 P("GridX")
                     .Out()
                     .Doc("x of the grid polyline")
                     .Layout("6 (factors - 1) + 1 cells, with GridY"),
                 P("YAxisX")
                     .Out()
                     .Doc("x of the y-axis ticks (0)")
                     .Layout("4 per panel row, from the bottom row up"),
                 P("YAxisY")
                     .Out()
                     .Doc("y of the y-axis ticks")
                     .Layout("4 per panel row, from the bottom row up"),
                 P("YAxis")
                     .Out()
                     .Doc("Tick values of the response axis")
                     .Cells({"lowest tick", "second tick", "third tick", "highest tick"}),
                 P("XAxisX")
                     .Out()
                     .Doc("x of the axis labels")
                     .Layout("3 per factor: low text, factor name, high text"),
                 P("XAxisY")
                     .Out()
                     .Doc("y of the axis labels")
                     .Layout("3 per factor: low text, factor name, high text"),
                 P("XAxis")
                     .Out()
                     .Doc("Texts of the axis labels")
                     .Layout("3 per factor: FLow, FName, FHigh")})
        .Measures({"dy"})
        .Summary(
            "Matrix of interaction plots, one panel per pair of factors: mean response at "
            "the low and high settings, with centre-point means.")
        .SameRows({"dx", "dy", "dc"})
        .Method(
            "MainEffectsOutput", &yFactorial::MainEffectsOutput,
            {DyEach, Dx, Dc, FName, FLow, FHigh,
             P("PlotX")
                 .Out()
                 .Doc("x texts of the points")
                 .Layout("3 cells per factor i: 3i - 2 FLow(i), 3i - 1 \"\" (break), 3i FHigh(i)"),
             P("PlotY")
                 .Out()
                 .Doc("Mean response of the design runs at the point's setting")
                 .Layout("3 cells per factor: low mean, 1E+99 (break), high mean")
                 .Missing("1E+99 (break, or no run at that setting)"),
             P("PlotYC")
                 .Out()
                 .Doc("Mean response of the centre-point runs")
                 .Layout("3 cells per factor: at the low text, at neither text (numeric "
                         "centre), at the high text")
                 .Missing("1E+99 (no centre-point run there)"),
             P("PlotXM").Out().Doc("Factor names").Layout("one cell per factor"),
             P("PlotYM")
                 .Out()
                 .Doc("The mean of all responses, once per factor")
                 .Layout("one cell per factor")})
        .Measures({"dy"})
        .Summary(
            "Main-effects plot: per factor the mean response at its low and high setting "
            "and of the centre points, with the overall mean.")
        .SameRows({"dx", "dy", "dc"})
        .Method(
            "CubeOutput", &yFactorial::CubeOutput,
            {Dy,
             Dx.Doc("Factor settings as text, one row per run and one column per factor "
                    "(3 to 8 factors)"),
             Dc.Doc("Ct Pt column (read, but centre points never fall on a corner)"), FName, FLow,
             FHigh,
             P("CubeCageX")
                 .Out()
                 .Doc("x of the cube edges as text")
                 .Layout("16 points per cage (polyline)"),
             P("CubeCageY")
                 .Out()
                 .Doc("y of the cube edges as text")
                 .Layout("16 points per cage (polyline)"),
             P("CubePointX")
                 .Out()
                 .Doc("x of each corner that has runs, as text")
                 .Layout("one cell per corner with runs, in corner order"),
             P("CubePointY")
                 .Out()
                 .Doc("y of each corner that has runs, as text")
                 .Layout("one cell per corner with runs, in corner order"),
             P("CubePointL")
                 .Out()
                 .Doc("Mean response at the corner, as text")
                 .Layout("one cell per corner with runs, in corner order"),
             P("CubeLabelX")
                 .Out()
                 .Doc("x of the labels, as text")
                 .Layout("3 per factor: name, low text, high text"),
             P("CubeLabelY")
                 .Out()
                 .Doc("y of the labels, as text")
                 .Layout("3 per factor: name, low text, high text"),
             P("CubeLabelL").Out().Doc("Label texts").Layout("3 per factor: FName, FLow, FHigh")})
        .Measures({"dy"})
        .Summary(
            "Cube plot for 3 to 8 factors: cube edges, mean response at every corner that "
            "has runs, and factor labels.")
        .SameRows({"dx", "dy", "dc"})
        .Register();

}  // namespace
}  // namespace kovex
