#include "foundation/statistics.h"

#include "foundation/error.h"

namespace kovex {

double GetMode(const Array<double>&) {
  Raise(err::kSubscript);
}
int32_t GetCount(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetSum(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetMean(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetMin(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetMax(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetRange(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetVariance(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetStdDev(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetMedian(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetQ1(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetQ3(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetColSum(const Array<double>&) {
  Raise(err::kSubscript);
}
double GetColSS(const Array<double>&) {
  Raise(err::kSubscript);
}

}  // namespace kovex
