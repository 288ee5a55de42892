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
                                    {P("dy").Rank(2),
                                     P("dyn"),
                                     P("df").Rank(2),
                                     P("dfn"),
                                     P("dc").Rank(2),
                                     P("dCn"),
                                     P("model"),
                                     P("ANOVAtable").Out(),
                                     P("ANOVAlabel").Out(),
                                     P("regtable").Out(),
                                     P("Reglabel").Out(),
                                     P("DS").Out(),
                                     P("r2").Out(),
                                     P("R2a").Out(),
                                     P("FittedV").Out(),
                                     P("Residual").Out(),
                                     P("mterm").Out(),
                                     P("model2").Out(),
                                     P("varcomp").Out(),
                                     P("FNANOVA"),
                                     P("ErrorCode").Out(),
                                     P("ResidualPlot", false)})
                            .Register();

}  // namespace
}  // namespace kovex
