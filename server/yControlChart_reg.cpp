#include "server/dispatch.h"
#include "spc/yControlChart.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yControlChart>("yControlChart", /*attaches=*/false)
        .Method("ControlChartOutput", &yControlChart::ControlChartOutput, {P("ChartType"),
                                                                           P("dy"),
                                                                           P("dx"),
                                                                           P("dp"),
                                                                           P("DataX"),
                                                                           P("DataY"),
                                                                           P("CCL"),
                                                                           P("LCL"),
                                                                           P("UCL"),
                                                                           P("PhaseX"),
                                                                           P("PhaseY"),
                                                                           P("FailedTest"),
                                                                           P("LimitPos"),
                                                                           P("LCLBound"),
                                                                           P("UCLBound"),
                                                                           P("EstimateType"),
                                                                           P("kvar1"),
                                                                           P("kvar2"),
                                                                           P("kvar3"),
                                                                           P("kvar4"),
                                                                           P("kvar5"),
                                                                           P("kvar6"),
                                                                           P("kvar7"),
                                                                           P("kvar8"),
                                                                           P("HistMean", ""),
                                                                           P("HistSD", ""),
                                                                           P("MRLength", ""),
                                                                           P("MALength", ""),
                                                                           P("Weight", ""),
                                                                           P("HistSDBetween", ""),
                                                                           P("HistSDWithin", "")})
        .Method("ZoneChartOutput", &yControlChart::ZoneChartOutput,
                {P("dy"),          P("dx"),     P("dp"),       P("SigmaType"), P("MRLength"),
                 P("ResetScore"),  P("Zone1"),  P("Zone2"),    P("Zone3"),     P("Zone4"),
                 P("HistMean"),    P("HistSD"), P("LimitPos"), P("DataX"),     P("DataY"),
                 P("DataYFailed"), P("CCL"),    P("LCL"),      P("UCL"),       P("CumZoneScore"),
                 P("PhaseX"),      P("PhaseY")})
        .Method("ZMROutput", &yControlChart::ZMROutput,
                {P("dy"),     P("dx"),       P("GroupType"), P("SigmaType"), P("MRLength"),
                 P("DataY1"), P("CCL1"),     P("LCL1"),      P("UCL1"),      P("DataY2"),
                 P("CCL2"),   P("LCL2"),     P("UCL2"),      P("DataX"),     P("PhaseX"),
                 P("PhaseY"), P("LimitPos"), P("LCLBound"),  P("UCLBound"),  P("HistMean"),
                 P("HistSD")})
        .Register();

}  // namespace
}  // namespace kovex
