#include "lifedata/yProbability.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// One method; the p-value text routine is private.
const bool registered = ClassBuilder<yProbability>("yProbability", /*attaches=*/true)
                            .Method("ProbPlotOutput", &yProbability::ProbPlotOutput,
                                    {P("dataarrayY"), P("Distribution"), P("HistPara1"),
                                     P("HistPara2"), P("CLevel"), P("pp").Out(), P("Pvalue"),
                                     P("PlotX").Out(), P("PlotY").Out(), P("PlotHVLU").Out()})
                            .Register();

}  // namespace
}  // namespace kovex
