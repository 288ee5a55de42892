#include "msa/yGageRun.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using GageRunFull = void (yGageRun::*)(Array<double>&, Array<std::string>&, Array<std::string>&,
                                       Array<std::string>&, std::string, Array<double>&,
                                       Array<double>&, Array<double>&, Array<std::string>&,
                                       Array<std::string>&, std::string&);

// ErrorCode is optional.
const bool registered =
    ClassBuilder<yGageRun>("yGageRun", /*attaches=*/false)
        .Method("GageRunOutput", static_cast<GageRunFull>(&yGageRun::GageRunOutput),
                {P("dy"), P("dpart"), P("dop"), P("dtrial"), P("HistMean"), P("RunX").Out(),
                 P("RunY").Out(), P("MeanY").Out(), P("PartLabel").Out(), P("OpLabel").Out(),
                 P("ErrorCode", "").Out()})
        .Register();

}  // namespace
}  // namespace kovex
