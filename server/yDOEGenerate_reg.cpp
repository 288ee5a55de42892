#include "doe/yDOEGenerate.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yDOEGenerate>("yDOEGenerate", /*attaches=*/true)
        .Method("DOEGenOutput", &yDOEGenerate::DOEGenOutput,
                {P("Factor"), P("Design"), P("Replicate"), P("Block"), P("Center"), P("Randomize"),
                 P("FType"), P("FLow"), P("FHigh"), P("FName"), P("DOE_M").Out(), P("DOE_F").Out()})
        .Method("DOEGenPBOutput", &yDOEGenerate::DOEGenPBOutput,
                {P("Factor"), P("Run"), P("Replicate"), P("Blocking"), P("Center"), P("Randomize"),
                 P("FType"), P("FLow"), P("FHigh"), P("FName"), P("DOE_M").Out(), P("DOE_F").Out()})
        .Register();

}  // namespace
}  // namespace kovex
