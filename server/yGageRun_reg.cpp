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
        .Header("msa/yGageRun.h")
        .About(
            "Gage run chart: the measurements of each operator on each part in trial order, "
            "one panel per part, with a reference line. Needs no host.")
        .Method(
            "GageRunOutput", static_cast<GageRunFull>(&yGageRun::GageRunOutput),
            {P("dy")
                 .Doc("The measurements, one row each")
                 .Empty("not given: fails with 9; []: ErrorCode \"Design unbalanced\"")
                 .Required(),
             P("dpart").Required().Doc("Part of each row (at most 10 parts)"),
             P("dop").Required().Doc("Operator of each row (at most 10 operators)"),
             P("dtrial").Required().Doc(
                 "Trial label of each row; orders the measurements of a cell"),
             P("HistMean")
                 .Number()
                 .Doc("Historical mean for the reference line; blanks trimmed")
                 .Empty("the mean of dy (also for a text that is not a number)")
                 .MayLeaveOut(),
             P("RunX")
                 .Out()
                 .Doc("Horizontal position (0 to 1) of each slot: part i owns slots 10(i-1)+1 "
                      "to 10i, one per trial")
                 .Layout("1 to 100 slots")
                 .Missing("1E+99 for a slot without a measurement"),
             P("RunY")
                 .Out()
                 .Rank(2)
                 .Doc("The measurement in each slot")
                 .Rows("1 to 100 slots, as RunX")
                 .Cols("one per operator, in OpLabel order")
                 .Missing("1E+99 for a slot without a measurement"),
             P("MeanY").Out().Doc("The reference mean (every cell)").Layout("1 to number of parts"),
             P("PartLabel").Out().Doc("The part labels, sorted").Layout("1 to number of parts"),
             P("OpLabel")
                 .Out()
                 .Doc("The operator labels, sorted")
                 .Layout("1 to number of operators"),
             P("ErrorCode", "")
                 .Out()
                 .Doc("Message of a failed check: \"Design unbalanced\", \"Limited to 10 "
                      "parts\", \"Limited to 10 operators\"; no result is then written")
                 .Empty("left as passed on success")})
        .Measures({"dy"})
        .Summary(
            "Coordinates of the gage run chart: up to 10 parts with up to 10 trials each on "
            "100 slots, one column of values per operator, and the reference mean.")
        .SameRows({"dy", "dpart", "dop", "dtrial"})
        .Register();

}  // namespace
}  // namespace kovex
