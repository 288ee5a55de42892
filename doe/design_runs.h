// The runs of a factorial analysis held against the stored design its
// Factor and Design name: alias removal cuts TSel to what that design can
// estimate, which is right only where the runs follow it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "doe/design_table.h"
#include "foundation/array.h"
#include "foundation/variant.h"

namespace kovex {

// The stored design of (Factor, Design), looked up by numeric equality of
// the counts (the design index is not looked at for 2 factors); nullptr
// where the table holds none.
const StoredDesign* StoredDesignOf(const Variant& Factor, const Variant& Design);

// A word of the design's defining relation whose product takes both signs
// over the runs (rows of the n x k coded table, row-major, whose factors of
// the word all code -1 or +1), as its term code; "" where every word keeps
// one sign (the runs lie in the design or one of its sister fractions) or
// the design is none.
std::string WordBrokenByRuns(const StoredDesign* design, const std::vector<int8_t>& coded, long n,
                             long k);

// Where alias removal dropped terms of `asked` (TSel before it; `kept` after
// it) and the runs hold settings the design lacks, warns naming both.
void WarnRunsOutsideDesign(const Variant& Factor, const Variant& Design,
                           const std::vector<int8_t>& coded, long n, long k,
                           const Array<std::string>& asked, const Array<std::string>& kept);

}  // namespace kovex
