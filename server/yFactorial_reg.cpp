#include "doe/yFactorial.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yFactorial>("yFactorial", /*attaches=*/false)
        .Method(
            "InteractionsOutput", &yFactorial::InteractionsOutput,
            {P("dy"), P("dx").Rank(2), P("dc"), P("FName"), P("FLow"), P("FHigh"), P("PlotX").Out(),
             P("PlotY1").Out(), P("PlotY2").Out(), P("PlotY1C").Out(), P("PlotY2C").Out(),
             P("GridY").Out(), P("GridX").Out(), P("YAxisX").Out(), P("YAxisY").Out(),
             P("YAxis").Out(), P("XAxisX").Out(), P("XAxisY").Out(), P("XAxis").Out()})
        .Method(
            "MainEffectsOutput", &yFactorial::MainEffectsOutput,
            {P("dy"), P("dx").Rank(2), P("dc"), P("FName"), P("FLow"), P("FHigh"), P("PlotX").Out(),
             P("PlotY").Out(), P("PlotYC").Out(), P("PlotXM").Out(), P("PlotYM").Out()})
        .Method("CubeOutput", &yFactorial::CubeOutput,
                {P("dy"), P("dx").Rank(2), P("dc"), P("FName"), P("FLow"), P("FHigh"),
                 P("CubeCageX").Out(), P("CubeCageY").Out(), P("CubePointX").Out(),
                 P("CubePointY").Out(), P("CubePointL").Out(), P("CubeLabelX").Out(),
                 P("CubeLabelY").Out(), P("CubeLabelL").Out()})
        .Register();

}  // namespace
}  // namespace kovex
