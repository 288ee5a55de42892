/*
 * Registers yDotplot's DotplotOutput, which takes a data column dy and group labels dx and returns
 * the dot coordinates DotX and DotY and the group names DotName.
 */
#include "descriptive/yDotplot.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Both inputs are Required, but only dy is listed under Measures. Per DotY's text, with k = 4
// groups the dots of the second group lie between 0.25 and 0.5.
const bool registered =
    ClassBuilder<yDotplot>("yDotplot", /*attaches=*/false)
        .Header("descriptive/yDotplot.h")
        .About("Dot plot coordinates, one horizontal band per group.")
        .Method("DotplotOutput", &yDotplot::DotplotOutput,
                {P("dy").Doc("The data column").Empty("not given: fails with 9").Required(),
                 P("dx")
                     .Doc("The group label of each value (compared exactly); at most as long as "
                          "dy")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("DotX").Out().Doc("x of each dot: the centre of its bin, in data units"),
                 P("DotY").Out().Doc(
                     "y of each dot, 0 to 1: group L of k stacks its dots in (L - 1)/k to L/k"),
                 P("DotName").Out().Doc("The group labels, in order of first appearance")})
        .Measures({"dy"})
        .Summary(
            "Bins dy into 101 bins over its range and stacks the dots of each group; tall "
            "stacks are thinned so that one dot stands for several values.")
        .Register();

}  // namespace
}  // namespace kovex
