#include "server/dispatch.h"
#include "spc/yControlTest.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yControlTest>("yControlTest", /*attaches=*/false)
        .Method("CCTest", &yControlTest::CCTest,
                {P("CCL"), P("LCL"), P("UCL"), P("plotdata"), P("dp"), P("FailedTest").Out(),
                 P("kvar1s"), P("kvar2s"), P("kvar3s"), P("kvar4s"), P("kvar5s"), P("kvar6s"),
                 P("kvar7s"), P("kvar8s")})
        .Register();

}  // namespace
}  // namespace kovex
