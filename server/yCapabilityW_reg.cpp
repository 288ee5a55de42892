#include "server/dispatch.h"
#include "spc/yCapabilityW.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yCapabilityW>("yCapabilityW", /*attaches=*/true)
        .Method("CapabilityWeibullOutput", &yCapabilityW::CapabilityWeibullOutput,
                {P("dy"), P("USL"), P("LSL"), P("Target"), P("Tolerance"), P("HistShape"),
                 P("DisplayC"), P("DisplayP"), P("Capability").Out()})
        .Method("CapWChartOutput", &yCapabilityW::CapWChartOutput,
                {P("dy"), P("dshape"), P("dscale"), P("LSL"), P("USL"), P("Target"),
                 P("PlotX").Out(), P("PlotY").Out(), P("PlotWeibull").Out(), P("PlotLimitY").Out(),
                 P("PlotLSLX").Out(), P("PlotUSLX").Out(), P("PlotTargetX").Out()})
        .Register();

}  // namespace
}  // namespace kovex
