#include "descriptive/yMultiVari.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yMultiVari>("yMultiVari", /*attaches=*/false)
        .Method("MultivariOutput", &yMultiVari::MultivariOutput,
                {P("dataarrayY"), P("dataarrayF1"), P("dataarrayF2"), P("dataarrayF3"),
                 P("dataarrayF4"), P("uF1"), P("uF2"), P("uF3"), P("uF4"), P("numfactors"),
                 P("PlotX1"), P("PlotY1"), P("PlotX2"), P("PlotY2"), P("PlotX3"), P("PlotY3"),
                 P("PlotX4"), P("PlotY4")})
        .Register();

}  // namespace
}  // namespace kovex
