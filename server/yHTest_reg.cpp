#include "hypothesis/yHTest.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// One slot per line, in slot order: a slot whose method is not built yet is
// skipped so that every later method keeps its dispatch id.
const bool registered = ClassBuilder<yHTest>("yHTest", /*attaches=*/true)
                            .Skip(1)  // OneZOutput
                            .Skip(1)  // OneTOutput
                            .Skip(1)  // TwoTOutput
                            .Skip(1)  // PairedTOutput
                            .Skip(1)  // OnePOutput
                            .Skip(1)  // TwoPOutput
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
