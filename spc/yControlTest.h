// The eight tests for special causes on the points of one control chart.
// Each test is switched on by a non-empty K text and marks the last point of
// every window that satisfies it; a point's marker text joins "#1#" to "#8#"
// of the tests that mark it, in test order.
//
// The chart hands over the centre line and the one-sigma lines of every point
// (the m-sigma lines are computed from them), the plotted values and a phase
// text per point: no window spans two phases, and a window that holds a point
// without a value (MissingValue), without a centre line (test 2) or without
// one-sigma lines (tests 5 to 8) is not marked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yControlTest : public Unattached {
 public:
  // FailedTest is replaced by 1 to n (n = UBound(plotdata)) only when the call
  // succeeds. A K text that is not a number fails with 13, one outside the
  // 16-bit range with 6, both before any test runs. Test 1 takes K as a sigma
  // multiple (any K); tests 2 to 8 take it as a count and mark nothing for
  // K below 1; tests 3 to 6 fail with 6 for K = 32767 (K + 1 in 16 bits).
  void CCTest(Array<double>& CCL, Array<double>& LCL, Array<double>& UCL, Array<double>& plotdata,
              Array<std::string>& dp, Array<std::string>& FailedTest, std::string kvar1s,
              std::string kvar2s, std::string kvar3s, std::string kvar4s, std::string kvar5s,
              std::string kvar6s, std::string kvar7s, std::string kvar8s);

  // The same on the collected points of a chart whose phase k holds the
  // points ends[k - 1] + 1 to ends[k] (1-based, ends[-1] = 0): as CCTest with
  // a phase text of its own for every phase.
  void CCTestByPhase(const std::vector<double>& CCL, const std::vector<double>& LCL,
                     const std::vector<double>& UCL, const std::vector<double>& plotdata,
                     const std::vector<long>& ends, Array<std::string>& FailedTest,
                     const std::string& kvar1s, const std::string& kvar2s,
                     const std::string& kvar3s, const std::string& kvar4s,
                     const std::string& kvar5s, const std::string& kvar6s,
                     const std::string& kvar7s, const std::string& kvar8s);

 private:
  struct Points;
  static void RunTests(const std::string* const texts[8], Points& pts,
                       Array<std::string>& FailedTest);
  // Each test sets bit (test - 1) of the marks of the points it marks.
  static void TestBeyondLimits(int16_t K, Points& pts, std::vector<uint8_t>& marks);
  static void TestSameSideRun(int16_t K, Points& pts, std::vector<uint8_t>& marks);
  static void TestTrendRun(int16_t K, Points& pts, std::vector<uint8_t>& marks);
  static void TestAlternatingRun(int16_t K, Points& pts, std::vector<uint8_t>& marks);
  static void TestBeyondTwoSigma(int16_t K, Points& pts, std::vector<uint8_t>& marks);
  static void TestBeyondOneSigma(int16_t K, Points& pts, std::vector<uint8_t>& marks);
  static void TestWithinOneSigma(int16_t K, Points& pts, std::vector<uint8_t>& marks);
  static void TestOutsideOneSigma(int16_t K, Points& pts, std::vector<uint8_t>& marks);
};

}  // namespace kovex
