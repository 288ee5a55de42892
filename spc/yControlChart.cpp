#include "spc/yControlChart.h"

#include <functional>
#include <memory>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/level_index.h"
#include "foundation/naming_cause.h"
#include "foundation/option_text.h"
#include "foundation/shown_text.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/chart_limits.h"
#include "spc/chart_points.h"
#include "spc/sigma_estimators.h"
#include "spc/subgroups.h"
#include "spc/yControlTest.h"

namespace kovex {

namespace {

// What a text of EstimateType that is no name, or no two names, does.
constexpr const char* kEstimateFallback =
    "a name the chart does not take leaves the sigma it names at 0: where the chart uses that "
    "sigma and no historical sigma stands in, the limits lie on the centre line";

enum class Kind { I, MR, Xbar, R, S, MA, EWMA, P, NP, C, U, BW1, BW2, BW3, None };

Kind KindOf(const std::string& t) {
  static const struct {
    const char* name;
    Kind kind;
  } kinds[] = {{"INDIVIDUAL", Kind::I}, {"MR", Kind::MR},     {"XBAR", Kind::Xbar},
               {"RCHART", Kind::R},     {"SCHART", Kind::S},  {"MA", Kind::MA},
               {"EWMA", Kind::EWMA},    {"PChart", Kind::P},  {"NPChart", Kind::NP},
               {"CChart", Kind::C},     {"UChart", Kind::U},  {"IMRRS1", Kind::BW1},
               {"IMRRS2", Kind::BW2},   {"IMRRS3", Kind::BW3}};
  for (const auto& k : kinds)
    if (t == k.name) return k.kind;
  return Kind::None;
}

// The points collected phase after phase, and the number of points up to
// the end of each phase.
struct Collected {
  std::vector<double> y, c, l, u;
  std::vector<long> ends;

  static void Take(std::vector<double>& to, Array<double>& from) {
    if (to.empty())
      to = std::move(from.values());
    else
      to.insert(to.end(), from.begin(), from.end());
  }
  void Append(Array<double>& py, Array<double>& pc, Array<double>& pl, Array<double>& pu) {
    Take(y, py);
    Take(c, pc);
    Take(l, pl);
    Take(u, pu);
    ends.push_back(static_cast<long>(y.size()));
  }
};

// A phase of the moving-average and EWMA charts holds individual values
// where its labels run one by one from the first number to the last.
bool RunsOneByOne(double first, double last, long count) {
  return last - first + 1 == static_cast<double>(count);
}

// The subgroup number of row j (from 0) of a phase starting at row first,
// as "MA" and "EWMA" read dx: a label that is no number fails with 13, named.
double SubgroupNumber(const std::string* labels, long first, long j) {
  double x = 0;
  if (!TryTextToNumber(labels[j], x))
    RaiseWithHint(err::kTypeMismatch,
                  "dx holds the subgroup number of each row for MA and EWMA (1, 2, 3, ...; one "
                  "row per number charts individual values): row " +
                      std::to_string(first + j) + " is " + ShownValue(labels[j]) +
                      ", which is no number");
  return x;
}

// A phase whose dx rows all hold one subgroup number is one subgroup: its
// chart is one point, which a warning says; where its moving average fails
// with 9, the failure says why.
struct OneSubgroup {
  bool one;
  long first, rows;
  const std::string& chart;
  void Naming(const std::function<void()>& body) const {
    try {
      body();
      if (one && rows > 1)
        Warn("dx holds the subgroup number of each row for " + chart +
             " (1, 2, 3, ...): every row of the phase from row " + std::to_string(first) +
             " holds one number, so the phase is one subgroup, charted as one point");
    } catch (const Error& e) {
      if (!one || e.number() != err::kSubscript || !FaultHint(e).empty()) throw;
      RaiseWithHint(err::kSubscript,
                    "dx holds the subgroup number of each row for " + chart +
                        " (1, 2, 3, ...): every row of the phase from row " +
                        std::to_string(first) +
                        " holds one number, so the phase is one subgroup and has no moving "
                        "average");
    }
  }
};

// The sample sizes of an attribute chart's rows, read from their labels
// (rows first to first + r - 1 of dx): a label that holds no number fails
// with 13 naming its row.
Array<double> SampleSizes(const std::string* labels, long first, long r,
                          const std::string& ChartType) {
  Array<double> sizes(1, r);
  for (long j = 1; j <= r; ++j)
    if (!TryTextToNumber(labels[j - 1], sizes(j)))
      RaiseWithHint(err::kTypeMismatch,
                    "dx row " + std::to_string(first + j - 1) + " is " + ShownValue(labels[j - 1]) +
                        ", no number: " + ShownValue(ChartType) +
                        " reads each row's sample size from dx, one number with a decimal "
                        "point (\"8\" or \"8.5\")");
  return sizes;
}

// Where the lines of an attribute chart fail (a division by a size of 0, the
// square root of a negative variance): the first row whose sample size is
// not above 0, in words, or "".
std::string SizeNotAbove0(const Array<double>& sizes, long first, const std::string& ChartType) {
  for (long j = 1; j <= sizes.UBound(); ++j)
    if (!(sizes(j) > 0))
      return "dx row " + std::to_string(first + j - 1) + " is " + NumToText(sizes(j)) +
             ", a sample size of no item: " + ShownValue(ChartType) +
             " divides by each row's sample size from dx, which lies above 0";
  return "";
}

// The between/within charts take their two names of EstimateType as written
// (case counts). A name they do not take leaves its sigma at 0 in every
// phase; the warning says what that did to this call's chart, where the
// sigma is used at all.
void WarnBetweenWithinNames(Kind kind, const std::string& estimate, bool between_given,
                            bool within_given) {
  const std::vector<std::string> est = SplitText(estimate, '>');
  if (est.size() < 2) return;  // fails with 9 when the phases are charted
  OptionTexts moving, within;  // compared exactly
  moving.texts = {"Average Moving Range", "Median Moving Range"};
  within.texts = {"Pooled Std Dev", "Sbar", "Rbar"};
  const std::string& e0 = est[0];
  const std::string& e1 = est[1];
  if (kind != Kind::BW3 && !between_given && !Recognised(moving, e0))
    Warn(NotOneOf(moving, "The moving-range name of EstimateType", e0) +
         "; sigma between subgroups is 0, so the limits lie on the centre line");
  if (Recognised(within, e1)) return;
  const std::string where = NotOneOf(within, "The subgroup name of EstimateType", e1);
  if (kind == Kind::BW3)
    Warn(where + (within_given ? "; the subgroup ranges are charted (R chart) with HistSDWithin"
                               : "; the subgroup ranges are charted (R chart) with a within "
                                 "sigma of 0, so the limits lie on the centre line"));
  else if (between_given && !within_given)
    Warn(where + "; the within sigma is 0, so sigma between subgroups is HistSDBetween alone");
}

// Name i (from 0) of EstimateType split at ">", as the chart reads it: a
// text that lacks it fails with 9, naming the form the chart takes.
const std::string& EstimateName(const std::vector<std::string>& est, size_t i,
                                const std::string& EstimateType, const std::string& ChartType) {
  if (i < est.size()) return est[i];
  const std::string forms =
      "the moving-range name (\"Average Moving Range\" or \"Median Moving Range\"), \">\", "
      "then the subgroup name (\"Pooled Std Dev\", \"Sbar\" or \"Rbar\"), e.g. \"Average "
      "Moving Range>Pooled Std Dev\"";
  RaiseWithHint(err::kSubscript,
                "EstimateType " + ShownValue(EstimateType) +
                    (i == 0 ? " holds no name, and " + ChartType +
                                  " reads the moving-range name written first: EstimateType holds "
                            : " holds no \">\", and " + ChartType +
                                  " on subgroups reads the name after it: EstimateType holds ") +
                    forms);
}

}  // namespace

bool yControlChart::ReadsMRLength(const std::string& ChartType, const Array<double>& dy,
                                  const Array<std::string>& dx, const Array<std::string>& dp,
                                  const std::string& EstimateType) {
  const Kind kind = KindOf(ChartType);
  const long n = dy.IsDimmed() && dy.Rank() == 1 ? dy.Extent(1) : 0;
  if (n < 1) return false;
  switch (kind) {
    case Kind::I:
    case Kind::MR:
    case Kind::BW2:
      return true;
    case Kind::BW1:
    case Kind::BW3: {
      // (the empty text has no name: it fails in the call, named there)
      const std::vector<std::string> est = SplitText(EstimateType, '>');
      return !est.empty() && (est[0] == "Average Moving Range" || est[0] == "Median Moving Range");
    }
    case Kind::MA:
    case Kind::EWMA:
      break;
    default:
      return false;
  }
  const bool rows = dx.IsDimmed() && dx.Rank() == 1 && dx.Extent(1) >= n && dp.IsDimmed() &&
                    dp.Rank() == 1 && dp.Extent(1) >= n;
  if (!rows) return false;
  const std::string* label = &dx(dx.LBound(1));
  const std::string* phase = &dp(dp.LBound(1));
  for (long first = 0; first < n;) {
    long end = first + 1;
    while (end < n && phase[end] == phase[end - 1])
      ++end;
    double a = 0, b = 0;
    if (TryTextToNumber(label[first], a) && TryTextToNumber(label[end - 1], b) &&
        RunsOneByOne(a, b, end - first))
      return true;
    first = end;
  }
  return false;
}

void yControlChart::ControlChartOutput(
    std::string ChartType, Array<double>& dy, Array<std::string>& dx, Array<std::string>& dp,
    Array<double>& DataX, Array<double>& DataY, Array<double>& CCL, Array<double>& LCL,
    Array<double>& UCL, Array<double>& PhaseX, Array<double>& PhaseY,
    Array<std::string>& FailedTest, std::string LimitPos, std::string LCLBound,
    std::string UCLBound, std::string EstimateType, std::string kvar1, std::string kvar2,
    std::string kvar3, std::string kvar4, std::string kvar5, std::string kvar6, std::string kvar7,
    std::string kvar8, std::string HistMean, std::string HistSD, std::string MRLength,
    std::string MALength, std::string Weight, std::string HistSDBetween, std::string HistSDWithin) {
  const Kind kind = KindOf(ChartType);
  // The historical texts this kind reads; blanks alone are given and fail.
  const bool bw = kind == Kind::BW1 || kind == Kind::BW2 || kind == Kind::BW3;
  const bool mean = kind != Kind::MR && kind != Kind::R && kind != Kind::S && kind != Kind::BW2 &&
                    kind != Kind::BW3 && kind != Kind::None;
  const bool sd = kind == Kind::I || kind == Kind::MR || kind == Kind::Xbar || kind == Kind::R ||
                  kind == Kind::S || kind == Kind::MA || kind == Kind::EWMA;
  if (bw) {
    if (dy.IsDimmed() && dy.size() > 0)
      WarnBetweenWithinNames(kind, EstimateType, Given(HistSDBetween), Given(HistSDWithin));
  } else if (kind != Kind::P && kind != Kind::NP && kind != Kind::C && kind != Kind::U) {
    FellBack({{"Average Moving Range", "Median Moving Range", "Pooled Std Dev", "Sbar", "Rbar",
               "Average Moving Range>Pooled Std Dev", "Average Moving Range>Sbar",
               "Average Moving Range>Rbar", "Median Moving Range>Pooled Std Dev",
               "Median Moving Range>Sbar", "Median Moving Range>Rbar"},
              TextMatch::NoCase,
              false,
              false,
              ""},
             "EstimateType", EstimateType, kEstimateFallback);
  }
  // A listed name of another kind of chart: a chart of individual values
  // estimates sigma from moving ranges only.
  const std::string est_name = UCase(EstimateType);
  if ((kind == Kind::I || kind == Kind::MR) && !Given(HistSD) && dy.UBound() >= 1 &&
      (est_name == "POOLED STD DEV" || est_name == "SBAR" || est_name == "RBAR"))
    Warn("EstimateType " + ShownValue(EstimateType) + " is no moving-range name, and " + ChartType +
         " charts individual values: sigma is 0, so the limits lie on the centre line "
         "(\"Average Moving Range\" or \"Median Moving Range\" estimates it)");
  const std::string none;
  NamingBlankNumbers(
      {{"HistMean", mean ? HistMean : none},
       {"HistSD", sd ? HistSD : none},
       {"HistSDBetween", bw ? HistSDBetween : none},
       {"HistSDWithin", bw ? HistSDWithin : none}},
      [&] {
        const long n = dy.UBound();
        std::vector<long> phases;
        if (n >= 1) {
          // Rows 1 to n of all three columns are read, whatever the chart kind.
          RequireColumnRows(dy, n);
          RequireColumnRows(dx, n);
          RequireColumnRows(dp, n);
          // No builder collects points for another kind.
          if (kind == Kind::None) Raise(err::kSubscript);
          // Subgroups and phases are runs of equal labels.
          phases = LabelRuns(dp, n);
          const bool subgroups = kind != Kind::I && kind != Kind::MR && kind != Kind::P &&
                                 kind != Kind::NP && kind != Kind::C && kind != Kind::U;
          WarnLabelsApartByBlanks(
              {{"dx", subgroups ? NeighboursApartByBlanks(dx, n) : std::nullopt},
               {"dp", RunsApartByBlanks(&dp(1), phases, n)}});
        } else {
          phases = LabelRuns(dp, n);
        }

        // The most frequent subgroup size of the whole column decides between the
        // S and the R chart of the between/within chart.
        std::unique_ptr<SubgroupSummary> all;
        if (kind == Kind::BW3) all = std::make_unique<SubgroupSummary>(SummariseSubgroups(dy, dx));

        Collected pts;
        double sigma_mr = 0.0, sigma_w = 0.0;  // kept from phase to phase
        for (size_t ph = 0; ph + 1 < phases.size(); ++ph) {
          const long first = phases[ph], end = phases[ph + 1];
          const long r = end - first;
          const PhaseRows data{&dy(first), &dx(first), r};
          const std::string* labels = data.labels;
          D y, c, l, u;

          D sizes;
          if (kind == Kind::P || kind == Kind::NP || kind == Kind::U)
            sizes = SampleSizes(labels, first, r, ChartType);
          const auto size_cause = [&] { return SizeNotAbove0(sizes, first, ChartType); };
          const auto naming_size = [&](const std::function<void()>& build) {
            NamingCause({err::kDivisionByZero, err::kOverflow, err::kInvalidArgument}, size_cause,
                        build);
          };

          std::string sigma_bw_text, sigma_w_text;
          std::vector<std::string> est;
          // The between/within charts need subgroups of two or more rows: a
          // phase of individual values (each label its own subgroup) fails
          // in its estimators, named here.
          double n_mode = 0;
          const auto one_row_cause = [&]() -> std::string {
            if (n_mode != 1) return "";
            return "dx gives the phase from row " + std::to_string(first) +
                   " subgroups of one row (individual values: its most frequent subgroup size "
                   "is 1), and " +
                   ChartType +
                   " charts subgroups of two or more rows (runs of equal dx labels); the "
                   "\"INDIVIDUAL\" and \"MR\" charts suit individual values";
          };
          const auto naming_one_row = [&](const std::function<void()>& body) {
            NamingCause({err::kSubscript}, one_row_cause, body);
          };
          if (kind == Kind::BW1 || kind == Kind::BW2 || kind == Kind::BW3)
            naming_one_row([&] {
              est = SplitText(EstimateType, '>');
              const SubgroupSummary s = data.Subgroups();
              n_mode = GetMode(Array<double>::From(s.n));
              // (subgroups of one row fail below, named as such)
              const std::string& e0 =
                  n_mode == 1 ? SplitItem(est, 0) : EstimateName(est, 0, EstimateType, ChartType);
              if (e0 == "Average Moving Range")
                sigma_mr = GetSigmaAMRSub(s, TextToNumber(MRLength));
              else if (e0 == "Median Moving Range")
                sigma_mr = GetSigmaMMRSub(s, TextToNumber(MRLength));
              const std::string& e1 =
                  n_mode == 1 ? SplitItem(est, 1) : EstimateName(est, 1, EstimateType, ChartType);
              if (e1 == "Pooled Std Dev")
                sigma_w = GetSigmaPooled(s);
              else if (e1 == "Sbar")
                sigma_w = GetSigmaSbar(s);
              else if (e1 == "Rbar")
                sigma_w = GetSigmaRbar(s);
              const double within = Given(HistSDWithin) ? TextToNumber(HistSDWithin) : sigma_w;
              double between = sigma_mr;
              if (Given(HistSDBetween)) {
                const double b = TextToNumber(Trim(HistSDBetween));
                between = Sqrt(Add(Mul(b, b), Div(Mul(within, within), n_mode)));
              }
              sigma_bw_text = NumToText(between);
              sigma_w_text = NumToText(within);
            });

          switch (kind) {
            case Kind::I:
              BuildIChart(data, TextToNumber(MRLength), EstimateType, HistMean, HistSD, y, c, l, u);
              break;
            case Kind::MR:
              BuildMRChart(data, TextToNumber(MRLength), EstimateType, HistSD, y, c, l, u);
              break;
            case Kind::Xbar:
              BuildXbarChart(data, EstimateType, HistMean, HistSD, y, c, l, u);
              break;
            case Kind::R:
              BuildRChart(data, EstimateType, HistSD, y, c, l, u);
              break;
            case Kind::S:
              BuildSChart(data, EstimateType, HistSD, y, c, l, u);
              break;
            case Kind::MA:
            case Kind::EWMA: {
              est = SplitText(EstimateType, '>');
              const double first_label = SubgroupNumber(labels, first, 0),
                           last_label = SubgroupNumber(labels, first, r - 1);
              const bool individual = RunsOneByOne(first_label, last_label, r);
              // One subgroup number for the whole phase: no moving average.
              const OneSubgroup one{first_label == last_label, first, r, ChartType};
              if (kind == Kind::MA && individual)
                BuildMAChartInd(data, TextToNumber(MRLength), TextToNumber(MALength),
                                EstimateName(est, 0, EstimateType, ChartType), HistMean, HistSD, y,
                                c, l, u);
              else if (kind == Kind::MA)
                one.Naming([&] {
                  BuildMAChartSub(data, TextToNumber(MALength),
                                  EstimateName(est, 1, EstimateType, ChartType), HistMean, HistSD,
                                  y, c, l, u);
                });
              else if (individual)
                BuildEWMAChartInd(data, TextToNumber(MRLength), TextToNumber(Weight),
                                  EstimateName(est, 0, EstimateType, ChartType), HistMean, HistSD,
                                  y, c, l, u);
              else
                one.Naming([&] {
                  BuildEWMAChartSub(data, TextToNumber(Weight),
                                    EstimateName(est, 1, EstimateType, ChartType), HistMean, HistSD,
                                    y, c, l, u);
                });
              break;
            }
            case Kind::P:
              naming_size([&] { BuildPChart(data, sizes, HistMean, y, c, l, u); });
              break;
            case Kind::NP:
              naming_size([&] { BuildNPChart(data, sizes, HistMean, y, c, l, u); });
              break;
            case Kind::C:
              BuildCChart(data, HistMean, y, c, l, u);
              break;
            case Kind::U:
              naming_size([&] { BuildUChart(data, sizes, HistMean, y, c, l, u); });
              break;
            case Kind::BW1:
              naming_one_row([&] { BuildBWMeansChart(data, HistMean, sigma_bw_text, y, c, l, u); });
              break;
            case Kind::BW2:
              naming_one_row(
                  [&] { BuildBWMRChart(data, TextToNumber(MRLength), sigma_bw_text, y, c, l, u); });
              break;
            case Kind::BW3:
              naming_one_row([&] {
                const std::string& e1 = SplitItem(est, 1);
                const bool s_chart = e1 == "Sbar" || (e1 == "Pooled Std Dev" &&
                                                      GetMode(Array<double>::From(all->n)) >= 10);
                if (s_chart)
                  BuildSChart(data, e1, sigma_w_text, y, c, l, u);
                else
                  BuildRChart(data, e1, sigma_w_text, y, c, l, u);
              });
              break;
            case Kind::None:
              Raise(err::kSubscript);
          }
          pts.Append(y, c, l, u);
        }

        WritePhaseDividers(pts.ends, 0.0, 1.0, PhaseX, PhaseY);

        const long N = static_cast<long>(pts.y.size());
        // The tests see the one-sigma lines, the plotted values and the phases (the
        // phase texts "0", "1", ... differ from phase to phase, so the phase ends
        // stand for them).
        yControlTest tests;
        tests.CCTestByPhase(pts.c, pts.l, pts.u, pts.y, pts.ends, FailedTest, kvar1, kvar2, kvar3,
                            kvar4, kvar5, kvar6, kvar7, kvar8);

        const std::vector<double> k = SigmaMultiples(LimitPos);
        LimitBound low(LCLBound), high(UCLBound);
        D centre, lower, upper;
        WriteLimitTables(pts.c, pts.l, pts.u, k, low, high, centre, lower, upper);
        D x(1, N);
        for (long p = 1; p <= N; ++p)
          x(p) = static_cast<double>(p);
        UCL = std::move(upper);
        LCL = std::move(lower);
        CCL = std::move(centre);
        DataX = std::move(x);
        DataY = D::From(std::move(pts.y));
      });
}

}  // namespace kovex
