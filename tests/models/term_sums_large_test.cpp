// A term whose sum of squares is 1e-18 to 1e-12 of the total, beside a large
// one, in 10^4 to 10^6 rows: the general linear model and the design analysis
// keep its sums of squares, F and p. Expected numbers: the sums in long
// double on the stored values (below), exact sums (term_sums_large_exact.py,
// rational arithmetic) and R's F tails and lm (term_sums_large_ref.R).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "doe/yDOEAnalyse.h"
#include "foundation/constants.h"
#include "models/yGLM.h"

namespace kovex {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

// A balanced 2 x 2 of n rows (n a multiple of 4): A moves y by +-1000 and the
// small term (B, or the AB interaction) by +-delta, with a deterministic
// scatter of sd about sigma. sigma 0: the case of term_sums_large_ref.R, the
// scatter about 0.001 and the response kept to 4 decimals.
struct Rows {
  std::vector<double> y, a, b;
};

Rows Make(long n, bool interaction, double delta, double sigma) {
  Rows r;
  for (long i = 0; i < n; ++i) {
    const double a = i % 2 == 0 ? -1 : 1, b = i / 2 % 2 == 0 ? -1 : 1;
    const double q = static_cast<double>((i * 7919 + 13) % 1999 - 999);
    const double small = interaction ? a * b : b;
    const double y = sigma == 0 ? (a * 1e7 + std::nearbyint(0.03 * small + 10 * q / 577)) / 1e4
                                : 1000 * a + delta * small + sigma * (q / 577);
    r.y.push_back(y);
    r.a.push_back(a);
    r.b.push_back(b);
  }
  return r;
}

// The least-squares sums of the model of A, B (and AB) in long double on the
// stored values: the columns are orthogonal, so each term's sum of squares is
// n times its squared coefficient; the error's is summed from the residuals.
struct Exact {
  long double small = 0, sse = 0, sst = 0;
};

Exact ExactSums(const Rows& r, bool interaction) {
  const size_t n = r.y.size();
  const long double c = r.y[0];
  long double s0 = 0, sa = 0, sb = 0, sab = 0;
  for (size_t i = 0; i < n; ++i) {
    const long double d = r.y[i] - c;
    s0 += d;
    sa += r.a[i] * d;
    sb += r.b[i] * d;
    sab += r.a[i] * r.b[i] * d;
  }
  const long double N = static_cast<long double>(n);
  const long double m = s0 / N, ca = sa / N, cb = sb / N, cab = interaction ? sab / N : 0;
  Exact e;
  for (size_t i = 0; i < n; ++i) {
    const long double d = r.y[i] - c - m;
    const long double res = d - ca * r.a[i] - cb * r.b[i] - cab * r.a[i] * r.b[i];
    e.sse += res * res;
    e.sst += d * d;
  }
  const long double small = interaction ? cab : cb;
  e.small = N * small * small;
  return e;
}

// A sum of squares right to the rounding of its effect (a thousand units in
// the last place of the length of the response's deviations).
double SumTolerance(const Exact& e) {
  const double unit = 1000 * kEps * std::sqrt(static_cast<double>(e.sst));
  return 2 * std::sqrt(static_cast<double>(e.small)) * unit + unit * unit;
}

struct GLMResult {
  Array<double> anova;
  std::string message;
};

GLMResult FitGLM(const Rows& r) {
  const long n = static_cast<long>(r.y.size());
  Array<double> dy(1, n, 1, 1), dc;
  Array<std::string> df(1, n, 1, 2), dCn;
  for (long i = 1; i <= n; ++i) {
    dy(i, 1) = r.y[static_cast<size_t>(i - 1)];
    df(i, 1) = r.a[static_cast<size_t>(i - 1)] < 0 ? "-1" : "1";
    df(i, 2) = r.b[static_cast<size_t>(i - 1)] < 0 ? "-1" : "1";
  }
  Array<std::string> dfn = Array<std::string>::From({"A", "B"}), model = dfn;
  yGLM g;
  GLMResult out;
  Array<std::string> alabel, rlabel, mterm, model2;
  Array<double> reg, fitted, resid, varcomp;
  double S = 0, r2 = 0, r2a = 0;
  g.GLMOutput(dy, "y", df, dfn, dc, dCn, model, out.anova, alabel, reg, rlabel, S, r2, r2a, fitted,
              resid, mterm, model2, varcomp, false, out.message);
  return out;
}

struct DOEResult {
  Array<double> adj, f, p, coefP;
};

DOEResult Analyse(const Rows& r) {
  const long n = static_cast<long>(r.y.size());
  Array<double> dy(1, n, 1, 1), dc(1, n), db(1, n);
  Array<std::string> dx(1, n, 1, 2);
  for (long i = 1; i <= n; ++i) {
    dy(i, 1) = r.y[static_cast<size_t>(i - 1)];
    dx(i, 1) = r.a[static_cast<size_t>(i - 1)] < 0 ? "-1" : "1";
    dx(i, 2) = r.b[static_cast<size_t>(i - 1)] < 0 ? "-1" : "1";
    dc(i) = 1;
    db(i) = 1;
  }
  Array<std::string> tsel = Array<std::string>::From({"A", "B", "AB"});
  Array<std::string> name = Array<std::string>::From({"A", "B"});
  Array<std::string> type = Array<std::string>::From({"Numeric", "Numeric"});
  Array<std::string> lo = Array<std::string>::From({"-1", "-1"});
  Array<std::string> hi = Array<std::string>::From({"1", "1"});
  Variant design_type(int16_t{1}), factor(int16_t{2}), design(int16_t{1}), center(int16_t{0}),
      rep(static_cast<double>(n / 4)), block(int16_t{1}), ab(false), ac(false);
  Array<std::string> terms, sources;
  Array<double> eff, coef, se, t, dof, seq, ucoef, others, fit, res;
  DOEResult out;
  yDOEAnalyse a;
  a.DOEAnaOutput(dy, dx, dc, db, tsel, name, type, lo, hi, design_type, factor, design, center, rep,
                 block, ab, ac, terms, eff, coef, se, t, out.coefP, sources, dof, seq, out.adj,
                 out.f, out.p, ucoef, others, fit, res);
  return out;
}

// 10^6 rows, y = +-1000 (A) + 3e-6 B + a scatter of 0.001, to 4 decimals: B's
// sums of squares, F and p (R's lm is 6.8e-6 off in them: the exact sums are
// the reference). They were 0, 0, 0 and missing: a term within
// df (16 (n + p) eps |y - ybar|)^2 was set to 0, a bound that grows as n^2
// against SST (here 1.2e-5 against B's 8.5e-6).
TEST(TermSumsLarge, SmallTermOfAMillionRowsKeepsItsTest) {
  const Rows r = Make(1000000, false, 0, 0);
  const Exact e = ExactSums(r, false);
  const GLMResult g = FitGLM(r);
  ASSERT_EQ(g.message, "");
  // Exact (term_sums_large_exact.py): SS 8.45355625039417e-06, F 8.446280635579,
  // p 0.00365798786770463. R's lm and anova: SS 8.45349879149235e-06,
  // F 8.44622295742665, p 0.00365810388291247 (6.8e-6 off in SS).
  const double ss = static_cast<double>(e.small);
  EXPECT_NEAR(ss, 8.45355625039417e-06, 1e-12 * ss);        // the long double sums are exact here
  EXPECT_NEAR(g.anova(2, 2), ss, SumTolerance(e));          // Seq SS (was 0)
  EXPECT_NEAR(g.anova(2, 3), ss, SumTolerance(e));          // Adj SS (was 0)
  EXPECT_NEAR(g.anova(2, 4), 8.446280635579, 1e-9 * 8.45);  // F (was 0)
  EXPECT_NEAR(g.anova(2, 5), 0.00365798786770463, 1e-9 * 0.0037);  // p (was 1E+99)
}

// The design analysis on the same shape with the small term the AB
// interaction: "2-Way Interactions" F and p, the same as AB's coefficient p.
// F and p were 1E+99 beside a coefficient p of 0.0038.
TEST(TermSumsLarge, SmallInteractionOfAMillionRunsKeepsItsTest) {
  const Rows r = Make(1000000, true, 0, 0);
  const Exact e = ExactSums(r, true);
  const DOEResult d = Analyse(r);
  ASSERT_EQ(d.adj.UBound(1), 3);
  // Exact: SS 8.39840400039286e-06, F 8.39116725103425, p 0.00377056875902263
  // (R's lm and anova: SS 8.39834619788805e-06, F 8.39110922944454,
  // p 0.00377068911909726).
  EXPECT_NEAR(d.adj(2), static_cast<double>(e.small), SumTolerance(e));
  EXPECT_NEAR(static_cast<double>(e.small), 8.39840400039286e-06, 1e-12 * 8.4e-6);
  EXPECT_NEAR(d.f(2), 8.39116725103425, 1e-9 * 8.39);       // was 1E+99
  EXPECT_NEAR(d.p(2), 0.00377056875902263, 1e-9 * 0.0038);  // was 1E+99
  EXPECT_NEAR(d.coefP(4), 0.00377056875902263, 1e-9 * 0.0038);
}

// The sweep: a term of 1e-18 to 1e-12 of SST in 10^4 and 10^5 rows (and
// 1e-18 in 10^6) has its sums of squares to the rounding of its effect and
// its F to that and the error's rounding; never 0 where exact arithmetic
// gives an F.
TEST(TermSumsLarge, SweepOfSizesAndShares) {
  struct Case {
    long n;
    double share;
  };
  const std::vector<Case> cases = {{10000, 1e-18},  {10000, 1e-15},  {10000, 1e-12},
                                   {100000, 1e-18}, {100000, 1e-15}, {100000, 1e-12},
                                   {1000000, 1e-18}};
  for (const Case& c : cases) {
    // SS of the small term about n delta^2 against SST about 1e6 n; a
    // scatter of the same size leaves it an F of about n.
    const double delta = 1000 * std::sqrt(c.share);
    for (bool interaction : {false, true}) {
      const Rows r = Make(c.n, interaction, delta, delta);
      const Exact e = ExactSums(r, interaction);
      const double ss = static_cast<double>(e.small), tol = SumTolerance(e);
      const double dfe = static_cast<double>(c.n) - (interaction ? 4 : 3);
      const double F = ss / static_cast<double>(e.sse / dfe);
      ASSERT_GT(ss, 100 * tol) << c.n << " " << c.share;
      const std::string what = std::to_string(c.n) + " rows, share " + std::to_string(c.share) +
                               (interaction ? ", design analysis" : ", GLM");
      if (interaction) {
        const DOEResult d = Analyse(r);
        EXPECT_NEAR(d.adj(2), ss, tol) << what;
        EXPECT_NEAR(d.f(2), F, (tol / ss + 1e-6) * F) << what;
        EXPECT_NE(d.p(2), MissingValue) << what;
      } else {
        const GLMResult g = FitGLM(r);
        ASSERT_EQ(g.message, "") << what;
        EXPECT_NEAR(g.anova(2, 2), ss, tol) << what;
        EXPECT_NEAR(g.anova(2, 3), ss, tol) << what;
        EXPECT_NEAR(g.anova(2, 4), F, (tol / ss + 1e-6) * F) << what;
        EXPECT_NE(g.anova(2, 5), MissingValue) << what;
      }
    }
  }
}

}  // namespace
}  // namespace kovex
