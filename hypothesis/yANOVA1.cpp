#include "hypothesis/yANOVA1.h"

#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/level_index.h"
#include "foundation/statistics.h"

namespace kovex {
namespace {

double Clamp01(double x) {
  if (x < 0) return 0;
  if (x > 1) return 1;
  return x;
}

}  // namespace

void yANOVA1::OneANOVAOutput(Array<double>& dy, Array<std::string>& dx, double CLevel,
                             Array<double>& OANVValue, Array<double>& OANVValue_I,
                             Array<std::string>& OANVlabel) {
  const double kMiss = MissingValue;
  Array<double> table(1, 13);
  table.Fill(kMiss);
  LevelIndex li = IndexLevels(dx);
  WarnLevelsApartByBlanks({{"dx", &li}});
  const long k = li.Count();

  // Per level, in level order: the responses of its rows in row order.
  std::vector<Array<double>> groups = GatherByCode(li.row_level, k, dy);
  // The sums of squares are taken from the responses less the first one
  // (the same quantities as from the level means, without the cancellation
  // that responses with many constant leading digits suffer); the level rows
  // report GetMean and GetStdDev.
  const double shift = dy(1);
  std::vector<double> n(k), mean(k), sd(k), shifted(k);
  double N = 0, weighted = 0, ssError = 0;
  for (long i = 0; i < k; ++i) {
    const Array<double>& g = groups[i];
    n[i] = GetCount(g);
    mean[i] = GetMean(g);
    sd[i] = GetStdDev(g);
    double sum = 0;
    for (double y : g)
      sum = Add(sum, Finite(y - shift));
    shifted[i] = Div(sum, n[i]);
    double ss = 0;
    for (double y : g) {
      double d = (y - shift) - shifted[i];
      ss = Add(ss, Mul(d, d));
    }
    ssError = Add(ssError, ss);
    N += n[i];
    weighted = Add(weighted, Mul(n[i], shifted[i]));
  }
  const double grand = Div(weighted, N);
  double ssFactor = 0;
  for (long i = 0; i < k; ++i) {
    double d = shifted[i] - grand;
    ssFactor = Add(ssFactor, Mul(n[i], Mul(d, d)));
  }
  const double ssTotal = Add(ssFactor, ssError);
  const double dfFactor = static_cast<double>(k - 1);
  const double dfError = N - static_cast<double>(k);
  const double dfTotal = dfFactor + dfError;

  const double msFactor = dfFactor == 0 ? kMiss : Div(ssFactor, dfFactor);
  const double msError = dfError == 0 ? kMiss : Div(ssError, dfError);
  const double s = dfError == 0 ? kMiss : Sqrt(msError);
  double F = kMiss, P = kMiss;
  if (msError != 0 && msError != kMiss && msFactor != kMiss) {
    F = Div(msFactor, msError);
    P = ExcelApp->FDist(F, dfFactor, dfError);
  }
  const double rSq = ssTotal == 0 ? kMiss : Clamp01(1 - Div(ssError, ssTotal));
  double rSqAdj = kMiss;
  if (ssTotal != 0 && dfTotal != 0) {
    // Without error degrees of freedom the missing mean square makes the
    // quotient huge: the adjusted R-Sq clamps to 0.
    rSqAdj = msError == kMiss ? 0 : Clamp01(1 - Div(msError, Div(ssTotal, dfTotal)));
  }

  const double cells[13] = {dfFactor, dfError, dfTotal, ssFactor, ssError, ssTotal, msFactor,
                            msError,  F,       P,       s,        rSq,     rSqAdj};
  for (int c = 0; c < 13; ++c)
    table(c + 1) = cells[c];

  // Level rows. Without error degrees of freedom (every level one
  // observation) there is no t quantile: TInv refuses df 0 and the call fails
  // with nothing written.
  const double t = ExcelApp->TInv(1 - CLevel, dfError);
  Array<double> rows(1, k, 1, 5);
  for (long i = 0; i < k; ++i) {
    rows(i + 1, 1) = n[i];
    rows(i + 1, 2) = mean[i];
    rows(i + 1, 3) = sd[i];
    double half = Div(Mul(t, s), Sqrt(n[i]));
    rows(i + 1, 4) = Finite(mean[i] - half);
    rows(i + 1, 5) = Finite(mean[i] + half);
  }

  OANVValue = table;
  OANVValue_I = rows;
  OANVlabel = li.levels;
}

void yANOVA1::OneANOVAResOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& Residual,
                                Array<double>& FittedV) {
  LevelIndex li = IndexLevels(dx);
  WarnLevelsApartByBlanks({{"dx", &li}});
  const long ub = dy.UBound();
  Array<double> fitted(1, ub), residual(1, ub);
  const long k = li.Count();
  RequireRows(dy, li.Rows());
  // The level means as their distance from the first response (sums of the
  // responses less it), so that the residuals of responses far from 0 keep
  // the digits of their spread: each is the response's distance from that
  // value less its level's.
  const double shift = li.Rows() >= 1 ? dy(1) : 0.0;
  std::vector<double> sum(k, 0), count(k, 0);
  for (long j = 1; j <= li.Rows(); ++j) {
    int32_t g = li.row_level[j - 1];
    sum[g] += dy(j) - shift;
    count[g] += 1;
  }
  std::vector<double> mean(k);
  for (long i = 0; i < k; ++i)
    mean[i] = Div(Finite(sum[i]), count[i]);
  for (long j = 1; j <= li.Rows(); ++j)
    fitted(j) = Finite(shift + mean[li.row_level[j - 1]]);
  for (long j = 1; j <= ub; ++j)
    residual(j) = j <= li.Rows() ? Finite((dy(j) - shift) - mean[li.row_level[j - 1]])
                                 : Finite(dy(j) - fitted(j));
  Residual = residual;
  FittedV = fitted;
}

}  // namespace kovex
