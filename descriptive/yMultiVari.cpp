#include "descriptive/yMultiVari.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/level_index.h"

namespace kovex {

namespace {

// One factor: its level list and, per data row, the first position in that
// list whose text equals the row's label (0 when none does).
struct Factor {
  const Array<std::string>* levels = nullptr;
  const Array<std::string>* column = nullptr;
  int32_t count = 0;           // U, the upper bound of the level list
  std::vector<int32_t> first;  // position -> first position with the same text
  std::vector<int32_t> row;    // data row -> first matching position, or 0
  long uncoded = 0;            // rows matching no position
  bool coded = false;

  void Code(long n) {
    if (coded) return;
    std::unordered_map<std::string_view, int32_t> index;
    first.assign(static_cast<size_t>(count) + 1, 0);
    for (int32_t a = 1; a <= count; ++a) {
      auto it = index.emplace((*levels)(a), a).first;
      first[a] = it->second;
    }
    row.assign(static_cast<size_t>(n) + 1, 0);
    for (long i = 1; i <= n; ++i) {
      auto it = index.find((*column)(i));
      row[i] = it == index.end() ? 0 : it->second;
      uncoded += it == index.end();
    }
    coded = true;
  }
};

}  // namespace

void yMultiVari::MultivariOutput(Array<double>& dataarrayY, Array<std::string>& dataarrayF1,
                                 Array<std::string>& dataarrayF2, Array<std::string>& dataarrayF3,
                                 Array<std::string>& dataarrayF4, Array<std::string>& uF1,
                                 Array<std::string>& uF2, Array<std::string>& uF3,
                                 Array<std::string>& uF4, double numfactors,
                                 Array<std::string>& PlotX1, Array<double>& PlotY1,
                                 Array<std::string>& PlotX2, Array<double>& PlotY2,
                                 Array<std::string>& PlotX3, Array<double>& PlotY3,
                                 Array<std::string>& PlotX4, Array<double>& PlotY4) {
  int m;
  if (numfactors == 1)
    m = 1;
  else if (numfactors == 2)
    m = 2;
  else if (numfactors == 3)
    m = 3;
  else if (numfactors == 4)
    m = 4;
  else
    return;

  Array<std::string>* columns[] = {nullptr, &dataarrayF1, &dataarrayF2, &dataarrayF3, &dataarrayF4};
  Array<std::string>* lists[] = {nullptr, &uF1, &uF2, &uF3, &uF4};
  Array<std::string>* plotX[] = {nullptr, &PlotX1, &PlotX2, &PlotX3, &PlotX4};
  Array<double>* plotY[] = {nullptr, &PlotY1, &PlotY2, &PlotY3, &PlotY4};

  // A row counts where its label is one of the factor's listed levels: a
  // label and a level (or two of either) apart by blanks alone are named.
  // A row coded as a listed level holds that level's text, so once a factor
  // is coded only the rows coded 0 (and any outside the data's rows) can add
  // a label to its levels.
  Factor f[5];
  const long rows = dataarrayY.IsDimmed() && dataarrayY.Rank() == 1 ? dataarrayY.UBound() : -1;
  const auto uncoded = [&](int k, long i) {
    return !f[k].coded || i < 1 || i > rows || f[k].row[static_cast<size_t>(i)] == 0;
  };
  // The listed levels, then the other labels in the order met (the order the
  // pair is looked for in).
  const auto listed_apart = [&](int k) {
    const Array<std::string>& list = *lists[k];
    const Array<std::string>& column = *columns[k];
    std::vector<std::string> texts;
    std::unordered_set<std::string_view> met;
    for (long i = list.LBound(); list.Rank() == 1 && i <= list.UBound(); ++i)
      texts.push_back(list(i));
    for (long i = column.LBound(); column.Rank() == 1 && i <= column.UBound(); ++i)
      if (uncoded(k, i) && met.insert(column(i)).second) texts.push_back(column(i));
    return LabelsApartByBlanks(Array<std::string>::From(texts));
  };
  // Two labels apart by blanks alone need one with a blank at an end. Where
  // the rows can be coded without a fault, those coded as a listed level hold
  // that level's text: the levels and the rows coded 0 are all there is to
  // look at (the coding is kept for the sums).
  const auto codable = [&](int k) {
    const Array<std::string>& list = *lists[k];
    const Array<std::string>& column = *columns[k];
    if (rows < 0 || list.Rank() != 1 || column.Rank() != 1) return false;
    const long ub = list.UBound();
    if (ub < 0 || ub > INT32_MAX || (ub >= 1 && list.LBound() > 1)) return false;
    return rows < 1 || (column.LBound() <= 1 && column.UBound() >= rows);
  };
  std::vector<std::pair<std::string, BlankApartPair>> apart;
  for (int k = 1; k <= m; ++k) {
    f[k].levels = lists[k];
    f[k].column = columns[k];
    bool blank = true;
    if (codable(k)) {
      f[k].count = static_cast<int32_t>(lists[k]->UBound());
      f[k].Code(rows);
      const Array<std::string>& list = *lists[k];
      const Array<std::string>& column = *columns[k];
      blank = false;
      for (long i = list.LBound(); i <= list.UBound() && !blank; ++i)
        blank = HasEndBlank(list(i));
      const std::string* label = column.data();
      if (f[k].uncoded > 0 || column.LBound() < 1 || column.UBound() > rows)
        for (long i = column.LBound(); i <= column.UBound() && !blank; ++i)
          if (uncoded(k, i)) blank = HasEndBlank(label[i - column.LBound()]);
    }
    apart.emplace_back("dataarrayF" + std::to_string(k) + " with uF" + std::to_string(k),
                       blank ? listed_apart(k) : std::nullopt);
  }
  WarnLabelsApartByBlanks(apart);
  for (int k = 1; k <= m; ++k)
    f[k].count = CheckedInt<int32_t>(lists[k]->UBound());
  // Depth j has U_j * ... * U_m points (32-bit products).
  int32_t points[6] = {0, 0, 0, 0, 0, 1};
  for (int j = m; j >= 1; --j)
    points[j] = Mul32(f[j].count, j == m ? 1 : points[j + 1]);
  for (int j = 1; j <= m; ++j) {
    plotX[j]->ReDim(1, points[j]);
    plotY[j]->ReDim(1, points[j]);
  }

  // Each row is coded once per factor and added to the one combination it
  // matches at each depth; the sums run in row order as a scan per
  // combination would add them.
  const long n = dataarrayY.UBound();
  for (int j = 1; j <= m; ++j) {
    if (points[j] == 0) continue;
    for (int k = j; k <= m; ++k)
      f[k].Code(n);
    std::vector<double> sum(static_cast<size_t>(points[j]), 0.0);
    std::vector<int32_t> count(sum.size(), 0);
    for (long i = 1; i <= n; ++i) {
      size_t c = 0, stride = 1;
      bool match = true;
      for (int k = j; k <= m && match; ++k) {
        const int32_t a = f[k].row[i];
        match = a != 0;
        c += static_cast<size_t>(a - 1) * stride;
        stride *= static_cast<size_t>(f[k].count);
      }
      if (!match) continue;
      sum[c] += dataarrayY(i);
      count[c] += 1;
    }

    // Points in order, factor j fastest; a level repeated in the list shows
    // the combination of its first position. The point index is a 16-bit count.
    Array<std::string>& px = *plotX[j];
    Array<double>& py = *plotY[j];
    std::vector<int32_t> digit(static_cast<size_t>(m) + 1, 1);
    for (int32_t p = 1; p <= points[j]; ++p) {
      if (p > 32767) Raise(err::kOverflow);
      size_t c = 0, stride = 1;
      for (int k = j; k <= m; ++k) {
        c += static_cast<size_t>(f[k].first[digit[k]] - 1) * stride;
        stride *= static_cast<size_t>(f[k].count);
      }
      py(p) = count[c] == 0 ? MissingValue : Finite(sum[c]) / count[c];
      px(p) = (*lists[j])(digit[j]);
      for (int k = j; k <= m; ++k) {
        if (++digit[k] <= f[k].count) break;
        digit[k] = 1;
      }
    }
  }
}

}  // namespace kovex
