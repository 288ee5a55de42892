// Preparing a design before a fit: RegressionCheck removes constant and
// (almost exactly) collinear columns, GetNonLinear builds polynomial terms.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/design_layout.h"
#include "foundation/error.h"
#include "foundation/least_squares.h"
#include "foundation/matrix.h"
#include "foundation/memory_scratch.h"
#include "foundation/option_text.h"
#include "foundation/statistics.h"
#include "foundation/yRegression.h"

namespace kovex {

namespace {

// Error sum of squares of the bare least-squares regression of the column y
// (n x 1) on the columns D, with no constant added, summed from the
// residuals of the QR fit (an exact dependency leaves a residue near 0).
// Empty when a column of D is within the rounding of the others: the
// dependency then lies among the columns of D.
std::optional<double> ResidualSS(const Array<double>& y, const Array<double>& D) {
  LeastSquaresOptions o;
  o.residuals = false;
  o.covariance = false;
  o.effects = false;
  const long n = D.UBound(1);
  if (y.UBound(1) != n) Raise(err::kMatDimension, kMatTextDimension);
  LeastSquaresFit f = LeastSquares(RegDesignColumns(D, {}, n), n, n >= 1 ? &y(1, 1) : nullptr, o);
  if (f.rank < f.cols) return std::nullopt;
  return f.sse;
}

// What RegressionCheck did with a column 1 that is not the column of ones;
// whether it was not.
bool WarnRegressionCheckConstant(const Array<double>& M_X) {
  const std::string kept = ", and column 1 comes back as given (give a first column of ones)";
  return WarnConstantNotGiven(
      M_X,
      ConstantWordsOf("M_X", "with FitIntercept true ",
                      "the columns are judged as they are, column 1 among them (a constant "
                      "predictor still goes)" +
                          kept,
                      "the columns are judged as with a column of ones" + kept),
      /*zeros=*/true);
}

}  // namespace

void yRegression::RegressionCheck(Array<double>& M_X, Array<std::string>& M_Xname,
                                  bool FitIntercept) {
  long n = M_X.UBound(1);
  long p = M_X.UBound(2);
  long start = FitIntercept ? 2 : 1;
  // The drop tests fit on up to p columns: a p x p cross-product.
  GuardScratch(static_cast<size_t>(std::max(p, 0L)) * static_cast<size_t>(std::max(p, 0L)),
               sizeof(double));
  // With an intercept column 1 stands for the constant: a column 1 that holds
  // another value in every row is judged as the column of ones (a column of
  // zeros explained every column in the pairwise pass), while one that
  // varies is judged as given.
  Array<double> ones;
  const Array<double>* judged = &M_X;
  if (FitIntercept && p >= 1 && n >= 1 && WarnRegressionCheckConstant(M_X) &&
      !FirstColumnVaries(M_X)) {
    std::vector<long> all(static_cast<size_t>(p));
    std::iota(all.begin(), all.end(), 1L);
    ones = RegSubDesign(M_X, all);
    for (long i = 1; i <= n; ++i)
      ones(i, 1) = 1;
    judged = &ones;
  }
  std::vector<Array<double>> col(static_cast<size_t>(p + 1));  // col[j]: n x 1
  for (long j = 1; j <= p; ++j)
    col[static_cast<size_t>(j)] = RegSubDesign(*judged, {j});
  auto X = [&](long i, long j) { return col[static_cast<size_t>(j)].data()[i - 1]; };
  std::vector<bool> drop(static_cast<size_t>(p + 1), false);

  // Constant columns (with an intercept) and zero columns (without one). A
  // column of zeros would make every column after it look like a multiple of
  // it, and a regression on it is singular.
  for (long j = start; j <= p; ++j) {
    double first = n >= 1 ? X(1, j) : 0.0;
    bool same = FitIntercept || first == 0;
    for (long i = 1; i <= n && same; ++i)
      same = X(i, j) == first;
    drop[static_cast<size_t>(j)] = same;
  }

  // The drop test of a column y on a set of columns: its residual sum of
  // squares is 0 up to rounding, relative to the column's own sum of squares
  // (a floor of 1E-18 x |sum of y| mixed the column's unit with its square,
  // and took a column summing to 0 only at an exact 0).
  auto explained = [&](long j, const std::vector<long>& by) {
    if (by.empty()) return false;  // nothing to explain it with
    const Array<double>& y = col[static_cast<size_t>(j)];
    std::optional<double> sse = ResidualSS(y, RegSubDesign(*judged, by));
    return sse && *sse <= RegPerfectFitFloor(RegSumOfSquares(y));
  };

  // Pairs: a later column that explains an earlier one goes.
  for (long j = 1; j < p; ++j) {
    if (drop[static_cast<size_t>(j)]) continue;
    for (long k = j + 1; k <= p; ++k)
      if (!drop[static_cast<size_t>(k)] && explained(j, {k})) drop[static_cast<size_t>(k)] = true;
  }

  // Each column on all the others kept, from the last to the first.
  for (long j = p; j >= start; --j) {
    if (drop[static_cast<size_t>(j)]) continue;
    std::vector<long> others;
    for (long k = 1; k <= p; ++k)
      if (k != j && !drop[static_cast<size_t>(k)]) others.push_back(k);
    if (explained(j, others)) drop[static_cast<size_t>(j)] = true;
  }

  std::vector<long> kept;
  for (long j = 1; j <= p; ++j)
    if (!drop[static_cast<size_t>(j)]) kept.push_back(j);
  if (kept.empty()) {
    M_X = Array<double>();
    M_Xname = Array<std::string>();
    return;
  }
  Array<std::string> names(1, static_cast<long>(kept.size()));
  for (size_t c = 0; c < kept.size(); ++c)
    names(static_cast<long>(c) + 1) = M_Xname(kept[c]);
  Array<double> design = RegSubDesign(M_X, kept);
  M_X = std::move(design);
  M_Xname = std::move(names);
}

void yRegression::GetNonLinear(Array<double>& dataarrayX, std::string XName, std::string modeltype,
                               Array<double>& dx, Array<std::string>& dxN) {
  FellBack({{"Quadratic", "Cubic"}, TextMatch::Exact, true}, "modeltype", modeltype,
           "the linear design");
  long n = dataarrayX.UBound(1);
  long k = modeltype == "Cubic" ? 4 : (modeltype == "Quadratic" ? 3 : 2);
  Array<double> d(1, n, 1, k);
  for (long i = 1; i <= n; ++i) {
    double x = dataarrayX(i, 1);
    d(i, 1) = 1;
    d(i, 2) = x;
    if (k >= 3) d(i, 3) = Pow(x, 2);
    if (k >= 4) d(i, 4) = Pow(x, 3);
  }
  Array<std::string> names(1, k);
  names(1) = "Constant";
  names(2) = XName;
  if (k >= 3) names(3) = XName + "^2";
  if (k >= 4) names(4) = XName + "^3";
  dx = std::move(d);
  dxN = std::move(names);
}

}  // namespace kovex
