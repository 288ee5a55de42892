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
        .Skip(1)  // FTestOutput
        .Skip(1)  // BarlettOutput
        .Skip(1)  // LeveneOutput
        .Skip(1)  // OneZOutput_S
        .Skip(1)  // OneTOutput_S
        .Skip(1)  // TwoTOutput_S
        .Skip(1)  // FTestOutput_S
        .Register();

}  // namespace
}  // namespace kovex
