/*
 * Registers the yControlTest class for the server, with its single method CCTest, by describing
 * each argument in turn. The arguments are four per-point numeric arrays, a per-point phase text,
 * a per-point output of failed-test markers, and eight optional K texts, one per special-cause
 * test. The KText helper builds those eight alike, so they differ only in name and doc text. The
 * builder chain runs while this file's statics are initialised, because it is the initialiser of a
 * namespace-scope constant.
 */
#include "server/dispatch.h"
#include "spc/yControlTest.h"

namespace kovex {
namespace {

// Layout text for FailedTest; its n is tied to plotdata, which SameRows lists together with CCL,
// LCL, UCL and dp.
const char* const kPerPoint = "1 to n, one cell per point (n = the points of plotdata)";

// Builds one K argument: numeric, optional, with an empty value documented as switching that test
// off. For example, KText("kvar3s", ...) gives the argument kvar3s carrying the Test 3 doc text.
P KText(const char* name, const char* test) {
  return P(name)
      .Number()
      .Doc(test)
      .Unit("whole number as text, blanks trimmed")
      .Empty("test off")
      .MayLeaveOut();
}

// The bool's value is never read, since it sits in an unnamed namespace and nothing here uses it;
// only the effect of Register() matters. attaches is false here, unlike the two DOE classes.
const bool registered =
    ClassBuilder<yControlTest>("yControlTest", /*attaches=*/false)
        .Header("spc/yControlTest.h")
        .About(
            "The eight tests for special causes on the points of one control chart "
            "(ControlChartOutput runs them itself). Needs no host.")
        .Method(
            "CCTest", &yControlTest::CCTest,
            {P("CCL").Required().Doc("Centre line at each point, cells 1 to n"),
             P("LCL").Required().Doc(
                 "Lower one-sigma line at each point (centre - 1 sigma, not the 3-sigma "
                 "limit); 1E+99 marks a point without a sigma"),
             P("UCL").Required().Doc(
                 "Upper one-sigma line at each point (centre + 1 sigma); 1E+99 marks a "
                 "point without a sigma"),
             P("plotdata")
                 .Required()
                 .Doc("The plotted value of each point; 1E+99 marks a missing point"),
             P("dp")
                 .Required()
                 .Doc("Phase text of each point; no test window spans two phases")
                 .Empty("not given or []: fails with 9; it must hold one text per point (all equal "
                        "for one "
                        "phase)"),
             P("FailedTest")
                 .Out()
                 .Doc("The tests each point fails: the markers \"#1#\" to \"#8#\" joined in test "
                      "order (\"#1##5#\" = tests 1 and 5); \"\" when none")
                 .Layout(kPerPoint),
             KText("kvar1s", "Test 1, one point beyond K sigma (K a multiple, usually \"3\")"),
             KText("kvar2s", "Test 2, K points in a row on one side of the centre (usually \"9\")"),
             KText("kvar3s", "Test 3, K points in a row rising or falling (usually \"6\")"),
             KText("kvar4s", "Test 4, K points in a row alternating up and down (usually \"14\")"),
             KText("kvar5s", "Test 5, K of K+1 points beyond 2 sigma on one side (usually \"2\")"),
             KText("kvar6s", "Test 6, K of K+1 points beyond 1 sigma on one side (usually \"4\")"),
             KText("kvar7s", "Test 7, K points in a row within 1 sigma (usually \"15\")"),
             KText("kvar8s",
                   "Test 8, K points in a row beyond 1 sigma, either side (usually \"8\")")})
        .Summary(
            "Runs the tests whose K text is not empty on the points of one chart and marks "
            "the last point of every window that fails a test.")
        .SameRows({"plotdata", "CCL", "LCL", "UCL", "dp"})
        .Register();

}  // namespace
}  // namespace kovex
