#include "power/yPASS.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yPASS>("yPASS", /*attaches=*/true)
                            .Method("PASSOneZOutput", &yPASS::PASSOneZOutput,
                                    {P("obj"), P("SSize"), P("Diff"), P("Power"), P("dSigma"),
                                     P("TestType"), P("dSLevel"), P("PASSOneZValue")})
                            .Method("PASSOneTOutput", &yPASS::PASSOneTOutput,
                                    {P("obj"), P("SSize"), P("Diff"), P("Power"), P("dSigma"),
                                     P("TestType"), P("dSLevel"), P("PASSOneTValue")})
                            .Method("PASSTwoTOutput", &yPASS::PASSTwoTOutput,
                                    {P("obj"), P("SSize"), P("Diff"), P("Power"), P("dSigma"),
                                     P("TestType"), P("dSLevel"), P("PASSTwoTValue")})
                            .Method("PASSOnePOutput", &yPASS::PASSOnePOutput,
                                    {P("obj"), P("SSize"), P("aP"), P("Power"), P("dHp"),
                                     P("TestType"), P("dSLevel"), P("PASSOnePValue")})
                            .Method("PASSTwoPOutput", &yPASS::PASSTwoPOutput,
                                    {P("obj"), P("SSize"), P("aP"), P("Power"), P("dHp"),
                                     P("TestType"), P("dSLevel"), P("PASSTwoPValue")})
                            .Method("PASSOneANOVAOutput", &yPASS::PASSOneANOVAOutput,
                                    {P("obj"), P("SSize"), P("Diff"), P("Power"), P("dSigma"),
                                     P("dSLevel"), P("dNumLevel"), P("PASSOneANOVAValue")})
                            .Register();

}  // namespace
}  // namespace kovex
