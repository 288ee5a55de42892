// Life-data regression on near-separated rows (near_separated_ref.R): exact
// rows whose ln t lie on a plane in eight predictors, running rows at or
// below it, and one running row just above it. The estimate exists only
// through that row, so the likelihood is nearly flat along the plane's tilt
// towards it and the shape is in the hundreds. LDROutput fits once, at the
// maximum (survreg's and a direct maximisation's), and writes every table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

class RecordedFits : public yReliability {
 public:
  int regression_fits = 0;
  double loglik = 0;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
    if (dist.rfind("LDR", 0) == 0) {
      ++regression_fits;
      loglik = MLO(1);
    }
  }
};

double Frac(double v) {
  return v - std::floor(v);
}

struct NearSeparatedDesign {
  double s;  // the predictors' unit (the slopes divided by it)
  double c;  // the exact rows' spread in the predictors, a share of the others'
  double g, w;  // the running rows lie g to g + w below the plane
};

// The rows of near_separated_ref.R: 2000 rows, the first 200 exact on the
// plane, the last one running 0.01 above it, the others running below it.
void NearSeparatedRows(const NearSeparatedDesign& design, Array<double>& SA, Array<double>& EA,
                       Array<double>& FA, Array<double>& XA) {
  const long n = 2000, ne = 200;
  const double delta = 0.01;
  const double b[8] = {0.3, -0.2, 0.1, 0.25, -0.15, 0.05, 0.2, -0.1};
  const double p[8] = {2, 3, 5, 7, 11, 13, 17, 19};
  SA = Array<double>(1, n);
  EA = Array<double>(1, n);
  FA = Array<double>(1, n);
  XA = Array<double>(1, n, 1, 10);
  for (long i = 1; i <= n; ++i) {
    const double di = static_cast<double>(i);
    XA(i, 1) = XA(i, 2) = FA(i) = 1;
    double lp = 5;
    for (int j = 0; j < 8; ++j) {
      const double x = (2 * Frac(di * std::sqrt(p[j])) - 1) * (i <= ne ? design.c : 1);
      XA(i, j + 3) = x * design.s;
      lp += b[j] * x;
    }
    const double below = i == n ? -delta : design.g + design.w * Frac(di * std::sqrt(23.0));
    SA(i) = i <= ne ? std::exp(lp) : std::exp(lp - below);
    EA(i) = i <= ne ? SA(i) : MV;
  }
}

struct NearSeparatedCase {
  const char* name;
  NearSeparatedDesign design;
  double loglik;  // on ln t, as the fit reports it
  double P[10];   // shape, intercept, x1..x8
  double SE[10];
  double se_tolerance;  // relative: the fit's matrix is differenced
};

const NearSeparatedCase kCases[] = {
    {"spread exact rows, slopes in the hundreds",
     {1e-3, 1, 0, 0.5},
     986.6935700686,
     {572.422389876, 5.00071259307, 299.826487246, -200.852538148, 99.0547304004, 249.716112381,
      -150.591976004, 49.2212877919, 199.365635762, -99.3936493098},
     {25.2486, 0.000131326, 0.239075, 0.227833, 0.226751, 0.239251, 0.237891, 0.227729, 0.242523,
      0.234906},
     1e-2},
    // The slopes are fixed by the running rows alone: a fit once stopped
    // 6.4 below the maximum here (shape 2.4E4), with no message.
    {"gathered exact rows",
     {1, 0.01, 0.02, 2},
     1751.5038359799,
     {29167.1016973, 5.00001739918, 0.299231281919, -0.202533958333, 0.0968556643414,
      0.24927942362, -0.151879611786, 0.0473132873892, 0.197837135521, -0.097897122151},
     {1535.18, 2.57227e-06, 0.000436777, 0.000418391, 0.000384565, 0.000421609, 0.000426725,
      0.00041434, 0.000438767, 0.000413524},
     // a shape of 2.9E4 leaves the differenced slopes' curvature 4 % off
     5e-2},
};

TEST(NearSeparated, RegressionFitsOnceAtTheMaximum) {
  for (const NearSeparatedCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Array<double> SA, EA, FA, XA;
    NearSeparatedRows(c.design, SA, EA, FA, XA);
    Array<std::string> XALabel(1, 10);
    Array<double> Percent = Array<double>::Of({10, 50}), times = Array<double>::Of({150});
    Array<double> XAnew(1, 2, 1, 8), hold = Array<double>::Of({MV, MV});
    Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc,
        LRCS;
    Array<std::string> labels;
    RecordedFits rel;
    EchoMessages(false);
    ClearMessages();
    rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, "Weibull", "Median rank", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                  CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
    EXPECT_EQ(rel.regression_fits, 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(MethodWarnings().empty());
    EXPECT_NEAR(rel.loglik, c.loglik, 1e-6);
    ASSERT_EQ(regtable.UBound(1), 10);
    for (long k = 1; k <= 10; ++k) {
      const size_t i = static_cast<size_t>(k - 1);
      EXPECT_NEAR(regtable(k, 1), c.P[i], 1e-3 * c.SE[i]) << "row " << k;
      EXPECT_NEAR(regtable(k, 2), c.SE[i], c.se_tolerance * c.SE[i]) << "row " << k;
    }
    EXPECT_EQ(ptiletable.UBound(1), 4);
    EXPECT_EQ(timestable.UBound(1), 2);
    EXPECT_EQ(SRes.UBound(1), 13);
    EXPECT_EQ(CSRes.UBound(1), 13);
    ClearMessages();
  }
}

}  // namespace
}  // namespace kovex
