/*
 * Describes the yAAA attribute agreement class to the automation boundary: one method,
 * GageAAAOutput, with the documentation, result shapes and row groups of its 25 parameters. The
 * static_cast through GageAAAFull selects the member of exactly that signature, and its 25
 * parameter types line up one for one with the 25 descriptions in the list: four text arrays,
 * WithStd, WithTrial by reference, and so on down to ErrorCode as a string reference. The
 * constants and the three helpers above the registration build shared texts, so tables of the same
 * shape are documented alike.
 */
#include "msa/yAAA.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using GageAAAFull = void (yAAA::*)(Array<std::string>&, Array<std::string>&, Array<std::string>&,
                                   Array<std::string>&, bool, bool&, Array<double>&, Array<double>&,
                                   Array<double>&, Array<double>&, Array<std::string>&,
                                   Array<std::string>&, bool, Array<double>&, Array<double>&,
                                   Array<double>&, Array<double>&, bool, Array<double>&,
                                   Array<double>&, Array<double>&, Array<double>&, bool&, bool&,
                                   std::string&);

// One row of agreement results, five cells in column order. BetApp and BetAll use it as their cell
// list, so its five entries must stay in step with the five numbered columns of kAgreementCols,
// which describes the same quantities for the per-appraiser tables.
const std::vector<std::string> kAgreementRow = {
    "Parts inspected", "Parts matched", "Fraction matched (matched / inspected)",
    "Lower 95% bound of the fraction (exact binomial; one-sided 95% when all matched)",
    "Upper 95% bound of the fraction (exact binomial; one-sided 95% when none matched)"};
// Column text of the rank-2 tables WithinApp and WithinStd, whose rows come from kPerAppraiser.
// Both tables share it unchanged, so their column documentation cannot drift apart.
const char* const kAgreementCols =
    "1 parts inspected, 2 parts matched, 3 fraction matched, 4 lower 95% bound, 5 upper 95% "
    "bound; the bounds are exact binomial ones: two-sided 95% (BetaInv at 0.025 and 0.975) in "
    "between, one-sided 95% at the extremes: no match gives 0 and BetaInv(0.95, 1, N), all "
    "matched BetaInv(0.05, N, 1) and 1";
// Row text shared by WithinApp, WithinStd and the per-appraiser Kendall tables that KendallTable
// builds.
const char* const kPerAppraiser = "one per appraiser, in AppLabel order";
// Rows and columns of every kappa table. KappaTable splices both into one layout sentence rather
// than passing them as separate row and column texts.
const char* const kKappaRows =
    "one per rating in ResponseLabel order, then a last row for the overall kappa";
const char* const kKappaCols = "1 kappa, 2 its standard error, 3 Z, 4 p-value (upper tail)";
// Four cell names each, in result order: kKendallCells for the concordance results and kTauCells
// for the tau-b results against the standard. KendallRow and KendallTable read exactly indices 0
// to 3, so any array passed to them needs at least four entries.
const char* const kKendallCells[] = {"Kendall's W", "Chi-square", "Degrees of freedom", "p-value"};
const char* const kTauCells[] = {"Mean Kendall tau-b with the standard", "Its standard error", "Z",
                                 "p-value"};
// Missing-value text attached to all four kappa tables and all four Kendall results through
// KappaTable, KendallRow and KendallTable.
const char* const kNotRun =
    "left as passed when not computed; 1E+99 where a row cannot be computed";

// Builds one kappa result; per_appraiser adds a third index for the appraiser, so the rank becomes
// 3 instead of 2 and the layout names that index. For example, KappaTable("BetAppKappa", ...,
// false) gets rank 2 and the layout "(rating row, statistic): rows one per rating in ResponseLabel
// order, then a last row for the overall kappa; columns 1 kappa, ...". The leading std::string in
// each branch makes the + chain concatenate text instead of adding pointers.
P KappaTable(const char* name, const char* doc, bool per_appraiser) {
  return P(name)
      .Out()
      .Rank(per_appraiser ? 3 : 2)
      .Doc(doc)
      .Layout(per_appraiser ? std::string("(rating row, statistic, appraiser): rows ") +
                                  kKappaRows + "; statistics " + kKappaCols +
                                  "; third index the appraiser in AppLabel order"
                            : std::string("(rating row, statistic): rows ") + kKappaRows +
                                  "; columns " + kKappaCols)
      .Missing(kNotRun);
}

// A Kendall result that is a single row: the four names become its cell list. With kTauCells, the
// cells read "Mean Kendall tau-b with the standard", "Its standard error", "Z", "p-value".
P KendallRow(const char* name, const char* doc, const char* const cells[4]) {
  return P(name).Out().Doc(doc).Cells({cells[0], cells[1], cells[2], cells[3]}).Missing(kNotRun);
}

// The per-appraiser form of a Kendall result: rank 2, one row per appraiser, and the four names
// numbered as columns. For example, kKendallCells gives "1 Kendall's W, 2 Chi-square, 3 Degrees of
// freedom, 4 p-value". The std::string("1 ") at the start keeps the chain a string concatenation.
P KendallTable(const char* name, const char* doc, const char* const cells[4]) {
  return P(name)
      .Out()
      .Rank(2)
      .Doc(doc)
      .Rows(kPerAppraiser)
      .Cols(std::string("1 ") + cells[0] + ", 2 " + cells[1] + ", 3 " + cells[2] + ", 4 " +
            cells[3])
      .Missing(kNotRun);
}

// ErrorCode is optional. The kappa and Kendall computations are private and
// take no slot on the interface.
const bool registered =
    ClassBuilder<yAAA>("yAAA", /*attaches=*/true)
        .Header("msa/yAAA.h")
        .About(
            "Attribute agreement analysis: how often appraisers agree with themselves, with "
            "each other and with a standard, with exact 95% bounds, and kappa and Kendall "
            "statistics.")
        .Method(
            "GageAAAOutput", static_cast<GageAAAFull>(&yAAA::GageAAAOutput),
            {P("dy")
                 .Doc("The rating given in each row (any texts, compared exactly)")
                 .Empty("not given or []: fails with 9")
                 .Required(),
             P("dpart").Required().Doc("The part rated in each row"),
             P("dop").Required().Doc("The appraiser of each row"),
             P("dstd")
                 .Required()
                 .Doc("The standard (correct) rating of the row's part; read with WithStd")
                 .Empty("not given or []: fails with 9; it must still hold one text per row, or "
                        "the Kendall statistics fail (SuccessKendall false)"),
             P("WithStd").Doc("true: a standard is given in dstd"),
             P("WithTrial")
                 .InOut()
                 .Doc("Each appraiser rated each part more than once: set to true when the data "
                      "show it, else kept as passed (pass false; true forces the "
                      "within-appraiser table)"),
             P("WithinApp")
                 .Out()
                 .Rank(2)
                 .Doc("Agreement of each appraiser across his or her own trials")
                 .Rows(kPerAppraiser)
                 .Cols(kAgreementCols)
                 .Missing("0 in columns 2 to 5 with one trial"),
             P("WithinStd")
                 .Out()
                 .Rank(2)
                 .Doc("Agreement of each appraiser (all trials) with the standard")
                 .Rows(kPerAppraiser)
                 .Cols(kAgreementCols)
                 .Missing("0 in columns 2 to 5 without a standard"),
             P("BetApp")
                 .Out()
                 .Doc("Agreement between all appraisers (every rating of a part the same)")
                 .Cells(kAgreementRow)
                 .Missing("no element with a single appraiser"),
             P("BetAll")
                 .Out()
                 .Doc("Agreement of all appraisers with the standard")
                 .Cells(kAgreementRow)
                 .Missing("0 in cells 2 and 3 without a standard; no element with a single "
                          "appraiser"),
             P("AppLabel").Out().Doc("The appraisers, sorted").Layout("1 to a"),
             P("ResponseLabel").Out().Doc("The distinct ratings, sorted").Layout("1 to c"),
             P("ShowKappaKendall")
                 .Doc("true: also compute the kappa statistics, and with IsOrdered the Kendall "
                      "statistics"),
             KappaTable("AppKappa", "Fleiss' kappa of each appraiser across trials (with trials)",
                        true),
             KappaTable("StdKappa",
                        "Kappa of each appraiser with the standard (with WithStd): the mean of "
                        "one kappa per trial (that trial's ratings against the standard), over "
                        "all m trials, with "
                        "standard error sqrt(sum of the squared per-trial errors) / m; not one "
                        "kappa of all the appraiser's ratings at once",
                        true),
             KappaTable("BetAppKappa", "Fleiss' kappa between appraisers", false),
             KappaTable("BetAllKappa",
                        "Kappa of all appraisers with the standard (with WithStd): the mean of "
                        "the per-trial kappas of StdKappa over every appraiser and trial, with "
                        "standard error sqrt(sum of their squared errors) / (a m)",
                        false),
             P("IsOrdered").Doc("true: the ratings are ordered categories (Kendall statistics)"),
             KendallTable("AppKendall",
                          "Kendall's coefficient of concordance of each appraiser across "
                          "trials (with trials)",
                          kKendallCells),
             KendallTable("StdKendall", "Kendall's tau-b of each appraiser with the standard",
                          kTauCells),
             KendallRow("BetAppKendall", "Kendall's coefficient of concordance between appraisers",
                        kKendallCells),
             KendallRow("BetAllKendall", "Kendall's tau-b of all appraisers with the standard",
                        kTauCells),
             P("SuccessKendall")
                 .Out()
                 .Doc("true when the Kendall statistics ran to their end, false when they "
                      "failed; left as passed when they do not run"),
             P("SuccessKappa")
                 .Out()
                 .Doc("true when the kappa statistics ran to their end, false when they failed; "
                      "left as passed when they do not run"),
             P("ErrorCode", "")
                 .Out()
                 .Doc("\"\" on success, or \"Unbalanced design\", \"Standard for the same part "
                      "must be the same\" (then only AppLabel and ResponseLabel are written)")})
        .Summary(
            "Attribute agreement analysis of text ratings: within each appraiser, each "
            "appraiser with the standard, between appraisers and all with the standard; "
            "on request Fleiss' kappa and, for ordered ratings, Kendall's statistics.")
        .SameRows({"dy", "dpart", "dop", "dstd"})
        .Register();

}  // namespace
}  // namespace kovex
