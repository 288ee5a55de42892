// Power and sample size: for the one-sample z test, the one- and two-sample t
// tests, the one- and two-proportion tests and one-way analysis of variance,
// the sample size, the detectable difference (or alternative proportion) or
// the power, for every combination of two given value lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yPASS : public HostAttached {
 public:
  // The shared pattern. obj selects the quantity solved for: "1" the sample
  // size, "2" the difference (alternative proportion), "3" the power; any
  // other text makes no row and hands back a not-dimensioned result. Two of
  // the three lists are read ("1": Diff by Power, "2": SSize by Power, "3":
  // Diff by SSize, the first one outer): comma-separated numbers, an empty
  // or non-numeric item fails with 13. One result row per combination; a
  // combination that cannot be served is a row of MissingValue, but a target
  // power of 1 or more in a row that is otherwise valid fails the call with
  // 1004 (pass::ValidTarget). The result is assigned as the last step, so a
  // failing call leaves it as passed.
  //
  // Columns, "1" / "2" / "3": (d, n, p, power reached) / (n, p, difference) /
  // (d, n, power).
  void PASSOneZOutput(std::string obj, std::string SSize, std::string Diff, std::string Power,
                      double dSigma, std::string TestType, double dSLevel,
                      Array<double>& PASSOneZValue);
  void PASSOneTOutput(std::string obj, std::string SSize, std::string Diff, std::string Power,
                      double dSigma, std::string TestType, double dSLevel,
                      Array<double>& PASSOneTValue);
  // As the one-sample t, with two groups of size n each.
  void PASSTwoTOutput(std::string obj, std::string SSize, std::string Diff, std::string Power,
                      double dSigma, std::string TestType, double dSLevel,
                      Array<double>& PASSTwoTValue);
  // Columns: (p1, n, P, power reached) / (N, P, proportion below, proportion
  // above: MissingValue where none is found) / (p1, N, power). dHp is the
  // hypothesised proportion (one proportion) or that of the second group.
  void PASSOnePOutput(std::string obj, std::string SSize, std::string aP, std::string Power,
                      double dHp, std::string TestType, double dSLevel,
                      Array<double>& PASSOnePValue);
  void PASSTwoPOutput(std::string obj, std::string SSize, std::string aP, std::string Power,
                      double dHp, std::string TestType, double dSLevel,
                      Array<double>& PASSTwoPValue);
  // k = dNumLevel levels, n per level; S = D^2 / 2. Columns: (S, n, p,
  // power reached, D) / (n, p, S, D) / (S, n, power, D).
  void PASSOneANOVAOutput(std::string obj, std::string SSize, std::string Diff, std::string Power,
                          double dSigma, double dSLevel, double dNumLevel,
                          Array<double>& PASSOneANOVAValue);

 private:
  friend struct yPASSProbe;  // tests reach the private routines and limits

  // P(T <= t) of the noncentral t distribution; never fails (every step
  // that fails is skipped).
  double NonCentralTCdf(const double& t, const double& df, const double& delta);
  // P(F <= f) of the noncentral F distribution.
  double NonCentralFCdf(const double& f, const double& df1, const double& df2,
                        const double& lambda);
  static bool SeriesConverged(const double& term, const double& sum);

  // The power of one pair in the t methods.
  void OneTPower(double n, double d, double sigma, const std::string& testType, double alpha,
                 double& w);
  double TwoTPower(double n, double d, double sigma, const std::string& testType, double alpha);

  long anovaEvaluationLimit_ = 10000;         // per row of the ANOVA difference search
  std::vector<double>* sizeTrace_ = nullptr;  // sizes visited by the size searches
};

}  // namespace kovex
