// Linear least squares as accurate as the data: y ~ X b by Householder QR.
//
// How the design is treated
//   - When the caller says the design's first column is its constant (the
//     intercept) and that column is constant and non-zero, every other column
//     and the response are centred first (x less a value of its own, see
//     below; exact for data far from 0), so a predictor or response far
//     from 0 (a time stamp, a reading about 1E+9) loses none of its spread;
//     the constant column takes up the rest, and the results are mapped back
//     exactly to the caller's coordinates.
//   - Every column is scaled by a power of two (exact), so columns in units
//     that differ by many orders are decomposed alike.
//   - The triangular factor comes from one pass over the rows, a block of
//     rows at a time, which also finds each column's range and mean (centred
//     on the mean of the first 256 rows and scaled by their powers of two; a
//     pass of its own for the ranges and means first where those rows
//     mislead: a first column constant only there, a column whose later
//     values lie 2^256 away in size): from the cross-products of the centred,
//     scaled columns (each block's sums added without loss) where every
//     column keeps more than 2^-10 of its norm apart from the columns before
//     it (then as accurate); otherwise by Householder reflections of each
//     block in a second pass, on columns centred on their means.
//   - Columns are decomposed in the caller's order. A column whose part not
//     explained by the columns before it is within the rounding of that
//     column itself (at most a few units in the last place of its own values,
//     judged on the column as the caller gave it, never against a fixed
//     constant) is aliased: it gets no coefficient and the columns after it go
//     on (the way a column that is an exact or rounded copy of others is
//     dropped). The estimable columns keep their order.
//
// What it gives (all in the caller's coordinates and column numbering)
//   - coef: the coefficients, 0 for an aliased column;
//   - sse: the error sum of squares, summed from the residuals (without
//     residuals asked for, from the factor where the rounding of the
//     cross-products is bounded below 2^-30 of it: no pass over the rows);
//   - fitted, residuals (when asked): y - residual and y - X b, each formed
//     on the centred data, so they keep the response's spread digits;
//   - cov: the unscaled covariance (X'X)^-1 of the estimable coefficients,
//     formed from R^-1 (never from X'X), rows and columns of aliased columns 0;
//   - effects: Q'y. effects[k] for k < rank belongs to the column order[k];
//     the sum of the squared effects of a group of columns, taken in order, is
//     that group's sequential sum of squares, added after the columns before
//     it (the intercept's effect is sqrt(n) times the response's mean, so its
//     square is n ybar^2). effects[rank..n-1] are the error's: only their norm
//     is kept, as effects[rank] = sqrt(sse), the rest 0 (so their squares
//     still sum to sse). Set when asked.
//
// Errors: 6 for a value that is not finite (design or response) or a result
// that overflows; 9 for a column pointer that is null. Nothing is raised for a
// rank-deficient design: the caller decides from aliased/rank what that means.
#pragma once

#include <vector>

#include "foundation/array.h"

namespace kovex {

struct LeastSquaresOptions {
  // The first column is the design's constant. Centring is used only where it
  // really is constant and non-zero; otherwise it is decomposed as it is.
  bool intercept = false;
  bool residuals = true;   // fill fitted and residuals
  bool covariance = true;  // fill cov
  bool effects = true;     // fill effects
  bool sse = true;         // form sse (false: no residuals either; sse and the error's effect 0)
};

struct LeastSquaresFit {
  long rows = 0, cols = 0, rank = 0;
  std::vector<long> order;        // estimable columns in order, then the aliased ones
  std::vector<char> aliased;      // 1 for an aliased column (cols entries)
  std::vector<double> coef;       // cols entries
  double sse = 0;                 // sum of the squared residuals
  std::vector<double> fitted;     // rows entries (when asked)
  std::vector<double> residuals;  // rows entries (when asked)
  std::vector<double> cov;        // cols x cols, column-major (when asked)
  std::vector<double> effects;    // rows entries (when asked)
  bool centred = false;           // whether the intercept column led to centring
  // |y - c_y| + sum_j |b_j| |x_j - c_j| over the estimable columns, as centred
  // (c = 0 where not): the size of the terms each residual is formed from, to
  // which the residuals' rounding (and SSE's, where the fit is exact) is relative.
  double terms = 0;

  // The decomposition, read by the services below.
  std::vector<double> r;          // rank x rank, column-major: R of the centred, scaled design
  std::vector<double> qty;        // rank entries: Q'(y - ycentre), in the response's unit
  std::vector<double> centre;     // per column: what was subtracted (0 where not centred)
  std::vector<double> mean;       // per column: its mean
  double ymean = 0;               // the response's mean
  std::vector<int> exponent;      // per column: the power of two its centred values were scaled by
  std::vector<double> tolerance;  // per column: its rank test's bound, in the scaled unit
  double constant = 0;            // the first column's value, where centred
  double ycentre = 0;             // what was subtracted from the response (0 where not centred)

  // Entry (i, j) of cov, 0-based.
  double Cov(long i, long j) const { return cov[static_cast<size_t>(j * cols + i)]; }
  bool AnyAliased() const { return rank < cols; }
  // The sum of the squared effects of the columns in group (0-based column
  // numbers; aliased ones add nothing): the group's sequential sum of squares
  // when the group follows every estimable column before it in the order.
  double EffectSquares(const std::vector<long>& group) const;
};

// Euclidean norm of x[0..n), scaled against overflow.
double Norm(const double* x, long n);
// Applies the Householder reflection H = I - v v' / h, v = (v0, a[k+1..m-1]),
// to rows k to m-1 of col (the factors' shared step).
void Reflect(const double* a, double v0, double h, long k, long m, double* col);

// Fit of y (n values) on the columns given as pointers to n values each.
LeastSquaresFit LeastSquares(const std::vector<const double*>& columns, long n, const double* y,
                             const LeastSquaresOptions& options = {});
// Fit of y on the columns cols (1-based, as in the array; all when empty) of
// the rank-2 design X; the rows of X from its lower bound, n = rows of X, y
// read from its lower bound on (rank 1, or rank 2 with its first column).
// 9 when y holds fewer than n values or a column lies outside X.
LeastSquaresFit LeastSquares(const Array<double>& X, const Array<double>& y,
                             const std::vector<long>& cols = {},
                             const LeastSquaresOptions& options = {});

// x0' (X'X)^-1 x0 for m points x0 given in the caller's coordinates as one
// pointer per column of the fit (m values each): with the fit's own rows these
// are its leverages. Formed as |R^-T w0|^2 from the centred point w0, so a
// point far from 0 keeps its digits. Aliased columns are left out (their
// entries of the point are not read). 9 when the pointers are not one per
// column, 6 when a value is not finite.
std::vector<double> LeastSquaresLeverages(const LeastSquaresFit& fit,
                                          const std::vector<const double*>& points, long m);
// The same into h (m values).
void LeastSquaresLeverages(const LeastSquaresFit& fit, const std::vector<const double*>& points,
                           long m, double* h);

// A fit whose SSE lies within the rounding of double arithmetic formed once
// more in extended precision (least_squares_refine.cpp), in place: the
// coefficients refined by steps on the fit's own R (corrected semi-normal
// equations, one pass over the rows each), then SSE, and the fitted values
// and residuals where the fit holds them, from the residuals of that
// precision. A row far out whose terms are large then leaves its rounding out
// of SSE. columns, n and y are those the fit was made from.
// Returns the SSE below which the fit is exact up to the rounding of the data
// as stored: each value rounded to a double moves a residual by up to half a
// unit in its last place, so row i's by d_i, |d_i| <= eps T_i / 2 with
// T_i = |y_i| + sum_j |b_j x_ij| (the estimable columns, a centred fit's
// constant left out: it is no stored value). Of such moves the fit leaves
// d'(I - H)d in SSE, at most sum_i d_i^2 and at most
// (sum_i sqrt(1 - h_i) |d_i|)^2 (a row of leverage near 1, which the fit
// follows, leaves almost nothing). The bound is the smaller of the two at
// |d_i| = eps T_i (twice the half unit, for a value formed by a few
// operations), plus the rounding of the extended precision itself.
// -1, the fit unchanged, where the steps do not settle (a design too close to
// singular for them). 9 when the columns are not the fit's.
double LeastSquaresRefine(LeastSquaresFit& fit, const std::vector<const double*>& columns, long n,
                          const double* y);

// 1 - h_i for the rows of the fit's own design (columns, n rows, fitted with
// the intercept rule intercept), given their leverages h (n values, replaced
// by 1 - h_i). Where h_i is within 2^-10 of 1, 1 - h_i formed as a difference
// would keep little more than its rounding: it is 1 / (1 + g_i) instead,
// g_i = x_i' (X_(i)' X_(i))^-1 x_i from the fit of the design without row i,
// a sum of squares. A row without which the design loses rank (by the alias
// test of its columns: leverage 1 to the rounding) gets 0.
void LeastSquaresLeverageGaps(const LeastSquaresFit& fit, const std::vector<const double*>& columns,
                              long n, bool intercept, double* h);

// The fit of the same response on the columns subset of the fit's columns
// (0-based, increasing; the first column among them where the fit was centred)
// from the decomposition alone, without a pass over the data: its error sum of
// squares and its regression sum of squares (about the mean where the fit was
// centred, about 0 otherwise), each a sum of squared effects. deficient is set
// (and nothing else) when a column of the subset is aliased in the fit or
// within the rounding of the subset's columns before it.
struct LeastSquaresSubsetSquares {
  double sse = 0, ssr = 0;
  bool deficient = false;
};
LeastSquaresSubsetSquares LeastSquaresSubset(const LeastSquaresFit& fit,
                                             const std::vector<long>& subset);

}  // namespace kovex
