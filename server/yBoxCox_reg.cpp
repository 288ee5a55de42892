/*
 * Registers yBoxCox with the server dispatch layer and describes its single method, BoxcoxOutput.
 * The description covers which parameters the method reads, which it writes or returns updated,
 * and what happens when they are missing or out of range. It is one builder chain evaluated in the
 * initializer of a file-local constant, so it runs once, during static initialization of this
 * translation unit.
 */
#include "descriptive/yBoxCox.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The 32767 limit in dx's text follows from the summed degrees of freedom, one less than each
// subgroup's size. For example, 8,192 subgroups of 5 rows (40,960 rows) give D = 8,192 x 4 =
// 32,768, the first count a signed 16-bit value cannot hold. lambda, MinimumSD and CISD are InOut
// and keep the caller's values when no minimum is found, so the lambda passed in is the power
// Transformed uses then. SameRows pairs dy with dx, one label per observation.
const bool registered =
    ClassBuilder<yBoxCox>("yBoxCox", /*attaches=*/true)
        .Header("descriptive/yBoxCox.h")
        .About(
            "Box-Cox transformation: the power lambda that makes the within-subgroup spread "
            "smallest.")
        .Method("BoxcoxOutput", &yBoxCox::BoxcoxOutput,
                {P("dy")
                     .Doc("The observations, all positive (a call with one that is not fails "
                          "with 5, its row named in the hint)")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("dx")
                     .Doc("The subgroup label of each observation; when no two neighbours share "
                          "a label, every observation is its own subgroup (moving ranges). The "
                          "size of a "
                          "subgroup and the summed degrees of freedom D are 16-bit counts: beyond "
                          "32767 (from 40,960 rows in subgroups of 5) the call fails with 6, the "
                          "count named in the hint")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("Transform").Doc("Not used").Empty("not read").MayLeaveOut(),
                 P("SpecifyLamda")
                     .Number()
                     .Doc("The power for Transformed, a number given as text; the search runs "
                          "anyway")
                     .Empty("blank: Transformed uses the lambda found")
                     .MayLeaveOut(),
                 P("lambda")
                     .InOut()
                     .Doc("The best lambda, the same in any unit of dy; 1E+99 when the search "
                          "does not converge in 1000 steps (with a warning)")
                     .Empty("left as passed (and used for Transformed) when the curve has no "
                            "sharp minimum, which a warning says (all observations equal within "
                            "their subgroups, or a flat or peaked curve)"),
                 P("MinimumSD")
                     .InOut()
                     .Doc("The smallest standard deviation, at lambda")
                     .Empty("left as passed when no minimum is found"),
                 P("CISD")
                     .InOut()
                     .Doc("Threshold SD: the lambdas whose SD (DataY) lies below it form a 95% "
                          "interval; MinimumSD x sqrt(1 + t^2 / df), t = TInv(0.05, df), df = n - "
                          "1 for single observations, D - 1 for subgroups (D the summed "
                          "degrees of freedom): the SD at which the residual sum of squares lies "
                          "within (1 + t^2 / df) of its minimum, so the interval is the same in "
                          "any unit of dy")
                     .Empty("left as passed when no minimum is found"),
                 P("LambdaLower").Doc("Not used: comes back as passed"),
                 P("LambdaUpper").Doc("Not used: comes back as passed"),
                 P("DataX").Out().Doc("Every lambda evaluated, ascending"),
                 P("DataY").Out().Doc("The standard deviation at each lambda of DataX"),
                 P("Transformed")
                     .Out()
                     .Doc("dy to the power SpecifyLamda (or lambda); ln dy for power 0")})
        .Measures({"dy"})
        .SameRows({"dy", "dx"})
        .Summary(
            "Searches lambda downwards from 5 for the smallest SD of the standardised "
            "transformed data, returns the curve and the data transformed.")
        .Register();

}  // namespace
}  // namespace kovex
