// Sums of squares by refits of sub-models: GetSSSeq, GetSSAdj.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/design_layout.h"
#include "foundation/error.h"
#include "foundation/least_squares.h"
#include "foundation/matrix.h"
#include "foundation/statistics.h"
#include "foundation/yRegression.h"

namespace kovex {

namespace {

// Copies rows 1..n of column j of M_X into column c of D (both checked).
void CopyColumn(const Array<double>& M_X, long j, Array<double>& D, long c, long n) {
  if (n < 1) return;
  const double* src = &M_X(1, j);
  std::copy(src, src + n, &D(1, c));
}

// The words of GetSSSeq and GetSSAdj for a column 1 that is not the column
// of ones: varying, what the sub-models' sums of squares are then.
void WarnSubModelConstant(const Array<double>& M_X, const std::string& varying) {
  WarnConstantNotGiven(
      M_X, ConstantWordsOf("M_X", "with FitIntercept true ",
                           "the sub-models are fitted as given, column 1 in the constant's place "
                           "in each, so they have no intercept: " +
                               varying +
                               " (give a first column of ones, or FitIntercept false for a fit "
                               "through 0)",
                           "the sub-models are fitted as given, so their sums of squares are "
                           "those with an intercept, as with a column of ones (give a first "
                           "column of ones)"));
}

}  // namespace

double yRegression::SubModelSSR(Array<double>& M_Y, const Array<double>& D, bool FitIntercept) {
  Array<double> coef, se, t, pv, fit, res, main;
  LeastSquaresFit ls;
  RegFit(M_Y, D, coef, se, t, pv, fit, res, main, FitIntercept, false, ls);
  return main(regmain::kSSR);
}

Array<double> RegSubDesign(const Array<double>& M_X, const std::vector<long>& cols) {
  long n = M_X.UBound(1);
  long k = static_cast<long>(cols.size());
  Array<double> D(1, n, 1, k);
  for (long c = 1; c <= k; ++c)
    CopyColumn(M_X, cols[static_cast<size_t>(c - 1)], D, c, n);
  return D;
}

namespace {

// The decomposition of the whole design, where every sub-model can be fitted
// on it: all columns estimable (the fits' sums of squares are then those
// RegOutput forms: about the mean with a constant first column, about 0 with
// none or one that varies). Empty otherwise, and for a design RegOutput
// cannot fit at all (its error comes from the sub-model fits themselves, in
// their order).
struct WholeFit {
  LeastSquaresFit fit;
  bool usable = false;
  bool intercept = false;  // centred on a constant first column
  double yy = 0;
};

WholeFit FitWhole(Array<double>& M_Y, const Array<double>& M_X, bool FitIntercept) {
  WholeFit w;
  try {
    const long n = M_Y.UBound(1);
    w.fit = RegLeastSquares(M_Y, M_X, {}, FitIntercept, false);
    w.usable = n >= 1;
    w.intercept = FitIntercept && w.fit.centred;
    const double* y = w.usable ? &M_Y(1, 1) : nullptr;
    for (long i = 0; i < n && w.usable; ++i)
      w.yy += y[i] * y[i];
  } catch (const Error&) {
    w.usable = false;
  }
  return w;
}

// The squares of the sub-model on the design columns cols (numbered from 1),
// taken from the whole fit's factor; a sub-model whose columns are dependent
// fails with 5012.
LeastSquaresSubsetSquares SubsetSquares(const WholeFit& w, const std::vector<long>& cols) {
  std::vector<long> subset;
  for (long c : cols)
    subset.push_back(c - 1);
  LeastSquaresSubsetSquares sub = LeastSquaresSubset(w.fit, subset);
  if (sub.deficient) Raise(err::kMatSingular, kMatTextSingular);
  return sub;
}

}  // namespace

double yRegression::SubModelSSRFromFit(Array<double>& M_Y, long q, double sse, double ssr,
                                       double yy, bool FitIntercept, bool& changed) {
  Array<double> C(1, q, 1, q), coef(1, q), se, t, pv, main;
  for (long a = 1; a <= q; ++a)
    C(a, a) = 1;
  RegSummary(
      q, M_Y.UBound(1), FitIntercept, C, coef, sse, ssr, yy, [&] { return GetColSS(M_Y); }, se, t,
      pv, main);
  changed = main(regmain::kSSR) != ssr;
  return main(regmain::kSSR);
}

void yRegression::GetSSSeq(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept,
                           Array<double>& SSSeq) {
  long p = M_X.UBound(2);
  long n = M_X.UBound(1);
  long start = FitIntercept ? 2 : 1;
  if (FitIntercept)
    WarnSubModelConstant(M_X,
                         "their sums of squares are taken about 0, as with FitIntercept false, and "
                         "the first cell holds column 1's share with the first predictor's");
  WholeFit w = p >= start ? FitWhole(M_Y, M_X, FitIntercept) : WholeFit();
  std::vector<double> R;
  Array<double> out;
  if (w.usable) {
    // Nested model m (its first columns up to j) leaves the effects of the
    // columns after it to the error; each predictor's sequential sum of
    // squares is its own squared effect, unless a nested fit was perfect.
    const std::vector<double>& e = w.fit.qty;  // Q'y but for the constant's effect
    std::vector<double> tail(static_cast<size_t>(p) + 1, 0.0);
    for (long k = p - 1; k >= 0; --k)
      tail[static_cast<size_t>(k)] =
          tail[static_cast<size_t>(k) + 1] + e[static_cast<size_t>(k)] * e[static_cast<size_t>(k)];
    std::vector<double> own;
    bool changed = false;
    // A first column that varies is no constant: its effect goes with the
    // first predictor's.
    double ssr = FitIntercept && !w.intercept ? e[0] * e[0] : 0;
    for (long j = start; j <= p; ++j) {
      const double ej = e[static_cast<size_t>(j - 1)];
      ssr += ej * ej;
      bool c = false;
      R.push_back(SubModelSSRFromFit(M_Y, j, Finite(w.fit.sse + tail[static_cast<size_t>(j)]),
                                     Finite(ssr), w.yy, w.intercept, c));
      changed = changed || c;
      own.push_back(ej * ej);
    }
    out.ReDim(1, static_cast<long>(R.size()));
    out(1) = R[0];
    for (size_t c = 1; c < R.size(); ++c)
      out(static_cast<long>(c) + 1) = changed ? Finite(R[c] - R[c - 1]) : own[c];
  } else {
    // The nested designs grow by one column at a time (the columns already in
    // place are kept when the last dimension grows).
    Array<double> D(1, n, 1, 0);
    long used = 0;
    if (FitIntercept) {
      D.ReDimPreserve(++used);
      CopyColumn(M_X, 1, D, used, n);
    }
    for (long j = start; j <= p; ++j) {
      D.ReDimPreserve(++used);
      CopyColumn(M_X, j, D, used, n);
      R.push_back(SubModelSSR(M_Y, D, FitIntercept));
    }
    if (R.empty()) Raise(err::kSubscript);  // no predictor
    out.ReDim(1, static_cast<long>(R.size()));
    out(1) = R[0];
    for (size_t c = 1; c < R.size(); ++c)
      out(static_cast<long>(c) + 1) = Finite(R[c] - R[c - 1]);
  }
  SSSeq = std::move(out);
}

void yRegression::GetSSAdj(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept,
                           Array<double>& SSAdj) {
  long p = M_X.UBound(2);
  long start = FitIntercept ? 2 : 1;
  if (FitIntercept)
    WarnSubModelConstant(M_X,
                         "their sums of squares are taken about 0, as with FitIntercept false, "
                         "column 1 in each");
  // A column 1 that varies is a regressor of its own: the model without the
  // only predictor is column 1 alone, fitted through 0.
  const bool varies = FitIntercept && FirstColumnVaries(M_X);
  if (p - start + 1 == 1 && !varies) {
    // The model without the only predictor is the constant alone (or, without
    // an intercept, the empty model): its regression sum of squares is 0.
    if (M_Y.UBound(1) != M_X.UBound(1)) Raise(err::kMatDimension, kMatTextDimension);
    SSAdj = Array<double>::Of({0});
    return;
  }
  WholeFit w = p >= start ? FitWhole(M_Y, M_X, FitIntercept) : WholeFit();
  std::vector<double> R;
  for (long j = start; j <= p; ++j) {
    std::vector<long> cols;
    if (FitIntercept) cols.push_back(1);
    for (long k = start; k <= p; ++k)
      if (k != j) cols.push_back(k);
    if (w.usable) {
      const LeastSquaresSubsetSquares sub = SubsetSquares(w, cols);
      bool changed = false;
      R.push_back(SubModelSSRFromFit(M_Y, static_cast<long>(cols.size()), sub.sse, sub.ssr, w.yy,
                                     w.intercept, changed));
    } else {
      Array<double> D = RegSubDesign(M_X, cols);
      R.push_back(SubModelSSR(M_Y, D, FitIntercept));
    }
  }
  // No predictor: nothing fitted, the result has no dimensions.
  SSAdj = R.empty() ? Array<double>() : Array<double>::From(std::move(R));
}

std::vector<double> yRegression::SubModelSSRs(Array<double>& M_Y, const Array<double>& M_X,
                                              const Array<double>& /*full*/,
                                              const std::vector<std::vector<long>>& models,
                                              std::exception_ptr& failure) {
  failure = nullptr;
  std::vector<double> out;
  if (models.empty()) return out;
  WholeFit w = FitWhole(M_Y, M_X, true);
  for (const std::vector<long>& cols : models) {
    try {
      if (w.usable) {
        const LeastSquaresSubsetSquares sub = SubsetSquares(w, cols);
        bool changed = false;
        out.push_back(SubModelSSRFromFit(M_Y, static_cast<long>(cols.size()), sub.sse, sub.ssr,
                                         w.yy, w.intercept, changed));
      } else {
        Array<double> coef, se, t, pv, fit, res, main;
        LeastSquaresFit f = RegLeastSquares(M_Y, M_X, cols, true, false);
        RegFromFit(M_Y, M_X, cols, f, coef, se, t, pv, fit, res, main, true, false);
        out.push_back(main(regmain::kSSR));
      }
    } catch (const Error&) {
      failure = std::current_exception();
      break;
    }
  }
  return out;
}

}  // namespace kovex
