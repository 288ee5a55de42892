/*
 * Builds the warning and message texts for design matrices whose layout does not match what a
 * fitting method reads. NotConstantColumn is the shared scan: FirstColumnVaries uses it, and so
 * does the general WarnConstantNotGiven, which adds a check for a constant other than 1 and sends
 * its texts through WarnOnce. The other checks compare row or column counts, or look for columns
 * that are all 0. Each returns "" where there is nothing to say and leaves the use of the text to
 * its caller.
 */
#include "foundation/design_layout.h"

#include <algorithm>
#include <vector>

#include "foundation/host.h"
#include "foundation/shown_text.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// Most checks below return "" or false for anything that is not a dimensioned two-dimensional
// array.
bool Matrix(const Array<double>& X) {
  return X.IsDimmed() && X.Rank() == 2;
}

// The number of indices along dim, from its bounds.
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
  const long first = X.LBound(1), count = X.UBound(1) - first + 1;
  // A single row cannot vary, so nothing is said.
  if (count < 2) return "";
  // Every method that reads column 1 as the constant scans it: one pass over
  // the column's stored values (contiguous, column-major).
  const double* x = &X(first, col);
  long k = 1;
  // k stops at the first entry unequal to the first row's, and a NaN compares unequal to anything.
  // For a column 5, 5, 7 whose first row is 1, k ends at 2 and row 3 is named.
  while (k < count && x[k] == x[0])
    ++k;
  if (k == count) return "";
  const long i = first + k;
  return name + " column " + std::to_string(col) + ", " + role + ", is not constant (row " +
         std::to_string(first) + " " + ShownApart(x[0], x[k]) + ", row " + std::to_string(i) + " " +
         ShownApart(x[k], x[0]) + ")";
}

bool FirstColumnVaries(const Array<double>& X) {
  // Name and role are left empty because only whether a text comes back matters.
  return Matrix(X) && !NotConstantColumn(X, X.LBound(2), "", "").empty();
}

namespace {
// A fit made of several fits on the same design says it once.
void WarnOnce(const std::string& text) {
  const std::vector<std::string>& noted = MethodWarnings();
  // A text already among MethodWarnings() is not warned again.
  if (std::find(noted.begin(), noted.end(), text) == noted.end()) Warn(text);
}

}  // namespace

std::string DividedByConstant(const std::string& value) {
  // Only a negative shown value gets the note, since the standard error is divided by the
  // magnitude: "-3" becomes "-3 (the standard error by 3)", while "2" stays "2".
  if (value.empty() || value[0] != '-') return value;
  return value + " (the standard error by " + value.substr(1) + ")";
}

ConstantWords ConstantWordsOf(const std::string& name, const std::string& when,
                              const std::string& varying, const std::string& constant) {
  // The constant text is captured by value, and the shown value passed to it is ignored.
  return {name, when, varying, [constant](const std::string&) { return constant; }};
}

bool WarnConstantNotGiven(const Array<double>& X, const ConstantWords& words, bool zeros) {
  if (!Matrix(X)) return false;
  const long first = X.LBound(2);
  const std::string said = words.when + words.name +
                           " holds the constant 1 in column 1, then the predictors (none is "
                           "added); ";
  const std::string what = NotConstantColumn(X, first, words.name, "the constant");
  // A varying column is reported and returns at once. The check for a constant other than 1 is
  // reached only for a column holding one value, or one with fewer than two rows.
  if (!what.empty()) {
    WarnOnce(what + ": " + said + words.varying);
    return true;
  }
  // With no rows or no columns there is no entry to read below.
  if (X.UBound(1) < X.LBound(1) || X.UBound(2) < first) return false;
  // A constant other than 1 (0 leaves no fit: the design is singular).
  const double c = X(X.LBound(1), first);
  // A column of ones is what the method expects. A column of zeros is passed over unless zeros
  // says the method goes on with it.
  if (c == 1 || (c == 0 && !zeros)) return false;
  const std::string v = ShownApart(c, 1);
  WarnOnce(words.name + " column 1, the constant, holds " + v + " in every row: " + said +
           words.constant(v));
  return true;
}

void WarnConstantNotGiven(const Array<double>& M_X) {
  WarnConstantNotGiven(
      M_X, {"M_X", "with FitIntercept true ",
            "the model is fitted as given, column 1 in the constant's place, so it has no "
            "intercept: its sums of squares, degrees of freedom and F are those of a fit through "
            "0, as with FitIntercept false, and R-sq is missing (give a first column of ones, or "
            "FitIntercept false for a fit through 0)",
            [](const std::string& v) {
              // v comes from ShownApart(c, 1), so a negative constant also gets the note on its
              // standard error.
              return "the model is fitted as given, so its fitted values, residuals, sums of "
                     "squares, t and p are those with an intercept, while coef(1) and its "
                     "standard error are the intercept's divided by " +
                     DividedByConstant(v) + " (give a first column of ones)";
            }});
}

std::string RowsUnlikeResponse(const Array<double>& M_X, const Array<double>& M_Y) {
  // Only bounds are needed here, not two dimensions, so a response held as a vector is compared
  // too.
  if (!M_X.IsDimmed() || !M_Y.IsDimmed()) return "";
  const long x = Count(M_X, 1), y = Count(M_Y, 1);
  if (x == y) return "";
  return "M_X has " + Counted(x, "row", "rows") + ", M_Y " + std::to_string(y) +
         ": the design holds one row per observation of the response, in the same order";
}

std::string ZeroColumnsOfDesign(const Array<double>& M_X, bool FitIntercept) {
  // Without a row, every column would count as all 0.
  if (!Matrix(M_X) || Count(M_X, 1) < 1) return "";
  std::vector<long> zeros;
  for (long c = M_X.LBound(2); c <= M_X.UBound(2); ++c) {
    bool zero = true;
    // The scan of a column stops at its first nonzero entry; -0 counts as 0 and a NaN as nonzero.
    for (long r = M_X.LBound(1); r <= M_X.UBound(1) && zero; ++r)
      zero = M_X(r, c) == 0;
    // Columns are named by position from 1, whatever the lower bound of the second dimension.
    if (zero) zeros.push_back(c - M_X.LBound(2) + 1);
  }
  if (zeros.empty()) return "";
  std::string named;
  for (size_t k = 0; k < zeros.size(); ++k)
    named += (k == 0 ? "" : k + 1 == zeros.size() ? " and " : ", ") + std::to_string(zeros[k]);
  const bool one = zeros.size() == 1;
  std::string what = "M_X " + std::string(one ? "column " : "columns ") + named + " (all 0) " +
                     (one ? "makes" : "make") +
                     " the design singular: a column of zeros adds nothing to the others and "
                     "has no coefficient; ";
  // Under FitIntercept true, a column 1 of zeros is a constant given wrongly, so the advice is to
  // fill it with 1, not to leave it out.
  if (!FitIntercept || zeros.front() != 1)
    return what + (one ? "leave it" : "leave them") + " out of M_X";
  return what + "with FitIntercept true column 1 is the constant: give it 1 in every row" +
         (one ? "" : ", and leave the other columns of zeros out of M_X");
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
  // With an intercept, dDoFT counts n - 1, so dDoFT 19 stands for 20 rows. The comparison is
  // exact, so a fractional dDoFT matches no row count.
  if (static_cast<double>(rows) == fitted) return "";
  return "M_X has " + Counted(rows, "row", "rows") + " where dDoFT " + NumToText(dDoFT) +
         " stands for a fit of " + NumToText(fitted) + " (dDoFT" +
         (FitIntercept ? std::string(" + 1 with FitIntercept true")
                       : std::string(" without an intercept")) +
         "): the standard errors and limits are formed from M_X as given; give the design of the "
         "fit whose coefficients and degrees of freedom these are";
}

}  // namespace kovex
