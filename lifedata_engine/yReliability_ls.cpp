// yReliability: the least-squares fit on the probability plot.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/resume.h"
#include "foundation/text.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/held_values.h"
#include "lifedata_engine/life_options.h"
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

// The line x = b0 + b1 y through the points (xs, ys) (through the origin for
// "Exponential"), the parameters in p and the correlation in corr. Nothing is
// written when the times are all equal; a line that cannot be formed (the
// host fit fails, every y is equal, a held Weibull shape of 0) leaves p as
// it is.
void FitLine(Host& host, const PlotScales& scales, const std::string& dist, const Array<double>& xs,
             const Array<double>& ys, double holdslope, Array<double>& p, double& corr) {
  const long used = xs.size();
  const double* xd = xs.data();
  const double* yd = ys.data();
  bool all_equal = true;
  for (long k = 1; k < used && all_equal; ++k)
    all_equal = xd[k] == xd[k - 1];
  if (all_equal || scales.prob == ProbScale::None) return;
  const bool exponential = scales.prob == ProbScale::Exponential;
  if (!exponential) Resume([&] { corr = host.Correl(xs, ys); });
  const bool held = holdslope != MissingValue && !exponential;
  // A held shape or scale is a size: one below 0 draws the line with its
  // size, as the maximum-likelihood fit holds it. A held scale of 0 draws the
  // line through the points' mean with slope 0; a Weibull shape of 0 (a
  // slope of 1 / 0), a value that is not finite and -1E+99 (whose size is
  // the mark of a free slope) draw none, and P keeps its mark of no estimate.
  double slope = holdslope;
  if (held) {
    const std::string named = "holdslope (" + ScalePlace(dist, 2) + ") is " + NumToText(holdslope);
    if (holdslope == -MissingValue) {
      Warn(named +
           "; a held shape or scale is read at its size, and 1E+99 is the mark of a free one, "
           "not a size: no line is drawn, and P stays 1E+99");
      return;
    }
    if (!std::isfinite(holdslope) || (holdslope == 0 && dist == "Weibull")) {
      Warn(named +
           "; a held shape or scale is a size other than 0: no line is drawn, and P stays "
           "1E+99");
      return;
    }
    if (holdslope == 0)
      Warn(named +
           "; a held scale of 0 is no spread: the line is drawn through the mean of the plotted "
           "points with slope 0, and P(2) is 0");
    if (holdslope < 0) {
      slope = -holdslope;
      Warn(named +
           "; a held shape or scale is read at its size: the line is drawn with it held "
           "at " +
           NumToText(slope));
    }
  }
  Resume([&] {
    if (exponential) {
      VArray r = host.LinEst(xs, ys, false, true);
      p(1) = Finite(-r(1, 1).ToDouble());
      return;
    }
    double b0, b1;
    if (held) {
      b1 = dist == "Weibull" ? Div(1, slope) : slope;
      b0 = Add(host.Average(xs), -Mul(b1, host.Average(ys)));
    } else {
      bool y_varies = false;
      for (long k = 1; k < used && !y_varies; ++k)
        y_varies = yd[k] != yd[0];
      if (!y_varies) return;
      b0 = host.Intercept(xs, ys);
      b1 = host.Slope(xs, ys);
    }
    const double p1 = scales.location_scale ? b0 : Exp(b0);
    const double p2 = held ? slope : (scales.location_scale ? b1 : Div(1, b1));
    p(1) = p1;
    p(2) = p2;
  });
}

}  // namespace

void yReliability::Para_LS(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                           std::string pMtd, std::string dist, Array<double>& P, double& corr,
                           Array<double>& PlotX, Array<double>& PlotY, double holdslope) {
  const LifeOptions options;  // the caller's texts, warned once
  options.PMtd(pMtd);
  options.Dist("dist", dist, "P stays 1E+99");
  CheckCounts(FA, "FA");
  const PlotScales scales = ScalesOf(dist);
  const bool exponential = scales.prob == ProbScale::Exponential;
  // P(1) = MissingValue is the callers' mark of "no estimate".
  Array<double> p(1, exponential ? 1 : 2);
  p.Fill(MissingValue);
  corr = MissingValue;
  try {
    // The times and positions of the points. The two arrays become PlotX and
    // PlotY; in between they hold the line's coordinates: x on the time scale
    // and y on the probability scale (ln(1 - F) for "Exponential").
    Array<double> plot_x, plot_y;
    GetPlotTimesAndPositions(SA, EA, FA, pMtd, plot_x, plot_y);
    const long m = plot_x.UBound();
    double* px = plot_x.data();
    double* py = plot_y.data();
    if (scales.prob == ProbScale::None) {
      plot_x.Fill(0);  // nothing plotted
      plot_y.Fill(0);
    }

    // A point that cannot be placed on the scales (a time of MissingValue,
    // the logarithm of a time that is not positive, F = 0 or 1 on a log,
    // logit or probit scale) keeps its place in the plot but takes no part in
    // the line or the correlation; its uncomputable coordinate shows as 0.
    std::vector<long> off;  // such points
    for (long k = 0; k < m && scales.prob != ProbScale::None; ++k) {
      const double t = px[k], F = py[k];
      double x = t, y = 0;
      bool ok = t != MissingValue && std::isfinite(t);
      if (ok && scales.log_time) ok = TryLog(t, x);
      bool y_ok = false;
      switch (scales.prob) {
        case ProbScale::Weibull:
          y_ok = WeibullScale(F, y);
          break;
        case ProbScale::Exponential:
          y_ok = TryLog(1 - F, y);
          break;
        case ProbScale::Normal:
          if (F > 0 && F < 1) y_ok = Resume([&] { y = ExcelApp->NormSInv(F); });
          break;
        case ProbScale::Logistic:
          y_ok = F < 1 && TryLog(F / (1 - F), y);
          break;
        case ProbScale::None:
          break;
      }
      px[k] = x;
      py[k] = y_ok ? y : 0;
      if (!(ok && y_ok)) off.push_back(k);
    }
    // The points of the line.
    Array<double> x_used, y_used;
    if (!off.empty()) {
      const long used = m - static_cast<long>(off.size());
      x_used = Array<double>(1, used);
      y_used = Array<double>(1, used);
      size_t next = 0;
      for (long k = 0, u = 0; k < m; ++k) {
        if (next < off.size() && off[next] == k) {
          ++next;
          continue;
        }
        x_used.data()[u] = px[k];
        y_used.data()[u] = py[k];
        ++u;
      }
    }
    const Array<double>& xs = off.empty() ? plot_x : x_used;
    const Array<double>& ys = off.empty() ? plot_y : y_used;
    FitLine(*ExcelApp, scales, dist, xs, ys, holdslope, p, corr);

    // Back to the plot's coordinates: the times, and for "Exponential" the
    // Weibull scale ln(-ln(1 - F)) = ln(-y).
    if (scales.prob != ProbScale::None) {
      const bool ends = pMtd == "Turnbull";
      const Array<double>& times = ends ? EA : SA;
      const long n = SA.size();
      const double* src = times.data() + (SA.LBound() - times.LBound());
      const double* ea = EA.data() + (SA.LBound() - EA.LBound());
      for (long i = 0, k = 0; i < n && k < m; ++i)
        if (ea[i] != MissingValue) px[k++] = src[i];
    }
    if (exponential)
      for (long k = 0; k < m; ++k)
        if (!TryLog(-py[k], py[k])) py[k] = 0;
    PlotX = std::move(plot_x);
    PlotY = std::move(plot_y);
  } catch (const Error&) {
    // The rows could not be taken (cells missing, frequencies that add up
    // to 0): no estimate, and the plot arrays as the caller passed them.
  }
  P = std::move(p);
}

}  // namespace kovex
