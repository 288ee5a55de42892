// Design worksheets: two-level full and fractional factorial designs from the
// stored design table, and Plackett-Burman screening designs, with replicates,
// blocks, centre points and randomised run order, returned as text.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yDOEGenerate : public HostAttached {
 public:
  // The worksheet of stored design (Factor, Design): Replicate copies split
  // into Block blocks, Center centre points per block and per combination of
  // the text factors' settings, optionally randomised within blocks. DOE_M
  // (1..n, 1..4 + k): Std Order, Run Order, Ct Pt, Blocks, the factor
  // settings; DOE_F the header. Both are written only on success.
  void DOEGenOutput(int16_t Factor, int16_t Design, int16_t Replicate, int16_t Block,
                    int16_t Center, bool Randomize, Array<std::string>& FType,
                    Array<std::string>& FLow, Array<std::string>& FHigh, Array<std::string>& FName,
                    Array<std::string>& DOE_M, Array<std::string>& DOE_F);

  // The worksheet of the Run-run Plackett-Burman design for Factor factors:
  // design runs then centre points, repeated Replicate times, each replicate a
  // block when Blocking is true.
  void DOEGenPBOutput(int16_t Factor, int16_t Run, int16_t Replicate, bool Blocking, int16_t Center,
                      bool Randomize, Array<std::string>& FType, Array<std::string>& FLow,
                      Array<std::string>& FHigh, Array<std::string>& FName,
                      Array<std::string>& DOE_M, Array<std::string>& DOE_F);

 private:
  void GetFactorialDesign(int16_t Factor, int16_t Design, int16_t b, Array<int16_t>& signs,
                          Array<int16_t>& order);
  void GetPBDesign(int16_t Factor, int16_t Run, Array<int16_t>& signs);
};

}  // namespace kovex
