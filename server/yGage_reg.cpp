#include "msa/yGage.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yGage>("yGage", /*attaches=*/true)
        .Method("GageCrossedOutput", &yGage::GageCrossedOutput,
                {P("dy"), P("dpart"), P("dop"), P("StudyV"), P("PTol"), P("AMethod"),
                 P("GCrossed_AN"), P("GCrossed_VC"), P("ErrorCode")})
        .Method("GageCrossedPlotOutput", &yGage::GageCrossedPlotOutput,
                {P("dy"), P("dpart"), P("dop"), P("PartX"), P("PartMX"), P("PartMY"), P("OpX"),
                 P("OpMX"), P("OpMY"), P("OpPartY"), P("newy"), P("newpart"), P("newop")})
        .Register();

}  // namespace
}  // namespace kovex
