#include "descriptive/yBoxplot.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yBoxplot>("yBoxplot", /*attaches=*/false)
                            .Method("BoxplotOutput", &yBoxplot::BoxplotOutput,
                                    {P("dy"), P("dx"), P("BoxX"), P("BoxY"), P("BoxOX"), P("BoxOY"),
                                     P("BoxNX"), P("BoxNY"), P("BoxMY"), P("BoxLX"), P("BoxLY")})
                            .Register();

}  // namespace
}  // namespace kovex
