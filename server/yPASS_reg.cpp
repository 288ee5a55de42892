#include "power/yPASS.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The alternative hypothesis; another text is no error: every row is computed
// without a critical value.
const P kTestType =
    P("TestType")
        .Texts({"Not equals", "Less than", "Greater than"}, TextMatch::Exact, /*fallback=*/true);

const bool registered = ClassBuilder<yPASS>("yPASS", /*attaches=*/true)
                            .Method("PASSOneZOutput", &yPASS::PASSOneZOutput,
                                    {P("obj"), P("SSize"), P("Diff"), P("Power"), P("dSigma"),
                                     kTestType, P("dSLevel"), P("PASSOneZValue").Out()})
                            .Method("PASSOneTOutput", &yPASS::PASSOneTOutput,
                                    {P("obj"), P("SSize"), P("Diff"), P("Power"), P("dSigma"),
                                     kTestType, P("dSLevel"), P("PASSOneTValue").Out()})
                            .Method("PASSTwoTOutput", &yPASS::PASSTwoTOutput,
                                    {P("obj"), P("SSize"), P("Diff"), P("Power"), P("dSigma"),
                                     kTestType, P("dSLevel"), P("PASSTwoTValue").Out()})
                            .Method("PASSOnePOutput", &yPASS::PASSOnePOutput,
                                    {P("obj"), P("SSize"), P("aP"), P("Power"), P("dHp"), kTestType,
                                     P("dSLevel"), P("PASSOnePValue").Out()})
                            .Method("PASSTwoPOutput", &yPASS::PASSTwoPOutput,
                                    {P("obj"), P("SSize"), P("aP"), P("Power"), P("dHp"), kTestType,
                                     P("dSLevel"), P("PASSTwoPValue").Out()})
                            .Method("PASSOneANOVAOutput", &yPASS::PASSOneANOVAOutput,
                                    {P("obj"), P("SSize"), P("Diff"), P("Power"), P("dSigma"),
                                     P("dSLevel"), P("dNumLevel"), P("PASSOneANOVAValue").Out()})
                            .Register();

}  // namespace
}  // namespace kovex
