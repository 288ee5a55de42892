#include "msa/yGageAtt.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yGageAtt>("yGageAtt", /*attaches=*/true)
        .Method("GageAttributeOutput", &yGageAtt::GageAttributeOutput,
                {P("dpart"), P("dstd"), P("dy"), P("dtrial"), P("Tolerance_Type"), P("Tolerance"),
                 P("Method"), P("AttributeValue").Out(), P("Refarray").Out(), P("Zarray").Out(),
                 P("Fittedarray").Out(), P("Probarray").Out(), P("ErrorCode").Out()})
        .Register();

}  // namespace
}  // namespace kovex
