// Plotting positions of life data: where each failure is placed on a
// probability plot, the estimated fraction failed F by its time.
//
// The methods count rows, not units: a row is a failure when its end EA is
// not MissingValue (exact, interval and left-censored rows alike) and a
// suspension otherwise; FA counts only under "Turnbull". The method names
// ("Median rank", "Kaplan-Meier", "Modified Kaplan-Meier", "Herd-Johnson",
// "Turnbull") are compared exactly; any other text places every failure at
// F = 0.
#pragma once

#include <string>

#include "foundation/array.h"

namespace kovex {

// The failure points in plotting order, each indexed 1 to m: start s, end e,
// frequency f and plotting position F.
struct PlottingPositions {
  Array<double> s, e, f, F;
};

// Sorts the rows of SA, EA, FA in place with QuickSortD2 (by EA under
// "Turnbull", else by SA; rows with equal keys keep the order the sort leaves
// them and get separate positions) and returns the failure points.
//
//   "Median rank"            (r - 0.3) / (n + 0.4), r the adjusted rank
//   "Herd-Johnson"           k / (n + 1); with suspensions 1 - S, factor
//                            (n - i + 1) / (n - i + 2)
//   "Modified Kaplan-Meier"  (k - 0.5) / n; with suspensions the mean of
//                            1 - S before and after the row, factor
//                            (n - i) / (n - i + 1)
//   "Kaplan-Meier"           k / n; with suspensions 1 - S, factor
//                            (n - i) / (n - i + 1); a point at 1 is moved
//                            nine tenths of the way from the previous point
//                            to 1 (to 0 when there is no previous point)
//   "Turnbull"               cumulative frequency / total frequency of all
//                            rows; a last point at exactly 1 is dropped
//
// n is the number of rows, i the row's place among them in sorted order, S
// the product-limit survival after row i. Error 9, with nothing sorted, when
// SA is not a one-dimensional array or EA or FA lacks a cell for one of its
// rows; a Turnbull total of 0 fails with division by zero (11) after the sort.
PlottingPositions GetPlottingPositions(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                                       const std::string& pMtd);

// The same steps for a probability plot: t (1 to m) receives the plotted time
// of each failure point (its end EA under "Turnbull", its start SA otherwise)
// and F (1 to m) its position. t and F are replaced only when the call
// succeeds.
void GetPlotTimesAndPositions(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                              const std::string& pMtd, Array<double>& t, Array<double>& F);

}  // namespace kovex
