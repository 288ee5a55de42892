// Calling a class from C++ through the installed package; docs/cpp.md walks
// through this program. A one-sample t test on Student's sleep data, the same
// test on the rows picked by truth values, variants holding a number, a text,
// a Boolean and a matrix, the warnings of a call, calls that fail with their
// numbers, texts and hints, a truth value passed by reference, a call that
// leaves its optional parameters off, and life data with the missing value.
#include <cstdio>

#include <string>

#include "doe/yDOEAnalyse.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/yRegression.h"
#include "hypothesis/yANOM.h"
#include "hypothesis/yHTest.h"
#include "lifedata_engine/yReliability.h"
#include "server/call_hint.h"
#include "spc/yControlChart.h"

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

  // A parameter of type kovex::Variant takes a number, a text, a Boolean or an
  // array, each converted on construction. Here the terms of a full 2^3
  // design in 2 blocks that can be estimated with the blocks in the model.
  kovex::Variant factors = 3.0;  // a number (3 would give a 32-bit integer)
  kovex::Variant design = 2.0;   // stored design 2 of 3 factors: the full 2^3
  kovex::Variant replicates = 1.0;
  kovex::Variant blocks = std::string("2");  // a text; as a number it reads 2
  kovex::Variant analyse = true;             // a Boolean; as a number it reads -1
  auto terms = kovex::Array<std::string>::Of({"A", "B", "C", "AB", "AC", "BC", "ABC"});
  kovex::yDOEAnalyse doe;
  doe.RemoveAlias(factors, design, replicates, blocks, analyse, terms);
  std::printf("%ld terms left; ABC is confounded with the blocks\n", terms.UBound());
  // A matrix: an Array<double> of rank 2, rows first (a model's predictors).
  kovex::Array<double> x(1, 3, 1, 2);
  for (long i = 1; i <= 3; ++i) {
    x(i, 1) = 1;         // the constant
    x(i, 2) = 10.0 * i;  // a predictor
  }
  kovex::Variant matrix = x;
  const bool variants = terms.UBound() == 6 && matrix.ArrayRank() == 2 &&
                        matrix.type() == kovex::VType::ArrayDouble && blocks.ToDouble() == 2 &&
                        analyse.ToDouble() == -1;

  // What a method notes beside its results (a value it went on with, a
  // fallback it took) is kept, not shown: kovex::MethodWarnings() lists the
  // notes since kovex::ClearMessages(). Here sample 2 counts more defectives
  // than the 200 items of a sample.
  kovex::ClearMessages();
  auto defectives = kovex::Array<double>::Of({12, 250, 9, 14});
  kovex::Array<std::string> sample;
  kovex::Array<double> share, lower, upper, needleX, needleY, centre;
  kovex::yANOM anom;
  anom.ANOMBOutput(defectives, 200, 0.05, sample, share, lower, upper, needleX, needleY, centre);
  for (const std::string& w : kovex::MethodWarnings())
    std::printf("warning: %s\n", w.c_str());
  const bool warned = kovex::MethodWarnings().size() == 1;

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
  // Where the method names the value at fault, kovex::FaultHint(e) says
  // which: every sample above its size puts the mean proportion above 1.
  defectives = kovex::Array<double>::Of({212, 250, 209, 214});
  std::string hint;
  try {
    anom.ANOMBOutput(defectives, 200, 0.05, sample, share, lower, upper, needleX, needleY, centre);
  } catch (const kovex::Error& e) {
    hint = kovex::FaultHint(e);
    std::printf("error %d: %s\n", e.number(), hint.c_str());  // sample 1: dy is 212, ...
  }

  // The hints the command adds from the reference's declarations (a level
  // outside its range, a text not among those listed) come from the class
  // registry: kovex::CallHint(e, class, method, arguments) gives the same
  // words as the command's "hint", the method's own hint first.
  std::string level_hint;
  try {
    test.OneTOutput(dy, 0, 95, "Not equals", result);
  } catch (const kovex::Error& e) {
    level_hint = kovex::CallHint(e, "yHTest", "OneTOutput", {dy, 0.0, 95.0, "Not equals"});
    std::printf("error %d: %s\nhint: %s\n", e.number(), e.description().c_str(),
                level_hint.c_str());  // CLevel is a fraction between 0 and 1: 0.95 for 95 % ...
  }

  // Optional parameters: those the header gives a default may be left off
  // the end of a call (here HistMean to HistSDWithin, all ""); a chart
  // named in the wrong case fails with 9, and CallHint names the texts.
  auto weights = kovex::Array<double>::Of({5.1, 4.9, 5.3, 5.0, 5.2, 5.4, 4.8, 5.0, 5.1});
  auto subgroup = kovex::Array<std::string>::Of({"1", "1", "1", "2", "2", "2", "3", "3", "3"});
  auto phase = kovex::Array<std::string>::Of({"a", "a", "a", "a", "a", "a", "a", "a", "a"});
  kovex::Array<double> dataX, dataY, ccl, lcl, ucl, phaseX, phaseY;
  kovex::Array<std::string> failed;
  kovex::yControlChart chart;
  chart.ControlChartOutput("XBAR", weights, subgroup, phase, dataX, dataY, ccl, lcl, ucl, phaseX,
                           phaseY, failed, "3", "", "", "Pooled Std Dev", "3", "9", "6", "14", "2",
                           "4", "15", "8");
  std::printf("%ld subgroup means, centre %.4f\n", dataY.UBound(), ccl(1));
  std::string chart_hint;
  try {
    chart.ControlChartOutput("Xbar", weights, subgroup, phase, dataX, dataY, ccl, lcl, ucl, phaseX,
                             phaseY, failed, "3", "", "", "Pooled Std Dev", "3", "9", "6", "14",
                             "2", "4", "15", "8");
  } catch (const kovex::Error& e) {
    chart_hint = kovex::CallHint(e, "yControlChart", "ControlChartOutput", {"Xbar"});
    std::printf("error %d: %s\nhint: %s\n", e.number(), e.description().c_str(),
                chart_hint.c_str());  // ChartType "Xbar" is not one of ...; "XBAR" ...
  }

  // A truth value the method writes back is a bool variable passed by
  // reference (a literal true does not bind to bool&).
  auto response = kovex::Array<double>::Of({2.1, 3.9, 6.2, 7.8, 10.1});
  kovex::Array<double> y(1, 5, 1, 1), columns(1, 5, 1, 2);
  for (long i = 1; i <= 5; ++i) {
    y(i, 1) = response(i);
    columns(i, 1) = 1;
    columns(i, 2) = static_cast<double>(i);
  }
  kovex::Array<double> coef, se, tStat, pv, fitted, residual, regMain;
  bool residuals = true;
  kovex::yRegression reg;
  reg.RegOutput(y, columns, coef, se, tStat, pv, fitted, residual, regMain, true, residuals);
  std::printf("slope %.4f, residual 1 %.4f\n", coef(2), residual(1));

  // The missing value 1E+99 is kovex::MissingValue ("foundation/constants.h"):
  // here the open end of a unit still running. A count of 0 fails, the
  // method naming the row.
  auto start = kovex::Array<double>::Of({0, 10, 20, 30});
  auto end = kovex::Array<double>::Of({10, 20, 30, kovex::MissingValue});
  auto count = kovex::Array<double>::Of({3, 1, 2, 5});
  kovex::Array<double> probSEFS, probESSLU, npa, hold, sx, sy, sl, su, fx, fy, fl, fu;
  kovex::yReliability life;
  life.NonParaA(start, end, count, 0.95, probSEFS, probESSLU, npa, hold, sx, sy, sl, su, fx, fy, fl,
                fu);
  std::printf("%.0f units still running; survival after 10: %.4f\n", npa(1), probESSLU(1, 2));
  count(2) = 0;
  kovex::ClearMessages();
  std::string count_hint;
  try {
    life.NonParaA(start, end, count, 0.95, probSEFS, probESSLU, npa, hold, sx, sy, sl, su, fx, fy,
                  fl, fu);
  } catch (const kovex::Error& e) {
    count_hint = kovex::FaultHint(e);
    std::printf("error %d: %s\nhint: %s\n", e.number(), e.description().c_str(),
                count_hint.c_str());
    // The notes of a failed call are kept as those of a call that succeeds.
    for (const std::string& w : kovex::MethodWarnings())
      std::printf("warning: %s\n", w.c_str());
  }

  const bool hints = !level_hint.empty() && !chart_hint.empty() && !count_hint.empty();
  const bool calls = dataY.UBound() == 3 && residual.UBound() == 5 && npa(1) == 5;
  return significant && kept == 7 && variants && warned && number == 1004 && !hint.empty() &&
                 hints && calls
             ? 0
             : 1;
}
