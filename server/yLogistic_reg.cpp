#include "models/yLogistic.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yLogistic>("yLogistic", /*attaches=*/true)
        .Method("Binary_regression", &yLogistic::Binary_regression,
                {P("Y"), P("x"), P("X_nom"), P("link_f"), P("regtable").Out().Rank(2),
                 P("loglikelihood").Out(), P("GOFtable").Out().Rank(2),
                 P("Associationtable").Out().Rank(2), P("SumMeasure").Out(), P("leverage").Out(),
                 P("probability").Out(), P("deltacs").Out(), P("deltadev").Out(),
                 P("deltabetas").Out(), P("deltabeta").Out()})
        .Method("Ordinal_regression", &yLogistic::Ordinal_regression,
                {P("Y"), P("x"), P("X_nom"), P("link_f"), P("regtable").Out().Rank(2),
                 P("loglikelihood").Out(), P("GOFtable").Out().Rank(2),
                 P("Associationtable").Out().Rank(2), P("SumMeasure").Out(),
                 P("numresponseorder").Out()})
        .Method("Nominal_regression", &yLogistic::Nominal_regression,
                {P("Y"), P("x"), P("X_nom"), P("refevent"), P("regtable").Out().Rank(2),
                 P("loglikelihood").Out(), P("GOFtable").Out().Rank(2), P("Yname").Out()})
        .Register();

}  // namespace
}  // namespace kovex
