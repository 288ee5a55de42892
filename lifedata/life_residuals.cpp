// Residual sets of a fitted regression-type life model and their analyses.
#include "lifedata/life_residuals.h"

#include <cmath>
#include <limits>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "lifedata_engine/tails.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

// The Cox-Snell residual that stands for one beyond the range of a double:
// the square root of the largest double, so that the fit of the set can
// still square and sum it (at the largest double itself the exponential fit
// overflows). A left-censored row there has the term 0 at any mean the rows
// allow, as at its own value.
const double kBeyondResidual = std::sqrt(std::numeric_limits<double>::max());

namespace residuals_detail {

bool LogTimeFamily(const std::string& dist) {
  return dist == "Weibull" || dist == "Exponential" || dist == "Lognormal" || dist == "Loglogistic";
}

RowTimes TimesOf(const Array<double>& SA, const Array<double>& EA, long i, bool log_time) {
  const double s = SA(i), e = EA(i);
  if (s == MissingValue) return {e == MissingValue ? RowKind::kRight : RowKind::kLeft, e};
  if (e == MissingValue) return {RowKind::kRight, s};
  if (log_time && s == 0 && e != 0) return {RowKind::kLeft, e};
  // An interval (s < e) is an exact row at its start, as is a row whose
  // start lies above its end.
  return {RowKind::kExact, s};
}

void StoreRow(ResidualSets& sets, long i, RowKind kind, const RowResiduals& r, double freq) {
  sets.FA(i) = freq;
  // Only a row that stands at a Cox-Snell residual beyond a double leaves
  // the set without an estimate; an open end there is a term like the rest.
  if (r.cox_snell_beyond && kind != RowKind::kLeft) sets.cox_snell_without_estimate = true;
  switch (kind) {
    case RowKind::kRight:
      sets.RS_SA(i) = r.standardized;
      sets.RS_EA(i) = MissingValue;
      sets.RCS_SA(i) = r.cox_snell;
      sets.RCS_EA(i) = MissingValue;
      break;
    case RowKind::kLeft:
      sets.RS_SA(i) = MissingValue;
      sets.RS_EA(i) = r.standardized;
      sets.RCS_SA(i) = MissingValue;
      sets.RCS_EA(i) = r.cox_snell;
      break;
    case RowKind::kExact:
      sets.RS_SA(i) = sets.RS_EA(i) = r.standardized;
      sets.RCS_SA(i) = sets.RCS_EA(i) = r.cox_snell;
      break;
  }
}

}  // namespace residuals_detail

void ModelValueAndRaw(const std::string& dist, double mu, double t, double& M, double& e) {
  if (dist == "Weibull" || dist == "Exponential") {
    // A location beyond the range of exp, either way (a small shape puts it
    // in the hundreds or thousands), gets the largest double as its mark: the row's
    // Cox-Snell residual then comes from its standardized value.
    M = std::exp(mu);
    if (!std::isfinite(M) || M == 0) M = std::numeric_limits<double>::max();
    e = Log(t) - mu;
  } else if (dist == "Lognormal" || dist == "Loglogistic") {
    M = mu;
    e = Log(t) - mu;
  } else {
    M = mu;
    e = Add(t, -mu);
  }
}

namespace {

// |ln t - mu| beyond which e^(ln t - mu) is near the end of the range of a
// double.
constexpr double kFarRawResidual = 700;

// -ln S(z) of the family from the log tails, z the standardised value.
double MinusLogSurvival(const std::string& dist, double z) {
  if (dist == "Weibull" || dist == "Smallest Extreme Value" || dist == "Exponential")
    return -LogExtremeUpper(z);
  if (dist == "Normal" || dist == "Lognormal") return -LogNormalUpper(z);
  return -LogLogisticUpper(z);
}

}  // namespace

RowResiduals ResidualsFrom(Host& host, const std::string& dist, double P1, double M, double e,
                           double t) {
  RowResiduals r;
  r.standardized = dist == "Weibull" ? Mul(e, P1) : Div(e, P1);
  // A unit so far out that 1 - F rounds to 0 (or, in the logistic families,
  // so far below that e^-z overflows) takes its residual from the log tail;
  // every other residual is formed as -ln(1 - F).
  bool far = false;
  double F = 0;
  try {
    // In the extreme-value families on ln t, t / M is e^e: beyond the range
    // of a double when the raw residual is (a small shape), or when M is (the
    // mark above), while the standardized value is an ordinary number.
    if ((dist == "Weibull" || dist == "Exponential") &&
        (std::fabs(e) > kFarRawResidual || M == std::numeric_limits<double>::max())) {
      far = true;
    } else if (dist == "Weibull") {
      F = 1 - Exp(-Pow(Div(t, M), P1));
    } else if (dist == "Smallest Extreme Value") {
      F = 1 - Exp(-Exp(Div(t - M, P1)));
    } else if (dist == "Exponential") {
      F = 1 - Exp(-Div(t, M));
    } else if (dist == "Normal") {
      F = host.NormDist(t, M, P1, true);
    } else if (dist == "Lognormal") {
      F = host.LogNormDist(t, M, P1);
    } else if (dist == "Logistic" || dist == "Loglogistic") {
      double z = Div((dist == "Logistic" ? t : Log(t)) - M, P1);
      far = std::isinf(std::exp(-z));
      if (!far) F = Div(1, 1 + Exp(-z));
    } else {
      return r;  // no family: the Cox-Snell residual stays 0
    }
  } catch (const Error& fault) {
    // A term of F beyond the range of a double ((t / M)^shape, e^z): the
    // unit lies so far above its location that F is 1 to the last digit.
    if (fault.number() != err::kOverflow) throw;
    far = true;
  }
  if (far || 1 - F == 0) {
    double z = dist == "Exponential" ? e : r.standardized;
    const double v = MinusLogSurvival(dist, z);
    r.cox_snell_beyond = !std::isfinite(v);
    r.cox_snell = r.cox_snell_beyond ? kBeyondResidual : v;
  } else {
    r.cox_snell = -Log(1 - F);
  }
  return r;
}

ResidualSets BuildResidualSets(Host& host, const std::string& dist, double P1,
                               const Array<double>& mu, const Array<double>& SA,
                               const Array<double>& EA, const ResidualOptions& opt) {
  return BuildResidualSetsWith(
      host, dist, P1, SA, EA, opt,
      [&](long i, double t, double& M, double& e) { ModelValueAndRaw(dist, mu(i), t, M, e); });
}

}  // namespace kovex
