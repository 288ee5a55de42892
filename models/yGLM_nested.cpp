// Fully nested mode of the general linear model: the balance of the cells,
// F of each term against the row below it, and the variance components.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "models/yGLM_terms.h"

namespace kovex::glm {

void CheckBalance(FactorColumns& factors, const Array<std::string>& df, bool& balanced,
                  Array<double>& levelCounts, double& cellSize) {
  const long cols = df.UBound(2);
  Array<double> counts(1, cols);
  for (long j = 1; j <= cols; ++j)
    counts(j) = static_cast<double>(factors.Levels(j));
  levelCounts = std::move(counts);

  // The cell key of a row: its texts in column order joined by "|", where a
  // text joins without a separator while the key is still empty.
  const long rows = factors.Rows();
  std::vector<const std::string*> column;
  for (long j = 1; j <= cols && rows >= 1; ++j) {
    (void)df(rows, j);
    column.push_back(&df(1, j));
  }
  std::unordered_map<std::string, long> cell;
  std::vector<long> size;
  std::string key;
  for (long i = 0; i < rows; ++i) {
    key.clear();
    for (const std::string* c : column) {
      if (!key.empty()) key += '|';
      key += c[i];
    }
    auto [it, fresh] = cell.try_emplace(key, static_cast<long>(size.size()));
    if (fresh) size.push_back(0);
    ++size[static_cast<size_t>(it->second)];
  }
  for (long s : size)
    if (s < 2 || s != size[0]) {
      balanced = false;
      return;
    }
  balanced = true;
  if (!size.empty()) cellSize = static_cast<double>(size[0]);
}

void FullyNested(FactorColumns& factors, const Array<std::string>& df, long kf, AnovaColumns& a,
                 Array<double>& varcomp) {
  const long t = static_cast<long>(a.DF.size()) - 2;
  bool balanced = false;
  Array<double> levelCounts;
  double cellSize = 0;
  CheckBalance(factors, df, balanced, levelCounts, cellSize);
  if (!balanced) {
    std::fill(a.F.begin(), a.F.end(), MissingValue);
    Warn("FNANOVA: the fully nested analysis needs balanced data (every cell of the factor "
         "columns with the same number of rows, 2 or more); F and p are 1E+99 and varcomp "
         "is left as passed");
    return;
  }
  // Rows 1..t + 2 of the working columns.
  auto DF = [&](long r) { return a.DF[static_cast<size_t>(r - 1)]; };
  auto SS = [&](long r) { return a.AdjSS[static_cast<size_t>(r - 1)]; };
  auto MS = [&](long r) { return Div(SS(r), DF(r)); };

  for (long u = 1; u <= t; ++u)
    a.F[static_cast<size_t>(u - 1)] =
        DF(u) == 0 || DF(u + 1) == 0 || SS(u + 1) == 0 ? MissingValue : Div(MS(u), MS(u + 1));
  a.F[static_cast<size_t>(t)] = a.F[static_cast<size_t>(t + 1)] = MissingValue;

  varcomp = Array<double>(1, t + 2, 1, 3);
  // Components from the error row up: the multiplier of a term is the cell
  // size times the level counts of the factor columns after its own.
  double m = 0;
  for (long r = t + 1, k = 1; r >= 1; --r, ++k) {
    if (k == 1) {
      varcomp(r, 1) = MS(r);
      continue;
    }
    m = k == 2 ? cellSize : Mul(m, levelCounts(kf - k + 3));
    varcomp(r, 1) = Div(Finite(MS(r) - MS(r + 1)), m);
  }
  double total = 0;
  for (long r = 1; r <= t + 1; ++r)
    if (varcomp(r, 1) > 0) total = Add(total, varcomp(r, 1));
  varcomp(t + 2, 1) = total;
  for (long r = 1; r <= t + 1; ++r) {
    const double v = varcomp(r, 1);
    varcomp(r, 2) = v > 0 ? Div(v, total) : 0;
    varcomp(r, 3) = v > 0 ? Sqrt(v) : 0;
  }
  varcomp(t + 2, 2) = MissingValue;
  varcomp(t + 2, 3) = Sqrt(total);
}

}  // namespace kovex::glm
