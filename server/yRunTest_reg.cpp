/*
 * Registers yRunTest with the dispatcher when static objects are initialised; the builder records
 * its header, a description, the one method RunTestOutput with input dy and a 13-cell output
 * RunTest, the measured column and a summary. Register() yields the bool kept in an
 * unnamed-namespace constant, so each registration runs once per program.
 */
#include "descriptive/yRunTest.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// The Empty text is documentation only: the error numbers it names come from yRunTest itself, not
// from this builder.
const bool registered =
    ClassBuilder<yRunTest>("yRunTest", /*attaches=*/true)
        .Header("descriptive/yRunTest.h")
        .About("Run tests of a series in its recorded order.")
        .Method("RunTestOutput", &yRunTest::RunTestOutput,
                {P("dy")
                     .Doc("The observations in time order (at least two)")
                     .Empty("not given or []: fails with 9; a single observation fails with 6")
                     .Required(),
                 P("RunTest")
                     .Out()
                     .Doc("The two run tests (cells 1 to 13)")
                     .Cells({"Median", "N", "Observations not equal to the median",
                             "Observed runs about the median", "Expected runs about the median",
                             "Longest run about the median", "p-value for clustering",
                             "p-value for mixtures", "Observed runs up or down",
                             "Expected runs up or down", "Longest run up or down (steps)",
                             "p-value for trends", "p-value for oscillation"})})
        .Measures({"dy"})
        .Summary(
            "Runs about the median and runs up and down of dy against their expectation "
            "under randomness (normal approximation); a small p-value flags the pattern.")
        .Register();

}  // namespace
}  // namespace kovex
