// Steps shared by the files of yGage: the crossed layout of a study whose
// design check has passed (every part-operator cell occupied).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex {

struct GageLayout {
  const double* y = nullptr;  // y[j - 1] = dy(j), j = 1..n
  long n = 0;
  const LevelIndex* parts = nullptr;
  const LevelIndex* ops = nullptr;
  long P() const { return parts->Count(); }
  long O() const { return ops->Count(); }
  // Cell of row j (0-based), numbered part * O + operator.
  long Cell(long j) const {
    return static_cast<long>(parts->row_level[static_cast<size_t>(j)]) * O() +
           ops->row_level[static_cast<size_t>(j)];
  }
  // Sums of the measurements less `centre` (the grand mean as GetMean finds
  // it) per part, per operator and per cell, each added in row order (one
  // pass), and their total; a sum beyond the float range raises error 6.
  // Differences of averages formed from these keep the digits of the data's
  // spread however far the data lie from 0.
  double centre = 0;
  std::vector<double> part_sum, op_sum, cell_sum;
  double total_sum = 0;
  void Sum();
  // The sum of squares of the measurements about their cell averages, formed
  // from the differences to the cell's first measurement: 0 exactly when
  // every cell's measurements are equal, never negative.
  double WithinCells() const;
};

// Column 1 (variance components) of the variance-component table vc by
// averages and ranges; N is the number of measurements.
void RangeComponents(const GageLayout& g, double N, Array<double>& vc);

}  // namespace kovex
