// The shared test rules and the tests of means.
#include "hypothesis/yHTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/option_text.h"
#include "foundation/statistics.h"

namespace kovex {

// ---- Shared test rules ----------------------------------------------------

yHTest::Alternative yHTest::ParseTestType(const std::string& TestType, const char* does) {
  if (TestType == "Less than") return Alternative::kLess;
  if (TestType == "Greater than") return Alternative::kGreater;
  if (TestType == "Not equals") return Alternative::kNotEquals;
  FellBack({{"Not equals", "Less than", "Greater than"}}, "TestType", TestType, does);
  return Alternative::kUnknown;
}

double yHTest::TailZ(double z) {
  // NormSDist(|z|) is the lower-tail probability at |z|, so a is at least 0.5 and is the larger
  // tail; for z = 1.96, a ≈ 0.975 and b ≈ 0.025.
  return ExcelApp->NormSDist(std::fabs(z));
}

double yHTest::TailT(double t, double df) {
  // TDist with tails = 1 gives the upper tail beyond |t|, so here a is at most 0.5, the smaller
  // tail. This is the opposite side from TailZ, and PValue's Max and Min make that difference
  // harmless.
  return ExcelApp->TDist(std::fabs(t), df, 1);
}

// a and b = 1 - a are the two tails at |stat|; Max and Min choose by size, so
// the rule holds whichever of them is the small tail.
double yHTest::PValue(Alternative alt, double stat, double a) {
  double b = 1 - a;
  switch (alt) {
    case Alternative::kLess:
      // For a statistic at or above 0, the probability of a value at most the observed one is the
      // larger tail. So z = 1.96 gives p ≈ 0.975, and z = -1.96 gives ≈ 0.025.
      return stat >= 0 ? ExcelApp->Max(a, b) : ExcelApp->Min(a, b);
    case Alternative::kGreater:
      // At stat = 0 both tails are 0.5, so whether 0 counts as positive does not change p.
      return stat > 0 ? ExcelApp->Min(a, b) : ExcelApp->Max(a, b);
    case Alternative::kNotEquals:
      // Twice the smaller tail: z = 1.96 gives 2 × 0.025 = 0.05.
      return 2 * ExcelApp->Min(a, b);
    case Alternative::kUnknown:
      break;
  }
  // Reached only for kUnknown. Callers test for it before calling, so this 0 is not used as a
  // p-value.
  return 0;
}

void yHTest::QuantilesZ(double CLevel, double& q1, double& q2) {
  // For CLevel 0.95: NormSInv(0.025) = -1.96, giving q2 = 1.96, and q1 = |NormSInv(0.05)| = 1.645.
  // fabs keeps both margins positive; Bounds chooses the side.
  q2 = std::fabs(ExcelApp->NormSInv((1 - CLevel) / 2));
  q1 = std::fabs(ExcelApp->NormSInv(1 - CLevel));
}

void yHTest::QuantilesT(double CLevel, double df, double& q1, double& q2) {
  double alpha = 1 - CLevel;
  // half is taken before alpha may be mirrored, so q2 always uses the given level.
  double half = alpha / 2;
  // For CLevel below 0.5, TInv would get a probability above 1. alpha becomes CLevel instead:
  // CLevel 0.3 gives q1 = TInv(0.6, df).
  if (2 * alpha > 1) alpha = 1 - alpha;
  // TInv takes the two-tailed probability, so TInv(0.05, 10) ≈ 2.228 is the two-sided quantile.
  // With 2 × alpha = 0.1, q1 = TInv(0.1, 10) ≈ 1.812 is the one-sided one.
  q2 = ExcelApp->TInv(2 * half, df);
  q1 = ExcelApp->TInv(2 * alpha, df);
}

void yHTest::Bounds(Alternative alt, double E, double m1, double m2, double CLevel, double& lower,
                    double& upper) {
  // Below 0.5 the one-sided quantile lies on the other side of the estimate.
  const double side = CLevel >= 0.5 ? 1 : -1;
  switch (alt) {
    case Alternative::kLess:
      // With E = 10 and m1 = 1.645 at CLevel 0.95, upper = 11.645. Below 0.5, side = -1 puts it
      // under E.
      upper = Add(E, side * m1);
      break;
    case Alternative::kGreater:
      lower = Add(E, -side * m1);
      break;
    case Alternative::kNotEquals:
      lower = Add(E, -m2);
      upper = Add(E, m2);
      break;
    case Alternative::kUnknown:
      break;
  }
}

// ---- Tests of means -------------------------------------------------------

void yHTest::OneZOutput(Array<double>& dy, double Sigma, double TestMean, double CLevel,
                        std::string TestType, Array<double>& OneZValue) {
  CheckSpread(Sigma);
  Array<double> v(1, 11);
  double N = GetCount(dy);
  double mean = GetMean(dy);
  double SD = GetStdDev(dy);
  // SE comes from the known Sigma; SD is only reported. For mean 10.5, TestMean 10, Sigma 2 and N
  // 16: SE = 0.5, z = 1.
  double SE = Div(Sigma, Sqrt(N));
  double z = Div(Add(mean, -TestMean), SE);

  auto [p, lower, upper] = InferZ(z, mean, SE, CLevel, TestType);

  v(1) = Sigma;
  v(2) = TestMean;
  v(3) = CLevel;
  v(4) = N;
  v(5) = mean;
  v(6) = SD;
  v(7) = SE;
  v(8) = lower;
  v(9) = upper;
  v(10) = z;
  v(11) = p;
  OneZValue = v;
}

void yHTest::OneTOutput(Array<double>& dy, double TestMean, double CLevel, std::string TestType,
                        Array<double>& OneTValue) {
  Array<double> v(1, 10);
  double N = GetCount(dy);
  double mean = GetMean(dy);
  double SD = GetStdDev(dy);
  double rootN = Sqrt(N);
  double SE = Div(SD, rootN);
  double df = N - 1;
  double t = Div(Add(mean, -TestMean), SE);

  double lower = 0, upper = 0, p = 0, q1 = 0, q2 = 0;
  double a = TailT(t, df);
  QuantilesT(CLevel, df, q1, q2);
  // The inference is done inline, not through InferT, so the warning can name exactly what this
  // test still returns.
  Alternative alt = ParseTestType(TestType, "t is computed, the p-value and bounds are left at 0");
  if (alt != Alternative::kUnknown) {
    p = PValue(alt, t, a);
    // SD × q / rootN equals q × SE, the same margins InferT forms.
    Bounds(alt, mean, Div(Mul(SD, q1), rootN), Div(Mul(SD, q2), rootN), CLevel, lower, upper);
  }

  v(1) = TestMean;
  v(2) = CLevel;
  v(3) = N;
  v(4) = mean;
  v(5) = SD;
  v(6) = SE;
  v(7) = lower;
  v(8) = upper;
  v(9) = t;
  v(10) = p;
  OneTValue = v;
}

void yHTest::TwoTOutput(Array<double>& dy1, Array<double>& dy2, double TestMeanD, double CLevel,
                        std::string TestType, bool EqualVariance, Array<double>& TwoTValue) {
  Array<double> v(1, 16);
  double N1 = GetCount(dy1), mean1 = GetMean(dy1), SD1 = GetStdDev(dy1);
  double SE1 = Div(SD1, Sqrt(N1));
  double N2 = GetCount(dy2), mean2 = GetMean(dy2), SD2 = GetStdDev(dy2);
  double SE2 = Div(SD2, Sqrt(N2));
  double D = Add(mean1, -mean2);

  double SE = 0, df = 0;
  if (!EqualVariance) {
    // Welch: Satterthwaite degrees of freedom, rounded down to a whole number.
    double v1 = Mul(SE1, SE1), v2 = Mul(SE2, SE2);
    double sum = Add(v1, v2);
    SE = Sqrt(sum);
    // With v1 = v2 = 1 and N1 = N2 = 11: 4 / (0.1 + 0.1) = 20 degrees of freedom; floor drops any
    // fraction.
    df = std::floor(Div(Mul(sum, sum), Add(Div(Mul(v1, v1), N1 - 1), Div(Mul(v2, v2), N2 - 1))));
  } else {
    df = N1 + N2 - 2;
    // Pooled variance: each sample's variance weighted by its own N - 1, divided by the total df.
    double sp2 = Div(Add(Mul(N1 - 1, Mul(SD1, SD1)), Mul(N2 - 1, Mul(SD2, SD2))), df);
    SE = Sqrt(Mul(sp2, Div(1, N1) + Div(1, N2)));
  }
  double t = Div(Add(D, -TestMeanD), SE);

  auto [p, lower, upper] = InferT(t, df, D, SE, CLevel, TestType);

  v(1) = N1;
  v(2) = mean1;
  v(3) = SD1;
  v(4) = SE1;
  v(5) = N2;
  v(6) = mean2;
  v(7) = SD2;
  v(8) = SE2;
  v(9) = D;
  v(10) = lower;
  v(11) = upper;
  v(12) = TestMeanD;
  v(13) = df;
  v(14) = t;
  v(15) = p;
  v(16) = CLevel;
  TwoTValue = v;
}

void yHTest::PairedTOutput(Array<double>& dy1, Array<double>& dy2, double TestMeanD, double CLevel,
                           std::string TestType, Array<double>& PTValue,
                           Array<double>& Difference) {
  Array<double> v(1, 19);
  // Pairs by position 1 to UBound(dy1); a shorter dy2 fails with error 9.
  const long n = dy1.UBound();
  Array<double> d(1, n);
  double scale = 0;  // largest magnitude of a paired value
  for (long i = 1; i <= n; ++i) {
    d(i) = Add(dy1(i), -dy2(i));
    // scale sets the size of rounding error the check below tolerates.
    scale = std::max({scale, std::fabs(dy1(i)), std::fabs(dy2(i))});
  }

  double N1 = GetCount(dy1), mean1 = GetMean(dy1), SD1 = GetStdDev(dy1);
  double SE1 = Div(SD1, Sqrt(N1));
  double N2 = GetCount(dy2), mean2 = GetMean(dy2), SD2 = GetStdDev(dy2);
  double SE2 = Div(SD2, Sqrt(N2));
  double ND = GetCount(d), meanD = GetMean(d), SDD = GetStdDev(d);
  double SED = Div(SDD, Sqrt(ND));
  double df = N1 - 1;

  double lower = 0, upper = 0, t = 0, p = 0;
  // Constant differences (or one pair) leave no spread to test against. A
  // spread at the level of the rounding of the data (dy2 = dy1 + 3 on decimal
  // data) counts as none: its t statistic would be rounding noise.
  if (SDD <= 16 * std::numeric_limits<double>::epsilon() * scale) {
    // MissingValue marks these as not computable, unlike the 0 left by an unknown TestType.
    lower = upper = t = p = MissingValue;
  } else {
    t = Div(Add(meanD, -TestMeanD), SED);
    // Unlike OneTOutput, this uses ParseTestType's default wording through InferT.
    Inference r = InferT(t, df, meanD, SED, CLevel, TestType);
    p = r.p;
    lower = r.lower;
    upper = r.upper;
  }

  v(1) = N1;
  v(2) = mean1;
  v(3) = SD1;
  v(4) = SE1;
  v(5) = N2;
  v(6) = mean2;
  v(7) = SD2;
  v(8) = SE2;
  v(9) = ND;
  v(10) = meanD;
  v(11) = SDD;
  v(12) = SED;
  v(13) = lower;
  v(14) = upper;
  v(15) = TestMeanD;
  v(16) = df;
  v(17) = t;
  v(18) = p;
  v(19) = CLevel;
  PTValue = v;
  // Difference is written after PTValue, at the end, so a failure earlier leaves both caller
  // arrays untouched.
  Difference = d;
}

yHTest::Inference yHTest::InferZ(double z, double E, double se, double CLevel,
                                 const std::string& TestType) {
  Inference r;
  double q1 = 0, q2 = 0;
  double a = TailZ(z);
  QuantilesZ(CLevel, q1, q2);
  // An unknown TestType skips the block below, so r keeps its zero p and bounds.
  Alternative alt = ParseTestType(TestType);
  if (alt != Alternative::kUnknown) {
    r.p = PValue(alt, z, a);
    Bounds(alt, E, Mul(q1, se), Mul(q2, se), CLevel, r.lower, r.upper);
  }
  return r;
}

yHTest::Inference yHTest::InferT(double t, double df, double E, double se, double CLevel,
                                 const std::string& TestType) {
  Inference r;
  double q1 = 0, q2 = 0;
  double a = TailT(t, df);
  QuantilesT(CLevel, df, q1, q2);
  Alternative alt = ParseTestType(TestType);
  // Same steps as InferZ, but the tail and quantiles are taken from the t distribution with df.
  if (alt != Alternative::kUnknown) {
    r.p = PValue(alt, t, a);
    Bounds(alt, E, Mul(q1, se), Mul(q2, se), CLevel, r.lower, r.upper);
  }
  return r;
}

}  // namespace kovex
