/*
 * Registers the yDOEGenerate class with two worksheet builders. DOEGenOutput picks a stored
 * factorial design by Factor and design index; DOEGenPBOutput builds a Plackett-Burman design by
 * run count. The factor arrays (FType, FLow, FHigh, FName), the Center and Randomize switches, and
 * the DOE_M and DOE_F outputs are built once below and placed in both method lists, with Center
 * given a Plackett-Burman Doc. DOE_M's column layout and the FLow/FHigh empty-cell notes match
 * what yDOEAnalyse's DOEAnaOutput documents for reading the worksheet back.
 */
#include "doe/yDOEGenerate.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The factor arrays and the worksheet, shared by both generators.
const P FType = P("FType")
                    .Required()
                    .Doc(
                        "Type of each factor, one cell per factor: \"Numeric\" (quantitative) "
                        "or \"Text\" (qualitative settings)")
                    .Texts({"Numeric", "Text"})
                    .FallsBack("the factor is taken as not \"Text\" and gets no centre value")
                    .Empty(
                        "not given, [] or fewer cells than Factor: fails with 9; a cell holding "
                        "another text "
                        "counts as a factor that is not \"Text\" and gets no centre value");
// An empty low cell puts -1 in the worksheet, so the matching FLow cell passed later to
// DOEAnaOutput must be "-1" for those runs to be coded as low.
const P FLow = P("FLow")
                   .Required()
                   .Doc(
                       "Low setting of each factor as text (\"10\", \"Supplier A\"), one cell per "
                       "factor")
                   .Empty(
                       "not given, [] or fewer cells than Factor: fails with 9; a cell \"\": the "
                       "low runs show -1, and DOEAnaOutput then needs \"-1\", the level the "
                       "worksheet holds");
// Mirror of FLow: an empty high cell writes 1, so DOEAnaOutput must then be given "1".
const P FHigh = P("FHigh")
                    .Required()
                    .Doc("High setting of each factor as text, one cell per factor")
                    .Empty(
                        "not given, [] or fewer cells than Factor: fails with 9; a cell \"\": the "
                        "high runs show 1, and DOEAnaOutput then needs \"1\", the level the "
                        "worksheet holds");
// These names become the factor headers of DOE_F, after the four fixed headers.
const P FName =
    P("FName").Required().Doc("Name of each factor, one cell per factor (the worksheet header)");
// The only shared factor-side argument marked MayLeaveOut. DOEGenPBOutput overrides its Doc to
// place the centre points once per replicate.
const P Center =
    P("Center")
        .Doc(
            "Centre points per block (per combination of the text factors' settings); a "
            "numeric factor's centre is the mean of its low and high settings")
        .Empty("0: no centre points (also when every factor is \"Text\")")
        .MayLeaveOut();
// Shared unchanged by both generators.
const P Randomize =
    P("Randomize")
        .Doc(
            "True: shuffle the order of the blocks and the runs within each block, each "
            "block's runs staying together (kovex call --seed N makes the order "
            "reproducible); false: standard order");
// Columns 1 to 4 are fixed, and factor k sits in column 4 + k. With Factor 3 a row has 7 cells,
// and factor 2's setting is in column 6.
const P DOE_M =
    P("DOE_M")
        .Out()
        .Rank(2)
        .Doc("The design worksheet, one row per run in run order, every cell a text")
        .Rows("one per run: design runs and centre points of every replicate and block")
        .Cols(
            "1 Std Order, 2 Run Order, 3 Ct Pt (1 design run, 0 centre point), 4 Blocks, "
            "5 to 4 + Factor the setting of factor 1 to Factor (FLow/FHigh text, the centre "
            "value, or -1/0/1 where no setting text is given)");
// Headers line up with DOE_M's columns, so with Factor 3 there are 7 headers, ending FName(1),
// FName(2), FName(3).
const P DOE_F =
    P("DOE_F")
        .Out()
        .Doc("Column headers of DOE_M")
        .Layout(
            "\"Std Order\", \"Run Order\", \"Ct Pt\", \"Blocks\", then FName(1) to FName(Factor)");

// Only DOEGenOutput's count arguments carry AtLeast bounds; the Plackett-Burman arguments are
// described by Doc alone. The Block rule divides out the common factor with Replicate. Replicate 2
// and Block 4 give gcd 2 and 4 / 2 = 2, a power of two, while Replicate 3 and Block 4 leave 4 / 1
// = 4.
const bool registered =
    ClassBuilder<yDOEGenerate>("yDOEGenerate", /*attaches=*/true)
        .Header("doe/yDOEGenerate.h")
        .About(
            "Generates the worksheet of a two-level full or fractional factorial design, or "
            "of a Plackett-Burman screening design, with replicates, blocks, centre points and "
            "randomised run order. Analyse the responses with kovex.yDOEAnalyse.")
        .Method(
            "DOEGenOutput", &yDOEGenerate::DOEGenOutput,
            {P("Factor").Doc("Number of factors, 2 to 15").AtLeast(2, "a count from 2 to 15", 16),
             P("Design")
                 .Doc("Index of the stored design for this number of factors (1 = fewest runs), "
                      "NOT a run count. Stored designs (runs, resolution): 2 factors: 1 = 4 "
                      "(full, any index); 3: 1 = 4 (III), 2 = 8 (full); 4: 1 = 8 (IV), 2 = 16 "
                      "(full); 5: 1 = 8 (III), 2 = 16 (V), 3 = 32 (full); 6: 1 = 8 (III), 2 = 16 "
                      "(IV), 3 = 32 (VI), 4 = 64 (full); 7: 1 = 8 (III), 2 = 16 (IV), 3 = 32 "
                      "(IV), 4 = 64 (VII), 5 = 128 (full); 8: 1 = 16 (IV), 2 = 32 (IV), 3 = 64 "
                      "(V), 4 = 128 (VIII); 9 to 15: 1 = 16, 2 = 32, 3 = 64, 4 = 128 runs "
                      "(fractional)")
                 .Empty("required: an index not stored for Factor fails with 9")
                 .AtLeast(1, "a design index, 1 or more (the stored ones are listed above)")
                 .NotReadWhen("with Factor 2 (the 4-run full design, whatever the index)",
                              [](const CallArgs& a) {
                                // Marks Design as not read when Factor is 2, since that count has
                                // a single 4-run design whatever the index.
                                const Variant* f = a.Find("Factor");
                                // Only non-text values are compared, so a Factor passed as the
                                // text "2" does not meet this condition.
                                return f != nullptr && f->type() != VType::String &&
                                       f->ToDouble() == 2;
                              }),
             P("Replicate")
                 .Doc("Number of replicates of the whole design (1 or more)")
                 .AtLeast(1, "a count, 1 or more"),
             P("Block")
                 .Doc("Number of blocks of the whole worksheet (1 = no blocking); "
                      "Block / gcd(Replicate, Block) must be 1 or a power of two for which the "
                      "design can be blocked, otherwise the call fails")
                 .Empty("Replicate and Block both 0: fails with 11")
                 .AtLeast(1, "a count, 1 or more"),
             Center, Randomize, FType, FLow, FHigh, FName, DOE_M, DOE_F})
        .Summary(
            "Builds the worksheet of a stored two-level factorial design (Factor factors, "
            "design index Design): replicates, blocks, centre points and run order.")
        .Method("DOEGenPBOutput", &yDOEGenerate::DOEGenPBOutput,
                {P("Factor").Doc("Number of factors, at most Run - 1"),
                 P("Run").Doc("Runs of one replicate: 12, 16, 20, 24, 28, 32, 36, 40, 44 or 48"),
                 P("Replicate").Doc("Number of replicates (1 or more)"),
                 P("Blocking").Doc("True: each replicate is one block; false: one block"),
                 Center.Doc("Centre points added once after the design runs of each replicate "
                            "(times the combinations of the text factors' settings)"),
                 Randomize, FType, FLow, FHigh, FName, DOE_M, DOE_F})
        .Summary(
            "Builds the worksheet of a Plackett-Burman screening design with Run runs, "
            "replicates, optional blocking by replicate and centre points.")
        .Register();

}  // namespace
}  // namespace kovex
