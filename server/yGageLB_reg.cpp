#include "msa/yGageLB.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yGageLB>("yGageLB", /*attaches=*/true)
        .Method("GageLBOutput", &yGageLB::GageLBOutput,
                {P("dy"), P("dpart"), P("dstd"), P("PVar"), P("Linearity").Out(), P("Bias").Out(),
                 P("ErrorCode").Out()})
        .Method("GageLBPlotOutput", &yGageLB::GageLBPlotOutput,
                {P("dy"), P("dpart"), P("dstd"), P("BiasArray").Out(), P("AverageBias").Out()})
        .Register();

}  // namespace
}  // namespace kovex
