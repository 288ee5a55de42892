#include "hypothesis/yANOVA2.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yANOVA2>("yANOVA2", /*attaches=*/true)
        .Method("TwoANOVAOutput", &yANOVA2::TwoANOVAOutput,
                {P("dy"), P("dx1"), P("dx2"), P("Additive"), P("dCLevel"), P("TANVValue").Out(),
                 P("TANVValue_I1").Out(), P("TANVValue_I2").Out(), P("UniX1").Out(),
                 P("UniX2").Out(), P("ErrorCode").Out()})
        .Method(
            "TwoANOVAResOutput", &yANOVA2::TwoANOVAResOutput,
            {P("dy"), P("dx1"), P("dx2"), P("Additive"), P("Residual").Out(), P("FittedV").Out()})
        .Register();

}  // namespace
}  // namespace kovex
