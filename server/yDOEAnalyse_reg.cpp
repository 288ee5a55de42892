/*
 * Registers the yDOEAnalyse class with three methods. DOEAnaOutput fits a two-level design and
 * fills the result tables. DOEAnaEPOutput turns the TermsO, CeffectO, CtStatO and DoFO results of
 * that fit into effects-chart data, so it is called after DOEAnaOutput. RemoveAlias prunes a term
 * list on its own. Arguments common to several methods are built once as constants and reused,
 * some with a longer Doc at the point of use; the predicates DesignTypeOne and Interactions make
 * DesignType and Block required only for certain values of other arguments in the same call.
 */
#include "doe/design_table.h"
#include "doe/yDOEAnalyse.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Layout text for the six per-term tables of DOEAnaOutput (CeffectO, CcoefO, CSECoefO, CtStatO,
// CPvalueO, UcoefO). Their cells follow the order of TermsO, so cell k of each belongs to the k-th
// term.
const char* const kPerTerm =
    "one cell per model term, in the order of TermsO: \"Constant\", the blocks, the "
    "terms of TSel, \"Ct Pt\"";
// Layout text for DoFO and SeqSSO, whose cells pair one to one with SourcesO. AdjSSO, SSFstatO and
// SSPvalueO skip rows, so they give their own layout text instead.
const char* const kPerSource = "one cell per row of SourcesO";

// RemoveAlias uses this unchanged. DOEAnaOutput calls Doc on it again to add the note about the
// warning that names dropped terms.
const P DesignArg = P("Design").Number().NoEmptyText().Doc(
    "Index of the stored design the runs came from (as passed to "
    "yDOEGenerate.DOEGenOutput), NOT a run count; used to drop aliased terms");
// Used unchanged by both DOEAnaOutput and RemoveAlias.
const P FactorArg =
    P("Factor").Number().NoEmptyText().Doc("Number of factors of the stored design (2 to 15)");
// RemoveAlias takes this as is. DOEAnaOutput replaces its Doc to add that, with DesignType 2 and
// Block true, the replicate count is also the block count.
const P ReplicateArg =
    P("Replicate").Number().NoEmptyText().Doc("Number of replicates of the design (as generated)");
// Unlike the other shared arguments, this one is not declared Number, since its doc treats it as
// true/false. Both DOEAnaOutput and RemoveAlias use it.
const P AnalyseBlockArg =
    P("AnalyseBlock")
        .Doc(
            "True: put block effects in the model (only true counts), and drop from TSel the "
            "interactions confounded with blocks (ABC of a full 2^3 design in 2 blocks), "
            "without a message; false keeps them, their effects then holding the blocks' too");

// Whether the call analyses a two-level factorial: DesignType 1 (the
// method compares the number exactly; any other value is Plackett-Burman).
bool DesignTypeOne(const CallArgs& a) {
  // A null result means DesignType was not given; that counts as not 1, matching the
  // Plackett-Burman fallback documented for that argument.
  const Variant* v = a.Find("DesignType");
  // x is compared only after TryTextToNumber succeeds, because the && below stops at a failed
  // parse.
  double x = 0;
  if (v == nullptr) return false;
  // Text is parsed before comparing, so "1" counts as type 1, while "2", "" or text that does not
  // parse do not.
  if (v->type() == VType::String) return TryTextToNumber(v->ToString(), x) && x == 1;
  // Numbers of the three listed kinds are compared exactly as doubles: 1 and 1.0 count, 1.0000001
  // does not.
  if (v->type() == VType::Double || v->type() == VType::Int16 || v->type() == VType::Int32)
    return v->ToDouble() == 1;
  // A Variant of any other type is not taken as type 1.
  return false;
}

// Whether TSel holds an interaction ("AB"): a term only a factorial
// analysis reads.
bool Interactions(const CallArgs& a) {
  // If TSel is absent, there is no interaction, so the RequiredWhen on DesignType does not apply.
  const Variant* v = a.Find("TSel");
  // An absent TSel, or a null from HeldArray, ends the check with false at the next line.
  const Array<std::string>* terms = v != nullptr ? v->HeldArray<std::string>() : nullptr;
  if (terms == nullptr) return false;
  // The loop stops at the first term that qualifies; an empty array returns false.
  for (long i = 0; i < terms->size(); ++i) {
    const std::string& t = terms->data()[i];
    // Output slot for ParseWord; only whether the parse succeeds is used.
    Word w = 0;
    // A term must be longer than one character, so a single letter such as "A" never counts. It
    // must also give 0 from FactorIndex and be accepted by ParseWord. The tests run left to right,
    // so ParseWord is called only for terms that pass the first two.
    if (t.size() > 1 && FactorIndex(t) == 0 && ParseWord(t, w)) return true;
  }
  // No qualifying term was found, so this predicate does not make DesignType required.
  return false;
}

// Shorthand for an output table with its meaning and layout text. Every DOEAnaOutput result except
// DOEothers is declared through it, and calls such as Missing are chained on what it returns.
P Table(const char* name, const char* what, const char* layout) {
  return P(name).Out().Doc(what).Layout(layout);
}

// Each Summary follows the Method it describes. For DOEAnaOutput, Measures names dy, and SameRows
// groups the four worksheet columns dy, dx, dc and db, whose docs all ask for one cell or row per
// worksheet row. DesignType and Block each pair a Required message with a RequiredWhen predicate
// from above: Block is demanded when DesignTypeOne holds, and DesignType when Interactions finds a
// term such as "AB". TSel, Center, Block and AnalyseCenter are in-out; their docs describe the
// call replacing them, for example Center set to 0 when dc holds no 0.
const bool registered =
    ClassBuilder<yDOEAnalyse>("yDOEAnalyse", /*attaches=*/true)
        .Header("doe/yDOEAnalyse.h")
        .About(
            "Analyses a two-level factorial or Plackett-Burman experiment from its worksheet "
            "(as kovex.yDOEGenerate made it) and the measured responses: effects and coded "
            "coefficients, analysis of variance by term order, uncoded coefficients, fit "
            "summary, residuals, and the data of an effects chart.")
        .Method("DOEAnaOutput", &yDOEAnalyse::DOEAnaOutput,
                {P("dy")
                     .Rank(2)
                     .Doc("The measured responses as a matrix of n rows and one column "
                          "([[45], [71], ...]), one row per worksheet row (as many rows "
                          "as dx, else fails with 9)")
                     .Empty("not given or []: the fit fails")
                     .Required(),
                 P("dx").Required().Rank(2).Doc(
                     "Factor settings as text, n rows by one column per factor (columns 5 "
                     "on of DOE_M); a cell equal to FHigh codes +1, to FLow -1, anything else "
                     "0 (centre)"),
                 P("dc").Required().Doc(
                     "Ct Pt column of the worksheet: 1 design run, 0 centre point; one "
                     "cell per row"),
                 P("db").Doc("Blocks column of the worksheet (1 to Block); one cell per row"),
                 P("TSel")
                     .InOut()
                     .Doc("Terms of the model as factor letters (A, B, ..., H, J, ... without I; "
                          "\"AB\" an interaction; Plackett-Burman: one letter or a doubled one "
                          "such as \"AA\" per term); for DesignType 1 replaced by the terms the "
                          "design can estimate (aliases of an earlier term dropped, and with "
                          "AnalyseBlock the interactions confounded with blocks)")
                     .Empty("not given or []: fails with 9")
                     .Required(),
                 P("FName").Required().Doc(
                     "Name of each factor, one cell per factor (labels main effects)"),
                 P("FType")
                     .Required()
                     .Doc("Type of each factor: \"Numeric\" settings enter the uncoded fit as "
                          "numbers; any other text keeps coded units")
                     .Texts({"Numeric", "Text"})
                     .FallsBack("the factor stays in coded units, as \"Text\""),
                 P("FLow")
                     .Required()
                     .Doc("Low setting text of each factor, as in the worksheet")
                     .Empty("not given: fails with 9; a cell \"\" matches no setting of the "
                            "worksheet: the low "
                            "runs are coded 0, as centre points, and with FHigh \"\" too the "
                            "fit fails with 5012; pass the level the worksheet holds (\"-1\" "
                            "where DOEGenOutput was given \"\")"),
                 P("FHigh")
                     .Required()
                     .Doc("High setting text of each factor, as in the worksheet")
                     .Empty("not given: fails with 9; a cell \"\" matches no setting of the "
                            "worksheet: the high "
                            "runs are coded 0, as centre points, and with FLow \"\" too the "
                            "fit fails with 5012; pass the level the worksheet holds (\"1\" "
                            "where DOEGenOutput was given \"\")"),
                 P("DesignType")
                     .Number()
                     .NoEmptyText()
                     .Doc("1 two-level factorial (terms may be interactions), 2 "
                          "Plackett-Burman (main effects only; any value but 1 is "
                          "analysed as Plackett-Burman)")
                     .Empty("not given: analysed as Plackett-Burman, with a warning (required "
                            "where TSel holds an interaction, which that analysis cannot read); "
                            "\"\" or blanks fail with 13")
                     .Required("is the design type, 1 for a factorial")
                     .RequiredWhen("where TSel holds an interaction (\"AB\")", Interactions),
                 FactorArg,
                 DesignArg.Doc(
                     "Index of the stored design the runs came from (as passed to "
                     "yDOEGenerate.DOEGenOutput), NOT a run count; used to drop aliased terms "
                     "(where the runs hold settings that design lacks, a warning names the "
                     "terms dropped)"),
                 P("Center").Number().NoEmptyText().InOut().Doc(
                     "Centre points per block of the design; set to 0 when dc holds no 0"),
                 ReplicateArg.Doc(
                     "Number of replicates; with DesignType 2 and Block true also the number of "
                     "blocks"),
                 P("Block")
                     .Number()
                     .InOut()
                     .Doc("Number of blocks (DesignType 1); DesignType 2: true/false (blocked by "
                          "replicate), replaced by the number of blocks (Replicate or 1)")
                     .Empty("not given: DesignType 1 fails (it needs the number of blocks); "
                            "any other design type reads it as false (one block)")
                     .Required("is the number of blocks, e.g. 1")
                     .RequiredWhen("with DesignType 1", DesignTypeOne),
                 AnalyseBlockArg,
                 P("AnalyseCenter")
                     .InOut()
                     .Doc("True: test curvature with a \"Ct Pt\" term (only true counts); set to "
                          "false when dc holds no centre point"),
                 Table("TermsO", "The model terms; main effects labelled \"A: name\"",
                       "\"Constant\", \"Blk1\" ... (block terms), the terms of TSel, \"Ct Pt\" "
                       "(curvature)"),
                 Table("CeffectO", "Effects = 2 x coded coefficient", kPerTerm)
                     .Missing("1E+99 for \"Constant\", block terms and \"Ct Pt\""),
                 Table("CcoefO",
                       "Coded coefficients (the constant is the mean of the design runs "
                       "when curvature is analysed)",
                       kPerTerm),
                 Table("CSECoefO", "Standard errors of the coded coefficients", kPerTerm)
                     .Missing("1E+99 (no error degrees of freedom)"),
                 Table("CtStatO", "t values of the coded coefficients", kPerTerm)
                     .Missing("1E+99 (no error degrees of freedom)"),
                 Table("CPvalueO", "Two-sided p-values of the t values", kPerTerm)
                     .Missing("1E+99 (no error degrees of freedom)"),
                 Table("SourcesO", "Sources of the analysis of variance",
                       "present rows in this order: \"Blocks\", \"Main Effects\", \"2-Way "
                       "Interactions\" ... \"7-Way Interactions\", \"Curvature\", \"Residual "
                       "Error\", \"Total\""),
                 Table("DoFO", "Degrees of freedom", kPerSource),
                 Table("SeqSSO", "Sequential sums of squares (Residual Error: SSE, Total: SST)",
                       kPerSource),
                 Table("AdjSSO",
                       "Adjusted sums of squares (0 where within the rounding of the response's "
                       "deviations from its mean)",
                       "one cell per row of SourcesO except \"Total\"; the last is SSE"),
                 Table("SSFstatO", "F ratio of each source (adjusted MS / error MS)",
                       "one cell per source row, without \"Residual Error\" and \"Total\"")
                     .Missing("1E+99 (no error, or an adjusted SS set to 0: within the "
                              "rounding of the response's deviations from its mean)"),
                 Table("SSPvalueO", "p-value of each F ratio",
                       "one cell per source row, without \"Residual Error\" and \"Total\"")
                     .Missing("1E+99"),
                 Table("UcoefO", "Coefficients of the fit on the uncoded settings", kPerTerm)
                     .Missing("no cell at all when every factor has FLow \"-1\" and FHigh \"1\""),
                 P("DOEothers")
                     .Out()
                     .Doc("Summary of the fit. PRESS sums (residual / (1 - leverage))^2 over "
                          "the runs, from the residuals as computed (not as rounded in "
                          "fresidualO); runs of leverage 1 are left out. R-Sq(pred) = 1 - "
                          "PRESS / SST, clamped to 0 to 1")
                     .Cells({"S (square root of the error mean square)", "R-Sq (fraction)",
                             "R-Sq(adj) (fraction)", "PRESS", "R-Sq(pred) (fraction)"})
                     .Missing("1E+99 (a saturated or perfect fit; PRESS when every run has "
                              "leverage 1)"),
                 Table("fyfitO", "Fitted values (only with OutputType \"Residual\")",
                       "one cell per row of dy"),
                 Table("fresidualO",
                       "Residuals, rounded to 7 decimals, more for a response whose spread "
                       "is below 10 (only with OutputType \"Residual\")",
                       "one cell per row of dy"),
                 P("OutputType", "")
                     .Doc("\"Residual\": compute only fyfitO and fresidualO; the other results "
                          "are left as passed")
                     .Texts({"Residual"})
                     .FallsBack("the full analysis is made")
                     .OrEmpty()
                     .Empty("the full analysis (also for any other text)")})
        .Measures({"dy"})
        .Summary(
            "Fits the selected terms of a two-level design by least squares on coded "
            "levels: effects, coefficient table, ANOVA by term order, uncoded coefficients "
            "and fit summary (or, with OutputType \"Residual\", fits and residuals only).")
        .SameRows({"dy", "dx", "dc", "db"})
        .Method(
            "DOEAnaEPOutput", &yDOEAnalyse::DOEAnaEPOutput,
            {P("alpha")
                 .Fraction(0.05)
                 .Doc("Significance level of the line")
                 .Unit("fraction (0.05)"),
             P("Terms").Required().Doc("TermsO of DOEAnaOutput"),
             P("Ceffect").Doc("CeffectO of DOEAnaOutput"),
             P("CtStat").Required().Doc("CtStatO of DOEAnaOutput"),
             P("DoFR").Doc("Error degrees of freedom (the \"Residual Error\" cell of DoFO); "
                           "0: effects against Lenth's margin of error"),
             P("EP_X")
                 .Out()
                 .Doc("The terms of the bars")
                 .Layout("one cell per term except \"Constant\", block terms and \"Ct Pt\", in the "
                         "order of EP_Y"),
             P("EP_Y")
                 .Out()
                 .Doc("Bar lengths, ascending: |t| when DoFR > 0, else |effect|")
                 .Layout("one cell per bar, as EP_X"),
             P("EPL_X")
                 .Out()
                 .Doc("The significance line")
                 .Cells({"critical value (t quantile, or Lenth's margin)", "the same value"}),
             P("EPL_Y").Out().Doc("y of the line's ends").Cells({"0", "1"})})
        .Summary(
            "Data of an effects (Pareto) chart: |t| or |effect| bars sorted ascending, "
            "with the significance line.")
        .Method("RemoveAlias", &yDOEAnalyse::RemoveAlias,
                {FactorArg, DesignArg, ReplicateArg,
                 P("Block").Number().NoEmptyText().Doc("Number of blocks (1 for none)"),
                 AnalyseBlockArg,
                 P("TSel")
                     .InOut()
                     .Doc("Term codes (\"A\", \"AB\", ...); replaced by those the design can "
                          "estimate together, in their order")
                     .Empty("not given: fails with 9")
                     .Required()})
        .Summary(
            "Drops from TSel the terms a stored design cannot estimate: aliases of an "
            "earlier term, of the constant and, with AnalyseBlock, of blocks.")
        .Register();

}  // namespace
}  // namespace kovex
