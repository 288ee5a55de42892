// Ordinal logistic regression: a cumulative-link model fitted by Fisher
// scoring on the multinomial likelihood, with the coefficient table, Pearson
// and deviance over the covariate patterns and concordance on the cumulative
// probabilities.
#include <algorithm>
#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "foundation/resume.h"
#include "foundation/text.h"
#include "models/yLogistic.h"
#include "models/yLogistic_support.h"

namespace kovex {

using namespace logistic;

namespace {

constexpr int kMaxIterations = 100;
constexpr double kTolerance = 1E-8;
constexpr double kTieTolerance = 0.001;
constexpr long kMaxLevels = 32767;  // K travels in a 16-bit integer

}  // namespace

void yLogistic::Ordinal_regression(Variant Y, Variant x, Array<std::string>& X_nom,
                                   std::string link_f, Array<double>& regtable,
                                   double& loglikelihood, Array<double>& GOFtable,
                                   Array<double>& Associationtable, Array<double>& SumMeasure,
                                   int16_t& numresponseorder) {
  const Array<double> Ya = MatrixOf(Y, "Y");
  const long n = Ya.UBound(1);
  const long m = X_nom.UBound();
  if (m < 0) Raise(err::kSubscript);

  // Levels: the distinct responses rounded to whole numbers (halves to even),
  // numbered by rank from the smallest.
  std::vector<double> rounded = ReadColumn(Ya, n);
  for (double& v : rounded)
    v = RoundHalfEven(v) + 0.0;
  std::vector<double> distinct = rounded;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const long K = static_cast<long>(distinct.size());
  if (K < 3) {
    MsgBox("The response variable has less than 3 distinct values");
    return;
  }
  const Link link = LinkOf(link_f);
  if (link == Link::Other) Raise(err::kInvalidArgument);
  if (K > kMaxLevels) Raise(err::kOverflow);
  std::vector<int32_t> level(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i)
    level[i] = static_cast<int32_t>(std::lower_bound(distinct.begin(), distinct.end(), rounded[i]) -
                                    distinct.begin());
  const Dense X = ReadMatrix(MatrixOf(x, "x"), n, m);
  // More predictor columns than rows leave a direction of the slopes that no
  // observation sees: the information has no inverse (and p^2 cells to find
  // that out).
  if (m > n) Raise(err::kMatSingular, kMatTextSingular);
  const long L = K - 1, p = K - 1 + m;
  // The steps run on the predictors centred and scaled (the intercepts take
  // up the centres); the patterns compare the predictors as given.
  const ScaledDesign scaled = ScaleDesign(X, true);
  const Dense& Z = scaled.Z;

  // Start: F(theta_j) = j / K, slopes 0.
  std::vector<double> beta(static_cast<size_t>(p), 0.0);
  for (long j = 0; j < L; ++j)
    beta[j] = LinkInverse(static_cast<double>(j + 1) / K, link);
  Dense eta(n, L), eta_old(n, L), P(n, K);
  for (long j = 0; j < L; ++j)
    std::fill(eta.col(j), eta.col(j) + n, beta[j]);
  std::vector<double> gam(static_cast<size_t>(L));
  auto probs = [&](long i) {
    for (long j = 0; j < L; ++j)
      gam[j] = LinkCDF(eta(i, j), link);
    P(i, 0) = gam[0];
    for (long k = 1; k < L; ++k)
      P(i, k) = gam[k] - gam[k - 1];
    P(i, L) = 1 - gam[L - 1];
    for (long k = 0; k < K; ++k)
      if (P(i, k) < kProbabilityFloor) return true;
    return false;
  };
  for (long i = 0; i < n; ++i)
    probs(i);
  auto loglik = [&] {
    double LL = 0;
    for (long i = 0; i < n; ++i)
      LL += Log(std::max(P(i, level[i]), kProbabilityFloor));
    return Finite(LL);
  };

  // Fisher scoring. Per observation the category derivatives are banded
  // (d_j at level j, -d_j at level j + 1), so the information and the score
  // are summed from O(K m + m^2) terms without forming the K x p blocks.
  double LL = 0, LLold = 0;
  Dense Hinv;
  std::vector<double> d(static_cast<size_t>(L)), a(static_cast<size_t>(K)),
      u(static_cast<size_t>(K)), r(static_cast<size_t>(K));
  std::vector<double> xrow(static_cast<size_t>(m)), acc_tb(static_cast<size_t>(L * m)),
      acc_bb(static_cast<size_t>(m * (m + 1) / 2));
  for (int iter = 1; iter <= kMaxIterations; ++iter) {
    Dense H(p, p);
    std::vector<double> g(static_cast<size_t>(p), 0.0);
    std::fill(acc_tb.begin(), acc_tb.end(), 0.0);
    std::fill(acc_bb.begin(), acc_bb.end(), 0.0);
    for (long i = 0; i < n; ++i) {
      for (long j = 0; j < L; ++j)
        d[j] = LinkDensity(eta(i, j), link);
      for (long k = 0; k < K; ++k) {
        const double dk = k < L ? d[k] : 0, dk1 = k > 0 ? d[k - 1] : 0;
        a[k] = dk - dk1;
        u[k] = 1 / std::max(P(i, k), kProbabilityFloor);
        r[k] = (level[i] == k ? 1 - P(i, k) : -P(i, k)) + (k < L ? dk * eta(i, k) : 0) -
               (k > 0 ? dk1 * eta(i, k - 1) : 0);
      }
      double sbb = 0, gb = 0;
      for (long k = 0; k < K; ++k) {
        sbb += a[k] * a[k] * u[k];
        gb += a[k] * u[k] * r[k];
      }
      const double* xi = xrow.data();
      for (long c = 0; c < m; ++c)
        xrow[c] = Z(i, c);
      for (long j = 0; j < L; ++j) {
        H(j, j) += d[j] * d[j] * (u[j] + u[j + 1]);
        if (j + 1 < L) H(j, j + 1) -= d[j] * d[j + 1] * u[j + 1];
        g[j] += d[j] * (u[j] * r[j] - u[j + 1] * r[j + 1]);
        const double t = d[j] * (u[j] * a[j] - u[j + 1] * a[j + 1]);
        double* at = acc_tb.data() + j * m;
        for (long c = 0; c < m; ++c)
          at[c] += xi[c] * t;
      }
      for (long c = 0; c < m; ++c)
        g[L + c] += xi[c] * gb;
      for (long e = 0, k = 0; e < m; ++e) {
        const double w = xi[e] * sbb;
        for (long c = 0; c <= e; ++c, ++k)
          acc_bb[k] += xi[c] * w;
      }
    }
    for (long j = 0; j < L; ++j)
      for (long c = 0; c < m; ++c)
        H(j, L + c) = acc_tb[j * m + c];
    for (long e = 0, k = 0; e < m; ++e)
      for (long c = 0; c <= e; ++c, ++k)
        H(L + c, L + e) = acc_bb[k];
    Hinv = ScoringStep(H, g, beta);
    eta_old = eta;
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long c = 0; c < m; ++c)
        s += Z(i, c) * beta[L + c];
      for (long j = 0; j < L; ++j)
        eta(i, j) = Finite(beta[j] + s);
    }
    FlooredPasses(eta, eta_old, probs);
    LLold = LL;
    LL = loglik();
    if (std::fabs(LL - LLold) < kTolerance) break;
  }

  {
    // theta_j = thetaZ_j - sum of centre_c b_c, b_c = bZ_c / scale_c.
    Dense M(p, p);
    for (long j = 0; j < L; ++j) {
      M(j, j) = 1;
      for (long c = 0; c < m; ++c)
        M(j, L + c) = Finite(-scaled.centre[c] / scaled.scale[c]);
    }
    for (long c = 0; c < m; ++c)
      M(L + c, L + c) = 1 / scaled.scale[c];
    MapBack(M, beta, Hinv);
  }

  // Coefficient table: a cell whose statement fails stays unset.
  CellTable reg(p, 7);
  const double q = ExcelApp->NormSInv(0.975);
  for (long rr = 1; rr <= p; ++rr) {
    CoefficientCells(*ExcelApp, reg, rr, beta[rr - 1], Hinv(rr - 1, rr - 1), true);
    if (rr >= K) OddsRatioCells(reg, rr, q, std::nullopt);
  }
  LL = loglik();

  // Goodness of fit over the covariate patterns (all columns).
  CellTable gof(2, 3);
  Resume([&] { MultinomialGOF(*ExcelApp, FindPatterns(X, 0, m), level, P, K, p, gof); });

  // Concordance on the cumulative probabilities: for two levels a < b the
  // pair ties when (b - a) times the difference of their probabilities at or
  // below a is under 0.001; it is concordant when the lower level's is larger.
  PairCounts pairs;
  Measures measures;
  Resume([&] {
    for (long i = 0; i < n; ++i)
      for (long k = 1; k < L; ++k)
        P(i, k) += P(i, k - 1);
    pairs = CumulativePairs(level, P, K, kTieTolerance);
    measures = MeasuresOf(pairs, static_cast<double>(n));
  });

  Resume([&] { regtable = reg.ToArray(); });
  Resume([&] { GOFtable = gof.ToArray(); });
  Resume([&] { WriteAssociation(pairs, measures, Associationtable, SumMeasure); });
  loglikelihood = LL;
  numresponseorder = static_cast<int16_t>(K);
}

}  // namespace kovex
