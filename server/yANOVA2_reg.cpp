#include "hypothesis/yANOVA2.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yANOVA2>("yANOVA2", /*attaches=*/true)
        .Method("TwoANOVAOutput", &yANOVA2::TwoANOVAOutput,
                {P("dy"), P("dx1"), P("dx2"), P("Additive"), P("dCLevel"), P("TANVValue"),
                 P("TANVValue_I1"), P("TANVValue_I2"), P("UniX1"), P("UniX2"), P("ErrorCode")})
        .Method("TwoANOVAResOutput", &yANOVA2::TwoANOVAResOutput,
                {P("dy"), P("dx1"), P("dx2"), P("Additive"), P("Residual"), P("FittedV")})
        .Register();

}  // namespace
}  // namespace kovex
