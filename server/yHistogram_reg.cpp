#include "descriptive/yHistogram.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yHistogram>("yHistogram", /*attaches=*/true)
                            .Method("HistogramOutput", &yHistogram::HistogramOutput,
                                    {P("dy"), P("GI").InOut(), P("Interval").Out(),
                                     P("Frequency").Out(), P("Normal").Out()})
                            .Register();

}  // namespace
}  // namespace kovex
