#include "msa/yAAA.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using GageAAAFull = void (yAAA::*)(Array<std::string>&, Array<std::string>&, Array<std::string>&,
                                   Array<std::string>&, bool, bool&, Array<double>&, Array<double>&,
                                   Array<double>&, Array<double>&, Array<std::string>&,
                                   Array<std::string>&, bool, Array<double>&, Array<double>&,
                                   Array<double>&, Array<double>&, bool, Array<double>&,
                                   Array<double>&, Array<double>&, Array<double>&, bool&, bool&,
                                   std::string&);

// ErrorCode is optional. The kappa and Kendall computations are private and
// take no slot on the interface.
const bool registered = ClassBuilder<yAAA>("yAAA", /*attaches=*/true)
                            .Method("GageAAAOutput", static_cast<GageAAAFull>(&yAAA::GageAAAOutput),
                                    {P("dy"),
                                     P("dpart"),
                                     P("dop"),
                                     P("dstd"),
                                     P("WithStd"),
                                     P("WithTrial"),
                                     P("WithinApp").Out(),
                                     P("WithinStd").Out(),
                                     P("BetApp").Out(),
                                     P("BetAll").Out(),
                                     P("AppLabel").Out(),
                                     P("ResponseLabel").Out(),
                                     P("ShowKappaKendall"),
                                     P("AppKappa").Out(),
                                     P("StdKappa").Out(),
                                     P("BetAppKappa").Out(),
                                     P("BetAllKappa").Out(),
                                     P("IsOrdered"),
                                     P("AppKendall").Out(),
                                     P("StdKendall").Out(),
                                     P("BetAppKendall").Out(),
                                     P("BetAllKendall").Out(),
                                     P("SuccessKendall"),
                                     P("SuccessKappa"),
                                     P("ErrorCode", "").Out()})
                            .Register();

}  // namespace
}  // namespace kovex
