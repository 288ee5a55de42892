#include "descriptive/yRandom.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The two private drawing procedures follow the public method in the
// procedure list, so they take no slot before it.
const bool registered =
    ClassBuilder<yRandom>("yRandom", /*attaches=*/true)
        .Method("RandomOutput", &yRandom::RandomOutput,
                {P("Distribution"), P("NumCol"), P("NumRow"), P("Para1"), P("Para2"), P("Para3"),
                 P("dValue"), P("dProb"), P("RandomValue").Out().Rank(2)})
        .Register();

}  // namespace
}  // namespace kovex
