// One- and two-sample rank tests of yHTest: the sign test, the Wilcoxon
// signed-rank test and the Mann-Whitney test.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/ranks.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "hypothesis/rank_support.h"
#include "hypothesis/yHTest.h"

namespace kovex {

void yHTest::OneSignOutput(Array<double>& dy, double TestMedian, double CLevel,
                           std::string TestType, Array<double>& OneSignValue) {
  const long N = GetCount(dy);
  const double median = GetMedian(dy);
  const long ub = dy.UBound();
  long below = 0, above = 0, equal = 0;
  for (long i = 1; i <= ub; ++i) {
    const double v = dy(i);
    if (v < TestMedian) ++below;
    if (v > TestMedian) ++above;
    if (v == TestMedian) ++equal;
  }
  const double trials = static_cast<double>(N - equal);

  Array<double> out(1, 19);
  // P(at least `count` of the trials on one side), 1 when there is none.
  auto at_least = [&](long count) {
    return count < 1 ? 1.0 : 1 - ExcelApp->BinomDist(count - 1.0, trials, 0.5, true);
  };
  double p = 0;
  switch (ParseTestType(TestType, kSignFallback)) {
    case Alternative::kLess:
      p = at_least(below);
      break;
    case Alternative::kGreater:
      p = at_least(above);
      break;
    case Alternative::kNotEquals: {
      const long m = below > above ? below : above;
      p = m < 1 ? 1.0 : 2 * at_least(m);
      break;
    }
    case Alternative::kUnknown:
      break;
  }
  if (p != MissingValue) p = p < 0 ? 0 : (p > 1 ? 1 : p);

  out(1) = N;
  out(2) = below;
  out(3) = above;
  out(4) = equal;
  out(5) = p;
  out(6) = median;
  out(19) = TestMedian;

  // Confidence interval of the median from the order statistics of all
  // observations (those equal to TestMedian included). Rows r = 1 (wider),
  // 2 (interpolated), 3 (narrower): confidence in cell 6 + r, bounds in
  // cells 9 + r and 12 + r, position in cell 15 + r.
  if (N >= 2) {
    // The few order statistics the rows need, by selection from one copy. A
    // NaN has no place in the order (overflow).
    for (double v : dy.values())
      if (std::isnan(v)) Raise(err::kOverflow);
    OrderStatistics s(Array<double>::From(dy.values()));
    auto S = [&](long pos) { return s(pos); };
    auto row = [&](int r, double conf, double lower, double upper, double pos) {
      out(6 + r) = conf;
      out(9 + r) = lower;
      out(12 + r) = upper;
      out(15 + r) = pos;
    };
    SignConfidence B(*ExcelApp, N);
    if (const long d = B.Bracket(CLevel)) {
      double lower, upper;
      InterpolatedSignInterval(static_cast<long>(dy.values().size()), S, d, CLevel, B(d), B(d + 1),
                               lower, upper);
      row(1, B(d), S(d), S(N + 1 - d), d);
      row(2, CLevel, lower, upper, 0);
      row(3, B(d + 1), S(d + 1), S(N - d), d + 1);
    } else if (CLevel > B(1)) {
      // More confidence asked than the widest interval has.
      row(1, B(1), S(1), S(N), 1);
      row(2, MissingValue, MissingValue, MissingValue, 0);
      row(3, MissingValue, MissingValue, MissingValue, MissingValue);
    } else {
      // Less confidence asked than every interval of non-negative confidence has.
      const long last = B.LastPositive();
      if (last == 0) Raise(err::kSubscript);
      row(1, MissingValue, MissingValue, MissingValue, MissingValue);
      row(2, MissingValue, MissingValue, MissingValue, 0);
      row(3, B(last), S(last), S(N + 1 - last), last);
    }
  }
  OneSignValue = out;
}

void yHTest::OneWilcoxonOutput(Array<double>& dy, double TestMedian, double CLevel,
                               std::string TestType, Array<double>& OneWilcoxonValue) {
  const long N = GetCount(dy);
  const long ub = dy.UBound();

  // Signed differences; zero differences are ranked above all others so that
  // the non-zero ones hold ranks 1 to n.
  // (Only the sign of each difference is kept besides its absolute value.)
  Array<double> a(1, N), r;
  std::vector<char> positive(static_cast<size_t>(N > 0 ? N : 0), 0);
  long n = 0;
  for (long i = 1; i <= ub; ++i) {
    const double d = Finite(dy(i) - TestMedian);
    a(i) = std::fabs(d);
    positive[static_cast<size_t>(i - 1)] = d > 0;  // i <= N: a(i) has been stored
    if (d != 0) ++n;
  }
  const double above_all = GetMax(a) + 1;
  for (double& v : a)
    if (v == 0) v = above_all;
  GetRanks(a, r, true);
  double w_plus = 0;
  for (long i = 1; i <= N; ++i)
    if (positive[static_cast<size_t>(i - 1)]) w_plus += r(i);

  const double nn = static_cast<double>(n);
  const double mu = nn * (nn + 1) / 4;
  const double sigma = Sqrt(nn * (nn + 1) * (2 * nn + 1) / 24);
  const double D = w_plus - mu;
  // Only a recognised alternative forms the statistic (and can fail on a
  // sample whose every value equals TestMedian, sigma = 0).
  double p = 0;
  switch (ParseTestType(TestType, kWilcoxonFallback)) {
    case Alternative::kLess:
      p = 1 - ExcelApp->NormSDist(-Div(D + 0.5, sigma));
      break;
    case Alternative::kGreater:
      p = 1 - ExcelApp->NormSDist(Div(D - 0.5, sigma));
      break;
    case Alternative::kNotEquals: {
      const double z = D > 0 ? Div(D - 0.5, sigma) : Div(D + 0.5, sigma);
      p = 2 * (1 - ExcelApp->NormSDist(std::fabs(z)));
      break;
    }
    case Alternative::kUnknown:
      break;
  }

  // Hodges-Lehmann estimate and interval from the Walsh averages of all
  // observations. The averages are never formed (there are N(N + 1)/2 of
  // them): their order statistics are selected from the sorted sample.
  std::vector<double> x(static_cast<size_t>(ub > 0 ? ub : 0));
  for (long i = 1; i <= ub; ++i) {
    Finite(dy(i) + dy(i));  // then no pair sum overflows
    x[static_cast<size_t>(i - 1)] = dy(i);
  }
  x = Sorted(std::move(x));
  const int64_t M = static_cast<int64_t>(ub) * (ub + 1) / 2;
  WalshSelection walsh(x);
  double estimate;
  if (M % 2 == 1) {
    estimate = walsh((M + 1) / 2);
  } else {
    const double middle = walsh(M / 2);
    estimate = Add(middle, walsh.Next(M / 2, middle)) / 2;
  }

  const double q = ExcelApp->NormSInv(1 - (1 - CLevel) / 2);
  const double NN = static_cast<double>(N);
  const double sigma_n = Sqrt(NN * (NN + 1) * (2 * NN + 1) / 24);
  const double centre = NN * (NN + 1) / 4 - 0.5;
  // Few observations at a high level ask for a position below the smallest
  // average: the interval is then the whole range of the averages (K = 0).
  double K = RoundHalfEven(centre - q * sigma_n);
  if (K < 0) K = 0;

  Array<double> out(1, 9);
  out(1) = N;
  out(2) = n;
  out(3) = w_plus;
  out(4) = p;
  out(5) = estimate;
  if (ub >= 5) {
    const auto k = static_cast<int64_t>(K);
    out(6) = walsh(k + 1);
    out(7) = walsh(M - k);
    out(8) = 1 - 2 * (1 - ExcelApp->NormSDist(std::fabs(Div(centre - K, sigma_n))));
  } else {
    out(6) = out(7) = out(8) = MissingValue;
  }
  out(9) = TestMedian;
  OneWilcoxonValue = out;
}

void yHTest::TwoMannWOutput(Array<double>& dy1, Array<double>& dy2, std::string TestType,
                            Array<double>& TwoMannWValue) {
  const long N1 = GetCount(dy1), N2 = GetCount(dy2);
  const double median1 = GetMedian(dy1), median2 = GetMedian(dy2);
  const long ub1 = dy1.UBound(), ub2 = dy2.UBound();

  Array<double> C(1, N1 + N2), R;
  for (long i = 1; i <= ub1; ++i)
    C(i) = dy1(i);
  for (long i = 1; i <= ub2; ++i)
    C(N1 + i) = dy2(i);
  Ties ties;
  GetRanks(C, R, true, ties);
  double W = 0;
  for (long i = 1; i <= N1; ++i)
    W += R(i);

  const double n1 = N1, n2 = N2, N = n1 + n2;
  const double E = n1 * (N + 1) / 2;
  const double s = Sqrt(n1 * n2 * (N + 1) / 12);
  const double T = ties.sum;
  const double s_tie = Sqrt(n1 * n2 / 12 * ((N + 1) - Div(T, N * (N - 1))));

  Array<double> out(1, 8);
  const Alternative alt = ParseTestType(TestType, kMannWhitneyFallback);
  auto p_value = [&](double sd) {
    switch (alt) {
      case Alternative::kLess:
        return 1 - ExcelApp->NormSDist(-Div(W - E + 0.5, sd));
      case Alternative::kGreater:
        return 1 - ExcelApp->NormSDist(Div(W - E - 0.5, sd));
      case Alternative::kNotEquals:
        return 2 * (1 - ExcelApp->NormSDist(std::fabs(Div(std::fabs(W - E) - 0.5, sd))));
      case Alternative::kUnknown:
        break;
    }
    return 0.0;
  };
  out(1) = N1;
  out(2) = N2;
  out(3) = median1;
  out(4) = median2;
  out(5) = W;
  out(6) = p_value(s);
  out(7) = p_value(s_tie);

  // Hodges-Lehmann estimate: the median of all pairwise differences, formed
  // only below 100000 pairs.
  if (static_cast<int64_t>(ub1) * ub2 < 100000) {
    Array<double> diff(1, static_cast<long>(static_cast<int64_t>(ub1) * ub2));
    long k = 0;
    for (long i = 1; i <= ub1; ++i)
      for (long j = 1; j <= ub2; ++j)
        diff(++k) = Finite(dy1(i) - dy2(j));
    out(8) = GetMedian(diff);
  } else {
    out(8) = MissingValue;
  }
  TwoMannWValue = out;
}

}  // namespace kovex
