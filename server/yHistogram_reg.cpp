/*
 * Registers yHistogram with the dispatch builder and exposes one method, HistogramOutput. Its
 * parameter descriptors record which inputs are required, what each output holds, how empty input
 * fails and which marker fills missing cells.
 */
#include "descriptive/yHistogram.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// GI is the only InOut parameter. When it is omitted, the midpoints chosen from dy are written
// back into it, and Interval repeats them. Passing that array back as GI reproduces the same
// classes, while an explicit [] fails with 9 rather than triggering the automatic choice.
const bool registered =
    ClassBuilder<yHistogram>("yHistogram", /*attaches=*/true)
        .Header("descriptive/yHistogram.h")
        .About("Histogram bars with a fitted normal curve.")
        .Method(
            "HistogramOutput", &yHistogram::HistogramOutput,
            {P("dy").Doc("The data column").Empty("not given: fails with 9").Required(),
             P("GI")
                 .InOut()
                 .Doc(
                     "Class midpoints, strictly increasing (else the call fails with 5); the first "
                     "and last classes are open, a value on a boundary goes to the upper class")
                 .Empty("not given: midpoints are chosen from the data and written back here; "
                        "[]: fails with 9"),
             P("Interval").Out().Doc("The class midpoints used (a copy of GI)"),
             P("Frequency").Out().Doc("The number of values in each class"),
             P("Normal")
                 .Out()
                 .Doc("The fitted normal curve at each midpoint, scaled so that it adds up "
                      "to N")
                 .Missing("1E+99 in every cell when the SD is 0 or there is one class")})
        .Measures({"dy"})
        .Summary("Counts dy into classes and fits a normal curve with the sample mean and SD.")
        .Register();

}  // namespace
}  // namespace kovex
