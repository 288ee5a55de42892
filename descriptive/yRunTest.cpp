#include "descriptive/yRunTest.h"

#include <cstdint>

#include "foundation/arith.h"
#include "foundation/statistics.h"

namespace kovex {

void yRunTest::RunTestOutput(Array<double>& dy, Array<double>& RunTest) {
  Array<double> out(1, 13);
  const double median = GetMedian(dy);
  const long n = dy.UBound();
  const double dn = static_cast<double>(n);
  // GetMedian has read positions 1..n, so they exist: walk them unchecked.
  const double* data = dy.data();
  const long lb = dy.LBound();
  // Positions 1..n lie inside only when the array starts at or before 1.
  if (n >= 1 && lb > 1) Raise(err::kSubscript);
  auto y = [&](long i) { return data[i - lb]; };

  // Runs about the median: an observation at the median belongs to the lower side.
  double off = 0, lower = 0, upper = 0;
  double runs = 1, longest = 1, length = 0;
  bool prevUp = false;
  for (long i = 1; i <= n; ++i) {
    const double x = y(i);
    if (x != median) off += 1;
    const bool up = x > median;
    if (up)
      upper += 1;
    else
      lower += 1;
    if (i == 1) {
      length = 1;
    } else if (up == prevUp) {
      length += 1;
    } else {
      if (length > longest) longest = length;
      runs += 1;
      length = 1;
    }
    prevUp = up;
  }
  if (length > longest) longest = length;

  const double lu2 = 2 * lower * upper;
  const double expected = Div(lu2, lower + upper) + 1;
  const double variance = Div(lu2 * (lu2 - dn), dn * dn * (dn - 1));
  out(1) = median;
  out(2) = dn;
  out(3) = off;
  out(4) = runs;
  out(5) = expected;
  out(6) = longest;
  if (variance == 0) {
    out(7) = 1;
    out(8) = 0;
  } else {
    const double z = Div(runs - expected, Sqrt(variance));
    out(7) = ExcelApp->NormSDist(z);
    out(8) = 1 - ExcelApp->NormSDist(z);
  }

  // Runs up and down: a step that does not rise counts as down. The length of
  // the current run is a 16-bit count, so a run of more than 32,767 steps overflows.
  double upDownRuns = 1, upDownLongest = 1;
  int16_t stepRun = 0;
  bool prevRise = false;
  for (long i = 1; i <= n - 1; ++i) {
    const bool rise = !(y(i + 1) <= y(i));
    if (i == 1) {
      stepRun = 1;
    } else if (rise == prevRise) {
      stepRun = Add16(stepRun, 1);
    } else {
      if (stepRun > upDownLongest) upDownLongest = stepRun;
      upDownRuns += 1;
      stepRun = 1;
    }
    prevRise = rise;
  }
  if (stepRun > upDownLongest) upDownLongest = stepRun;

  const double upDownExpected = (2 * dn - 1) / 3;
  const double upDownVariance = (16 * dn - 29) / 90;
  const double z = Div(upDownRuns - upDownExpected, Sqrt(upDownVariance));
  out(9) = upDownRuns;
  out(10) = upDownExpected;
  out(11) = upDownLongest;
  out(12) = ExcelApp->NormSDist(z);
  out(13) = 1 - ExcelApp->NormSDist(z);

  RunTest = std::move(out);
}

}  // namespace kovex
