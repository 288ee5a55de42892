// The two-way analysis of variance where rounding decides a model: tables
// whose interaction is exactly 0 (or is not, by a unit in the last place),
// and fitted values of rows whose cells differ in size. Expected numbers:
// rational arithmetic on the stored values (below) and R (anova2_fit_ref.R).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <boost/math/distributions/students_t.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/level_index.h"
#include "foundation/memory.h"
#include "hypothesis/anova2_fit.h"
#include "hypothesis/yANOM.h"
#include "hypothesis/yANOVA2.h"
#include "tests/case_requests.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using Q = boost::multiprecision::cpp_rational;
constexpr char kFolder[] = "least-squares";

// Rows of a two-factor table: levels 0-based, labels "a<i>", "b<j>".
struct Rows {
  std::vector<double> y;
  std::vector<int> a, b;
  int k1 = 0, k2 = 0;

  void Add(int i, int j, double v) {
    a.push_back(i);
    b.push_back(j);
    y.push_back(v);
    k1 = std::max(k1, i + 1);
    k2 = std::max(k2, j + 1);
  }
  long N() const { return static_cast<long>(y.size()); }
  Array<double> Y() const { return Array<double>::From(y); }
  Array<std::string> Labels(const std::vector<int>& level, const char* prefix) const {
    std::vector<std::string> s;
    for (int v : level)
      s.push_back(prefix + std::to_string(v));
    return Array<std::string>::From(s);
  }
};

Rows FromCase(const std::string& file) {
  std::ifstream in(testing::CasePath(kFolder, file));
  const nlohmann::json j = nlohmann::json::parse(in);
  // Levels numbered in order of first appearance.
  auto code = [](const nlohmann::json& labels) {
    std::vector<std::string> seen;
    std::vector<int> out;
    for (const auto& l : labels) {
      auto it = std::find(seen.begin(), seen.end(), l.get<std::string>());
      if (it == seen.end()) it = seen.insert(seen.end(), l.get<std::string>());
      out.push_back(static_cast<int>(it - seen.begin()));
    }
    return out;
  };
  const std::vector<int> a = code(j["dx1"]), b = code(j["dx2"]);
  Rows r;
  for (size_t i = 0; i < a.size(); ++i)
    r.Add(a[i], b[i], j["dy"][i].get<double>());
  return r;
}

// Exact sums of squares of a balanced table: the interaction's (the cell
// means less the additive fit) and the error's of both models.
struct ExactTable {
  Q ssInt, ssWithin, ssPooled;
};

ExactTable Exact(const Rows& t) {
  const long n = t.N();
  std::vector<Q> s1(t.k1), s2(t.k2), sc(t.k1 * t.k2);
  Q all;
  for (long i = 0; i < n; ++i) {
    const Q v(t.y[i]);
    s1[t.a[i]] += v;
    s2[t.b[i]] += v;
    sc[t.a[i] * t.k2 + t.b[i]] += v;
    all += v;
  }
  const Q r = Q(n) / (t.k1 * t.k2), m = all / n;
  auto m1 = [&](int i) { return s1[i] / (r * t.k2); };
  auto m2 = [&](int j) { return s2[j] / (r * t.k1); };
  ExactTable e;
  for (int i = 0; i < t.k1; ++i)
    for (int j = 0; j < t.k2; ++j) {
      const Q x = sc[i * t.k2 + j] / r - m1(i) - m2(j) + m;
      e.ssInt += r * x * x;
    }
  for (long i = 0; i < n; ++i) {
    const Q y(t.y[i]);
    const Q w = y - sc[t.a[i] * t.k2 + t.b[i]] / r, p = y - (m1(t.a[i]) + m2(t.b[i]) - m);
    e.ssWithin += w * w;
    e.ssPooled += p * p;
  }
  return e;
}

// Exact fitted values of any table: the cell means, or the least-squares fit
// of the additive model (the normal equations of the constant and the
// indicators of all levels but the first, solved in rationals; the design
// must be connected).
std::vector<Q> ExactFit(const Rows& t, bool interaction) {
  const long n = t.N();
  std::vector<Q> fit(n);
  if (interaction) {
    std::vector<Q> sum(t.k1 * t.k2);
    std::vector<long> count(sum.size(), 0);
    for (long i = 0; i < n; ++i) {
      sum[t.a[i] * t.k2 + t.b[i]] += Q(t.y[i]);
      ++count[t.a[i] * t.k2 + t.b[i]];
    }
    for (long i = 0; i < n; ++i)
      fit[i] = sum[t.a[i] * t.k2 + t.b[i]] / count[t.a[i] * t.k2 + t.b[i]];
    return fit;
  }
  const int p = t.k1 + t.k2 - 1;
  auto columns = [&](long i) {
    std::vector<int> c = {0};
    if (t.a[i] > 0) c.push_back(t.a[i]);
    if (t.b[i] > 0) c.push_back(t.k1 - 1 + t.b[i]);
    return c;
  };
  std::vector<std::vector<Q>> m(p, std::vector<Q>(p + 1));
  for (long i = 0; i < n; ++i)
    for (int u : columns(i)) {
      for (int v : columns(i))
        m[u][v] += 1;
      m[u][p] += Q(t.y[i]);
    }
  for (int c = 0; c < p; ++c) {
    int pivot = c;
    while (m[pivot][c] == 0)
      ++pivot;
    std::swap(m[c], m[pivot]);
    for (int r = 0; r < p; ++r)
      if (r != c && m[r][c] != 0) {
        const Q f = m[r][c] / m[c][c];
        for (int k = c; k <= p; ++k)
          m[r][k] -= f * m[c][k];
      }
  }
  for (long i = 0; i < n; ++i)
    for (int u : columns(i))
      fit[i] += m[u][p] / m[u][u];
  return fit;
}

// Fitted values and residuals of TwoANOVAResOutput against the exact fit:
// each fitted value to 1e-9 of the responses' range (and its own rounding),
// each residual to 1e-9 of the range.
void ExpectFit(const Rows& t, const std::vector<double>& fitted,
               const std::vector<double>& residual, bool interaction, const std::string& what) {
  const std::vector<Q> exact = ExactFit(t, interaction);
  ASSERT_EQ(fitted.size(), exact.size()) << what;
  ASSERT_EQ(residual.size(), exact.size()) << what;
  const double range =
      *std::max_element(t.y.begin(), t.y.end()) - *std::min_element(t.y.begin(), t.y.end());
  for (size_t i = 0; i < exact.size(); ++i) {
    const double f = static_cast<double>(exact[i]);
    const double res = static_cast<double>(Q(t.y[i]) - exact[i]);
    EXPECT_NEAR(fitted[i], f,
                1e-9 * range + 2 * std::numeric_limits<double>::epsilon() * std::fabs(f))
        << what << ": fitted, row " << i + 1;
    EXPECT_NEAR(residual[i], res, 1e-9 * range) << what << ": residual, row " << i + 1;
  }
}

struct Anova {
  Array<double> table;
  std::string error;
};

Anova RunTable(const Rows& t, bool additive) {
  yANOVA2 anova;
  Array<double> y = t.Y(), i1, i2;
  Array<std::string> x1 = t.Labels(t.a, "a"), x2 = t.Labels(t.b, "b"), u1, u2;
  Anova out;
  anova.TwoANOVAOutput(y, x1, x2, additive, 0.95, out.table, i1, i2, u1, u2, out.error);
  return out;
}

void RunFit(const Rows& t, bool additive, std::vector<double>& fitted,
            std::vector<double>& residual) {
  yANOVA2 anova;
  Array<double> y = t.Y(), res, fit;
  Array<std::string> x1 = t.Labels(t.a, "a"), x2 = t.Labels(t.b, "b");
  anova.TwoANOVAResOutput(y, x1, x2, additive, res, fit);
  fitted.assign(fit.data(), fit.data() + fit.Extent());
  residual.assign(res.data(), res.data() + res.Extent());
}

// The panels of ANOM2Output (whose MS error is that of the model the table
// settled on).
struct Anom2 {
  Array<std::string> X1, X2, X3;
  Array<double> Y1, Y2, Y3, L1, U1, L2, U2, L3, U3, DX1, DY1, DX2, DY2, DX3, DY3, C1, C2, C3;
};

Anom2 RunAnom2(const Rows& t) {
  yANOM anom;
  Array<double> y = t.Y();
  Array<std::string> x1 = t.Labels(t.a, "a"), x2 = t.Labels(t.b, "b");
  Anom2 o;
  anom.ANOM2Output(y, x1, x2, 0.05, o.X1, o.Y1, o.X2, o.Y2, o.X3, o.Y3, o.L1, o.U1, o.L2, o.U2,
                   o.L3, o.U3, o.DX1, o.DY1, o.DX2, o.DY2, o.DX3, o.DY3, o.C1, o.C2, o.C3);
  return o;
}

// A unit in the last place of a stored value.
double Ulp(double y) {
  return y == 0 ? 0 : std::ldexp(1.0, std::ilogb(y) - 52);
}

// The stored value of the decimal w x 10^e, or of w (1 + 1e-9) x 10^e.
double Decimal(long long w, int e, bool moved = false) {
  char text[64];
  if (moved)
    std::snprintf(text, sizeof text, "%llde%d", w * 1000000001LL, e - 9);
  else
    std::snprintf(text, sizeof text, "%llde%d", w, e);
  return std::strtod(text, nullptr);
}

// A k1 x k2 table of r rows a cell, offset units from 0: level effects and
// a scatter within each cell that sums to 0 there. kind 0: the unit 1/2
// (the stored table exactly additive); 1: a decimal unit 10^e, e from -12 to
// 12 by the table's size (additive in decimals, the stored values rounded);
// 2: kind 0 with the largest response moved by a unit in its last place (as
// far as rounding moves a decimal); 3: kind 1 with the largest response
// moved by 1e-9 of its value (a real interaction). Rows interleaved across
// the cells.
Rows Additive(int k1, int k2, int r, double offset, int kind) {
  const bool decimal = kind == 1 || kind == 3;
  const int e = -12 + (k1 * 7 + k2 * 3 + r) % 25;
  std::vector<std::array<int, 3>> cells;
  for (int i = 0; i < k1; ++i)
    for (int j = 0; j < k2; ++j)
      for (int k = 0; k < r; ++k)
        cells.push_back({i, j, k});
  const long n = static_cast<long>(cells.size());
  long stride = 7;
  while (std::gcd(stride, n) != 1)
    stride += 2;
  // Each response in units, and the largest in size.
  std::vector<long long> w;
  Rows t;
  long largest = 0;
  for (long q = 0; q < n; ++q) {
    const auto [i, j, k] = cells[(q * stride) % n];
    const long long alpha = ((i * 37) % 11 - 5) * 137, beta = ((j * 53) % 7 - 3) * 59;
    const long long scatter = (2 * k - (r - 1)) * ((i * 5 + j * 3) % 4 + 1) * 31;
    w.push_back(static_cast<long long>(offset) + 2 * (alpha + beta) + scatter);
    if (std::llabs(w.back()) > std::llabs(w[largest])) largest = q;
    t.Add(i, j, 0);
  }
  for (long q = 0; q < n; ++q)
    t.y[q] = decimal ? Decimal(w[q], e, kind == 3 && q == largest) : w[q] * 0.5;
  if (kind == 2) t.y[largest] = std::nextafter(t.y[largest], INFINITY);
  return t;
}

// The name of a table of Additive in a failure's message.
std::string TableName(int kind, int k1, int k2, int r, double offset) {
  return "kind " + std::to_string(kind) + ", " + std::to_string(k1) + " x " + std::to_string(k2) +
         " x " + std::to_string(r) + ", " + std::to_string(offset) + " units from 0";
}

// The interaction is pooled where the stored responses hold no more of it
// than their own rounding can make of 0 (the sum of their ulp^2): the table
// then equals the additive one and ANOM2Output takes the pooled MS error. An
// additive table of decimals is pooled in every unit and offset (its exact
// sum of squares within the sum of (ulp / 2)^2), as is one moved by an ulp;
// a table moved by 1e-9 of a response keeps its interaction. Before, only an
// exact 0 on the stored values was pooled: a decimal table in some units
// kept its interaction row.
TEST(TwoANOVAPooling, SweepOfAdditiveTables) {
  for (int kind = 0; kind < 4; ++kind)
    for (double offset : {0.0, 1e3, 1e6, 1e9})
      for (int k1 = 2; k1 <= 6; ++k1)
        for (int k2 = 2; k2 <= 6; ++k2)
          for (int r = 1; r <= 5; ++r) {
            const Rows t = Additive(k1, k2, r, offset, kind);
            const std::string what = TableName(kind, k1, k2, r, offset);
            const ExactTable e = Exact(t);
            Q half, ulps;  // the sums of (ulp / 2)^2 and ulp^2
            for (double y : t.y) {
              half += Q(Ulp(y) / 2) * Q(Ulp(y) / 2);
              ulps += Q(Ulp(y)) * Q(Ulp(y));
            }
            const bool pooled = kind != 3;
            // The tables are built so.
            if (kind != 1) {  // a decimal unit of 1 or more is exact
              ASSERT_EQ(e.ssInt == 0, kind == 0) << what;
            }
            if (kind == 1) {
              ASSERT_LE(e.ssInt, half) << what;
            }
            ASSERT_EQ(e.ssInt <= ulps, pooled) << what;
            const Anova with = RunTable(t, false);
            ASSERT_EQ(with.error, "") << what;
            EXPECT_EQ(with.table(3) == MissingValue, pooled) << what;
            if (pooled) {
              const Anova without = RunTable(t, true);
              for (long c = 1; c <= 22; ++c)
                EXPECT_EQ(with.table(c), without.table(c)) << what << ": cell " << c;
            }
            if (r < 2) continue;  // no error degrees of freedom for the limits
            const double n = static_cast<double>(t.N()), dfE = k1 * k2 * (r - 1.0);
            const double dfInt = (k1 - 1.0) * (k2 - 1.0);
            const double mse = pooled ? static_cast<double>(e.ssPooled) / (n - k1 - k2 + 1)
                                      : static_cast<double>(e.ssWithin) / dfE;
            const double p = k1 == 2 && k2 == 2 ? 0.05
                             : k1 == 2          ? 1 - std::pow(0.95, 1.0 / k2)
                             : k2 == 2          ? 1 - std::pow(0.95, 1.0 / k1)
                                                : 1 - std::pow(0.95, 1.0 / (k1 * k2));
            const double h =
                boost::math::quantile(boost::math::complement(boost::math::students_t(dfE), p / 2));
            const double w = h * std::sqrt(mse * dfInt / n);
            EXPECT_NEAR(RunAnom2(t).U3(1), w, 1e-9 * w) << what;
          }
}

// Cells whose responses span more than a pair of doubles holds without
// rounding (2^60, 1, 2^-60): the rounded sums of all four cells are equal,
// and the exact sums decide. A last response of 2^-59 or 1 moves the table
// far less than the rounding of 2^60 (an ulp of 256) can: pooled; one of
// 2^12 is a real interaction.
TEST(TwoANOVAPooling, CellsOfWideRange) {
  for (double last : {std::ldexp(1.0, -60), std::ldexp(1.0, -59), 1.0, std::ldexp(1.0, 12)}) {
    Rows t;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        for (double v : {std::ldexp(1.0, 60), 1.0, i + j == 2 ? last : std::ldexp(1.0, -60)})
          t.Add(i, j, v);
    EXPECT_EQ(RunTable(t, false).table(3) == MissingValue, last < 2) << last;
  }
}

// The table of the case files in units 1e-12 to 1e12 and up to 1e9 units
// from 0: pooled everywhere (P of B as R gives it on the integers), and never
// once one response moves by 1e-9 of its value.
TEST(TwoANOVAPooling, CaseTableInEveryUnit) {
  const long long w[12] = {8, 9, 11, 9, 10, 12, 6, 7, 9, 7, 8, 10};
  for (int e : {-12, -9, -6, -3, -1, 0, 2, 6, 12})
    for (long long offset : {0LL, 1000LL, 1000000000LL})
      for (bool moved : {false, true}) {
        Rows t;
        for (int q = 0; q < 12; ++q)
          t.Add(q / 3 % 2, q % 3, Decimal(offset + w[q], e, moved && q == 5));
        const std::string what = "unit 1e" + std::to_string(e) + ", " + std::to_string(offset) +
                                 " units from 0" + (moved ? ", moved" : "");
        const Anova a = RunTable(t, false);
        ASSERT_EQ(a.error, "") << what;
        EXPECT_EQ(a.table(3) == MissingValue, !moved) << what;
        if (!moved) {
          EXPECT_NEAR(a.table(19), 0.023445456527099319, 1e-5 * 0.0234) << what;
        }
      }
}

// The case files: 12 integer rows, 2 x 3, exactly additive, and the same
// table in unit 1e-3 (0.008, 0.009, ...). They gave the interaction table
// (SS int 1.1e-31 and, in unit 1e-3, 9.9e-37 exactly on the stored values:
// DF error 6, P of B 0.0599) and ANOM2Output lost level b2's signal.
TEST(TwoANOVAPooling, CaseFilesExactlyAdditive) {
  for (const auto& [file, unit] :
       {std::pair{"twoanova-exactly-additive.TwoANOVAOutput.json", 1.0},
        std::pair{"twoanova-exactly-additive-unit-1e-3.TwoANOVAOutput.json", 1e-3}}) {
    const testing::CaseAnswer a = testing::RunCase("kovex.yANOVA2", kFolder, file);
    ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 500);
    const nlohmann::json& table = a.answer["args"]["TANVValue"];
    ASSERT_EQ(table.size(), 22u) << file;
    EXPECT_EQ(table[2].get<double>(), MissingValue) << file;  // DF int
    EXPECT_EQ(table[3].get<double>(), 8) << file;             // DF error
    EXPECT_EQ(table[7].get<double>(), 0) << file;             // SS int
    EXPECT_NEAR(table[13].get<double>(), 1.5 * unit * unit, 1e-14 * unit * unit) << file;
    EXPECT_NEAR(table[17].get<double>(), 0.19501552810007572, 1e-13) << file;
    EXPECT_NEAR(table[18].get<double>(), 0.023445456527099319, 1e-13) << file;

    const Anom2 o = RunAnom2(FromCase(file));
    EXPECT_NEAR(o.U1(1), 9.6984473147885026 * unit, 1e-12 * unit) << file;
    EXPECT_NEAR(o.U3(1), 1.6369243844995416 * unit, 1e-12 * unit) << file;
    EXPECT_EQ(o.X2(3), "b2") << file;
    EXPECT_GT(o.Y2(3), o.U2(3)) << file;  // level b2's signal
  }
}

// Rows whose cells differ in size: the cell means with interaction, the
// least-squares additive fit without, never level sums over the sizes of a
// balanced level. The case files (warpbreaks less its first row; 3 x 3
// about 1e8 with one extra row) gave 42.4528 for a cell mean of 46.875,
// 38.0566 for 40.34, and 142,105,263 for data about 1e8.
TEST(TwoANOVAUnbalanced, CaseFiles) {
  struct Case {
    const char* file;
    bool interaction;
    // The first row's fitted value and the error sum of squares: R, but
    // about 1e8 exact (R's lm gives 19.571941741232333 there, 7e-9 off).
    double first, sse;
  };
  for (const Case& c : {Case{"twoanova-residuals-unbalanced-interaction.TwoANOVAResOutput.json",
                             true, 46.875, 5357.763888888886},
                        Case{"twoanova-residuals-unbalanced-additive.TwoANOVAResOutput.json", false,
                             40.34, 6557.4855555555541},
                        Case{"twoanova-residuals-one-extra-row-near-1e8.TwoANOVAResOutput.json",
                             true, 100000000.13033333, 19.571941604833803}}) {
    const testing::CaseAnswer a = testing::RunCase("kovex.yANOVA2", kFolder, c.file);
    ASSERT_EQ(a.status, 0) << c.file << ": " << a.answer.dump().substr(0, 500);
    const auto fitted = a.answer["args"]["FittedV"].get<std::vector<double>>();
    const auto residual = a.answer["args"]["Residual"].get<std::vector<double>>();
    ExpectFit(FromCase(c.file), fitted, residual, c.interaction, c.file);
    EXPECT_NEAR(fitted[0], c.first, 1e-12 * std::fabs(c.first)) << c.file;
    double sse = 0;
    for (double r : residual)
      sse += r * r;
    EXPECT_NEAR(sse, c.sse, 1e-11 * c.sse) << c.file;
  }
}

// Tables of the sweep made unbalanced (a row left out, so that a cell of one
// row is empty; a row added) and with a level of 1 row: both fits exact,
// while the analysis-of-variance table refuses them.
TEST(TwoANOVAUnbalanced, SweepOfTables) {
  for (int kind = 0; kind < 2; ++kind)
    for (double offset : {0.0, 1e6, 1e9})
      for (int k1 = 2; k1 <= 6; k1 += 2)
        for (int k2 = 2; k2 <= 5; ++k2)
          for (int r : {1, 2, 5}) {
            const Rows full = Additive(k1, k2, r, offset, kind);
            Rows less, more = full;
            for (long i = 1; i < full.N(); ++i)  // the first row left out
              less.Add(full.a[i], full.b[i], full.y[i]);
            less.k1 = k1;
            less.k2 = k2;
            more.Add(k1 - 1, 0, full.y[0] + 3.25);
            Rows level = full;  // a level of factor 1 with one row
            level.Add(k1, 1, offset + 17);
            for (const Rows* t : {&less, &more, &level}) {
              const std::string what =
                  TableName(kind, k1, k2, r, offset) + ", " + std::to_string(t->N()) + " rows";
              EXPECT_EQ(RunTable(*t, false).error, "Unbalanced design") << what;
              std::vector<double> fitted, residual;
              for (bool additive : {false, true}) {
                RunFit(*t, additive, fitted, residual);
                ExpectFit(*t, fitted, residual, !additive, what + (additive ? ", additive" : ""));
              }
            }
          }
}

// Seven rows about 0 and 1e8 in a 2 x 2 table with cells of 2, 1, 1 and 3
// rows: the residuals keep their digits far from 0.
TEST(TwoANOVAUnbalanced, FarFromZero) {
  const std::vector<double> dev = {0.1234, -0.5, 0.25, 0.0625, -0.125, 0.375, 0.5};
  const std::vector<int> a = {0, 0, 0, 1, 1, 1, 1}, b = {0, 0, 1, 0, 1, 1, 1};
  for (double mean : {0.0, 1e8}) {
    Rows t;
    for (size_t i = 0; i < dev.size(); ++i)
      t.Add(a[i], b[i], mean + dev[i]);
    std::vector<double> fitted, residual;
    for (bool additive : {false, true}) {
      RunFit(t, additive, fitted, residual);
      ExpectFit(t, fitted, residual, !additive, "about " + std::to_string(mean));
    }
  }
}

// Rows of a table with many levels on both factors: a chain of cells that
// joins every level (unless `parts` > 1, which leaves that many sets of
// levels apart), then `extra` rows in random cells of the same sets, a
// level of factor 1 with one row and one whose rows lie in one cell.
Rows ManyLevels(int k1, int k2, long extra, int parts, double offset, unsigned seed) {
  std::mt19937_64 rng(seed);
  Rows t;
  auto value = [&] { return offset + std::ldexp(static_cast<double>(rng() % 100000), -7); };
  // Set s holds the levels whose number is s modulo parts (k1 and k2 are
  // multiples of parts).
  for (int s = 0; s < parts; ++s)
    for (int i = 0; i < std::max(k1, k2) / parts; ++i) {
      const int a = (i * parts + s) % k1;
      t.Add(a, (i * parts + s) % k2, value());
      t.Add(a, ((i + 1) * parts + s) % k2, value());
    }
  for (long j = 0; j < extra; ++j) {
    const int s = static_cast<int>(rng() % static_cast<unsigned>(parts));
    const int a = static_cast<int>(rng() % static_cast<unsigned>(k1 / parts)) * parts + s;
    const int b = static_cast<int>(rng() % static_cast<unsigned>(k2 / parts)) * parts + s;
    t.Add(a, b, value());
  }
  t.Add(k1, 0, value());
  for (int j = 0; j < 3; ++j)
    t.Add(k1 + 1, 1, value());
  return t;
}

struct LevelFit {
  std::vector<double> fitted, residual;
};

LevelFit RunRoute(const Rows& t, anova2::AdditiveRoute route) {
  const LevelIndex f1 = IndexLevels(t.Labels(t.a, "a")), f2 = IndexLevels(t.Labels(t.b, "b"));
  const double c = std::accumulate(t.y.begin(), t.y.end(), 0.0) / static_cast<double>(t.N());
  LevelFit o{std::vector<double>(t.y.size()), std::vector<double>(t.y.size())};
  anova2::UnbalancedFit(t.y.data(), t.N(), f1, f2, false, c, o.fitted.data(), o.residual.data(),
                        route);
  return o;
}

// The largest distance of the residuals from the exact ones, in units of
// the responses' range.
double Off(const std::vector<double>& residual, const std::vector<Q>& exact, const Rows& t) {
  const double range =
      *std::max_element(t.y.begin(), t.y.end()) - *std::min_element(t.y.begin(), t.y.end());
  double worst = 0;
  for (size_t i = 0; i < exact.size(); ++i)
    worst = std::max(worst, std::fabs(residual[i] - static_cast<double>(Q(t.y[i]) - exact[i])));
  return worst / range;
}

// The additive fit of tables with many levels by the absorbed normal
// equations: the exact projection within rounding, as the QR factor of the
// cells' rows gives it, with either factor absorbed, far from 0 too, and
// with sets of levels apart (the QR factor's aliased columns) and levels of
// one row or one cell.
TEST(TwoANOVAUnbalanced, AbsorbedEquationsGiveTheProjection) {
  using anova2::AdditiveRoute;
  struct Case {
    int k1, k2;
    long extra;
    int parts;
    double offset;
  };
  for (const Case& c :
       {Case{30, 12, 90, 1, 0}, Case{12, 30, 90, 1, 1e6}, Case{40, 40, 60, 1, 0},
        Case{25, 25, 400, 1, 1e9}, Case{30, 18, 80, 3, 0}, Case{20, 30, 80, 2, 1e6}}) {
    const Rows t = ManyLevels(c.k1, c.k2, c.extra, c.parts, c.offset, 11);
    const std::string what = std::to_string(c.k1) + " x " + std::to_string(c.k2) + ", " +
                             std::to_string(c.parts) + " sets about " + std::to_string(c.offset);
    const LevelFit absorbed = RunRoute(t, AdditiveRoute::kAbsorbed);
    const LevelFit qr = RunRoute(t, AdditiveRoute::kQR);
    const double range =
        *std::max_element(t.y.begin(), t.y.end()) - *std::min_element(t.y.begin(), t.y.end());
    constexpr double kEps = std::numeric_limits<double>::epsilon();
    if (c.parts == 1) {  // ExactFit wants the levels joined
      EXPECT_LE(Off(absorbed.residual, ExactFit(t, false), t), 4 * kEps) << what;
    }
    for (long i = 0; i < t.N(); ++i) {
      EXPECT_NEAR(absorbed.residual[i], qr.residual[i], 8 * kEps * range) << what << ", row " << i;
      EXPECT_NEAR(absorbed.fitted[i], qr.fitted[i], 8 * kEps * (range + c.offset))
          << what << ", row " << i;
    }
  }
}

// 20,000 rows whose levels are drawn from 1,500 on each factor: too large
// for the QR matrix of cells by levels (240 MB). The residuals come from the
// absorbed equations and sum to 0 within rounding over every level of each
// factor; where the process cannot get that factor's matrix the call fails
// with 7 before it is formed.
TEST(TwoANOVAUnbalanced, ManyLevelsOnBothFactors) {
  constexpr long kRows = 20000;
  constexpr double kEps = std::numeric_limits<double>::epsilon();
  std::mt19937_64 rng(2);
  Rows t;
  for (long j = 0; j < kRows; ++j) {
    const int a = static_cast<int>(rng() % 1500), b = static_cast<int>(rng() % 1500);
    t.Add(a, b, 1e6 + std::ldexp(static_cast<double>(rng() % 1000000), -10));
  }
  std::vector<double> fitted, residual;
  RunFit(t, true, fitted, residual);
  ASSERT_EQ(residual.size(), static_cast<size_t>(kRows));
  for (const std::vector<int>* level : {&t.a, &t.b}) {
    std::vector<long double> sum(1500, 0), size(1500, 0);
    for (long j = 0; j < kRows; ++j) {
      sum[(*level)[j]] += residual[j];
      size[(*level)[j]] += std::fabs(residual[j]);
    }
    for (int g = 0; g < 1500; ++g)
      EXPECT_LE(std::fabs(static_cast<double>(sum[g])), 64 * kEps * static_cast<double>(size[g]))
          << (level == &t.a ? "factor 1" : "factor 2") << ", level " << g;
  }
  for (long j = 0; j < kRows; ++j)
    EXPECT_NEAR(fitted[j] + residual[j], t.y[j], 4 * kEps * t.y[j]) << "row " << j;

  // The factor's matrix, about 1,500^2 doubles (18 MB), counted at its size:
  // it fits 32 MiB, not 8.
  SetMemoryLimitForTesting(size_t{32} << 20);
  RunFit(t, true, fitted, residual);
  ASSERT_EQ(residual.size(), static_cast<size_t>(kRows));
  SetMemoryLimitForTesting(size_t{8} << 20);
  EXPECT_EQ(testing::ErrorOf([&] { RunFit(t, true, fitted, residual); }), 7);
  SetMemoryLimitForTesting(0);
}

}  // namespace
}  // namespace kovex
