// z and t tests of means from summary statistics (size, mean, standard
// deviation) instead of data columns. They return the same result layouts as
// the tests on data: OneZValue (1 to 11), OneTValue (1 to 10), TwoTValue
// (1 to 16), and follow the class's shared p-value, quantile and bound rules
// with the margins quantile x standard error.

#include <cmath>
#include <string>

#include "foundation/arith.h"
#include "hypothesis/yHTest.h"

namespace kovex {

void yHTest::OneZOutput_S(double dn, double dMean, double dSD, double Sigma, double TestMean,
                          double CLevel, std::string TestType, Array<double>& OneZValue) {
  CheckSpread(dSD);
  CheckSpread(Sigma);
  const double se = Div(Sigma, Pow(dn, 0.5));
  const double z = Div(Add(dMean, -TestMean), se);
  const auto [p, lower, upper] = InferZ(z, dMean, se, CLevel, TestType);

  Array<double> v(1, 11);
  v(1) = Sigma;
  v(2) = TestMean;
  v(3) = CLevel;
  v(4) = dn;
  v(5) = dMean;
  v(6) = dSD;  // reported only: the test uses Sigma
  v(7) = se;
  v(8) = lower;
  v(9) = upper;
  v(10) = z;
  v(11) = p;
  OneZValue = v;
}

void yHTest::OneTOutput_S(double dn, double dMean, double dSD, double TestMean, double CLevel,
                          std::string TestType, Array<double>& OneTValue) {
  CheckSpread(dSD);
  const double se = Div(dSD, Pow(dn, 0.5));
  const double df = dn - 1;
  const double t = Div(Add(dMean, -TestMean), se);
  const auto [p, lower, upper] = InferT(t, df, dMean, se, CLevel, TestType);

  Array<double> v(1, 10);
  v(1) = TestMean;
  v(2) = CLevel;
  v(3) = dn;
  v(4) = dMean;
  v(5) = dSD;
  v(6) = se;
  v(7) = lower;
  v(8) = upper;
  v(9) = t;
  v(10) = p;
  OneTValue = v;
}

void yHTest::TwoTOutput_S(double dMean1, double dSD1, double dn1, double dMean2, double dSD2,
                          double dn2, double TestMeanD, double CLevel, std::string TestType,
                          bool EqualVariance, Array<double>& TwoTValue) {
  CheckSpread(dSD1);
  CheckSpread(dSD2);
  const double se1 = Div(dSD1, Pow(dn1, 0.5));
  const double se2 = Div(dSD2, Pow(dn2, 0.5));
  const double d = Add(dMean1, -dMean2);
  double df = 0.0, se = 0.0;
  if (EqualVariance) {
    df = dn1 + dn2 - 2;
    const double pooled =
        Div(Add(Mul(Mul(dSD1, dSD1), dn1 - 1), Mul(Mul(dSD2, dSD2), dn2 - 1)), df);
    se = Pow(Mul(pooled, Add(Div(1.0, dn1), Div(1.0, dn2))), 0.5);
  } else {
    // Satterthwaite's degrees of freedom, truncated to a whole number.
    const double sum = Add(Pow(se1, 2), Pow(se2, 2));
    df = std::floor(Div(Pow(sum, 2), Add(Div(Pow(se1, 4), dn1 - 1), Div(Pow(se2, 4), dn2 - 1))));
    se = Pow(sum, 0.5);
  }
  const double t = Div(Add(d, -TestMeanD), se);
  const auto [p, lower, upper] = InferT(t, df, d, se, CLevel, TestType);

  Array<double> v(1, 16);
  v(1) = dn1;
  v(2) = dMean1;
  v(3) = dSD1;
  v(4) = se1;
  v(5) = dn2;
  v(6) = dMean2;
  v(7) = dSD2;
  v(8) = se2;
  v(9) = d;
  v(10) = lower;
  v(11) = upper;
  v(12) = TestMeanD;
  v(13) = df;
  v(14) = t;
  v(15) = p;
  v(16) = CLevel;
  TwoTValue = v;
}

}  // namespace kovex
