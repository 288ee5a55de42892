// The location of a fitted regression or accelerated-life model at a
// setting, from the centre of its rows.
#include "lifedata_engine/centred_location.h"

#include <cmath>

#include "foundation/arith.h"

namespace kovex {

std::shared_ptr<const CentredLocation> CentredLocation::Of(const InternalInformation& info) {
  const FitCoordinates& fc = info.coords;
  const long n = fc.n;
  if (!fc.Active() || fc.k < 1 || !info.phi.IsDimmed() || info.phi.Rank() != 1 ||
      info.phi.LBound(1) != 1 || info.phi.UBound(1) != n || !info.P.IsDimmed() ||
      info.P.Rank() != 1 || info.P.LBound(1) != 1 || info.P.UBound(1) != n)
    return nullptr;
  // A location parameter held (its predictor left uncentred) or returned
  // without its sign is read as the caller's.
  auto as_fitted = [&](long j) {
    for (long h : fc.held)
      if (h == j) return false;
    return static_cast<size_t>(j) >= info.sign.size() || info.sign[static_cast<size_t>(j)] > 0;
  };
  if (!as_fitted(fc.k)) return nullptr;
  auto out = std::make_shared<CentredLocation>();
  // theta(k) is the location at the centre on the rows' time scale.
  const Array<double> theta = fc.RowParameters(info.phi);
  out->centre_ = theta(fc.k) * fc.u + fc.y0;
  if (!std::isfinite(out->centre_)) return nullptr;
  out->k_ = fc.k;
  out->v_ = fc.v;
  out->free_ = fc.free;
  out->mean_ = fc.mean;
  for (long j : fc.free) {
    if (!as_fitted(j)) return nullptr;
    out->slope_.push_back(info.P(j));
  }
  return out;
}

double CentredLocation::At(const std::vector<double>& x) const {
  // With share = x(k) / v (1 for a setting whose constant is the rows'),
  // x(k) P(k) + b'x = share (v P(k) + b'mean) + b'(x - share mean).
  const double share = Div(x[static_cast<size_t>(k_)], v_);
  double mu = Mul(share, centre_);
  for (size_t q = 0; q < free_.size(); ++q) {
    const double from_centre = Add(x[static_cast<size_t>(free_[q])], -Mul(share, mean_[q]));
    mu = Add(mu, Mul(slope_[q], from_centre));
  }
  return mu;
}

}  // namespace kovex
