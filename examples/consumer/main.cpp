// Calling a class from C++ through the installed package; docs/cpp.md walks
// through this program. A one-sample t test on Student's sleep data, the same
// test on the rows picked by truth values, and a call that fails.
#include <cstdio>

#include "foundation/error.h"
#include "hypothesis/yHTest.h"

int main() {
  // A 1-D array with lower bound 1, elements 1 to 10.
  auto dy = kovex::Array<double>::Of({1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4});
  // A result: left not dimensioned, the method sizes and fills it.
  kovex::Array<double> result;
  // No set-up: the built-in host runs from the start.
  kovex::yHTest test;
  test.OneTOutput(dy, 0, 0.95, "Not equals", result);
  // Cells are counted from 1, as the reference numbers them: 9 is t, 10 the p-value.
  std::printf("t = %.4f, p = %.4f\n", result(9), result(10));
  const bool significant = result(10) < 0.01;

  // Truth values are an Array<short> (there is no Array<bool>): here, which
  // rows to keep, and the kept rows copied into an array of their own.
  kovex::Array<short> keep(1, dy.UBound());
  long kept = 0;
  for (long i = 1; i <= dy.UBound(); ++i) {
    keep(i) = dy(i) > 1 ? 1 : 0;
    kept += keep(i);
  }
  kovex::Array<double> picked(1, kept);
  for (long i = 1, j = 0; i <= dy.UBound(); ++i)
    if (keep(i)) picked(++j) = dy(i);
  test.OneTOutput(picked, 0, 0.95, "Not equals", result);
  std::printf("%ld rows above 1: mean %.4f\n", kept, result(4));

  // A method that fails throws kovex::Error: number() is the error number the
  // reference and the command use, description() its text. A confidence
  // level is a fraction: 95 fails with 1004.
  int number = 0;
  try {
    test.OneTOutput(dy, 0, 95, "Not equals", result);
  } catch (const kovex::Error& e) {
    number = e.number();
    std::printf("error %d: %s\n", e.number(), e.description().c_str());
  }
  return significant && kept == 7 && number == 1004 ? 0 : 1;
}
