#include "lifedata_engine/yReliability.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The interface in slot order; a slot whose method is not built yet keeps its
// dispatch id with Skip(1).
const bool registered =
    ClassBuilder<yReliability>("yReliability", /*attaches=*/true)
        .Skip(1)  // 1 ParaAnalysisPlot
        .Skip(1)  // 2 ParaAnalysis
        .Method("Para_ML", &yReliability::Para_ML,
                // FA carries a matrix for the regression names.
                {P("SA"), P("EA"), P("FA").AnyRank(), P("dist"), P("P"), P("MLO").Out(),
                 P("FM").Out(), P("hold")})
        .Method("Para_LS", &yReliability::Para_LS,
                {P("SA"), P("EA"), P("FA"), P("pMtd"), P("dist"), P("P").Out(), P("corr").Out(),
                 P("PlotX").Out(), P("PlotY").Out(), P("holdslope")})
        .Method("PercMTTF", &yReliability::PercMTTF,
                {P("CLevel"), P("dist"), P("Percent"), P("Para1"), P("Para2"), P("var1"), P("var2"),
                 P("covar12"), P("PM").Out(), P("PMS").Out(), P("PMM").Out()})
        .Skip(1)  // 6 ProbPlot
        .Skip(1)  // 7 SurvFailPlot
        .Skip(1)  // 8 HarzPDFPlot
        .Skip(1)  // 9 CalPara
        .Skip(1)  // 10 EstPara
        .Skip(1)  // 11 CalTimes
        .Skip(1)  // 12 NonParaR
        .Skip(1)  // 13 NonParaA
        .Skip(1)  // 14 HandleOverlap
        .Skip(1)  // 15 ALTOutput
        .Skip(1)  // 16 LDROutput
        .Register();

}  // namespace
}  // namespace kovex
