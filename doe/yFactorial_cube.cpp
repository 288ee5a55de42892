// yFactorial.CubeOutput: the cube plot of 3 to 8 factors.
#include <array>
#include <vector>

#include "doe/coded_levels.h"
#include "doe/yFactorial.h"
#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// Layout by number of factors (index K - 3): cages, offsets and scales.
struct CubeLayout {
  int cages;
  double x_offset, y_offset, x_scale, y_scale;
};
constexpr CubeLayout kLayouts[] = {{1, -3, -3, 16, 16},     {2, -5, -7, 47, 20},
                                   {4, -10, -10, 55, 55},   {9, -10, -10, 70, 70},
                                   {18, -20, -18, 170, 78}, {36, -25, -25, 180, 180}};

// Label positions (name, low, high) of factors 1 to 8, in drawing units.
constexpr double kLabelX[8][3] = {{3.5, 1, 6},  {-1, -1, -1}, {9.5, 8, 11}, {20, 12, 28},
                                  {-5, -5, -5}, {50, 46, 54}, {65, 50, 80}, {-10, -10, -10}};
constexpr double kLabelY[8][3] = {{-1, -1, -1}, {3.5, 1, 6}, {2.5, 1, 4},     {-5, -5, -5},
                                  {20, 12, 28}, {10, 6, 14}, {-10, -10, -10}, {65, 50, 80}};

// Corner c (1 to 256): place w in its group of eight sets factors 1 to 3
// (factor 1 high for w 4 to 7; factors 2, 3 by w mod 4: ll, hl, hh, lh), the
// group's bits factors 4 to 8. Returns the high factors as bits (factor f at
// bit f - 1).
unsigned CornerHigh(long c) {
  const unsigned q = static_cast<unsigned>(c - 1), w = q % 8, g = q / 8;
  static constexpr unsigned kF23[4] = {0, 1, 3, 2};  // bit 0: factor 2, bit 1: factor 3
  return (w >= 4 ? 1u : 0u) | kF23[w % 4] << 1 | g << 3;
}

// The corner of a run's levels (all +1 or -1), the inverse of CornerHigh; 0
// when a level is 0.
long CornerOf(const int8_t* level, long k) {
  unsigned high = 0;
  for (long f = 0; f < k; ++f) {
    if (level[f] == 0) return 0;
    if (level[f] > 0) high |= 1u << f;
  }
  static constexpr unsigned kPlace[4] = {0, 1, 3, 2};  // (f2, f3) bits -> w mod 4
  const unsigned w = ((high & 1u) ? 4u : 0u) + kPlace[(high >> 1) & 3u];
  return static_cast<long>((high >> 3) * 8 + w + 1);
}

// Drawing-unit position of a corner (factors above k low).
std::array<double, 2> CornerPosition(long c, long k) {
  const unsigned h = CornerHigh(c) & ((1u << k) - 1);
  auto b = [&](int f) { return static_cast<double>(h >> (f - 1) & 1u); };
  return {1 + 5 * b(1) + 3 * b(3) + 30 * b(4) + 15 * b(6) + 90 * b(7),
          1 + 5 * b(2) + 3 * b(3) + 30 * b(5) + 15 * b(6) + 90 * b(8)};
}

// The first `cages` cages: per set of eight groups its eight small cages,
// then its large cage through corner 6 of each group.
std::vector<long> CageCorners(int cages) {
  static constexpr int kSmall[16] = {1, 2, 3, 4, 1, 5, 6, 7, 8, 5, 6, 2, 3, 7, 8, 4};
  static constexpr int kLarge[16] = {1, 3, 7, 5, 1, 2, 4, 8, 6, 2, 4, 3, 7, 8, 6, 5};
  std::vector<long> corners;
  for (int set = 0; static_cast<int>(corners.size()) < 16 * cages; ++set) {
    for (int g = 0; g < 8 && static_cast<int>(corners.size()) < 16 * cages; ++g)
      for (int p : kSmall)
        corners.push_back((set * 8 + g) * 8 + p);
    if (static_cast<int>(corners.size()) < 16 * cages)
      for (int g : kLarge)
        corners.push_back((set * 8 + g - 1) * 8 + 6);
  }
  return corners;
}

}  // namespace

void yFactorial::CubeOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& dc,
                            Array<std::string>& FName, Array<std::string>& FLow,
                            Array<std::string>& FHigh, Array<std::string>& CubeCageX,
                            Array<std::string>& CubeCageY, Array<std::string>& CubePointX,
                            Array<std::string>& CubePointY, Array<std::string>& CubePointL,
                            Array<std::string>& CubeLabelX, Array<std::string>& CubeLabelY,
                            Array<std::string>& CubeLabelL) {
  // Coded levels of every run; the centre-point mark is read but codes alike.
  const long n = dx.UBound(1), k = dx.UBound(2);
  if (dx.LBound(1) != 1 || dx.LBound(2) != 1) Raise(err::kSubscript);
  const std::vector<int8_t> coded = CodeSettings(dx, FLow, FHigh);
  for (long j = 1; j <= n; ++j)
    (void)dc(j);
  if (k < 3 || k > 8) Raise(err::kSubscript);
  const CubeLayout& layout = kLayouts[k - 3];
  auto X = [&](double x) { return NumToText((x - layout.x_offset) / layout.x_scale); };
  auto Y = [&](double y) { return NumToText((y - layout.y_offset) / layout.y_scale); };

  // Corner sums in run order.
  const long corners = 1L << k;
  std::vector<double> sum(static_cast<size_t>(corners) + 1, 0);
  std::vector<long> count(static_cast<size_t>(corners) + 1, 0);
  for (long j = 1; j <= n; ++j) {
    const long c = CornerOf(&coded[static_cast<size_t>(j - 1) * static_cast<size_t>(k)], k);
    if (c == 0) continue;
    sum[static_cast<size_t>(c)] = Add(sum[static_cast<size_t>(c)], dy(j));
    ++count[static_cast<size_t>(c)];
  }
  std::vector<std::string> px, py, pl;
  for (long c = 1; c <= corners; ++c) {
    if (count[static_cast<size_t>(c)] == 0) continue;
    const auto pos = CornerPosition(c, k);
    px.push_back(X(pos[0]));
    py.push_back(Y(pos[1]));
    pl.push_back(NumToText(sum[static_cast<size_t>(c)] /
                           static_cast<double>(count[static_cast<size_t>(c)])));
  }
  if (px.empty()) Raise(err::kSubscript);  // no run on a corner

  const std::vector<long> cage = CageCorners(layout.cages);
  Array<std::string> cx(1, static_cast<long>(cage.size())), cy(1, static_cast<long>(cage.size()));
  for (size_t i = 0; i < cage.size(); ++i) {
    const auto pos = CornerPosition(cage[i], k);
    cx(static_cast<long>(i) + 1) = X(pos[0]);
    cy(static_cast<long>(i) + 1) = Y(pos[1]);
  }
  Array<std::string> lx(1, 3 * k), ly(1, 3 * k), ll(1, 3 * k);
  for (long f = 1; f <= k; ++f)
    for (long e = 0; e < 3; ++e) {
      lx(3 * f - 2 + e) = X(kLabelX[f - 1][e]);
      ly(3 * f - 2 + e) = Y(kLabelY[f - 1][e]);
    }
  for (long f = 1; f <= k; ++f) {
    ll(3 * f - 2) = FName(f);
    ll(3 * f - 1) = FLow(f);
    ll(3 * f) = FHigh(f);
  }

  CubeCageX = cx;
  CubeCageY = cy;
  CubePointX = Array<std::string>::From(px);
  CubePointY = Array<std::string>::From(py);
  CubePointL = Array<std::string>::From(pl);
  CubeLabelX = lx;
  CubeLabelY = ly;
  CubeLabelL = ll;
}

}  // namespace kovex
