// The rows of life data as the analyses read them: unreadable rows and the
// rows' own centre and spread.
#include "lifedata/life_rows.h"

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

// What is wrong with the row (s, e), "" when nothing.
std::string RowFault(double s, double e, const TimeReading& r, const std::string& dist) {
  const std::string scale = "on the log scale of the " + dist;
  if (s == MV && e == MV) return "it has neither a start nor an end (both 1E+99)";
  if (s == e) {  // an exact failure
    if (r.positive && s < 0) return "a failure at " + NumToText(s) + ", a time below 0";
    if (s == 0 && !r.exact_zero) return "a failure at time 0, " + scale;
    return "";
  }
  if (e == MV) {  // running
    if (r.positive && s < 0) return "a unit running at " + NumToText(s) + ", a time below 0";
    if (s == 0 && !r.running_zero) return "a unit running at time 0, " + scale;
    return "";
  }
  if (s == MV) {  // failed before e
    if (r.positive && e <= 0) return "a failure before " + NumToText(e) + ", a time not above 0";
    return "";
  }
  if (e < s) {
    std::string what = "its end " + NumToText(e) + " is before its start " + NumToText(s);
    if (e == 0) what += " (a unit still running has the end 1E+99, not 0)";
    return what;
  }
  if (r.positive && s < 0) return "an interval from " + NumToText(s) + ", a time below 0";
  return "";
}

}  // namespace

TimeReading PlainTimeReading(const std::string& dist) {
  TimeReading r;
  r.positive = LogTimeName(dist);
  r.exact_zero = !r.positive || dist == "Exponential";
  r.running_zero = dist != "Weibull";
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

std::string UnreadableRow(const Array<double>& SA, const Array<double>& EA, const TimeReading& r,
                          const std::string& dist) {
  if (!SA.IsDimmed() || !EA.IsDimmed() || SA.Rank() != 1 || EA.Rank() != 1) return "";
  const long lo = SA.LBound(1), hi = SA.UBound(1);
  for (long i = lo; i <= hi; ++i) {
    if (i < EA.LBound(1) || i > EA.UBound(1)) return "";
    std::string fault = RowFault(SA(i), EA(i), r, dist);
    if (!fault.empty())
      return "row " + NumToText(static_cast<double>(i - lo + 1)) + " cannot be read: " + fault;
  }
  return "";
}

void WarnUnreadableRow(const Array<double>& SA, const Array<double>& EA, const TimeReading& r,
                       const std::string& dist) {
  if (quiet_depth > 0) return;
  std::string what = UnreadableRow(SA, EA, r, dist);
  if (!what.empty()) Warn(what);
}

QuietRowWarnings::QuietRowWarnings() {
  ++quiet_depth;
}
QuietRowWarnings::~QuietRowWarnings() {
  --quiet_depth;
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
