// What the life-data analyses read from the rows themselves, before and
// beside a fit: the first row a model cannot read (named in a warning), and
// the rows' own centre and spread (a start where no other start exists).
#pragma once

#include <functional>
#include <string>

#include "foundation/array.h"

namespace kovex {

// How a model reads the times of its rows.
struct TimeReading {
  // Life on t > 0 (the Weibull, Exponential, Lognormal and Loglogistic): a
  // time below 0, and a failure before time 0, cannot be read.
  bool positive = false;
  // Whether an exact failure at time 0 can be read (not where the model
  // takes its logarithm).
  bool exact_zero = true;
  // Whether a unit running at time 0 can be read (it adds nothing).
  bool running_zero = true;
  // Whether the terms of an exact failure, of a running unit and of an
  // interval at a time below 0 are still formed (the Exponential's:
  // -t/theta): such a row of weight 0 then adds nothing, and is no fault.
  bool below_zero_formed = false;
};

// The plain fit of `dist` (ParaAnalysis): the Weibull takes ln t of every
// time; the Lognormal and Loglogistic leave a time of 0 out; the Exponential
// reads a failure or a running unit at 0.
TimeReading PlainTimeReading(const std::string& dist);
// The accelerated-life and regression analyses: the four log-time families
// take ln t of every time but the open start of (0, e] (the likelihood leaves
// a unit running at 0 out, their start values take its logarithm).
TimeReading ModelTimeReading(bool log_time);

// What one pass over the rows i = 1 .. UBound(SA) finds, rows counted from 1
// at the first element (as the caller numbers them).
struct RowScan {
  // The first row that the model cannot read, 0 when every row can be read:
  // an end before its start (a unit still running coded with the end 0 among
  // them), and by `r` a time the model's scale cannot take.
  long unreadable = 0;
  // The first row whose start and end are both 1E+99: an exact failure at
  // 1E+99 (its start equals its end), 0 when there is none.
  long no_ends = 0;
  // Some row has a time below 0 (an exact failure, a running unit, the start
  // of an interval or the end of a failure before it) in a model on t > 0.
  bool below_zero = false;
};
// FA, where given, holds the rows' weights: a row of weight 0 whose term is
// formed (below_zero_formed) is not scanned for a time below 0.
RowScan ScanRows(const Array<double>& SA, const Array<double>& EA, const TimeReading& r,
                 const Array<double>* FA = nullptr);

// ScanRows, and unless a QuietRowWarnings is alive on this thread (then only
// a model on t > 0 scans, for below_zero) a warning for the first unreadable
// row, "row k cannot be read: <what is wrong>", and one for the first row
// without ends, saying how it is read. The text is built only for the row a
// warning names.
RowScan WarnUnreadableRow(const Array<double>& SA, const Array<double>& EA, const TimeReading& r,
                          const std::string& dist, const Array<double>* FA = nullptr);

// While alive, WarnUnreadableRow says nothing: an analysis that has named the
// caller's rows runs its inner fits (on subsets or residuals, numbered
// otherwise) quietly. Nor does an inner ParaAnalysis warn of its plot: the
// analysis says what its own plots hold.
class QuietRowWarnings {
 public:
  QuietRowWarnings();
  ~QuietRowWarnings();
  QuietRowWarnings(const QuietRowWarnings&) = delete;
  QuietRowWarnings& operator=(const QuietRowWarnings&) = delete;
};
// Whether a QuietRowWarnings is alive on this thread.
bool InnerFitsQuiet();

// Probability-plot points (x(1) to x(count)) of which none can be drawn:
// there are some, and every one lies at x = MissingValue. A left-censored row
// has no start, which is where every method but "Turnbull" places its point.
bool NoPointToDraw(long count, const std::function<double(long)>& x);
// The warning for such plots, once per call per plot: `plots` names them
// ("the probability plot (PlotX, PlotY)"), `plural` whether they are several,
// `rows` what their points are ("rows", "residual rows"), `also` what that
// leaves besides (", and cell 9 of Para ... stays 1E+99").
void WarnNoPointToDraw(const std::string& plots, bool plural, long count, const std::string& rows,
                       const std::string& pMtd, const std::string& also);

// The mean and standard deviation of the ends the rows use (an exact row's
// time, a censored row's end, both ends of an interval), each by its
// weight(i) (rows of weight 0 or less left out), on ln t when log_time (times
// of 0 and below left out). False where they give no finite centre and
// positive spread.
bool RowsCentreAndSpread(bool log_time, const Array<double>& SA, const Array<double>& EA,
                         const std::function<double(long)>& weight, double& centre, double& spread);

// The start of the shape or scale of `dist` from the rows' own spread: the
// spread itself (on ln t for the log-time families), its reciprocal for the
// Weibull shape. False where the rows give no spread.
bool ScaleStartFromRows(const std::string& dist, bool log_time, const Array<double>& SA,
                        const Array<double>& EA, const std::function<double(long)>& weight,
                        double& start);

}  // namespace kovex
