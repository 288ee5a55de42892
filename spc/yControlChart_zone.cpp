// The zone chart: a frame that cuts the rows into phases and one builder per
// phase.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/level_index.h"
#include "foundation/option_text.h"
#include "foundation/text.h"
#include "spc/chart_limits.h"
#include "spc/chart_points.h"
#include "spc/sigma_estimators.h"
#include "spc/subgroups.h"
#include "spc/yControlChart.h"

namespace kovex {

// Turns each subgroup mean into a signed zone position from ±0.5 to ±3.5 and keeps a running
// score. The lines are written at 0, -1 and +1, so every phase shares one standardised scale.
void yControlChart::BuildZoneChart(Rows data, Text SigmaType, double w, bool ResetScore,
                                   double Zone1, double Zone2, double Zone3, double Zone4,
                                   Text HistMean, Text HistSD, D& positions, D& cumulative,
                                   D& centre, D& lower, D& upper) {
  const SubgroupSummary s = data.Subgroups();
  // SigmaType holds two estimator names joined by '>': item 0 is for the moving range of single
  // values and item 1 is for within-subgroup spread, as in "Average Moving Range>Pooled Std Dev".
  const std::vector<std::string> est = SplitText(SigmaType, '>');
  const long k = s.Count();

  double sigma = 0.0;
  if (Given(HistSD)) {
    sigma = TextToNumber(HistSD);
  } else if (s.AnyReplicated()) {
    sigma = WithinSigma(SplitItem(est, 1), s, kPooled | kSbar | kRbar);
  } else {
    sigma = MovingRangeSigma(SplitItem(est, 0), data, w);
  }
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();

  D pos(1, k), cum(1, k), cl(1, k), lo(1, k), hi(1, k);
  for (long i = 1; i <= k; ++i) {
    cl(i) = 0;
    lo(i) = -1;
    hi(i) = 1;
  }
  if (sigma == MissingValue) {
    // No sigma, no zones: the phase plots nothing and scores nothing.
    pos.Fill(MissingValue);
    cum.Fill(MissingValue);
  } else {
    // Zone weights are used as magnitudes, and the zone 4 weight also serves as the signal
    // threshold.
    const double score[4] = {std::fabs(Zone1), std::fabs(Zone2), std::fabs(Zone3),
                             std::fabs(Zone4)};
    const double signal = score[3];
    for (long i = 1; i <= k; ++i) {
      const size_t g = static_cast<size_t>(i - 1);
      const double x = s.mean[g];
      const double se = Div(sigma, std::sqrt(s.n[g]));
      // A mean on a boundary belongs to the inner zone; a mean equal to the
      // centre counts as below it.
      int zone = 4;
      // The loop runs from outer to inner, so the innermost bound that holds the mean wins. With c
      // 10, se 2 and x 13, zone 1 (12) fails and the mean settles in zone 2, position 1.5. A mean
      // past c + 3·se stays in zone 4.
      if (x > c) {
        for (int z = 3; z >= 1; --z)
          if (x <= Finite(c + Mul(z, se))) zone = z;
      } else {
        for (int z = 3; z >= 1; --z)
          if (x >= Finite(c - Mul(z, se))) zone = z;
      }
      pos(i) = x > c ? zone - 0.5 : -(zone - 0.5);
      const double own = score[zone - 1];
      if (i == 1) {
        cum(i) = own;
        continue;
      }
      const double prev = s.mean[g - 1];
      // A cross needs strictly opposite sides, so a mean exactly on the centre neither resets the
      // score itself nor lets the next mean reset it.
      const bool crossed = (prev > c && x < c) || (prev < c && x > c);
      // With weights 1, 2, 4, 8, three means on one side in zones 1, 2, 2 score 1, 3, 5. With
      // ResetScore, a score that reached 8 restarts at the next mean.
      if (crossed || (ResetScore && cum(i - 1) >= signal))
        cum(i) = own;
      else
        cum(i) = Add(own, cum(i - 1));
    }
  }
  positions = std::move(pos);
  cumulative = std::move(cum);
  centre = std::move(cl);
  lower = std::move(lo);
  upper = std::move(hi);
}

void yControlChart::ZoneChartOutput(
    Array<double>& dy, Array<std::string>& dx, Array<std::string>& dp, std::string SigmaType,
    std::string MRLength, bool ResetScore, double Zone1, double Zone2, double Zone3, double Zone4,
    std::string HistMean, std::string HistSD, std::string LimitPos, Array<double>& DataX,
    Array<double>& DataY, Array<double>& DataYFailed, Array<double>& CCL, Array<double>& LCL,
    Array<double>& UCL, Array<double>& CumZoneScore, Array<double>& PhaseX, Array<double>& PhaseY) {
  const long n = dy.UBound();
  RequireColumnRows(dy, n);
  RequireColumnRows(dx, n);
  RequireColumnRows(dp, n);
  WarnLabelsApartByBlanks(
      {{"dx", NeighboursApartByBlanks(dx, n)}, {"dp", NeighboursApartByBlanks(dp, n)}});
  // The sigma type is checked only when no historical SD is given, because a given SD leaves it
  // unused.
  if (Trim(HistSD).empty())
    FellBack({{"Average Moving Range>Pooled Std Dev", "Average Moving Range>Sbar",
               "Average Moving Range>Rbar", "Median Moving Range>Pooled Std Dev",
               "Median Moving Range>Sbar", "Median Moving Range>Rbar", "Average Moving Range",
               "Median Moving Range"},
              TextMatch::NoCase},
             "SigmaType", SigmaType, "sigma is 0, so every point lands in zone 4");

  std::vector<double> y, score;
  std::vector<long> ends;
  // phases holds the start of each run of equal phase labels followed by a final end. Each
  // adjacent pair bounds one phase, so the loop stops one entry short.
  const std::vector<long> phases = LabelRuns(dp, n);
  for (size_t ph = 0; ph + 1 < phases.size(); ++ph) {
    const long first = phases[ph], end = phases[ph + 1];
    // The span is parsed again for every phase from the trimmed text.
    const double w = TextToNumber(Trim(MRLength));
    const PhaseRows data{&dy(first), &dx(first), end - first};
    D pos, cum, cl, lo, hi;
    // Blanks alone in a historical text are given, and fail as no number.
    NamingBlankNumbers({{"HistMean", HistMean}, {"HistSD", HistSD}}, [&] {
      BuildZoneChart(data, SigmaType, w, ResetScore, Zone1, Zone2, Zone3, Zone4, HistMean, HistSD,
                     pos, cum, cl, lo, hi);
    });
    // Phases are appended in order, and ends records the running point count at each phase end for
    // the dividers.
    y.insert(y.end(), pos.begin(), pos.end());
    score.insert(score.end(), cum.begin(), cum.end());
    ends.push_back(static_cast<long>(y.size()));
  }

  WritePhaseDividers(ends, -4.0, 4.0, PhaseX, PhaseY);

  // Every builder draws its lines at 0, -1 and +1 on the standardised scale.
  const long N = static_cast<long>(y.size());
  const std::vector<double> k = SigmaMultiples(LimitPos);
  LimitBound none("");
  D centre, lower, upper;
  // One set of limit tables covers all N points, using the sigma multiples chosen by LimitPos.
  WriteLimitTables(N, 0.0, -1.0, 1.0, k, none, none, centre, lower, upper);
  D x(1, N), failed(1, N);
  const double signal = std::fabs(Zone4);
  for (long p = 1; p <= N; ++p) {
    x(p) = static_cast<double>(p);
    const double cum = score[static_cast<size_t>(p - 1)];
    // A point is flagged when its cumulative score reaches the zone 4 weight. Phases without a
    // sigma have MissingValue scores and are never flagged.
    failed(p) = cum != MissingValue && cum >= signal ? y[static_cast<size_t>(p - 1)] : MissingValue;
  }
  DataYFailed = std::move(failed);
  UCL = std::move(upper);
  LCL = std::move(lower);
  CCL = std::move(centre);
  DataX = std::move(x);
  DataY = D::From(std::move(y));
  CumZoneScore = D::From(std::move(score));
}

}  // namespace kovex
