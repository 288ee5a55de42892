/*
 * Registers yRandom's public RandomOutput method, which fills a NumRow by NumCol table from a
 * distribution named by text. Para1 to Para3, dValue and dProb are each required only for the
 * distributions that read them. DrawsFrom turns a list of names into a predicate over the call's
 * Distribution argument, and Setting and Undrawn hand that predicate to NotReadWhen. The lists
 * kOneSetting and kTwoSettings decide which parameter slots each distribution fills.
 */
#include "descriptive/yRandom.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// Whether the call draws from one of these distributions (named exactly, as
// the method compares them).
std::function<bool(const CallArgs&)> DrawsFrom(std::vector<std::string> names) {
  // names is moved into the closure, so the returned predicate owns its list and stays valid after
  // the caller's vector is gone.
  return [names = std::move(names)](const CallArgs& a) {
    // A missing Distribution and a non-string one both become the empty text, which matches no
    // name.
    const Variant* v = a.Find("Distribution");
    const std::string got = v != nullptr && v->type() == VType::String ? v->ToString() : "";
    // Exact, case-sensitive comparison: "normal" or "Normal " does not match "Normal", so such a
    // call counts as not drawing from the list.
    for (const std::string& n : names)
      if (n == got) return true;
    return false;
  };
}

// A setting that only some distributions read: the others (and an unknown
// name) do not need it.
P Setting(const char* name, const char* doc, std::vector<std::string> readers,
          const std::string& others) {
  // Built once here, so the NotReadWhen lambda below captures the finished predicate by value
  // instead of rebuilding it on every call.
  auto reads = DrawsFrom(std::move(readers));
  // Every setting is a number written as text. The predicate is negated because NotReadWhen takes
  // true to mean the argument is not read. For example, Para3 with Distribution "Normal" is not
  // read, so a request may omit it; per the Empty note, a non-numeric text still fails with 13.
  return P(name)
      .Number()
      .Doc(doc)
      .Unit("a number given as text")
      .Empty(
          "\"\" or blanks count as 0; a text that is not a number fails with 13, also where "
          "the distribution does not use it")
      .NotReadWhen("by " + others + " (and a Distribution not listed)",
                   [reads](const CallArgs& a) { return !reads(a); });
}

// Distributions that read only Para1. Together with kTwoSettings they form the 16 readers of
// Para1; Discrete is the one listed distribution left out.
const std::vector<std::string> kOneSetting = {"Chi-square", "t", "Bernoulli", "Poisson",
                                              "Exponential"};
// Distributions that read Para1 and Para2; Hypergeometric and Triangular also read Para3. Each
// entry must match a Texts entry character for character, or its predicate never fires.
const std::vector<std::string> kTwoSettings = {
    "Normal", "F",     "Uniform",   "Binomial",   "Hypergeometric", "Integer",
    "Beta",   "Gamma", "Lognormal", "Triangular", "Weibull"};
// Not-read test for dValue and dProb: true for every Distribution except exactly "Discrete", a
// missing one included.
bool Undrawn(const CallArgs& a) {
  // Builds a fresh one-name predicate on each call.
  return !DrawsFrom({"Discrete"})(a);
}
// Takes a by value, so the caller's list is untouched. Joined(kOneSetting, kTwoSettings) returns a
// 16-name list with the one-parameter names first.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The two private drawing procedures follow the public method in the
// procedure list, so they take no slot before it.
const bool registered =
    ClassBuilder<yRandom>("yRandom", /*attaches=*/true)
        .Header("descriptive/yRandom.h")
        .About("Tables of random numbers from named distributions.")
        .Method("RandomOutput", &yRandom::RandomOutput,
                {P("Distribution")
                     .Doc("The distribution to draw from; Para1 to Para3 per distribution: "
                          "Chi-square (df), Normal (mean, SD), F (df1, df2), t (df), Uniform "
                          "(low, high), Bernoulli (p), Binomial (trials, p), Hypergeometric "
                          "(population N, successes M, sample n), Discrete (uses dValue, dProb), "
                          "Integer (low, high), Poisson (mean), Beta (shape 1, shape 2), "
                          "Exponential (mean), Gamma (shape, scale), Lognormal (mean and SD of "
                          "the log), Triangular (min, mode, max), Weibull (shape, scale)")
                     .Texts({"Chi-square", "Normal", "F", "t", "Uniform", "Bernoulli", "Binomial",
                             "Hypergeometric", "Discrete", "Integer", "Poisson", "Beta",
                             "Exponential", "Gamma", "Lognormal", "Triangular", "Weibull"},
                            TextMatch::Exact)
                     .FallsBack("nothing is drawn: a table of zeros")
                     .Empty("no error: a table of zeros"),
                 P("NumCol")
                     .Number()
                     .Doc("Number of columns, a whole number given as text (\"3\"), read as a "
                          "signed 16-bit count: at most 32767 (more fail with 6)")
                     .Empty("required: blank fails with 13")
                     .Required("is the number of columns, e.g. \"3\"")
                     .Within(0.5, std::numeric_limits<double>::infinity(),
                             "a count, 1 or more (rounded to a whole number)"),
                 P("NumRow")
                     .Number()
                     .Doc("Number of rows, a whole number given as text (\"100\"), read as a "
                          "signed 16-bit count: at most 32767 (more fail with 6)")
                     .Empty("required: blank fails with 13")
                     .Required("is the number of rows, e.g. \"100\"")
                     .Within(0.5, std::numeric_limits<double>::infinity(),
                             "a count, 1 or more (rounded to a whole number)"),
                 Setting("Para1",
                         "First parameter of the distribution (see Distribution). Beta shapes "
                         "and F degrees of freedom take any finite size, and every draw "
                         "finishes in bounded time: with both shapes (or both halves of the "
                         "degrees of freedom) above 2^28, or one 2^30 times the other, the "
                         "draw is the quantile of the distribution's limit form, which agrees "
                         "with it to double precision",
                         Joined(kOneSetting, kTwoSettings), "\"Discrete\""),
                 Setting("Para2", "Second parameter of the distribution (as Para1)", kTwoSettings,
                         "\"Discrete\" and those of one parameter"),
                 Setting("Para3", "Third parameter of the distribution",
                         {"Hypergeometric", "Triangular"},
                         "all but \"Hypergeometric\" and \"Triangular\""),
                 P("dValue")
                     .Doc("\"Discrete\" only: the values to draw")
                     .Empty("not given or []: allowed by the distributions that do not read it")
                     .Required("holds the values to draw")
                     .NotReadWhen("by every Distribution but \"Discrete\"", Undrawn),
                 P("dProb")
                     .Doc("\"Discrete\" only: the weight of each value (rescaled to sum 1)")
                     .Empty("not given or []: allowed by the distributions that do not read it")
                     .Required("holds the weight of each value")
                     .NotReadWhen("by every Distribution but \"Discrete\"", Undrawn),
                 P("RandomValue")
                     .Rank(2)
                     .Out()
                     .Doc("The random numbers, drawn column by column")
                     .Rows("1 to NumRow")
                     .Cols("1 to NumCol")
                     .Missing("0 throughout for an unknown Distribution")})
        .Summary(
            "A NumRow x NumCol table of random draws; the generator is seeded from the "
            "clock at every call (kovex call --seed N for a repeatable table).")
        .Register();

}  // namespace
}  // namespace kovex
