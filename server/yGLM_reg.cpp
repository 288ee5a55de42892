/*
 * Registers yGLM's GLMOutput, a general linear model fit, with its inputs, output tables and error
 * reporting. The GLMOutputFull type, applied through static_cast, fixes which GLMOutput is taken
 * when the name has more than one overload. NoneNamed builds the predicate that lets df go unread
 * when no factor names are given. A failed fit is reported through the ErrorCode string while the
 * call itself succeeds, so the other outputs may keep what the caller passed.
 */
#include "models/yGLM.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using GLMOutputFull = void (yGLM::*)(Array<double>&, std::string, Array<std::string>&,
                                     Array<std::string>&, Array<double>&, Array<std::string>&,
                                     Array<std::string>&, Array<double>&, Array<std::string>&,
                                     Array<double>&, Array<std::string>&, double&, double&, double&,
                                     Array<double>&, Array<double>&, Array<std::string>&,
                                     Array<std::string>&, Array<double>&, bool, std::string&,
                                     bool&);

// A call whose list of names (the factors) is not given or has no element.
std::function<bool(const CallArgs&)> NoneNamed(const char* list) {
  // The lambda captures only the pointer, so the name must outlive the predicate; the string
  // literal "dfn" passed below has static storage.
  return [list](const CallArgs& a) {
    // A null from Find means the argument is absent from the call; an absent argument and an empty
    // one both count as no factor named.
    const Variant* v = a.Find(list);
    // HeldArray is consulted only when the argument exists. If it yields null, the last clause is
    // false and the list is not treated as empty.
    const Array<std::string>* names = v == nullptr ? nullptr : v->HeldArray<std::string>();
    // True for no argument, an empty value, or a string array that is not dimensioned or has size
    // 0. A list such as ["A", "B"] gives false, so df is then read.
    return v == nullptr || v->IsEmpty() ||
           (names != nullptr && (!names->IsDimmed() || names->size() == 0));
  };
}

// Appended to ANOVAtable's Missing text. The literal on the left is joined through std::string
// because adding two character pointers does not compile.
const char* const kKeptOnFailure = "left as passed when the call ends with a message in ErrorCode";

// The parameter list has 22 entries, one for each parameter of GLMOutputFull in the same order,
// from dy through ErrorCode and ResidualPlot. ResidualPlot is given false as its second argument,
// matching its Empty text. In Reglabel, effect coding makes a factor with levels 1, 2, 3
// contribute design columns for levels 1 and 2 only. dy and dc are the measured columns.
const bool registered =
    ClassBuilder<yGLM>("yGLM", /*attaches=*/true)
        .Header("models/yGLM.h")
        .About(
            "General linear model: one response on factors (effect coded), covariates, "
            "their interactions and nested factors, with the ANOVA table of sequential and "
            "adjusted sums of squares, the coefficient table and, for fully nested designs, "
            "variance components.")
        .Method(
            "GLMOutput", static_cast<GLMOutputFull>(&yGLM::GLMOutput),
            {P("dy")
                 .Rank(2)
                 .Doc("The response as a matrix of n rows and one column ([[12.1], [13.4], ...])")
                 .Empty("not given: the fit fails (\"Error: Collinearity\"); []: fails with 9")
                 .Required(),
             P("dyn").Doc("Name of the response (not used)").Empty("not read").MayLeaveOut(),
             P("df")
                 .Rank(2)
                 .Doc("Factor columns: n rows, column j holds the level texts of factor j "
                      "(levels compared exactly, sorted numerically when numeric)")
                 .Empty("not given when the model has no factor")
                 .Required()
                 .NotReadWhen("when dfn is not given or [] (no factor)", NoneNamed("dfn")),
             P("dfn")
                 .Doc("Names of the factors, one per column of df")
                 .Empty("not given or []: no factors (every factor name in model is then "
                        "illegal)"),
             P("dc")
                 .Rank(2)
                 .Doc("Covariate columns: n rows, column j holds covariate j")
                 .Empty("not given when the model has no covariate"),
             P("dCn")
                 .Doc("Names of the covariates, one per column of dc")
                 .Empty("not given or []: no covariates"),
             P("model")
                 .Doc("Model terms, one per cell: a factor or covariate name (\"A\", case "
                      "ignored), an interaction \"A*B\" (no blanks; its lower-order terms must "
                      "be in the model), or a nested factor \"B(A)\" (A must be a term of the "
                      "model)")
                 .Empty("not given or []: the call fails")
                 .Required(),
             P("ANOVAtable")
                 .Out()
                 .Rank(2)
                 .Doc("Analysis of variance")
                 .Rows("one per term of model, then Error, then Total")
                 .Cols("1 DF, 2 Seq SS, 3 Adj SS (a term's Seq SS and Adj SS are set to 0 "
                       "where within the rounding of the response's deviations from its mean; "
                       "its F is then 0 and its p-value 1E+99), 4 F, 5 p-value")
                 .Missing("1E+99: Error row F and p; Total row Adj SS, F and p; F and p when "
                          "there is no error (or the design is unbalanced with FNANOVA); " +
                          std::string(kKeptOnFailure)),
             P("ANOVAlabel")
                 .Out()
                 .Doc("Row labels of ANOVAtable")
                 .Layout("each term as written in model, then \"Error\", \"Total\""),
             P("regtable")
                 .Out()
                 .Rank(2)
                 .Doc("Coefficient table")
                 .Rows("one per design column, as Reglabel: \"Constant\" first")
                 .Cols("1 coefficient, 2 standard error, 3 t, 4 p-value")
                 .Missing("1E+99 (perfect fit: standard error, t and p)"),
             P("Reglabel")
                 .Out()
                 .Doc("Names of the design columns: \"Constant\", then a factor's levels "
                      "except the last (effect coding against the last level), covariate "
                      "names, products \"1*x\", nested \"a|u\"")
                 .Layout("one cell per row of regtable"),
             P("DS").Out().Doc("S, the square root of the error mean square").Missing("1E+99"),
             P("r2").Out().Doc("R-sq").Unit("fraction, 0 to 1").Missing("1E+99"),
             P("R2a").Out().Doc("R-sq(adj)").Unit("fraction, 0 to 1").Missing("1E+99"),
             P("FittedV")
                 .Out()
                 .Doc("Fitted values (with ResidualPlot true)")
                 .Layout("one cell per row of dy")
                 .Missing("0 when ResidualPlot is false"),
             P("Residual")
                 .Out()
                 .Doc("Residuals, rounded to 7 decimals, more for a response whose spread is "
                      "below 10 (with ResidualPlot true)")
                 .Layout("one cell per row of dy")
                 .Missing("0 when ResidualPlot is false"),
             P("mterm")
                 .Out()
                 .Doc("Owner of each design column: \"0\" the constant, else the term's number "
                      "in model (as text)")
                 .Layout("one cell per row of regtable"),
             P("model2")
                 .Out()
                 .Doc("The terms, nested ones rewritten outer first (\"B(A)\" as \"(A) B\")")
                 .Layout("one cell per term of model"),
             P("varcomp")
                 .Out()
                 .Rank(2)
                 .Doc("Variance components (FNANOVA true, balanced data only)")
                 .Rows("one per term of model, then Error, then Total")
                 .Cols("1 variance component, 2 share of the total (fraction), 3 standard "
                       "deviation")
                 .Missing("left as passed unless FNANOVA is true and the data are balanced"),
             P("FNANOVA").Doc("True: fully nested ANOVA (model A, B(A), C(B) ..., factor "
                              "columns outermost first): each term is tested against the next "
                              "and variance components are estimated; on unbalanced data F, "
                              "p and varcomp are left empty, with a warning"),
             P("ErrorCode")
                 .Out()
                 .Doc("Receives the message when the model cannot be fitted (\"Illegal terms in "
                      "model\", \"Model is not hierarchical\", \"Nested terms must be factors\", "
                      "\"Factors must have more than 1 level\", \"Insufficient data points\", "
                      "\"Error: Collinearity\"); the call itself succeeds")
                 .Empty("pass \"\": it is not cleared on success"),
             P("ResidualPlot", false)
                 .Doc("True: fit only, returning FittedV and Residual; the tables are left as "
                      "passed")
                 .Empty("false: the full analysis")})
        .Measures({"dy", "dc"})
        .Summary(
            "Fits a general linear model of dy on the terms of model and returns the ANOVA "
            "table, the coefficient table and S, R-sq, R-sq(adj).")
        .Register();

}  // namespace
}  // namespace kovex
