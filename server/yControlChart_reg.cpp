#include "server/dispatch.h"
#include "spc/yControlChart.h"

// Result arrays are marked Out: they are only written (or, for the phase
// dividers of a one-phase chart, left as passed), never read.

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yControlChart>("yControlChart", /*attaches=*/false)
        .Method("ControlChartOutput", &yControlChart::ControlChartOutput,
                {P("ChartType")
                     .Texts({"INDIVIDUAL", "MR", "XBAR", "RCHART", "SCHART", "MA", "EWMA", "PChart",
                             "NPChart", "CChart", "UChart", "IMRRS1", "IMRRS2", "IMRRS3"}),
                 P("dy"),
                 P("dx"),
                 P("dp"),
                 P("DataX").Out(),
                 P("DataY").Out(),
                 P("CCL").Out(),
                 P("LCL").Out().Rank(2),
                 P("UCL").Out().Rank(2),
                 P("PhaseX").Out(),
                 P("PhaseY").Out(),
                 P("FailedTest").Out(),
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
                {P("dy"),
                 P("dx"),
                 P("dp"),
                 P("SigmaType"),
                 P("MRLength"),
                 P("ResetScore"),
                 P("Zone1"),
                 P("Zone2"),
                 P("Zone3"),
                 P("Zone4"),
                 P("HistMean"),
                 P("HistSD"),
                 P("LimitPos"),
                 P("DataX").Out(),
                 P("DataY").Out(),
                 P("DataYFailed").Out(),
                 P("CCL").Out(),
                 P("LCL").Out().Rank(2),
                 P("UCL").Out().Rank(2),
                 P("CumZoneScore").Out(),
                 P("PhaseX").Out(),
                 P("PhaseY").Out()})
        .Method("ZMROutput", &yControlChart::ZMROutput,
                {P("dy"),
                 P("dx"),
                 P("GroupType"),
                 P("SigmaType"),
                 P("MRLength"),
                 P("DataY1").Out(),
                 P("CCL1").Out(),
                 P("LCL1").Out().Rank(2),
                 P("UCL1").Out().Rank(2),
                 P("DataY2").Out(),
                 P("CCL2").Out(),
                 P("LCL2").Out().Rank(2),
                 P("UCL2").Out().Rank(2),
                 P("DataX").Out(),
                 P("PhaseX").Out(),
                 P("PhaseY").Out(),
                 P("LimitPos"),
                 P("LCLBound"),
                 P("UCLBound"),
                 P("HistMean"),
                 P("HistSD")})
        .Register();

}  // namespace
}  // namespace kovex
