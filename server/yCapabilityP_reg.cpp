#include "server/dispatch.h"
#include "spc/yCapabilityP.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yCapabilityP>("yCapabilityP", /*attaches=*/true)
        .Method("CapabilityPOutput", &yCapabilityP::CapabilityPOutput,
                {P("dy"), P("dxN"), P("Target"), P("HistMu"), P("Capability").Out()})
        .Method(
            "CapabilityPPlotOutput", &yCapabilityP::CapabilityPPlotOutput,
            {P("dy"), P("dxN"), P("Target"), P("HistMu"), P("CumDPUX").Out(), P("CumDPUY").Out(),
             P("CumDPUAve").Out(), P("CumDPULSL").Out(), P("CumDPUUSL").Out(), P("DPU").Out(),
             P("DRateX").Out(), P("DRateY").Out(), P("DRateAve").Out(), P("PPlotObs").Out(),
             P("PPlotExp").Out(), P("PPlotLabel").Out()})
        .Register();

}  // namespace
}  // namespace kovex
