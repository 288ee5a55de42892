// The request grid shared by the power and sample-size methods: reading the
// comma-separated value lists, the quantity solved for, and the result rows
// (one per combination of an outer and an inner value).
#pragma once

#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/error.h"

namespace kovex::pass {

// "1" sample size, "2" difference or alternative proportion, "3" power
// (compared exactly); 0 for any other text, with a warning that nothing is
// solved.
int Objective(const std::string& obj);

// Warns where TestType is none of "Not equals", "Less than", "Greater than"
// (compared exactly): no critical value is then used.
void WarnTestType(const std::string& TestType);

// The items of s split at every ",", each trimmed and read as a number
// (1 to k). An empty or non-numeric item fails with 13.
Array<double> ReadValueList(const std::string& s);

// The outer and inner list of a request, read in that order: "1" Diff by
// Power, "2" SSize by Power, "3" Diff by SSize.
struct Lists {
  Array<double> outer, inner;
  int sizes = 0;  // the list that holds SSize: 1 outer, 2 inner, 0 none
};
Lists ReadLists(int objective, const std::string& SSize, const std::string& Diff,
                const std::string& Power);

// The result of m x q rows (the row count is a 32-bit number: overflow 6)
// and cols columns, all 0.
Array<double> AllocateRows(const Lists& lists, long cols);

// A row whose sample size is below 2 failed with e: raises e's number again
// with a hint naming SSize (a failure that already has a hint, or of a row
// of 2 or more, passes on as it is).
void NameSmallSize(const Error& e, double n);

// Warns once where SSize holds a size below `smallest`, the least sample the
// test can use, whose rows were computed as given (a power of about the
// significance level for a size of 0): the first such size, named.
void WarnSizesBelow(const Lists& lists, double smallest);

// Fills the rows in order: fill(row, outer value, inner value) for every
// combination, the outer value changing slowest.
template <class F>
void ForEachRow(const Lists& lists, F&& fill) {
  long row = 0;
  for (double o : lists.outer)
    for (double in : lists.inner) {
      try {
        fill(++row, o, in);
      } catch (const Error& e) {
        if (lists.sizes != 0) NameSmallSize(e, lists.sizes == 1 ? o : in);
        throw;
      }
    }
}

// A row that cannot be served: every cell MissingValue.
void MarkInvalid(Array<double>& result, long row);

// The one-sided sign test: "Greater than" needs d >= 0, "Less than" d <= 0.
bool SignPasses(const std::string& testType, double d);

// Whether a row solved for a size or a difference is valid: its target power
// p exceeds the significance level and the row's other conditions (`rest`)
// hold; an invalid row is marked, not computed. A valid row whose power is 1
// or more has no quantile and fails the call with 1004, as a worksheet
// function given that argument does (powers are fractions: 0.8, not 80).
bool ValidTarget(double p, double alpha, bool rest = true);

// A sample-size row that can be answered: a valid target power and a nonzero
// difference on the side the test looks at.
inline bool SizeRowValid(double p, double alpha, double d, const std::string& testType) {
  return ValidTarget(p, alpha, d != 0 && SignPasses(testType, d));
}

// Rows of the size searches end unanswered past this size.
inline constexpr double kLargestSize = 2147483647.0;

// The galloping size search: from n = 2 with the first step `step`, the size
// climbs by doubling steps while power(n) < p, steps back to the last size
// that fell short after an overshoot made with a step above 1, and climbs
// again from there; it stops at the first size whose power reaches p and
// that is not such an overshoot. Returns false when the size would pass
// kLargestSize (a target the power never reaches). w is the last power.
template <class Power>
bool SearchSize(double& n, double step, double p, double& w, Power&& power,
                std::vector<double>* trace) {
  double h = step;
  n = 2;
  for (;;) {
    if (trace) trace->push_back(n);
    w = power(n);
    if (w < p) {
      h += h;
      if (n + h > kLargestSize) return false;
      n += h;
    } else if (h > 1 && w > p) {
      n -= h;
      h = 0.5;
    } else {
      return true;
    }
  }
}

}  // namespace kovex::pass
