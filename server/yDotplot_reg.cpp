#include "descriptive/yDotplot.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yDotplot>("yDotplot", /*attaches=*/false)
                            .Method("DotplotOutput", &yDotplot::DotplotOutput,
                                    {P("dy"), P("dx"), P("DotX"), P("DotY"), P("DotName")})
                            .Register();

}  // namespace
}  // namespace kovex
