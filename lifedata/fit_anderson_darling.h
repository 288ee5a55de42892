// The Anderson-Darling statistic of a fitted life distribution on the
// plotting points of its rows: cell 9 of the fit summary (CalPara), which the
// accelerated-life and regression analyses read for their levels and their
// residual sets.
#pragma once

#include "foundation/array.h"
#include "foundation/host.h"
#include "lifedata/life_distribution.h"

namespace kovex {

// The end of the last segment of the integral, in place of 1.
inline constexpr double kAndersonDarlingEnd = 0.999999999999;

// m times the integral of (F^(u) - u)^2 / (u (1 - u)) over the fitted
// probability scale cut at the fitted F of each plotting point (times t,
// empirical positions F, in plotting order) up to kAndersonDarlingEnd, each
// segment in closed form as three groups of logarithms; a group with the
// logarithm of a number that is not positive adds nothing. A point without a
// time (MissingValue: a left-censored row where the points stand at their
// starts) is left out, and m counts the points that remain.
//
// Where every fitted F lies inside (0, kAndersonDarlingEnd) the groups are
// formed from F as it stands. A point whose F reaches the end, or rounds to 1
// or to 0 while its tail is still a double (an outlier many scales out),
// would have its segments run backwards or be dropped; there the same
// integral is formed from the log tails at the standardised value (ln F from
// the lower tail, ln(1 - F) from the survival function), so that a farther
// outlier always scores higher.
//
// The statistic stays as it was (MissingValue) where no point has a time,
// for a family outside the seven names, and where it lies beyond a double (a
// point whose survival is 0 to all a double holds). Never raises.
void FitAndersonDarling(Host& host, LifeDist d, const Array<double>& t, const Array<double>& F,
                        double para1, double para2, double& statistic);

}  // namespace kovex
