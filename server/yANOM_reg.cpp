#include "hypothesis/yANOM.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The private GetANOMCritical follows the four public operations.
const bool registered =
    ClassBuilder<yANOM>("yANOM", /*attaches=*/true)
        .Method("ANOM1Output", &yANOM::ANOM1Output,
                {P("dy"), P("dx1"), P("alpha"), P("DataX"), P("DataY"), P("LDL"), P("UDL"),
                 P("DiffX"), P("DiffY"), P("CDL")})
        .Method("ANOM2Output", &yANOM::ANOM2Output,
                {P("dy"),     P("dx1"),    P("dx2"),    P("alpha"),  P("DataX1"),
                 P("DataY1"), P("DataX2"), P("DataY2"), P("DataX3"), P("DataY3"),
                 P("LDL1"),   P("UDL1"),   P("LDL2"),   P("UDL2"),   P("LDL3"),
                 P("UDL3"),   P("DiffX1"), P("DiffY1"), P("DiffX2"), P("DiffY2"),
                 P("DiffX3"), P("DiffY3"), P("CDL1"),   P("CDL2"),   P("CDL3")})
        .Method("ANOMBOutput", &yANOM::ANOMBOutput,
                {P("dy"), P("SSize"), P("alpha"), P("DataX"), P("DataY"), P("LDL"), P("UDL"),
                 P("DiffX"), P("DiffY"), P("CDL")})
        .Method("ANOMPOutput", &yANOM::ANOMPOutput,
                {P("dy"), P("alpha"), P("DataX"), P("DataY"), P("LDL"), P("UDL"), P("DiffX"),
                 P("DiffY"), P("CDL")})
        .Register();

}  // namespace
}  // namespace kovex
