#include "doe/yFactorial.h"

#include <array>
#include <vector>

#include "doe/coded_levels.h"
#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/level_index.h"
#include "foundation/plot_scales.h"
#include "foundation/statistics.h"

namespace kovex {

namespace {

// A running sum and count of the responses of one class of runs.
struct Tally {
  double sum = 0;
  long count = 0;
  void Add(double y) {
    sum += y;
    ++count;
  }
  // The sum is checked once, here (overflow, 6).
  double Mean() const {
    return count > 0 ? Finite(sum) / static_cast<double>(count) : MissingValue;
  }
};

// The runs of dx: their number and the factors (columns), both from 1.
struct Runs {
  long n, k;
  std::vector<int8_t> coded;  // row-major n x k
  int Level(long j, long f) const {
    return coded[static_cast<size_t>(j - 1) * static_cast<size_t>(k) + static_cast<size_t>(f - 1)];
  }
};

Runs CodeRuns(const Array<std::string>& dx, const Array<std::string>& FLow,
              const Array<std::string>& FHigh) {
  Runs r;
  r.n = dx.UBound(1);
  r.k = dx.UBound(2);
  if (dx.LBound(1) != 1 || dx.LBound(2) != 1) Raise(err::kSubscript);
  r.coded = CodeSettings(dx, FLow, FHigh);
  return r;
}

}  // namespace

// Both plots read every response: dy holds exactly one per run of dx (a
// longer one would enter the overall mean and the axis scale with responses
// of no run).
void yFactorial::MainEffectsOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& dc,
                                   Array<std::string>& FName, Array<std::string>& FLow,
                                   Array<std::string>& FHigh, Array<std::string>& PlotX,
                                   Array<double>& PlotY, Array<double>& PlotYC,
                                   Array<std::string>& PlotXM, Array<double>& PlotYM) {
  const long k = FName.UBound(1);
  Array<std::string> x(1, 3 * k), xm(1, k);
  Array<double> y(1, 3 * k), yc(1, 3 * k), ym(1, k);
  const long n = dx.UBound(1), k_dx = dx.UBound(2);
  if (dx.LBound(1) != 1 || dx.LBound(2) != 1) Raise(err::kSubscript);
  RequireRowCount(dy, n);
  // Settings apart from a level by end blanks alone are looked for as the
  // pass codes them, and said after it; a failure on the way says them first
  // from a pass of their own, as they were said before anything below.
  SettingsApartByBlanks apart;
  try {
    const double mean = GetMean(dy);
    std::vector<char> factorial(static_cast<size_t>(n));
    for (long j = 1; j <= n; ++j)
      factorial[static_cast<size_t>(j - 1)] = dc(j) == 1;
    // dy holds exactly the rows 1 to n (checked above).
    const double* response = n >= 1 ? &dy(1) : nullptr;
    const char* is_factorial = factorial.data();
    for (long i = 1; i <= k_dx; ++i) {
      // One pass over the factor's column: factorial low / high, centre low /
      // other / high.
      const std::string& lo = FLow(i);
      const std::string& hi = FHigh(i);
      const std::string* col = dx.data() + static_cast<size_t>(i - 1) * static_cast<size_t>(n);
      std::array<Tally, 5> t;
      apart.Column(i, lo, hi);
      // With two level texts without end blanks, only a setting with one of
      // its own can be apart from them: the column is looked at again once
      // it has one.
      const bool plain = apart.PlainLevels();
      bool blank = false;
      for (long j = 1; j <= n; ++j) {
        const std::string& s = col[j - 1];
        const int level = CodedLevel(s, lo, hi);
        if (level == 0) [[unlikely]] {
          if (plain)
            blank |= !InkedEnds(s);
          else
            apart.Neither(s);
        }
        if (is_factorial[j - 1]) {
          if (level != 0) t[level > 0 ? 1 : 0].Add(response[j - 1]);
        } else {
          t[static_cast<size_t>(3 + level)].Add(response[j - 1]);
        }
      }
      for (long j = 0; blank && j < n && !apart.Named(); ++j)
        if (CodedLevel(col[j], lo, hi) == 0) apart.Neither(col[j]);
      x(3 * i - 2) = FLow(i);
      x(3 * i - 1) = "";
      x(3 * i) = FHigh(i);
      y(3 * i - 2) = t[0].Mean();
      y(3 * i - 1) = MissingValue;
      y(3 * i) = t[1].Mean();
      yc(3 * i - 2) = t[2].Mean();
      yc(3 * i - 1) = t[3].Mean();
      yc(3 * i) = t[4].Mean();
      xm(i) = FName(i);
      ym(i) = mean;
    }
  } catch (...) {
    WarnSettingsApartByBlanks(dx, FLow, FHigh);
    throw;
  }
  apart.Say();
  PlotX = x;
  PlotY = y;
  PlotYC = yc;
  PlotXM = xm;
  PlotYM = ym;
}

void yFactorial::InteractionsOutput(
    Array<double>& dy, Array<std::string>& dx, Array<double>& dc, Array<std::string>& FName,
    Array<std::string>& FLow, Array<std::string>& FHigh, Array<double>& PlotX,
    Array<double>& PlotY1, Array<double>& PlotY2, Array<double>& PlotY1C, Array<double>& PlotY2C,
    Array<double>& GridY, Array<double>& GridX, Array<double>& YAxisX, Array<double>& YAxisY,
    Array<double>& YAxis, Array<double>& XAxisX, Array<double>& XAxisY, Array<std::string>& XAxis) {
  constexpr long kPositions = 363;  // 11 cells of 3 points in each of 11 rows
  const long K = dx.UBound(2);
  Array<double> px(1, kPositions), y1(1, kPositions), y2(1, kPositions), y1c(1, kPositions),
      y2c(1, kPositions), gy(1, 6 * (K - 1) + 1), gx(1, 6 * (K - 1) + 1), ax(1, 4 * K),
      ay(1, 4 * K), lx(1, 3 * K), ly(1, 3 * K);
  Array<std::string> labels(1, 3 * K);
  for (auto* a : {&px, &y1, &y2, &y1c, &y2c})
    a->Fill(MissingValue);
  RequireRowCount(dy, dx.UBound(1));
  const Array<double> ticks = GetAxisScale(dy, 3);
  const double bot = ticks(ticks.LBound(1)), top = ticks(ticks.UBound(1));
  // More than 11 factors overflow the point arrays.
  if (K > 11) Raise(err::kSubscript);

  const Runs runs = CodeRuns(dx, FLow, FHigh);
  std::vector<char> factorial(static_cast<size_t>(runs.n));
  for (long j = 1; j <= runs.n; ++j)
    factorial[static_cast<size_t>(j - 1)] = dc(j) == 1;
  long pos = 0;
  auto cell_x = [&](long c) {
    for (long t : {1, 5, 9})
      px(++pos) = static_cast<double>(10 * (c - 1) + t);
  };
  for (long i = 1; i <= K - 1; ++i) {
    const double base = static_cast<double>(10 * (K - i) + 1);
    for (long c = 1; c <= i; ++c) {
      cell_x(c);
      if (c == i) {
        y1(pos - 2) = static_cast<double>(10 * (K - i) + 4);
        y2(pos - 2) = static_cast<double>(10 * (K - i) + 2);
      }
    }
    for (long L = i + 1; L <= K; ++L) {
      // Classes by (level of i, level of L), each level -1, 0, +1 at index
      // level + 1: factorial runs (both levels set) and centre-point runs.
      std::array<Tally, 9> fact, centre;
      for (long j = 1; j <= runs.n; ++j) {
        const int a = runs.Level(j, i), b = runs.Level(j, L);
        if (factorial[static_cast<size_t>(j - 1)]) {
          if (a != 0 && b != 0) fact[static_cast<size_t>((a + 1) * 3 + b + 1)].Add(dy(j));
        } else {
          centre[static_cast<size_t>((a + 1) * 3 + b + 1)].Add(dy(j));
        }
      }
      auto put = [&](Array<double>& series, long p, const Tally& t) {
        if (t.count > 0) series(p) = base + Div(8 * (t.Mean() - bot), top - bot);
      };
      auto cls = [](std::array<Tally, 9>& a, int li, int lL) -> const Tally& {
        return a[static_cast<size_t>((li + 1) * 3 + lL + 1)];
      };
      cell_x(L);
      for (int point = 0; point < 3; ++point) {
        const long p = pos - 2 + point;
        const int lL = point - 1;  // L low, neither, high
        if (lL != 0) {
          put(y1, p, cls(fact, -1, lL));
          put(y2, p, cls(fact, 1, lL));
        }
        put(y1c, p, cls(centre, -1, lL));
        put(y1c, p, cls(centre, 0, lL));
        put(y2c, p, cls(centre, 1, lL));
      }
    }
    for (long c = K + 1; c <= 11; ++c)
      cell_x(c);
  }
  const double scale = static_cast<double>(10 * K);
  for (auto* a : {&px, &y1, &y2, &y1c, &y2c})
    for (double& v : *a)
      if (v != MissingValue) v /= scale;

  // Grid: vertical lines joined along the bottom edge, then horizontal lines
  // joined along the right edge.
  const double s = 1.0 / static_cast<double>(K);
  long g = 0;
  auto grid = [&](double x, double y) {
    ++g;
    gx(g) = x;
    gy(g) = y;
  };
  for (long c = 1; c <= K - 1; ++c) {
    grid(c * s, 0);
    grid(c * s, 1);
    grid(c * s, 0);
  }
  if (K > 1) grid(1, 0);
  for (long r = 1; r <= K - 1; ++r) {
    grid(1, r * s);
    grid(0, r * s);
    grid(1, r * s);
  }
  // Labels: low and high texts under each column, the name atop its diagonal cell.
  for (long v = 1; v <= FLow.UBound(1); ++v) {
    lx(3 * v - 2) = static_cast<double>(10 * (v - 1) + 1) / scale;
    ly(3 * v - 2) = 0;
    labels(3 * v - 2) = FLow(v);
    lx(3 * v - 1) = static_cast<double>(10 * (v - 1) + 5) / scale;
    ly(3 * v - 1) = static_cast<double>(10 * (K - v) + 10) / scale;
    labels(3 * v - 1) = FName(v);
    lx(3 * v) = static_cast<double>(10 * (v - 1) + 9) / scale;
    ly(3 * v) = 0;
    labels(3 * v) = FHigh(v);
  }
  // Ticks of every row, from the bottom row up.
  const long nt = ticks.Extent(1);
  for (long b = 1; b <= K; ++b)
    for (long t = 1; t <= nt; ++t) {
      ax((b - 1) * nt + t) = 0;
      ay((b - 1) * nt + t) =
          (static_cast<double>(10 * (b - 1) + 1) + static_cast<double>(t - 1) * 8 / 3) / scale;
    }

  PlotX = px;
  PlotY1 = y1;
  PlotY2 = y2;
  PlotY1C = y1c;
  PlotY2C = y2c;
  GridY = gy;
  GridX = gx;
  YAxisX = ax;
  YAxisY = ay;
  YAxis = ticks;
  XAxisX = lx;
  XAxisY = ly;
  XAxis = labels;
}

}  // namespace kovex
