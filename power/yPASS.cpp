// The one-sample z request; the other tests are in yPASS_t.cpp,
// yPASS_prop.cpp and yPASS_anova.cpp, the request grid in pass_grid.cpp.
#include "power/yPASS.h"

#include <cmath>

#include "foundation/arith.h"
#include "power/pass_grid.h"

namespace kovex {

void yPASS::PASSOneZOutput(std::string obj, std::string SSize, std::string Diff, std::string Power,
                           double dSigma, std::string TestType, double dSLevel,
                           Array<double>& PASSOneZValue) {
  const int objective = pass::Objective(obj);
  pass::WarnTestType(TestType);
  const pass::Lists lists = pass::ReadLists(objective, SSize, Diff, Power);
  const double alpha = dSLevel, sigma = dSigma;
  // The critical value comes before any row, whatever is solved for.
  double za = 0;
  if (TestType == "Less than" || TestType == "Greater than")
    za = ExcelApp->NormSInv(1 - alpha);
  else if (TestType == "Not equals")
    za = ExcelApp->NormSInv(1 - alpha / 2);
  if (objective == 0) {
    PASSOneZValue = Array<double>();
    return;
  }

  Array<double> result = pass::AllocateRows(lists, objective == 1 ? 4 : 3);
  // One tail beyond za on the side of the difference.
  auto power = [&](double d, double n) {
    return ExcelApp->NormSDist(Finite(Mul(Div(Sqrt(n), sigma), std::fabs(d)) - za));
  };
  pass::ForEachRow(lists, [&](long row, double outer, double inner) {
    if (objective == 1) {
      const double d = outer, p = inner;
      // A difference of 0 has no sample size (a power of 1 fails the call).
      if (!pass::SizeRowValid(p, alpha, d, TestType)) {
        pass::MarkInvalid(result, row);
        return;
      }
      const double zb = ExcelApp->NormSInv(p);
      const double root = Div(Mul(za + zb, sigma), d);
      double n = ExcelApp->RoundUp(Mul(root, root), 0);
      if (n < 2) n = 2;
      result(row, 1) = d;
      result(row, 2) = n;
      result(row, 3) = p;
      result(row, 4) = power(d, n);
    } else if (objective == 2) {
      const double n = outer, p = inner;
      if (!pass::ValidTarget(p, alpha)) {
        pass::MarkInvalid(result, row);
        return;
      }
      const double zb = ExcelApp->NormSInv(p);
      double diff = Div(Mul(za + zb, sigma), Sqrt(n));
      if (TestType == "Less than") diff = -diff;
      result(row, 1) = n;
      result(row, 2) = p;
      result(row, 3) = diff;
    } else {
      const double d = outer, n = inner;
      if (!pass::SignPasses(TestType, d)) {
        pass::MarkInvalid(result, row);
        return;
      }
      result(row, 1) = d;
      result(row, 2) = n;
      result(row, 3) = power(d, n);
    }
  });
  pass::WarnSizesBelow(lists, 1);
  PASSOneZValue = result;
}

}  // namespace kovex
