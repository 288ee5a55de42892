// Whether a maximum-likelihood estimate exists, decided from the data before
// any fit.
//
// Every family of the analyses is a location-scale model of y (ln t for the
// Weibull, Exponential, Lognormal and Loglogistic, t itself otherwise) whose
// density is log-concave; the location is x'b over the model's design
// columns. Each row of positive weight allows y a set [L, U]: one point for
// an exact failure, [L, inf) for a unit still running, (-inf, U] for a
// left-censored one (a log-time row (0, e] among them), [L, U] for an
// interval. In the coordinates (b / scale, 1 / scale) the log-likelihood is
// concave, so the fit has a maximum with a positive, finite scale exactly
// when no direction improves every row without bound and the supremum is not
// reached as the scale grows without bound. The data have no estimate
// (NoMaximumLikelihood is true) when:
//
//  (a) a coefficient can grow without bound: a direction d of the free
//      coefficients with x'd <= 0 on every row with a finite upper end and
//      x'd >= 0 on every row with a finite lower end (so x'd = 0 on exact
//      and interval rows), nonzero on one running or left-censored row.
//      Tested first for the constant column alone (every unit running,
//      every unit left-censored) and for every other free column alone or
//      with the constant (a threshold of that column that parts the rows
//      ending above from the rows ending below: a group whose units are all
//      running, or all failed before the others' running times); then, with
//      two or more free columns whose exact and interval rows do not fix
//      the coefficients, over all of them together by a linear program
//      (interval_feasibility.h; a row may miss its side by 1e-9 of the
//      direction's mean progress over the one-sided rows);
//  (b) with the scale free, the scale can shrink to 0: one location x'b
//      lies inside every row's set (exact rows on it). Tested exactly for
//      the constant alone, for one predictor with or without the constant
//      (up to 100 distinct predictor values), by the least-squares line of
//      the exact rows where they fix it (every censored row consistent with
//      it), and otherwise by a linear program on the ends less their
//      least-squares plane. "On" and "inside" allow the rounding of the
//      data, each end by itself: 256 units in the last place of that end
//      (on a log-time scale of at least 1, with the held terms taken from
//      it), or of the location's largest term on its row: rows scattered
//      farther about a line are fitted however large the times or the ends
//      of other rows (a scale collapsing in the fit still fails its
//      information matrix);
//  (c) with the scale free and no exact or interval row (every row running
//      or left-censored), the supremum lies at an infinite scale: with the
//      constant the only free coefficient, when the weighted mean upper end
//      of the left-censored rows is at or below the weighted mean lower end
//      of the running rows; with no free coefficient, when
//      (1 - F(0)) * sum(w U) <= F(0) * sum(w L) (F the standard
//      distribution function); with free predictors, when at the maximum g
//      of the binary likelihood the rows have at an infinite scale
//      (F(-x'g) for a left-censored row, 1 - F(-x'g) for a running one) the
//      log-likelihood does not rise towards a finite scale:
//      sum(w U f/F) - sum(w L f/(1 - F)) <= 0 (undecided when Newton's
//      method does not find that maximum). Nor is there an estimate where
//      the maximum at a finite scale rises above that plateau by no more
//      than the rounding of the log-likelihood's sum (BinarySumRounding,
//      binary_response.h), the rise taken to second order from the plateau
//      (exact as the two meet): no fit can tell its point from the plateau.
//
// The held coefficients move the rows' ends by their part of the location;
// a held scale leaves (a) only. All rows of weight 0 (or none) have no
// estimate either. A row that cannot be read (an end the model's time scale
// does not take, an interval that does not end above its start, a negative
// weight) leaves the question to the fit (false), as does a linear program
// that does not end within its pivot limit and every case not listed above.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/array.h"

namespace kovex {

struct ExistenceModel {
  bool log_time = false;  // y = ln t
  double f0 = 0.5;        // the standard distribution function at 0
  int family = 0;         // 0 extreme value, 1 normal, 2 logistic
  bool scale_free = true;
  // Per design column: MissingValue where the coefficient is free, else its
  // held value. The size is the number of columns.
  std::vector<double> held;
};

// The model of a family by its name ("Weibull", "Normal", ...): y scale and
// F(0); the scale free unless the family is the Exponential; one free column.
ExistenceModel ExistenceModelOf(const std::string& dist);

// Why the rows have no estimate: none of the cases above (an estimate, or
// the question left to the fit), no row of positive weight, (a), (b), (c).
enum class NoEstimateCause {
  kNone,
  kNoWeight,
  kUnbounded,
  kScaleToZero,
  kScaleToInfinity,
  kPlateauWithinRounding,  // (c)'s maximum beats the plateau within the sum's rounding
};

// Rows i = 1 .. UBound(SA) of weight weight(i) (rows of weight 0 ignored),
// column j (1 .. held.size()) of row i at x(i, j).
NoEstimateCause WhyNoMaximumLikelihood(const Array<double>& SA, const Array<double>& EA,
                                       const std::function<double(long)>& weight,
                                       const std::function<double(long, long)>& x,
                                       const ExistenceModel& m);
bool NoMaximumLikelihood(const Array<double>& SA, const Array<double>& EA,
                         const std::function<double(long)>& weight,
                         const std::function<double(long, long)>& x, const ExistenceModel& m);

// The plain fit of `dist` (ParaAnalysis) to rows weighted by FA, with the
// held values of its parameter vector (hold(1): location, Weibull scale;
// hold(2): scale, Weibull shape; an Exponential holds no scale).
NoEstimateCause WhyPlainFitHasNoEstimate(const Array<double>& SA, const Array<double>& EA,
                                         const Array<double>& FA, const std::string& dist,
                                         const Array<double>& hold);
bool PlainFitHasNoEstimate(const Array<double>& SA, const Array<double>& EA,
                           const Array<double>& FA, const std::string& dist,
                           const Array<double>& hold);

}  // namespace kovex
