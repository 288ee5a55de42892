/*
 * Reads and checks the request behind each power and sample-size method: the objective code picks
 * which two comma-separated lists become the outer and inner lists, and which one holds sample
 * sizes. AllocateRows sizes the result from those lists. Each row then uses ValidTarget and
 * SignPasses to decide whether to compute or call MarkInvalid, while NameSmallSize and
 * WarnSizesBelow name sizes the test cannot use.
 */
#include "power/pass_grid.h"

#include <cstdint>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/option_text.h"
#include "foundation/text.h"

namespace kovex::pass {

int Objective(const std::string& obj) {
  if (obj == "1") return 1;
  if (obj == "2") return 2;
  if (obj == "3") return 3;
  // Any other text leaves objective 0, for which ReadLists reads no list.
  FellBack({{"1", "2", "3"}}, "obj", obj,
           "nothing is solved: the result is not dimensioned (null)");
  return 0;
}

void WarnTestType(const std::string& TestType) {
  FellBack({{"Not equals", "Less than", "Greater than"}}, "TestType", TestType,
           "no critical value is used and the rows come out 0, 1E+99 or wrong");
}

Array<double> ReadValueList(const std::string& s) {
  std::vector<double> values;
  size_t start = 0;
  for (;;) {
    // On the last item comma is npos, so substr takes the rest of s; "1, 2" gives the items "1"
    // and "2" after trimming.
    const size_t comma = s.find(',', start);
    values.push_back(TextToNumber(Trim(s.substr(start, comma - start))));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return Array<double>::From(std::move(values));
}

Lists ReadLists(int objective, const std::string& SSize, const std::string& Diff,
                const std::string& Power) {
  Lists l;
  switch (objective) {
    case 1:
      l.outer = ReadValueList(Diff);
      l.inner = ReadValueList(Power);
      break;
    case 2:
      l.outer = ReadValueList(SSize);
      l.inner = ReadValueList(Power);
      l.sizes = 1;
      break;
    case 3:
      l.outer = ReadValueList(Diff);
      l.inner = ReadValueList(SSize);
      l.sizes = 2;
      break;
    // Objective 0 leaves both lists empty and sizes 0, so no row is made.
    default:
      break;
  }
  return l;
}

void NameSmallSize(const Error& e, double n) {
  // The negated test also returns for a NaN size, and a failure that already has a hint keeps it.
  if (!(n < 2) || !FaultHint(e).empty()) return;
  RaiseWithHint(e, "SSize holds " + NumToText(n) +
                       ", a sample size the test cannot use (its row fails with this "
                       "error): sizes lie above 0, and at 2 or more for the t tests");
}

void WarnSizesBelow(const Lists& lists, double smallest) {
  if (lists.sizes == 0) return;
  // Only the first size below the limit is named; the scan then stops.
  for (double n : lists.sizes == 1 ? lists.outer : lists.inner)
    if (n < smallest) {
      Warn("SSize holds " + NumToText(n) + ", below " + NumToText(smallest) +
           ", the smallest sample size the test can use: its rows are computed as given and "
           "mean nothing");
      return;
    }
}

Array<double> AllocateRows(const Lists& lists, long cols) {
  // Each count is checked to fit 32 bits before the product; 3 outer by 4 inner values give rows 1
  // to 12.
  const int32_t rows =
      Mul32(CheckedInt<int32_t>(lists.outer.size()), CheckedInt<int32_t>(lists.inner.size()));
  return Array<double>(1, rows, 1, cols);
}

void MarkInvalid(Array<double>& result, long row) {
  for (long c = 1; c <= result.UBound(2); ++c)
    result(row, c) = MissingValue;
}

bool ValidTarget(double p, double alpha, bool rest) {
  // Written negated so a NaN power is invalid; the check for a power of 1 or more runs only on a
  // row that is otherwise valid.
  if (!(p > alpha) || !rest) return false;
  if (p >= 1)
    Raise(err::kHostFunction, "Power " + NumToText(p) +
                                  " has no quantile: a target power lies between the "
                                  "significance level and 1 (0.8 for 80%)");
  return true;
}

bool SignPasses(const std::string& testType, double d) {
  // Any other TestType, and a difference of 0, passes.
  if (testType == "Greater than" && d < 0) return false;
  if (testType == "Less than" && d > 0) return false;
  return true;
}

}  // namespace kovex::pass
