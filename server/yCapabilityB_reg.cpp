#include "server/dispatch.h"
#include "spc/yCapabilityB.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yCapabilityB>("yCapabilityB", /*attaches=*/true)
        .Method("CapabilityBOutput", &yCapabilityB::CapabilityBOutput,
                {P("dy"), P("dxN"), P("Target"), P("HistP"), P("Capability").Out()})
        .Method(
            "CapabilityBPlotOutput", &yCapabilityB::CapabilityBPlotOutput,
            {P("dy"), P("dxN"), P("Target"), P("HistP"), P("CumPDefX").Out(), P("CumPDefY").Out(),
             P("CumPDefAve").Out(), P("CumPDefLSL").Out(), P("CumPDefUSL").Out(), P("PDef").Out(),
             P("RateX1").Out(), P("RateX2").Out(), P("RateYLSL").Out(), P("RateYUSL").Out(),
             P("BPlotX").Out(), P("BPlotObs").Out(), P("BPlotExp").Out(), P("BPlotLabel").Out()})
        .Register();

}  // namespace
}  // namespace kovex
