#include "msa/yGage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/design_check.h"
#include "foundation/error.h"
#include "foundation/level_index.h"
#include "foundation/option_text.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "msa/yGage_steps.h"

namespace kovex {

void GageLayout::Sum() {
  part_sum.assign(static_cast<size_t>(P()), 0.0);
  op_sum.assign(static_cast<size_t>(O()), 0.0);
  cell_sum.assign(static_cast<size_t>(P() * O()), 0.0);
  total_sum = 0;
  for (long j = 0; j < n; ++j) {
    double v = y[j] - centre;
    total_sum += v;
    part_sum[static_cast<size_t>(parts->row_level[static_cast<size_t>(j)])] += v;
    op_sum[static_cast<size_t>(ops->row_level[static_cast<size_t>(j)])] += v;
    cell_sum[static_cast<size_t>(Cell(j))] += v;
  }
  // Once a running sum leaves the float range it never returns to it.
  for (auto* s : {&part_sum, &op_sum, &cell_sum})
    for (double x : *s)
      Finite(x);
  Finite(total_sum);
}

double GageLayout::WithinCells() const {
  const size_t cells = static_cast<size_t>(P() * O());
  std::vector<double> first(cells), sum(cells, 0.0), count(cells, 0.0);
  std::vector<char> seen(cells, 0);
  for (long j = 0; j < n; ++j) {
    const size_t c = static_cast<size_t>(Cell(j));
    if (!seen[c]) {
      seen[c] = 1;
      first[c] = y[j];
    }
    sum[c] += y[j] - first[c];
    count[c] += 1;
  }
  for (size_t c = 0; c < cells; ++c)
    sum[c] = Div(Finite(sum[c]), count[c]);
  double ss = 0;
  for (long j = 0; j < n; ++j) {
    const size_t c = static_cast<size_t>(Cell(j));
    const double e = (y[j] - first[c]) - sum[c];
    ss += e * e;
  }
  return Finite(ss);
}

namespace {

constexpr double kMiss = MissingValue;
constexpr double kEps = std::numeric_limits<double>::epsilon();

// Sum of the list in its order (GetSum); overflow raises error 6.
double ListSum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v)
    s += x;
  return Finite(s);
}

double Square(double x) {
  return Mul(x, x);
}

// Zero up to the rounding of the data and of the sums the study's sums of
// squares and variance components are formed from. The measurements are
// given to eps M (M their largest magnitude); their centred values are at
// most S in magnitude, and an average of up to N of them is off by at most
// N eps S. A deviation formed from four averages (CM - PM - OM + ybar) is
// then off by at most delta = 4 eps (N S + M), and a sum of up to N squares
// of deviations that are 0 in exact arithmetic (exactly additive cell means,
// parts or operators alike, equal repeats) by at most N delta^2; so is every
// mean square and variance component formed from such sums. Every figure is
// judged as a multiple of M squared, which makes the judgement the same in
// any unit and keeps a square of M out of the arithmetic.
class SumRounding {
 public:
  SumRounding(double maxAbs, double maxCentred, double n)
      : m_(maxAbs), n_(n), d_(maxAbs == 0 ? 0 : 4 * kEps * (n * (maxCentred / maxAbs) + 1)) {}

  // A sum of squares of deviations, or a mean square or variance component
  // formed from such sums.
  bool Zero(double ss) const { return ss <= 0 || Rel(ss) <= n_ * d_ * d_; }

 private:
  // x / M^2, for x >= 0; every x is 0 when M is.
  double Rel(double x) const { return m_ == 0 ? 0 : Square(std::sqrt(x) / m_); }

  double m_, n_, d_;
};

// Analysis of variance table (cells 1 to 20 of an) and variance components
// (column 1 of vc) of the crossed model with interaction, or of the one-way
// model when there is one operator.
// Every deviation is formed from the layout's centred sums; the
// repeatability sum of squares from the deviations within the cells.
void AnovaComponents(Host& host, const GageLayout& g, double N, const SumRounding& zero,
                     Array<double>& an, Array<double>& vc) {
  const double ybar = Div(g.total_sum, N);
  const double p = static_cast<double>(g.P()), o = static_cast<double>(g.O());
  const double r = N / (p * o);
  std::vector<double> PM(static_cast<size_t>(g.P())), partDev(PM.size());
  for (size_t i = 0; i < PM.size(); ++i) {
    PM[i] = Div(g.part_sum[i], N / p);
    partDev[i] = Square(PM[i] - ybar);
  }
  std::vector<double> OM, opDev, cellDev;
  if (o > 1) {
    OM.resize(static_cast<size_t>(g.O()));
    opDev.resize(OM.size());
    for (size_t j = 0; j < OM.size(); ++j) {
      OM[j] = Div(g.op_sum[j], N / o);
      opDev[j] = Square(OM[j] - ybar);
    }
    // Cells for every operator, every part.
    cellDev.reserve(static_cast<size_t>(g.P() * g.O()));
    for (long j = 0; j < g.O(); ++j)
      for (long i = 0; i < g.P(); ++i) {
        double cm = Div(g.cell_sum[static_cast<size_t>(i * g.O() + j)], r);
        cellDev.push_back(
            Square(cm - PM[static_cast<size_t>(i)] - OM[static_cast<size_t>(j)] + ybar));
      }
  }
  double ssTotal = 0;
  for (long j = 0; j < g.n; ++j)
    ssTotal += Square((g.y[j] - g.centre) - ybar);
  ssTotal = Finite(ssTotal);
  const double ssRep = g.WithinCells();

  const double dfPart = p - 1, dfTotal = N - 1;
  const double ssPart = Mul(r * o, ListSum(partDev));
  an(1) = dfPart;
  an(5) = dfTotal;
  an(6) = ssPart;
  an(10) = ssTotal;
  const double msPart = Div(ssPart, dfPart);
  an(11) = msPart;

  if (o > 1) {
    const double dfOp = o - 1, dfInt = (o - 1) * (p - 1), dfRep = o * p * (r - 1);
    const double ssOp = Mul(r * p, ListSum(opDev));
    const double ssInt = Mul(r, ListSum(cellDev));
    const double msOp = Div(ssOp, dfOp), msInt = Div(ssInt, dfInt), msRep = Div(ssRep, dfRep);
    an(2) = dfOp;
    an(3) = dfInt;
    an(4) = dfRep;
    an(7) = ssOp;
    an(8) = ssInt;
    an(9) = ssRep;
    an(12) = msOp;
    an(13) = msInt;
    an(14) = msRep;
    // The interaction stays in the model whatever its p-value; exactly
    // additive cell means leave no mean square to test against.
    if (!zero.Zero(ssInt)) {
      an(15) = Div(msPart, msInt);
      an(18) = host.FDist(an(15), dfPart, dfInt);
      an(16) = Div(msOp, msInt);
      an(19) = host.FDist(an(16), dfOp, dfInt);
    }
    if (!zero.Zero(ssRep)) {
      an(17) = Div(msInt, msRep);
      an(20) = host.FDist(an(17), dfInt, dfRep);
    }
    vc(2, 1) = msRep;
    vc(4, 1) = host.Max(0.0, Div(msOp - msInt, p * r));
    vc(5, 1) = host.Max(0.0, Div(msInt - msRep, r));
    vc(6, 1) = host.Max(0.0, Div(msPart - msInt, o * r));
    vc(3, 1) = Finite(vc(4, 1) + vc(5, 1));
    vc(1, 1) = Finite(vc(2, 1) + vc(3, 1));
    vc(7, 1) = Finite(vc(1, 1) + vc(6, 1));
    return;
  }

  // One operator: part against repeatability; part to part is not clamped.
  const double dfRep = (N - 1) - (p - 1);
  const double msRep = Div(ssRep, dfRep);
  an(4) = dfRep;
  an(9) = ssRep;
  an(14) = msRep;
  if (!zero.Zero(ssRep)) {
    an(15) = Div(msPart, msRep);
    an(18) = host.FDist(an(15), dfPart, dfRep);
  }
  vc(2, 1) = msRep;
  vc(6, 1) = Div(msPart - msRep, o * r);
  vc(1, 1) = vc(2, 1);
  vc(7, 1) = Finite(vc(6, 1) + vc(1, 1));
}

// Columns 2 to 6 of the variance-component table from column 1. A total
// variance that is zero up to rounding gives fractions 0.
void DeriveColumns(Array<double>& vc, double k, bool hasTol, double T, const SumRounding& zero) {
  const double total = vc(7, 1);
  const bool noTotal = zero.Zero(total);
  for (long i = 1; i <= 7; ++i) {
    if (noTotal)
      vc(i, 2) = 0;
    else if (vc(i, 1) != kMiss)
      vc(i, 2) = Div(vc(i, 1), total);
  }
  for (long i = 1; i <= 7; ++i)
    if (vc(i, 1) != kMiss && vc(i, 1) >= 0) vc(i, 3) = Sqrt(vc(i, 1));
  for (long i = 1; i <= 7; ++i)
    if (vc(i, 3) != kMiss) vc(i, 4) = Mul(k, vc(i, 3));
  // Study variation k SD: none with a total variance of 0, nor with k <= 0.
  const double study = vc(7, 4);
  const bool noStudy = study <= 0 || (vc(7, 3) != kMiss && noTotal);
  for (long i = 1; i <= 7; ++i) {
    if (noStudy)
      vc(i, 5) = 0;
    else if (vc(i, 4) != kMiss)
      vc(i, 5) = Div(vc(i, 4), study);
  }
  if (hasTol)
    for (long i = 1; i <= 7; ++i)
      if (vc(i, 4) != kMiss) vc(i, 6) = Div(vc(i, 4), T);
}

// Number of distinct categories: part-to-part over gage R&R standard
// deviation, times 1.41, rounded down (at least 1). Without a part-to-part
// standard deviation (a negative component) there is none, nor with a gage
// R&R variance that is zero up to rounding.
double DistinctCategories(const Array<double>& vc, const SumRounding& zero) {
  const double gage = vc(1, 3), part = vc(6, 3);
  if ((gage != kMiss && zero.Zero(vc(1, 1))) || part == kMiss) return kMiss;
  double x = Mul(Div(part, gage), 1.41);
  return x < 1 ? 1.0 : std::floor(x);
}

}  // namespace

void yGage::GageCrossedOutput(Array<double>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                              std::string StudyV, std::string PTol, std::string AMethod,
                              Array<double>& GCrossed_AN, Array<double>& GCrossed_VC,
                              std::string& ErrorCode) {
  // 1. Settings, converted before any check.
  const std::string study = Trim(StudyV), tol = Trim(PTol);
  const double k = study.empty() ? 5.0 : TextToNumber(study);
  const bool hasTol = !tol.empty();
  const double T = hasTol ? TextToNumber(tol) : 0.0;

  // 2. Local tables.
  Array<double> an(1, 21), vc(1, 7, 1, 6);
  an.Fill(kMiss);
  vc.Fill(kMiss);

  // 3, 4. Parts, operators and the checks.
  const LevelIndex parts = IndexLevels(dpart), ops = IndexLevels(dop);
  WarnLevelsApartByBlanks({{"dpart", &parts}, {"dop", &ops}});
  FellBack({{"ANOVA", "Xbar-R"}, TextMatch::Exact, true, false, ""}, "AMethod", AMethod,
           "averages and ranges, as \"Xbar-R\"");
  const bool anova = AMethod == "ANOVA";
  if (!CheckCrossedDesign(static_cast<double>(dy.UBound()), parts, ops, true, true)) {
    ErrorCode = "Design must be balanced and with replicates";
    return;
  }
  if (!anova && ops.Count() < 2) {
    ErrorCode = "At least 2 operator values required";
    return;
  }
  if (parts.Count() < 2) {
    ErrorCode = "At least 2 part values required";
    return;
  }

  // 5. Counts and the grand mean. The balanced design has exactly UBound(dy)
  // rows; the measurements are read from index 1.
  if (dy.LBound() != 1) Raise(err::kSubscript);
  const double N = GetCount(dy);
  GageLayout g;
  g.centre = GetMean(dy);
  g.y = dy.data();
  g.n = dy.UBound();
  g.parts = &parts;
  g.ops = &ops;
  g.Sum();
  double maxAbs = 0, maxCentred = 0;
  for (long j = 0; j < g.n; ++j) {
    maxAbs = std::max(maxAbs, std::fabs(g.y[j]));
    maxCentred = std::max(maxCentred, std::fabs(g.y[j] - g.centre));
  }
  const SumRounding zero(maxAbs, maxCentred, N);

  // 6. Column 1 of the variance components.
  if (anova)
    AnovaComponents(*ExcelApp, g, N, zero, an, vc);
  else
    RangeComponents(g, N, vc);

  // 7, 8.
  DeriveColumns(vc, k, hasTol, T, zero);
  an(21) = DistinctCategories(vc, zero);

  // 9.
  GCrossed_AN = an;
  GCrossed_VC = vc;
}

}  // namespace kovex
