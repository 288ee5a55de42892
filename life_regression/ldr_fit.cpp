// Life-data regression: the fit under the retry rule and the coefficient
// table.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/matrix.h"
#include "life_regression/ldr.h"
#include "lifedata/fit_retry.h"
#include "lifedata/life_distribution.h"

namespace kovex {

bool LdrLogFamily(const std::string& Distribution) {
  return Distribution == "Weibull" || Distribution == "Exponential" ||
         Distribution == "Lognormal" || Distribution == "Loglogistic";
}

double LdrRowTime(const Array<double>& SA, const Array<double>& EA, long i, bool log_family) {
  double s = SA(i), e = EA(i);
  if (s == MissingValue) return e;
  if (log_family && s == 0 && e != MissingValue && e != 0) return e;  // (0, e]: open start
  return s;
}

bool LdrFit(LdrFitState& s, const Array<double>& start, const LdrFitStep& fit,
            const std::function<void()>& later) {
  Array<double> P = start;
  bool exponential = s.Distribution == "Exponential";
  Array<double> nothing_held;
  bool fitted = false;
  bool ok = FitRetry(
      P, nothing_held,
      [&](Array<double>& Q) {
        fitted = false;
        s.internal = nullptr;
        s.cov = nullptr;
        Array<double> FM;
        fit(Q, FM);
        // The exponential's shape is fixed at 1: its row and column are the
        // placeholder.
        auto free = [&](long k) { return !(exponential && k == 1); };
        // The matrix is judged, and inverted, on the fit's own coordinates
        // where it kept them: with predictors far from 0 the caller's J' FM J
        // is a sum that cancels far below its terms, and its factor can fail
        // by rounding alone beside a matrix well inside the positive definite
        // ones there (V, not read then, is not formed from it).
        const bool internal = s.internal && s.internal->At(Q);
        if (!InformationPositiveDefinite(internal ? s.internal->FM : FM, free))
          Raise(err::kMatSingular);
        if (internal) s.cov = InternalCovariance::Of(*s.internal, free);
        s.V = s.cov ? Array<double>() : MatInverseBalanced(FM);
        s.SE = Array<double>(1, s.m);
        std::vector<double> e(static_cast<size_t>(s.m) + 1, 0.0);
        for (long k = exponential ? 2 : 1; k <= s.m; ++k) {
          e[static_cast<size_t>(k)] = 1;
          s.SE(k) = s.cov ? Sqrt(Finite(s.cov->Variance(e))) : Sqrt(s.V(k, k));
          e[static_cast<size_t>(k)] = 0;
        }
        s.P = Q;
        fitted = true;
        if (later) later();
      },
      // A later phase that fails at a fitted model is not cured by a refit.
      [&] { return fitted; });
  if (!ok) {
    s.P = Array<double>();
    s.V = Array<double>();
    s.SE = Array<double>();
    s.internal = nullptr;
    s.cov = nullptr;
  }
  return ok;
}

void LdrCoefficientTable(LdrFitState& s, Host& host, double CLevel,
                         const Array<std::string>& XALabel, Array<double>& regtable,
                         Array<std::string>& regtablelabel) {
  s.z = host.NormSInv((CLevel + 1) / 2);
  long m = s.m;
  Array<double> table(1, m, 1, 6);
  Array<std::string> labels(1, m);
  BeyondDouble beyond;
  for (long k = 1; k <= m; ++k) {
    double p = s.P(k), se = s.SE(k);
    table(k, 1) = p;
    table(k, 2) = se;
    if (k == 1) {
      // p / w and p w with w = exp(z se / p); a shape near 0 puts w or p w
      // beyond a double, and the bounds are then formed as exp(ln p -/+ x):
      // the lower one rounds towards 0, the upper one is written as 1E+99.
      const double x = Div(s.z * se, p);
      const double w = std::exp(x);
      const bool finite = std::isfinite(w) && std::isfinite(p * w);
      table(k, 3) = MissingValue;
      table(k, 4) = MissingValue;
      table(k, 5) = finite ? Div(p, w) : std::exp(Log(p) - x);
      table(k, 6) = finite ? p * w : beyond.Exp(Log(p) + x);
    } else {
      double Z = Div(p, se);
      table(k, 3) = Z;
      table(k, 4) = 2 * host.NormSDist(-std::fabs(Z));
      table(k, 5) = Add(p, -Mul(s.z, se));
      table(k, 6) = Add(p, Mul(s.z, se));
    }
  }
  bool shape = s.Distribution == "Weibull" || s.Distribution == "Exponential";
  labels(1) = shape ? "Shape" : "Scale";
  for (long k = 2; k <= m; ++k)
    labels(k) = XALabel(k);
  regtable = std::move(table);
  regtablelabel = std::move(labels);
  beyond.Warn("regtable");
}

}  // namespace kovex
