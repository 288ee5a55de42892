// yLogistic: binary, ordinal and nominal logistic regression by Fisher
// scoring, with coefficient tables, goodness-of-fit tests, measures of
// association and, for binary responses, diagnostics per covariate pattern.
//
// The methods are spread over files by family:
//   yLogistic_links.cpp    LinkCDF, LinkDensity, LinkInverse
//   yLogistic_binary.cpp   Binary_regression
//   yLogistic_ordinal.cpp  Ordinal_regression
//   yLogistic_nominal.cpp  Nominal_regression
//   yLogistic_support.cpp  covariate patterns, pair counts, the association
//                          and coefficient-table writers (yLogistic_support.h)
#pragma once

#include <cstdint>
#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"
#include "foundation/variant.h"

namespace kovex {

class yLogistic : public HostAttached {
 public:
  // Binary response Y (n x 1, 1 = event) on the design x (n x p, column 1 the
  // constant); p is the upper bound of X_nom. Fits P(event) = F(x'b) for the
  // link "Logit", "Normit" or "Gompit" and returns the coefficient table
  // (p x 7: b, SE, z, p-value, odds ratio and its 95% bounds), the
  // log-likelihood, the goodness-of-fit table (Pearson, deviance,
  // Hosmer-Lemeshow and, for "Logit", Brown's two score tests), the
  // concordance table and measures of association, and per covariate pattern
  // the leverage, fitted probability and four influence measures. A failure of
  // the fit or the coefficient statistics fails the call with no result
  // touched; from the covariate patterns on, a failing step leaves its cells
  // unset (MissingValue) and the call goes on.
  void Binary_regression(Variant Y, Variant x, Array<std::string>& X_nom, std::string link_f,
                         Array<double>& regtable, double& loglikelihood, Array<double>& GOFtable,
                         Array<double>& Associationtable, Array<double>& SumMeasure,
                         Array<double>& leverage, Array<double>& probability,
                         Array<double>& deltacs, Array<double>& deltadev, Array<double>& deltabetas,
                         Array<double>& deltabeta);

  // Ordered response Y (n x 1, numbers) on the predictors x (n x m, no
  // constant); m is the upper bound of X_nom. The distinct responses, rounded
  // to whole numbers, are the levels 1..K in increasing order; fewer than 3
  // show a message and touch nothing. Fits P(level <= j) = F(theta_j + x'b)
  // and returns the coefficient table ((K - 1 + m) x 7, the intercepts
  // first), the log-likelihood, Pearson and deviance over the covariate
  // patterns, concordance on the cumulative probabilities with the measures
  // of association, and K. A link other than the three names (5) or an
  // information matrix without inverse (5012) fails the call with no result
  // touched; a later step that fails leaves its cells MissingValue.
  void Ordinal_regression(Variant Y, Variant x, Array<std::string>& X_nom, std::string link_f,
                          Array<double>& regtable, double& loglikelihood, Array<double>& GOFtable,
                          Array<double>& Associationtable, Array<double>& SumMeasure,
                          int16_t& numresponseorder);

  // Unordered response Y (n x 1, numbers or texts; levels equal without
  // regard to case) on the design x (n x m); m is the upper bound of X_nom.
  // The level matching refevent (without regard to case; else the last in
  // order, with a warning naming it) is the reference, the others sorted by
  // character code. Fits ln(P(level j) / P(reference)) = x'b_j and returns
  // the coefficient table ((K - 1) m x 7), the log-likelihood, Pearson and
  // deviance over the covariate patterns and the level texts in model order
  // (the reference last). A single level (5) or an information matrix
  // without inverse (5012) fails the call with no result touched.
  void Nominal_regression(Variant Y, Variant x, Array<std::string>& X_nom, std::string refevent,
                          Array<double>& regtable, double& loglikelihood, Array<double>& GOFtable,
                          Array<std::string>& Yname);

  // The link distributions by name, resolved once per call.
  enum class Link { Logit, Normit, Gompit, Other };
  static Link LinkOf(const std::string& link);

 private:
  friend struct LogisticLinkAccess;  // the tests reach the link functions through it

  // F(x), the link's distribution function; 0 for a text other than the
  // three names.
  double LinkCDF(double x, const std::string& link);
  // f(x), the link's density floored at 1E-15; 0 for another text.
  double LinkDensity(const Variant& x, const std::string& link);
  // F^-1(p); 0 for another text.
  double LinkInverse(double p, const std::string& link);

  // The same on a resolved link (the fits call these in their loops).
  double LinkCDF(double x, Link link);
  double LinkDensity(double x, Link link);
  double LinkInverse(double p, Link link);
};

}  // namespace kovex
