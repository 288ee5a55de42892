/*
 * Registers the hypothesis-test class yHTest through one ClassBuilder chain evaluated during
 * static initialization, with one Method call per member, each followed by the Measures, Summary
 * and SameRows calls that describe it. Small helper functions return ready P descriptors for
 * arguments several tests share: the alternative, the confidence level, a required sample, a
 * validation message and the per-group variance table. Text constants hold the recurring cell
 * lists and notes, so tests with the same output are described in the same words. Callers refine a
 * helper's result by chaining more setters, as LeveneOutput adds Missing to its VarianceTable. The
 * overloaded ChisquareOutput is chosen by a static_cast to one member-function pointer type.
 */
#include "hypothesis/yHTest.h"
#include "server/dispatch.h"

#include <string>

namespace kovex {
namespace {

// The arguments many tests share.
P Alternative(
    const char* does = "the statistic is computed, the p-value and bounds are left at 0") {
  // TestType descriptor used with the default text by the z, t and proportion tests, except
  // OneTOutput, which spells out its own wording for t. The Wilcoxon, sign and Mann-Whitney tests
  // use it with the fallback text that yHTest supplies. The one text feeds both FallsBack, for a
  // TestType outside the three listed, and Empty, prefixed with "no error: ", so both cases are
  // documented as doing the same thing. The std::string wrap is needed because two character
  // pointers cannot be added. With the default, Empty reads "no error: the statistic is computed,
  // the p-value and bounds are left at 0".
  return P("TestType")
      .Doc("The alternative hypothesis")
      .Texts({"Not equals", "Less than", "Greater than"})
      .FallsBack(does)
      .Empty(std::string("no error: ") + does);
}
// CLevel descriptor for OneZOutput, TwoTOutput, PairedTOutput, OnePOutput, TwoPOutput,
// OneZOutput_S, OneTOutput_S and TwoTOutput_S, where the level changes only the bounds. Every
// shown call keeps the default name. OneTOutput, the Wilcoxon and sign tests, and the
// equal-variance tests build their own CLevel because their Unit or Outside texts differ. For
// example, OneTOutput accepts levels below 0.5, and the variance tests describe a level outside
// (0, 1) through kSdLevelOutside.
P Level(const char* name = "CLevel") {
  // Fraction takes 0.95 here, and 0.5 for TestP in OnePOutput; these are the values each Unit text
  // shows beside its range.
  return P(name)
      .Doc("Confidence level of the bounds; it does not change the p-value")
      .Unit("fraction (0.95), strictly between 0 and 1")
      .Fraction(0.95);
}
// Required argument whose Empty text records that leaving it out fails with 9. It serves any
// argument that must be passed, not only numeric samples: GOFOutput's dyy and the group labels dx,
// dx1 and dx2 use it too.
P Sample(const char* name, const char* doc) {
  // Empty covers only the not-given case, so a method whose empty array has its own outcome
  // declares the argument by hand. OneTOutput's dy, with "[]: fails with 6", is one such case.
  return P(name).Doc(doc).Empty("not given: fails with 9").Required();
}
// A validation message: written only when the method rejects its input; the
// texts it may receive are listed in its description (they are not options).
P Message(P p, const char* doc, const std::vector<std::string>& texts) {
  // all starts empty, and the loop relies on that to tell the first text from the later ones.
  std::string all;
  // The first text finds all empty and gets no separator; each later text is preceded by ", ".
  // Each text is wrapped in double quotes. ChisquareOutput's three texts therefore come out as
  // three quoted names separated by commas. An empty list leaves the Doc ending in ": ".
  for (const std::string& t : texts)
    all += (all.empty() ? "" : ", ") + ("\"" + t + "\"");
  // p arrives by value, already carrying its name and Out. ChisquareOutput passes P("ErrorCode",
  // "").Out() and GOFOutput passes P("ErrorCode").Out(). Message then adds InOut, the joined Doc
  // and an Empty text. The Empty text asks callers to pass "" and test it afterwards, because a
  // message left over from an earlier call is never cleared and would read as a new rejection.
  return p.InOut()
      .Doc(std::string(doc) + ": " + all)
      .Empty("takes \"\"; never cleared, so pass \"\" and test it afterwards");
}
// Output table shaped like OFreq, used for ChisquareOutput's EFreq and ChiTable. Each expected
// count and each contribution therefore sits at the position of its observed count; a 2 x 3 OFreq
// gives 2 x 3 tables.
P LikeTable(const char* name, const char* doc) {
  // Rows and Cols name OFreq literally, so renaming that argument in ChisquareOutput means
  // changing this text too.
  return P(name).Out().Rank(2).Doc(doc).Rows("as OFreq").Cols("as OFreq");
}
// Category output of KruskalWOutput, FTestOutput, BarlettOutput and LeveneOutput, whose group rows
// follow the first appearance of the dx labels. For dx = B, A, B, C the rows are B, A, C, and
// FTestOutput compares B with A. MoodsMOutput and FriedmanOutput declare their own Category
// because they sort the labels; Friedman falls back to first appearance only when the design does
// not fit.
P GroupSample() {
  return P("Category")
      .Out()
      .Doc("The distinct labels of dx, in order of first appearance; one per row of the table");
}
// The k x 7 table of the tests for equal variances.
P VarianceTable(const char* name, const char* rows, const char* stat) {
  // Builds the per-group table of the equal-variance tests; each caller names the rows and the
  // statistic of column 7. For stat "F = v1 / v2", column 7 reads "row 1: F = v1 / v2, row 2: its
  // p-value, other rows 0", so the statistic and its p-value share column 7 and every later row
  // holds 0 there. Starting from std::string makes the + chain join text rather than add pointers.
  // Callers add to the result: LeveneOutput a Missing text, and FTestOutput_S a second Doc noting
  // that column 1 (mean) is 0.
  return P(name)
      .Out()
      .Rank(2)
      .Doc("Per-group summary with simultaneous bounds of each standard deviation, and the test")
      .Rows(rows)
      .Cols(std::string("1 mean, 2 variance, 3 N, 4 lower bound of the SD, 5 SD, 6 upper bound of "
                        "the SD, 7 row 1: ") +
            stat + ", row 2: its p-value, other rows 0");
}
// What the tests of equal variances do with a level outside (0, 1): the
// simultaneous (Bonferroni) intervals read the level through the tail
// fraction (1 - CLevel) / (2 x groups).
const char* const kSdLevelOutside =
    "0 or less: intervals narrower than any level between 0 and 1 gives (reversed far below 0, "
    "until the call fails with 11); 1 or more: fails with 11";

// How the F tests form their p-value.
const char* const kFPValue =
    "The p-value is twice the F tail at the larger variance over the smaller (their degrees of "
    "freedom in that order), that ratio first rounded to 6 decimals (halves to even): it is the "
    "p-value of the rounded ratio, which can differ from that of the unrounded ratio (as R's "
    "var.test forms it) by as much as 5e-7 times twice the F density there; F in cell (1, 7) is "
    "the unrounded ratio.";

// A standard deviation of the summary F test: its square is read.
P SummarySD(const char* name, const char* doc) {
  // Used for the two SD arguments of FTestOutput_S. Positive documents the expected range, and
  // Outside explains a negative value, which follows from the square being read. An SD of -2 gives
  // the variance 4, as 2 would, and only the SD cell of the table shows -2. The summary t tests
  // declare their SDs without this helper.
  return P(name)
      .Doc(doc)
      .Positive("a positive number")
      .Outside("a negative one is read as its absolute value (only the SD cell shows the sign)");
}

// Cell names of the one-sample z output, shared by OneZOutput and OneZOutput_S so both describe
// the same layout. The 11 entries match "cells 1 to 11" in both Docs, so adding or removing one
// means updating those Docs. This vector and the two below are defined above registered, so within
// this translation unit they are constructed before the chain that reads them runs. Moving them
// below it would hand the chain unconstructed vectors.
const std::vector<std::string> kOneZCells = {
    "Sigma (as passed)",
    "TestMean (as passed)",
    "CLevel (as passed)",
    "N",
    "Mean",
    "SD of the sample (reported only; the test uses Sigma)",
    "SE = Sigma / sqrt(N)",
    "Lower bound (\"Not equals\", \"Greater than\")",
    "Upper bound (\"Not equals\", \"Less than\")",
    "z",
    "p-value"};
// Cell names of the one-sample t output, used by OneTOutput_S. OneTOutput writes the same 10 names
// inline, so a change to one list needs the same change to the other. Every cell sits one position
// earlier than in kOneZCells because Sigma is absent: TestMean is cell 1 here and cell 2 there,
// and t is cell 9 where z is cell 10.
const std::vector<std::string> kOneTCells = {"TestMean (as passed)",
                                             "CLevel (as passed)",
                                             "N",
                                             "Mean",
                                             "SD",
                                             "SE = SD / sqrt(N)",
                                             "Lower bound (\"Not equals\", \"Greater than\")",
                                             "Upper bound (\"Not equals\", \"Less than\")",
                                             "t",
                                             "p-value"};
// Cell names of the two-sample t output, shared by TwoTOutput and TwoTOutput_S; the 16 entries
// match "cells 1 to 16". Each sample fills a block of four (N, mean, SD, SE) at cells 1 to 4 and 5
// to 8, and the difference with its bounds follows at 9 to 11. Unlike the one-sample lists, CLevel
// comes last, at cell 16. The degrees of freedom are a whole number: pooled samples of 10 and 12
// give 20, and EqualVariance false rounds the Welch value down.
const std::vector<std::string> kTwoTCells = {"N1",
                                             "Mean 1",
                                             "SD 1",
                                             "SE 1",
                                             "N2",
                                             "Mean 2",
                                             "SD 2",
                                             "SE 2",
                                             "Difference D = mean 1 - mean 2",
                                             "Lower bound of D",
                                             "Upper bound of D",
                                             "TestMeanD (as passed)",
                                             "Degrees of freedom (whole number)",
                                             "t",
                                             "p-value",
                                             "CLevel (as passed)"};
// Missing text of OneZOutput, TwoTOutput, OneZOutput_S, OneTOutput_S and TwoTOutput_S. "All three"
// means the lower bound, the upper bound and the p-value, which Alternative's default text says
// are left at 0 for an unknown TestType, so the two texts must change together. OneTOutput,
// PairedTOutput, OnePOutput and TwoPOutput write their own Missing. They either add 1E+99 cases or
// leave out the unknown TestType.
const char* kBoundMissing =
    "0 (a bound the alternative does not give; all three for an unknown TestType)";

// One slot per line, in slot order: a slot whose method is not built yet is
// skipped so that every later method keeps its dispatch id.
const bool registered =
    ClassBuilder<yHTest>("yHTest", /*attaches=*/true)
        .Header("hypothesis/yHTest.h")
        .About(
            "Hypothesis tests: z, t and proportion tests, chi-square, correlation, "
            "nonparametric tests and tests for equal variances.")
        .Method("OneZOutput", &yHTest::OneZOutput,
                {Sample("dy", "The sample"),
                 P("Sigma")
                     .Doc("The known standard deviation of the population")
                     .Empty("0 fails with 11")
                     .Positive("a positive number"),
                 P("TestMean").Doc("The hypothesised mean"), Level(), Alternative(),
                 P("OneZValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 11)")
                     .Cells(kOneZCells)
                     .Missing(kBoundMissing)})
        .Measures({"dy"})
        .Summary(
            "One-sample z test of the mean of dy against TestMean with a known standard "
            "deviation Sigma, with confidence bounds.")
        .Method("OneTOutput", &yHTest::OneTOutput,
                {P("dy")
                     .Doc("The sample")
                     .Empty("not given: fails with 9; []: fails with 6")
                     .Required(),
                 P("TestMean").Doc("The hypothesised mean"),
                 P("CLevel")
                     .Fraction(0.95)
                     .Doc("Confidence level of the bounds; it does not change the p-value")
                     .Unit("fraction (0.95), levels below 0.5 accepted"),
                 P("TestType")
                     .Doc("The alternative hypothesis")
                     .Texts({"Not equals", "Less than", "Greater than"})
                     .FallsBack("t is computed, the p-value and bounds are left at 0")
                     .Empty("no error: t is computed, the p-value and bounds stay 0"),
                 P("OneTValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 10)")
                     .Cells({"TestMean (as passed)", "CLevel (as passed)", "N", "Mean", "SD",
                             "SE = SD / sqrt(N)", "Lower bound (\"Not equals\", \"Greater than\")",
                             "Upper bound (\"Not equals\", \"Less than\")", "t", "p-value"})
                     .Missing("0 (a bound the alternative does not give)")})
        .Measures({"dy"})
        .Summary("One-sample t test of the mean of dy against TestMean, with confidence bounds.")
        .Method("TwoTOutput", &yHTest::TwoTOutput,
                {Sample("dy1", "The first sample"), Sample("dy2", "The second sample"),
                 P("TestMeanD").Doc("The hypothesised difference mean(dy1) - mean(dy2), usually 0"),
                 Level(), Alternative(),
                 P("EqualVariance")
                     .Doc("true: pooled variance, df = N1 + N2 - 2; false: Welch's test, df "
                          "rounded down"),
                 P("TwoTValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 16)")
                     .Cells(kTwoTCells)
                     .Missing(kBoundMissing)})
        .Measures({"dy1", "dy2"})
        .Summary(
            "Two-sample t test of mean(dy1) - mean(dy2) against TestMeanD, pooled or Welch, "
            "with confidence bounds of the difference.")
        .Method("PairedTOutput", &yHTest::PairedTOutput,
                {Sample("dy1", "The first measurement of each pair"),
                 Sample("dy2",
                        "The second measurement of each pair, at the same positions; at "
                        "least as long as dy1"),
                 P("TestMeanD").Doc("The hypothesised mean difference dy1 - dy2, usually 0"),
                 Level(), Alternative(),
                 P("PTValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 19)")
                     .Cells({"N1", "Mean 1", "SD 1", "SE 1", "N2", "Mean 2", "SD 2", "SE 2",
                             "N of the differences", "Mean difference", "SD of the differences",
                             "SE of the differences", "Lower bound of the mean difference",
                             "Upper bound of the mean difference", "TestMeanD (as passed)",
                             "Degrees of freedom N1 - 1", "t", "p-value", "CLevel (as passed)"})
                     .Missing("1E+99 in cells 13, 14, 17, 18 when all differences are equal; 0 "
                              "for a bound the alternative does not give"),
                 P("Difference").Out().Doc("The differences dy1(i) - dy2(i), one per pair")})
        .Measures({"dy1", "dy2"})
        .Summary(
            "Paired t test of the differences dy1 - dy2 against TestMeanD, with confidence "
            "bounds of the mean difference.")
        .Method("OnePOutput", &yHTest::OnePOutput,
                {P("dx").Doc("The number of events (items with the attribute), 0 to dn; one "
                             "outside fails, named in the hint"),
                 P("dn")
                     .Doc("The number of trials")
                     .Empty("0 fails with 11")
                     .AtLeast(1, "a count, 1 or more"),
                 P("TestP")
                     .Doc("The hypothesised proportion")
                     .Unit("fraction, strictly between 0 and 1")
                     .Fraction(0.5),
                 Level(), Alternative(),
                 P("OnePValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 9); bounds clamped to 0 .. 1")
                     .Cells({"TestP (as passed)", "CLevel (as passed)", "dx (events)",
                             "dn (trials)", "Observed proportion dx / dn", "Lower bound",
                             "Upper bound", "z", "p-value"})
                     .Missing("1E+99 for a bound when the observed proportion is 0 or 1; 0 for "
                              "a bound the alternative does not give")})
        .Summary(
            "One-proportion z test (normal approximation) of dx events in dn trials against "
            "TestP, with confidence bounds of the proportion.")
        .Method("TwoPOutput", &yHTest::TwoPOutput,
                {P("dx1").Doc("Events in sample 1, 0 to dn1; one outside is named in a warning, or "
                              "in the hint where the square root fails"),
                 P("dn1")
                     .Doc("Trials in sample 1")
                     .Empty("0 fails with 11")
                     .AtLeast(1, "a count, 1 or more"),
                 P("dx2").Doc("Events in sample 2, 0 to dn2 (as dx1)"),
                 P("dn2")
                     .Doc("Trials in sample 2")
                     .Empty("0 fails with 11")
                     .AtLeast(1, "a count, 1 or more"),
                 P("TestP").Doc("The hypothesised difference p1 - p2, usually 0").Unit("fraction"),
                 Level(), Alternative(),
                 P("TwoPValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 13); bounds clamped to -1 .. 1")
                     .Cells({"TestP (as passed)", "CLevel (as passed)", "dx1", "dx2", "dn1", "dn2",
                             "p1 = dx1 / dn1", "p2 = dx2 / dn2", "D = p1 - p2", "Lower bound of D",
                             "Upper bound of D", "z", "p-value"})
                     .Missing("1E+99 in cells 10 to 13 when both proportions are 0 or 1; 0 for a "
                              "bound the alternative does not give")})
        .Summary(
            "Two-proportion z test of p1 - p2 against TestP (unpooled standard error), with "
            "confidence bounds of the difference.")
        .Method("ChisquareOutput",
                static_cast<void (yHTest::*)(
                    Array<double>&, Array<double>&, Array<double>&, Array<double>&, Array<double>&,
                    double&, Array<double>&, std::string&)>(&yHTest::ChisquareOutput),
                {P("OFreq")
                     .Rank(2)
                     .Doc("The observed contingency table of counts: whole numbers >= 0")
                     .Empty("not given: fails with 9")
                     .Required(),
                 LikeTable("EFreq", "Expected counts"),
                 LikeTable("ChiTable", "Each cell's contribution (O - E)^2 / E"),
                 P("rowtotal").Out().Doc("Row sums of OFreq, one per row"),
                 P("coltotal").Out().Doc("Column sums of OFreq, one per column"),
                 P("Obstotal").Out().Doc("Grand total of OFreq"),
                 P("ChisquareValue")
                     .Out()
                     .Doc("The test (cells 1 to 4)")
                     .Cells({"Chi-square statistic", "Degrees of freedom (r - 1)(c - 1)", "p-value",
                             "Number of cells with an expected count below 5"}),
                 Message(P("ErrorCode", "").Out(),
                         "Set on a rejected table, and then no result is written; left as "
                         "passed otherwise",
                         {"Invalid data", "Rows all zeros", "Columns all zeros"})})
        .Measures({"OFreq"})
        .Summary(
            "Pearson chi-square test of independence of the rows and columns of a "
            "contingency table.")
        .Method("GOFOutput", &yHTest::GOFOutput,
                {Sample("dyy", "The category of each row (compared exactly, case-sensitive)"),
                 P("dff")
                     .Doc("The observed frequency of each row")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("dPp")
                     .Doc("The hypothesised proportion of each row's category")
                     .Unit("fraction; not rescaled to sum 1")
                     .Empty("not given: equal proportions 1 / k"),
                 P("dy").Out().Doc("The distinct categories, in order of first appearance"),
                 P("df").Out().Doc("The observed count of each category"),
                 P("dp").Out().Doc("The proportion used for each category (that of its first row)"),
                 P("dExp").Out().Doc("The expected count N x proportion of each category"),
                 P("ChiS").Out().Doc("Each category's contribution (O - E)^2 / E"),
                 P("Ctable")
                     .Out()
                     .Doc("The test (cells 1 to 4)")
                     .Cells({"N, the total observed count", "Degrees of freedom k - 1",
                             "Chi-square statistic", "p-value"}),
                 Message(P("ErrorCode").Out(),
                         "Set when a category is given two different proportions (the first "
                         "is used and the test goes on); left as passed otherwise",
                         {"Invalid Proportions"})})
        .Measures({"dff"})
        .Summary(
            "Chi-square goodness-of-fit test of category counts against hypothesised "
            "proportions; rows of the same category are added up.")
        .SameRows({"dyy", "dff"})
        .Method("CorrelationOutput", &yHTest::CorrelationOutput,
                {P("dym")
                     .Rank(2)
                     .Doc("Data matrix: one row per observation, one column per variable (at "
                          "least two)")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("corr")
                     .Rank(2)
                     .Out()
                     .Doc("Pearson correlations; variables j < l at row j, column l - 1")
                     .Rows("variable 1 to k - 1")
                     .Cols("variable 2 to k (column c is variable c + 1); below the diagonal 0")
                     .Missing("1E+99 for a pair with a constant variable or a single row"),
                 P("Pvalue")
                     .Rank(2)
                     .Out()
                     .Doc("Two-sided p-value of zero correlation, at the same positions as corr")
                     .Rows("as corr")
                     .Cols("as corr")
                     .Missing("1E+99 for a perfect correlation, fewer than 3 rows, or where corr "
                              "is 1E+99")})
        .Measures({"dym"})
        .Summary(
            "Pearson correlation of every pair of columns of dym, with the two-sided p-value "
            "of the test of zero correlation.")
        .Method("CovarianceOutput", &yHTest::CovarianceOutput,
                {P("dym")
                     .Rank(2)
                     .Doc("Data matrix: one row per observation, one column per variable")
                     .Empty("not given: fails with 9")
                     .Required(),
                 P("Cov")
                     .Rank(2)
                     .Out()
                     .Doc("Sample covariances (divisor n - 1); variances on the diagonal")
                     .Rows("variable 1 to k")
                     .Cols("variable 1 to k; only the upper triangle is written, below it 0")
                     .Missing("1E+99 in the upper triangle when there is a single row")})
        .Measures({"dym"})
        .Summary("Sample covariance matrix of the columns of dym (upper triangle).")
        .Method("OneWilcoxonOutput", &yHTest::OneWilcoxonOutput,
                {Sample("dy", "The sample"), P("TestMedian").Doc("The hypothesised median"),
                 P("CLevel")
                     .Fraction(0.95)
                     .Doc("Confidence level of the interval of the median")
                     .Unit("fraction (0.95)")
                     .Outside("0: both bounds equal the estimate, the achieved level 0; between -1 "
                              "and 0: the bounds of the level without its sign, lower and upper "
                              "swapped; -1 or less, or 1 or more: fails with 1004"),
                 Alternative(yHTest::kWilcoxonFallback),
                 P("OneWilcoxonValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 9)")
                     .Cells({"N", "n, observations not equal to TestMedian",
                             "W+, the sum of the ranks of the positive differences", "p-value",
                             "Hodges-Lehmann estimate of the median (median of the Walsh averages)",
                             "Lower bound of the median", "Upper bound of the median",
                             "Achieved confidence of the interval", "TestMedian (as passed)"})
                     .Missing("1E+99 in cells 6 to 8 for fewer than 5 observations; p-value 0 for "
                              "an unknown TestType")})
        .Measures({"dy"})
        .Summary(
            "Wilcoxon signed-rank test of the median of dy against TestMedian (normal "
            "approximation with continuity correction), with the Hodges-Lehmann estimate "
            "and its interval.")
        .Method("OneSignOutput", &yHTest::OneSignOutput,
                {Sample("dy", "The sample"), P("TestMedian").Doc("The hypothesised median"),
                 P("CLevel")
                     .Fraction(0.95)
                     .Outside("the interval cells come out 1E+99 or meaningless")
                     .Doc("Confidence level of the interpolated interval of the median")
                     .Unit("fraction (0.95)"),
                 Alternative(yHTest::kSignFallback),
                 P("OneSignValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 19); cells 7 to 18 are a table of 3 "
                          "intervals (wider, interpolated, narrower) by confidence, lower, upper, "
                          "position, stored column by column")
                     .Cells({"N", "Number below TestMedian", "Number above TestMedian",
                             "Number equal to TestMedian", "p-value (exact binomial)",
                             "Sample median", "Confidence of the wider interval",
                             "Confidence of the interpolated interval (CLevel)",
                             "Confidence of the narrower interval", "Lower bound, wider interval",
                             "Lower bound, interpolated interval", "Lower bound, narrower interval",
                             "Upper bound, wider interval", "Upper bound, interpolated interval",
                             "Upper bound, narrower interval",
                             "Order-statistic position of the wider interval",
                             "Position of the interpolated interval (always 0)",
                             "Order-statistic position of the narrower interval",
                             "TestMedian (as passed)"})
                     .Missing("1E+99 for an interval that cannot be formed at CLevel; 0 in cells "
                              "7 to 18 for a single observation")})
        .Measures({"dy"})
        .Summary(
            "Sign test of the median of dy against TestMedian (exact binomial p-value), with "
            "order-statistic intervals of the median interpolated to CLevel.")
        .Method("TwoMannWOutput", &yHTest::TwoMannWOutput,
                {Sample("dy1", "The first sample"), Sample("dy2", "The second sample"),
                 Alternative(yHTest::kMannWhitneyFallback),
                 P("TwoMannWValue")
                     .Out()
                     .Doc("The test's results (cells 1 to 8)")
                     .Cells({"N1", "N2", "Median of dy1", "Median of dy2", "W, the rank sum of dy1",
                             "p-value (no tie correction)", "p-value (corrected for ties)",
                             "Hodges-Lehmann estimate of the difference dy1 - dy2"})
                     .Missing("1E+99 in cell 8 when N1 x N2 reaches 100000; p-values 0 for an "
                              "unknown TestType")})
        .Measures({"dy1", "dy2"})
        .Summary(
            "Mann-Whitney (Wilcoxon rank-sum) test of two independent samples (normal "
            "approximation with continuity correction); \"Less than\" means dy1 tends to "
            "lie below dy2.")
        .Method("KruskalWOutput", &yHTest::KruskalWOutput,
                {Sample("dy", "The response"),
                 Sample("dx", "The group label of each row (at most as long as dy)"),
                 P("KruskalWValue_I")
                     .Rank(2)
                     .Out()
                     .Doc("One row per group, in the order of Category")
                     .Rows("one per group")
                     .Cols("1 N, 2 median, 3 mean rank, 4 z of the mean rank"),
                 P("KruskalWValue")
                     .Out()
                     .Doc("The test (cells 1 to 8)")
                     .Cells({"N", "Overall mean rank", "H", "Degrees of freedom k - 1",
                             "p-value of H", "H adjusted for ties", "Degrees of freedom k - 1",
                             "p-value of the adjusted H"})
                     .Missing("1E+99 in cells 6 and 8 when every observation is equal"),
                 GroupSample()})
        .Measures({"dy"})
        .Summary("Kruskal-Wallis test of equal locations of the groups of dy labelled by dx.")
        .Method("MoodsMOutput", &yHTest::MoodsMOutput,
                {Sample("dy", "The response"),
                 Sample("dx", "The group label of each row (at most as long as dy)"),
                 P("MoodsMValue_I")
                     .Rank(2)
                     .Out()
                     .Doc("One row per group, in the order of Category (sorted labels)")
                     .Rows("one per group")
                     .Cols("1 count at or below the overall median, 2 count above it, 3 median, "
                           "4 interquartile range Q3 - Q1, the quartiles at positions (n + 1)/4 "
                           "and 3(n + 1)/4 of the sorted group, interpolated linearly (2 values: "
                           "their range), 5 lower and 6 upper 95% bound of the median"),
                 P("MoodsMValue")
                     .Out()
                     .Doc("The test (cells 1 to 4)")
                     .Cells({"Overall median", "Chi-square statistic", "Degrees of freedom k - 1",
                             "p-value"}),
                 P("Category").Out().Doc("The group labels, sorted ascending"),
                 P("Lessthan6")
                     .Out()
                     .Doc("Set true when a group has fewer than 6 observations; never reset, so "
                          "pass false")
                     .Empty("takes false")})
        .Measures({"dy"})
        .Summary(
            "Mood's median test of the groups of dy labelled by dx, with each group's "
            "median and its 95% interval.")
        .Method(
            "FriedmanOutput", &yHTest::FriedmanOutput,
            {Sample("dy", "The response, one observation per treatment and block"),
             Sample("dx1", "The treatment of each row"), Sample("dx2", "The block of each row"),
             P("FriedmanValue_I")
                 .Rank(2)
                 .Out()
                 .Doc("One row per treatment, in the order of Category")
                 .Rows("one per treatment")
                 .Cols("1 number of blocks, 2 estimated median, 3 rank sum")
                 .Missing("no element when treatments x blocks differs from the number of "
                          "rows"),
             P("FriedmanValue")
                 .Out()
                 .Doc("The test (cells 1 to 7)")
                 .Cells({"S", "Degrees of freedom t - 1", "p-value of S", "S adjusted for ties",
                         "Degrees of freedom t - 1", "p-value of the adjusted S", "Grand median"})
                 .Missing("1E+99 in every cell when treatments x blocks differs from the "
                          "number of rows; in cells 4 and 6 when every block is tied"),
             P("Category")
                 .Out()
                 .Doc("The treatment labels, sorted (order of first appearance when the "
                      "design does not fit)")})
        .Measures({"dy"})
        .Summary("Friedman rank test of treatments dx1 in blocks dx2 (randomized block design).")
        .Method("FTestOutput", &yHTest::FTestOutput,
                {Sample("dy", "The measurements"),
                 Sample("dx", "The group label of each row; the first two labels are compared"),
                 P("CLevel")
                     .Fraction(0.95)
                     .Doc("Simultaneous confidence level of the two SD intervals")
                     .Unit("fraction (0.95)")
                     .Outside(kSdLevelOutside),
                 VarianceTable("FTestValue", "row 1: group 1, row 2: group 2", "F = v1 / v2"),
                 GroupSample()})
        .Measures({"dy"})
        .Summary(
            "F test of equal variances of the first two groups of dy labelled by dx "
            "(two-sided p-value), with intervals of each SD; a group of variance 0 fails "
            "with 11. " +
            std::string(kFPValue))
        .Method("BarlettOutput", &yHTest::BarlettOutput,
                {Sample("dy", "The measurements"),
                 Sample("dx", "The group label of each row (at least two labels)"),
                 P("CLevel")
                     .Fraction(0.95)
                     .Doc("Simultaneous confidence level of the SD intervals")
                     .Unit("fraction (0.95)")
                     .Outside(kSdLevelOutside),
                 VarianceTable("BarlettValue", "one per group, in the order of Category",
                               "Bartlett's statistic"),
                 GroupSample()})
        .Measures({"dy"})
        .Summary(
            "Bartlett's test of equal variances of the groups of dy labelled by dx, with "
            "intervals of each SD; a group of variance 0 fails with 11.")
        .Method("LeveneOutput", &yHTest::LeveneOutput,
                {Sample("dy", "The measurements"),
                 Sample("dx", "The group label of each row (at least two labels)"),
                 P("CLevel")
                     .Fraction(0.95)
                     .Doc("Simultaneous confidence level of the SD intervals")
                     .Unit("fraction (0.95)")
                     .Outside(kSdLevelOutside),
                 VarianceTable("LeveneValue", "one per group, in the order of Category",
                               "Levene's statistic (deviations from the group medians)")
                     .Missing("1E+99 for the statistic and p-value when no deviation varies"),
                 GroupSample()})
        .Measures({"dy"})
        .Summary(
            "Levene's test of equal variances (absolute deviations from the group medians) "
            "of the groups of dy labelled by dx, with intervals of each SD.")
        .Method("OneZOutput_S", &yHTest::OneZOutput_S,
                {P("dn").Doc("Sample size").AtLeast(1, "a count, 1 or more"),
                 P("dMean").Doc("Sample mean"),
                 P("dSD").Doc("Sample standard deviation (reported only)"),
                 P("Sigma")
                     .Doc("The known standard deviation of the population")
                     .Empty("0 fails with 11")
                     .Positive("a positive number"),
                 P("TestMean").Doc("The hypothesised mean"), Level(), Alternative(),
                 P("OneZValue")
                     .Out()
                     .Doc("The test's results, as from OneZOutput")
                     .Cells(kOneZCells)
                     .Missing(kBoundMissing)})
        .Summary("One-sample z test from summary statistics (size, mean, SD).")
        .Method(
            "OneTOutput_S", &yHTest::OneTOutput_S,
            {P("dn").Doc("Sample size (at least 2)").AtLeast(2, "a count, 2 or more"),
             P("dMean").Doc("Sample mean"),
             P("dSD")
                 .Doc("Sample standard deviation")
                 .Empty("0 fails with 11")
                 .Positive("a positive number"),
             P("TestMean").Doc("The hypothesised mean"), Level(), Alternative(),
             P("OneTValue")
                 .Out()
                 .Doc("The test's results, as from OneTOutput")
                 .Cells(kOneTCells)
                 .Missing(kBoundMissing)})
        .Summary("One-sample t test from summary statistics (size, mean, SD).")
        .Method("TwoTOutput_S", &yHTest::TwoTOutput_S,
                {P("dMean1").Doc("Mean of sample 1"), P("dSD1").Doc("SD of sample 1"),
                 P("dn1").Doc("Size of sample 1").AtLeast(1, "a count, 1 or more"),
                 P("dMean2").Doc("Mean of sample 2"), P("dSD2").Doc("SD of sample 2"),
                 P("dn2").Doc("Size of sample 2").AtLeast(1, "a count, 1 or more"),
                 P("TestMeanD").Doc("The hypothesised difference mean 1 - mean 2, usually 0"),
                 Level(), Alternative(),
                 P("EqualVariance")
                     .Doc("true: pooled variance, df = n1 + n2 - 2; false: Welch's test, df "
                          "rounded down"),
                 P("TwoTValue")
                     .Out()
                     .Doc("The test's results, as from TwoTOutput")
                     .Cells(kTwoTCells)
                     .Missing(kBoundMissing)})
        .Summary("Two-sample t test from summary statistics, pooled or Welch.")
        .Method("FTestOutput_S", &yHTest::FTestOutput_S,
                {SummarySD("dSD1", "SD of group 1"),
                 P("dn1").Doc("Size of group 1").AtLeast(2, "a count, 2 or more"),
                 SummarySD("dSD2", "SD of group 2"),
                 P("dn2").Doc("Size of group 2").AtLeast(2, "a count, 2 or more"),
                 P("CLevel")
                     .Fraction(0.95)
                     .Doc("Simultaneous confidence level of the two SD intervals")
                     .Unit("fraction (0.95)")
                     .Outside(kSdLevelOutside),
                 VarianceTable("FTestValue", "row 1: group 1, row 2: group 2", "F = v1 / v2")
                     .Doc("As from FTestOutput; column 1 (mean) is 0")})
        .Summary(
            "F test of equal variances from two standard deviations and sizes; an SD of 0 "
            "fails with 11. " +
            std::string(kFPValue))
        .Register();

}  // namespace
}  // namespace kovex
