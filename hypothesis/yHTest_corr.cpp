// Pairwise correlation (with the test of zero correlation) and covariance of
// the columns of a data matrix. Only the upper triangle of each result is
// written; the cells below it stay 0.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "hypothesis/yHTest.h"

namespace kovex {
namespace {

// The columns of dym(1..n, 1..k) centred on their means, column-major; sd
// (when asked) receives the standard deviation of each column.
std::vector<double> CentredColumns(const Array<double>& dym, long n, long k,
                                   std::vector<double>* sd) {
  std::vector<double> x(static_cast<size_t>(n) * static_cast<size_t>(k));
  Array<double> col(1, n);
  for (long j = 1; j <= k; ++j) {
    for (long i = 1; i <= n; ++i)
      col(i) = dym(i, j);
    const double mean = GetMean(col);
    if (sd) sd->push_back(GetStdDev(col));
    double* xj = x.data() + static_cast<size_t>(j - 1) * static_cast<size_t>(n);
    for (long i = 1; i <= n; ++i)
      xj[i - 1] = Finite(col(i) - mean);
  }
  return x;
}

// Sum over the rows of the product of centred columns j and l (1-based).
double CrossProduct(const std::vector<double>& x, long n, long j, long l) {
  const double* xj = x.data() + static_cast<size_t>(j - 1) * static_cast<size_t>(n);
  const double* xl = x.data() + static_cast<size_t>(l - 1) * static_cast<size_t>(n);
  double s = 0;
  for (long i = 0; i < n; ++i)
    s += xl[i] * xj[i];
  return Finite(s);
}

}  // namespace

void yHTest::CorrelationOutput(Array<double>& dym, Array<double>& corr, Array<double>& Pvalue) {
  const long n = dym.UBound(1);
  const long k = dym.UBound(2);
  std::vector<double> sd;
  const std::vector<double> x = CentredColumns(dym, n, k, &sd);

  // With a single column there is no pair: both results have no element.
  Array<double> r_out(1, k - 1, 1, k - 1), p_out(1, k - 1, 1, k - 1);
  const double dfree = static_cast<double>(n) - 2;
  for (long j = 1; j <= k; ++j)
    for (long l = j + 1; l <= k; ++l) {
      const double sj = sd[static_cast<size_t>(j - 1)], sl = sd[static_cast<size_t>(l - 1)];
      if (n - 1 == 0 || sj == 0 || sl == 0) {
        r_out(j, l - 1) = MissingValue;
        p_out(j, l - 1) = MissingValue;
        continue;
      }
      const double r = Div(Div(Div(CrossProduct(x, n, j, l), n - 1.0), sj), sl);
      r_out(j, l - 1) = r;
      const double rounded = RoundHalfEven(r, 8);
      if (rounded == 1 || rounded == -1 || dfree <= 0) {
        // A perfect correlation has no finite t statistic; two rows leave no
        // degree of freedom.
        p_out(j, l - 1) = MissingValue;
        continue;
      }
      const double t = Div(Sqrt(dfree) * r, Sqrt(1 - r * r));
      p_out(j, l - 1) = ExcelApp->TDist(std::fabs(t), dfree, 2);
    }
  corr = r_out;
  Pvalue = p_out;
}

void yHTest::CovarianceOutput(Array<double>& dym, Array<double>& Cov) {
  const long n = dym.UBound(1);
  const long k = dym.UBound(2);
  const std::vector<double> x = CentredColumns(dym, n, k, nullptr);

  Array<double> out(1, k, 1, k);
  for (long j = 1; j <= k; ++j)
    for (long l = j; l <= k; ++l)
      out(j, l) = n - 1 == 0 ? MissingValue : Div(CrossProduct(x, n, j, l), n - 1.0);
  Cov = out;
}

}  // namespace kovex
