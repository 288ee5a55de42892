/*
 * Registers two yGageLB methods over the same three row-aligned inputs: measured value, part and
 * reference. GageLBOutput produces the linearity fit and the bias table; GageLBPlotOutput produces
 * the per-row points of the bias chart. The description texts sit in file-level constants so both
 * methods describe dy, dpart and dstd alike. Only GageLBOutput uses kPartCounted, with its
 * per-part row limit.
 */
#include "msa/yGageLB.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Shared dy text for both methods; each row is one repeated measurement by the same gage.
const char* const kMeasured = "Measured value of each row (one gage, repeated measurements)";
const char* const kPart = "Part of each row (at least 3 parts)";
// By this text, a part on 32768 rows exceeds the 16-bit count and fails with 6. GageLBPlotOutput's
// dpart uses kPart, which states no such limit.
const char* const kPartCounted =
    "Part of each row (at least 3 parts, each on at most 32767 rows: a 16-bit count, more fail "
    "with 6)";
// Bias is measured minus reference, so a part with reference 10.0 measured as 10.2 has a bias of
// 0.2. In GageLBOutput, rows of one part with different references give an ErrorCode message.
const char* const kReference =
    "Reference value of the row's part (the same on every row of a part)";
// Layout of both plot outputs: cell i belongs to input row i, so BiasArray and AverageBias pair
// cell by cell.
const char* const kPerRow = "1 to number of rows, in input order";

// PVar is declared Number, Positive and MayLeaveOut. Without it, the fraction cells (Linearity 9
// and 10, Bias column 3) are 1E+99. Linearity cell 9 is |slope| x PVar, so a slope of -0.02 with
// PVar 6 gives 0.12. The Bias table has one row more than there are distinct references: 5
// references give 6 rows, with row 1 covering all measurements.
const bool registered =
    ClassBuilder<yGageLB>("yGageLB", /*attaches=*/true)
        .Header("msa/yGageLB.h")
        .About(
            "Gage linearity and bias study: the fit of bias on reference value and t-tests of "
            "the average bias, overall and at each reference value.")
        .Method("GageLBOutput", &yGageLB::GageLBOutput,
                {P("dy").Doc(kMeasured).Empty("not given or []: fails with 9").Required(),
                 P("dpart")
                     .Required()
                     .Doc(kPartCounted)
                     .Empty("not given or []: fails with 9; it must hold one label per row of dy"),
                 P("dstd")
                     .Required()
                     .Doc(kReference)
                     .Empty("not given or []: fails with 9; it must hold one value per row of dy"),
                 P("PVar")
                     .Number()
                     .Doc("Process variation (e.g. 6 x process SD), to express linearity and bias "
                          "as fractions of it; blanks trimmed")
                     .Empty("none: cells 9 and 10 of Linearity and column 3 of Bias are 1E+99")
                     .Positive("a positive process variation")
                     .MayLeaveOut(),
                 P("Linearity")
                     .Out()
                     .Doc("The linearity fit of bias on reference value, 10 cells")
                     .Cells({"Intercept", "Slope", "SE of the intercept", "SE of the slope",
                             "p-value of the intercept", "p-value of the slope", "S of the fit",
                             "R-sq of the fit (fraction)", "Linearity: |slope| x PVar",
                             "Linearity as a fraction of PVar (= |slope|)"})
                     .Missing("1E+99: cells 3 to 8 when the biases lie exactly on a line; cells "
                              "9 and 10 without PVar"),
                 P("Bias")
                     .Out()
                     .Rank(2)
                     .Doc("Bias table: average bias and its t-test, overall and per reference "
                          "value")
                     .Rows("row 1 all measurements, row k+1 the k-th reference value (ascending)")
                     .Cols("1 reference value (0 in row 1), 2 average bias, 3 |average bias / "
                           "PVar| (fraction), 4 p-value of the t-test that the bias is 0")
                     .Missing("1E+99: column 3 without PVar; column 4 when every part of the row "
                              "was measured once"),
                 P("ErrorCode")
                     .Out()
                     .Doc("Message of a failed check: \"Must have at least 3 parts\", "
                          "\"Reference value for the same part must be the same\"; the tables "
                          "are then not written")
                     .Empty("left as passed on success (pass \"\")")})
        .Measures({"dy", "dstd"})
        .Summary(
            "Gage linearity and bias: regression of bias (measured - reference) on the "
            "reference value, and t-tests of the average bias overall and per reference.")
        .SameRows({"dy", "dpart", "dstd"})
        .Method(
            "GageLBPlotOutput", &yGageLB::GageLBPlotOutput,
            {P("dy").Required().Doc(kMeasured),
             P("dpart").Required().Doc(kPart).Empty(
                 "not given or []: fails with 9; it must hold one label per row of dy"),
             P("dstd")
                 .Required()
                 .Doc(kReference)
                 .Empty("not given or []: fails with 9; it must hold one value per row of dy"),
             P("BiasArray").Out().Doc("Bias (measured - reference) of each row").Layout(kPerRow),
             P("AverageBias")
                 .Out()
                 .Doc("Average bias of the row's reference value")
                 .Layout(kPerRow)})
        .Measures({"dy", "dstd"})
        .Summary(
            "Points of the bias chart: each row's bias and the average bias at its "
            "reference value. Returns without results where GageLBOutput reports an error.")
        .SameRows({"dy", "dpart", "dstd"})
        .Register();

}  // namespace
}  // namespace kovex
