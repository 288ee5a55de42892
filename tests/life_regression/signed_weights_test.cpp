// Life-data regression on current-status rows (tests/data/current_status.csv)
// whose row weights are 0 on every third row and -1 on every eleventh. The
// likelihood is then not concave and not bounded; the fit starts from the
// local maximum that Newton's method on the binary-response form reaches
// (signed_weights_ref.R) and confirms it in one attempt, and rows whose
// maximum lies at a shape of 0 or below, or that a predictor parts by their
// side, end in the message before any fit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "tests/life_regression/counted_fits.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

enum class Rows { kAsGiven, kTimesSwapped, kPartedByX1, kOverlapAboutX1 };

struct Outcome {
  int fits = 0;
  long long evaluations = 0;
  Array<double> regtable;
  std::vector<std::string> messages;
};

Outcome RunLdr(Rows kind) {
  const std::vector<std::vector<double>> rows = testing::ReadCsvRows("current_status.csv");
  const long n = static_cast<long>(rows.size());
  Array<double> SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 6);
  for (long i = 1; i <= n; ++i) {
    const std::vector<double>& row = rows[static_cast<size_t>(i - 1)];
    const double t = kind == Rows::kTimesSwapped ? 1010 - row[0] : row[0];
    const double noise = kind == Rows::kOverlapAboutX1 ? 0.05 * std::sin(37.0 * i) : 0;
    const bool failed = kind >= Rows::kPartedByX1 ? row[2] + noise > 0 : row[1] == 1;
    SA(i) = failed ? MV : t;
    EA(i) = failed ? t : MV;
    FA(i) = 1;
    XA(i, 1) = i % 11 == 0 ? -1 : (i % 3 == 0 ? 0 : 1);
    XA(i, 2) = 1;
    for (long j = 3; j <= 6; ++j)
      XA(i, j) = row[static_cast<size_t>(j - 1)];
  }
  Array<std::string> XALabel = Array<std::string>::Of({"w", "1", "x1", "x2", "x3", "x4"});
  Array<double> Percent, times, XAnew, hold = Array<double>::Of({MV, MV});
  Array<double> ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS;
  Array<std::string> labels;
  Outcome out;
  CountedFits rel;
  ClearMessages();
  rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, "Weibull", "Median rank", "Maximum likelihood",
                Percent, times, XAnew, hold, out.regtable, labels, ptiletable, timestable, SRes,
                CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
  out.fits = rel.regression_fits;
  out.evaluations = rel.regression_evaluations;
  out.messages = Messages();
  ClearMessages();
  return out;
}

// The previous build found it from its own start as well. Started at it, a
// first trial step of the whole unit of the internal coordinates landed on
// the rising ground beyond it and every attempt ran off. The derivatives in
// closed form confirm the start, and the fit takes it without the
// minimiser, whose differenced gradients spent some fifty evaluations
// staying about it.
TEST(SignedWeights, CurrentStatusFitsAtTheLocalMaximumInOneAttempt) {
  const double p[] = {0.06753868003, 5.212578916, -4.897953924,
                      1.936097677,   1.203610541, -4.166629625};
  const double se[] = {0.034702893, 1.1961773, 2.5478102, 1.5605092, 1.2538845, 2.3177238};
  Outcome o = RunLdr(Rows::kAsGiven);
  EXPECT_EQ(o.fits, 1);
  EXPECT_LE(o.evaluations, 3);
  EXPECT_EQ(o.messages, std::vector<std::string>{});
  ASSERT_TRUE(o.regtable.IsDimmed());
  for (long k = 1; k <= 6; ++k) {
    EXPECT_NEAR(o.regtable(k, 1), p[k - 1], 1e-6 * se[k - 1]) << "row " << k;
    EXPECT_NEAR(o.regtable(k, 2), se[k - 1], 5e-4 * se[k - 1]) << "row " << k;
  }
}

// The times swapped: the binary form's maximum has the shape -0.0675, so the
// likelihood rises as the shape falls to 0. Parted by x1, or by x1 up to a
// noise that leaves a few rows on the other side: the ascent runs off, along
// the plane or to a log-likelihood without bound. The previous build gave
// the message after ten attempts (with -1 on every 23rd row it reported a
// point on the ridge of the swapped rows, shape 1.5e-7, as the fit).
TEST(SignedWeights, NoEstimateEndsBeforeAnyFit) {
  for (Rows kind : {Rows::kTimesSwapped, Rows::kPartedByX1, Rows::kOverlapAboutX1}) {
    Outcome o = RunLdr(kind);
    const int c = static_cast<int>(kind);
    EXPECT_EQ(o.fits, 0) << c;
    EXPECT_FALSE(o.regtable.IsDimmed()) << c;
    EXPECT_EQ(o.messages, std::vector<std::string>{"Cannot Find solution"}) << c;
  }
}

}  // namespace
}  // namespace kovex
