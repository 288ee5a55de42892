#include "models/yGLM.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using GLMOutputFull = void (yGLM::*)(Array<double>&, std::string, Array<std::string>&,
                                     Array<std::string>&, Array<double>&, Array<std::string>&,
                                     Array<std::string>&, Array<double>&, Array<std::string>&,
                                     Array<double>&, Array<std::string>&, double&, double&, double&,
                                     Array<double>&, Array<double>&, Array<std::string>&,
                                     Array<std::string>&, Array<double>&, bool, std::string&,
                                     bool&);

const bool registered = ClassBuilder<yGLM>("yGLM", /*attaches=*/true)
                            .Method("GLMOutput", static_cast<GLMOutputFull>(&yGLM::GLMOutput),
                                    {P("dy"),         P("dyn"),
                                     P("df"),         P("dfn"),
                                     P("dc"),         P("dCn"),
                                     P("model"),      P("ANOVAtable"),
                                     P("ANOVAlabel"), P("regtable"),
                                     P("Reglabel"),   P("DS"),
                                     P("r2"),         P("R2a"),
                                     P("FittedV"),    P("Residual"),
                                     P("mterm"),      P("model2"),
                                     P("varcomp"),    P("FNANOVA"),
                                     P("ErrorCode"),  P("ResidualPlot", false)})
                            .Register();

}  // namespace
}  // namespace kovex
