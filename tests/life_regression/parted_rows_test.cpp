// Life-data regression on current-status rows whose failures one predictor
// parts (every unit with x1 above 0 found failed, every other one running,
// at inspections 10 and 1000 that barely matter): x1's coefficient grows
// without bound, so there is no estimate. The call gives its one message
// before any fit, the pooled start fit included: on such rows the pooled
// rows are nearly time-free, and their fit crept for tens of thousands of
// evaluations towards a shape near 0 (37 s at 5x10^4 rows, bench/ldr_bench.cpp)
// or gave up with a message of its own beside the call's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

// Counts every fit attempt, the pooled start fit's among them.
class EveryFit : public yReliability {
 public:
  int fits = 0;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    ++fits;
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
  }
};

// n rows, inspected at 10 (odd rows) and 1000 (even rows); eight predictors
// in (-1, 1) from fractional parts of i sqrt(p); x1 moved up by `late` on the
// rows inspected at 1000, so that more of them are found failed (the pooled
// rows then have a maximum of their own at a small shape); failed where x1
// lies above 0.
void PartedRows(long n, double late, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                Array<double>& XA) {
  const double p[8] = {2, 3, 5, 7, 11, 13, 17, 19};
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  XA.ReDim(1, n, 1, 10);
  for (long i = 1; i <= n; ++i) {
    const double t = i % 2 ? 10 : 1000;
    XA(i, 1) = XA(i, 2) = FA(i) = 1;
    for (long j = 0; j < 8; ++j) {
      const double v = static_cast<double>(i) * std::sqrt(p[j]);
      XA(i, j + 3) = 2 * (v - std::floor(v)) - 1;
    }
    if (t == 1000) XA(i, 3) += late;
    const bool failed = XA(i, 3) > 0;
    SA(i) = failed ? MV : t;
    EA(i) = failed ? t : MV;
  }
}

TEST(PartedRows, OneMessageAndNoFit) {
  EchoMessages(false);
  for (long n : {200L, 2000L, 20000L}) {
    for (double late : {0.0, 0.02, 0.2}) {
      SCOPED_TRACE(n);
      SCOPED_TRACE(late);
      Array<double> SA, EA, FA, XA;
      PartedRows(n, late, SA, EA, FA, XA);
      Array<std::string> XALabel(1, 10);
      for (long j = 1; j <= 10; ++j)
        XALabel(j) = "x" + std::to_string(j);
      Array<double> Percent = Array<double>::Of({10, 50}), times = Array<double>::Of({100});
      Array<double> XAnew(1, 1, 1, 8), hold = Array<double>::Of({MV, MV});
      Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc,
          LRCS;
      Array<std::string> labels;
      EveryFit rel;
      ClearMessages();
      rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, "Weibull", "Median rank", "Maximum likelihood",
                    Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                    CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
      EXPECT_EQ(rel.fits, 0);
      EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot Find solution"});
      EXPECT_FALSE(regtable.IsDimmed());
      EXPECT_FALSE(SRes.IsDimmed());
    }
  }
  ClearMessages();
}

}  // namespace
}  // namespace kovex
