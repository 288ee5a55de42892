// yReliability::Para_ML: the information matrix at the reported point.
#include "lifedata_engine/yReliability_ml_stages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "foundation/cholesky.h"
#include "foundation/matrix.h"
#include "lifedata_engine/fdiff.h"

namespace kovex::ml_fit {

// The information matrix on internal coordinates, where the log-likelihood's
// rounding swamps it: rows with a scatter of a billionth of their times carry
// each z to about 1E-7 only, and the sum's rounding, divided by the square of
// the usual steps, moves the matrix by percents. A diagonal entry shows it
// when, differenced again with steps 4 and 16 times as long, it moves by more
// than kInformationAgreement from the first to the second and far less from
// the second to the third (a curvature that changes with the step, where the
// log-likelihood is far from a quadratic over the steps, moves more, not
// less). The matrix is then differenced with steps of kStepInStandardErrors
// of each parameter's standard error, over which the log-likelihood is a
// quadratic far below that rounding, and kept where it is positive definite.
// Elsewhere (and where a parameter is held, or the matrix cannot be
// inverted) FM stays as it was.
constexpr double kInformationAgreement = 1E-3;
constexpr double kLongerSteps = 4;
constexpr double kStepInStandardErrors = 0.1;

void InformationAboveRounding(const LikelihoodObjective& objective, Array<double>& P,
                              Array<double>& FM) {
  const FitCoordinates* coords = objective.Coordinates();
  if (!coords) return;
  const long n = P.UBound(1);
  for (long i = 1; i <= n; ++i)
    if (!(FM(i, i) > 0) || !std::isfinite(FM(i, i))) return;
  std::vector<double> mags = coords->StepMagnitudes(P);
  Array<double> x = P;
  try {
    const double f0 = objective(x);
    // The diagonal entry i differenced with `times` the usual step.
    auto diagonal = [&](long i, double times) {
      const double h = times * mags[static_cast<size_t>(i)] * HessianStepBase();
      x = P;
      x(i) = P(i) + h;
      const double fp = objective(x);
      x = P;
      x(i) = P(i) - h;
      const double fm = objective(x);
      return (fp + fm - 2 * f0) / h / h;
    };
    bool swamped = false;
    for (long i = 1; i <= n && !swamped; ++i) {
      const double longer = diagonal(i, kLongerSteps);
      const double first = std::fabs(longer - FM(i, i));
      if (!(first > kInformationAgreement * FM(i, i))) continue;
      const double second = std::fabs(diagonal(i, kLongerSteps * kLongerSteps) - longer);
      swamped = second * kLongerSteps < first;
    }
    if (!swamped) return;
    const Array<double> V = MatInverseBalanced(FM);
    for (long i = 1; i <= n; ++i) {
      if (!(V(i, i) > 0) || !std::isfinite(V(i, i))) return;
      mags[static_cast<size_t>(i)] = kStepInStandardErrors * std::sqrt(V(i, i)) / HessianStepBase();
    }
    Array<double> H(1, n, 1, n), zero(1, n);
    x = P;
    EvalHessian(objective, x, H, &mags);
    if (!std::isfinite(NewtonStep(mags, 0, zero, H, mags).largest)) return;
    FM = H;
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
  }
}

// The information matrix at P, differenced as the check does (steps relative
// to the natural scales).
void InformationAt(const LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                   Array<double>& FM) {
  std::vector<double> d = NaturalScales(objective.Model(), P, hold);
  EvalHessian(objective, P, FM, &d);
}

// The matrix at the estimates as returned: a scale or shape whose sign was
// dropped (the likelihood reads its absolute value) mirrors the matrix of the
// signed point, so its row and column change sign.
void MirrorSigns(const Array<double>& signed_P, const Array<double>& P, Array<double>& FM) {
  for (long i = FM.LBound(1); i <= FM.UBound(1); ++i)
    for (long j = FM.LBound(2); j <= FM.UBound(2); ++j)
      if (FM(i, j) != MissingValue && (std::signbit(signed_P(i)) != std::signbit(P(i))) !=
                                          (std::signbit(signed_P(j)) != std::signbit(P(j))))
        FM(i, j) = -FM(i, j);
}

// The information in the caller's parameters carried to the internal
// coordinates phi = J P + a: J^-T I J^-1, each side carried as a gradient is.
Array<double> InformationToInternal(const FitCoordinates& coords,
                                    const Array<double>& information) {
  const long n = information.UBound(1);
  std::vector<std::vector<double>> half(static_cast<size_t>(n) + 1);  // J^-T I by column
  for (long j = 1; j <= n; ++j) {
    std::vector<double> column(static_cast<size_t>(n) + 1, 0.0);
    for (long i = 1; i <= n; ++i)
      column[static_cast<size_t>(i)] = information(i, j);
    half[static_cast<size_t>(j)] = coords.GradientToInternal(column);
  }
  Array<double> exact(1, n, 1, n);
  for (long i = 1; i <= n; ++i) {
    std::vector<double> row(static_cast<size_t>(n) + 1, 0.0);
    for (long j = 1; j <= n; ++j)
      row[static_cast<size_t>(j)] = half[static_cast<size_t>(j)][static_cast<size_t>(i)];
    const std::vector<double> full = coords.GradientToInternal(row);
    for (long j = 1; j <= n; ++j)
      exact(i, j) = full[static_cast<size_t>(j)];
  }
  return exact;
}

// The standard errors of the differenced information and of the one in
// closed form agree within this share where the differences resolve the
// curvature.
constexpr double kStandardErrorAgreement = 1E-3;

// The variances by the information FM (1 to n): the diagonal of its
// inverse; empty where FM is not positive definite.
std::vector<long double> Variances(const Array<double>& FM) {
  const size_t n = static_cast<size_t>(FM.UBound(1));
  std::vector<long double> A(n * n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      A[i * n + j] = FM(static_cast<long>(i) + 1, static_cast<long>(j) + 1);
  if (!CholeskyFactor(A, n)) return {};
  std::vector<long double> v(n);
  for (size_t i = 0; i < n; ++i) {
    std::vector<long double> e(n, 0.0L);
    e[i] = 1;
    v[i] = CholeskySubstitute(A, e, n);
  }
  return v;
}

// Whether the standard errors of the information FM agree with those of
// `exact` (both on the same coordinates) within kStandardErrorAgreement; not
// where FM is not positive definite and `exact` is.
bool StandardErrorsAgree(const Array<double>& FM, const Array<double>& exact) {
  const std::vector<long double> e = Variances(exact);
  if (e.empty()) return true;
  const std::vector<long double> d = Variances(FM);
  if (d.empty()) return false;
  for (size_t i = 0; i < e.size(); ++i)
    if (!(std::fabs(std::sqrt(static_cast<double>(d[i] / e[i])) - 1) <= kStandardErrorAgreement))
      return false;
  return true;
}

void ReportedInformation(const LikelihoodObjective& objective, Array<double>& hold,
                         Array<double>& P, bool formed, const Array<double>& exact,
                         Array<double>& FM) {
  if (exact.IsDimmed()) {
    FM = exact;
    return;
  }
  if (!formed) DifferencedInformation(objective, hold, P, FM);
  const FitCoordinates* coords = objective.Coordinates();
  if (coords && coords->Active()) InformationAboveRounding(objective, P, FM);
}

void DifferencedInformation(const LikelihoodObjective& objective, Array<double>& hold,
                            Array<double>& P, Array<double>& FM) {
  const FitCoordinates* coords = objective.Coordinates();
  const LikelihoodModel model = objective.Model();
  if (coords && coords->Active()) {
    // On internal coordinates the matrix is differenced with steps of the
    // natural scale (the location coefficients lie near their offset).
    std::vector<double> mags = coords->StepMagnitudes(P);
    EvalHessian(objective, P, FM, &mags);
  } else if (P.UBound(1) >= 1 && model != LikelihoodModel::ArbTurnbull &&
             model != LikelihoodModel::Unknown) {
    InformationAt(objective, hold, P, FM);
  } else {
    EvalHessian(objective, P, FM);
  }
}

}  // namespace kovex::ml_fit
