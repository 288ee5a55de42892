#include "descriptive/yBoxCox.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yBoxCox>("yBoxCox", /*attaches=*/true)
        .Method("BoxcoxOutput", &yBoxCox::BoxcoxOutput,
                {P("dy"), P("dx"), P("Transform"), P("SpecifyLamda"), P("lambda").Out(),
                 P("MinimumSD").Out(), P("CISD").Out(), P("LambdaLower"), P("LambdaUpper"),
                 P("DataX").Out(), P("DataY").Out(), P("Transformed").Out()})
        .Register();

}  // namespace
}  // namespace kovex
