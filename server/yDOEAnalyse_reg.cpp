#include "doe/yDOEAnalyse.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yDOEAnalyse>("yDOEAnalyse", /*attaches=*/true)
        .Method("DOEAnaOutput", &yDOEAnalyse::DOEAnaOutput,
                {P("dy").Rank(2),
                 P("dx").Rank(2),
                 P("dc"),
                 P("db"),
                 P("TSel").InOut(),
                 P("FName"),
                 P("FType"),
                 P("FLow"),
                 P("FHigh"),
                 P("DesignType"),
                 P("Factor"),
                 P("Design"),
                 P("Center").InOut(),
                 P("Replicate"),
                 P("Block").InOut(),
                 P("AnalyseBlock"),
                 P("AnalyseCenter").InOut(),
                 P("TermsO").Out(),
                 P("CeffectO").Out(),
                 P("CcoefO").Out(),
                 P("CSECoefO").Out(),
                 P("CtStatO").Out(),
                 P("CPvalueO").Out(),
                 P("SourcesO").Out(),
                 P("DoFO").Out(),
                 P("SeqSSO").Out(),
                 P("AdjSSO").Out(),
                 P("SSFstatO").Out(),
                 P("SSPvalueO").Out(),
                 P("UcoefO").Out(),
                 P("DOEothers").Out(),
                 P("fyfitO").Out(),
                 P("fresidualO").Out(),
                 P("OutputType", "")})
        .Method("DOEAnaEPOutput", &yDOEAnalyse::DOEAnaEPOutput,
                {P("alpha"), P("Terms"), P("Ceffect"), P("CtStat"), P("DoFR"), P("EP_X").Out(),
                 P("EP_Y").Out(), P("EPL_X").Out(), P("EPL_Y").Out()})
        .Method(
            "RemoveAlias", &yDOEAnalyse::RemoveAlias,
            {P("Factor"), P("Design"), P("Replicate"), P("Block"), P("AnalyseBlock"), P("TSel")})
        .Register();

}  // namespace
}  // namespace kovex
