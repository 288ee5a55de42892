#include "msa/yGage.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yGage>("yGage", /*attaches=*/true)
        .Method("GageCrossedOutput", &yGage::GageCrossedOutput,
                {P("dy"), P("dpart"), P("dop"), P("StudyV"), P("PTol"), P("AMethod"),
                 P("GCrossed_AN").Out(), P("GCrossed_VC").Out(), P("ErrorCode").Out()})
        .Method("GageCrossedPlotOutput", &yGage::GageCrossedPlotOutput,
                {P("dy"), P("dpart"), P("dop"), P("PartX").Out(), P("PartMX").Out(),
                 P("PartMY").Out(), P("OpX").Out(), P("OpMX").Out(), P("OpMY").Out(),
                 P("OpPartY").Out(), P("newy").Out(), P("newpart").Out(), P("newop").Out()})
        .Register();

}  // namespace
}  // namespace kovex
