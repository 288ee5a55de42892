#include "models/yLogistic.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yLogistic>("yLogistic", /*attaches=*/true)
        .Method("Binary_regression", &yLogistic::Binary_regression,
                {P("Y"), P("x"), P("X_nom"), P("link_f"), P("regtable"), P("loglikelihood"),
                 P("GOFtable"), P("Associationtable"), P("SumMeasure"), P("leverage"),
                 P("probability"), P("deltacs"), P("deltadev"), P("deltabetas"), P("deltabeta")})
        .Method("Ordinal_regression", &yLogistic::Ordinal_regression,
                {P("Y"), P("x"), P("X_nom"), P("link_f"), P("regtable"), P("loglikelihood"),
                 P("GOFtable"), P("Associationtable"), P("SumMeasure"), P("numresponseorder")})
        .Method("Nominal_regression", &yLogistic::Nominal_regression,
                {P("Y"), P("x"), P("X_nom"), P("refevent"), P("regtable"), P("loglikelihood"),
                 P("GOFtable"), P("Yname")})
        .Register();

}  // namespace
}  // namespace kovex
