#include "descriptive/yNormality.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yNormality>("yNormality", /*attaches=*/true)
                            .Method("NormTestOutput", &yNormality::NormTestOutput,
                                    {P("dataarray"), P("NormTestValue").Out()})
                            .Method("NormTestPlotOutput", &yNormality::NormTestPlotOutput,
                                    {P("dataarray"), P("NTNormPlotX").Out(), P("NTNormPlotY").Out(),
                                     P("NTRealPlotY").Out()})
                            .Register();

}  // namespace
}  // namespace kovex
