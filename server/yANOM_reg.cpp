#include "hypothesis/yANOM.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The private GetANOMCritical follows the four public operations.
const bool registered =
    ClassBuilder<yANOM>("yANOM", /*attaches=*/true)
        .Method("ANOM1Output", &yANOM::ANOM1Output,
                {P("dy"), P("dx1"), P("alpha"), P("DataX").Out(), P("DataY").Out(), P("LDL").Out(),
                 P("UDL").Out(), P("DiffX").Out(), P("DiffY").Out(), P("CDL").Out()})
        .Method("ANOM2Output", &yANOM::ANOM2Output,
                {P("dy"),           P("dx1"),          P("dx2"),          P("alpha"),
                 P("DataX1").Out(), P("DataY1").Out(), P("DataX2").Out(), P("DataY2").Out(),
                 P("DataX3").Out(), P("DataY3").Out(), P("LDL1").Out(),   P("UDL1").Out(),
                 P("LDL2").Out(),   P("UDL2").Out(),   P("LDL3").Out(),   P("UDL3").Out(),
                 P("DiffX1").Out(), P("DiffY1").Out(), P("DiffX2").Out(), P("DiffY2").Out(),
                 P("DiffX3").Out(), P("DiffY3").Out(), P("CDL1").Out(),   P("CDL2").Out(),
                 P("CDL3").Out()})
        .Method(
            "ANOMBOutput", &yANOM::ANOMBOutput,
            {P("dy"), P("SSize"), P("alpha"), P("DataX").Out(), P("DataY").Out(), P("LDL").Out(),
             P("UDL").Out(), P("DiffX").Out(), P("DiffY").Out(), P("CDL").Out()})
        .Method("ANOMPOutput", &yANOM::ANOMPOutput,
                {P("dy"), P("alpha"), P("DataX").Out(), P("DataY").Out(), P("LDL").Out(),
                 P("UDL").Out(), P("DiffX").Out(), P("DiffY").Out(), P("CDL").Out()})
        .Register();

}  // namespace
}  // namespace kovex
