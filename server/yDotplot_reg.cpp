#include "descriptive/yDotplot.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yDotplot>("yDotplot", /*attaches=*/false)
        .Method("DotplotOutput", &yDotplot::DotplotOutput,
                {P("dy"), P("dx"), P("DotX").Out(), P("DotY").Out(), P("DotName").Out()})
        .Register();

}  // namespace
}  // namespace kovex
