#include "lifedata_engine/counts.h"

#include <cmath>

#include "foundation/error.h"
#include "foundation/level_index.h"

namespace kovex {

void CheckCounts(const Array<double>& counts) {
  if (!counts.IsDimmed()) return;
  constexpr double kLimit = 9007199254740992.0;  // 2^53: beyond it counts lose units
  for (double c : counts)
    if (!(std::isfinite(c) && c >= 0 && c < kLimit)) Raise(err::kInvalidArgument);
}

void RequireLifeRows(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA) {
  if (!SA.IsDimmed()) return;
  RequireRows(EA, SA.UBound());
  RequireRows(FA, SA.UBound());
}

void CheckWeights(const Array<double>& weights) {
  if (!weights.IsDimmed()) return;
  for (double w : weights)
    if (!std::isfinite(w)) Raise(err::kInvalidArgument);
}

}  // namespace kovex
