// Nominal logistic regression: baseline-category logits fitted by Fisher
// scoring on the multinomial likelihood, with the coefficient table and
// Pearson and deviance over the covariate patterns.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/level_index.h"
#include "foundation/matrix.h"
#include "foundation/resume.h"
#include "foundation/shown_text.h"
#include "foundation/text.h"
#include "models/yLogistic.h"
#include "models/yLogistic_support.h"

namespace kovex {

using namespace logistic;

namespace {

constexpr int kMaxIterations = 100;
constexpr double kTolerance = 1E-8;

}  // namespace

void yLogistic::Nominal_regression(Variant Y, Variant x, Array<std::string>& X_nom,
                                   std::string refevent, Array<double>& regtable,
                                   double& loglikelihood, Array<double>& GOFtable,
                                   Array<std::string>& Yname) {
  if (!Y.IsArray()) Raise(err::kTypeMismatch);
  const long m = X_nom.UBound();

  // Levels without regard to case, each held as first met, in order of first
  // appearance (a hash of the upper-case texts stands for the search). A
  // column of numbers is grouped by value first and each distinct value
  // turned into text once.
  long n;
  std::vector<std::string> text;
  std::vector<double> count;
  std::vector<int32_t> first_level;
  {
    std::vector<int32_t> raw;  // index of each observation's distinct entry
    std::vector<std::string> raw_text;
    if (Y.type() == VType::ArrayDouble) {
      const Array<double> Yd = Y.ToDoubleArray();
      if (Yd.Rank() != 2) Raise(err::kSubscript);
      n = Yd.UBound(1);
      raw.resize(static_cast<size_t>(std::max(n, 0L)));
      std::unordered_map<double, int32_t> seen;
      for (long i = 1; i <= n; ++i) {
        const double v = Yd(i, 1) + 0.0;
        auto [it, fresh] = seen.try_emplace(v, static_cast<int32_t>(raw_text.size()));
        if (fresh) raw_text.push_back(NumToText(v));
        raw[i - 1] = it->second;
      }
    } else {
      const Array<std::string> Ys = Y.ToStringArray();
      if (Ys.Rank() != 2) Raise(err::kSubscript);
      n = Ys.UBound(1);
      raw.resize(static_cast<size_t>(std::max(n, 0L)));
      std::unordered_map<std::string, int32_t> seen;
      for (long i = 1; i <= n; ++i) {
        auto [it, fresh] = seen.try_emplace(Ys(i, 1), static_cast<int32_t>(raw_text.size()));
        if (fresh) raw_text.push_back(Ys(i, 1));
        raw[i - 1] = it->second;
      }
    }
    std::unordered_map<std::string, int32_t> index;
    std::vector<int32_t> level_of(raw_text.size());
    for (size_t r = 0; r < raw_text.size(); ++r) {
      auto [it, fresh] = index.try_emplace(UCase(raw_text[r]), static_cast<int32_t>(text.size()));
      if (fresh) {
        text.push_back(raw_text[r]);
        count.push_back(0);
      }
      level_of[r] = it->second;
    }
    first_level.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      first_level[i] = level_of[raw[i]];
      count[first_level[i]] += 1;
    }
  }
  const long K = static_cast<long>(text.size());
  {
    // Levels whose upper-case texts differ only in surrounding blanks.
    Array<std::string> keys(1, K);
    for (long k = 0; k < K; ++k)
      keys(k + 1) = UCase(text[k]);
    if (const auto at = K >= 1 ? LevelsApartByBlanks(IndexLevels(keys)) : std::nullopt)
      WarnBlankApart(
          "Y holds " + ShownName(text[at->first]) + " and " + ShownName(text[at->second]),
          "without regard to case");
  }
  // One level (or none) leaves no category to compare with the reference.
  if (K < 2) Raise(err::kInvalidArgument);
  if (m < 1) Raise(err::kSubscript);

  // Model order: the reference last, the other levels sorted by character
  // code; without a match every level is sorted and the last is the reference.
  std::vector<int32_t> order(static_cast<size_t>(K));
  std::iota(order.begin(), order.end(), 0);
  long sorted = K;
  const std::string ref = UCase(refevent);
  for (long k = 0; k < K; ++k)
    if (UCase(text[k]) == ref) {
      std::swap(order[k], order[K - 1]);
      sorted = K - 1;
      break;
    }
  std::sort(order.begin(), order.begin() + sorted,
            [&](int32_t a, int32_t b) { return text[a] < text[b]; });
  if (sorted == K)
    Warn("refevent " + ShownValue(refevent) + " matches no level of Y; the reference is " +
         ShownValue(text[order[K - 1]]) + ", the last level in sorted order");
  std::vector<int32_t> position(static_cast<size_t>(K));
  for (long k = 0; k < K; ++k)
    position[order[k]] = static_cast<int32_t>(k);
  std::vector<int32_t> level(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i)
    level[i] = position[first_level[i]];

  const Dense X = ReadMatrix(MatrixOf(x, "x"), n, m);
  // More predictor columns than rows leave a direction of the slopes that no
  // observation sees: the information has no inverse (and p^2 cells to find
  // that out).
  if (m > n) Raise(err::kMatSingular, kMatTextSingular);
  const long L = K - 1, p = L * m;
  // The steps run on the design centred and scaled (on its constant column);
  // the patterns compare the design as given.
  const ScaledDesign scaled = ScaleDesign(X, false);
  const Dense& Z = scaled.Z;

  // Start: beta = 0, every observation at the level shares, eta = ln(share).
  std::vector<double> beta(static_cast<size_t>(p), 0.0);
  Dense eta(n, L), eta_old(n, L), P(n, K);
  for (long k = 0; k < K; ++k) {
    const double share = count[order[k]] / static_cast<double>(n);
    std::fill(P.col(k), P.col(k) + n, share);
    if (k < L) std::fill(eta.col(k), eta.col(k) + n, Log(share));
  }
  auto probs = [&](long i) {
    double S = 1;
    for (long j = 0; j < L; ++j) {
      P(i, j) = Exp(eta(i, j));
      S += P(i, j);
    }
    S = Finite(S);
    P(i, L) = 1;
    bool low = false;
    for (long k = 0; k < K; ++k) {
      P(i, k) = P(i, k) / S;
      low = low || P(i, k) < kProbabilityFloor;
    }
    return low;
  };
  auto loglik = [&] {
    double LL = 0;
    for (long i = 0; i < n; ++i)
      LL += Log(std::max(P(i, level[i]), kProbabilityFloor));
    return Finite(LL);
  };

  // Fisher scoring: block (j, t) of the information gains W(j, t) x x' per
  // observation, block j of the score r_j x.
  double LL = 0, LLold = 0;
  Dense Hinv;
  // Per observation: the weights W(j, t) for j <= t (packed), the products
  // x_c x_e for c <= e (packed); block (j, t) of the information sums
  // W(j, t) x_c x_e in a packed accumulator, unpacked once per iteration.
  const long nw = L * (L + 1) / 2, nx = m * (m + 1) / 2;
  std::vector<double> W(static_cast<size_t>(L) * L), r(static_cast<size_t>(L)),
      xx(static_cast<size_t>(nx)), acc(static_cast<size_t>(nw) * nx);
  for (int iter = 1; iter <= kMaxIterations; ++iter) {
    Dense H(p, p);
    std::vector<double> g(static_cast<size_t>(p), 0.0);
    std::fill(acc.begin(), acc.end(), 0.0);
    for (long i = 0; i < n; ++i) {
      for (long j = 0; j < L; ++j)
        for (long t = 0; t < L; ++t)
          W[j * L + t] = -P(i, t) * P(i, j) + (j == t ? P(i, j) : 0);
      for (long j = 0; j < L; ++j) {
        double s = level[i] == j ? 1 - P(i, j) : -P(i, j);
        for (long t = 0; t < L; ++t)
          s += W[j * L + t] * eta(i, t);
        r[j] = s;
        for (long c = 0; c < m; ++c)
          g[j * m + c] += s * Z(i, c);
      }
      for (long e = 0, k = 0; e < m; ++e) {
        const double xe = Z(i, e);
        for (long c = 0; c <= e; ++c)
          xx[k++] = Z(i, c) * xe;
      }
      double* a = acc.data();
      for (long j = 0; j < L; ++j)
        for (long t = j; t < L; ++t, a += nx) {
          const double w = W[j * L + t];
          for (long k = 0; k < nx; ++k)
            a[k] += w * xx[k];
        }
    }
    const double* a = acc.data();
    for (long j = 0; j < L; ++j)
      for (long t = j; t < L; ++t, a += nx)
        for (long e = 0, k = 0; e < m; ++e)
          for (long c = 0; c <= e; ++c, ++k) {
            H(j * m + c, t * m + e) = a[k];
            H(j * m + e, t * m + c) = a[k];
          }
    Hinv = ScoringStep(H, g, beta);
    eta_old = eta;
    for (long j = 0; j < L; ++j)
      for (long i = 0; i < n; ++i) {
        double s = 0;
        for (long c = 0; c < m; ++c)
          s += Z(i, c) * beta[j * m + c];
        eta(i, j) = Finite(s);
      }
    FlooredPasses(eta, eta_old, probs);
    LLold = LL;
    LL = loglik();
    if (std::fabs(LL - LLold) < kTolerance) break;
  }

  {
    // The map of one level's coefficients, once per level.
    const Dense D = DesignMap(scaled);
    Dense M(p, p);
    for (long j = 0; j < L; ++j)
      for (long c = 0; c < m; ++c)
        for (long r = 0; r < m; ++r)
          M(j * m + r, j * m + c) = D(r, c);
    MapBack(M, beta, Hinv);
  }

  // Coefficient table; the rows of design column 1 have no odds ratio when
  // there are two columns or more.
  CellTable reg(p, 7);
  const double q = ExcelApp->NormSInv(0.975);
  for (long rr = 1; rr <= p; ++rr) {
    CoefficientCells(*ExcelApp, reg, rr, beta[rr - 1], Hinv(rr - 1, rr - 1), true);
    if (rr % m != 1) OddsRatioCells(reg, rr, q, std::nullopt);
  }

  CellTable gof(2, 3);
  Resume([&] { MultinomialGOF(*ExcelApp, FindPatterns(X, 0, m), level, P, K, p, gof); });

  Resume([&] { regtable = reg.ToArray(); });
  Resume([&] { GOFtable = gof.ToArray(); });
  Resume([&] {
    Array<std::string> names(1, K);
    for (long k = 0; k < K; ++k)
      names(k + 1) = text[order[k]];
    Yname = names;
  });
  loglikelihood = LL;
}

}  // namespace kovex
