#include "foundation/varmatrix.h"

#include <algorithm>

#include "foundation/error.h"
#include "foundation/matrix.h"

namespace kovex {
namespace {

// A variant matrix: its upper bounds and, on demand, its elements as numbers.
// A variant array of doubles is kept as such (no boxing of every element).
class VarMatrix {
 public:
  explicit VarMatrix(const Variant& a) {
    if (!a.IsArray()) Raise(err::kTypeMismatch);
    if (a.type() == VType::ArrayDouble) {
      d_ = a.ToDoubleArray();
      numeric_ = true;
      rows = d_.UBound(1);
      cols = d_.UBound(2);
    } else {
      v_ = a.ToVariantArray();
      rows = v_.UBound(1);
      cols = v_.UBound(2);
    }
  }

  long rows = 0;
  long cols = 0;

  // Positions (1..rows, 1..cols) converted to doubles by the runtime's rules
  // (a number, a truth value, a numeric text; anything else is error 13).
  Array<double> Numbers() const {
    if (numeric_) return d_;
    long r = std::max(rows, 0L), c = std::max(cols, 0L);
    Array<double> m(1, r, 1, c);
    for (long j = 1; j <= c; ++j)
      for (long i = 1; i <= r; ++i)
        m(i, j) = v_(i, j).ToDouble();
    return m;
  }

  Variant At(long i, long j) const { return numeric_ ? Variant(d_(i, j)) : v_(i, j); }

 private:
  bool numeric_ = false;
  Array<double> d_;
  VArray v_;
};

Variant Boxed(const Array<double>& m) {
  VArray r(1, m.UBound(1), 1, m.UBound(2));
  for (long k = 0; k < m.size(); ++k)
    r.data()[k] = Variant(m.data()[k]);
  return Variant(std::move(r));
}

}  // namespace

Variant VarMatMultiply(const Variant& A, const Variant& B) {
  VarMatrix a(A), b(B);
  if (a.cols != b.rows) Raise(err::kMatDimension, kMatTextDimension);
  return Boxed(MatMultiply(a.Numbers(), b.Numbers()));
}

Variant VarMatTranspose(const Variant& A) {
  VarMatrix a(A);
  VArray t(1, a.cols, 1, a.rows);
  for (long i = 1; i <= a.rows; ++i)
    for (long j = 1; j <= a.cols; ++j)
      t(j, i) = a.At(i, j);
  return Variant(std::move(t));
}

Variant VarMatDeterminant(const Variant& A) {
  double d;
  try {
    VarMatrix a(A);
    if (a.rows != a.cols) Raise(err::kMatNotSquareDet, kMatTextNotSquare);
    d = MatDeterminant(a.Numbers());
  } catch (const Error& e) {
    if (e.number() == err::kMatNotSquareDet) Raise(err::kMatNotSquareDet, kMatTextNotSquare);
    Raise(err::kMatNotDimensioned, kMatTextNotDimensioned);
  }
  if (d == 0) return Variant(int16_t{0});
  return Variant(d);
}

Variant VarMatInverse(const Variant& A) {
  VarMatrix a(A);
  if (a.rows != a.cols) Raise(err::kMatNotSquareInv, kMatTextNotSquare);
  if (VarMatDeterminant(A).ToDouble() == 0) Raise(err::kMatSingular, kMatTextSingular);
  return Boxed(MatInverse(a.Numbers()));
}

}  // namespace kovex
