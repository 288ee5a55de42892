// The hypothesis tests: tests of means and proportions, chi-square and
// goodness-of-fit tests, correlation and covariance, the nonparametric tests,
// the tests for equal variances and the tests from summary statistics.
//
// The class attaches to the host at creation and calls every distribution
// function through ExcelApp. Methods are declared in slot order (the order of
// the interface and of the dispatch ids); arrays are passed by reference,
// scalars by value unless declared as references.
//
// Shared conventions of the tests: TestType is exactly "Less than",
// "Greater than" or "Not equals" (case-sensitive); any other text still
// computes the statistic but leaves the p-value and the bounds at their
// initial value. CLevel is a fraction. Fixed-size results are built in a
// local array whose cells start at 0 and replace the caller's array as the
// last step, so a failing call leaves the caller's arrays as they were.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yHTest : public HostAttached {
 public:
  // 1. One-sample z test with known Sigma; OneZValue (1 to 11).
  void OneZOutput(Array<double>& dy, double Sigma, double TestMean, double CLevel,
                  std::string TestType, Array<double>& OneZValue);
  // 2. One-sample t test; OneTValue (1 to 10).
  void OneTOutput(Array<double>& dy, double TestMean, double CLevel, std::string TestType,
                  Array<double>& OneTValue);
  // 3. Two-sample t test of mean(dy1) - mean(dy2), Welch or pooled; TwoTValue (1 to 16).
  void TwoTOutput(Array<double>& dy1, Array<double>& dy2, double TestMeanD, double CLevel,
                  std::string TestType, bool EqualVariance, Array<double>& TwoTValue);
  // 4. Paired t test of dy1 - dy2; PTValue (1 to 19) and the differences.
  void PairedTOutput(Array<double>& dy1, Array<double>& dy2, double TestMeanD, double CLevel,
                     std::string TestType, Array<double>& PTValue, Array<double>& Difference);
  // 5. One-proportion z test; OnePValue (1 to 9).
  void OnePOutput(double dx, double dn, double TestP, double CLevel, std::string TestType,
                  Array<double>& OnePValue);
  // 6. Two-proportion z test of p1 - p2; TwoPValue (1 to 13).
  void TwoPOutput(double dx1, double dn1, double dx2, double dn2, double TestP, double CLevel,
                  std::string TestType, Array<double>& TwoPValue);
  // 7. Chi-square test of a contingency table. ErrorCode is optional (default
  // ""); the overload without it passes a scratch text.
  void ChisquareOutput(Array<double>& OFreq, Array<double>& EFreq, Array<double>& ChiTable,
                       Array<double>& rowtotal, Array<double>& coltotal, double& Obstotal,
                       Array<double>& ChisquareValue, std::string& ErrorCode);
  void ChisquareOutput(Array<double>& OFreq, Array<double>& EFreq, Array<double>& ChiTable,
                       Array<double>& rowtotal, Array<double>& coltotal, double& Obstotal,
                       Array<double>& ChisquareValue) {
    std::string ErrorCode;
    ChisquareOutput(OFreq, EFreq, ChiTable, rowtotal, coltotal, Obstotal, ChisquareValue,
                    ErrorCode);
  }
  // 8. Chi-square goodness-of-fit test.
  void GOFOutput(Array<std::string>& dyy, Array<double>& dff, Array<double>& dPp,
                 Array<std::string>& dy, Array<double>& df, Array<double>& dp, Array<double>& dExp,
                 Array<double>& ChiS, Array<double>& Ctable, std::string& ErrorCode);
  // 9. Correlation matrix with p-values.
  void CorrelationOutput(Array<double>& dym, Array<double>& corr, Array<double>& Pvalue);
  // 10. Covariance matrix.
  void CovarianceOutput(Array<double>& dym, Array<double>& Cov);
  // 11. Wilcoxon signed-rank test.
  void OneWilcoxonOutput(Array<double>& dy, double TestMedian, double CLevel, std::string TestType,
                         Array<double>& OneWilcoxonValue);
  // 12. One-sample sign test.
  void OneSignOutput(Array<double>& dy, double TestMedian, double CLevel, std::string TestType,
                     Array<double>& OneSignValue);
  // 13. Mann-Whitney test.
  void TwoMannWOutput(Array<double>& dy1, Array<double>& dy2, std::string TestType,
                      Array<double>& TwoMannWValue);
  // 14. Kruskal-Wallis test.
  void KruskalWOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& KruskalWValue_I,
                      Array<double>& KruskalWValue, Array<std::string>& Category);
  // 15. Mood's median test.
  void MoodsMOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& MoodsMValue_I,
                    Array<double>& MoodsMValue, Array<std::string>& Category, bool& Lessthan6);
  // 16. Friedman test.
  void FriedmanOutput(Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2,
                      Array<double>& FriedmanValue_I, Array<double>& FriedmanValue,
                      Array<std::string>& Category);
  // 17. Two-variance F test.
  void FTestOutput(Array<double>& dy, Array<std::string>& dx, double CLevel,
                   Array<double>& FTestValue, Array<std::string>& Category);
  // 18. Bartlett test.
  void BarlettOutput(Array<double>& dy, Array<std::string>& dx, double CLevel,
                     Array<double>& BarlettValue, Array<std::string>& Category);
  // 19. Levene test.
  void LeveneOutput(Array<double>& dy, Array<std::string>& dx, double CLevel,
                    Array<double>& LeveneValue, Array<std::string>& Category);
  // 20. One-sample z test from summary statistics.
  void OneZOutput_S(double dn, double dMean, double dSD, double Sigma, double TestMean,
                    double CLevel, std::string TestType, Array<double>& OneZValue);
  // 21. One-sample t test from summary statistics.
  void OneTOutput_S(double dn, double dMean, double dSD, double TestMean, double CLevel,
                    std::string TestType, Array<double>& OneTValue);
  // 22. Two-sample t test from summary statistics.
  void TwoTOutput_S(double dMean1, double dSD1, double dn1, double dMean2, double dSD2, double dn2,
                    double TestMeanD, double CLevel, std::string TestType, bool EqualVariance,
                    Array<double>& TwoTValue);
  // 23. Two-variance F test from summary statistics.
  void FTestOutput_S(double dSD1, double dn1, double dSD2, double dn2, double CLevel,
                     Array<double>& FTestValue);

  // What a test does with a TestType it does not recognise, where the
  // rest of its results do not depend on the alternative.
  static constexpr const char* kSignFallback =
      "the counts, the median and its intervals are computed, the p-value is left at 0";
  static constexpr const char* kWilcoxonFallback =
      "W+, the estimate and its interval are computed, the p-value is left at 0";
  static constexpr const char* kMannWhitneyFallback =
      "W and the estimate are computed, both p-values are left at 0";

 protected:
  // The shared test rules, for every test of the class.

  // The alternative hypothesis named by TestType (exact, case-sensitive).
  enum class Alternative { kLess, kGreater, kNotEquals, kUnknown };
  // The alternative of TestType; another text is kUnknown, and the method
  // warns that it does what the words say.
  static Alternative ParseTestType(
      const std::string& TestType,
      const char* does = "the statistic is computed, the p-value and bounds are left at 0");

  // The tail value a of a statistic: NormSDist(|z|) for z, TDist(|t|, df, 1) for t.
  double TailZ(double z);
  double TailT(double t, double df);
  // The p-value from a and b = 1 - a by the alternative and the sign of the
  // statistic: P(stat <= observed) for "Less than", P(stat >= observed) for
  // "Greater than", two-sided for "Not equals". alt must be known.
  double PValue(Alternative alt, double stat, double a);

  // Two-sided (q2) and one-sided (q1) quantiles, q2 computed first.
  // Normal: q2 = |NormSInv((1 - CLevel) / 2)|, q1 = |NormSInv(1 - CLevel)|.
  // t: q2 = TInv(1 - CLevel, df), q1 = TInv(2 alpha, df) with alpha = 1 - CLevel
  // or, when CLevel < 0.5, CLevel.
  void QuantilesZ(double CLevel, double& q1, double& q2);
  void QuantilesT(double CLevel, double df, double& q1, double& q2);

  // Confidence bounds around the estimate E with the one-sided margin m1 and
  // the two-sided margin m2: "Less than" sets only upper, "Greater than" only
  // lower (on the CLevel side of E for every level), "Not equals" both;
  // nothing is written for an unknown alternative.
  static void Bounds(Alternative alt, double E, double m1, double m2, double CLevel, double& lower,
                     double& upper);

  // The whole inference step of a z or t statistic for the estimate E with
  // standard error se: tail value, quantiles, then (for a known TestType) the
  // p-value and the bounds E -/+ quantile x se. Unknown TestType: all 0.
  struct Inference {
    double p = 0, lower = 0, upper = 0;
  };
  Inference InferZ(double z, double E, double se, double CLevel, const std::string& TestType);
  Inference InferT(double t, double df, double E, double se, double CLevel,
                   const std::string& TestType);
};

}  // namespace kovex
