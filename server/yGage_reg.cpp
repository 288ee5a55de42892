/*
 * Registers the crossed gage R&R class yGage by evaluating one ClassBuilder chain during static
 * initialization. The chain describes two methods: GageCrossedOutput, which gives the ANOVA and
 * variance-component tables, and GageCrossedPlotOutput, which gives the coordinates of the graphs.
 * Each Method call lists the member function's arguments in order as P descriptors, built by
 * chained setters for documentation, empty input, output shape and missing-value marks. Each is
 * followed by the Measures, Summary and SameRows calls that describe that method. The three shared
 * label constants keep dy, dpart and dop documented alike in both methods, and both methods tie
 * those three arguments to one row count through SameRows.
 */
#include "msa/yGage.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Both methods use this as the Doc of dy, so both describe the measurement argument in the same
// words. GageCrossedOutput adds its own Empty text and Required around it. GageCrossedPlotOutput
// gives dy only Required and this Doc, with no Empty text.
const char* const kMeasurements = "The measurements, one row each";
// Doc of dpart in both methods. Because the labels are compared exactly, two texts that differ
// only in case or blanks count as two parts. That changes the number of parts behind the "At least
// 2 part values required" check and the rows of OpPartY. The Empty text that follows it is written
// out again at each use, so a change to that rule must be made in both places.
const char* const kPart = "Part of each row (texts compared exactly)";
// Doc of dop in both methods, compared exactly as for dpart. The number of distinct operator texts
// decides whether the averages-and-ranges method can run, since it needs two or more. It also sets
// the columns of OpMX, OpMY and OpPartY.
const char* const kOperator = "Operator of each row (texts compared exactly)";

// Register() ends the chain, and its bool initializes this constant. The anonymous namespace keeps
// the name private to this translation unit, so every registration file can use the same name. The
// descriptor texts refer to one another by position. GCrossed_AN's Doc and Missing name cell 21,
// which is the 21st and last entry of its Cells list (5 DF, 5 SS, 4 MS, 3 F, 3 p-values, then the
// category count). PTol's Empty names column 6 of GCrossed_VC, which is the tolerance column in
// its Cols text. Reordering either list therefore means rewriting those references.
const bool registered =
    ClassBuilder<yGage>("yGage", /*attaches=*/true)
        .Header("msa/yGage.h")
        .About(
            "Crossed gage R&R study: ANOVA and variance-component tables by two-way ANOVA "
            "with interaction or by averages and ranges, and the coordinates of its graphs.")
        .Method(
            "GageCrossedOutput", &yGage::GageCrossedOutput,
            {P("dy")
                 .Doc(kMeasurements)
                 .Empty("not given: fails with 9; []: ErrorCode \"Design must be "
                        "balanced and with replicates\"")
                 .Required(),
             P("dpart").Required().Doc(kPart).Empty(
                 "not given or []: fails with 9; it must hold one label per row of dy"),
             P("dop").Required().Doc(kOperator).Empty(
                 "not given or []: fails with 9; it must hold one label per row of dy"),
             P("StudyV")
                 .Number()
                 .Doc("Number of standard deviations in the study variation (5.15 or 6 are "
                      "also common); blanks trimmed")
                 .Unit("sigma multiple")
                 .Empty("takes 5")
                 .MayLeaveOut(),
             P("PTol")
                 .Number()
                 .Doc("Tolerance width (USL - LSL), for the fraction of tolerance; blanks "
                      "trimmed")
                 .Unit("unit of the measurements")
                 .Empty("no tolerance: column 6 of GCrossed_VC is 1E+99")
                 .Positive("a positive tolerance width")
                 .MayLeaveOut(),
             P("AMethod")
                 .Doc("Estimation method: \"ANOVA\" two-way ANOVA with interaction (one operator "
                      "allowed); \"Xbar-R\" or any other text averages and ranges (needs 2 or "
                      "more operators; it holds its counts in 16 bits, so parts, operators, "
                      "part-operator cells, measurements per cell and measurements per "
                      "operator may each be at most 32767: more fail with 6, where ANOVA "
                      "answers)")
                 .Texts({"ANOVA", "Xbar-R"})
                 .FallsBack("averages and ranges, as \"Xbar-R\"")
                 .OrEmpty()
                 .Empty("averages and ranges")
                 .MayLeaveOut(),
             P("GCrossed_AN")
                 .Out()
                 .Doc("The ANOVA table as one array (averages and ranges: only cell 21); every "
                      "sum of squares from the measurements' deviations (repeatability: within "
                      "the part-operator cells, never negative), the same at any offset")
                 .Cells({"DF part",
                         "DF operator",
                         "DF operator by part",
                         "DF repeatability",
                         "DF total",
                         "SS part",
                         "SS operator",
                         "SS operator by part",
                         "SS repeatability",
                         "SS total",
                         "MS part",
                         "MS operator",
                         "MS operator by part",
                         "MS repeatability",
                         "F part",
                         "F operator",
                         "F operator by part",
                         "p-value part",
                         "p-value operator",
                         "p-value operator by part",
                         "Number of distinct categories"})
                 .Missing("1E+99: not computed (the operator cells with one operator, F and p "
                          "when the denominator MS is zero up to the rounding of the data, "
                          "as with exactly additive cell means or equal replicates, in any "
                          "unit; cells 1 to 20 with averages and ranges, cell 21 when the gage "
                          "R&R variance is zero up to rounding, as when every repeat equals "
                          "its part's value)"),
             P("GCrossed_VC")
                 .Out()
                 .Rank(2)
                 .Doc("The variance-component table; fractions are ratios (0.25, not 25%), 0 "
                      "in every row of columns 2 and 5 when the total variance is zero up to "
                      "the rounding of the data (all measurements equal)")
                 .Rows("row 1 total gage R&R, 2 repeatability, 3 reproducibility, 4 operator, 5 "
                       "operator by part, 6 part to part, 7 total variation")
                 .Cols("1 variance component, 2 fraction of total variance (%Contribution), 3 "
                       "standard deviation, 4 study variation (StudyV x SD), 5 fraction of "
                       "total study variation (%Study Var), 6 fraction of tolerance (study "
                       "variation / PTol); columns 2 and 5 are 0 in every row where the total "
                       "variation is zero up to rounding")
                 .Missing("1E+99: not computed (rows 3 to 5 with one operator, rows 4 and 5 "
                          "with averages and ranges, SD of a negative component, column 6 "
                          "without PTol)"),
             P("ErrorCode")
                 .Out()
                 .Doc("Message of a failed check: \"Design must be balanced and with "
                      "replicates\", \"At least 2 operator values required\", \"At least 2 "
                      "part values required\"; the tables are then not written")
                 .Empty("left as passed on success (pass \"\")")})
        .Measures({"dy"})
        .Summary(
            "Crossed gage R&R: every operator measures every part the same number of times "
            "(two or more); splits the variation into repeatability, reproducibility and "
            "part to part.")
        .SameRows({"dy", "dpart", "dop"})
        .Method(
            "GageCrossedPlotOutput", &yGage::GageCrossedPlotOutput,
            {P("dy").Required().Doc(kMeasurements),
             P("dpart").Required().Doc(kPart).Empty(
                 "not given or []: fails with 9; it must hold one label per row of dy"),
             P("dop").Required().Doc(kOperator).Empty(
                 "not given or []: fails with 9; it must hold one label per row of dy"),
             P("PartX")
                 .Out()
                 .Doc("Horizontal position of each row's part, (k - 0.5) / number of parts for "
                      "the k-th part in sorted order")
                 .Layout("1 to N, one cell per row"),
             P("PartMX").Out().Doc("The part labels, sorted").Layout("1 to number of parts"),
             P("PartMY")
                 .Out()
                 .Doc("Average of each part, in PartMX order")
                 .Layout("1 to number of parts")
                 .Missing("1E+99 with a single part"),
             P("OpX")
                 .Out()
                 .Doc("Horizontal position of each row's operator, as PartX")
                 .Layout("1 to N"),
             P("OpMX").Out().Doc("The operator labels, sorted").Layout("1 to number of operators"),
             P("OpMY")
                 .Out()
                 .Doc("Average of each operator, in OpMX order")
                 .Layout("1 to number of operators")
                 .Missing("1E+99 with a single operator"),
             P("OpPartY")
                 .Out()
                 .Rank(2)
                 .Doc("Average of each part-operator cell (the interaction plot)")
                 .Rows("one per part, in PartMX order")
                 .Cols("one per operator, in OpMX order")
                 .Missing("1E+99 with a single part or operator"),
             P("newy")
                 .Out()
                 .Doc("The measurements regrouped by operator, then part (sorted), input order "
                      "within a cell")
                 .Layout("1 to N"),
             P("newpart").Out().Doc("Part label of each newy row").Layout("1 to N"),
             P("newop").Out().Doc("Operator label of each newy row").Layout("1 to N")})
        .Measures({"dy"})
        .Summary(
            "Coordinates of the gage R&R graphs: measurements by part and by operator with "
            "their averages, the operator-by-part interaction averages, and the data "
            "regrouped per operator.")
        .SameRows({"dy", "dpart", "dop"})
        .Register();

}  // namespace
}  // namespace kovex
