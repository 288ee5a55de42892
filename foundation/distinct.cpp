#include "foundation/distinct.h"

#include "foundation/error.h"

namespace kovex {

void GetUniqueD(const Array<double>&, Array<double>&) {
  Raise(err::kSubscript);
}
void GetUniqueS(const Array<std::string>&, Array<std::string>&) {
  Raise(err::kSubscript);
}
bool IsDimmedD(const Array<double>& a) {
  return a.IsDimmed();
}
bool IsDimmedS(const Array<std::string>& a) {
  return a.IsDimmed();
}
Variant GetGCD(int16_t, int16_t) {
  Raise(err::kSubscript);
}

}  // namespace kovex
