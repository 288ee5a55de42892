#include "descriptive/yDStat.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yDStat>("yDStat", /*attaches=*/false)
        .Method("DesStatOutput", &yDStat::DesStatOutput, {P("dy"), P("DSO").Out()})
        .Register();

}  // namespace
}  // namespace kovex
