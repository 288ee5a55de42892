/*
 * Registers yLogistic with three fitting methods: binary, ordinal and nominal logistic regression.
 * Descriptors that recur are built once. The odds-table column legend, the link and the
 * log-likelihood are constants copied into each list. The association table, the Pearson/deviance
 * table and the summary measures come from small factory functions that each method's list calls.
 * Each method lists its inputs first and its outputs after them, then names Y and x in Measures.
 */
#include "models/yLogistic.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// This one legend serves the regtable of all three methods, so the seven columns keep the same
// order whether the fit is binary, ordinal or nominal.
const char* const kOddsCols =
    "1 coefficient, 2 standard error, 3 z, 4 two-sided p-value, 5 odds ratio, 6 lower and 7 "
    "upper 95% bound of the odds ratio";

// One descriptor object is copied into all three method lists, so the same three texts and the
// same exact, case-sensitive match apply to each. "logit" or "LOGIT" matches none of them.
const P Link = P("link_f")
                   .Doc(
                       "Link function: \"Logit\" (logistic), \"Normit\" (probit), \"Gompit\" "
                       "(complementary log-log)")
                   .Texts({"Logit", "Normit", "Gompit"}, TextMatch::Exact)
                   .Empty(
                       "required: any other text (\"logit\" too) is no link and gives no fit "
                       "(the binary regression fails with 11)");
// Shared unchanged by all three methods.
const P LogLik = P("loglikelihood").Out().Doc("Log-likelihood at the final estimates");

// The ties text is appended to the doc. Binary passes its fixed 0.002 rule. Ordinal passes
// nothing, because its threshold depends on the gap between levels and is stated in its summary.
// For example, levels 2 and 5 give 0.001 / 3, about 0.00033. Nominal does not use this table.
P Association(const std::string& ties = "") {
  // Each percent is a count over row 4. For example, 6 concordant, 2 discordant and 2 tied give
  // 60, 20, 20 and 100.
  return P("Associationtable")
      .Out()
      .Rank(2)
      .Doc("Pairs of observations with different responses, compared by fitted probability" + ties)
      .Rows("row 1 concordant, 2 discordant, 3 tied, 4 total")
      .Cols("1 number of pairs, 2 percent of the total")
      .Missing("1E+99");
}
// The goodness of fit of the ordinal and nominal models.
P PearsonDeviance() {
  // Binary does not call this. It declares its own GOFtable, which adds the Hosmer-Lemeshow row
  // and, with "Logit" only, the two Brown rows.
  return P("GOFtable")
      .Out()
      .Rank(2)
      .Doc("Goodness-of-fit tests")
      .Rows("row 1 Pearson, 2 deviance")
      .Cols("1 statistic, 2 DF, 3 p-value")
      .Missing("1E+99");
}
// Used by the binary and ordinal methods. The cells are computed from the counts of their
// Associationtable, so the two outputs must agree.
P Measures() {
  // Worked example with C = 6, D = 2, T = 2 and n = 5 rows. Somers' D = 4 / 10 = 0.4, gamma = 4 /
  // 8 = 0.5, and tau-a = 2·4 / (5·4) = 0.4.
  return P("SumMeasure")
      .Out()
      .Doc("Measures of association")
      .Cells({"Somers' D = (C - D) / (C + D + T), from the concordant, discordant and tied "
              "pairs of Associationtable",
              "Goodman-Kruskal gamma = (C - D) / (C + D)",
              "Kendall's tau-a = 2 (C - D) / (n (n - 1)), n the number of rows"})
      .Missing("1E+99");
}

// The regtable row counts differ by method. In a binary fit with p = 3 there are 3 rows; with a
// constant column of 2, row 1 holds the intercept / 2. In an ordinal fit with K = 4 levels and m =
// 2 predictors there are 3 intercept rows and 2 slope rows, 5 in all. In a nominal fit with 3
// levels and m = 2 there are 2 rows for each of the 2 non-reference levels, 4 in all. Only
// Nominal_regression has an optional input, refevent.
const bool registered =
    ClassBuilder<yLogistic>("yLogistic", /*attaches=*/true)
        .Header("models/yLogistic.h")
        .About(
            "Logistic regression for a binary, an ordinal or a nominal response: maximum-"
            "likelihood coefficients with odds ratios, log-likelihood, goodness-of-fit tests "
            "and measures of association. You code the design matrix yourself.")
        .Method(
            "Binary_regression", &yLogistic::Binary_regression,
            {P("Y").Required().Doc(
                 "The response as a matrix of n rows and one column: 1 event, 0 no event"),
             P("x").Required().Doc(
                 "The design: n rows by p columns of numbers, column 1 all ones (the "
                 "constant), then the predictors as you coded them (a column 1 that varies, "
                 "or a constant c other than 1, is fitted as given, in the constant's place, "
                 "with a warning; with c row 1 of regtable holds the intercept / c)"),
             P("X_nom").Required().Doc("One name per column of x; its length fixes p"), Link,
             P("regtable")
                 .Out()
                 .Rank(2)
                 .Doc("Coefficient table")
                 .Rows("one per column of x, in order (row 1 the constant)")
                 .Cols(kOddsCols)
                 .Missing("1E+99 (row 1 columns 5 to 7; a value that could not be computed)"),
             LogLik,
             P("GOFtable")
                 .Out()
                 .Rank(2)
                 .Doc("Goodness-of-fit tests")
                 .Rows("row 1 Pearson, 2 deviance, 3 Hosmer-Lemeshow; with \"Logit\" also 4 "
                       "Brown general (2 DF), 5 Brown symmetric (1 DF)")
                 .Cols("1 statistic, 2 DF, 3 p-value")
                 .Missing("1E+99 (no DF left, fewer than 3 Hosmer-Lemeshow groups)"),
             Association(": concordant when the event's fitted probability is larger by "
                         "0.002 or more, discordant when smaller by 0.002 or more, tied when "
                         "the two differ by less than 0.002"),
             Measures(),
             P("leverage")
                 .Out()
                 .Doc("Leverage of each covariate pattern")
                 .Layout("one cell per covariate pattern (distinct rows of x), in order of first "
                         "appearance; the same for the five arrays that follow"),
             P("probability").Out().Doc("Fitted event probability of each covariate pattern"),
             P("deltacs").Out().Doc("Change in Pearson chi-square when the pattern is deleted"),
             P("deltadev").Out().Doc("Change in deviance when the pattern is deleted"),
             P("deltabetas").Out().Doc("Standardized change in the coefficients (delta beta)"),
             P("deltabeta").Out().Doc("Change in the coefficients (delta beta)")})
        .Measures({"Y", "x"})
        .Summary(
            "Binary logistic regression of Y (0/1) on the design x with the chosen link: "
            "coefficients and odds ratios, goodness of fit, association and diagnostics "
            "per covariate pattern.")
        .Method("Ordinal_regression", &yLogistic::Ordinal_regression,
                {P("Y").Required().Doc(
                     "The ordered response as a matrix of n rows and one column of whole "
                     "numbers (levels smallest to largest; at least 3 levels)"),
                 P("x").Required().Doc(
                     "The predictors: n rows by m columns of numbers, no constant column"),
                 P("X_nom").Required().Doc("One name per column of x; its length fixes m"), Link,
                 P("regtable")
                     .Out()
                     .Rank(2)
                     .Doc("Coefficient table of the model F^-1(P(Y <= level j)) = theta_j + x b "
                          "(F the link's distribution): the slopes b have the opposite sign of "
                          "the form theta_j - x b, so a positive slope moves the response "
                          "towards the lower levels; standard errors from the inverse of the "
                          "expected (Fisher) information of the last scoring step")
                     .Rows("rows 1 to K - 1 the intercepts theta_j of the splits between levels "
                           "(level j and below against the levels above), then one per column of "
                           "x")
                     .Cols(kOddsCols)
                     .Missing("1E+99 (columns 5 to 7 of the intercept rows)"),
                 LogLik, PearsonDeviance(), Association(), Measures(),
                 P("numresponseorder").Out().Doc("K, the number of response levels")})
        .Measures({"Y", "x"})
        .Summary(
            "Ordinal logistic regression (cumulative link, common slopes) of an ordered "
            "response with 3 or more levels, fitted by Fisher scoring. In the association "
            "measures a pair of observations at levels a < b compares the fitted probabilities "
            "of level a or below: concordant when the lower-level observation's is larger by "
            "at least 0.001 / (b - a), discordant when smaller by that much, tied otherwise; "
            "pairs at one level are not counted, except in the n (n - 1) / 2 of tau-a.")
        .Method("Nominal_regression", &yLogistic::Nominal_regression,
                {P("Y").Required().Doc(
                     "The response as a matrix of n rows and one column, numbers or texts "
                     "(levels equal when equal ignoring case)"),
                 P("x").Required().Doc(
                     "The design: n rows by m columns of numbers; include a column of ones "
                     "for intercepts"),
                 P("X_nom").Required().Doc("One name per column of x; its length fixes m"),
                 P("refevent")
                     .Doc("The response value of the reference level (case ignored); a "
                          "value matching no level (\"\" too) makes the last level "
                          "in sorted order the reference, with a warning"),
                 P("regtable")
                     .Out()
                     .Rank(2)
                     .Doc("Coefficient table, logits of each level against the reference")
                     .Rows("m rows per non-reference level (in the order of Yname), one per column "
                           "of x")
                     .Cols(kOddsCols)
                     .Missing("1E+99 (columns 5 to 7 of the rows of column 1 when m >= 2)"),
                 LogLik, PearsonDeviance(),
                 P("Yname").Out().Doc("The response levels in model order, the reference last")})
        .Measures({"Y", "x"})
        .Summary("Nominal (multinomial) logistic regression against a reference level.")
        .Register();

}  // namespace
}  // namespace kovex
