// A one-sample t test on Student's sleep data, through the installed library.
#include <cstdio>

#include "hypothesis/yHTest.h"

int main() {
  auto dy = kovex::Array<double>::Of({1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4});
  kovex::Array<double> result;
  kovex::yHTest().OneTOutput(dy, 0, 0.95, "Not equals", result);
  std::printf("t = %.4f, p = %.4f\n", result(9), result(10));
  return result(10) < 0.01 ? 0 : 1;
}
