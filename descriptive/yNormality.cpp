#include "descriptive/yNormality.h"

#include <cmath>

#include "foundation/arith.h"
#include "foundation/ranks.h"
#include "foundation/resume.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"

namespace kovex {

double yNormality::LogUpperTail(double z) {
  double q = ExcelApp->NormSDist(-z);
  if (q > 0) return Log(q);
  // Far in the tail (z above about 38): P(Z > z) = phi(z) / (z + 1/(z + 2/(z + 3/(z + ...)))),
  // a continued fraction that has converged to double precision long before 60 terms there.
  double t = z;
  for (int k = 60; k >= 1; --k)
    t = z + k / t;
  return -Mul(z, z) / 2 - 0.5 * std::log(2 * M_PI) - Log(t);
}

void yNormality::NormTestOutput(Array<double>& dataarray, Array<double>& NormTestValue) {
  long n = GetCount(dataarray);
  Array<double> x = dataarray;
  QuickSortD(x, 0, 0, true);
  double mean = GetMean(dataarray);
  double s = GetStdDev(dataarray);

  // The integral of (p - u)^2 / (u (1 - u)) piece by piece between
  // consecutive fitted probabilities u(i - 1) and u(i), i = 1 to n + 1, with
  // u(0) = 0 and u(n + 1) = 1 - 1E-12; the empirical level on piece i is
  // (i - 1)/n, except (n - 0.1)/n on the last piece. Where u rounds to 1 (or
  // 0) the logarithm of the tail comes from the tail probability itself, so
  // that a far outlier gives a finite statistic. The three sums run in piece
  // order, as GetSum adds.
  double dn = static_cast<double>(n);
  double prevU = 0, prevLnU = 0, prevLn1mU = 0;
  double sum1 = 0, sum2 = 0, sum3 = 0;
  for (long i = 1; i <= n + 1; ++i) {
    double ui, lnU, ln1mU;
    if (i <= n) {
      double xi = x(i);
      ui = ExcelApp->NormDist(xi, mean, s, true);
      if (ui == 1) {
        lnU = 0;
        ln1mU = LogUpperTail(Div(Finite(xi - mean), s));
      } else if (ui == 0) {
        lnU = LogUpperTail(-Div(Finite(xi - mean), s));
        ln1mU = 0;
      } else {
        lnU = Log(ui);
        ln1mU = Log(1 - ui);
      }
    } else {
      ui = 0.999999999999;  // stands in for 1
      lnU = Log(ui);
      ln1mU = Log(1 - ui);
    }
    double p = i == 1 ? 0 : i - 1 < n ? static_cast<double>(i - 1) / dn : (dn - 0.1) / dn;
    sum1 += -(ui - prevU) - ln1mU + prevLn1mU;
    sum2 += 2 * p * (ln1mU - prevLn1mU);
    if (i >= 2) sum3 += p * p * (lnU - ln1mU - prevLnU + prevLn1mU);
    prevU = ui;
    prevLnU = lnU;
    prevLn1mU = ln1mU;
  }
  double a2 = Mul(dn, Finite(sum1 + sum2 + sum3));

  double aStar = a2 * (1 + 0.75 / dn + 2.25 / (dn * dn));
  double pValue = 0;
  if (aStar > 13)
    pValue = 0;
  else if (aStar > 0.6)
    pValue = Exp(1.2937 - 5.709 * aStar + 0.0186 * aStar * aStar);
  else if (aStar > 0.34)
    pValue = Exp(0.9177 - 4.279 * aStar - 1.38 * aStar * aStar);
  else if (aStar > 0.2)
    pValue = 1 - Exp(-8.318 + 42.796 * aStar - 59.938 * aStar * aStar);
  else
    pValue = 1 - Exp(-13.436 + 101.14 * aStar - 223.73 * aStar * aStar);

  NormTestValue = Array<double>::Of({mean, s, dn, a2, pValue});
}

void yNormality::NormTestPlotOutput(Array<double>& dataarray, Array<double>& NTNormPlotX,
                                    Array<double>& NTNormPlotY, Array<double>& NTRealPlotY) {
  // Every step below is skipped when it fails; what it would have written keeps its value.
  long n = 0;
  double mean = 0, s = 0;
  Resume([&] { n = GetCount(dataarray); });
  Array<double> x = dataarray;
  Resume([&] { QuickSortD(x, 0, 0, true); });
  Resume([&] { mean = GetMean(dataarray); });
  Resume([&] { s = GetStdDev(dataarray); });
  Array<double> fitted(1, n), empirical(1, n);

  // The fitted-line score of each value. The host rejects a standard
  // deviation of 0, so then every cell keeps 0 without a call. Where the
  // fitted probability is exactly 0 or 1 the score is the standardised value.
  if (s > 0) {
    for (long i = 1; i <= n; ++i) {
      Resume([&] {
        double xi = x(i);
        double ui = ExcelApp->NormDist(xi, mean, s, true);
        fitted(i) = ui == 0 || ui == 1 ? Div(Finite(xi - mean), s) : ExcelApp->NormSInv(ui);
      });
    }
  }

  // The empirical score of each position.
  Array<double> r;
  Resume([&] { GetRanks(x, r, false); });
  double dn = static_cast<double>(n);
  for (long i = 1; i <= n; ++i) {
    Resume([&] {
      double q;
      if (i == 1)
        q = 1 - Pow(0.5, 1 / dn);
      else if (i == n)
        q = Pow(0.5, 1 / dn);
      else
        q = (r(i) - 0.3175) / (dn + 0.365);
      empirical(i) = ExcelApp->NormSInv(q);
    });
  }

  NTNormPlotX = x;
  NTNormPlotY = fitted;
  NTRealPlotY = empirical;
}

}  // namespace kovex
