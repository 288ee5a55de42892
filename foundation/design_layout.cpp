#include "foundation/design_layout.h"

#include <algorithm>
#include <vector>

#include "foundation/host.h"
#include "foundation/shown_text.h"
#include "foundation/text.h"

namespace kovex {

namespace {

bool Matrix(const Array<double>& X) {
  return X.IsDimmed() && X.Rank() == 2;
}

long Count(const Array<double>& X, int dim) {
  return X.UBound(dim) - X.LBound(dim) + 1;
}

std::string Counted(long k, const char* one, const char* many) {
  return std::to_string(k) + " " + (k == 1 ? one : many);
}

}  // namespace

std::string NotConstantColumn(const Array<double>& X, long col, const std::string& name,
                              const std::string& role) {
  if (!Matrix(X) || col < X.LBound(2) || col > X.UBound(2)) return "";
  const long first = X.LBound(1);
  for (long i = first + 1; i <= X.UBound(1); ++i)
    if (X(i, col) != X(first, col))
      return name + " column " + std::to_string(col) + ", " + role + ", is not constant (row " +
             std::to_string(first) + " " + ShownApart(X(first, col), X(i, col)) + ", row " +
             std::to_string(i) + " " + ShownApart(X(i, col), X(first, col)) + ")";
  return "";
}

namespace {
// A fit made of several fits on the same design says it once.
void WarnOnce(const std::string& text) {
  const std::vector<std::string>& noted = MethodWarnings();
  if (std::find(noted.begin(), noted.end(), text) == noted.end()) Warn(text);
}

// The warning for column 1 of X that varies (what: NotConstantColumn's text).
void WarnVaryingConstant(const std::string& what, const std::string& name, const std::string& when,
                         const std::string& effect) {
  WarnOnce(what + ": " + when + name +
           " holds the constant 1 in column 1, then the predictors (none is added); the model is "
           "fitted as given, column 1 in the constant's place, so " +
           effect);
}
}  // namespace

void WarnConstantNotGiven(const Array<double>& X, const std::string& name, const std::string& when,
                          const std::string& effect) {
  if (!Matrix(X)) return;
  const std::string what = NotConstantColumn(X, X.LBound(2), name, "the constant");
  if (!what.empty()) WarnVaryingConstant(what, name, when, effect);
}

void WarnConstantNotGiven(const Array<double>& M_X) {
  if (!Matrix(M_X)) return;
  const long first = M_X.LBound(2);
  const std::string what = NotConstantColumn(M_X, first, "M_X", "the constant");
  if (!what.empty()) {
    WarnVaryingConstant(what, "M_X", "with FitIntercept true ",
                        "it has no intercept while its sums of squares are corrected for the mean "
                        "(give a first column of ones, or FitIntercept false for a fit through 0)");
    return;
  }
  if (M_X.UBound(1) < M_X.LBound(1) || M_X.UBound(2) < first) return;
  // A constant other than 1 (0 leaves no fit: the design is singular).
  const double c = M_X(M_X.LBound(1), first);
  if (c == 1 || c == 0) return;
  const std::string v = ShownApart(c, 1);
  WarnOnce("M_X column 1, the constant, holds " + v +
           " in every row: with FitIntercept true M_X holds the constant 1 in column 1, then the "
           "predictors (none is added); the model is fitted as given, so its fitted values, "
           "residuals, sums of squares, t and p are those with an intercept, while coef(1) and "
           "its standard error are the intercept's divided by " +
           v + " (give a first column of ones)");
}

std::string RowsUnlikeResponse(const Array<double>& M_X, const Array<double>& M_Y) {
  if (!M_X.IsDimmed() || !M_Y.IsDimmed()) return "";
  const long x = Count(M_X, 1), y = Count(M_Y, 1);
  if (x == y) return "";
  return "M_X has " + Counted(x, "row", "rows") + ", M_Y " + std::to_string(y) +
         ": the design holds one row per observation of the response, in the same order";
}

std::string ColumnsUnlikeDesign(const Array<double>& M_X_new, const Array<double>& M_X,
                                bool FitIntercept) {
  if (!Matrix(M_X_new) || !Matrix(M_X)) return "";
  const long given = Count(M_X_new, 2), design = Count(M_X, 2);
  if (given == design) return "";
  return "M_X_new has " + Counted(given, "column", "columns") + ", M_X " + std::to_string(design) +
         ": each new point is a row with the columns of M_X" +
         (FitIntercept ? std::string(", the constant 1 in column 1") : std::string());
}

std::string RowsUnlikeTotalDF(const Array<double>& M_X, double dDoFT, bool FitIntercept) {
  if (!Matrix(M_X)) return "";
  const long rows = Count(M_X, 1);
  const double fitted = FitIntercept ? dDoFT + 1 : dDoFT;
  if (static_cast<double>(rows) == fitted) return "";
  return "M_X has " + Counted(rows, "row", "rows") + " where dDoFT " + NumToText(dDoFT) +
         " stands for a fit of " + NumToText(fitted) + " (dDoFT" +
         (FitIntercept ? std::string(" + 1 with FitIntercept true")
                       : std::string(" without an intercept")) +
         "): the standard errors and limits are formed from M_X as given; give the design of the "
         "fit whose coefficients and degrees of freedom these are";
}

}  // namespace kovex
