#include "doe/yDOEAnalyse.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yDOEAnalyse>("yDOEAnalyse", /*attaches=*/true)
                            .Method("DOEAnaOutput", &yDOEAnalyse::DOEAnaOutput,
                                    {P("dy"),
                                     P("dx"),
                                     P("dc"),
                                     P("db"),
                                     P("TSel"),
                                     P("FName"),
                                     P("FType"),
                                     P("FLow"),
                                     P("FHigh"),
                                     P("DesignType"),
                                     P("Factor"),
                                     P("Design"),
                                     P("Center"),
                                     P("Replicate"),
                                     P("Block"),
                                     P("AnalyseBlock"),
                                     P("AnalyseCenter"),
                                     P("TermsO"),
                                     P("CeffectO"),
                                     P("CcoefO"),
                                     P("CSECoefO"),
                                     P("CtStatO"),
                                     P("CPvalueO"),
                                     P("SourcesO"),
                                     P("DoFO"),
                                     P("SeqSSO"),
                                     P("AdjSSO"),
                                     P("SSFstatO"),
                                     P("SSPvalueO"),
                                     P("UcoefO"),
                                     P("DOEothers"),
                                     P("fyfitO"),
                                     P("fresidualO"),
                                     P("OutputType", "")})
                            .Method("DOEAnaEPOutput", &yDOEAnalyse::DOEAnaEPOutput,
                                    {P("alpha"), P("Terms"), P("Ceffect"), P("CtStat"), P("DoFR"),
                                     P("EP_X"), P("EP_Y"), P("EPL_X"), P("EPL_Y")})
                            .Method("RemoveAlias", &yDOEAnalyse::RemoveAlias,
                                    {P("Factor"), P("Design"), P("Replicate"), P("Block"),
                                     P("AnalyseBlock"), P("TSel")})
                            .Register();

}  // namespace
}  // namespace kovex
