// Binary logistic regression: the fit by iteratively reweighted least squares,
// the coefficient table, covariate patterns with the Pearson, deviance,
// Hosmer-Lemeshow and score tests, concordance, and the diagnostics per
// pattern.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/design_layout.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/matrix.h"
#include "foundation/resume.h"
#include "foundation/text.h"
#include "models/yLogistic.h"
#include "models/yLogistic_support.h"

namespace kovex {

using namespace logistic;

namespace {

constexpr int kMaxPasses = 100;
constexpr double kTolerance = 1E-8;
constexpr double kExponentLimit = 700;
constexpr double kTieTolerance = 0.002;

double Round8(double x) {
  return RoundHalfEven(x, 8);
}

// Sums over the observations of w_i x(i, r) x(i, c), the upper triangle
// mirrored: the information matrix X'WX of a diagonal weight matrix.
Dense WeightedCross(const Dense& X, const std::vector<double>& w) {
  const long n = X.rows, p = X.cols;
  Dense A(p, p);
  std::vector<double> xw(static_cast<size_t>(n));
  for (long r = 0; r < p; ++r) {
    const double* xr = X.col(r);
    for (long i = 0; i < n; ++i)
      xw[i] = xr[i] * w[i];
    for (long c = r; c < p; ++c) {
      const double* xc = X.col(c);
      double s = 0;
      for (long i = 0; i < n; ++i)
        s += xw[i] * xc[i];
      A(r, c) = A(c, r) = Finite(s);
    }
  }
  return A;
}

// The state of the fit at its end.
struct BinaryFit {
  std::vector<double> beta, mu;
  Dense cov;
  double LL = 0;
};

// One pattern of the design: first observation, size, events, probability.
struct PatternStats {
  long count = 0;
  std::vector<double> m, e, pi;
};

// The fit reads column 1 of the design as its constant (row 1 of regtable,
// which has no odds ratio): where that column varies, or holds a constant
// other than 1, says what the fit is.
void WarnOnesNotFirst(const Dense& X) {
  const long n = X.rows;
  const double* first = X.col(0);
  if (n < 1 || first[0] == 1) {
    long i = 1;
    while (i < n && first[i] == first[0])
      ++i;
    if (i >= n) return;
  }
  Array<double> column(1, n, 1, 1);
  std::copy(first, first + n, column.data());
  const std::string fitted = "the model is fitted as given, column 1 in the constant's place, so ";
  const long constant = ConstantColumn(X);
  WarnConstantNotGiven(
      column,
      {"x", "",
       fitted + (constant < 0
                     ? "it has no intercept (a fit through 0) and row 1 of regtable, the "
                       "constant's row, has no odds ratio (give a first column of ones)"
                     : "row 1 of regtable, the constant's row, has no odds ratio while column " +
                           std::to_string(constant + 1) +
                           ", constant, takes the intercept with an odds ratio of its own (give "
                           "the constant in column 1)"),
       [](const std::string& v) {
         return "the model is fitted as given, so its probabilities, log-likelihood, tests and "
                "the predictors' rows of regtable are those with an intercept, while row 1, the "
                "constant's, holds the intercept and its standard error divided by " +
                DividedByConstant(v) + " (give a first column of ones)";
       }});
}

}  // namespace

void yLogistic::Binary_regression(Variant Y, Variant x, Array<std::string>& X_nom,
                                  std::string link_f, Array<double>& regtable,
                                  double& loglikelihood, Array<double>& GOFtable,
                                  Array<double>& Associationtable, Array<double>& SumMeasure,
                                  Array<double>& leverage, Array<double>& probability,
                                  Array<double>& deltacs, Array<double>& deltadev,
                                  Array<double>& deltabetas, Array<double>& deltabeta) {
  const Link link = LinkOf(link_f);

  // Step 1: sizes and data.
  const Array<double> Ya = MatrixOf(Y, "Y");
  const long n = Ya.UBound(1);
  const long p = X_nom.UBound();
  if (n < 1 || p < 1) Raise(err::kSubscript);
  const std::vector<double> y = ReadColumn(Ya, n);
  Dense X = ReadMatrix(MatrixOf(x, "x"), n, p);
  // p columns from fewer rows give an information matrix of rank below p: it
  // has no inverse (and would cost p^2 memory and p^3 time to find out).
  if (p > n) Raise(err::kMatSingular, kMatTextSingular);
  WarnOnesNotFirst(X);
  // The patterns compare the design as given (step 5 reads them; found here
  // so that the design's storage can become the scaled design). A failure
  // leaves none, as it would in step 5.
  Patterns pat;
  Resume([&] { pat = FindPatterns(X, 1, p); });
  // The steps, the leverages and the score tests run on the centred and
  // scaled design.
  const ScaledDesign scaled = ScaleDesign(std::move(X), false);
  const Dense& Z = scaled.Z;

  // Step 2: the fit, with the weights held as a vector (X'WX costs n p^2).
  BinaryFit fit;
  {
    std::vector<double> mu(n), eta(n), z(n), w(n), beta(p);
    // The start probabilities take two values for 0/1 responses: their
    // linear predictors are found once each.
    double memo_mu[2] = {0, 0}, memo_eta[2] = {0, 0};
    int memo_n = 0;
    // A response outside 0 to 1 (true read as -1) has no start on the link's
    // scale: the failure names its first row.
    long outside = 0;
    while (outside < n && y[outside] >= 0 && y[outside] <= 1)
      ++outside;
    try {
      for (long i = 0; i < n; ++i) {
        mu[i] = (y[i] + 0.5) / 2;
        int k = 0;
        while (k < memo_n && memo_mu[k] != mu[i])
          ++k;
        if (k < memo_n) {
          eta[i] = memo_eta[k];
        } else {
          eta[i] = LinkInverse(mu[i], link);
          memo_mu[memo_n % 2] = mu[i];
          memo_eta[memo_n % 2] = eta[i];
          memo_n = std::min(memo_n + 1, 2);
        }
      }
    } catch (const Error& e) {
      if (outside == n || !FaultHint(e).empty()) throw;
      RaiseWithHint(e, "Y row " + std::to_string(outside + 1) + " is " + NumToText(y[outside]) +
                           "; the response is 1 for an event and 0 for none (true and "
                           "false read as -1 and 0)");
    }
    double LL = 0, LLold = 0;
    Dense cov;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
      for (long i = 0; i < n; ++i) {
        const double d = LinkDensity(eta[i], link);
        z[i] = eta[i] + Div(y[i] - mu[i], d);
        w[i] = Div(d * d, mu[i] * (1 - mu[i]));
      }
      cov = Inverse(WeightedCross(Z, w));
      // beta = Cov (X'W z).
      std::vector<double> g(p, 0.0);
      for (long r = 0; r < p; ++r) {
        const double* xr = Z.col(r);
        double s = 0;
        for (long i = 0; i < n; ++i)
          s += xr[i] * w[i] * z[i];
        g[r] = Finite(s);
      }
      for (long r = 0; r < p; ++r) {
        double s = 0;
        for (long c = 0; c < p; ++c)
          s += cov(r, c) * g[c];
        beta[r] = Finite(s);
      }
      std::fill(eta.begin(), eta.end(), 0.0);
      for (long c = 0; c < p; ++c) {
        const double* xc = Z.col(c);
        for (long i = 0; i < n; ++i)
          eta[i] += xc[i] * beta[c];
      }
      for (long i = 0; i < n; ++i)
        mu[i] = LinkCDF(Finite(eta[i]), link);
      LLold = LL;
      LL = 0;
      // A response of 1 (or 0) multiplies the logarithm of 1 - mu (or mu) by
      // 0, a term exactly 0 in the sum: it is formed only where it would
      // fail (mu exactly 1 or 0).
      for (long i = 0; i < n; ++i) {
        const double yi = y[i], m = mu[i];
        if (yi == 1 && m < 1)
          LL += Log(m);
        else if (yi == 0 && m > 0)
          LL += Log(1 - m);
        else
          LL += yi * Log(m) + (1 - yi) * Log(1 - m);
      }
      LL = Finite(LL);
      if (std::fabs(LL - LLold) < kTolerance) break;
    }
    MapBack(DesignMap(scaled), beta, cov);
    fit.beta = std::move(beta);
    fit.mu = std::move(mu);
    fit.cov = std::move(cov);
    fit.LL = LL;
  }

  // Step 3: coefficient statistics and odds ratios. An odds ratio beyond the
  // range of Double stays unset, as its bounds beyond the limit do.
  CellTable reg(p, 7);
  const double q = ExcelApp->NormSInv(0.975);
  for (long r = 1; r <= p; ++r) {
    CoefficientCells(*ExcelApp, reg, r, fit.beta[r - 1], fit.cov(r - 1, r - 1), false);
    if (r >= 2) OddsRatioCells(reg, r, q, kExponentLimit);
  }

  // Step 4: from here on a failing step leaves its cells as they were.
  const std::vector<double>& mu = fit.mu;
  CellTable gof(5, 3);

  // Step 5: covariate patterns (columns 2..p), the pattern information
  // matrix (inverted once) and the leverages.
  PatternStats ps;
  std::vector<double> h, r_res, d_res, s_res;
  Resume([&] {
    ps.count = pat.count();
    ps.m.assign(ps.count, 0.0);
    ps.e.assign(ps.count, 0.0);
    ps.pi.resize(ps.count);
    for (long i = 0; i < n; ++i) {
      ps.m[pat.of[i]] += 1;
      if (y[i] == 1) ps.e[pat.of[i]] += 1;
    }
    for (long j = 0; j < ps.count; ++j)
      ps.pi[j] = mu[pat.first[j]];
  });
  const long J = ps.count;
  h.assign(J, 0.0);
  r_res.assign(J, 0.0);
  d_res.assign(J, 0.0);
  s_res.assign(J, 0.0);
  Resume([&] {
    Dense Ip(p, p);
    std::vector<double> wj(J);
    for (long j = 0; j < J; ++j) {
      wj[j] = ps.m[j] * ps.pi[j] * (1 - ps.pi[j]);
      const int64_t f = pat.first[j];
      for (long c = 0; c < p; ++c)
        for (long r = 0; r <= c; ++r)
          Ip(r, c) += wj[j] * Z(f, r) * Z(f, c);
    }
    for (long c = 0; c < p; ++c)
      for (long r = 0; r <= c; ++r)
        Ip(c, r) = Ip(r, c) = Finite(Ip(r, c));
    const Dense inv = Inverse(Ip);
    std::vector<double> xj(p);
    for (long j = 0; j < J; ++j) {
      Resume([&] {
        const int64_t f = pat.first[j];
        for (long c = 0; c < p; ++c)
          xj[c] = Z(f, c);
        double quad = 0;
        for (long c = 0; c < p; ++c) {
          double s = 0;
          for (long r = 0; r < p; ++r)
            s += xj[r] * inv(r, c);
          quad += s * xj[c];
        }
        h[j] = Mul(wj[j], Finite(quad));
      });
    }
  });
  Resume([&] {
    Array<double> lev(1, J);
    std::copy(h.begin(), h.end(), lev.data());
    leverage = lev;
  });

  // Step 6: Pearson and deviance over the patterns, with the residuals.
  Resume([&] {
    double pearson = 0, deviance = 0;
    for (long j = 0; j < J; ++j) {
      const double m = ps.m[j], e = ps.e[j], pi = ps.pi[j];
      Resume([&] {
        const double t = Div((e - m * pi) * (e - m * pi), m * pi * (1 - pi));
        pearson = Add(pearson, t);
        r_res[j] = std::sqrt(t);
      });
      Resume([&] {
        double u;
        if (e == 0)
          u = 2 * std::fabs(m * Log(1 - pi));
        else if (e == m)
          u = 2 * std::fabs(m * Log(pi));
        else
          u = 2 * std::fabs(e * Log(Div(e, m * pi)) + (m - e) * Log(Div(m - e, m * (1 - pi))));
        deviance = Add(deviance, Finite(u));
        d_res[j] = std::sqrt(u);
      });
      Resume([&] {
        s_res[j] = std::fabs(h[j] - 1) > 1E-10 ? Div(r_res[j], Sqrt(1 - h[j])) : MissingValue;
      });
    }
    gof(2, 1) = Round8(deviance);
    gof(1, 1) = Round8(pearson);
    if (J > p) {
      const double df = static_cast<double>(J - p);
      gof(1, 2) = df;
      gof(2, 2) = df;
      Resume([&] { gof(1, 3) = ExcelApp->ChiDist(*gof(1, 1), df); });
      Resume([&] { gof(2, 3) = ExcelApp->ChiDist(*gof(2, 1), df); });
    }
  });

  // Step 7: probability and the four deltas per pattern.
  Resume([&] {
    Array<double> prob(1, J), dcs(1, J), ddev(1, J), dbs(1, J), db(1, J);
    for (long j = 0; j < J; ++j) {
      prob(j + 1) = ps.pi[j];
      if (!(std::fabs(h[j] - 1) > 1E-10)) continue;
      const double r2 = r_res[j] * r_res[j], d2 = d_res[j] * d_res[j], s = s_res[j];
      const double hj = h[j];
      Resume([&] { dcs(j + 1) = Div(r2, 1 - hj); });
      Resume([&] { ddev(j + 1) = Add(d2, Div(Mul(r2, hj), 1 - hj)); });
      Resume([&] { dbs(j + 1) = Div(Mul(Mul(s, s), hj), 1 - hj); });
      Resume([&] { db(j + 1) = Div(Mul(r2, hj), 1 - hj); });
    }
    probability = prob;
    deltacs = dcs;
    deltadev = ddev;
    deltabetas = dbs;
    deltabeta = db;
  });

  // Step 8: Hosmer-Lemeshow over the patterns in increasing order of their
  // probability; patterns of equal probability share a group, a group closes
  // once it holds T observations, the tenth takes the rest.
  Resume([&] {
    const HLGroups grp = HosmerLemeshowGroups(ps.pi, ps.m, ps.e, static_cast<double>(n));
    const std::vector<double>&O = grp.O, &N = grp.N, &E = grp.E;
    double stat = 0;
    for (size_t g = 0; g < N.size(); ++g)
      Resume([&] {
        stat = Add(stat, Div((O[g] - E[g]) * (O[g] - E[g]), E[g] * (1 - Div(E[g], N[g]))));
      });
    gof(3, 1) = Round8(stat);
    const long k = static_cast<long>(N.size());
    if (k > 2 && *gof(3, 1) != 0) {
      gof(3, 2) = static_cast<double>(k - 2);
      gof(3, 3) = ExcelApp->ChiDist(*gof(3, 1), static_cast<double>(k - 2));
    }
  });

  // Step 9: Brown's score tests, for the logistic link only.
  if (link_f == "Logit") {
    Cell general, symmetric;
    Resume([&] {
      double s1 = 0, s2 = 0, V11 = 0, V22 = 0, V12 = 0;
      std::vector<double> a(n), b(n), v(n);
      for (long i = 0; i < n; ++i) {
        const double u = mu[i];
        v[i] = u * (1 - u);
        a[i] = 1 + Div(Log(u), 1 - u);
        b[i] = 1 + Div(Log(1 - u), u);
        s1 += (y[i] - u) * a[i];
        s2 -= (y[i] - u) * b[i];
        V11 += v[i] * a[i] * a[i];
        V22 += v[i] * b[i] * b[i];
        V12 -= v[i] * a[i] * b[i];
      }
      Dense D(p, 2);
      for (long c = 0; c < p; ++c) {
        const double* xc = Z.col(c);
        double d1 = 0, d2 = 0;
        for (long i = 0; i < n; ++i) {
          d1 += v[i] * xc[i] * a[i];
          d2 -= v[i] * xc[i] * b[i];
        }
        D(c, 0) = Finite(d1);
        D(c, 1) = Finite(d2);
      }
      const Dense Iinv = Inverse(WeightedCross(Z, v));
      // C = V - D' I^-1 D.
      double C[2][2] = {{Finite(V11), Finite(V12)}, {Finite(V12), Finite(V22)}};
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          double s = 0;
          for (long k = 0; k < p; ++k) {
            double t = 0;
            for (long l = 0; l < p; ++l)
              t += Iinv(k, l) * D(l, c);
            s += D(k, r) * t;
          }
          C[r][c] = Finite(C[r][c] - s);
        }
      s1 = Finite(s1);
      s2 = Finite(s2);
      Resume([&] {
        Dense Cm(2, 2);
        Cm(0, 0) = C[0][0];
        Cm(0, 1) = C[0][1];
        Cm(1, 0) = C[1][0];
        Cm(1, 1) = C[1][1];
        const Dense Ci = Inverse(Cm);
        const double S =
            s1 * (Ci(0, 0) * s1 + Ci(0, 1) * s2) + s2 * (Ci(1, 0) * s1 + Ci(1, 1) * s2);
        general = Round8(Finite(S));
      });
      Resume(
          [&] { symmetric = Round8(Div((s1 + s2) * (s1 + s2), C[0][0] + C[1][1] + 2 * C[0][1])); });
    });
    const Cell* stat[2] = {&general, &symmetric};
    for (int t = 0; t < 2; ++t) {
      const double S = *stat[t] && **stat[t] > 0 ? **stat[t] : 0.0;
      const double df = t == 0 ? 2 : 1;
      gof(4 + t, 1) = S;
      gof(4 + t, 2) = df;
      Resume([&] { gof(4 + t, 3) = ExcelApp->ChiDist(S, df); });
    }
  }

  // Step 10: concordance over the pairs of observations with different
  // responses. Observations are grouped by response; for each two groups the
  // pairs are counted by binary search in the sorted probabilities of one.
  PairCounts pairs;
  Measures measures;
  Resume([&] {
    std::unordered_map<double, long> index;
    std::vector<double> value;
    std::vector<std::vector<double>> group;
    for (long i = 0; i < n; ++i) {
      auto [it, fresh] = index.try_emplace(y[i] + 0.0, static_cast<long>(value.size()));
      if (fresh) {
        value.push_back(y[i] + 0.0);
        group.emplace_back();
      }
      group[it->second].push_back(mu[i]);
    }
    const long G = static_cast<long>(value.size());
    if (G <= 64) {
      for (long a = 0; a < G; ++a)
        for (long b = 0; b < G; ++b)
          if (value[a] > value[b])
            AddPairs(group[a], group[b], value[a] - value[b], kTieTolerance, pairs);
    } else {
      for (long i = 0; i + 1 < n; ++i)
        for (long j = i + 1; j < n; ++j) {
          if (y[i] == y[j]) continue;
          const double qq = (y[i] - y[j]) * (mu[i] - mu[j]);
          if (std::fabs(qq) < kTieTolerance)
            ++pairs.T;
          else if (qq > 0)
            ++pairs.C;
          else
            ++pairs.D;
        }
    }
    measures = MeasuresOf(pairs, static_cast<double>(n));
  });

  // Step 11: the tables, the log-likelihood last.
  Resume([&] { regtable = reg.ToArray(); });
  Resume([&] {
    const long rows = link_f == "Logit" ? 5 : 3;
    Array<double> g(1, rows, 1, 3);
    for (long r = 1; r <= rows; ++r)
      for (long c = 1; c <= 3; ++c)
        g(r, c) = Written(gof(r, c));
    GOFtable = g;
  });
  Resume([&] { WriteAssociation(pairs, measures, Associationtable, SumMeasure); });
  loglikelihood = fit.LL;
}

}  // namespace kovex
