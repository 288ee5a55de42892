#include "hypothesis/yANOVA1.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yANOVA1>("yANOVA1", /*attaches=*/true)
                            .Method("OneANOVAOutput", &yANOVA1::OneANOVAOutput,
                                    {P("dy"), P("dx"), P("CLevel"), P("OANVValue").Out(),
                                     P("OANVValue_I").Out().Rank(2), P("OANVlabel").Out()})
                            .Method("OneANOVAResOutput", &yANOVA1::OneANOVAResOutput,
                                    {P("dy"), P("dx"), P("Residual").Out(), P("FittedV").Out()})
                            .Register();

}  // namespace
}  // namespace kovex
