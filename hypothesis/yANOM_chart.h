// Internal helpers of yANOM: the chart arrays and factor levels in sorted order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex::anom {

// The seven chart arrays of k groups, built locally and handed over at the end.
struct Chart {
  explicit Chart(long k);
  // Needles and centre line for the statistics already in DataY.
  void Needles(double centre);
  void Store(Array<std::string>& dataX, Array<double>& dataY, Array<double>& ldl,
             Array<double>& udl, Array<double>& diffX, Array<double>& diffY,
             Array<double>& cdl) const;

  Array<std::string> DataX;
  Array<double> DataY, LDL, UDL, DiffX, DiffY, CDL;
};

// The distinct labels of labels(1..UBound) sorted ascending in text key order
// (ExchangeSortS), and for each row the 0-based position of its label there.
struct SortedLevels {
  Array<std::string> levels;
  std::vector<int32_t> row_level;
  BlankApartPair apart;  // two labels that differ only in surrounding blanks
  long Count() const { return static_cast<long>(levels.Extent()); }
};
SortedLevels SortLevels(const Array<std::string>& labels);

}  // namespace kovex::anom
