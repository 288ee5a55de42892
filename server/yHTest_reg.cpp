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
        .Method("ChisquareOutput",
                static_cast<void (yHTest::*)(
                    Array<double>&, Array<double>&, Array<double>&, Array<double>&, Array<double>&,
                    double&, Array<double>&, std::string&)>(&yHTest::ChisquareOutput),
                {P("OFreq"), P("EFreq"), P("ChiTable"), P("rowtotal"), P("coltotal"), P("Obstotal"),
                 P("ChisquareValue"), P("ErrorCode", "")})
        .Method("GOFOutput", &yHTest::GOFOutput,
                {P("dyy"), P("dff"), P("dPp"), P("dy"), P("df"), P("dp"), P("dExp"), P("ChiS"),
                 P("Ctable"), P("ErrorCode")})
        .Method("CorrelationOutput", &yHTest::CorrelationOutput, {P("dym"), P("corr"), P("Pvalue")})
        .Method("CovarianceOutput", &yHTest::CovarianceOutput, {P("dym"), P("Cov")})
        .Method("OneWilcoxonOutput", &yHTest::OneWilcoxonOutput,
                {P("dy"), P("TestMedian"), P("CLevel"), P("TestType"), P("OneWilcoxonValue")})
        .Method("OneSignOutput", &yHTest::OneSignOutput,
                {P("dy"), P("TestMedian"), P("CLevel"), P("TestType"), P("OneSignValue")})
        .Method("TwoMannWOutput", &yHTest::TwoMannWOutput,
                {P("dy1"), P("dy2"), P("TestType"), P("TwoMannWValue")})
        .Method("KruskalWOutput", &yHTest::KruskalWOutput,
                {P("dy"), P("dx"), P("KruskalWValue_I"), P("KruskalWValue"), P("Category")})
        .Method(
            "MoodsMOutput", &yHTest::MoodsMOutput,
            {P("dy"), P("dx"), P("MoodsMValue_I"), P("MoodsMValue"), P("Category"), P("Lessthan6")})
        .Method(
            "FriedmanOutput", &yHTest::FriedmanOutput,
            {P("dy"), P("dx1"), P("dx2"), P("FriedmanValue_I"), P("FriedmanValue"), P("Category")})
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
