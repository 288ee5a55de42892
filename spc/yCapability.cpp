// The normal capability analysis: within and overall standard deviations,
// indices, Z values and fractions out of specification.

#include "spc/yCapability.h"

#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/level_index.h"
#include "foundation/option_text.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/chart_points.h"
#include "spc/constants.h"
#include "spc/sigma_estimators.h"
#include "spc/subgroups.h"

namespace kovex {

namespace {

constexpr double MV = MissingValue;

// A specification text, trimmed by the caller: given when not empty.
struct SpecValue {
  bool given = false;
  double v = MV;
};

SpecValue ReadSpec(const std::string& trimmed) {
  SpecValue s;
  if (trimmed.empty()) return s;
  s.given = true;
  s.v = TextToNumber(trimmed);
  return s;
}

// The expected fraction beyond a limit at distance z (in standard
// deviations, positive inside), in parts per million.
double TailPPM(Host& xl, double z) {
  if (z > 0) return 1000000.0 * (1 - xl.NormSDist(z));
  return 1000000.0 * xl.NormSDist(std::fabs(z));
}

// The benchmark Z of the two tails: the normal quantile of the fraction
// inside both limits; MissingValue where that fraction is exactly 0 or 1.
double BenchZ(Host& xl, double zu, double zl) {
  const double q = (1 - (1 - xl.NormSDist(zu))) - (1 - xl.NormSDist(zl));
  if (q == 0 || q == 1) return MV;
  return xl.NormSInv(q);
}

// Below plus above; one side alone when the other is MissingValue.
double Total(double below, double above) {
  if (below == MV) return above;
  if (above == MV) return below;
  return Add(below, above);
}

double Percent(double ppm) {
  return ppm == MV ? MV : ppm / 10000;
}

// One side of the specification: index, Z values, observed and expected PPM.
struct Side {
  double cpk = MV, ppk = MV;             // CPU / CPL and PPU / PPL
  double z_within = MV, z_overall = MV;  // Z.USL or Z.LSL
  double observed = MV;                  // PPM beyond the limit in the data
  double exp_within = MV, exp_overall = MV;
};

}  // namespace

void yCapability::CapabilityOutput(Array<double>& dy, Array<std::string>& dx, std::string estimate1,
                                   std::string estimate2, std::string MRLength, std::string USL,
                                   std::string LSL, std::string Target, std::string Tolerance,
                                   std::string HistMean, std::string HistSD, std::string HistSDB,
                                   std::string HistSDW, std::string DisplayC, std::string DisplayP,
                                   Array<double>& Capability, bool& BW) {
  Host& xl = *ExcelApp;

  // Settings. MRLength and the display texts are not trimmed.
  USL = Trim(USL);
  LSL = Trim(LSL);
  Target = Trim(Target);
  Tolerance = Trim(Tolerance);
  if (Tolerance.empty()) Tolerance = "6";
  if (MRLength.empty()) MRLength = "2";
  if (DisplayC.empty()) DisplayC = "Cp & Pp";
  if (DisplayP.empty()) DisplayP = "Parts per million";
  const SpecValue upper = ReadSpec(USL);
  const SpecValue target = ReadSpec(Target);
  const SpecValue lower = ReadSpec(LSL);
  const double k = TextToNumber(Tolerance);
  const double w = GivenNumber("MRLength", MRLength);
  // Every historical value given is converted, also one the mode ignores.
  const SpecValue hist_mean = ReadSpec(Trim(HistMean));
  const SpecValue hist_sd = ReadSpec(Trim(HistSD));
  const SpecValue hist_sdb = ReadSpec(Trim(HistSDB));
  const SpecValue hist_sdw = ReadSpec(Trim(HistSDW));

  // One grouping pass serves the modal size and every subgroup estimator.
  const SubgroupSummary groups = SummariseSubgroups(dy, dx);
  WarnLabelsApartByBlanks({{"dx", SubgroupsApartByBlanks(groups, dx, dx.UBound())}});
  // Every measurement belongs to a subgroup: one past the end of the labels
  // would enter the overall statistics but no within-subgroup estimate.
  RequireRows(dx, dy.UBound());
  const double nbar = GetMode(Array<double>::From(groups.n));
  // The option texts this call reads, where the method falls back.
  if (BW || (nbar <= 1 && !hist_sd.given))
    FellBack({{"Average Moving Range", "Median Moving Range"}, TextMatch::NoCase}, "estimate1",
             estimate1,
             "that estimate is 0 (on individual values the call then fails with 11 when a limit "
             "is given)");
  if (nbar != 1)
    FellBack({{"Pooled Std Dev", "SBar", "RBar"}, TextMatch::NoCase}, "estimate2", estimate2,
             "the within sigma is 0 (the call then fails with 11 when a limit is given)");
  FellBack({{"Cp & Pp", "Z & Sigma"}, TextMatch::Exact, true}, "DisplayC", DisplayC,
           "cells 8 to 16 stay 0");
  FellBack({{"Parts per million", "Percentage"}, TextMatch::Exact, true}, "DisplayP", DisplayP,
           "cells 17 to 25 stay 0");

  // Moving-range estimate (always made, whether used or not).
  const std::string e1 = UCase(estimate1);
  double s_mr = 0.0;
  if (BW) {
    if (e1 == "AVERAGE MOVING RANGE")
      s_mr = GetSigmaAMRSub(groups, w);
    else if (e1 == "MEDIAN MOVING RANGE")
      s_mr = GetSigmaMMRSub(groups, w);
  } else {
    if (e1 == "AVERAGE MOVING RANGE")
      s_mr = GetSigmaAMR(dy, w);
    else if (e1 == "MEDIAN MOVING RANGE")
      s_mr = GetSigmaMMR(dy, w);
  }
  // Subgroup estimate.
  double s_sub = 0.0;
  if (nbar > 1) s_sub = WithinSigma(estimate2, groups, kPooled | kSbar | kRbar);

  double m = GetMean(dy);
  const double N = GetCount(dy);

  double s_within = 0.0, s_between = 0.0, s_bw = 0.0, s_p = 0.0;
  if (!BW) {
    s_within = nbar == 1 ? s_mr : s_sub;
    if (hist_sd.given) s_within = hist_sd.v;
    s_p = s_within;
  } else {
    s_within = s_sub;
    if (hist_sdw.given) {
      s_within = hist_sdw.v;
      s_between = 0.0;
    } else if (s_mr == MV || s_sub == MV) {
      s_between = MV;  // no moving-range estimate of the subgroup means
    } else {
      s_between = Pow(xl.Max(0.0, Add(Mul(s_mr, s_mr), -Div(Mul(s_sub, s_sub), nbar))), 0.5);
    }
    if (hist_sdb.given) s_between = hist_sdb.v;
    if (s_within == MV || s_between == MV)
      s_bw = MV;
    else
      s_bw = Pow(Add(Mul(s_within, s_within), Mul(s_between, s_between)), 0.5);
    s_p = s_bw;
  }
  // The overall standard deviation always comes from the data.
  const double s_overall = Div(GetStdDev(dy), GetC4(N));
  if (hist_mean.given) m = hist_mean.v;

  // Cells from the within estimate are MissingValue when it could not be made.
  const bool within = s_p != MV;
  const long rows = dy.UBound();

  double cp = MV, pp = MV;
  if (upper.given && lower.given) {
    const double width = Add(upper.v, -lower.v);
    if (within) cp = Div(width, Mul(k, s_p));
    pp = Div(width, Mul(k, s_overall));
  }

  // One side: d = the distance of the mean from the limit (inside positive),
  // beyond(x) whether a value lies outside the limit.
  auto side = [&](double d, auto beyond) {
    Side s;
    if (within) {
      s.cpk = Div(d, Mul(k / 2, s_p));
      s.z_within = Div(d, s_p);
      s.exp_within = TailPPM(xl, s.z_within);
    }
    s.ppk = Div(d, Mul(k / 2, s_overall));
    s.z_overall = Div(d, s_overall);
    double c = 0;
    for (long i = 1; i <= rows; ++i)
      if (beyond(dy(i))) ++c;
    s.observed = Div(c * 1000000.0, N);
    s.exp_overall = TailPPM(xl, s.z_overall);
    return s;
  };
  Side above, below;
  if (upper.given) above = side(Add(upper.v, -m), [&](double x) { return x > upper.v; });
  if (lower.given) below = side(Add(m, -lower.v), [&](double x) { return x < lower.v; });

  double cpk = MV, ppk = MV, zbench_within = MV, zbench_overall = MV;
  if (upper.given && lower.given) {
    if (within) {
      cpk = xl.Min(above.cpk, below.cpk);
      zbench_within = BenchZ(xl, above.z_within, below.z_within);
    }
    ppk = xl.Min(above.ppk, below.ppk);
    zbench_overall = BenchZ(xl, above.z_overall, below.z_overall);
  } else if (upper.given || lower.given) {
    const Side& s = upper.given ? above : below;
    cpk = s.cpk;
    ppk = s.ppk;
    zbench_within = s.z_within;
    zbench_overall = s.z_overall;
  }

  // Cpm from the spread about the target alone: it needs no within estimate.
  double cpm = MV;
  if (target.given && (upper.given || lower.given)) {
    double ss = 0.0;
    for (long i = 1; i <= rows; ++i) {
      const double d = dy(i) - target.v;
      ss += d * d;
    }
    const double s_t = Pow(Div(Finite(ss), N - 1), 0.5);
    const double half = Mul(k / 2, s_t);
    if (upper.given && lower.given) {
      if ((lower.v + upper.v) / 2 != target.v)
        cpm = Div(xl.Min(Add(upper.v, -target.v), Add(target.v, -lower.v)), half);
      else
        cpm = Div(Add(upper.v, -lower.v), Mul(k, s_t));
    } else if (upper.given) {
      cpm = Div(Add(upper.v, -target.v), half);
    } else {
      cpm = Div(Add(target.v, -lower.v), half);
    }
  }

  Array<double> c(1, 27);
  c.Fill(0.0);
  c(1) = upper.v;
  c(2) = target.v;
  c(3) = lower.v;
  c(4) = m;
  c(5) = N;
  if (BW) {
    c(6) = s_between;
    c(7) = s_within;
    c(26) = s_bw;
    c(27) = s_overall;
  } else {
    c(6) = s_within;
    c(7) = s_overall;
  }
  if (DisplayC == "Cp & Pp") {
    const double cells[] = {cp, above.cpk, below.cpk, cpk, cpm, pp, above.ppk, below.ppk, ppk};
    for (int i = 0; i < 9; ++i)
      c(8 + i) = cells[i];
  } else if (DisplayC == "Z & Sigma") {
    const double cells[] = {zbench_within,  above.z_within,  below.z_within,  cpk, cpm,
                            zbench_overall, above.z_overall, below.z_overall, ppk};
    for (int i = 0; i < 9; ++i)
      c(8 + i) = cells[i];
  }
  const double ppm[] = {
      below.observed,    above.observed,    Total(below.observed, above.observed),
      below.exp_within,  above.exp_within,  Total(below.exp_within, above.exp_within),
      below.exp_overall, above.exp_overall, Total(below.exp_overall, above.exp_overall)};
  if (DisplayP == "Parts per million") {
    for (int i = 0; i < 9; ++i)
      c(17 + i) = ppm[i];
  } else if (DisplayP == "Percentage") {
    for (int i = 0; i < 9; ++i)
      c(17 + i) = Percent(ppm[i]);
  }
  Capability = std::move(c);
}

}  // namespace kovex
