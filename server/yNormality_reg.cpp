#include "descriptive/yNormality.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yNormality>("yNormality", /*attaches=*/true)
        .Method("NormTestOutput", &yNormality::NormTestOutput, {P("dataarray"), P("NormTestValue")})
        .Method("NormTestPlotOutput", &yNormality::NormTestPlotOutput,
                {P("dataarray"), P("NTNormPlotX"), P("NTNormPlotY"), P("NTRealPlotY")})
        .Register();

}  // namespace
}  // namespace kovex
