#include "descriptive/yBoxplot.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yBoxplot>("yBoxplot", /*attaches=*/false)
        .Method("BoxplotOutput", &yBoxplot::BoxplotOutput,
                {P("dy"), P("dx"), P("BoxX").Out(), P("BoxY").Out(), P("BoxOX").Out(),
                 P("BoxOY").Out(), P("BoxNX").Out(), P("BoxNY").Out(), P("BoxMY").Out(),
                 P("BoxLX").Out(), P("BoxLY").Out()})
        .Register();

}  // namespace
}  // namespace kovex
