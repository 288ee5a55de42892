// Proportion tests by the normal approximation.
#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/naming_cause.h"
#include "foundation/text.h"
#include "hypothesis/yHTest.h"

namespace kovex {

namespace {

// Events that cannot be counted among the trials (below 0 or above the
// trials), in words; "" where they can. Their proportion's variance p(1 - p)
// is then negative and its square root fails.
std::string EventsOutsideTrials(const char* x, double dx, const char* n, double dn) {
  if (dx >= 0 && dx <= dn) return "";
  return std::string(x) + " is " + NumToText(dx) + ", " +
         (dx < 0 ? std::string("below 0") : "above " + std::string(n) + " " + NumToText(dn)) +
         ": " + x + " counts the events among the " + n + " trials, so it lies from 0 to " + n;
}

// Where a call goes on with such events (in the two-sample test the other
// sample's variance, or a negative count of trials, can keep the square
// root's argument above 0), the same words as a warning: its proportion lies
// outside 0 to 1. (The one-sample test always fails there: its z divides by
// the root of TestP (1 - TestP) / dn.)
void WarnEventsOutsideTrials(const char* x, double dx, const char* n, double dn) {
  const std::string words = EventsOutsideTrials(x, dx, n, dn);
  if (!words.empty()) Warn(words);
}

}  // namespace

void yHTest::OnePOutput(double dx, double dn, double TestP, double CLevel, std::string TestType,
                        Array<double>& OnePValue) {
  NamingCause(
      {err::kInvalidArgument}, [&] { return EventsOutsideTrials("dx", dx, "dn", dn); },
      [&] {
        Array<double> v(1, 9);
        double phat = Div(dx, dn);
        double q1 = 0, q2 = 0;
        QuantilesZ(CLevel, q1, q2);
        // The bounds use the standard error at the observed proportion, z the one
        // at the hypothesised proportion.
        double SE = Sqrt(Div(Mul(phat, 1 - phat), dn));
        double z = Div(Add(phat, -TestP), Sqrt(Div(Mul(TestP, 1 - TestP), dn)));

        double lower = 0, upper = 0, p = 0;
        Alternative alt = ParseTestType(TestType);
        double a = TailZ(z);
        if (alt != Alternative::kUnknown) {
          p = PValue(alt, z, a);
          if (SE == 0) {
            // p^ is 0 or 1: no interval can be formed around it.
            if (alt != Alternative::kLess) lower = MissingValue;
            if (alt != Alternative::kGreater) upper = MissingValue;
          } else {
            Bounds(alt, phat, Mul(q1, SE), Mul(q2, SE), CLevel, lower, upper);
            if (alt != Alternative::kLess) lower = ExcelApp->Max(lower, 0.0);
            if (alt != Alternative::kGreater) upper = ExcelApp->Min(upper, 1.0);
          }
        }

        v(1) = TestP;
        v(2) = CLevel;
        v(3) = dx;
        v(4) = dn;
        v(5) = phat;
        v(6) = lower;
        v(7) = upper;
        v(8) = z;
        v(9) = p;
        OnePValue = v;
      });
}

void yHTest::TwoPOutput(double dx1, double dn1, double dx2, double dn2, double TestP, double CLevel,
                        std::string TestType, Array<double>& TwoPValue) {
  auto cause = [&] {
    const std::string first = EventsOutsideTrials("dx1", dx1, "dn1", dn1);
    return first.empty() ? EventsOutsideTrials("dx2", dx2, "dn2", dn2) : first;
  };
  NamingCause({err::kInvalidArgument}, cause, [&] {
    Array<double> v(1, 13);
    double p1 = Div(dx1, dn1);
    double p2 = Div(dx2, dn2);
    double D = Add(p1, -p2);
    double q1 = 0, q2 = 0;
    QuantilesZ(CLevel, q1, q2);
    // Unpooled standard error, for z and the bounds alike.
    double SE = Sqrt(Add(Div(Mul(p2, 1 - p2), dn2), Div(Mul(p1, 1 - p1), dn1)));

    double lower = 0, upper = 0, z = 0, p = 0;
    if (SE == 0) {
      // Each proportion is 0 or 1: nothing to test against.
      lower = upper = z = p = MissingValue;
    } else {
      z = Div(Add(D, -TestP), SE);
      double a = TailZ(z);
      Alternative alt = ParseTestType(TestType);
      if (alt != Alternative::kUnknown) {
        p = PValue(alt, z, a);
        Bounds(alt, D, Mul(q1, SE), Mul(q2, SE), CLevel, lower, upper);
        if (alt != Alternative::kLess) lower = ExcelApp->Max(lower, -1.0);
        if (alt != Alternative::kGreater) upper = ExcelApp->Min(upper, 1.0);
      }
    }

    v(1) = TestP;
    v(2) = CLevel;
    v(3) = dx1;
    v(4) = dx2;
    v(5) = dn1;
    v(6) = dn2;
    v(7) = p1;
    v(8) = p2;
    v(9) = D;
    v(10) = lower;
    v(11) = upper;
    v(12) = z;
    v(13) = p;
    TwoPValue = v;
  });
  WarnEventsOutsideTrials("dx1", dx1, "dn1", dn1);
  WarnEventsOutsideTrials("dx2", dx2, "dn2", dn2);
}

}  // namespace kovex
