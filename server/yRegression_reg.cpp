#include "foundation/yRegression.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using RegOutputFull = void (yRegression::*)(Array<double>&, Array<double>&, Array<double>&,
                                            Array<double>&, Array<double>&, Array<double>&,
                                            Array<double>&, Array<double>&, Array<double>&, bool,
                                            bool&);

// The interface in slot order. A slot whose method is not built yet keeps its
// dispatch id with Skip(1).
const bool registered =
    ClassBuilder<yRegression>("yRegression", /*attaches=*/true)
        .Method("RegOutput", static_cast<RegOutputFull>(&yRegression::RegOutput),
                {P("M_Y"), P("M_X"), P("coef"), P("SECoef"), P("tStat"), P("PV"), P("FittedV"),
                 P("Residual"), P("RegMain"), P("FitIntercept"), P("CalculateResidual", false)})
        .Skip(1)  // RegResiOutput
        .Skip(1)  // GetSSSeq
        .Skip(1)  // GetSSAdj
        .Skip(1)  // GetVIF
        .Skip(1)  // GetDurbinWatson
        .Skip(1)  // GetPRESS
        .Skip(1)  // GetPreRsq
        .Skip(1)  // GetPredictNew
        .Skip(1)  // RegressionCheck
        .Skip(1)  // RegSOutput
        .Skip(1)  // GetNonLinear
        .Register();

}  // namespace
}  // namespace kovex
