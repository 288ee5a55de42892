// Weibull capability analysis: the measurements are fitted as complete life
// data (least-squares start on a median-rank plot, then maximum likelihood),
// and the indices come from fitted percentiles instead of standard
// deviations.

#include "spc/yCapabilityW.h"

#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/option_text.h"
#include "foundation/text.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

constexpr double MV = MissingValue;

// The Weibull value with upper-tail area q: scale * (-ln q)^(1/shape).
double UpperTailValue(double q, double shape, double scale) {
  return Mul(scale, Pow(-Log(q), Div(1.0, shape)));
}

// The fitted fraction above x: exp(-(x/scale)^shape), all of it for x <= 0.
double WeibullUpperTail(double x, double shape, double scale) {
  if (x <= 0) return 1.0;
  return Exp(-Pow(Div(x, scale), shape));
}

struct Fit {
  double shape = 0, scale = 0;
};

// Least squares on the median-rank plot gives the start of the maximum-
// likelihood fit; a given historical shape is held in the latter only.
Fit FitWeibull(const Array<double>& dy, const std::string& hist_shape) {
  Array<double> SA = dy, EA = dy;
  Array<double> FA(1, dy.UBound());
  FA.Fill(1.0);
  Array<double> hold = Array<double>::Of({MV, MV});
  double given = MV;
  if (!hist_shape.empty()) given = TextToNumber(hist_shape);
  // A shape of 0 has no fit, and the call is HistShape's to name (its
  // declaration says what it must be). A negative shape is held at its size,
  // as the likelihood reads it, and shown as given (the call warns of it).
  if (!hist_shape.empty() && given == 0) Raise(err::kInvalidArgument);
  if (!hist_shape.empty()) hold(2) = std::fabs(given);

  yReliability rel;
  Array<double> P, PlotX, PlotY, MLO, FM;
  double corr = 0;
  rel.Para_LS(SA, EA, FA, "Median rank", "Weibull", P, corr, PlotX, PlotY, MV);
  // Without two distinct measurements there is no line and no start value.
  if (P.UBound() < 2 || P(1) == MV || P(2) == MV) Raise(err::kInvalidArgument);
  rel.Para_ML(SA, EA, FA, "Weibull", P, MLO, FM, hold);

  Fit fit;
  fit.scale = P(1);
  fit.shape = hist_shape.empty() ? P(2) : given;
  return fit;
}

// Observed and expected fractions on one side of the specification, in
// parts per million and percent.
struct Side {
  double obs_ppm = MV, obs_pct = MV, exp_ppm = MV, exp_pct = MV;
};

}  // namespace

double WeibullCdf(double x, double shape, double scale) {
  if (x <= 0) return 0.0;
  return 1.0 - Exp(-Pow(Div(x, scale), shape));
}

void yCapabilityW::CapabilityWeibullOutput(Array<double>& dy, std::string USL, std::string LSL,
                                           std::string Target, std::string Tolerance,
                                           std::string HistShape, std::string DisplayC,
                                           std::string DisplayP, Array<double>& Capability) {
  Host& xl = *ExcelApp;
  if (Tolerance.empty()) Tolerance.push_back('6');  // not trimmed: blanks fail to convert
  HistShape = Trim(HistShape);
  FellBack({{"Pp", "Z & Sigma"}}, "DisplayC", DisplayC, "cells 8 to 10 stay 0");
  FellBack({{"Parts per million", "Percentage"}, TextMatch::Exact, true}, "DisplayP", DisplayP,
           "the fractions are in percent");

  const Fit fit = FitWeibull(dy, HistShape);
  const double eta = fit.scale, beta = fit.shape;

  USL = Trim(USL);
  LSL = Trim(LSL);
  Target = Trim(Target);
  const bool has_u = !USL.empty(), has_l = !LSL.empty();
  const double usl = has_u ? TextToNumber(USL) : MV;
  const double tv = Target.empty() ? MV : TextToNumber(Target);
  const double lsl = has_l ? TextToNumber(LSL) : MV;
  const long n = dy.UBound();
  const double N = static_cast<double>(n);

  // Fractions out of specification. Totals add up the sides that are given.
  Side below, above;
  double tot_obs_ppm = 0, tot_obs_pct = 0, tot_exp_ppm = 0, tot_exp_pct = 0;
  auto add = [&](Side& s, long count, double expected) {
    s.obs_ppm = Div(count * 1e6, N);
    s.obs_pct = s.obs_ppm / 10000;
    s.exp_ppm = expected * 1e6;
    s.exp_pct = s.exp_ppm / 10000;
    tot_obs_ppm += s.obs_ppm;
    tot_obs_pct += s.obs_pct;
    tot_exp_ppm += s.exp_ppm;
    tot_exp_pct += s.exp_pct;
  };
  if (has_l) {
    long c = 0;
    for (long i = 1; i <= n; ++i)
      if (dy(i) < lsl) ++c;
    add(below, c, WeibullCdf(lsl, beta, eta));
  }
  if (has_u) {
    long c = 0;
    for (long i = 1; i <= n; ++i)
      if (dy(i) > usl) ++c;
    add(above, c, WeibullUpperTail(usl, beta, eta));
  }
  if (tot_obs_ppm == 0) tot_obs_ppm = tot_obs_pct = MV;
  if (tot_exp_ppm == 0) tot_exp_ppm = tot_exp_pct = MV;

  // Percentiles: the median and the points with the normal tail areas of
  // k/2 standard deviations.
  const double k = GivenNumber("Tolerance", Tolerance);
  const double median = UpperTailValue(0.5, beta, eta);
  const double xu = UpperTailValue(1 - xl.NormSDist(k / 2), beta, eta);
  const double xlo = UpperTailValue(1 - xl.NormSDist(-k / 2), beta, eta);

  const double pp = has_u && has_l ? Div(Add(usl, -lsl), Add(xu, -xlo)) : MV;
  double ppu = MV, zu = MV, ppl = MV, zl = MV;
  if (has_u) {
    ppu = Div(Add(usl, -median), Add(xu, -median));
    zu = Mul(k / 2, ppu);
  }
  if (has_l) {
    ppl = Div(Add(median, -lsl), Add(median, -xlo));
    zl = Mul(k / 2, ppl);
  }
  double ppk = MV, zbench = MV;
  if (has_u && has_l) {
    ppk = xl.Min(ppu, ppl);
    // A limit at or below 0 has no fitted mass below it; the host is asked
    // only for positive values.
    const double fu = usl <= 0 ? 0.0 : xl.Weibull(usl, beta, eta, true);
    const double fl = lsl <= 0 ? 0.0 : xl.Weibull(lsl, beta, eta, true);
    const double q = fu - fl;
    if (q != 0 && q != 1) zbench = xl.NormSInv(q);
  } else if (has_l) {
    ppk = ppl;
    zbench = zl;
  } else if (has_u) {
    ppk = ppu;
    zbench = zu;
  }
  const double mean = Mul(Exp(xl.GammaLn(Add(Div(1.0, beta), 1))), eta);

  Array<double> cap(1, 17);
  cap.Fill(0.0);
  cap(1) = usl;
  cap(2) = tv;
  cap(3) = lsl;
  cap(4) = mean;
  cap(5) = N;
  cap(6) = beta;
  cap(7) = eta;
  if (DisplayC == "Pp") {
    cap(8) = pp;
    cap(9) = ppu;
    cap(10) = ppl;
  } else if (DisplayC == "Z & Sigma") {
    cap(8) = zbench;
    cap(9) = zu;
    cap(10) = zl;
  }
  cap(11) = ppk;
  if (DisplayP == "Parts per million") {
    cap(12) = below.obs_ppm;
    cap(13) = above.obs_ppm;
    cap(14) = tot_obs_ppm;
    cap(15) = below.exp_ppm;
    cap(16) = above.exp_ppm;
    cap(17) = tot_exp_ppm;
  } else {
    cap(12) = below.obs_pct;
    cap(13) = above.obs_pct;
    cap(14) = tot_obs_pct;
    cap(15) = below.exp_pct;
    cap(16) = above.exp_pct;
    cap(17) = tot_exp_pct;
  }
  Capability = std::move(cap);
}

}  // namespace kovex
