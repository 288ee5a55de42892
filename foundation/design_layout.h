// Words for a design matrix whose layout is not the one its method reads:
// a constant column that varies, new points with another number of columns,
// a design whose rows do not match the response's. Shared by least squares
// and the life-data regression.
#pragma once

#include <string>

#include "foundation/array.h"

namespace kovex {

// "XA column 2, the design's constant, is not constant (row 1 72.3315, row 2
// 74.4932)": the first row whose entry of column col differs from row 1's;
// "" where none does (or X has no such column).
std::string NotConstantColumn(const Array<double>& X, long col, const std::string& name,
                              const std::string& role);

// Least squares with FitIntercept true reads column 1 of M_X as the
// constant: where it varies, or holds a constant other than 1 (and 0), warns
// (once per call) what the fit then is, and how to give the constant.
void WarnConstantNotGiven(const Array<double>& M_X);
// The same warning for a design X named name read by another fit: when says
// where column 1 is read as the constant ("" where always), effect what the
// fit then is ("it has no intercept ...").
void WarnConstantNotGiven(const Array<double>& X, const std::string& name, const std::string& when,
                          const std::string& effect);

// "M_X has 49 rows, M_Y 50: ..." where the design and the response differ in
// rows; "" where they do not.
std::string RowsUnlikeResponse(const Array<double>& M_X, const Array<double>& M_Y);

// "M_X_new has 1 column, M_X 2: ..." where new points and the design differ
// in columns; "" where they do not.
std::string ColumnsUnlikeDesign(const Array<double>& M_X_new, const Array<double>& M_X,
                                bool FitIntercept);

// "M_X has 19 rows where dDoFT 19 stands for a fit of 20 ...": a design of
// predictions whose rows are not those of the fit that dDoFT counts (n - 1
// with an intercept, n without); "" where they are.
std::string RowsUnlikeTotalDF(const Array<double>& M_X, double dDoFT, bool FitIntercept);

}  // namespace kovex
