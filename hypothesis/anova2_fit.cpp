#include "hypothesis/anova2_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/exact_sum.h"
#include "foundation/fault_hint.h"
#include "foundation/least_squares.h"
#include "foundation/memory_scratch.h"

namespace kovex::anova2 {

CellIndex::CellIndex(const LevelIndex& f1, const LevelIndex& f2, long rows) : k2_(f2.Count()) {
  const int64_t total = static_cast<int64_t>(f1.Count()) * f2.Count();
  // A dense table while it is no larger than a few times the rows.
  dense_ = total <= 4 * static_cast<int64_t>(rows) + 65536;
  if (dense_) table_.assign(static_cast<size_t>(total), -1);
  row_cell.resize(static_cast<size_t>(rows));
  for (long j = 0; j < rows; ++j) {
    int32_t a = f1.row_level[static_cast<size_t>(j)], b = f2.row_level[static_cast<size_t>(j)];
    int64_t key = static_cast<int64_t>(a) * k2_ + b;
    int32_t id = Find(key);
    if (id < 0) {
      id = static_cast<int32_t>(cell_a.size());
      cell_a.push_back(a);
      cell_b.push_back(b);
      if (dense_)
        table_[static_cast<size_t>(key)] = id;
      else
        map_.emplace(key, id);
    }
    row_cell[static_cast<size_t>(j)] = id;
  }
}

int32_t CellIndex::Find(int64_t key) const {
  if (dense_) return table_[static_cast<size_t>(key)];
  auto it = map_.find(key);
  return it == map_.end() ? -1 : it->second;
}

CellsByLevel::CellsByLevel(const CellIndex& cells, long levels)
    : first(static_cast<size_t>(levels) + 1, 0), list(cells.cell_a.size()) {
  const long m = cells.Observed();
  for (long q = 0; q < m; ++q)
    ++first[static_cast<size_t>(cells.cell_a[q]) + 1];
  for (long g = 0; g < levels; ++g)
    first[g + 1] += first[g];
  std::vector<long> at(first.begin(), first.end() - 1);
  for (long q = 0; q < m; ++q)
    list[static_cast<size_t>(at[static_cast<size_t>(cells.cell_a[q])]++)] = q;
}

std::vector<long> CellIndex::Sizes() const {
  std::vector<long> size(cell_a.size(), 0);
  for (int32_t q : row_cell)
    ++size[static_cast<size_t>(q)];
  return size;
}

double InteractionRounding(double n, double d) {
  // Each level, cell and grand mean is within 2 (n + 2) units of rounding of
  // d of its exact value (a sum of at most n terms, each within d, over its
  // count), so each cell's term comes out within 4 (n + 4) eps d of its
  // exact value; the n rows' squares of that, with room to spare.
  const double cell = 4 * (n + 4) * std::numeric_limits<double>::epsilon() * d;
  return 2 * n * cell * cell;
}

namespace {

// The exponent field of a stored value (0 for 0 and below the normal
// range): its unit in the last place is 2^(max(field, 1) - 1075).
inline unsigned ExponentField(double y) {
  uint64_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  return static_cast<unsigned>(bits >> 52) & 0x7FF;
}

// The length of a vector, scale x sqrt(sum), summed without overflow or
// underflow.
struct Length {
  double scale = 0, sum = 1;
  // Adds count entries of size x.
  void Add(double x, double count = 1) {
    const double v = std::fabs(x);
    if (v == 0 || count == 0) return;
    if (v > scale) {
      sum = count + sum * (scale / v) * (scale / v);
      scale = v;
    } else {
      sum += count * (v / scale) * (v / scale);
    }
  }
  // Whether this length is at most k times other's.
  bool AtMost(const Length& other, double k) const {
    if (scale == 0) return true;
    if (other.scale == 0) return false;
    return scale / other.scale * std::sqrt(sum / other.sum) <= k;
  }
};

}  // namespace

std::optional<bool> InteractionWithinStoredRounding(const Array<double>& dy, double n,
                                                    const LevelIndex& f1, const LevelIndex& f2) {
  const long k1 = f1.Count(), k2 = f2.Count(), rows = std::min(f1.Rows(), f2.Rows());
  const size_t cells = static_cast<size_t>(k1 * k2);
  const long lo = std::max(dy.LBound(), 1L), hi = std::min(dy.UBound(), rows);
  const double* y = hi >= lo ? &dy(lo) : nullptr;
  // Each cell's sum as s + e, every addition's rounding error kept in e:
  // exact while adding the errors rounds nothing (responses of a few
  // significant digits). Cells where it did are summed again without
  // rounding. The rounding of the stored responses: the length of their
  // units in the last place, counted by exponent.
  std::vector<double> s(cells, 0.0), e(cells, 0.0);
  std::vector<char> rounded(cells, 0);
  std::vector<double> ulps(2048, 0.0);  // responses by exponent field
  for (long j = lo; j <= hi; ++j) {
    const size_t q = static_cast<size_t>(f1.row_level[j - 1] * k2 + f2.row_level[j - 1]);
    double err, lost;
    TwoSum(s[q], y[j - lo], s[q], err);
    TwoSum(e[q], err, e[q], lost);
    rounded[q] |= lost != 0;
    if (y[j - lo] != 0) ++ulps[ExponentField(y[j - lo])];
  }
  Length stored;
  for (unsigned field = 0; field < 2048; ++field)
    if (ulps[field] != 0)
      stored.Add(std::ldexp(1.0, static_cast<int>(std::max(field, 1u)) - 1075), ulps[field]);
  std::vector<ExactSum> sum(cells);
  for (size_t q = 0; q < cells; ++q)
    if (!rounded[q]) {
      sum[q].Add(s[q]);
      sum[q].Add(e[q]);
    }
  if (std::find(rounded.begin(), rounded.end(), 1) != rounded.end())
    for (long j = lo; j <= hi; ++j) {
      const size_t q = static_cast<size_t>(f1.row_level[j - 1] * k2 + f2.row_level[j - 1]);
      if (rounded[q]) sum[q].Add(y[j - lo]);
    }
  std::vector<ExactSum> level1(static_cast<size_t>(k1)), level2(static_cast<size_t>(k2));
  ExactSum all;
  for (long a = 0; a < k1; ++a)
    for (long b = 0; b < k2; ++b) {
      level1[a].Add(sum[static_cast<size_t>(a * k2 + b)]);
      level2[b].Add(sum[static_cast<size_t>(a * k2 + b)]);
    }
  for (const ExactSum& l : level1)
    all.Add(l);
  // Each cell's interaction term times the cells, k1 k2 s(a, b) - k1 s(a, .)
  // - k2 s(., b) + s(., .), exactly; the sum of squares is the sum of their
  // squares over r (k1 k2)^2.
  const double K1 = static_cast<double>(k1), K2 = static_cast<double>(k2);
  Length term;
  ExactSum t;
  for (long a = 0; a < k1; ++a)
    for (long b = 0; b < k2; ++b) {
      t.Clear();
      t.AddTimes(sum[static_cast<size_t>(a * k2 + b)], K1 * K2);
      t.AddTimes(level1[a], -K1);
      t.AddTimes(level2[b], -K2);
      t.Add(all);
      if (!t.Finite()) return std::nullopt;
      term.Add(t.Value());
    }
  const double r = n / (K1 * K2);
  if (!(r > 0)) return term.scale == 0;
  return term.AtMost(stored, K1 * K2 * std::sqrt(r));
}

bool InteractionIsZero(double ss, double n, double d, double size, bool exact,
                       const Array<double>& dy, const LevelIndex& f1, const LevelIndex& f2) {
  // The stored responses' rounding keeps at most n (eps size)^2 of a true 0
  // (each unit in the last place is at most eps |y|); the means' rounding
  // moves the square root of the sum by at most that of InteractionRounding.
  const double reach = std::sqrt(n) * std::numeric_limits<double>::epsilon() * size +
                       std::sqrt(InteractionRounding(n, d));
  if (exact || !(ss > reach * reach))
    if (const std::optional<bool> within = InteractionWithinStoredRounding(dy, n, f1, f2))
      return *within;
  return ss == 0;
}

bool InteractionIsZero(double ss, double n, double d, bool exact, const Array<double>& dy,
                       const LevelIndex& f1, const LevelIndex& f2) {
  double size = 0;
  const double* y = dy.data();
  for (long j = 0, count = static_cast<long>(dy.Extent()); j < count; ++j)
    size = std::max(size, std::fabs(y[j]));
  return InteractionIsZero(ss, n, d, size, exact, dy, f1, f2);
}

namespace {

// The largest matrix (rows times columns) the additive fit factors by QR;
// a larger one is solved by its absorbed normal equations.
constexpr double kQREntries = 1 << 21;

// The cell means: each row's fit is the mean of its cell.
void CellMeans(const std::vector<double>& dev, const LevelIndex& f1, const LevelIndex& f2,
               std::vector<double>& res) {
  const long n = static_cast<long>(dev.size());
  const CellIndex cells(f1, f2, n);
  std::vector<double> mean(static_cast<size_t>(cells.Observed()), 0.0);
  const std::vector<long> size = cells.Sizes();
  for (long i = 0; i < n; ++i)
    mean[static_cast<size_t>(cells.row_cell[i])] += dev[i];
  for (size_t q = 0; q < mean.size(); ++q)
    mean[q] = Div(Finite(mean[q]), static_cast<double>(size[q]));
  for (long i = 0; i < n; ++i)
    res[i] = dev[i] - mean[static_cast<size_t>(cells.row_cell[i])];
}

// The rows and columns of the matrix QREffects factors: a row for each cell
// of a level of the absorbed factor with more than one cell (-1: none), and a
// column for each level of the other factor met there, numbered as met, but
// for the first (the columns of all of them sum to 0).
struct QRLayout {
  static constexpr long kUnmet = -2, kFirst = -1;
  std::vector<long> column, row;
  long cols = 0, rows = 0;

  QRLayout(const CellIndex& cells, const CellsByLevel& byLevel, long ks)
      : column(static_cast<size_t>(ks), kUnmet), row(static_cast<size_t>(cells.Observed()), -1) {
    for (long q = 0; q < cells.Observed(); ++q) {
      if (byLevel.Count(cells.cell_a[q]) < 2) continue;
      row[q] = rows++;
      long& c = column[static_cast<size_t>(cells.cell_b[q])];
      if (c == kUnmet) c = rows == 1 ? kFirst : cols++;
    }
  }
  double Entries() const { return static_cast<double>(rows) * static_cast<double>(cols); }
};

// The fit of each cell beyond its level's mean (cells of levels of the
// absorbed factor that hold one cell: 0), from the cells' sizes (count), the
// sums of their rows' distances from their level's mean (sum) and the
// levels' sizes (size): by LeastSquares on the cells' rows, laid out as
// QRLayout numbers them.
std::vector<double> QREffects(const CellIndex& cells, const CellsByLevel& byLevel,
                              const QRLayout& layout, const std::vector<long>& count,
                              const std::vector<double>& sum, const std::vector<double>& size) {
  const long m = cells.Observed();
  const std::vector<long>& column = layout.column;
  const std::vector<long>& row = layout.row;
  const long cols = layout.cols, rows = layout.rows;
  std::vector<double> beyond(static_cast<size_t>(m), 0.0);
  if (cols == 0) return beyond;
  // f(c, share) for each cell of level g: c its column, share its part of
  // the level's rows (the weight of its column in the level's mean).
  auto eachCell = [&](long g, auto&& f) {
    for (long p = byLevel.first[g]; p < byLevel.first[g + 1]; ++p) {
      const long o = byLevel.list[p];
      f(column[cells.cell_b[o]], static_cast<double>(count[o]) / size[g]);
    }
  };

  GuardScratch(static_cast<size_t>(rows) * static_cast<size_t>(cols + 1), sizeof(double));
  std::vector<double> x(static_cast<size_t>(rows * cols), 0.0), z(static_cast<size_t>(rows));
  for (long q = 0; q < m; ++q) {
    if (row[q] < 0) continue;
    const double w = std::sqrt(static_cast<double>(count[q]));
    z[row[q]] = w * (sum[q] / static_cast<double>(count[q]));
    auto add = [&](long c, double v) {
      if (c >= 0) x[static_cast<size_t>(c * rows + row[q])] += v;
    };
    add(column[cells.cell_b[q]], w);
    eachCell(cells.cell_a[q], [&](long c, double share) { add(c, -w * share); });
  }
  std::vector<const double*> columns;
  for (long k = 0; k < cols; ++k)
    columns.push_back(x.data() + k * rows);
  LeastSquaresOptions options;
  options.residuals = options.covariance = options.effects = false;
  const LeastSquaresFit fit = LeastSquares(columns, rows, z.data(), options);

  auto coef = [&](long c) { return c < 0 ? 0.0 : fit.coef[c]; };
  for (long q = 0; q < m; ++q) {
    if (row[q] < 0) continue;
    double s = coef(column[cells.cell_b[q]]);
    eachCell(cells.cell_a[q], [&](long c, double share) { s -= coef(c) * share; });
    beyond[q] = s;
  }
  return beyond;
}

// The least-squares fit of the additive model. The factor with more levels
// is absorbed: the response and the indicators of the other factor's levels
// are taken less their means within each level of it, and the response is
// fitted on those columns by LeastSquares (whose residuals are those of the
// fit on the constant and both factors' indicators). All rows of a cell have
// the same such columns, so each cell enters as one row of weight the square
// root of its size holding its mean; a level of the absorbed factor whose
// rows lie in one cell is fitted by its mean and enters not at all. The fit
// then has as many rows as the cells that tell the levels apart, and as many
// columns as the levels met there. Where that matrix would be large (many
// levels on both factors: rows by levels), the same fit comes from the
// absorbed normal equations (AbsorbedEffects, a matrix of levels by levels),
// and from the QR factor only where those do not settle.
void AdditiveFit(const std::vector<double>& dev, const LevelIndex& f1, const LevelIndex& f2,
                 std::vector<double>& res, AdditiveRoute route) {
  const long n = static_cast<long>(dev.size());
  const bool swap = f2.Count() > f1.Count();
  const LevelIndex& big = swap ? f2 : f1;
  const LevelIndex& small = swap ? f1 : f2;
  const long kb = big.Count(), ks = small.Count();
  std::vector<double> size(static_cast<size_t>(kb), 0.0), mean(size.size(), 0.0);
  for (long i = 0; i < n; ++i) {
    size[static_cast<size_t>(big.row_level[i])] += 1;
    mean[static_cast<size_t>(big.row_level[i])] += dev[i];
  }
  for (long g = 0; g < kb; ++g)
    mean[g] = Div(Finite(mean[g]), size[g]);
  for (long i = 0; i < n; ++i)
    res[i] = dev[i] - mean[static_cast<size_t>(big.row_level[i])];
  if (ks < 2) return;

  // The cells, their sizes and mean responses, listed by level of the
  // absorbed factor.
  const CellIndex cells(big, small, n);
  const long m = cells.Observed();
  const std::vector<long> count = cells.Sizes();
  std::vector<double> cellMean(static_cast<size_t>(m), 0.0);
  for (long i = 0; i < n; ++i)
    cellMean[static_cast<size_t>(cells.row_cell[i])] += res[i];
  const CellsByLevel byLevel(cells, kb);
  const QRLayout layout(cells, byLevel, ks);
  // Each cell's fit beyond its level's mean, taken off its rows.
  std::vector<double> beyond;
  bool absorbed = route == AdditiveRoute::kAbsorbed ||
                  (route == AdditiveRoute::kBySize && layout.Entries() > kQREntries);
  if (absorbed) {
    if (std::optional<std::vector<double>> e =
            AbsorbedEffects(cells, byLevel, count, cellMean, size, ks))
      beyond = std::move(*e);
    else if (route == AdditiveRoute::kAbsorbed)
      RaiseWithHint(err::kInvalidArgument,
                    "the additive fit's equations did not settle within the rounding");
    else
      absorbed = false;
  }
  if (!absorbed) beyond = QREffects(cells, byLevel, layout, count, cellMean, size);
  for (long i = 0; i < n; ++i)
    res[i] -= beyond[static_cast<size_t>(cells.row_cell[i])];
}

}  // namespace

void UnbalancedFit(const double* y, long n, const LevelIndex& f1, const LevelIndex& f2,
                   bool interaction, double c, double* fitted, double* residual,
                   AdditiveRoute route) {
  std::vector<double> dev(static_cast<size_t>(n)), res(dev.size());
  for (long i = 0; i < n; ++i)
    dev[i] = Finite(y[i] - c);
  if (interaction)
    CellMeans(dev, f1, f2, res);
  else
    AdditiveFit(dev, f1, f2, res, route);
  for (long i = 0; i < n; ++i) {
    fitted[i] = Finite(c + (dev[i] - res[i]));
    residual[i] = Finite(res[i]);
  }
}

}  // namespace kovex::anova2
