/*
 * Registers the six yPASS power and sample-size methods with the dispatch layer. Each argument is
 * described once as a shared P value and reused in every method's list. Obj picks what a call
 * solves for. ReadFor ties each input list to the two objectives that read it, so a request may
 * leave out the list its objective computes. MeanTable and ProportionTable describe the output
 * tables, and registered chains all six methods. The P constants sit above registered because
 * objects in one file are initialised in order of definition.
 */
#include <algorithm>

#include "power/yPASS.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Wording appended to the Doc of SSize and Diff, and of their ANOVA variants: the list arrives as
// one comma-separated text, not as an array.
const char* const kList =
    "comma-separated numbers as one text (\"10, 20, 30\"); every item must be a number";
// The same for a list of fractions.
const char* const kFractions =
    "comma-separated fractions as one text (\"0.8, 0.9\"); every item must be a number";

// Shared by all six methods. Besides selecting the computation, its value decides through ReadFor
// which of SSize, Diff, aP and Power a call must supply. Matching is literal, so " 1" counts as an
// unknown objective.
const P Obj = P("obj")
                  .Doc(
                      "What to solve for: \"1\" the sample size, \"2\" the difference (the "
                      "proportions: the alternative proportion), \"3\" the power")
                  .Texts({"1", "2", "3"})
                  .FallsBack("nothing is solved: the result is not dimensioned (null)")
                  .Empty(
                      "any other text (also \" 1\"): nothing is solved, the result is not "
                      "dimensioned (null)");
// A list that only objectives a and b read: the third (and an obj that is
// not listed) leaves it unread, so a request for it may leave it out.
P ReadFor(P p, const std::string& a, const std::string& b, const std::string& other) {
  // Quote mark that wraps the objective names in the generated texts, as in: read for obj "2" and
  // "3".
  const std::string q = "\"";
  // The string arguments are temporaries built from literals at each call site, so the predicate
  // captures a and b by value. Capturing them by reference would leave it reading destroyed
  // strings if it runs later.
  return p
      .Empty("read for obj " + q + a + q + " and " + q + b + q +
             " (an empty text then fails with 13); ignored for " + q + other + q)
      .Required("lists one number or more, comma-separated (this obj reads it)")
      .NotReadWhen(
          "for obj " + q + other + q + " (and an obj not listed)", [a, b](const CallArgs& args) {
            const Variant* v = args.Find("obj");
            // A missing obj, or a non-string one such as the number 1, becomes the empty text.
            // That matches neither reader, so the list is treated as not read.
            const std::string obj = v != nullptr && v->type() == VType::String ? v->ToString() : "";
            // True means not read. For SSize (a = 2, b = 3), obj 2 or 3 gives false, so SSize is
            // required; obj 1 gives true.
            return obj != a && obj != b;
          });
}
// Skipped for obj 1, the objective that computes the sample size.
const P SSize =
    ReadFor(P("SSize").NumberList().Doc(std::string("Sample sizes (per group for two samples, "
                                                    "per level for ANOVA): ") +
                                        kList +
                                        "; a size the test cannot use (below 0, 0 where the "
                                        "test divides by it, below 2 for the t tests) fails "
                                        "the call with its row's error, the hint naming SSize; the "
                                        "z and proportion tests compute a size from 0 to "
                                        "below 1 as given, with a warning"),
            "2", "3", "1");
// Skipped for obj 2, which computes the difference.
const P Diff =
    ReadFor(P("Diff").NumberList().Doc(std::string("Differences to detect (alternative mean - "
                                                   "test mean; two samples: mean 1 - mean 2): ") +
                                       kList),
            "1", "3", "2");
// The proportion counterpart of Diff, with the same readers; its Unit asks for a fraction, not a
// percent.
const P AP = ReadFor(P("aP")
                         .NumberList()
                         .Doc(std::string("Alternative proportions: ") + kFractions)
                         .Unit("fraction (0.6)"),
                     "1", "3", "2");
// Skipped for obj 3, which computes the power.
const P Power = ReadFor(P("Power")
                            .NumberList()
                            .Doc(std::string("Target powers: ") + kFractions)
                            .Unit("fraction (0.8, 0.9)"),
                        "1", "2", "3");
// Positive rejects 0 and negatives. The z, two-sample t and ANOVA methods give it a different Doc
// at registration; the one-sample t test keeps this text.
const P Sigma =
    P("dSigma").Doc("Standard deviation of the observations").Positive("a positive number");
// Not passed to the ANOVA method. An unlisted text, even one that differs only in letter case, is
// documented as no error; it gives rows of 0, 1E+99 or wrong values instead.
const P TestType = P("TestType")
                       .Doc("The alternative hypothesis")
                       .Texts({"Not equals", "Less than", "Greater than"})
                       .FallsBack(
                           "no critical value is used and the rows come out 0, 1E+99 or "
                           "wrong")
                       .Empty(
                           "any other text (\"not equals\" too) is no error: no critical value is "
                           "used and the rows come out 0, 1E+99 or wrong -- check the spelling");
// A proportion given as a number (not in percent).
P Hp(const char* name) {
  // Within bounds the proportion to 0 through 1. The Outside text records what the method does
  // beyond that range rather than rejecting the value. Both proportion methods register it as dHp,
  // each with its own Doc.
  return P(name)
      .Unit("fraction (0.5)")
      .Within(0, 1, "a proportion between 0 and 1 (0.5 for 50 %, not 50)")
      .Outside(
          "no test of a proportion: a row whose alternative proportion lies on the wrong side "
          "of it for TestType holds 1E+99 in every cell; at 0 or 1 the other rows are computed "
          "with no spread under the null hypothesis, and beyond them a row whose spread comes "
          "out negative fails with 5 naming it");
}
// Fraction supplies 0.05 as the default alpha. The two-sample t method adds its own Outside text
// for levels of 0 or less and of 1 or more.
const P SLevel =
    P("dSLevel").Fraction(0.05).Doc("Significance level alpha").Unit("fraction (0.05)");

// The result table of the z and t methods.
P MeanTable(const char* name) {
  // Shared by the z test and both t tests. Worked row: obj 1 with Diff "1, 2" and Power "0.8, 0.9"
  // gives 4 rows, and Diff 2 with Power 0.8 lands in row (2 - 1) x 2 + 1 = 3.
  return P(name)
      .Out()
      .Rank(2)
      .Doc(
          "One row per combination of the two lists read; a row whose combination is "
          "invalid (power not above dSLevel, difference against a one-sided TestType) holds "
          "1E+99 in every cell")
      .Rows(
          "obj \"1\": outer Diff, inner Power; \"2\": outer SSize, inner Power; \"3\": outer "
          "Diff, inner SSize (row (i - 1) x inner count + j)")
      .Cols(
          "obj \"1\": 1 difference, 2 sample size found, 3 target power, 4 power reached; "
          "\"2\": 1 sample size, 2 target power, 3 difference found; \"3\": 1 difference, 2 "
          "sample size, 3 power")
      .Missing("1E+99 for an invalid row; 0 where nothing was computed");
}

// Output table of both proportion methods. For obj 2 it has four columns, holding the alternative
// proportions found below and above the other proportion; 1E+99 marks a proportion that was not
// found.
P ProportionTable(const char* name) {
  return P(name)
      .Out()
      .Rank(2)
      .Doc(
          "One row per combination of the two lists read; an invalid row holds 1E+99 in "
          "every cell")
      .Rows(
          "obj \"1\": outer aP, inner Power; \"2\": outer SSize, inner Power; \"3\": outer aP, "
          "inner SSize")
      .Cols(
          "obj \"1\": 1 alternative proportion, 2 sample size found, 3 target power, 4 power "
          "reached; \"2\": 1 sample size, 2 target power, 3 alternative proportion below the "
          "other proportion, 4 the one above it; \"3\": 1 alternative proportion, 2 sample "
          "size, 3 power")
      .Missing("1E+99 for an invalid row or a proportion not found");
}

// Each Method names a member function and its argument list. Doc, Outside and AtLeast calls inside
// a list adjust a shared argument at that spot. ANOVA drops TestType, adds dNumLevel of at least
// 2, and declares its table inline with a fifth column for D. Nothing in this file reads the flag.
const bool registered =
    ClassBuilder<yPASS>("yPASS", /*attaches=*/true)
        .Header("power/yPASS.h")
        .About(
            "Power and sample size for the one-sample z and t tests, the two-sample t test, "
            "one and two proportions and one-way ANOVA: solves for the sample size, the "
            "detectable difference or the power, for every combination of the given lists.")
        .Method("PASSOneZOutput", &yPASS::PASSOneZOutput,
                {Obj, SSize, Diff, Power, Sigma.Doc("Known standard deviation (sigma)"), TestType,
                 SLevel, MeanTable("PASSOneZValue")})
        .Summary(
            "One-sample z test (known sigma): sample size, detectable difference or "
            "power.")
        .Method("PASSOneTOutput", &yPASS::PASSOneTOutput,
                {Obj, SSize, Diff, Power, Sigma, TestType, SLevel, MeanTable("PASSOneTValue")})
        .Summary("One-sample t test: sample size, detectable difference or power.")
        .Method("PASSTwoTOutput", &yPASS::PASSTwoTOutput,
                {Obj, SSize, Diff, Power, Sigma.Doc("Common standard deviation of both groups"),
                 TestType,
                 SLevel.Outside(
                     "obj \"1\" and \"2\": 1 or more gives 1E+99 in every cell of the rows, 0 or "
                     "less fails with 1004; obj \"3\": 1 with \"Not equals\" gives power 1 in "
                     "every row, any other number outside fails with 1004 (a row whose "
                     "difference has the wrong sign for TestType is 1E+99 whatever the level)"),
                 MeanTable("PASSTwoTValue")
                     .Doc("One row per combination of the two lists read; sample sizes are per "
                          "group; an invalid row holds 1E+99 in every cell")})
        .Summary(
            "Two-sample t test with equal group sizes: size per group, detectable "
            "difference or power.")
        .Method("PASSOnePOutput", &yPASS::PASSOnePOutput,
                {Obj, SSize, AP, Power, Hp("dHp").Doc("Hypothesised proportion"), TestType, SLevel,
                 ProportionTable("PASSOnePValue")})
        .Summary(
            "Test of one proportion by the normal approximation: sample size, alternative "
            "proportion or power.")
        .Method("PASSTwoPOutput", &yPASS::PASSTwoPOutput,
                {Obj, SSize, AP.Doc(std::string("Proportions of group 1: ") + kFractions), Power,
                 Hp("dHp").Doc("Proportion of group 2"), TestType, SLevel,
                 ProportionTable("PASSTwoPValue")
                     .Doc("One row per combination of the two lists read; sample sizes are per "
                          "group; an invalid row holds 1E+99 in every cell")})
        .Summary(
            "Comparison of two proportions: size per group, proportion of group 1 or "
            "power.")
        .Method("PASSOneANOVAOutput", &yPASS::PASSOneANOVAOutput,
                {Obj, SSize.Doc(std::string("Sizes per level: ") + kList),
                 Diff.Doc(std::string("Largest difference between two level means: ") + kList),
                 Power, Sigma.Doc("Common standard deviation within levels"), SLevel,
                 P("dNumLevel")
                     .Doc("Number of levels of the factor (2 or more)")
                     .AtLeast(2, "a count, 2 or more"),
                 P("PASSOneANOVAValue")
                     .Out()
                     .Rank(2)
                     .Doc("One row per combination of the two lists read; S = D^2 / 2 is the "
                          "sum of squared deviations of the means; an invalid row (power not "
                          "above dSLevel) holds 1E+99 in every cell")
                     .Rows("obj \"1\": outer Diff, inner Power; \"2\": outer SSize, inner "
                           "Power; \"3\": outer Diff, inner SSize")
                     .Cols("obj \"1\": 1 S, 2 size per level found, 3 target power, 4 power "
                           "reached, 5 difference D; \"2\": 1 size per level, 2 target power, 3 "
                           "S, 4 difference found; \"3\": 1 S, 2 size per level, 3 power, 4 "
                           "difference D")
                     .Missing("1E+99 for an invalid row; 0 where nothing was computed")})
        .Summary(
            "One-way ANOVA with dNumLevel levels: size per level, detectable difference or "
            "power.")
        .Register();

}  // namespace
}  // namespace kovex
