#include "lifedata_engine/yReliability.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The interface in slot order; a slot whose method is not built yet keeps its
// dispatch id with Skip(1).
const bool registered =
    ClassBuilder<yReliability>("yReliability", /*attaches=*/true)
        .Method("ParaAnalysisPlot", &yReliability::ParaAnalysisPlot,
                {P("dist"),
                 P("Para1"),
                 P("Para2"),
                 P("var1"),
                 P("var2"),
                 P("var3"),
                 P("covar12"),
                 P("covar13"),
                 P("covar23"),
                 P("PlotHVLU").Out(),
                 P("HarzX").Out(),
                 P("HarzY").Out(),
                 P("PDFX").Out(),
                 P("PDFY").Out(),
                 P("SurvX").Out(),
                 P("SurvY").Out(),
                 P("SurvYL").Out(),
                 P("SurvYU").Out(),
                 P("FailX").Out(),
                 P("FailY").Out(),
                 P("FailYL").Out(),
                 P("FailYU").Out(),
                 P("BProbPlot", false),
                 P("BSurvFailPlot", false),
                 P("BHarzPDF", false),
                 P("CLevel", 0.95)})
        .Method("ParaAnalysis", &yReliability::ParaAnalysis,
                // The flags travel as variants: only True (or -1) turns a step on.
                {P("SA0"),
                 P("EA0"),
                 P("FA0"),
                 P("dist"),
                 P("pMtd"),
                 P("estimate"),
                 P("Percent"),
                 P("times"),
                 P("P").Out(),
                 P("PM").Out(),
                 P("PMS").Out(),
                 P("PMM").Out(),
                 P("Para").Out(),
                 P("corr").Out(),
                 P("PlotX").Out(),
                 P("PlotY").Out(),
                 P("ParaEst").Out(),
                 P("SurvTable").Out(),
                 P("hold"),
                 P("var1").Out(),
                 P("var2").Out(),
                 P("var3").Out(),
                 P("covar12").Out(),
                 P("covar13").Out(),
                 P("covar23").Out(),
                 P("BPercMTTF", false),
                 P("BCalPara", false),
                 P("BEstPara", false),
                 P("BCalTimes", false),
                 P("CLevel", 0.95)})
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
        .Method("ProbPlot", &yReliability::ProbPlot,
                {P("CLevel"), P("Para1"), P("Para2"), P("dist"), P("var1"), P("var2"), P("covar12"),
                 P("PlotHVLU").Out()})
        .Method("SurvFailPlot", &yReliability::SurvFailPlot,
                {P("CLevel"), P("Para1"), P("Para2"), P("dist"), P("var1"), P("var2"), P("covar12"),
                 P("SurvX").Out(), P("SurvY").Out(), P("SurvYL").Out(), P("SurvYU").Out(),
                 P("FailX").Out(), P("FailY").Out(), P("FailYL").Out(), P("FailYU").Out()})
        .Method("HarzPDFPlot", &yReliability::HarzPDFPlot,
                {P("Para1"), P("Para2"), P("dist"), P("HarzX").Out(), P("HarzY").Out(),
                 P("PDFX").Out(), P("PDFY").Out()})
        .Method("CalPara", &yReliability::CalPara,
                {P("SA"), P("EA"), P("FA"), P("pMtd"), P("dist"), P("Para1"), P("Para2"),
                 P("Para").Out()})
        .Method("EstPara", &yReliability::EstPara,
                {P("CLevel"), P("Para1"), P("Para2"), P("dist"), P("var1"), P("var2"),
                 P("ParaEst").Out()})
        .Method("CalTimes", &yReliability::CalTimes,
                {P("CLevel"), P("Para1"), P("Para2"), P("dist"), P("var1"), P("var2"), P("covar12"),
                 P("times"), P("SurvTable").Out()})
        .Method(
            "NonParaR", &yReliability::NonParaR,
            {P("SA"), P("EA"), P("FA"), P("CLevel"), P("NonPR").Out(), P("Harz").Out(),
             P("NonPara").Out(), P("SurvPlotX").Out(), P("SurvPlotY").Out(), P("SurvPlotL").Out(),
             P("SurvPlotU").Out(), P("FailPlotX").Out(), P("FailPlotY").Out(), P("FailPlotL").Out(),
             P("FailPlotU").Out(), P("HarzPlotX").Out(), P("HarzPlotY").Out()})
        .Method("NonParaA", &yReliability::NonParaA,
                {P("SA"), P("EA"), P("FA"), P("CLevel"), P("ProbSEFS").Out(), P("ProbESSLU").Out(),
                 P("NPA").Out(), P("hold"), P("TurnSurvX").Out(), P("TurnSurvY").Out(),
                 P("TurnSurvL").Out(), P("TurnSurvU").Out(), P("TurnFailX").Out(),
                 P("TurnFailY").Out(), P("TurnFailL").Out(), P("TurnFailU").Out()})
        .Method("HandleOverlap", &yReliability::HandleOverlap, {P("SA"), P("EA"), P("FA")})
        .Method("ALTOutput", &yReliability::ALTOutput,
                {P("SA"), P("EA"), P("FA"), P("AA"), P("CLevel"), P("dist"), P("pMtd"),
                 P("estimate"), P("accf"), P("Percent"), P("relpercent"), P("predictT"),
                 P("times"), P("hold"), P("idvl").Out(), P("regtable").Out(), P("modelf").Out(),
                 P("SResitable").Out(), P("CSResitable").Out(), P("ptiletable").Out(),
                 P("timestable").Out(), P("PlotXi").Out(), P("PlotYi").Out(), P("PlotHi").Out(),
                 P("PlotVi").Out(), P("PlotLi").Out(), P("PlotUi").Out(), P("PlotLinei").Out(),
                 P("LineXYm").Out(), P("PlotX_RS").Out(), P("PlotY_RS").Out(),
                 P("PlotHVLU_RS").Out(), P("PlotX_RCS").Out(), P("PlotY_RCS").Out(),
                 P("PlotHVLU_RCS").Out(), P("RelX").Out(), P("RelA").Out(), P("RelACIL").Out(),
                 P("RelACIU").Out()})
        .Skip(1)  // 16 LDROutput
        .Register();

}  // namespace
}  // namespace kovex
