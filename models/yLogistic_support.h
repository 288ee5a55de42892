// Steps shared by the three logistic regressions of yLogistic: the working
// cells that start unset, the design read into a dense matrix, the search for
// covariate patterns, the concordance counts over pairs of observations, and
// the writers of the association and coefficient tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/host.h"
#include "foundation/variant.h"

namespace kovex::logistic {

// A working cell: unset until a step assigns it; written as MissingValue when
// still unset.
using Cell = std::optional<double>;
double Written(const Cell& c);

// A table of working cells, rows x cols, 1-based.
class CellTable {
 public:
  CellTable(long rows, long cols);
  Cell& operator()(long r, long c) { return cells_[Index(r, c)]; }
  const Cell& operator()(long r, long c) const { return cells_[Index(r, c)]; }
  long rows() const { return rows_; }
  long cols() const { return cols_; }
  // The Double result (1..rows, 1..cols), unset cells as MissingValue.
  Array<double> ToArray() const;

 private:
  size_t Index(long r, long c) const;
  long rows_, cols_;
  std::vector<Cell> cells_;
};

// A dense column-major matrix of doubles (0-based), the working form of the
// designs and of the small p x p matrices.
struct Dense {
  long rows = 0, cols = 0;
  std::vector<double> v;
  Dense() = default;
  Dense(long r, long c);
  double& operator()(long i, long j) { return v[static_cast<size_t>(j) * rows + i]; }
  double operator()(long i, long j) const { return v[static_cast<size_t>(j) * rows + i]; }
  const double* col(long j) const { return v.data() + static_cast<size_t>(j) * rows; }
  double* col(long j) { return v.data() + static_cast<size_t>(j) * rows; }
};

// The two-dimensional array of numbers that a variant holds (13 when it
// holds no array or an element that is not a number, 9 when the array is not
// two-dimensional). Truth values among its elements are read as numbers
// (true -1, false 0) with a warning naming the parameter and the first place.
Array<double> MatrixOf(const Variant& a, const std::string& name);
// Positions (1..n, 1) of such an array (the response column).
std::vector<double> ReadColumn(const Array<double>& a, long n);
// Positions (1..rows, 1..cols) of such an array as a dense matrix (its
// storage is taken over). The array must have rows rows (5009 otherwise, as
// the matrix products would raise) and cols columns (9).
Dense ReadMatrix(Array<double>&& a, long rows, long cols);

// The inverse of a square matrix (Gauss-Jordan after the exact-zero
// determinant test: 5012 when singular); an overflow is error 6.
Dense Inverse(const Dense& a);

// The design on which the scoring steps run. Each column is divided by a
// power of two near its largest deviation and, where the model has its
// intercepts (a column of one nonzero value in the design, or intercepts
// outside it), first centred on its mean, so that the information matrix and
// every step are those of unit 1 whatever the unit and offset of the
// predictors; the steps are the same steps, the fitted values the same. With
// x_c = centre_c + scale_c z_c, a coefficient vector b of the caller's design
// is M bZ for the coefficients bZ of Z (DesignMap).
struct ScaledDesign {
  Dense Z;
  std::vector<double> centre, scale;  // per column (centre 0 where not centred)
  long constant = -1;                 // the design's constant column, -1 where none
};
// intercepts_outside: the model's intercepts are no column of X (every
// column is centred); otherwise only a design with a constant column is
// centred (on it), and the constant is only scaled.
ScaledDesign ScaleDesign(const Dense& X, bool intercepts_outside);
// The same, X's storage taken over for Z (no second copy of the design).
ScaledDesign ScaleDesign(Dense&& X, bool intercepts_outside);
// The first column of X holding one nonzero value in every row (the
// design's constant), -1 where none does.
long ConstantColumn(const Dense& X);
// M (cols x cols) for a design whose constant is a column of X (or that has
// none): b_c = bZ_c / scale_c, and the constant takes up the centres.
Dense DesignMap(const ScaledDesign& s);
// beta = M beta and cov = M cov M' (the information's inverse carried to the
// caller's coordinates); an overflow is error 6.
void MapBack(const Dense& M, std::vector<double>& beta, Dense& cov);

// One Fisher-scoring step of the ordinal and nominal fits: H (p x p, upper
// triangle filled) is mirrored, H and the score g are checked finite, and
// beta becomes H^-1 g. Returns H^-1.
Dense ScoringStep(Dense& H, std::vector<double>& g, std::vector<double>& beta);

// Covariate patterns: the distinct rows of columns [c0, c1) of X, numbered
// 1..J by first appearance and compared exactly (a hash of the rows stands
// for the search through the earlier patterns; the numbering is the same).
struct Patterns {
  std::vector<int32_t> of;     // pattern (0-based) of each observation
  std::vector<int64_t> first;  // first observation (0-based) of each pattern
  std::vector<int64_t> size;   // observations of each pattern
  long count() const { return static_cast<long>(first.size()); }
};
Patterns FindPatterns(const Dense& X, long c0, long c1);

// The Hosmer-Lemeshow groups of the patterns with probabilities pi, sizes m
// and events e (n observations in all): the patterns enter in increasing
// order of probability (in their own order where equal), patterns of equal
// probability share a group, and a group closes between two probabilities
// once it holds T observations, T being the integer nearest n / 10 (halves to
// even); the tenth group takes the rest. With T = 0 the first group closes
// empty.
struct HLGroups {
  std::vector<double> O, N, E;  // observed events, observations, expected events
};
HLGroups HosmerLemeshowGroups(const std::vector<double>& pi, const std::vector<double>& m,
                              const std::vector<double>& e, double n);

// The probability passes of a multinomial fit after the linear predictors
// eta moved on from eta_old (same shape): probs(i) computes every probability
// of observation i and tells whether one fell below the floor 1E-11. A pass
// that meets one shrinks every eta to eta_old + (eta - eta_old) / 5 and,
// unless it was the 101st, starts a new pass. Only the 101st pass computes
// every observation whatever it meets (an earlier one is redone anyway).
template <class F>
void FlooredPasses(Dense& eta, const Dense& eta_old, F&& probs) {
  constexpr int kPasses = 101;
  const long n = eta.rows;
  for (int pass = 1; pass <= kPasses; ++pass) {
    bool low = false;
    for (long i = 0; i < n; ++i) {
      if (probs(i)) {
        low = true;
        if (pass < kPasses) break;
      }
    }
    if (!low) return;
    for (size_t k = 0; k < eta.v.size(); ++k)
      eta.v[k] = eta_old.v[k] + (eta.v[k] - eta_old.v[k]) / 5;
  }
}

inline constexpr double kProbabilityFloor = 1E-11;

// Pearson and deviance of a multinomial fit over the covariate patterns
// into rows 1 and 2 of gof (statistic, degrees of freedom, p-value): level
// (0-based, 0..K-1) of every observation, P the n x K fitted probabilities
// (a pattern takes those of its first observation), p the number of
// parameters. A term that cannot be evaluated adds nothing; the degrees of
// freedom (K - 1) J - p and p-values only when positive.
void MultinomialGOF(Host& host, const Patterns& pat, const std::vector<int32_t>& level,
                    const Dense& P, long K, long p, CellTable& gof);

// Concordant, discordant and tied pairs.
struct PairCounts {
  int64_t C = 0, D = 0, T = 0;
};
// Adds the pairs of every value u of `upper` with every value v of `lower`
// as one pair of the counts: with q = c x (u - v) (c > 0), |q| < tol is a tie,
// q > 0 concordant, otherwise discordant. Both are sorted in place; since q
// falls as v grows and rises with u, one sweep decides every pair at the
// window edges with this same product, so the counts equal those of the loop
// over all pairs.
void AddPairs(std::vector<double>& upper, std::vector<double>& lower, double c, double tol,
              PairCounts& counts);

// The pairs of observations at different levels (0-based) of an ordered
// response: for levels a < b, with G(i, a) the cumulative probability of a
// level at or below a, q = (b - a) x (G(lower, a) - G(upper, a)); counted
// level pair by level pair with AddPairs, so the counts equal the loop.
PairCounts CumulativePairs(const std::vector<int32_t>& level, const Dense& G, long K, double tol);

// Somers' D, gamma and tau-a of the counts over n observations, each unset
// where its ratio cannot be divided.
struct Measures {
  Cell somers, gamma, tau;
};
Measures MeasuresOf(const PairCounts& counts, double n);
// Associationtable (1..4, 1..2: counts with their percentages of the total,
// the total and 100) and SumMeasure (1..3).
void WriteAssociation(const PairCounts& counts, const Measures& m, Array<double>& Associationtable,
                      Array<double>& SumMeasure);

// Standard error, z and two-sided p-value from a coefficient and its
// variance, into columns 2..4 of row r of a coefficient table (column 1 takes
// the coefficient). With `guarded`, each cell whose statement fails stays
// unset and the p-value of an unset z is unset too; otherwise the failure
// passes to the caller.
void CoefficientCells(Host& host, CellTable& t, long r, double beta, double variance, bool guarded);
// Odds ratio exp(b) and its bounds exp(b -/+ q SE) into columns 5..7 of row
// r. An exponent beyond the range of Double leaves its cell unset; `limit`
// (when given) leaves a bound unset whose exponent exceeds it.
void OddsRatioCells(CellTable& t, long r, double q, std::optional<double> limit);

}  // namespace kovex::logistic
