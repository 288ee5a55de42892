/*
 * Registers yRegression's least-squares methods, defining the shared arguments Y, X, Intercept and
 * CLevel once and reusing them in each method's list. The declared arguments chain the methods:
 * RegressionCheck prunes design columns, GetNonLinear builds a polynomial design, and RegOutput
 * fits and fills RegMain. Later calls take its numbers back: RegResiOutput takes coef, GetPreRsq
 * takes RegMain cell 6 with GetPRESS's result, and GetPredictNew takes cells 1, 3 and 8. The
 * RegOutputFull cast fixes which RegOutput signature is registered.
 */
#include "foundation/yRegression.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using RegOutputFull = void (yRegression::*)(Array<double>&, Array<double>&, Array<double>&,
                                            Array<double>&, Array<double>&, Array<double>&,
                                            Array<double>&, Array<double>&, Array<double>&, bool,
                                            bool&);

// The response (n x 1) and the design (n x p) are matrices.
const P Y = P("M_Y")
                .Rank(2)
                .Doc("The response: a matrix of n rows and one column")
                .Empty("not given or []: the fit fails")
                .Required();
// The design argument, used as is or re-documented by eight methods. Because nothing is added to
// the design, its Doc spells out what a column 1 that is not all ones does. Worked example: with
// FitIntercept true and column 1 all 2, coef(1) is half the intercept, so the intercept is 2 x
// coef(1). RegSOutput reuses it with a stricter Doc. RegressionCheck declares its own M_X because
// it writes the pruned design back.
const P X = P("M_X")
                .Rank(2)
                .Doc(
                    "The design: n rows, one column per term; with FitIntercept true column 1 "
                    "must be the constant column of ones (none is added; a constant c other "
                    "than 1 makes RegOutput's coef(1) the intercept / c, and a column 1 that "
                    "varies leaves a model without an intercept, whose sums of squares are "
                    "taken about 0 as with FitIntercept false; every method warns what it did "
                    "with such a column 1)")
                .Empty("not given or []: the fit fails")
                .Required();
// Eight methods take it, and it has no Empty rule here, unlike CalculateResidual. Only GetPRESS
// re-documents it and marks it MayLeaveOut, since there the leverages come from M_X as given and
// the flag only enables the check of column 1. Without an intercept, RegMain's two R-sq cells are
// missing because sums of squares are taken about 0.
const P Intercept = P("FitIntercept")
                        .Doc(
                            "True: column 1 of M_X is the constant column; the fit has an "
                            "intercept and sums of squares are corrected for the mean");
// Fraction gives 0.95 as the default level. GetPredictNew uses it as is, with limits on dDoFT -
// dDoFR degrees of freedom: 20 rows with an intercept give dDoFT 19, and 2 predictors give dDoFR
// 2, leaving 17. RegSOutput adds an Outside text: a level of exactly 0 puts both limits on the
// fitted value, and any other out-of-range level leaves them at 0.
const P CLevel =
    P("CLevel").Fraction(0.95).Doc("Confidence level of the limits").Unit("fraction (0.95)");

// Output argument with one cell per design column, in M_X order, the constant column included.
// RegOutput uses it for coef, SECoef, tStat and PV, so cell k of each refers to the same column k;
// a 3-column design gives 3 cells in each. SSSeq, SSAdj and VIF are declared by hand because they
// skip the constant column or end early.
P PerColumn(const char* name, const char* what) {
  // The returned P can still be chained. RegOutput adds Missing to each of its four per-column
  // outputs: coef is never missing, while SECoef, tStat and PV fall back to 1E+99, SECoef for a
  // perfect fit or a non-positive diagonal of the inverse.
  return P(name).Out().Doc(what).Layout("one cell per column of M_X, in design order");
}
// Output argument with one cell per observation, used for fitted values, residuals, order and
// limits in RegOutput, RegResiOutput and RegSOutput. GetPredictNew overrides its Layout so that
// each of its six outputs has one cell per row of M_X_new, the points where predictions are made.
P PerRow(const char* name, const char* what) {
  // Residual outputs built with it are rounded. A response whose largest distance from its mean is
  // 0.05 lies in 10^-2 to 10^-1, so e = -2 and residuals keep 8 - (-2) = 10 decimals; a spread of
  // 10 or more keeps 7. GetPRESS therefore asks for unrounded residuals: at leverage 0.99, each
  // squared residual is multiplied by (1 / 0.01)^2 = 10000.
  return P(name).Out().Doc(what).Layout("one cell per row of the data, in data order");
}

// The interface in slot order.
const bool registered =
    ClassBuilder<yRegression>("yRegression", /*attaches=*/true)
        .Header("foundation/yRegression.h")
        .About(
            "Least-squares regression: the fit with its coefficient table and summary, "
            "residuals, variance inflation, PRESS, sequential and adjusted sums of squares, "
            "predictions with confidence and prediction limits, design checks and polynomial "
            "terms. Pass the constant column yourself: nothing is added to the design.")
        .Method("RegOutput", static_cast<RegOutputFull>(&yRegression::RegOutput),
                {Y, X,
                 PerColumn("coef", "Coefficients")
                     .Missing("never missing; a singular design fails the call with 5012 or 11"),
                 PerColumn("SECoef", "Standard errors of the coefficients")
                     .Missing("1E+99 (perfect fit, or a non-positive diagonal of the inverse)"),
                 PerColumn("tStat", "t statistics coef / SECoef").Missing("1E+99"),
                 PerColumn("PV", "Two-sided p-values of the t statistics on the error DF")
                     .Missing("1E+99"),
                 PerRow("FittedV", "Fitted values M_X coef (column 1 as given)")
                     .Missing("0 unless CalculateResidual is true"),
                 PerRow("Residual",
                        "Residuals (response - fit), rounded to 7 decimals, more where the "
                        "response's spread (its largest distance from its mean) is below 10: "
                        "8 - e decimals for a spread of 10^e to 10^(e + 1); 0 for a perfect fit")
                     .Missing("0 unless CalculateResidual is true"),
                 P("RegMain")
                     .Out()
                     .Doc("Summary of the fit (13 cells)")
                     .Cells({"DFR: regression degrees of freedom", "DFE: error degrees of freedom",
                             "DFT: total degrees of freedom", "SSR: regression sum of squares",
                             "SSE: error sum of squares", "SST: total sum of squares",
                             "MSR: regression mean square", "MSE: error mean square",
                             "F = MSR / MSE", "p-value of F", "S = square root of MSE",
                             "R-sq (fraction, 0 to 1)", "R-sq(adj) (fraction, 0 to 1)"})
                     .Missing("1E+99 (a perfect fit, SSE 0 up to rounding relative to the "
                              "response's sum of squares and to the terms each residual is "
                              "formed from, and within the rounding of the values as stored "
                              "(half a unit in the last place of each y and each term b x, "
                              "allowed twice over), "
                              "has SSE 0 and cells 8 to 13 missing; without an intercept "
                              "(FitIntercept false, or a column 1 that varies) both R-sq cells "
                              "are missing)"),
                 Intercept,
                 P("CalculateResidual", false)
                     .Doc("True: compute FittedV and Residual")
                     .Empty("false: FittedV and Residual come back as zeros")})
        .Measures({"M_Y", "M_X"})
        .Summary(
            "Ordinary least-squares fit of M_Y on the columns of M_X: coefficient table, "
            "fitted values, residuals and the 13-cell summary RegMain.")
        .Method("RegResiOutput", &yRegression::RegResiOutput,
                {Y, X, Intercept,
                 P("coef").Doc("Coefficients of a fit, one per column of M_X (as RegOutput gives "
                               "them)"),
                 PerRow("FittedV",
                        "Fitted values for these coefficients (coef(1) alone for column 1 with "
                        "FitIntercept true)"),
                 PerRow("Residual",
                        "Residuals (response - fit), rounded to 7 decimals, more where the "
                        "response's spread (its largest distance from its mean) is below 10: "
                        "8 - e decimals for a spread of 10^e to 10^(e + 1)"),
                 PerRow("order", "Observation number 1, 2, ..., n (x axis of a residual plot)")})
        .Measures({"M_Y", "M_X"})
        .Summary(
            "Fitted values and residuals of M_Y for the given coefficients, with the "
            "observation order.")
        .Method("GetSSSeq", &yRegression::GetSSSeq,
                {Y, X, Intercept,
                 P("SSSeq")
                     .Out()
                     .Doc("Sequential sums of squares: what each predictor adds to the ones "
                          "before it")
                     .Layout("one cell per predictor column (the constant column of "
                             "FitIntercept true excluded), in design order; they add up to SSR")})
        .Measures({"M_Y", "M_X"})
        .Summary("Sequential sums of squares of the predictors, by nested refits.")
        .Method("GetSSAdj", &yRegression::GetSSAdj,
                {Y, X, Intercept,
                 P("SSAdj")
                     .Out()
                     .Doc("Regression sum of squares of the model without each predictor; the "
                          "adjusted SS of a predictor is the full SSR minus its cell")
                     .Layout("one cell per predictor column (the constant column of "
                             "FitIntercept true excluded), in design order")})
        .Measures({"M_Y", "M_X"})
        .Summary("Regression sums of squares of the leave-one-predictor-out models.")
        .Method("GetVIF", &yRegression::GetVIF,
                {X, Intercept,
                 P("VIF")
                     .Out()
                     .Doc("Variance inflation factor 1 / (1 - R-sq) of each predictor on the "
                          "others")
                     .Layout("one cell per predictor column, in design order (a single "
                             "predictor gives 1; the constant column alone, one 1E+99 cell); a "
                             "failing auxiliary fit ends the list there")
                     .Missing("1E+99 (auxiliary fit without R-sq: no intercept, or a column 1 "
                              "that varies or holds 0 in every row; the constant column alone)")})
        .Measures({"M_X"})
        .Summary("Variance inflation factors of the predictors; never fails.")
        .Method("GetDurbinWatson", &yRegression::GetDurbinWatson,
                {P("Residual")
                     .Doc("Residuals in observation order")
                     .Empty("not given: fails with 9")
                     .Required()})
        .Summary("Durbin-Watson statistic of the residuals.")
        .Returns(
            "sum of squared successive differences / sum of squares; 1E+99 when the "
            "residuals are all 0")
        .Method("GetPRESS", &yRegression::GetPRESS,
                {P("Residual")
                     .Doc("Residuals of the fit on M_X, in observation order, unrounded (M_Y less "
                          "RegOutput's FittedV): PRESS weighs each by 1 / (1 - leverage)^2, so "
                          "RegOutput's Residual, rounded to 7 decimals or more, moves it where a "
                          "leverage is near 1"),
                 X,
                 Intercept
                     .Doc("Not used for the leverages; true warns where column 1 of M_X is not "
                          "the column of ones")
                     .Empty("false: no check of column 1")
                     .MayLeaveOut()})
        .Measures({"M_X"})
        .Summary(
            "Prediction error sum of squares: the sum of (residual / (1 - leverage))^2, "
            "1 - leverage near 0 formed from the design without the observation; "
            "observations of leverage 1 (the design loses rank without them) are left out.")
        .Returns("PRESS; 1E+99 when it is exactly 0")
        .Method("GetPreRsq", &yRegression::GetPreRsq,
                {P("PRESS").Doc("PRESS of the fit (GetPRESS)"),
                 P("SST").Doc("Total sum of squares of the fit (RegMain cell 6)")})
        .Summary("Predicted R-sq = 1 - PRESS / SST, clamped to 0 to 1.")
        .Returns("predicted R-sq as a fraction; 1E+99 when PRESS is 1E+99 or SST is 0 or less")
        .Method(
            "GetPredictNew", &yRegression::GetPredictNew,
            {X,
             P("M_X_new").Rank(2).Doc(
                 "New design points, one per row, columns as in M_X (column 1 ones "
                 "when FitIntercept is true)"),
             P("coef").Doc("Coefficients of the fit, one per column of M_X"),
             P("dDoFR").Doc("Regression degrees of freedom of the fit (RegMain cell 1)"),
             P("dDoFT").Doc(
                 "Total degrees of freedom of the fit (RegMain cell 3): the rows of M_X less 1 "
                 "with FitIntercept true, the rows without; where M_X has other rows the call "
                 "warns, the limits being those of M_X as given"),
             P("dMSE")
                 .Doc("Error mean square of the fit (RegMain cell 8)")
                 .Empty("1E+99 (perfect fit): standard errors 0, limits equal to the prediction"),
             Intercept, CLevel,
             PerRow("NewFit",
                    "Predicted value at each new point (coef(1) alone for column 1 with "
                    "FitIntercept true)")
                 .Layout("one cell per row of M_X_new"),
             PerRow("NewSEFit", "Standard error of the prediction")
                 .Layout("one cell per row of M_X_new"),
             PerRow("NewLCL", "Lower confidence limit of the mean")
                 .Layout("one cell per row of M_X_new"),
             PerRow("NewUCL", "Upper confidence limit of the mean")
                 .Layout("one cell per row of M_X_new"),
             PerRow("NewLPL", "Lower prediction limit of a new observation")
                 .Layout("one cell per row of M_X_new"),
             PerRow("NewUPL", "Upper prediction limit of a new observation")
                 .Layout("one cell per row of M_X_new")})
        .Measures({"M_X", "M_X_new"})
        .Summary(
            "Predictions at new design points from an earlier fit, with confidence and "
            "prediction limits on dDoFT - dDoFR degrees of freedom.")
        .Method("RegressionCheck", &yRegression::RegressionCheck,
                {P("M_X")
                     .Rank(2)
                     .InOut()
                     .Doc("The design; replaced by the columns kept, in their order")
                     .Empty("not given or []: the call fails")
                     .Required(),
                 P("M_Xname").InOut().Doc(
                     "Name of each column of M_X; replaced by the names of the columns "
                     "kept"),
                 Intercept})
        .Measures({"M_X"})
        .Summary(
            "Removes design columns that are constant (with an intercept) or an exact "
            "linear combination of other columns, with their names. With FitIntercept true "
            "column 1 is the constant: one value in every row (0 included) is judged as the "
            "column of ones, and a column 1 that is not the ones is warned of and comes back "
            "as given.")
        .Method("RegSOutput", &yRegression::RegSOutput,
                {Y,
                 X.Doc("The design; column 1 must be the constant column of ones (the fit "
                       "always reads it as its constant; a column 1 that varies leaves a fit "
                       "through 0, with a warning)"),
                 CLevel.Outside("0: both limits equal the fitted value; any other: the limits "
                                "are left at 0"),
                 PerRow("FV", "Fitted values"),
                 PerRow("Resi",
                        "Residuals, rounded as RegOutput rounds them (7 decimals, more for a "
                        "response whose spread is below 10)"),
                 PerRow("order", "Observation number 1, 2, ..., n"),
                 PerRow("LCL", "Lower confidence limit of the mean at each observation")
                     .Missing("1E+99 for a perfect fit; 0 when no error DF is left"),
                 PerRow("UCL", "Upper confidence limit of the mean")
                     .Missing("1E+99 for a perfect fit; 0 when no error DF is left"),
                 PerRow("LPL", "Lower prediction limit of a new observation")
                     .Missing("1E+99 for a perfect fit; 0 when no error DF is left"),
                 PerRow("UPL", "Upper prediction limit of a new observation")
                     .Missing("1E+99 for a perfect fit; 0 when no error DF is left")})
        .Measures({"M_Y", "M_X"})
        .Summary(
            "Fitted-line plot data: a fit with intercept and the confidence and prediction "
            "bands at every observation.")
        .Method("GetNonLinear", &yRegression::GetNonLinear,
                {P("dataarrayX").Rank(2).Doc("The predictor: a matrix of n rows and one column"),
                 P("XName").Doc("Name of the predictor, used in the term names"),
                 P("modeltype")
                     .Doc("Polynomial degree")
                     .Texts({"Quadratic", "Cubic"})
                     .FallsBack("the linear design")
                     .OrEmpty()
                     .Empty("any other text gives the linear design")
                     .MayLeaveOut(),
                 P("dx")
                     .Out()
                     .Rank(2)
                     .Doc("The polynomial design for RegOutput with FitIntercept true")
                     .Rows("one per row of dataarrayX")
                     .Cols("1 ones, 2 x, 3 x^2 (Quadratic, Cubic), 4 x^3 (Cubic)"),
                 P("dxN")
                     .Out()
                     .Doc("Names of the columns of dx")
                     .Layout("\"Constant\", XName, then XName^2 (Quadratic, Cubic) and "
                             "XName^3 (Cubic)")})
        .Measures({"dataarrayX"})
        .Summary("Builds the design of a linear, quadratic or cubic fit of one predictor.")
        .Register();

}  // namespace
}  // namespace kovex
