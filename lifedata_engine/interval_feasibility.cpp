// The revised simplex of interval_feasibility.h. Each column is scaled to a
// largest magnitude of 1 and the bounds to a largest finite magnitude of 1,
// so the simplex's own tolerances are absolute.
#include "lifedata_engine/interval_feasibility.h"

#include <algorithm>
#include <cmath>

namespace kovex {

namespace {

// A reduced cost above this improves the objective.
constexpr double kPrice = 1e-11;
// Pivot elements smaller than this are not used.
constexpr double kPivot = 1e-9;
// Phase 1 ends feasible when the artificial variables sum to at most this.
constexpr double kArtificial = 1e-9;
// Pivots between two fresh inversions of the basis.
constexpr int kRefresh = 25;

class Simplex {
 public:
  Simplex(const IntervalRows& r, double bound_scale) : r_(r) {
    p_ = r.X->size();
    m_ = p_ + 1;
    n_ = r.lo->size();
    rows_ = n_ + (r.extra.empty() ? 0 : 1);
    scale_.assign(p_, 0.0);
    for (size_t k = 0; k < p_; ++k) {
      double s = 0;
      for (size_t i = 0; i < n_; ++i)
        s = std::max(s, std::fabs((*r.X)[k][i]));
      if (!r.extra.empty()) s = std::max(s, std::fabs(r.extra[k]));
      scale_[k] = s > 0 ? 1 / s : 1;
    }
    inv_bound_ = 1 / bound_scale;
    binv_.assign(m_ * m_, 0.0);
    for (size_t k = 0; k < m_; ++k) {
      binv_[k * m_ + k] = 1;
      basis_.push_back(Artificial(k));
    }
    xb_.assign(m_, 0.0);
    xb_[p_] = 1;
  }

  Feasibility Solve(double tolerance, int most_pivots) {
    // Phase 1: drive the artificial variables to 0.
    for (;;) {
      const long j = Entering(true);
      if (j < 0) break;
      if (--most_pivots < 0 || !Pivot(j)) return Feasibility::kUndecided;
    }
    double artificial = 0;
    for (size_t k = 0; k < m_; ++k)
      if (basis_[k] >= Artificial(0)) artificial += xb_[k];
    // No multipliers: the largest violation is unbounded below, along the
    // direction the phase-1 prices give.
    if (artificial > kArtificial) return Certified(tolerance, true);
    if (!DriveOutArtificials()) return Feasibility::kUndecided;
    // Phase 2: the largest least violation.
    for (;;) {
      if (Objective() > tolerance * inv_bound_) return Feasibility::kInfeasible;
      const long j = Entering(false);
      if (j < 0) return Certified(tolerance, false);
      if (--most_pivots < 0 || !Pivot(j)) return Feasibility::kUndecided;
    }
  }

 private:
  // The prices of the final basis are the coefficients b (scaled) at the
  // least largest violation, or with `ray` a direction that lowers it
  // without bound; a "feasible" answer stands only when some b taken from
  // them meets every row to within the tolerance (and the rounding of x'b).
  Feasibility Certified(double tolerance, bool ray) const {
    const std::vector<double> pi = Prices(ray);
    double step = 1;
    if (ray) {
      // From b = 0, far enough along the direction to remove the largest
      // violation there (the direction lowers it by -pi[p] per unit).
      if (!(pi[p_] < 0)) return Feasibility::kUndecided;
      double worst = 0;
      for (size_t i = 0; i < rows_; ++i)
        worst = std::max({worst, Lo(i), -Hi(i)});
      step = 2 * (worst + 1) / -pi[p_];
    }
    const double tol = tolerance * inv_bound_;
    for (size_t i = 0; i < rows_; ++i) {
      double v = 0, size = 0;
      for (size_t k = 0; k < p_; ++k) {
        const double term = X(i, k) * pi[k] * step;
        v += term;
        size = std::max(size, std::fabs(term));
      }
      const double slack = tol + 2 * kPrice + 1e-12 * size;
      if (!std::isfinite(v) || v < Lo(i) - slack || v > Hi(i) + slack)
        return Feasibility::kUndecided;
    }
    return Feasibility::kFeasible;
  }

  long Artificial(size_t k) const { return static_cast<long>(2 * rows_ + k); }

  double X(size_t i, size_t k) const {
    return (i < n_ ? (*r_.X)[k][i] : r_.extra[k]) * scale_[k];
  }
  double Lo(size_t i) const { return (i < n_ ? (*r_.lo)[i] : r_.extra_lo) * inv_bound_; }
  double Hi(size_t i) const { return (i < n_ ? (*r_.hi)[i] : r_.extra_hi) * inv_bound_; }

  // Column j: (s x(i), 1) with s = 1 for the lower bound (j = 2i), -1 for
  // the upper (j = 2i + 1); an artificial column is a unit vector.
  void Column(long j, std::vector<double>& a) const {
    a.assign(m_, 0.0);
    if (j >= Artificial(0)) {
      a[static_cast<size_t>(j - Artificial(0))] = 1;
      return;
    }
    const size_t i = static_cast<size_t>(j / 2);
    const double s = j % 2 == 0 ? 1 : -1;
    for (size_t k = 0; k < p_; ++k)
      a[k] = s * X(i, k);
    a[p_] = 1;
  }
  double Cost(long j, bool phase1) const {
    if (j >= Artificial(0)) return phase1 ? -1 : 0;
    if (phase1) return 0;
    const size_t i = static_cast<size_t>(j / 2);
    return j % 2 == 0 ? Lo(i) : -Hi(i);
  }
  bool Basic(long j) const { return std::find(basis_.begin(), basis_.end(), j) != basis_.end(); }

  double Objective() const {
    double v = 0;
    for (size_t k = 0; k < m_; ++k)
      v += Cost(basis_[k], false) * xb_[k];
    return v;
  }

  // The simplex multipliers c_B' B^-1 of the phase's costs.
  std::vector<double> Prices(bool phase1) const {
    std::vector<double> pi(m_, 0.0);
    for (size_t k = 0; k < m_; ++k) {
      const double c = Cost(basis_[k], phase1);
      if (c == 0) continue;
      for (size_t l = 0; l < m_; ++l)
        pi[l] += c * binv_[k * m_ + l];
    }
    return pi;
  }

  // Bland's rule: the first column whose reduced cost is positive, or -1.
  long Entering(bool phase1) const {
    const std::vector<double> pi = Prices(phase1);
    for (size_t i = 0; i < rows_; ++i) {
      double z = 0;
      for (size_t k = 0; k < p_; ++k)
        z += pi[k] * X(i, k);
      for (int s = 0; s < 2; ++s) {
        const double bound = s == 0 ? Lo(i) : Hi(i);
        if (!std::isfinite(bound)) continue;
        const long j = static_cast<long>(2 * i) + s;
        const double reduced = Cost(j, phase1) - ((s == 0 ? z : -z) + pi[p_]);
        if (reduced > kPrice && !Basic(j)) return j;
      }
    }
    return -1;
  }

  void Direction(long j, std::vector<double>& u) const {
    std::vector<double> a;
    Column(j, a);
    u.assign(m_, 0.0);
    for (size_t k = 0; k < m_; ++k)
      for (size_t l = 0; l < m_; ++l)
        u[k] += binv_[k * m_ + l] * a[l];
  }

  void PivotOn(long j, size_t r, const std::vector<double>& u) {
    const double theta = xb_[r] / u[r];
    for (size_t k = 0; k < m_; ++k)
      if (k != r) xb_[k] = std::max(0.0, xb_[k] - theta * u[k]);
    xb_[r] = theta;
    for (size_t l = 0; l < m_; ++l)
      binv_[r * m_ + l] /= u[r];
    for (size_t k = 0; k < m_; ++k) {
      if (k == r || u[k] == 0) continue;
      for (size_t l = 0; l < m_; ++l)
        binv_[k * m_ + l] -= u[k] * binv_[r * m_ + l];
    }
    basis_[r] = j;
  }

  // Column j enters; the ratio test (ties to the lowest basic column) picks
  // the row it leaves. False when no row limits it.
  bool Pivot(long j) {
    std::vector<double> u;
    Direction(j, u);
    long r = -1;
    double best = 0;
    for (size_t k = 0; k < m_; ++k) {
      if (u[k] <= kPivot) continue;
      const double ratio = xb_[k] / u[k];
      if (r < 0 || ratio < best ||
          (ratio == best && basis_[k] < basis_[static_cast<size_t>(r)])) {
        r = static_cast<long>(k);
        best = ratio;
      }
    }
    if (r < 0) return false;
    PivotOn(j, static_cast<size_t>(r), u);
    if (++pivots_ % kRefresh == 0) return Refresh();
    return true;
  }

  // Replaces every artificial variable left in the basis (at 0) by a real
  // column with a usable element in its row; a row no real column reaches
  // is redundant and keeps its artificial, which then stays at 0.
  bool DriveOutArtificials() {
    std::vector<double> u;
    for (size_t k = 0; k < m_; ++k) {
      if (basis_[k] < Artificial(0)) continue;
      bool replaced = false;
      for (size_t i = 0; i < rows_ && !replaced; ++i)
        for (int s = 0; s < 2 && !replaced; ++s) {
          const long j = static_cast<long>(2 * i) + s;
          if (!std::isfinite(s == 0 ? Lo(i) : Hi(i)) || Basic(j)) continue;
          Direction(j, u);
          if (std::fabs(u[k]) <= 1e-7) continue;
          xb_[k] = 0;
          PivotOn(j, k, u);
          replaced = true;
        }
    }
    return Refresh();
  }

  // Inverts the basis afresh (Gauss-Jordan, partial pivoting) and recomputes
  // the basic solution. False when the basis is singular.
  bool Refresh() {
    std::vector<double> B(m_ * m_), a;
    for (size_t k = 0; k < m_; ++k) {
      Column(basis_[k], a);
      for (size_t l = 0; l < m_; ++l)
        B[l * m_ + k] = a[l];
    }
    std::vector<double> inv(m_ * m_, 0.0);
    for (size_t k = 0; k < m_; ++k)
      inv[k * m_ + k] = 1;
    for (size_t c = 0; c < m_; ++c) {
      size_t piv = c;
      for (size_t k = c + 1; k < m_; ++k)
        if (std::fabs(B[k * m_ + c]) > std::fabs(B[piv * m_ + c])) piv = k;
      if (!(std::fabs(B[piv * m_ + c]) > 1e-12)) return false;
      for (size_t l = 0; l < m_; ++l) {
        std::swap(B[c * m_ + l], B[piv * m_ + l]);
        std::swap(inv[c * m_ + l], inv[piv * m_ + l]);
      }
      const double d = B[c * m_ + c];
      for (size_t l = 0; l < m_; ++l) {
        B[c * m_ + l] /= d;
        inv[c * m_ + l] /= d;
      }
      for (size_t k = 0; k < m_; ++k) {
        if (k == c || B[k * m_ + c] == 0) continue;
        const double f = B[k * m_ + c];
        for (size_t l = 0; l < m_; ++l) {
          B[k * m_ + l] -= f * B[c * m_ + l];
          inv[k * m_ + l] -= f * inv[c * m_ + l];
        }
      }
    }
    binv_ = inv;
    for (size_t k = 0; k < m_; ++k)
      xb_[k] = std::max(0.0, binv_[k * m_ + p_]);  // B^-1 times (0, .., 0, 1)
    return true;
  }

  const IntervalRows& r_;
  size_t p_ = 0, m_ = 0, n_ = 0, rows_ = 0;
  std::vector<double> scale_, binv_, xb_;
  std::vector<long> basis_;
  double inv_bound_ = 1;
  long pivots_ = 0;
};

}  // namespace

Feasibility IntervalFeasible(const IntervalRows& rows, double tolerance) {
  double bound = 0;
  auto take = [&](double v) {
    if (std::isfinite(v)) bound = std::max(bound, std::fabs(v));
  };
  for (size_t i = 0; i < rows.lo->size(); ++i) {
    take((*rows.lo)[i]);
    take((*rows.hi)[i]);
  }
  if (!rows.extra.empty()) {
    take(rows.extra_lo);
    take(rows.extra_hi);
  }
  Simplex s(rows, bound > 0 ? bound : 1);
  const int most_pivots = 100 * static_cast<int>(rows.X->size() + 1) + 100;
  return s.Solve(tolerance, most_pivots);
}

}  // namespace kovex
