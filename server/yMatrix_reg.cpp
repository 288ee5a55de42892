#include "descriptive/yMatrix.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yMatrix>("yMatrix", /*attaches=*/false)
        .Method("MatrixOutput", &yMatrix::MatrixOutput,
                {P("dy"), P("dyn"), P("DataY"), P("DataX"), P("AxisY"), P("AxisX"), P("AxisL"),
                 P("GridY"), P("GridX"), P("Partial", false)})
        .Register();

}  // namespace
}  // namespace kovex
