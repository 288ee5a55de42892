// Balanced crossed-design check of two text factors.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex {

// True when every requested test passes for the n = UBound(data) observations
// with factor levels f1(r), f2(r):
// - checkBalanced: every level of f1 holds n / L1 rows, every level of f2
//   n / L2 rows and every cell (level of f1, level of f2) n / (L1 L2) rows,
//   exactly (a fractional expectation never matches);
// - checkTwo: every level and every cell holds at least 2 rows.
// A combination that never occurs has 0 rows and fails either test; with
// neither flag set the answer is True. Levels are compared exactly
// (case-sensitive). Level counts run over r = 1..UBound(f1) and
// 1..UBound(f2), cell counts over r = 1..UBound(f2): an f1 shorter than f2
// raises error 9 once the level tests pass; a factor without an element 1, or
// data without bounds, raises error 9. No array is changed.
bool CheckCrossedDesign(const Array<double>& data, const Array<std::string>& f1,
                        const Array<std::string>& f2, bool checkBalanced, bool checkTwo);
// The same for a response column held as texts.
bool CheckCrossedDesignA(const Array<std::string>& data, const Array<std::string>& f1,
                         const Array<std::string>& f2, bool checkBalanced, bool checkTwo);
// The same on factors already indexed with IndexLevels, n the number of observations.
bool CheckCrossedDesign(double n, const LevelIndex& f1, const LevelIndex& f2, bool checkBalanced,
                        bool checkTwo);

}  // namespace kovex
