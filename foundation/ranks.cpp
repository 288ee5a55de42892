#include "foundation/ranks.h"

#include "foundation/error.h"

namespace kovex {

double GetTieSum(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetTiePairs(const Array<double>&) {
  Raise(err::kSubscript);
}
void GetRanks(const Array<double>&, Array<double>&, bool) {
  Raise(err::kSubscript);
}

}  // namespace kovex
