/*
 * Registers yControlChart with the server's dispatch layer as three callable methods:
 * ControlChartOutput, ZoneChartOutput and ZMROutput. Each parameter gets a description: its doc
 * text, accepted texts, numeric range, what an empty value does, and the layout and missing value
 * of each output array. Text constants shared by several parameters come first. Small predicates
 * read a call's arguments to decide whether a parameter is read in that call. The whole chain runs
 * once, as the initializer of the internal-linkage flag `registered`. Nothing here is visible
 * outside this translation unit; only the side effect of Register matters.
 */
#include "server/dispatch.h"
#include "spc/yControlChart.h"

// Result arrays are marked Out: they are only written (or, for the phase
// dividers of a one-phase chart, left as passed), never read.

namespace kovex {
namespace {

// Texts shared by the three charts.
const char* const kMovingRangeNames[] = {"Average Moving Range", "Median Moving Range"};
// Doc of LimitPos for ControlChartOutput and ZMROutput; ZoneChartOutput writes its own, since its
// lines are zone boundaries. Example: "1,2,3" gives three LCL and three UCL columns, column j
// holding the j-th multiple. The written order is kept, so "3,1" puts 3 sigma in column 1 and 1
// sigma in column 2.
const char* const kLimitPosDoc =
    "Sigma multiples at which the limits are drawn, separated by \",\" (\"3\", or \"1,2,3\"); "
    "one LCL/UCL column per multiple, in the order written";
// Given to Required for LimitPos in all three methods, so every method states the same requirement
// for it in the same words.
const char* const kLimitPosHolds = "lists the sigma multiples of the limits, e.g. \"3\"";
// Doc of dp for ControlChartOutput and ZoneChartOutput. Phases are runs, not distinct labels: rows
// labelled A, A, B, B, A form three phases, and the last A gets its own centre and limits rather
// than joining the first.
const char* const kPhaseDoc =
    "Phase label of each row; each run of equal consecutive labels is one phase with its own "
    "centre and limits";
// Doc of PhaseX for ControlChartOutput and ZoneChartOutput; ZMROutput describes its part dividers
// separately. Example: 10 points with the first phase ending at point 4 give the three cells 0.4,
// 0.4, 0.4. Paired with the PhaseY heights (0, 1, 0 or -4, 4, -4), the equal x values give a
// vertical divider. Two phases give 3 cells, three phases 6.
const char* const kPhaseDividers =
    "Phase dividers: three cells per change of phase, all at the fraction of points up to the end "
    "of the earlier phase; left as passed when there is one phase";
// Exactly eight texts, one per test, indexed by test number minus one; KText below is the only
// reader. Every text ends by saying that an empty K switches the test off, so leaving a kvar
// parameter out disables its test rather than failing.
const char* const kTestK[8] = {
    "Test 1, one point beyond K sigma: K is a sigma multiple (usually \"3\"); empty: test off",
    "Test 2, K points in a row on one side of the centre line (usually \"9\"); empty: test off",
    "Test 3, K points in a row all rising or all falling (usually \"6\"); empty: test off",
    "Test 4, K points in a row alternating up and down (usually \"14\"); empty: test off",
    "Test 5, K out of K+1 points beyond 2 sigma on one side (usually \"2\"); empty: test off",
    "Test 6, K out of K+1 points beyond 1 sigma on one side (usually \"4\"); empty: test off",
    "Test 7, K points in a row within 1 sigma of the centre line (usually \"15\"); empty: test off",
    "Test 8, K points in a row beyond 1 sigma on either side (usually \"8\"); empty: test off"};

// Builds the descriptor of the K parameter of one test. test must be 1 to 8, because kTestK is
// indexed with test - 1. The eight calls kvar1 to kvar8 in ControlChartOutput pass the matching
// number, so kvarN carries the text of test N.
P KText(const char* name, int test) {
  // K is an optional number given as text with blanks trimmed. Because it may be left out, each of
  // the eight tests can be enabled independently of the others.
  return P(name)
      .Number()
      .Doc(kTestK[test - 1])
      .Unit("whole number as text, blanks trimmed")
      .MayLeaveOut();
}

// What ControlChartOutput does with a span or weight outside its range.
const char* const kSpanOfOne =
    "rounded to 1: every moving range is 0, so a sigma estimated from them is 0 and the limits "
    "lie on the centre line (INDIVIDUAL, MR, MA and EWMA on individual values, IMRRS1, IMRRS2), "
    "except where HistSD (IMRRS: HistSDBetween) gives sigma: the limits then come from it, and "
    "the points of MR and IMRRS2 are 0; IMRRS3 does not use the moving ranges; rounded to 0 or "
    "less: INDIVIDUAL, MA and EWMA with HistSD given do not use the span, every other call fails "
    "with 9";
// Outside text of MALength, whose AtLeast(1.5) bound admits the values that round to a span of 2
// or more. Example: 1.2 rounds to 1, so the moving average of each point is just that point, and
// the chart coincides with INDIVIDUAL's limits.
const char* const kAverageOfOne =
    "rounded to 1: each point is its own average, with the limits of the individuals chart";
// Outside text of Weight, whose range AtMost(0, 1) means above 0 and at most 1. Values outside are
// not rejected but charted as described. Example: a weight of 0 makes every point the centre, with
// both limits lying on it.
const char* const kWeightOutside =
    "the chart is drawn with it: at 0 every point is the centre and the limits lie on it, "
    "below 0 the upper limit lies below the centre line, above 1 the limits lie wider than "
    "the individuals chart's (from 2 on they grow point after point)";

// What a ControlChartOutput call reads of its spans and weight: the chart
// named exactly (as the method compares it), with rows to chart.
template <class E>
const Array<E>& ArrayOf(const CallArgs& a, const char* name) {
  // Function-local static, one per element type E, built on the first call. The const reference
  // returned for a missing argument therefore stays valid after ArrayOf returns. Callers get a
  // reference either way, never a copy of the held array.
  static const Array<E> none;
  // A null result means the call has no argument of this name. It is handled by falling back to
  // the empty array below.
  const Variant* v = a.Find(name);
  // HeldArray<E> is asked for an array of exactly this element type. A null result is treated the
  // same as a missing argument.
  const Array<E>* held = v != nullptr ? v->HeldArray<E>() : nullptr;
  // Callers can always call IsDimmed and size on the result without checking for null.
  return held != nullptr ? *held : none;
}
// Reads a text argument for the predicates below, with no trimming or case folding.
std::string TextOf(const CallArgs& a, const char* name) {
  // A missing name leaves v null, which takes the "" branch.
  const Variant* v = a.Find(name);
  // Only a String variant yields its text. A missing argument or one of another type reads as "",
  // which equals no chart name, so the predicates built from it return false.
  return v != nullptr && v->type() == VType::String ? v->ToString() : "";
}
// Builds a predicate true only for calls to one chart type that also carry rows. The chart pointer
// is captured as is, so it must outlive the predicate; the string literals passed here do.
std::function<bool(const CallArgs&)> ChartWithRows(const char* chart) {
  // The returned function is evaluated per call, against that call's arguments.
  return [chart](const CallArgs& a) {
    // A dy that is missing or not an array of doubles becomes the empty static array, which the
    // size test below rejects.
    const Array<double>& dy = ArrayOf<double>(a, "dy");
    // std::string == const char* compares exactly and case-sensitively, so "ma" or "Ma" do not
    // match "MA". An undimensioned or empty dy also gives false. Wrapped in Not, that reports
    // MALength or Weight as unread in calls that fail with 9 on dy anyway.
    return TextOf(a, "ChartType") == chart && dy.IsDimmed() && dy.size() > 0;
  };
}
// Tells whether a call reads MRLength, by handing the call's inputs to the class's own static
// yControlChart::ReadsMRLength. The documented cases (subgroup-only MA/EWMA, IMRRS1/IMRRS3 without
// a moving-range name, no rows) are therefore decided in the class, not here. Missing arguments
// arrive as "" or empty arrays.
bool ReadsMRLength(const CallArgs& a) {
  // Argument order is ChartType, dy, dx, dp, EstimateType. dy is read as doubles; dx and dp as
  // texts, so numeric sample sizes in dx are still read through the text array.
  return yControlChart::ReadsMRLength(TextOf(a, "ChartType"), ArrayOf<double>(a, "dy"),
                                      ArrayOf<std::string>(a, "dx"), ArrayOf<std::string>(a, "dp"),
                                      TextOf(a, "EstimateType"));
}
// NotReadWhen takes the condition under which a parameter is not read, while ChartWithRows and
// ReadsMRLength say when it is read. Not turns the one into the other for any callable taking
// CallArgs.
template <class F>
std::function<bool(const CallArgs&)> Not(F test) {
  // test is copied into the closure, so the temporary returned by ChartWithRows("MA") or
  // ChartWithRows("EWMA") lives on inside the resulting predicate.
  return [test](const CallArgs& a) { return !test(a); };
}

// Runs the whole registration as the dynamic initializer of this flag. The text constants above
// are pointers to literals, constant-initialized, so they are already set when the chain reads
// them. attaches is false, matching "Needs no host" in About. Each Method entry is followed by its
// Measures, Summary and SameRows. SameRows ties dy, dx and dp to one row count for the first two
// methods, and dx and dy for ZMROutput, whose dx doc says the row count is taken from dx.
// ZMROutput's dy is the only InOut parameter: "Relative to size" rewrites it in place.
const bool registered =
    ClassBuilder<yControlChart>("yControlChart", /*attaches=*/false)
        .Header("spc/yControlChart.h")
        .About(
            "Control charts: variables, attribute, moving-average, EWMA and between/within "
            "charts with phases, sigma multiples, bounds and the eight tests for special "
            "causes; the zone chart; the Z-MR chart for short runs. Needs no host.")
        .Method(
            "ControlChartOutput", &yControlChart::ControlChartOutput,
            {P("ChartType")
                 .Doc(
                     "The chart to compute: \"XBAR\" subgroup means, \"RCHART\" ranges, \"SCHART\" "
                     "standard deviations, \"INDIVIDUAL\" and \"MR\" individual values and their "
                     "moving ranges, \"MA\" moving average, \"EWMA\", \"PChart\"/\"NPChart\" "
                     "defectives, \"CChart\"/\"UChart\" defects, \"IMRRS1\"/\"IMRRS2\"/\"IMRRS3\" "
                     "the between/within charts of subgroup means, their moving ranges and the "
                     "subgroup ranges or SDs (subgroups of two or more rows: on individual "
                     "values they fail with 9, the hint naming INDIVIDUAL and MR)")
                 .Texts({"XBAR", "RCHART", "SCHART", "INDIVIDUAL", "MR", "MA", "EWMA", "PChart",
                         "NPChart", "CChart", "UChart", "IMRRS1", "IMRRS2", "IMRRS3"})
                 .Empty("fails with 9 (any text not listed fails with 9)"),
             P("dy")
                 .Doc("The data, one row each: measurements; defectives (\"PChart\", \"NPChart\"); "
                      "defects (\"CChart\", \"UChart\")")
                 .Empty("not given or []: fails with 9")
                 .Required(),
             P("dx")
                 .Doc("Per row: subgroup label (each run of equal consecutive labels is one "
                      "subgroup); sample size as a number (\"PChart\", \"NPChart\", \"UChart\"); "
                      "subgroup number (\"MA\", \"EWMA\": labels 1, 2, 3, ... mean individual "
                      "values); not used by \"INDIVIDUAL\", \"MR\", \"CChart\"")
                 .Empty("not given or []: fails with 9; it must still hold one text per row of dy")
                 .Required(),
             P("dp")
                 .Doc(kPhaseDoc)
                 .Empty("not given or []: fails with 9; it must hold one text per row of dy (all "
                        "equal "
                        "for one phase)")
                 .Required(),
             P("DataX").Out().Doc("Point numbers 1 to N").Layout("1 to N, one cell per point"),
             P("DataY")
                 .Out()
                 .Doc("The plotted statistic of each point (subgroup mean, range, individual "
                      "value, proportion, ...)")
                 .Layout("1 to N, one cell per point (one per subgroup, or per row for charts of "
                         "individual rows), phase after phase")
                 .Missing("1E+99 where the statistic cannot be formed (a moving range before its "
                          "first full window, the range of a one-value subgroup)"),
             P("CCL")
                 .Out()
                 .Doc("The centre line at each point")
                 .Layout("1 to N, one cell per point")
                 .Missing("1E+99 where the phase has no sigma estimate"),
             P("LCL")
                 .Out()
                 .Rank(2)
                 .Doc("The lower control limits, centre - k x sigma for each multiple k of "
                      "LimitPos, raised to LCLBound. Range charts (\"RCHART\", \"MR\", "
                      "\"IMRRS2\", \"IMRRS3\" of ranges): centre d2 x sigma, limits k x d3 x "
                      "sigma from it, d3 the standard deviation of the range of n normal values "
                      "(n the subgroup size or MRLength; up to n = 25 from a table, which holds "
                      "0.8794 for n = 4 where the exact value is 0.8798); at k = 3 the lower "
                      "limit is negative for n up to 6 (where printed tables set it to 0, D3 = "
                      "0) unless LCLBound is given (\"0\"). \"SCHART\" (and \"IMRRS3\" of "
                      "SDs): centre c4 x "
                      "sigma, limits k x c5 x sigma, c5 = sqrt(1 - c4^2)")
                 .Rows("one row per point, 1 to N (as DataY)")
                 .Cols("one column per LimitPos multiple, in the order written (\"1,2,3\": column "
                       "1 = 1 sigma, 2 = 2 sigma, 3 = 3 sigma)")
                 .Missing("1E+99 where the phase has no sigma estimate"),
             P("UCL")
                 .Out()
                 .Rank(2)
                 .Doc("The upper control limits, centre + k x sigma for each multiple k of "
                      "LimitPos, lowered to UCLBound")
                 .Rows("one row per point, 1 to N (as DataY)")
                 .Cols("one column per LimitPos multiple, in the order written")
                 .Missing("1E+99 where the phase has no sigma estimate"),
             P("PhaseX")
                 .Out()
                 .Doc(kPhaseDividers)
                 .Layout("1 to 3(P-1) for P phases: cells 3j-2, 3j-1, 3j give divider j"),
             P("PhaseY")
                 .Out()
                 .Doc("Heights of the phase dividers: 0, 1, 0 per divider; left as passed when "
                      "there is one phase")
                 .Layout("1 to 3(P-1), as PhaseX"),
             P("FailedTest")
                 .Out()
                 .Doc("The tests each point fails: the markers \"#1#\" to \"#8#\" of the tests "
                      "that mark it, joined in test order (\"#1##5#\" = tests 1 and 5); \"\" "
                      "when none")
                 .Layout("1 to N, one text per point"),
             P("LimitPos")
                 .NumberList()
                 .Doc(kLimitPosDoc)
                 .Unit("sigma multiples")
                 .Empty("required: the call fails with 9")
                 .Required(kLimitPosHolds),
             P("LCLBound")
                 .Number()
                 .Doc("Lowest value a lower limit may take (\"0\" for counts and proportions, "
                      "and for ranges and SDs, whose lower limits are negative for small "
                      "subgroups without it); blanks trimmed")
                 .Empty("no bound")
                 .MayLeaveOut(),
             P("UCLBound")
                 .Number()
                 .Doc("Highest value an upper limit may take (\"1\" for proportions); blanks "
                      "trimmed")
                 .Empty("no bound")
                 .MayLeaveOut(),
             P("EstimateType")
                 .Doc("How sigma is estimated: \"XBAR\": \"Pooled Std Dev\", \"Sbar\" or "
                      "\"Rbar\"; \"RCHART\": \"Rbar\" or \"Pooled Std Dev\"; \"SCHART\": \"Sbar\" "
                      "or \"Pooled Std Dev\"; \"INDIVIDUAL\", \"MR\": a moving-range name; "
                      "\"MA\", \"EWMA\", \"IMRRS1\"-\"IMRRS3\": moving-range name \">\" "
                      "subgroup name, e.g. \"Average Moving Range>Pooled Std Dev\"; not used by "
                      "the attribute charts. Case ignored except by the IMRRS charts, which take "
                      "each "
                      "name as written and warn where one they do not take leaves its sigma at 0")
                 .Texts({"Average Moving Range", "Median Moving Range", "Pooled Std Dev", "Sbar",
                         "Rbar", "Average Moving Range>Pooled Std Dev", "Average Moving Range>Sbar",
                         "Average Moving Range>Rbar", "Median Moving Range>Pooled Std Dev",
                         "Median Moving Range>Sbar", "Median Moving Range>Rbar"},
                        TextMatch::NoCase)
                 .FallsBack(
                     "a name the chart does not take leaves the sigma it names at 0: where the "
                     "chart uses that sigma and no historical sigma stands in, the limits lie on "
                     "the centre line")
                 .NotReadWhen("by the attribute charts (\"PChart\", \"NPChart\", \"CChart\", "
                              "\"UChart\")",
                              TextIn("ChartType", {"PChart", "NPChart", "CChart", "UChart"}))
                 .Empty("sigma 0, so the limits lie on the centre line (a name the chart does not "
                        "take does the same); the IMRRS charts, and \"MA\"/\"EWMA\" on subgroups, "
                        "fail with 9 without \">\""),
             KText("kvar1", 1),
             KText("kvar2", 2),
             KText("kvar3", 3),
             KText("kvar4", 4),
             KText("kvar5", 5),
             KText("kvar6", 6),
             KText("kvar7", 7),
             KText("kvar8", 8),
             P("HistMean", "")
                 .Number()
                 .BlanksGiven()
                 .Doc("Historical centre in the unit of the plotted statistic (mean; proportion "
                      "defective for \"PChart\"/\"NPChart\"; mean count for \"CChart\"; defects "
                      "per unit for \"UChart\"); applies to every phase")
                 .Empty("estimated from each phase's data"),
             P("HistSD", "")
                 .Number()
                 .BlanksGiven()
                 .Doc("Historical process sigma (of individual values); applies to every phase")
                 .Positive("a positive standard deviation")
                 .Outside("0 puts the limits on the centre line; below 0 the upper limit lies "
                          "below the lower one (and the centre of a range or SD chart is "
                          "negative)")
                 .NotReadWhen("by the attribute charts and the IMRRS charts (HistSDBetween, "
                              "HistSDWithin)",
                              TextIn("ChartType", {"PChart", "NPChart", "CChart", "UChart",
                                                   "IMRRS1", "IMRRS2", "IMRRS3"}))
                 .Empty("estimated from each phase's data by EstimateType"),
             P("MRLength")
                 .Number()
                 .Doc("Span of the moving ranges (\"2\" = consecutive pairs); read by "
                      "\"INDIVIDUAL\", \"MR\", \"MA\"/\"EWMA\" on individual values and the "
                      "IMRRS charts")
                 .Unit("number of values")
                 .Empty("required by the charts that read it: \"\" or blanks fail with 13")
                 .Required("is the span of the moving ranges, e.g. \"2\"")
                 .NotReadWhen("by the charts of subgroups (\"MA\" and \"EWMA\" where no phase "
                              "holds individual values; \"IMRRS1\"/\"IMRRS3\" without a "
                              "moving-range name first in EstimateType) and without rows",
                              Not(ReadsMRLength))
                 .AtLeast(1.5, "a span of 2 or more values (rounded to a whole number)")
                 .Outside(kSpanOfOne),
             P("MALength")
                 .Number()
                 .Doc("Span of the moving average (\"MA\")")
                 .Unit("number of points")
                 .Empty("required by \"MA\": \"\" or blanks fail with 13")
                 .Required("is the span of the moving average, e.g. \"5\"")
                 .NotReadWhen("by every ChartType but \"MA\", and without rows",
                              Not(ChartWithRows("MA")))
                 .AtLeast(1.5, "a span of 2 or more points (rounded to a whole number)")
                 .Outside(kAverageOfOne),
             P("Weight")
                 .Number()
                 .Doc("Weight of the newest value in the EWMA (\"0.2\")")
                 .Unit("fraction, above 0 and at most 1")
                 .Empty("required by \"EWMA\": \"\" or blanks fail with 13")
                 .Required("is the weight of the newest value, e.g. \"0.2\"")
                 .NotReadWhen("by every ChartType but \"EWMA\", and without rows",
                              Not(ChartWithRows("EWMA")))
                 .AtMost(0, 1, "a weight above 0 and at most 1 (\"0.2\")")
                 .Outside(kWeightOutside),
             P("HistSDBetween", "")
                 .Number()
                 .BlanksGiven()
                 .Doc("Historical between-subgroup sigma (IMRRS charts)")
                 .Empty("estimated from the moving ranges of the subgroup means"),
             P("HistSDWithin", "")
                 .Number()
                 .BlanksGiven()
                 .Doc("Historical within-subgroup sigma (IMRRS charts)")
                 .Empty("estimated by the subgroup name of EstimateType")})
        .Measures({"dy"})
        .Summary(
            "One control chart of fourteen kinds: the plotted points, centre line and "
            "limits of every point (each phase with its own estimates), the phase dividers "
            "and the markers of the tests for special causes. An X-bar/R pair is two calls, "
            "\"XBAR\" and \"RCHART\", on the same data.")
        .SameRows({"dy", "dx", "dp"})
        .Method("ZoneChartOutput", &yControlChart::ZoneChartOutput,
                {P("dy").Doc("The measurements").Empty("not given or []: fails with 9").Required(),
                 P("dx")
                     .Doc("Subgroup label of each row (each run of equal consecutive labels is "
                          "one subgroup); all different for individual values")
                     .Empty("not given or []: fails with 9; it must hold one text per row of dy")
                     .Required(),
                 P("dp")
                     .Doc(kPhaseDoc)
                     .Empty("not given or []: fails with 9; it must hold one text per row of dy")
                     .Required(),
                 P("SigmaType")
                     .Doc("Moving-range name \">\" subgroup name, no blanks around \">\": the "
                          "first serves phases of individual values, the second phases with "
                          "subgroups")
                     .Texts({"Average Moving Range>Pooled Std Dev", "Average Moving Range>Sbar",
                             "Average Moving Range>Rbar", "Median Moving Range>Pooled Std Dev",
                             "Median Moving Range>Sbar", "Median Moving Range>Rbar",
                             kMovingRangeNames[0], kMovingRangeNames[1]},
                            TextMatch::NoCase)
                     .FallsBack("sigma is 0, so every point lands in zone 4")
                     .NotReadWhen("with HistSD given",
                                  [](const CallArgs& a) {
                                    // SigmaType is skipped only when HistSD stands in for the
                                    // estimate. A missing HistSD leaves v null, so SigmaType
                                    // counts as read.
                                    const Variant* v = a.Find("HistSD");
                                    // Only a String variant counts, and it must be non-blank after
                                    // Trim. Example: HistSD "1.5" makes SigmaType unread, while
                                    // HistSD "  " or a non-string value leaves it read, just as if
                                    // HistSD were not given.
                                    return v != nullptr && v->type() == VType::String &&
                                           !Trim(v->ToString()).empty();
                                  })
                     .Empty("fails with 9 (as does a text without \">\" on subgroups: a "
                            "moving-range name alone serves individual values only); a name "
                            "not listed gives sigma 0, so every point lands in zone 4"),
                 P("MRLength")
                     .Number()
                     .Doc("Span of the moving ranges (\"2\"); blanks trimmed")
                     .Unit("number of values")
                     .Empty("fails with 13")
                     .Required("is the span of the moving ranges, e.g. \"2\"")
                     .AtLeast(1.5, "a span of 2 or more values (rounded to a whole number)")
                     .Outside("rounded to 1: sigma is 0, so every point lands in zone 4"),
                 P("ResetScore").Doc("true: the cumulative score also restarts after a signal"),
                 P("Zone1").Doc("Score of zone 1, within 1 sigma of the centre (usually 0)"),
                 P("Zone2").Doc("Score of zone 2, between 1 and 2 sigma (usually 2)"),
                 P("Zone3").Doc("Score of zone 3, between 2 and 3 sigma (usually 4)"),
                 P("Zone4").Doc("Score of zone 4, beyond 3 sigma (usually 8); also the signal "
                                "threshold"),
                 P("HistMean")
                     .Number()
                     .BlanksGiven()
                     .Doc("Historical centre")
                     .Empty("the mean of each phase")
                     .MayLeaveOut(),
                 P("HistSD")
                     .Number()
                     .BlanksGiven()
                     .Doc("Historical sigma of individual values")
                     .Empty("estimated by SigmaType")
                     .MayLeaveOut(),
                 P("LimitPos")
                     .NumberList()
                     .Doc("Multiples at which the lines are drawn (\"1,2,3\" draws the zone "
                          "boundaries)")
                     .Empty("required: the call fails with 9")
                     .Required(kLimitPosHolds),
                 P("DataX").Out().Doc("Point numbers 1 to N").Layout("1 to N"),
                 P("DataY")
                     .Out()
                     .Doc("Plotted position: the middle of the point's zone, +-0.5, 1.5, 2.5 or "
                          "3.5 (a mean equal to the centre at -0.5)")
                     .Layout("1 to N, one cell per subgroup, phase after phase")
                     .Missing("1E+99 in a phase without a sigma estimate"),
                 P("DataYFailed")
                     .Out()
                     .Doc("DataY of the points whose cumulative score reaches |Zone4| (signals)")
                     .Layout("1 to N")
                     .Missing("1E+99 for a point that is no signal"),
                 P("CCL").Out().Doc("Centre line: 0 at every point").Layout("1 to N"),
                 P("LCL")
                     .Out()
                     .Rank(2)
                     .Doc("Lower lines: -k for each LimitPos multiple k")
                     .Rows("one row per point")
                     .Cols("one column per LimitPos multiple, in the order written"),
                 P("UCL")
                     .Out()
                     .Rank(2)
                     .Doc("Upper lines: +k for each LimitPos multiple k")
                     .Rows("one row per point")
                     .Cols("one column per LimitPos multiple, in the order written"),
                 P("CumZoneScore")
                     .Out()
                     .Doc("Cumulative zone score of each point; restarts when the centre line is "
                          "crossed and at each phase")
                     .Layout("1 to N")
                     .Missing("1E+99 in a phase without a sigma estimate"),
                 P("PhaseX").Out().Doc(kPhaseDividers).Layout("1 to 3(P-1)"),
                 P("PhaseY")
                     .Out()
                     .Doc("Heights of the phase dividers: -4, 4, -4 per divider; left as passed "
                          "when there is one phase")
                     .Layout("1 to 3(P-1)")})
        .Measures({"dy"})
        .Summary(
            "Zone chart: each subgroup mean or value placed in one of four zones on each "
            "side of the centre line, scored, and the scores summed until the centre line "
            "is crossed; a cumulative score reaching Zone4 is a signal.")
        .SameRows({"dy", "dx", "dp"})
        .Method(
            "ZMROutput", &yControlChart::ZMROutput,
            {P("dy")
                 .InOut()
                 .Doc("The measurements, one row each; under \"Relative to size\" every cell is "
                      "replaced by its natural logarithm (all checked first: a value of 0 or less "
                      "fails with 5 and nothing is replaced)")
                 .Required(),
             P("dx")
                 .Doc("Part label of each row; the chart is standardised per part")
                 .Empty("not given or []: fails with 9; it must hold one text per row (the number "
                        "of rows is "
                        "taken from dx)")
                 .Required(),
             P("GroupType")
                 .Doc("Which rows share one sigma: each run, each part, all rows, or all rows on "
                      "the natural logarithms (\"Relative to size\")")
                 .Texts({"By runs", "By parts", "Constant", "Relative to size"})
                 .FallsBack("all rows share one sigma, as with \"Constant\"")
                 .OrEmpty()
                 .Empty("as \"Constant\" (any text not listed pools all rows)")
                 .MayLeaveOut(),
             P("SigmaType")
                 .Doc("Estimator of each group's sigma from the moving ranges of the deviations")
                 .Texts({kMovingRangeNames[0], kMovingRangeNames[1]})
                 .FallsBack("sigma is 0: every Z is 1E+99 and the MR centre is 0")
                 .Empty("sigma 0: every Z is 1E+99 and the MR centre is 0"),
             P("MRLength")
                 .Doc("Span of the moving ranges, at least 2 (2 = consecutive pairs)")
                 .Unit("number of values")
                 .AtLeast(1.5, "a span of 2 or more values (rounded to a whole number)")
                 .Outside("rounded to 1: no moving range, so every Z and every moving range is "
                          "1E+99"),
             P("DataY1")
                 .Out()
                 .Doc("Z chart: Z = (value - mean of its part) / sigma of its group")
                 .Layout("1 to n, one cell per row")
                 .Missing("1E+99 where the sigma is 0 or cannot be estimated"),
             P("CCL1").Out().Doc("Z chart centre line: 0").Layout("1 to n"),
             P("LCL1")
                 .Out()
                 .Rank(2)
                 .Doc("Z chart lower limits: -k")
                 .Rows("one row per data row")
                 .Cols("one column per LimitPos multiple k, in the order written"),
             P("UCL1")
                 .Out()
                 .Rank(2)
                 .Doc("Z chart upper limits: +k")
                 .Rows("one row per data row")
                 .Cols("one column per LimitPos multiple k, in the order written"),
             P("DataY2")
                 .Out()
                 .Doc("MR chart: moving range of Z within runs")
                 .Layout("1 to n")
                 .Missing("1E+99 for the first MRLength - 1 rows of each run"),
             P("CCL2")
                 .Out()
                 .Doc("MR chart centre line: d2 (Average) or d4 (Median) of MRLength")
                 .Layout("1 to n"),
             P("LCL2")
                 .Out()
                 .Rank(2)
                 .Doc("MR chart lower limits: centre - k d3, raised to LCLBound (negative for "
                      "MRLength up to 6 at k = 3 unless LCLBound is given, \"0\"); d3 of "
                      "MRLength 4 is 0.8794, where the exact value is 0.8798")
                 .Rows("one row per data row")
                 .Cols("one column per LimitPos multiple k, in the order written"),
             P("UCL2")
                 .Out()
                 .Rank(2)
                 .Doc("MR chart upper limits: centre + k d3, lowered to UCLBound")
                 .Rows("one row per data row")
                 .Cols("one column per LimitPos multiple k, in the order written"),
             P("DataX").Out().Doc("Row numbers 1 to n").Layout("1 to n"),
             P("PhaseX")
                 .Out()
                 .Doc("Part dividers: three cells per change of part label, at (row - 1) / n; "
                      "left as passed when the label never changes")
                 .Layout("1 to 3 x number of label changes"),
             P("PhaseY")
                 .Out()
                 .Doc("Heights of the part dividers: 0, 1, 0 per divider")
                 .Layout("as PhaseX"),
             P("LimitPos")
                 .NumberList()
                 .Doc(kLimitPosDoc)
                 .Empty("required: the call fails with 9")
                 .Required(kLimitPosHolds),
             P("LCLBound")
                 .Number()
                 .Doc("Lowest value an MR lower limit may take; blanks trimmed")
                 .Empty("no bound")
                 .MayLeaveOut(),
             P("UCLBound")
                 .Number()
                 .Doc("Highest value an MR upper limit may take; blanks trimmed")
                 .Empty("no bound")
                 .MayLeaveOut(),
             P("HistMean")
                 .Doc("Historical mean of each row (cell i for row i)")
                 .Empty("not given: the mean of the row's part; []: fails with 9"),
             P("HistSD")
                 .Doc("Historical sigma of each row (cell i for row i)")
                 .Empty("not given: estimated per group by SigmaType; []: fails with 9")})
        .Measures({"dy"})
        .Summary(
            "Z-MR chart for short runs: every value standardised by the mean of its part "
            "and the sigma of its group, and the moving ranges of the standardised values.")
        .SameRows({"dx", "dy"})
        .Register();

}  // namespace
}  // namespace kovex
