/*
 * Support routines for the logistic models. They read request matrices into column-major Dense
 * storage, centre and scale the design by powers of two, take Fisher scoring steps, and map the
 * fitted coefficients and inverse information back to the original predictors. They also group
 * rows into covariate patterns for the Pearson and deviance statistics, count concordant,
 * discordant and tied pairs, and fill coefficient and odds-ratio cells. ScaleDesign records
 * per-column centres and scales; these are turned into a matrix (DesignMap, or one built by the
 * caller) that MapBack applies after the last ScoringStep. CellTable cells are optional: a cell
 * that a failing guarded step leaves unset is written out as MissingValue.
 */
#include "models/yLogistic_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/fault_hint.h"
#include "foundation/matrix.h"
#include "foundation/memory_scratch.h"
#include "foundation/resume.h"
#include "foundation/text.h"

namespace kovex::logistic {

// An unset cell reads as MissingValue, so a failed statistic shows up as a missing entry instead
// of a number.
double Written(const Cell& c) {
  return c ? *c : MissingValue;
}

// Negative sizes raise a subscript error, and both allocation failures (no memory, or a size past
// the vector's limit) become an out-of-memory error.
CellTable::CellTable(long rows, long cols) : rows_(rows), cols_(cols) {
  if (rows < 0 || cols < 0) Raise(err::kSubscript);
  try {
    cells_.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  } catch (const std::bad_alloc&) {
    Raise(err::kOutOfMemory);
  } catch (const std::length_error&) {
    Raise(err::kOutOfMemory);
  }
}

size_t CellTable::Index(long r, long c) const {
  if (r < 1 || r > rows_ || c < 1 || c > cols_) Raise(err::kSubscript);
  // Cells are 1-based and stored column by column: with 2 rows, cell (2, 3) sits at 2 * 2 + 1 = 5;
  // anything out of range raises.
  return static_cast<size_t>(c - 1) * static_cast<size_t>(rows_) + static_cast<size_t>(r - 1);
}

Array<double> CellTable::ToArray() const {
  Array<double> a(1, rows_, 1, cols_);
  // The copy goes in storage order, which relies on Array keeping columns contiguous in the same
  // order (as the move in ReadMatrix does).
  for (size_t k = 0; k < cells_.size(); ++k)
    a.data()[k] = Written(cells_[k]);
  return a;
}

Dense::Dense(long r, long c) : rows(r), cols(c) {
  if (r < 0 || c < 0) Raise(err::kSubscript);
  try {
    v.assign(static_cast<size_t>(r) * static_cast<size_t>(c), 0.0);
  } catch (const std::bad_alloc&) {
    Raise(err::kOutOfMemory);
  } catch (const std::length_error&) {
    Raise(err::kOutOfMemory);
  }
}

namespace {

// The truth values of a matrix of variants, as the request reader notes
// those of a number column: how many, and the first in the order listed
// (row by row).
void NoteTruthValues(const VArray& a, const std::string& name) {
  long count = 0;
  for (long k = 0; k < a.size(); ++k)
    count += a.data()[k].type() == VType::Bool;
  if (count == 0) return;
  for (long i = a.LBound(1); i <= a.UBound(1); ++i)
    for (long j = a.LBound(2); j <= a.UBound(2); ++j)
      if (a(i, j).type() == VType::Bool) {
        // Positions are reported from 1 whatever the array's lower bounds are.
        Warn(name + " holds true or false in row " + std::to_string(i - a.LBound(1) + 1) +
             ", column " + std::to_string(j - a.LBound(2) + 1) +
             (count > 1 ? " (" + std::to_string(count) + " in all)" : std::string()) +
             ", read as a number: true is -1, false 0");
        return;
      }
}

}  // namespace

Array<double> MatrixOf(const Variant& a, const std::string& name) {
  // A lone value or an empty variant is refused with a hint naming what was expected.
  if (!a.IsArray())
    RaiseWithHint(err::kTypeMismatch,
                  name + " holds a matrix, one row per observation" +
                      (name == "Y" ? " and one column" : "") + ", not " +
                      (a.IsEmpty() ? std::string("nothing") : "a single value"));
  // Only a two-dimensional array of variants is checked for truth values; other holdings are
  // converted directly.
  if (const VArray* held = a.HeldArray<Variant>(); held != nullptr && held->Rank() == 2)
    NoteTruthValues(*held, name);
  Array<double> d = a.ToDoubleArray();
  if (d.Rank() != 2) Raise(err::kSubscript);
  return d;
}

std::vector<double> ReadColumn(const Array<double>& a, long n) {
  // A negative n gives an empty column; only column 1, rows 1 to n, is read.
  std::vector<double> y(static_cast<size_t>(std::max(n, 0L)));
  for (long i = 1; i <= n; ++i)
    y[static_cast<size_t>(i - 1)] = a(i, 1);
  return y;
}

Dense ReadMatrix(Array<double>&& d, long rows, long cols) {
  // A row count that disagrees with the response is a dimension error; a column count that
  // disagrees with the predictor names is a subscript error.
  if (d.UBound(1) != rows) Raise(err::kMatDimension, kMatTextDimension);
  if (d.UBound(2) != cols) Raise(err::kSubscript);
  Dense m;
  if (rows > 0 && cols > 0) (void)d(1, 1);  // positions from 1 only
  // With bounds starting at 1 the column-major storage is taken over without a copy; otherwise
  // positions 1..rows by 1..cols are copied one by one.
  if (d.LBound(1) == 1 && d.LBound(2) == 1) {
    m.rows = rows;
    m.cols = cols;
    m.v = std::move(d.values());
    return m;
  }
  m = Dense(rows, cols);
  for (long j = 1; j <= cols; ++j)
    for (long i = 1; i <= rows; ++i)
      m(i - 1, j - 1) = d(i, j);
  return m;
}

Dense Inverse(const Dense& a) {
  // MatInverse works on 1-based Arrays, so the matrix goes out and comes back through copies in
  // the shared column-major order.
  Array<double> A(1, a.rows, 1, a.cols);
  std::copy(a.v.begin(), a.v.end(), A.data());
  const Array<double> I = MatInverse(A);
  Dense r(a.rows, a.cols);
  std::copy(I.data(), I.data() + I.size(), r.v.begin());
  return r;
}

namespace {

// A power of two near |v| (1 where v is 0 or not finite).
double PowerOfTwoNear(double v) {
  if (!(v > 0) || !std::isfinite(v)) return 1;
  // ilogb gives the binary exponent, so the result is the largest power of two not above v: 3
  // gives 2 and 0.3 gives 0.25. Dividing by it changes only exponents, never the digits.
  return std::ldexp(1.0, std::ilogb(v));
}

// The column's mean, refined by the mean of the deviations; 0 where a sum
// leaves the range of Double.
double ColumnCentre(const double* x, long n) {
  if (n < 1) return 0;
  const double dn = static_cast<double>(n);
  double s = 0;
  // Each term is divided by n before it is added, so large values cannot overflow the sum. The
  // second pass adds the mean residual to correct rounding: {1, 2, 3} gives s = 2, r = 0 and a
  // centre of 2.
  for (long i = 0; i < n; ++i)
    s += x[i] / dn;
  double r = 0;
  for (long i = 0; i < n; ++i)
    r += (x[i] - s) / dn;
  const double c = s + r;
  return std::isfinite(c) ? c : 0;
}

// The largest |x - centre| of the column; where a deviation leaves the range
// of Double the centre becomes 0 (and the largest is that of |x|).
double LargestDeviation(const double* x, long n, double& centre) {
  double largest = 0;
  bool finite = true;
  for (long i = 0; i < n; ++i) {
    const double d = x[i] - centre;
    finite = finite && std::isfinite(d);
    largest = std::max(largest, std::fabs(d));
  }
  // The retry uses centre 0, so the recursion goes at most one level deep.
  if (finite || centre == 0) return largest;
  centre = 0;
  return LargestDeviation(x, n, centre);
}

}  // namespace

long ConstantColumn(const Dense& X) {
  const long n = X.rows, p = X.cols;
  // Finds the first column whose entries all equal one finite non-zero value; a column of zeros,
  // or one starting with NaN or infinity, never counts, and -1 means none (or no rows).
  for (long c = 0; c < p && n > 0; ++c) {
    const double* x = X.col(c);
    if (x[0] == 0 || !std::isfinite(x[0])) continue;
    long i = 1;
    while (i < n && x[i] == x[0])
      ++i;
    if (i == n) return c;
  }
  return -1;
}

ScaledDesign ScaleDesign(Dense&& X, bool intercepts_outside) {
  const long n = X.rows, p = X.cols;
  ScaledDesign s;
  s.centre.assign(static_cast<size_t>(p), 0.0);
  s.scale.assign(static_cast<size_t>(p), 1.0);
  if (!intercepts_outside) s.constant = ConstantColumn(X);
  // When the intercepts are outside, every column is centred; otherwise columns are centred only
  // if a constant column exists. That column keeps centre 0 and absorbs the shifts. For example,
  // {3, 5, 7} gets centre 5, largest deviation 2, scale 2 and z = {-1, 0, 1}, while a constant 4
  // gets scale 4 and z = 1.
  const bool centred = intercepts_outside || s.constant >= 0;
  s.Z = std::move(X);
  for (long c = 0; c < p; ++c) {
    double* z = s.Z.col(c);
    double centre = centred && c != s.constant ? ColumnCentre(z, n) : 0.0;
    const double scale = PowerOfTwoNear(LargestDeviation(z, n, centre));
    for (long i = 0; i < n; ++i)
      z[i] = (z[i] - centre) / scale;
    s.centre[c] = centre;
    s.scale[c] = scale;
  }
  return s;
}

ScaledDesign ScaleDesign(const Dense& X, bool intercepts_outside) {
  // The size of the copy is checked with GuardScratch before the design is duplicated.
  GuardScratch(static_cast<size_t>(X.rows) * static_cast<size_t>(X.cols), sizeof(double));
  return ScaleDesign(Dense(X), intercepts_outside);
}

Dense DesignMap(const ScaledDesign& s) {
  const long p = static_cast<long>(s.scale.size());
  // Original coefficients are M times the scaled ones: b_c = bZ_c / scale_c. The constant's row
  // also collects -centre_c / (value * scale_c) * bZ_c, because x_k / value equals 1 in every row.
  Dense M(p, p);
  for (long c = 0; c < p; ++c)
    M(c, c) = 1 / s.scale[c];
  if (s.constant >= 0) {
    // x_c = (centre_c / k) x_k + scale_c z_c with k the constant's value.
    const long k = s.constant;
    const double value = s.Z(0, k) * s.scale[k];
    for (long c = 0; c < p; ++c)
      if (c != k) M(k, c) = Finite(-Div(s.centre[c], value) / s.scale[c]);
  }
  return M;
}

// Applies beta <- M beta and cov <- M cov M^T, with each sum passed through Finite.
void MapBack(const Dense& M, std::vector<double>& beta, Dense& cov) {
  const long p = M.rows;
  std::vector<double> b(static_cast<size_t>(p), 0.0);
  Dense MC(p, p), C(p, p);
  for (long r = 0; r < p; ++r) {
    double s = 0;
    for (long c = 0; c < p; ++c)
      s += M(r, c) * beta[c];
    b[r] = Finite(s);
    for (long c = 0; c < p; ++c) {
      double t = 0;
      for (long k = 0; k < p; ++k)
        t += M(r, k) * cov(k, c);
      MC(r, c) = Finite(t);
    }
  }
  for (long r = 0; r < p; ++r)
    for (long c = 0; c < p; ++c) {
      double t = 0;
      for (long k = 0; k < p; ++k)
        t += MC(r, k) * M(c, k);
      C(r, c) = Finite(t);
    }
  beta = std::move(b);
  cov = std::move(C);
}

Dense ScoringStep(Dense& H, std::vector<double>& g, std::vector<double>& beta) {
  const long p = H.rows;
  // Only the upper triangle has to be filled by the caller: it is copied onto the lower triangle
  // here.
  for (long c = 0; c < p; ++c)
    for (long rr = 0; rr <= c; ++rr)
      H(c, rr) = H(rr, c) = Finite(H(rr, c));
  for (double& v : g)
    v = Finite(v);
  Dense Hinv = Inverse(H);
  // The result replaces beta instead of adding an increment, so g must already hold the
  // working-response score with the current predictor folded in (as r does in Ordinal_regression
  // through its d_k * eta terms).
  for (long rr = 0; rr < p; ++rr) {
    double s = 0;
    for (long c = 0; c < p; ++c)
      s += Hinv(rr, c) * g[c];
    beta[rr] = Finite(s);
  }
  return Hinv;
}

namespace {

// Rows of columns [c0, c1) hashed and compared by value (0 and -0 are equal).
struct RowKey {
  const Dense* X;
  long c0, c1;
  // Scrambles the bits of a 64-bit value so that doubles differing slightly spread over the table.
  static uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
  }
  size_t operator()(int64_t i) const {
    uint64_t h = 1469598103934665603ULL;
    for (long c = c0; c < c1; ++c) {
      // Adding 0.0 turns -0 into +0, so rows that compare equal hash alike. A NaN never compares
      // equal, so each row holding one gets a pattern of its own.
      double v = (*X)(i, c) + 0.0;
      uint64_t b;
      std::memcpy(&b, &v, sizeof b);
      h = Mix(h ^ b) + 0x9e3779b97f4a7c15ULL;
    }
    return static_cast<size_t>(Mix(h));
  }
  bool operator()(int64_t i, int64_t j) const {
    for (long c = c0; c < c1; ++c)
      if (!((*X)(i, c) == (*X)(j, c))) return false;
    return true;
  }
};

}  // namespace

// Patterns are numbered by first appearance: of[i] is row i's pattern, first[j] the first row
// holding pattern j and size[j] its count.
Patterns FindPatterns(const Dense& X, long c0, long c1) {
  Patterns p;
  const int64_t n = X.rows;
  p.of.resize(static_cast<size_t>(n));
  RowKey key{&X, c0, c1};
  // Open addressing over a power-of-two table at most half full; a slot
  // holds a pattern number + 1.
  size_t cap = 16;
  // The capacity is at least 2n and at least 16 (n = 20 gives 64), so an empty slot always ends
  // the probing.
  while (cap < 2 * static_cast<size_t>(n))
    cap *= 2;
  std::vector<int32_t> slot(cap, 0);
  for (int64_t i = 0; i < n; ++i) {
    size_t k = key(i) & (cap - 1);
    int32_t j;
    // Linear probing stops at an empty slot (a new pattern) or at a pattern whose first row
    // matches.
    while ((j = slot[k]) != 0 && !key(p.first[static_cast<size_t>(j - 1)], i))
      k = (k + 1) & (cap - 1);
    if (j == 0) {
      p.first.push_back(i);
      p.size.push_back(0);
      j = slot[k] = static_cast<int32_t>(p.first.size());
    }
    p.of[static_cast<size_t>(i)] = j - 1;
    ++p.size[static_cast<size_t>(j - 1)];
  }
  return p;
}

HLGroups HosmerLemeshowGroups(const std::vector<double>& pi, const std::vector<double>& m,
                              const std::vector<double>& e, double n) {
  constexpr size_t kMaxGroups = 10;
  const size_t J = pi.size();
  // Patterns are taken in stable order of predicted probability, and groups fill toward T = n / 10
  // rounded (n = 250 gives 25). A run of equal probabilities never splits, and a new group opens
  // only while trials remain unassigned and fewer than ten groups exist.
  const double T = RoundHalfEven(n / 10);
  std::vector<size_t> order(J);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pi[a] < pi[b]; });
  HLGroups g{{0.0}, {0.0}, {0.0}};
  double assigned = 0;
  auto close = [&] {
    if (g.N.back() >= T && assigned < n && g.N.size() < kMaxGroups) {
      g.O.push_back(0);
      g.N.push_back(0);
      g.E.push_back(0);
    }
  };
  close();  // after the pass that only finds the smallest probability
  for (size_t k = 0; k < J;) {
    const double level = pi[order[k]];
    for (; k < J && pi[order[k]] == level; ++k) {
      const size_t j = order[k];
      // O sums the events, N the trials and E the expected events m * pi of each group.
      g.O.back() += e[j];
      g.N.back() += m[j];
      g.E.back() += m[j] * pi[j];
      assigned += m[j];
    }
    close();
  }
  return g;
}

void MultinomialGOF(Host& host, const Patterns& pat, const std::vector<int32_t>& level,
                    const Dense& P, long K, long p, CellTable& gof) {
  // Row 1 of gof is Pearson and row 2 deviance; the columns hold value, degrees of freedom and
  // p-value.
  const long J = pat.count();
  // The observations ordered by pattern (a counting sort), so that each
  // pattern's level counts are tallied in one K-cell row.
  std::vector<int64_t> start(static_cast<size_t>(J) + 1, 0);
  for (long j = 0; j < J; ++j)
    start[j + 1] = start[j] + pat.size[j];
  std::vector<int32_t> member(level.size());
  {
    std::vector<int64_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < level.size(); ++i)
      member[next[pat.of[i]]++] = static_cast<int32_t>(i);
  }
  std::vector<double> o(static_cast<size_t>(K));
  double pearson = 0, deviance = 0;
  for (long j = 0; j < J; ++j) {
    std::fill(o.begin(), o.end(), 0.0);
    for (int64_t s = start[j]; s < start[j + 1]; ++s)
      o[level[member[s]]] += 1;
    const double m = static_cast<double>(pat.size[j]);
    for (long k = 0; k < K; ++k) {
      const double ojk = o[k];
      // Every row of a pattern has the same covariates and so the same probabilities, so the first
      // row's serve the whole pattern.
      const double e = m * P(pat.first[j], k);
      Resume([&] { pearson = Add(pearson, Div((ojk - e) * (ojk - e), e)); });
      // Cells with no observations add 0 to the deviance, since o log o tends to 0, and are
      // skipped.
      if (ojk > 0) Resume([&] { deviance = Add(deviance, 2 * ojk * Log(Div(ojk, e))); });
    }
  }
  gof(2, 1) = RoundHalfEven(deviance, 8);
  gof(1, 1) = RoundHalfEven(pearson, 8);
  // For example, K = 3 levels, J = 10 patterns and p = 4 coefficients give df = 2 * 10 - 4 = 16;
  // without positive df the p-values stay unset.
  const double df = static_cast<double>(K - 1) * static_cast<double>(J) - static_cast<double>(p);
  if (df > 0) {
    gof(1, 2) = df;
    gof(2, 2) = df;
    Resume([&] { gof(1, 3) = host.ChiDist(*gof(1, 1), df); });
    Resume([&] { gof(2, 3) = host.ChiDist(*gof(2, 1), df); });
  }
}

void AddPairs(std::vector<double>& upper, std::vector<double>& lower, double c, double tol,
              PairCounts& counts) {
  // The caller's vectors are sorted in place, so upper is sorted once and later calls only pay for
  // the check.
  if (!std::is_sorted(upper.begin(), upper.end())) std::sort(upper.begin(), upper.end());
  if (!std::is_sorted(lower.begin(), lower.end())) std::sort(lower.begin(), lower.end());
  const size_t nl = lower.size();
  // For each u the partners with q >= tol (concordant) come first and those
  // with q <= -tol (discordant) last; both boundaries only move up as u
  // grows, so one sweep finds them for every u.
  size_t conc = 0, disc = 0;
  // Example: c = 1, tol 0.001, u = 0.5 and lower {0.2, 0.5, 0.7} give q = 0.3, 0 and -0.2, so one
  // pair is concordant, one tied and one discordant.
  for (double u : upper) {
    while (conc < nl && c * (u - lower[conc]) >= tol)
      ++conc;
    // Every concordant q is also above -tol, so the discordant boundary never lies before the
    // concordant one.
    if (disc < conc) disc = conc;
    while (disc < nl && c * (u - lower[disc]) > -tol)
      ++disc;
    counts.C += static_cast<int64_t>(conc);
    counts.D += static_cast<int64_t>(nl - disc);
    counts.T += static_cast<int64_t>(disc - conc);
  }
}

// G must already hold cumulative probabilities. Each pair of observations at levels lo < hi is
// compared once on column lo, so the last column is never read.
PairCounts CumulativePairs(const std::vector<int32_t>& level, const Dense& G, long K, double tol) {
  std::vector<std::vector<long>> members(static_cast<size_t>(K));
  for (size_t i = 0; i < level.size(); ++i)
    members[level[i]].push_back(static_cast<long>(i));
  PairCounts pairs;
  for (long lo = 0; lo + 1 < K; ++lo) {
    std::vector<double> upper;
    for (long i : members[lo])
      upper.push_back(G(i, lo));
    for (long hi = lo + 1; hi < K; ++hi) {
      std::vector<double> lower;
      for (long i : members[hi])
        lower.push_back(G(i, lo));
      AddPairs(upper, lower, static_cast<double>(hi - lo), tol, pairs);
    }
  }
  return pairs;
}

Measures MeasuresOf(const PairCounts& counts, double n) {
  const double C = static_cast<double>(counts.C), D = static_cast<double>(counts.D),
               T = static_cast<double>(counts.T);
  Measures m;
  // Somers' D is (C - D) / (C + D + T), gamma is (C - D) / (C + D) and tau is 2(C - D) / (n(n -
  // 1)); C = 6, D = 2, T = 2 and n = 5 give 0.4, 0.5 and 0.4.
  ResumeAssign(m.somers, [&] { return Div(C - D, C + D + T); });
  ResumeAssign(m.gamma, [&] { return Div(C - D, C + D); });
  ResumeAssign(m.tau, [&] { return Div(2 * (C - D), Mul(n, n - 1)); });
  return m;
}

void WriteAssociation(const PairCounts& counts, const Measures& m, Array<double>& Associationtable,
                      Array<double>& SumMeasure) {
  // Rows 1 to 3 hold the concordant, discordant and tied counts and row 4 their total; column 2
  // holds percentages.
  Array<double> a(1, 4, 1, 2);
  const double cells[3] = {static_cast<double>(counts.C), static_cast<double>(counts.D),
                           static_cast<double>(counts.T)};
  double total = 0;
  for (int r = 0; r < 3; ++r) {
    a(r + 1, 1) = cells[r];
    total += cells[r];
  }
  a(4, 1) = total;
  // A total of 0 cannot be divided: the percentages stay 0.
  for (int r = 1; r <= 3; ++r)
    ResumeAssign(a(r, 2), [&] { return Div(a(r, 1), total) * 100; });
  a(4, 2) = 100;
  Associationtable = a;

  Array<double> s(1, 3);
  // A measure whose division failed is written as MissingValue.
  s(1) = Written(m.somers);
  s(2) = Written(m.gamma);
  s(3) = Written(m.tau);
  SumMeasure = s;
}

void CoefficientCells(Host& host, CellTable& t, long r, double beta, double variance,
                      bool guarded) {
  // Columns: 1 estimate, 2 standard error, 3 z, 4 two-sided p. When guarded, each step is wrapped
  // in Resume, so a failure leaves its cell unset and the later steps, which test the earlier
  // cell, skip. Unguarded, the failure reaches the caller.
  t(r, 1) = beta;
  auto step = [&](auto&& f) {
    if (guarded)
      Resume(f);
    else
      f();
  };
  step([&] { t(r, 2) = Sqrt(variance); });
  step([&] {
    if (t(r, 2)) t(r, 3) = Div(beta, *t(r, 2));
  });
  step([&] {
    if (!t(r, 3)) return;
    // The p-value is 2 * Phi(-|z|), so z = 1.96 gives about 0.05; it is clamped into [0, 1].
    double p = 2 * host.NormSDist(-std::fabs(*t(r, 3)));
    if (p < 0) p = 0;
    if (p > 1) p = 1;
    t(r, 4) = p;
  });
}

void OddsRatioCells(CellTable& t, long r, double q, std::optional<double> limit) {
  // The estimate in column 1 must already be set. Column 5 is exp(beta), and columns 6 and 7 are
  // exp(beta -/+ q * se). A bound whose log exceeds limit stays unset.
  const double beta = *t(r, 1);
  ResumeAssign(t(r, 5), [&] { return Exp(beta); });
  // Without a standard error no interval is written.
  if (!t(r, 2)) return;
  const double se = *t(r, 2);
  Resume([&] {
    const double L = Finite(beta - Mul(se, q));
    if (!limit || L <= *limit) t(r, 6) = Exp(L);
  });
  Resume([&] {
    const double U = Finite(beta + Mul(se, q));
    if (!limit || U <= *limit) t(r, 7) = Exp(U);
  });
}

}  // namespace kovex::logistic
