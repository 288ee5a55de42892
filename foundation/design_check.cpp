#include "foundation/design_check.h"

#include <cstdint>
#include <vector>

#include "foundation/error.h"

namespace kovex {
namespace {

// False when some count of the list fails a requested test.
bool CountsPass(const std::vector<long>& counts, double expected, bool checkBalanced,
                bool checkTwo) {
  for (long c : counts) {
    if (checkBalanced && static_cast<double>(c) != expected) return false;
    if (checkTwo && c < 2) return false;
  }
  return true;
}

std::vector<long> LevelCounts(const LevelIndex& f) {
  std::vector<long> c(static_cast<size_t>(f.Count()), 0);
  for (int32_t l : f.row_level)
    ++c[static_cast<size_t>(l)];
  return c;
}

}  // namespace

bool CheckCrossedDesign(double n, const LevelIndex& f1, const LevelIndex& f2, bool checkBalanced,
                        bool checkTwo) {
  double L1 = static_cast<double>(f1.Count()), L2 = static_cast<double>(f2.Count());
  if (!CountsPass(LevelCounts(f1), n / L1, checkBalanced, checkTwo)) return false;
  if (!CountsPass(LevelCounts(f2), n / L2, checkBalanced, checkTwo)) return false;
  // The cell counts read f1 at every row of f2.
  if (f2.Rows() > f1.Rows()) Raise(err::kSubscript);
  if (!checkBalanced && !checkTwo) return true;
  // Each cell test fails for a count of 0, and at most Rows() cells are
  // occupied: with more cells than rows some cell is empty.
  int64_t cells = static_cast<int64_t>(f1.Count()) * f2.Count();
  if (cells > f2.Rows()) return false;
  std::vector<long> c12(static_cast<size_t>(cells), 0);
  for (long r = 0; r < f2.Rows(); ++r)
    ++c12[static_cast<size_t>(static_cast<int64_t>(f1.row_level[static_cast<size_t>(r)]) *
                                  f2.Count() +
                              f2.row_level[static_cast<size_t>(r)])];
  return CountsPass(c12, n / (L1 * L2), checkBalanced, checkTwo);
}

bool CheckCrossedDesign(const Array<double>& data, const Array<std::string>& f1,
                        const Array<std::string>& f2, bool checkBalanced, bool checkTwo) {
  LevelIndex i1 = IndexLevels(f1);
  LevelIndex i2 = IndexLevels(f2);
  return CheckCrossedDesign(static_cast<double>(data.UBound()), i1, i2, checkBalanced, checkTwo);
}

bool CheckCrossedDesignA(const Array<std::string>& data, const Array<std::string>& f1,
                         const Array<std::string>& f2, bool checkBalanced, bool checkTwo) {
  LevelIndex i1 = IndexLevels(f1);
  LevelIndex i2 = IndexLevels(f2);
  return CheckCrossedDesign(static_cast<double>(data.UBound()), i1, i2, checkBalanced, checkTwo);
}

}  // namespace kovex
