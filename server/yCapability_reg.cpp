#include "server/dispatch.h"
#include "spc/yCapability.h"

namespace kovex {
namespace {

using CapabilityFull = void (yCapability::*)(Array<double>&, Array<std::string>&, std::string,
                                             std::string, std::string, std::string, std::string,
                                             std::string, std::string, std::string, std::string,
                                             std::string, std::string, std::string, std::string,
                                             Array<double>&, bool&);

const bool registered =
    ClassBuilder<yCapability>("yCapability", /*attaches=*/true)
        .Method("CapabilityChartoutput", &yCapability::CapabilityChartoutput,
                {P("dy"), P("dx"), P("USL"), P("LSL"), P("Target"), P("dMean"), P("dSD1"),
                 P("dSD2"), P("PlotX").Out(), P("PlotY").Out(), P("PlotWithin").Out(),
                 P("PlotOverall").Out(), P("PlotLimitY").Out(), P("PlotLSLX").Out(),
                 P("PlotUSLX").Out(), P("PlotTargetX").Out()})
        .Method("CapabilityOutput", static_cast<CapabilityFull>(&yCapability::CapabilityOutput),
                {P("dy"), P("dx"), P("estimate1"), P("estimate2"), P("MRLength"), P("USL"),
                 P("LSL"), P("Target"), P("Tolerance"), P("HistMean"), P("HistSD"), P("HistSDB"),
                 P("HistSDW"), P("DisplayC"), P("DisplayP"), P("Capability").Out(), P("BW", false)})
        .Register();

}  // namespace
}  // namespace kovex
