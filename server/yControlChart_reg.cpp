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
        .Skip(2)  // ZoneChartOutput and ZMROutput keep their dispatch ids
        .Register();

}  // namespace
}  // namespace kovex
