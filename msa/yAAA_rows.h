// The rows of one attribute agreement study, grouped once for every table
// of yAAA: each row's rating, part and appraiser as places in the sorted
// lists, and the rows of every part-appraiser cell in data order (trials 1
// to t). Built after the balance check, so every cell holds exactly t rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "msa/sorted_levels.h"

namespace kovex {

struct AgreementRows {
  long n = 0;  // rows 1..n
  long k = 0;  // ratings (ResponseLabel)
  long P = 0;  // parts
  long A = 0;  // appraisers (AppLabel)
  long t = 0;  // trials
  // Row j (0-based) -> 0-based place in the sorted lists.
  std::vector<int32_t> rating, part, app;
  // cell_rows[(app * P + part) * t + s] = the 0-based row of trial s + 1 of
  // that appraiser on that part.
  std::vector<long> cell_rows;
  const Array<std::string>* dstd = nullptr;

  // With a standard only: the categories are the union of the ratings and
  // the standards, sorted like ResponseLabel (the ratings alone when every
  // standard is a rating); u places are 0-based.
  long kU = 0;
  std::vector<int32_t> rating_u;  // rating place -> u place
  std::vector<int32_t> standard;  // row -> u place of its dstd

  long Row(long a, long p, long s) const {
    return cell_rows[static_cast<size_t>((a * P + p) * t + s)];
  }
  int32_t RatingU(long j) const {
    return rating_u[static_cast<size_t>(rating[static_cast<size_t>(j)])];
  }
};

}  // namespace kovex
