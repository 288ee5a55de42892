#include "hypothesis/yANOVA1.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yANOVA1>("yANOVA1", /*attaches=*/true)
        .Method("OneANOVAOutput", &yANOVA1::OneANOVAOutput,
                {P("dy"), P("dx"), P("CLevel"), P("OANVValue"), P("OANVValue_I"), P("OANVlabel")})
        .Method("OneANOVAResOutput", &yANOVA1::OneANOVAResOutput,
                {P("dy"), P("dx"), P("Residual"), P("FittedV")})
        .Register();

}  // namespace
}  // namespace kovex
