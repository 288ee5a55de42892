/*
 * Registers the yDStat class and its one method DesStatOutput through ClassBuilder. The
 * description covers the data column dy, the output DSO with 17 named summary cells, the measured
 * column and a one-line summary.
 */
#include "descriptive/yDStat.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The builder chain runs when this file's globals are initialized. Keeping its result in a const
// bool inside an unnamed namespace gives each such file its own internal symbol, even though all
// use the same name. The Cells list follows DSO's cell order, so Mean is cell 1 and the upper
// median bound is cell 17.
const bool registered =
    ClassBuilder<yDStat>("yDStat", /*attaches=*/false)
        .Header("descriptive/yDStat.h")
        .About("Descriptive summary of one data column.")
        .Method("DesStatOutput", &yDStat::DesStatOutput,
                {P("dy")
                     .Doc("The data column; every element counts (1E+99 is not skipped: a warning "
                          "names its first row)")
                     .Empty("not given: no error, 1E+99 in every cell; []: no error, N and sum 0, "
                            "the rest 1E+99"),
                 P("DSO")
                     .Out()
                     .Doc("The summary (cells 1 to 17); confidence bounds at the fixed level 95%")
                     .Cells({"Mean", "Standard deviation (divisor N - 1)", "Variance", "N", "Sum",
                             "Minimum", "First quartile", "Median", "Third quartile", "Maximum",
                             "Range", "Lower 95% bound of the mean", "Upper 95% bound of the mean",
                             "Lower 95% bound of the SD", "Upper 95% bound of the SD",
                             "Lower 95% bound of the median", "Upper 95% bound of the median"})
                     .Missing("1E+99 for a cell that cannot be computed (the mean's bounds of a "
                              "single value); the call never fails")})
        .Measures({"dy"})
        .Summary(
            "Mean, SD, quartiles, range and 95% confidence bounds of the mean, the SD and the "
            "median of dy.")
        .Register();

}  // namespace
}  // namespace kovex
