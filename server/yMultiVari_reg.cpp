#include "descriptive/yMultiVari.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yMultiVari>("yMultiVari", /*attaches=*/false)
        .Method("MultivariOutput", &yMultiVari::MultivariOutput,
                {P("dataarrayY"), P("dataarrayF1"), P("dataarrayF2"), P("dataarrayF3"),
                 P("dataarrayF4"), P("uF1"), P("uF2"), P("uF3"), P("uF4"), P("numfactors"),
                 P("PlotX1").Out(), P("PlotY1").Out(), P("PlotX2").Out(), P("PlotY2").Out(),
                 P("PlotX3").Out(), P("PlotY3").Out(), P("PlotX4").Out(), P("PlotY4").Out()})
        .Register();

}  // namespace
}  // namespace kovex
