#include "descriptive/yMatrix.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yMatrix>("yMatrix", /*attaches=*/false)
                            .Method("MatrixOutput", &yMatrix::MatrixOutput,
                                    {P("dy").Rank(2), P("dyn"), P("DataY").Out(), P("DataX").Out(),
                                     P("AxisY").Out(), P("AxisX").Out(), P("AxisL").Out(),
                                     P("GridY").Out(), P("GridX").Out(), P("Partial", false)})
                            .Register();

}  // namespace
}  // namespace kovex
