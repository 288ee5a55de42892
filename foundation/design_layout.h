// Words for a design matrix whose layout is not the one its method reads:
// a constant column that varies, new points with another number of columns,
// a design whose rows do not match the response's. Shared by least squares,
// the binary fit and the life-data regression.
#pragma once

#include <functional>
#include <string>

#include "foundation/array.h"

namespace kovex {

// "XA column 2, the design's constant, is not constant (row 1 72.3315, row 2
// 74.4932)": the first row whose entry of column col differs from row 1's;
// "" where none does (or X has no such column).
std::string NotConstantColumn(const Array<double>& X, long col, const std::string& name,
                              const std::string& role);

// Whether X is a matrix whose first column varies (a design with no constant
// in column 1).
bool FirstColumnVaries(const Array<double>& X);

// Least squares with FitIntercept true reads column 1 of M_X as the
// constant: where it varies, or holds a constant other than 1 (and 0), warns
// (once per call) what the fit then is, and how to give the constant.
void WarnConstantNotGiven(const Array<double>& M_X);

// What a method that reads column 1 of a design as its constant did with a
// column 1 that is not the column of ones, in the words of RegOutput's
// warning: "<name> column 1, the constant, is not constant (row 1 .., row 3
// ..): <when><name> holds the constant 1 in column 1, then the predictors
// (none is added); <varying>" or "<name> column 1, the constant, holds 2 in
// every row: ...; <constant("2")>". when says where column 1 is read as the
// constant ("" where always); the tails end with the remedy.
struct ConstantWords {
  std::string name;
  std::string when;
  std::string varying;
  std::function<std::string(const std::string& value)> constant;
};
// The same words where the tail for a constant does not name its value.
ConstantWords ConstantWordsOf(const std::string& name, const std::string& when,
                              const std::string& varying, const std::string& constant);
// "-3 (the standard error by 3)" after "divided by": a constant c shown as
// value divides a coefficient by c and its standard error by |c|.
std::string DividedByConstant(const std::string& value);
// Warns (once per call) where column 1 of X varies or holds a constant other
// than 1; a column of zeros, which leaves no fit, only where zeros says the
// method goes on with it. Returns whether it did.
bool WarnConstantNotGiven(const Array<double>& X, const ConstantWords& words, bool zeros = false);

// "M_X has 49 rows, M_Y 50: ..." where the design and the response differ in
// rows; "" where they do not.
std::string RowsUnlikeResponse(const Array<double>& M_X, const Array<double>& M_Y);

// "M_X column 1 (all 0) makes the design singular: ..." naming each column of
// the design that is 0 in every row (a column of zeros has no coefficient);
// "" where there is none.
std::string ZeroColumnsOfDesign(const Array<double>& M_X, bool FitIntercept);

// "M_X_new has 1 column, M_X 2: ..." where new points and the design differ
// in columns; "" where they do not.
std::string ColumnsUnlikeDesign(const Array<double>& M_X_new, const Array<double>& M_X,
                                bool FitIntercept);

// "M_X has 19 rows where dDoFT 19 stands for a fit of 20 ...": a design of
// predictions whose rows are not those of the fit that dDoFT counts (n - 1
// with an intercept, n without); "" where they are.
std::string RowsUnlikeTotalDF(const Array<double>& M_X, double dDoFT, bool FitIntercept);

}  // namespace kovex
