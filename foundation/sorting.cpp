#include "foundation/sorting.h"

#include "foundation/error.h"

namespace kovex {

int CompareTextKeys(const std::string&, const std::string&) {
  Raise(err::kSubscript);
}
void QuickSortD(Array<double>&, int32_t, int32_t, bool) {
  Raise(err::kSubscript);
}
void QuickSortD1(Array<double>&, Array<double>&, int32_t, int32_t, bool) {
  Raise(err::kSubscript);
}
void QuickSortD2(Array<double>&, Array<double>&, Array<double>&, int32_t, int32_t, bool) {
  Raise(err::kSubscript);
}
void QuickSortS1(Array<std::string>&, Array<double>&, int32_t, int32_t, bool) {
  Raise(err::kSubscript);
}
void ExchangeSortD(Array<double>&, bool) {
  Raise(err::kSubscript);
}
void ExchangeSortS(Array<std::string>&, bool) {
  Raise(err::kSubscript);
}
void ExchangeSortD1S(Array<double>&, Array<std::string>&, bool) {
  Raise(err::kSubscript);
}
void ExchangeSortD3(Array<double>&, Array<std::string>&, Array<double>&, Array<double>&, bool) {
  Raise(err::kSubscript);
}

}  // namespace kovex
