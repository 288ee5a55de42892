// ALTOutput: the coefficient table, the percentile and probability tables at
// new stresses, and the relation plot. Each table is written in place as it
// is computed, so that a failure leaves the cells written before it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/matrix.h"
#include "lifedata/alt_model.h"

namespace kovex {
namespace alt {

long TableRows(long a, long b) {
  long rows = Mul32(static_cast<int32_t>(a), static_cast<int32_t>(b));
  if (rows < 1) Raise(err::kSubscript);
  return rows;
}

long Upper(const Array<double>& a) {
  if (!a.IsDimmed()) Raise(err::kSubscript);
  return a.UBound(1);
}

namespace {

constexpr double MV = MissingValue;

// The covariance matrix (1 to 3, 1 to 3) of the caller's parameters from
// the one kept on the internal coordinates.
Array<double> CovarianceOf(const InternalCovariance& cov) {
  Array<double> V(1, 3, 1, 3);
  for (long j = 1; j <= 3; ++j)
    for (long k = 1; k <= j; ++k) {
      std::vector<double> g(4, 0.0);
      g[static_cast<size_t>(j)] = 1;
      if (j == k) {
        V(j, j) = cov.Variance(g);
        continue;
      }
      // A quarter of the variance of the sum less that of the difference.
      g[static_cast<size_t>(k)] = 1;
      const double sum = cov.Variance(g);
      g[static_cast<size_t>(k)] = -1;
      V(j, k) = V(k, j) = Finite((sum - cov.Variance(g)) / 4);
    }
  return V;
}

}  // namespace

double Model::Mu(double x) const {
  if (centre) return centre->At({0, 0, 1, x});
  return Add(P[2], Mul(P[3], x));
}

double Model::Variance(double g1, double g2, double g3) const {
  if (cov) return Finite(cov->Variance({0, g1, g2, g3}));
  return Finite(Mul(g1, g1) * var_p1 + Mul(g2, g2) * var_b0 + Mul(g3, g3) * var_b1 +
                Mul(2 * g2, g3) * cov_b0b1 + Mul(2 * g1, g3) * cov_p1b1 +
                Mul(2 * g1, g2) * cov_p1b0);
}

void Covariance(Host& host, const Array<double>& FM, Model& m,
                const InternalInformation* internal) {
  m.cov = nullptr;
  m.centre = nullptr;
  if (internal && internal->P.IsDimmed() && internal->P.Rank() == 1 && internal->P.LBound(1) == 1 &&
      internal->P.UBound(1) == 3 && internal->P(1) == m.P[1] && internal->P(2) == m.P[2] &&
      internal->P(3) == m.P[3]) {
    m.cov = InternalCovariance::Of(*internal, [&](long k) { return !m.held[k]; });
    if (m.cov) m.centre = CentredLocation::Of(*internal);
  }
  // The standard error of P(k) on the internal coordinates, where there are.
  auto se = [&](long k, double v) {
    if (!m.cov) return Sqrt(v);
    std::vector<double> e(4, 0.0);
    e[static_cast<size_t>(k)] = 1;
    return Sqrt(Finite(m.cov->Variance(e)));
  };
  // On those coordinates the caller's matrix is not inverted: with a stress
  // far from 0 its rounding alone can leave it without an inverse.
  m.V = m.cov ? CovarianceOf(*m.cov) : MatInverseBalanced(FM);
  Array<double>& V = m.V;
  // A held parameter is known: no variance, no covariance.
  for (long k = 1; k <= 3; ++k) {
    if (!m.held[k]) continue;
    for (long j = 1; j <= 3; ++j) {
      V(k, j) = 0;
      V(j, k) = 0;
    }
  }
  if (m.exponential) {
    m.se[1] = MV;
    for (long k = 2; k <= 3; ++k)
      m.se[k] = m.held[k] ? MV : se(k, V(k, k));
    m.var_b0 = V(2, 2);
    m.var_b1 = V(3, 3);
    m.cov_b0b1 = V(2, 3);
    m.var_p1 = m.cov_p1b0 = m.cov_p1b1 = 0;
    return;
  }
  for (long k = 1; k <= 3; ++k)
    m.se[k] = V(k, k) > 0 ? se(k, V(k, k)) : MV;
  m.var_b0 = host.Max(0, V(2, 2));
  m.var_b1 = host.Max(0, V(3, 3));
  m.cov_b0b1 = V(2, 3);
  m.var_p1 = host.Max(0, V(1, 1));
  m.cov_p1b0 = V(1, 2);
  m.cov_p1b1 = V(1, 3);
}

void CoefficientTable(const Model& m, Array<double>& regtable, Host& host) {
  double row[4][7];
  for (long k = 1; k <= 3; ++k) {
    const double se = m.se[k];
    double z = MV, p = MV, lower = MV, upper = MV;
    if (k > 1 && se != MV) {
      z = Div(m.P[k], se);
      p = 2 * host.NormSDist(-std::fabs(z));
    }
    if (!(m.exponential && k == 1) && se != MV) {
      lower = Add(m.P[k], -Mul(m.z, se));
      upper = Add(m.P[k], Mul(m.z, se));
    }
    const double cells[6] = {m.P[k], se, z, p, lower, upper};
    std::copy(cells, cells + 6, row[k] + 1);
  }
  regtable = Array<double>(1, 3, 1, 6);
  for (long k = 1; k <= 3; ++k)
    for (long c = 1; c <= 6; ++c)
      regtable(k, c) = row[k][c];
}

void PercentileTable(Host& host, const Model& m, Array<double>& Percent, Array<double>& predictT,
                     Array<double>& ptiletable) {
  if (!IsDimmedD(predictT)) return;
  const long nNew = predictT.UBound(1);
  const long nPct = Upper(Percent);
  ptiletable = Array<double>(1, TableRows(nPct, nNew), 1, 6);
  Array<double>& T = ptiletable;
  const double P1 = m.P[1];
  BeyondDouble beyond;
  for (long i = 1; i <= nNew; ++i) {
    const double s = predictT(i);
    const double x = m.X(s);
    if (m.d == LifeDist::None) continue;
    const double mu = m.Mu(x);
    for (long j = 1; j <= nPct; ++j) {
      const long r = (i - 1) * nPct + j;
      T(r, 1) = Percent(j);
      T(r, 2) = s;
      const double p = Percent(j) / 100;
      // The log-time families on y = ln t, where the percentile of a small
      // shape or a large scale is an ordinary number while t is far outside
      // the range of a double; g the gradient of y (or t) in (P1, b0, b1).
      double w = 0, y = 0, g1 = 0, g2 = 1, g3 = x;
      bool log_scale = true;
      switch (m.d) {
        case LifeDist::Weibull: {
          w = Log(-Log(1 - p));
          y = Add(mu, Div(w, P1));
          g1 = -Div(w, Mul(P1, P1));
          break;
        }
        case LifeDist::Exponential:
          y = Add(mu, Log(-Log(1 - p)));
          break;
        case LifeDist::Lognormal:
        case LifeDist::Loglogistic:
          w = m.d == LifeDist::Lognormal ? host.NormSInv(p) : Log(Div(p, 1 - p));
          y = Add(mu, Mul(P1, w));
          g1 = w;
          break;
        default:  // the families on t itself
          w = m.d == LifeDist::SmallestExtremeValue ? Log(-Log(1 - p))
              : m.d == LifeDist::Normal             ? host.NormSInv(p)
                                                    : Log(Div(p, 1 - p));
          y = Add(mu, Mul(P1, w));
          g1 = w;
          log_scale = false;
          break;
      }
      const double se = Sqrt(m.Variance(g1, g2, g3));
      if (log_scale) {
        // exp(y), exp(y) se(y), exp(y -/+ z se(y)).
        const double t = beyond.Exp(y);
        double tse = t * se;
        if (t == MV || !std::isfinite(tse)) tse = se > 0 ? beyond.Exp(y + std::log(se)) : 0;
        const double half = Mul(m.z, se);
        T(r, 3) = t;
        T(r, 4) = tse;
        T(r, 5) = beyond.Exp(y - half);
        T(r, 6) = beyond.Exp(y + half);
      } else {
        T(r, 3) = y;
        T(r, 4) = se;
        T(r, 5) = Add(y, -Mul(m.z, se));
        T(r, 6) = Add(y, Mul(m.z, se));
      }
    }
  }
  beyond.Warn("ptiletable");
}

void ProbabilityTable(Host& host, const Model& m, Array<double>& predictT, Array<double>& times,
                      Array<double>& timestable) {
  if (!IsDimmedD(predictT) || !IsDimmedD(times)) return;
  const long nNew = predictT.UBound(1);
  const long nT = times.UBound(1);
  timestable = Array<double>(1, TableRows(nNew, nT), 1, 5);
  Array<double>& T = timestable;
  const double P1 = m.P[1];
  // The survival function of the standardised value that carries the bounds.
  auto g = [&](double v) { return StandardSurvival(host, m.d, v); };
  for (long i = 1; i <= nNew; ++i) {
    const double s = predictT(i);
    const double x = m.X(s);
    if (m.d == LifeDist::None) continue;
    const double mu = m.Mu(x);
    for (long j = 1; j <= nT; ++j) {
      const long r = (i - 1) * nT + j;
      const double t = times(j);
      T(r, 1) = t;
      T(r, 2) = s;
      // The survival and its bounds from the standardised value u through
      // the log tails; ln t - mu rather than ln t - ln(exp(mu)), so that a
      // location beyond exp's range still gives its survival.
      // The gradient of u in (P1, b0, b1) is f (d1, 1, x): the location's
      // part kept as the stress itself, whose distance from the centre of
      // the rows the variance forms exactly (f x less f times the centre
      // cancels for a stress far from 0).
      double u = 0, d1 = 0, f = -1;
      switch (m.d) {
        case LifeDist::Weibull:
          u = Mul(P1, Log(t) - mu);
          f = -P1;
          d1 = -Div(Log(t) - mu, P1);
          break;
        case LifeDist::Exponential:
          u = Log(t) - mu;
          break;
        default: {
          const bool log_time = m.d == LifeDist::Lognormal || m.d == LifeDist::Loglogistic;
          const double y = log_time ? Log(t) : t;
          u = Div(Add(y, -mu), P1);
          f = -Div(1, P1);
          d1 = Div(Add(y, -mu), P1);
          break;
        }
      }
      const double R = g(u);
      T(r, 3) = R;
      const double se = Mul(std::fabs(f), Sqrt(m.Variance(d1, 1, x)));
      T(r, 4) = g(Add(u, -Mul(m.z, se)));
      T(r, 5) = g(Add(u, Mul(m.z, se)));
      if (T(r, 4) > T(r, 5)) std::swap(T(r, 4), T(r, 5));
    }
  }
}

void RelationPlot(Host& host, const Model& m, const Levels& lv, Array<double>& relpercent,
                  Array<double>& RelX, Array<double>& RelA, Array<double>& RelACIL,
                  Array<double>& RelACIU) {
  // The levels in ascending order (a sort, not exchanges: a continuous
  // stress has as many levels as rows).
  Array<double> sorted = lv.levels;
  std::sort(sorted.begin(), sorted.end());
  RelX = sorted;
  const long L = RelX.UBound(1);
  const long nRel = Upper(relpercent);
  if (nRel < 1) Raise(err::kSubscript);
  RelA = Array<double>(1, L, 1, nRel);
  RelACIL = RelA;
  RelACIU = RelA;
  const double P1 = m.P[1];
  BeyondDouble beyond;
  for (long j = 1; j <= nRel; ++j) {
    for (long i = 1; i <= L; ++i) {
      if (m.d == LifeDist::None) continue;
      const bool log_scale = LogScaleBand(m.d);
      // On the log scale the percentile's logarithm y: e^y may lie beyond
      // the range of a double (a small shape) while y and its bounds do not.
      double a = 0, y = 0, se = 0;
      bool have_y = false;
      if (m.rel != StressRelationship::None) {
        const double x = m.X(RelX(i));
        const double mu = m.Mu(x);
        const double p = relpercent(j) / 100;
        switch (m.d) {
          case LifeDist::Weibull:
          case LifeDist::Exponential:
            y = Add(mu, Div(Log(-Log(1 - p)), P1));
            break;
          case LifeDist::SmallestExtremeValue:
            a = Add(mu, Mul(P1, Log(-Log(1 - p))));
            break;
          case LifeDist::Normal:
            a = Add(mu, Mul(P1, host.NormSInv(p)));
            break;
          case LifeDist::Lognormal:
            y = Add(mu, Mul(P1, host.NormSInv(p)));
            break;
          case LifeDist::Logistic:
            a = Add(mu, Mul(P1, Log(Div(p, 1 - p))));
            break;
          default:
            y = Add(mu, Mul(P1, Log(Div(p, 1 - p))));
            break;
        }
        have_y = log_scale;
        if (have_y) a = beyond.Exp(y);
        RelA(i, j) = a;
        // The band of the location alone.
        se = m.cov ? Sqrt(m.Variance(0, 1, x))
                   : Sqrt(Finite(m.var_b0 + Mul(2 * x, m.cov_b0b1) + Mul(Mul(x, x), m.var_b1)));
      }
      const double k = Mul(m.z, se);
      if (log_scale) {
        RelACIL(i, j) = have_y ? beyond.Exp(y - k) : MV;
        RelACIU(i, j) = have_y ? beyond.Exp(y + k) : MV;
      } else {
        RelACIL(i, j) = Add(a, -k);
        RelACIU(i, j) = Add(a, k);
      }
    }
  }
  beyond.Warn("RelA, RelACIL and RelACIU");
}

}  // namespace alt
}  // namespace kovex
