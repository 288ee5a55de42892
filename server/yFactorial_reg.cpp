#include "doe/yFactorial.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yFactorial>("yFactorial", /*attaches=*/false)
        .Method("InteractionsOutput", &yFactorial::InteractionsOutput,
                {P("dy"), P("dx"), P("dc"), P("FName"), P("FLow"), P("FHigh"), P("PlotX"),
                 P("PlotY1"), P("PlotY2"), P("PlotY1C"), P("PlotY2C"), P("GridY"), P("GridX"),
                 P("YAxisX"), P("YAxisY"), P("YAxis"), P("XAxisX"), P("XAxisY"), P("XAxis")})
        .Method("MainEffectsOutput", &yFactorial::MainEffectsOutput,
                {P("dy"), P("dx"), P("dc"), P("FName"), P("FLow"), P("FHigh"), P("PlotX"),
                 P("PlotY"), P("PlotYC"), P("PlotXM"), P("PlotYM")})
        .Method("CubeOutput", &yFactorial::CubeOutput,
                {P("dy"), P("dx"), P("dc"), P("FName"), P("FLow"), P("FHigh"), P("CubeCageX"),
                 P("CubeCageY"), P("CubePointX"), P("CubePointY"), P("CubePointL"), P("CubeLabelX"),
                 P("CubeLabelY"), P("CubeLabelL")})
        .Register();

}  // namespace
}  // namespace kovex
