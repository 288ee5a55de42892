#include "hypothesis/yHTest.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// One slot per line, in slot order: a slot whose method is not built yet is
// skipped so that every later method keeps its dispatch id.
const bool registered =
    ClassBuilder<yHTest>("yHTest", /*attaches=*/true)
        .About(
            "Hypothesis tests: z, t and proportion tests, chi-square, correlation, "
            "nonparametric tests and tests for equal variances.")
        .Method(
            "OneZOutput", &yHTest::OneZOutput,
            {P("dy"), P("Sigma"), P("TestMean"), P("CLevel"), P("TestType"), P("OneZValue").Out()})
        .Method("OneTOutput", &yHTest::OneTOutput,
                {P("dy").Doc("The sample").Empty("fails (no observation to test)"),
                 P("TestMean").Doc("The hypothesised mean"),
                 P("CLevel")
                     .Doc("Confidence level of the bounds; it does not change the p-value")
                     .Unit("fraction (0.95), levels below 0.5 accepted"),
                 P("TestType")
                     .Doc("The alternative hypothesis")
                     .Texts({"Not equals", "Less than", "Greater than"}, TextMatch::Exact,
                            /*fallback=*/true)
                     .Empty("no error: t is computed, the p-value and bounds stay 0"),
                 P("OneTValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 10)")
                     .Cells({"TestMean (as passed)", "CLevel (as passed)", "N", "Mean", "SD",
                             "SE = SD / sqrt(N)", "Lower bound (\"Not equals\", \"Greater than\")",
                             "Upper bound (\"Not equals\", \"Less than\")", "t", "p-value"})
                     .Missing("0 (a bound the alternative does not give)")})
        .Summary("One-sample t test of the mean of dy against TestMean, with confidence bounds.")
        .Method("TwoTOutput", &yHTest::TwoTOutput,
                {P("dy1"), P("dy2"), P("TestMeanD"), P("CLevel"), P("TestType"), P("EqualVariance"),
                 P("TwoTValue").Out()})
        .Method("PairedTOutput", &yHTest::PairedTOutput,
                {P("dy1"), P("dy2"), P("TestMeanD"), P("CLevel"), P("TestType"), P("PTValue").Out(),
                 P("Difference").Out()})
        .Method("OnePOutput", &yHTest::OnePOutput,
                {P("dx"), P("dn"), P("TestP"), P("CLevel"), P("TestType"), P("OnePValue").Out()})
        .Method("TwoPOutput", &yHTest::TwoPOutput,
                {P("dx1"), P("dn1"), P("dx2"), P("dn2"), P("TestP"), P("CLevel"), P("TestType"),
                 P("TwoPValue").Out()})
        .Method("ChisquareOutput",
                static_cast<void (yHTest::*)(
                    Array<double>&, Array<double>&, Array<double>&, Array<double>&, Array<double>&,
                    double&, Array<double>&, std::string&)>(&yHTest::ChisquareOutput),
                {P("OFreq").Rank(2), P("EFreq").Out(), P("ChiTable").Out(), P("rowtotal").Out(),
                 P("coltotal").Out(), P("Obstotal").Out(), P("ChisquareValue").Out(),
                 P("ErrorCode", "").Out()})
        .Method("GOFOutput", &yHTest::GOFOutput,
                {P("dyy"), P("dff"), P("dPp"), P("dy").Out(), P("df").Out(), P("dp").Out(),
                 P("dExp").Out(), P("ChiS").Out(), P("Ctable").Out(), P("ErrorCode").Out()})
        .Method("CorrelationOutput", &yHTest::CorrelationOutput,
                {P("dym").Rank(2), P("corr").Out().Rank(2), P("Pvalue").Out().Rank(2)})
        .Method("CovarianceOutput", &yHTest::CovarianceOutput,
                {P("dym").Rank(2), P("Cov").Out().Rank(2)})
        .Method("OneWilcoxonOutput", &yHTest::OneWilcoxonOutput,
                {P("dy"), P("TestMedian"), P("CLevel"), P("TestType"), P("OneWilcoxonValue").Out()})
        .Method("OneSignOutput", &yHTest::OneSignOutput,
                {P("dy"), P("TestMedian"), P("CLevel"), P("TestType"), P("OneSignValue").Out()})
        .Method("TwoMannWOutput", &yHTest::TwoMannWOutput,
                {P("dy1"), P("dy2"), P("TestType"), P("TwoMannWValue").Out()})
        .Method("KruskalWOutput", &yHTest::KruskalWOutput,
                {P("dy"), P("dx"), P("KruskalWValue_I").Out().Rank(2), P("KruskalWValue").Out(),
                 P("Category").Out()})
        .Method("MoodsMOutput", &yHTest::MoodsMOutput,
                {P("dy"), P("dx"), P("MoodsMValue_I").Out().Rank(2), P("MoodsMValue").Out(),
                 P("Category").Out(), P("Lessthan6").Out()})
        .Method("FriedmanOutput", &yHTest::FriedmanOutput,
                {P("dy"), P("dx1"), P("dx2"), P("FriedmanValue_I").Out().Rank(2),
                 P("FriedmanValue").Out(), P("Category").Out()})
        .Method("FTestOutput", &yHTest::FTestOutput,
                {P("dy"), P("dx"), P("CLevel"), P("FTestValue").Out().Rank(2), P("Category").Out()})
        .Method(
            "BarlettOutput", &yHTest::BarlettOutput,
            {P("dy"), P("dx"), P("CLevel"), P("BarlettValue").Out().Rank(2), P("Category").Out()})
        .Method(
            "LeveneOutput", &yHTest::LeveneOutput,
            {P("dy"), P("dx"), P("CLevel"), P("LeveneValue").Out().Rank(2), P("Category").Out()})
        .Method("OneZOutput_S", &yHTest::OneZOutput_S,
                {P("dn"), P("dMean"), P("dSD"), P("Sigma"), P("TestMean"), P("CLevel"),
                 P("TestType"), P("OneZValue").Out()})
        .Method("OneTOutput_S", &yHTest::OneTOutput_S,
                {P("dn"), P("dMean"), P("dSD"), P("TestMean"), P("CLevel"), P("TestType"),
                 P("OneTValue").Out()})
        .Method("TwoTOutput_S", &yHTest::TwoTOutput_S,
                {P("dMean1"), P("dSD1"), P("dn1"), P("dMean2"), P("dSD2"), P("dn2"), P("TestMeanD"),
                 P("CLevel"), P("TestType"), P("EqualVariance"), P("TwoTValue").Out()})
        .Method("FTestOutput_S", &yHTest::FTestOutput_S,
                {P("dSD1"), P("dn1"), P("dSD2"), P("dn2"), P("CLevel"), P("FTestValue").Out()})
        .Register();

}  // namespace
}  // namespace kovex
