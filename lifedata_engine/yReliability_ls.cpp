// yReliability: the least-squares fit on the probability plot.
#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/resume.h"
#include "lifedata_engine/plotting_positions.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// The probability scale of a distribution's plot.
enum class ProbScale { None, Weibull, Exponential, Normal, Logistic };

// The straight-line scales of a distribution: the time scale (ln t or t) and
// the probability scale.
struct PlotScales {
  ProbScale prob = ProbScale::None;
  bool log_time = false;
  bool location_scale = false;  // P = (b0, b1)
};

PlotScales ScalesOf(const std::string& dist) {
  if (dist == "Weibull") return {ProbScale::Weibull, true, false};
  if (dist == "Smallest Extreme Value") return {ProbScale::Weibull, false, true};
  if (dist == "Exponential") return {ProbScale::Exponential, false, false};
  if (dist == "Normal") return {ProbScale::Normal, false, true};
  if (dist == "Lognormal") return {ProbScale::Normal, true, true};
  if (dist == "Logistic") return {ProbScale::Logistic, false, true};
  if (dist == "Loglogistic") return {ProbScale::Logistic, true, true};
  return {};
}

// ln v when v is a positive finite number.
bool TryLog(double v, double& out) {
  if (!(v > 0) || !std::isfinite(v)) return false;
  out = std::log(v);
  return true;
}

// ln(-ln(1 - F)), defined for 0 < F < 1 (and 1 - F not rounded to 1).
bool WeibullScale(double F, double& out) {
  double l;
  return TryLog(1 - F, l) && TryLog(-l, out);
}

}  // namespace

void yReliability::Para_LS(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                           std::string pMtd, std::string dist, Array<double>& P, double& corr,
                           Array<double>& PlotX, Array<double>& PlotY, double holdslope) {
  const PlotScales scales = ScalesOf(dist);
  const bool exponential = scales.prob == ProbScale::Exponential;
  const bool turnbull = pMtd == "Turnbull";
  // P(1) = MissingValue is the callers' mark of "no estimate".
  Array<double> p(1, exponential ? 1 : 2);
  p.Fill(MissingValue);
  corr = MissingValue;
  try {
    PlottingPositions pos = GetPlottingPositions(SA, EA, FA, pMtd);
    const long m = pos.F.UBound();
    const double* t = turnbull ? pos.e.data() : pos.s.data();
    const double* F = pos.F.data();

    // Coordinates. A point whose time or probability cannot be placed on the
    // distribution's scales (a time of MissingValue, the logarithm of a time
    // that is not positive, F = 0 or 1 on a log, logit or probit scale) keeps
    // its place in the plot arrays but takes no part in the line or the
    // correlation; xs, ys hold the points that do.
    Array<double> plot_x(1, m), plot_y(1, m), xs(1, m), ys(1, m);
    long used = 0;
    for (long k = 0; k < m; ++k) {
      if (scales.prob == ProbScale::None) break;  // nothing plotted
      plot_x.data()[k] = t[k];
      double x = 0, y = 0;
      bool x_ok = t[k] != MissingValue && std::isfinite(t[k]);
      if (x_ok && scales.log_time) x_ok = TryLog(t[k], x);
      if (x_ok && !scales.log_time) x = t[k];
      bool y_ok = false;
      switch (scales.prob) {
        case ProbScale::Weibull:
          y_ok = WeibullScale(F[k], y);
          break;
        case ProbScale::Exponential: {
          y_ok = TryLog(1 - F[k], y);
          double w;
          if (WeibullScale(F[k], w)) plot_y.data()[k] = w;
          break;
        }
        case ProbScale::Normal:
          if (F[k] > 0 && F[k] < 1) {
            y_ok = true;
            try {
              y = ExcelApp->NormSInv(F[k]);
            } catch (const Error&) {
              y_ok = false;
            }
          }
          break;
        case ProbScale::Logistic: {
          double odds;
          y_ok = F[k] < 1 && TryLog(F[k] / (1 - F[k]), odds);
          if (y_ok) y = odds;
          break;
        }
        case ProbScale::None:
          break;
      }
      if (!y_ok) y = 0;
      if (!exponential) plot_y.data()[k] = y;
      if (x_ok && y_ok) {
        xs.data()[used] = x;
        ys.data()[used] = y;
        ++used;
      }
    }
    PlotX = std::move(plot_x);
    PlotY = std::move(plot_y);
    xs.ReDimPreserve(used);
    ys.ReDimPreserve(used);

    // The times differ when at least two points have different x.
    bool all_equal = true;
    for (long k = 1; k < used && all_equal; ++k)
      all_equal = xs.data()[k] == xs.data()[k - 1];
    if (all_equal) {
      P = std::move(p);
      return;
    }
    if (!exponential) Resume([&] { corr = ExcelApp->Correl(xs, ys); });

    // The line x = b0 + b1 y (through the origin for "Exponential"). A line
    // that cannot be formed gives no estimate.
    bool held = holdslope != MissingValue && !exponential;
    Resume([&] {
      if (exponential) {
        VArray r = ExcelApp->LinEst(xs, ys, false, true);
        p(1) = Finite(-r(1, 1).ToDouble());
      } else if (scales.prob != ProbScale::None) {
        double b0, b1;
        if (held) {
          b1 = dist == "Weibull" ? Div(1, holdslope) : holdslope;
          b0 = Add(ExcelApp->Average(xs), -Mul(b1, ExcelApp->Average(ys)));
        } else {
          bool y_varies = false;
          for (long k = 1; k < used && !y_varies; ++k)
            y_varies = ys.data()[k] != ys.data()[0];
          if (!y_varies) return;
          b0 = ExcelApp->Intercept(xs, ys);
          b1 = ExcelApp->Slope(xs, ys);
        }
        double p1 = scales.location_scale ? b0 : Exp(b0);
        double p2 = held ? holdslope : (scales.location_scale ? b1 : Div(1, b1));
        p(1) = p1;
        p(2) = p2;
      }
    });
  } catch (const Error&) {
    // The rows could not be taken (cells missing, frequencies that do not
    // add up): no estimate, and the plot arrays as the caller passed them.
  }
  P = std::move(p);
}

}  // namespace kovex
