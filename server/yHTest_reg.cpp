#include "hypothesis/yHTest.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// One slot per line, in slot order: a slot whose method is not built yet is
// skipped so that every later method keeps its dispatch id.
const bool registered =
    ClassBuilder<yHTest>("yHTest", /*attaches=*/true)
        .Method("OneZOutput", &yHTest::OneZOutput,
                {P("dy"), P("Sigma"), P("TestMean"), P("CLevel"), P("TestType"), P("OneZValue")})
        .Method("OneTOutput", &yHTest::OneTOutput,
                {P("dy"), P("TestMean"), P("CLevel"), P("TestType"), P("OneTValue")})
        .Method("TwoTOutput", &yHTest::TwoTOutput,
                {P("dy1"), P("dy2"), P("TestMeanD"), P("CLevel"), P("TestType"), P("EqualVariance"),
                 P("TwoTValue")})
        .Method("PairedTOutput", &yHTest::PairedTOutput,
                {P("dy1"), P("dy2"), P("TestMeanD"), P("CLevel"), P("TestType"), P("PTValue"),
                 P("Difference")})
        .Method("OnePOutput", &yHTest::OnePOutput,
                {P("dx"), P("dn"), P("TestP"), P("CLevel"), P("TestType"), P("OnePValue")})
        .Method("TwoPOutput", &yHTest::TwoPOutput,
                {P("dx1"), P("dn1"), P("dx2"), P("dn2"), P("TestP"), P("CLevel"), P("TestType"),
                 P("TwoPValue")})
        .Skip(1)  // ChisquareOutput (overloaded: take the one with ErrorCode)
        .Skip(1)  // GOFOutput
        .Skip(1)  // CorrelationOutput
        .Skip(1)  // CovarianceOutput
        .Skip(1)  // OneWilcoxonOutput
        .Skip(1)  // OneSignOutput
        .Skip(1)  // TwoMannWOutput
        .Skip(1)  // KruskalWOutput
        .Skip(1)  // MoodsMOutput
        .Skip(1)  // FriedmanOutput
        .Method("FTestOutput", &yHTest::FTestOutput,
                {P("dy"), P("dx"), P("CLevel"), P("FTestValue"), P("Category")})
        .Method("BarlettOutput", &yHTest::BarlettOutput,
                {P("dy"), P("dx"), P("CLevel"), P("BarlettValue"), P("Category")})
        .Method("LeveneOutput", &yHTest::LeveneOutput,
                {P("dy"), P("dx"), P("CLevel"), P("LeveneValue"), P("Category")})
        .Method("OneZOutput_S", &yHTest::OneZOutput_S,
                {P("dn"), P("dMean"), P("dSD"), P("Sigma"), P("TestMean"), P("CLevel"),
                 P("TestType"), P("OneZValue")})
        .Method("OneTOutput_S", &yHTest::OneTOutput_S,
                {P("dn"), P("dMean"), P("dSD"), P("TestMean"), P("CLevel"), P("TestType"),
                 P("OneTValue")})
        .Method("TwoTOutput_S", &yHTest::TwoTOutput_S,
                {P("dMean1"), P("dSD1"), P("dn1"), P("dMean2"), P("dSD2"), P("dn2"), P("TestMeanD"),
                 P("CLevel"), P("TestType"), P("EqualVariance"), P("TwoTValue")})
        .Method("FTestOutput_S", &yHTest::FTestOutput_S,
                {P("dSD1"), P("dn1"), P("dSD2"), P("dn2"), P("CLevel"), P("FTestValue")})
        .Register();

}  // namespace
}  // namespace kovex
