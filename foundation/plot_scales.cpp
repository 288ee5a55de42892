#include "foundation/plot_scales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/distinct.h"
#include "foundation/host.h"
#include "foundation/text.h"

namespace kovex {

namespace {

struct Extremes {
  double min = 0;
  double max = 0;
  bool whole = true;  // every value has no fractional part
};

// min, max and wholeness of data(1..n). Both extremes start at 0 and take
// data(1) when there is one, so that a column with no element reads as 0, 0.
Extremes Scan(const Array<double>& data) {
  Extremes r;
  long n = data.UBound();
  if (n < 1) return r;
  const double* v = &data(1);  // error 9 when there is no element 1
  r.min = r.max = v[0];
  for (long i = 0; i < n; ++i) {
    double x = v[i];
    if (x > r.max) r.max = x;
    if (x < r.min) r.min = x;
    if (r.whole && x != std::trunc(x)) r.whole = false;
  }
  return r;
}

// The number of decimal digits of a whole number v >= 0 (0 has one digit).
int DecimalDigits(double v) {
  char buf[400];
  int len = std::snprintf(buf, sizeof buf, "%.0f", v);
  return len;
}

// 10^d, d >= 0, as the decimal number 1 followed by d zeros.
double PowerOfTen(int d) {
  std::string s = "1e" + std::to_string(d);
  return Finite(std::strtod(s.c_str(), nullptr));
}

// The five width candidates (1, 2, 2.5, 5, 10) x 10^e around a rough width w0 > 0.
std::array<double, 5> Candidates(double w0) {
  int e;
  if (w0 < 1) {
    e = -DecimalDigits(RoundHalfEven(Div(1.0, w0)) - 1);
  } else {
    e = DecimalDigits(RoundHalfEven(w0)) - 1;
  }
  double p = PowerOfTen(std::abs(e));
  const double mult[5] = {1, 2, 2.5, 5, 10};
  std::array<double, 5> c;
  for (int j = 0; j < 5; ++j)
    c[j] = e >= 0 ? Mul(mult[j], p) : mult[j] / p;
  return c;
}

// The multiple of w at or next above |x| (x != 0) from the host, signed like x; 0 for x = 0.
double SignedCeiling(Host& host, double x, double w) {
  if (x < 0) return -host.Ceiling(std::fabs(x), w);
  if (x > 0) return host.Ceiling(x, w);
  return 0;
}

}  // namespace

Array<double> GetHistBins(const Array<double>& data) {
  long n = data.UBound();
  Extremes ex = Scan(data);
  double range = Finite(ex.max - ex.min);
  if (range == 0) return Array<double>::Of({ex.max});

  // Number of classes. The cube root is exact for perfect cubes (n = 32 gives 8.5).
  double x = std::cbrt(16.0 * static_cast<double>(n)) + 0.5;
  double k = RoundHalfEven(x) >= x ? RoundHalfEven(x) : RoundHalfEven(x + 1);
  k = std::min(k, static_cast<double>(n));
  k = std::min(k, 90.0);

  double w0 = range / k;
  std::array<double, 5> c = Candidates(w0);
  double w = c[4];
  for (int j = 3; j >= 0; --j) {
    double cj = c[j];
    double classes = Div(range, cj);
    if (std::fabs(w0 - cj) < std::fabs(w0 - w) && classes <= k && classes <= 90 &&
        classes <= static_cast<double>(n) && (!ex.whole || cj == std::trunc(cj)))
      w = cj;
  }

  double s;
  {
    std::shared_ptr<Host> host = AttachHost();
    s = SignedCeiling(*host, ex.min, w);
  }
  for (int t = 0; t < 100; ++t) {
    if (s - w / 2 <= ex.min && ex.min <= s + w / 2) break;
    if (s - w / 2 > ex.min)
      s = Finite(s - w);
    else if (s + w / 2 < ex.min)
      s = Finite(s + w);
  }

  std::vector<double> mids{s};
  while (mids.size() < 100 && mids.back() + w / 2 < ex.max)
    mids.push_back(Add(mids.back(), w));
  return Array<double>::From(std::move(mids));
}

Array<double> GetAxisScale(const Array<double>& data, int16_t nIntervals) {
  if (nIntervals < 0) Raise(err::kInvalidArgument);
  bool dimmed = IsDimmedD(data);
  Extremes ex;
  if (dimmed) ex = Scan(data);
  double range = Finite(ex.max - ex.min);

  Array<double> ticks(1, nIntervals + 1);
  if (!dimmed || range == 0) {
    ticks(1) = ex.min;
    for (long i = 2; i <= nIntervals + 1; ++i)
      ticks(i) = ticks(i - 1) + 1;
    return ticks;
  }

  double w0 = Div(range, nIntervals);
  std::array<double, 5> c = Candidates(w0);
  std::array<double, 5> s;
  {
    std::shared_ptr<Host> host = AttachHost();
    for (int j = 0; j < 5; ++j) {
      s[j] = SignedCeiling(*host, ex.min, c[j]);
      if (s[j] > ex.min) s[j] = s[j] - c[j];
    }
  }

  double step = c[4], start = s[4];
  for (int j = 3; j >= 0; --j) {
    if (Add(s[j], Mul(nIntervals, c[j])) >= ex.max) {
      step = c[j];
      start = s[j];
    }
  }
  ticks(1) = start;
  for (long i = 2; i <= nIntervals + 1; ++i)
    ticks(i) = Add(ticks(i - 1), step);
  return ticks;
}

}  // namespace kovex
