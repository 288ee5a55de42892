// The one- and two-proportion requests (normal approximation).
#include <cmath>
#include <string>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/naming_cause.h"
#include "foundation/text.h"
#include "power/pass_grid.h"
#include "power/yPASS.h"

namespace kovex {
namespace {

double Sq(double x) {
  return Mul(x, x);
}

// The square root of a variance v formed from the alternative proportion x
// and the other proportion p; where v is below 0, one of them lies outside 0
// to 1, and the call fails with 5 naming it.
double Spread(double v, double x, double p) {
  if (v >= 0) return std::sqrt(v);
  if (x >= 0 && x <= 1)
    RaiseWithHint(err::kInvalidArgument, "dHp is a proportion between 0 and 1 (0.5 for 50 %): " +
                                             NumToText(p) + " is none");
  RaiseWithHint(err::kInvalidArgument,
                "aP holds proportions between 0 and 1, separated by \",\" (\"0.6, 0.7\"): " +
                    NumToText(x) + " is none (a decimal comma separates: \"0,04\" is 0 and 4)");
}

// The alternative-proportion scan: candidate pairs (B, C), C one step of
// 0.0001 beyond B, move from the start by repeated addition (upward) or
// subtraction (downward) until their required sizes enclose N; the result is
// the midpoint of that pair, MissingValue when the scan passes 0 or 1 or
// 10000 pairs. A midpoint on the wrong side of p0 for the one-sided
// TestType is passed over.
template <class Size>
double Scan(Size&& size, double p0, double N, const std::string& testType, bool down) {
  const double h = 0.0001;
  const bool guard = down ? testType == "Less than" : testType == "Greater than";
  double B = down ? p0 - h : p0 + h;
  double C = down ? B - h : B + h;
  // The next B is computed exactly as this C, so its size is carried over.
  double sizeC = 0;
  bool known = false;
  for (long counter = 1; counter <= 10000; ++counter) {
    if (down ? C <= 0 : C >= 1) break;
    const double sizeB = known ? sizeC : size(B);
    sizeC = size(C);
    known = true;
    const double lo = sizeB <= sizeC ? sizeB : sizeC, hi = sizeB >= sizeC ? sizeB : sizeC;
    if (lo <= N && hi >= N) {
      const double m = (C + B) / 2;
      if (!guard || !(down ? m > p0 : m < p0)) return m;
    }
    B = down ? B - h : B + h;
    C = down ? B - h : B + h;
  }
  return MissingValue;
}

// The row pattern of both proportion methods. The model supplies za (the
// critical quantile, evaluated per valid row or once per call), the null and
// alternative spreads of a proportion x, and the required size n(x).
struct ProportionModel {
  virtual ~ProportionModel() = default;
  virtual double Za() = 0;
  virtual double Null(double x) = 0;         // spread under the null hypothesis
  virtual double Alternative(double x) = 0;  // spread under the alternative
  // Where the alternative proportion x leaves the alternative spread 0 (the
  // power divides by it): the proportions at fault, in words; else "".
  virtual std::string NoSpread(double x) = 0;
};

bool AtEnd(double p) {
  return p == 0 || p == 1;
}

std::string NoSpreadWords(const std::string& given) {
  return given +
         ", where the normal approximation has no spread (p (1 - p) is 0 at 0 and 1) and its "
         "row's power cannot be formed: alternative proportions lie strictly between 0 and 1";
}

void ProportionRows(Host& host, int objective, const pass::Lists& lists, double p0,
                    const std::string& testType, double alpha, ProportionModel& model,
                    Array<double>& result) {
  auto power = [&](double p1, double za, double n) {
    return host.NormSDist(
        Div(Finite(Mul(za, model.Null(p1)) + Sqrt(Mul(Sq(p1 - p0), n))), model.Alternative(p1)));
  };
  auto FillRow = [&](long row, double outer, double inner) {
    if (objective == 1) {
      const double p1 = outer, P = inner;
      // Equal proportions have no sample size (a power of 1 fails the call).
      if (!pass::ValidTarget(P, alpha, p1 != p0 && pass::SignPasses(testType, p1 - p0))) {
        pass::MarkInvalid(result, row);
        return;
      }
      const double za = model.Za();
      const double zb = host.NormSInv(1 - P);
      const double nStar =
          Div(Sq(Finite(Mul(za, model.Null(p1)) + Mul(zb, model.Alternative(p1)))), Sq(p1 - p0));
      double n = host.RoundUp(nStar, 0);
      if (n < 2) n = 2;
      result(row, 1) = p1;
      result(row, 2) = n;
      result(row, 3) = P;
      result(row, 4) = power(p1, za, n);
    } else if (objective == 3) {
      const double p1 = outer, N = inner;
      if (!pass::SignPasses(testType, p1 - p0)) {
        pass::MarkInvalid(result, row);
        return;
      }
      const double za = model.Za();
      result(row, 1) = p1;
      result(row, 2) = N;
      result(row, 3) = power(p1, za, N);
    } else {
      const double N = outer, P = inner;
      if (!pass::ValidTarget(P, alpha)) {
        pass::MarkInvalid(result, row);
        return;
      }
      const double za = model.Za();
      const double zb = host.NormSInv(1 - P);
      auto size = [&](double x) {
        return Div(Sq(Finite(Mul(zb, model.Alternative(x)) + Mul(za, model.Null(x)))), Sq(x - p0));
      };
      result(row, 1) = N;
      result(row, 2) = P;
      result(row, 3) = Scan(size, p0, N, testType, true);
      result(row, 4) = Scan(size, p0, N, testType, false);
    }
  };
  pass::ForEachRow(lists, [&](long row, double outer, double inner) {
    // Solved for a size or a power, the outer list is aP.
    if (objective == 1 || objective == 3)
      NamingCause(
          {err::kDivisionByZero, err::kOverflow}, [&] { return model.NoSpread(outer); },
          [&] { FillRow(row, outer, inner); });
    else
      FillRow(row, outer, inner);
  });
  // A sample holds one trial or more.
  pass::WarnSizesBelow(lists, 1);
}

// The critical quantile: alpha for a one-sided test, alpha / 2 for "Not
// equals", 0 (no quantile) for another TestType.
double CriticalZ(Host& host, const std::string& testType, double alpha) {
  if (testType == "Less than" || testType == "Greater than") return host.NormSInv(alpha);
  if (testType == "Not equals") return host.NormSInv(alpha / 2);
  return 0;
}

}  // namespace

void yPASS::PASSOnePOutput(std::string obj, std::string SSize, std::string aP, std::string Power,
                           double dHp, std::string TestType, double dSLevel,
                           Array<double>& PASSOnePValue) {
  const int objective = pass::Objective(obj);
  pass::WarnTestType(TestType);
  const pass::Lists lists = pass::ReadLists(objective, SSize, aP, Power);
  if (objective == 0) {
    PASSOnePValue = Array<double>();
    return;
  }
  // The quantile is taken anew in every valid row (none in a call whose rows
  // are all invalid).
  struct OneP : ProportionModel {
    Host* host;
    const std::string* testType;
    double alpha, p0;
    double Za() override { return CriticalZ(*host, *testType, alpha); }
    double Null(double x) override { return Spread(Finite(p0 * (1 - p0)), x, p0); }
    double Alternative(double x) override { return Spread(Finite(x * (1 - x)), x, p0); }
    std::string NoSpread(double x) override {
      return AtEnd(x) ? NoSpreadWords("aP holds " + NumToText(x)) : "";
    }
  } model;
  model.host = ExcelApp.get();
  model.testType = &TestType;
  model.alpha = dSLevel;
  model.p0 = dHp;
  Array<double> result = pass::AllocateRows(lists, objective == 3 ? 3 : 4);
  ProportionRows(*ExcelApp, objective, lists, dHp, TestType, dSLevel, model, result);
  PASSOnePValue = result;
}

void yPASS::PASSTwoPOutput(std::string obj, std::string SSize, std::string aP, std::string Power,
                           double dHp, std::string TestType, double dSLevel,
                           Array<double>& PASSTwoPValue) {
  const int objective = pass::Objective(obj);
  pass::WarnTestType(TestType);
  const pass::Lists lists = pass::ReadLists(objective, SSize, aP, Power);
  // Here the quantile is taken once, before any row, whatever is solved for.
  struct TwoP : ProportionModel {
    double za, p2;
    double Za() override { return za; }
    double Null(double x) override {
      const double pooled = (p2 + x) / 2;
      return Spread(Finite(2 * pooled * (1 - pooled)), x, p2);
    }
    double Alternative(double x) override {
      return Spread(Finite(x * (1 - x) + p2 * (1 - p2)), x, p2);
    }
    std::string NoSpread(double x) override {
      return AtEnd(x) && AtEnd(p2)
                 ? NoSpreadWords("aP holds " + NumToText(x) + " and dHp is " + NumToText(p2))
                 : "";
    }
  } model;
  model.za = CriticalZ(*ExcelApp, TestType, dSLevel);
  model.p2 = dHp;
  if (objective == 0) {
    PASSTwoPValue = Array<double>();
    return;
  }
  Array<double> result = pass::AllocateRows(lists, objective == 3 ? 3 : 4);
  ProportionRows(*ExcelApp, objective, lists, dHp, TestType, dSLevel, model, result);
  PASSTwoPValue = result;
}

}  // namespace kovex
