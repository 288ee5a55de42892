#include "descriptive/yMatrix.h"

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/fault_hint.h"
#include "foundation/text.h"

namespace kovex {

void yMatrix::MatrixOutput(Array<double>& dy, Array<std::string>& dyn, Array<double>& DataY,
                           Array<double>& DataX, Array<double>& AxisY, Array<double>& AxisX,
                           Array<std::string>& AxisL, Array<double>& GridY, Array<double>& GridX,
                           bool Partial) {
  // Counts and sizes are 16-bit: the point count (k - 1) * k * n, taken in full
  // before halving, must stay within 32,767; beyond it the hint says what fits.
  const long rows = dy.UBound(1), cols = dy.UBound(2);
  const long long pairs = static_cast<long long>(cols - 1) * cols;
  const std::string fewer =
      pairs > 32767
          ? std::string("plot at most 181 columns (one row of 181 columns makes 32580 points)")
      : pairs > 0 ? "plot at most " + std::to_string(32767 / pairs) + " rows of " +
                        std::to_string(cols) + " columns (a sample of dy's rows)"
                  : std::string(
                        "and a single column makes no point at any number of rows "
                        "(fails with 9): a matrix plot pairs the columns, so dy needs 2 or "
                        "more");
  const int16_t n = Count16(rows, "the number of rows of dy", fewer.c_str());
  const int16_t k = Count16(cols, "the number of columns of dy", fewer.c_str());
  int16_t points = Count16(
      pairs * n, "the number of points (k - 1) k n of dy's k columns and n rows", fewer.c_str());
  if (Partial) points = static_cast<int16_t>(points / 2);
  // No point (a single column or no row): the point arrays cannot be sized.
  if (points < 1 && k == 1)
    RaiseWithHint(err::kSubscript,
                  "dy has 1 column, and a matrix plot pairs the columns: a single column makes "
                  "no point, so dy needs 2 or more");
  if (points < 1) Raise(err::kSubscript);
  // Each variable's name labels its diagonal panel: dyn(1) to dyn(k).
  const bool listed = dyn.IsDimmed() && dyn.Rank() == 1;
  if (!listed || dyn.LBound(1) > 1 || dyn.UBound(1) < k) {
    const long given = listed ? dyn.UBound(1) - dyn.LBound(1) + 1 : 0;
    RaiseWithHint(err::kSubscript, "dyn has " + std::to_string(given) +
                                       (given == 1 ? " name" : " names") + ", dy " +
                                       std::to_string(k) +
                                       " columns: dyn holds the name of each column of dy, from "
                                       "index 1");
  }
  const int16_t labels = Mul16(5, k);
  const int16_t grid = Add16(Mul16(6, Add16(k, -1)), 1);

  Array<double> dataY(1, points), dataX(1, points);
  Array<double> axisY(1, labels), axisX(1, labels);
  Array<std::string> axisL(1, labels);
  Array<double> gridY(1, grid), gridX(1, grid);

  // Range of each variable over rows 1..n; a zero range is widened to 1.
  std::vector<double> lo(static_cast<size_t>(k) + 1), hi(lo.size()), scale(lo.size());
  for (int16_t v = 1; v <= k; ++v) {
    lo[v] = hi[v] = dy(1, v);
    for (int16_t i = 2; i <= n; ++i) {
      const double x = dy(i, v);
      if (x < lo[v]) lo[v] = x;
      if (x > hi[v]) hi[v] = x;
    }
  }
  for (int16_t v = 1; v <= k; ++v) {
    if (Finite(hi[v] - lo[v]) == 0) hi[v] = lo[v] + 1;
    scale[v] = Div(8, hi[v] - lo[v]);
  }

  // Band v occupies [(v - 1)/k, v/k]; the data range fills its middle eight tenths.
  const double tenK = 10.0 * k;
  auto pos = [&](int16_t v, double x) {
    return ((10.0 * (v - 1) + (x - lo[v]) * scale[v]) + 1) / tenK;
  };

  long p = 0;
  auto block = [&](bool mirrored) {
    for (int16_t a = 1; a <= k - 1; ++a)
      for (int16_t b = a + 1; b <= k; ++b)
        for (int16_t i = 1; i <= n; ++i) {
          ++p;
          const double xa = pos(a, dy(i, a)), xb = pos(b, dy(i, b));
          dataX(p) = mirrored ? xa : xb;
          dataY(p) = mirrored ? xb : xa;
        }
  };
  block(false);
  if (!Partial) block(true);

  for (int16_t v = 1; v <= k; ++v) {
    const long c = 5L * (v - 1);
    const double pLo = (10.0 * (v - 1) + 1) / tenK;
    const double pHi = (10.0 * (v - 1) + 9) / tenK;
    const double pMid = (10.0 * (v - 1) + 5) / tenK;
    const std::string loText = NumToText(lo[v]), hiText = NumToText(hi[v]);
    axisX(c + 1) = pLo, axisY(c + 1) = 0, axisL(c + 1) = loText;
    axisX(c + 2) = 0, axisY(c + 2) = pLo, axisL(c + 2) = loText;
    axisX(c + 3) = pHi, axisY(c + 3) = 0, axisL(c + 3) = hiText;
    axisX(c + 4) = 0, axisY(c + 4) = pHi, axisL(c + 4) = hiText;
    axisX(c + 5) = pMid, axisY(c + 5) = pMid, axisL(c + 5) = dyn(v);
  }

  // One polyline: each inner vertical divider up and down from the bottom
  // edge, along the bottom to (1, 0), then each inner horizontal divider
  // across and back from the right edge.
  const double step = 1.0 / k;
  long g = 0;
  auto vertex = [&](double x, double y) {
    ++g;
    gridX(g) = x;
    gridY(g) = y;
  };
  for (int16_t v = 1; v <= k - 1; ++v) {
    vertex(v * step, 0);
    vertex(v * step, 1);
    vertex(v * step, 0);
  }
  vertex(1, 0);
  for (int16_t v = 1; v <= k - 1; ++v) {
    vertex(1, v * step);
    vertex(0, v * step);
    vertex(1, v * step);
  }

  DataY = std::move(dataY);
  DataX = std::move(dataX);
  AxisY = std::move(axisY);
  AxisX = std::move(axisX);
  AxisL = std::move(axisL);
  GridY = std::move(gridY);
  GridX = std::move(gridX);
}

}  // namespace kovex
