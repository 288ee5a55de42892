// The rows of life data as the analyses read them: unreadable rows and the
// rows' own centre and spread.
#include "lifedata/life_rows.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/text.h"

namespace kovex {

namespace {

constexpr double MV = MissingValue;

thread_local int quiet_depth = 0;

bool LogTimeName(const std::string& dist) {
  return dist == "Weibull" || dist == "Exponential" || dist == "Lognormal" || dist == "Loglogistic";
}

// What can be wrong with a row, in the order the tests find it.
enum class Fault {
  None,
  NoEnds,              // both ends 1E+99: read, as an exact failure at 1E+99
  FailureBelowZero,    // an exact failure at a time below 0
  FailureAtZero,       // an exact failure at 0 on a log scale
  RunningBelowZero,    // a unit running at a time below 0
  RunningAtZero,       // a unit running at 0 where the model takes its logarithm
  BeforeNotAboveZero,  // a failure before a time not above 0
  EndBeforeStart,      // an interval whose end lies before its start
  IntervalBelowZero,   // an interval from a time below 0
};

// The fault of the row (s, e), found without building any text (this runs
// for every row of every call).
Fault RowFault(double s, double e, const TimeReading& r) {
  if (s == e) {  // an exact failure (both ends 1E+99 among them)
    if (s == MV) return Fault::NoEnds;
    if (r.positive && s < 0) return Fault::FailureBelowZero;
    if (s == 0 && !r.exact_zero) return Fault::FailureAtZero;
    return Fault::None;
  }
  if (e == MV) {  // running
    if (r.positive && s < 0) return Fault::RunningBelowZero;
    if (s == 0 && !r.running_zero) return Fault::RunningAtZero;
    return Fault::None;
  }
  if (s == MV) {  // failed before e
    if (r.positive && e <= 0) return Fault::BeforeNotAboveZero;
    return Fault::None;
  }
  if (e < s) return Fault::EndBeforeStart;
  if (r.positive && s < 0) return Fault::IntervalBelowZero;
  return Fault::None;
}

// Whether the fault puts a time below 0 into a model on t > 0.
bool BelowZero(Fault f, double e) {
  return f == Fault::FailureBelowZero || f == Fault::RunningBelowZero ||
         f == Fault::IntervalBelowZero || (f == Fault::BeforeNotAboveZero && e < 0);
}

// What is wrong with the row (s, e) whose fault is f.
std::string FaultText(Fault f, double s, double e, const std::string& dist) {
  const std::string scale = "on the log scale of the " + dist;
  switch (f) {
    case Fault::FailureBelowZero:
      return "a failure at " + NumToText(s) + ", a time below 0";
    case Fault::FailureAtZero:
      return "a failure at time 0, " + scale;
    case Fault::RunningBelowZero:
      return "a unit running at " + NumToText(s) + ", a time below 0";
    case Fault::RunningAtZero:
      return "a unit running at time 0, " + scale;
    case Fault::BeforeNotAboveZero:
      return "a failure before " + NumToText(e) + ", a time not above 0";
    case Fault::EndBeforeStart: {
      std::string what = "its end " + NumToText(e) + " is before its start " + NumToText(s);
      if (e == 0) what += " (a unit still running has the end 1E+99, not 0)";
      return what;
    }
    case Fault::IntervalBelowZero:
      return "an interval from " + NumToText(s) + ", a time below 0";
    case Fault::None:
    case Fault::NoEnds:
      break;
  }
  return "";
}

std::string RowNumber(long k) {
  return "row " + NumToText(static_cast<double>(k));
}

}  // namespace

TimeReading PlainTimeReading(const std::string& dist) {
  TimeReading r;
  r.positive = LogTimeName(dist);
  r.exact_zero = !r.positive || dist == "Exponential";
  r.running_zero = dist != "Weibull";
  r.below_zero_formed = dist == "Exponential";
  return r;
}

TimeReading ModelTimeReading(bool log_time) {
  TimeReading r;
  r.positive = log_time;
  r.exact_zero = !log_time;
  // The start values take ln of a running unit's time.
  r.running_zero = !log_time;
  return r;
}

RowScan ScanRows(const Array<double>& SA, const Array<double>& EA, const TimeReading& r,
                 const Array<double>* FA) {
  RowScan scan;
  if (!SA.IsDimmed() || !EA.IsDimmed() || SA.Rank() != 1 || EA.Rank() != 1) return scan;
  // Row k (from 1) is SA's k-th element beside EA's element of the same
  // index; the rows end where either column ends.
  const long lo = SA.LBound(1);
  const long first = std::max(lo, EA.LBound(1)), last = std::min(SA.UBound(1), EA.UBound(1));
  if (first > lo) return scan;  // EA has no element for the first row
  const double* s = SA.data();
  const double* e = EA.data() + (lo - EA.LBound(1));
  // A row of weight 0 adds nothing where its term is formed (an exact failure,
  // a running unit or an interval from below 0 in the Exponential: e^(-t/theta)
  // at any t): read as the likelihood reads it.
  const bool weights = r.below_zero_formed && FA && FA->IsDimmed() && FA->Rank() == 1;
  auto weightless = [&](long k) {
    const long i = lo + k;
    return weights && i >= FA->LBound(1) && i <= FA->UBound(1) && (*FA)(i) == 0;
  };
  for (long k = 0; k <= last - lo; ++k) {
    const Fault f = RowFault(s[k], e[k], r);
    if (f == Fault::None) continue;
    if ((f == Fault::FailureBelowZero || f == Fault::RunningBelowZero ||
         f == Fault::IntervalBelowZero) &&
        weightless(k))
      continue;
    if (f == Fault::NoEnds) {
      if (scan.no_ends == 0) scan.no_ends = k + 1;
      continue;
    }
    if (scan.unreadable == 0) scan.unreadable = k + 1;
    scan.below_zero = scan.below_zero || BelowZero(f, e[k]);
  }
  return scan;
}

RowScan WarnUnreadableRow(const Array<double>& SA, const Array<double>& EA, const TimeReading& r,
                          const std::string& dist, const Array<double>* FA) {
  const bool quiet = quiet_depth > 0;
  if (quiet && !r.positive) return RowScan();
  const RowScan scan = ScanRows(SA, EA, r, FA);
  if (quiet) return scan;
  if (scan.unreadable > 0) {
    const long i = SA.LBound(1) + scan.unreadable - 1;
    const double s = SA(i), e = EA(i);
    Warn(RowNumber(scan.unreadable) +
         " cannot be read: " + FaultText(RowFault(s, e, r), s, e, dist));
  }
  if (scan.no_ends > 0)
    Warn(RowNumber(scan.no_ends) +
         " has neither a start nor an end (both 1E+99): it is read as a failure at time 1E+99, "
         "as every row whose start equals its end is read as an exact failure");
  return scan;
}

QuietRowWarnings::QuietRowWarnings() {
  ++quiet_depth;
}
QuietRowWarnings::~QuietRowWarnings() {
  --quiet_depth;
}

bool InnerFitsQuiet() {
  return quiet_depth > 0;
}

bool NoPointToDraw(long count, const std::function<double(long)>& x) {
  if (count <= 0) return false;
  for (long k = 1; k <= count; ++k)
    if (x(k) != MV) return false;
  return true;
}

void WarnNoPointToDraw(const std::string& plots, bool plural, long count, const std::string& rows,
                       const std::string& pMtd, const std::string& also) {
  Warn(plots + (plural ? " have" : " has") + " no point to draw: all " + std::to_string(count) +
       " of " + (plural ? "their" : "its") + " points are left-censored " + rows +
       ", whose unknown start is where \"" + pMtd +
       "\" places a point (\"Turnbull\" plots such rows at their ends); they are plotted at x "
       "= 1E+99" +
       also);
}

bool RowsCentreAndSpread(bool log_time, const Array<double>& SA, const Array<double>& EA,
                         const std::function<double(long)>& weight, double& centre,
                         double& spread) {
  std::vector<std::pair<double, double>> ends;  // (value, weight)
  auto add = [&](double t, double w) {
    if (t == MV || !(w > 0)) return;
    if (log_time) {
      if (!(t > 0)) return;
      t = std::log(t);
    }
    ends.emplace_back(t, w);
  };
  for (long i = 1; i <= SA.UBound(1); ++i) {
    const double s = SA(i), e = EA(i), w = weight(i);
    add(s, w);
    if (e != s) add(e, w);
  }
  double sw = 0, sum = 0;
  for (const auto& [t, w] : ends) {
    sw += w;
    sum += w * t;
  }
  if (!(sw > 0)) return false;
  centre = sum / sw;
  double ss = 0;
  for (const auto& [t, w] : ends)
    ss += w * (t - centre) * (t - centre);
  spread = std::sqrt(ss / sw);
  return std::isfinite(centre) && spread > 0 && std::isfinite(spread);
}

bool ScaleStartFromRows(const std::string& dist, bool log_time, const Array<double>& SA,
                        const Array<double>& EA, const std::function<double(long)>& weight,
                        double& start) {
  double centre = 0, spread = 0;
  if (!RowsCentreAndSpread(log_time, SA, EA, weight, centre, spread)) return false;
  start = dist == "Weibull" ? 1 / spread : spread;
  return std::isfinite(start) && start > 0;
}

}  // namespace kovex
