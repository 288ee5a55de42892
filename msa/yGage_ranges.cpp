// The averages-and-ranges estimate of the crossed gage study: repeatability
// from the average cell range, reproducibility from the range of the
// operator averages, part to part from the range of the part averages.
#include <cstdint>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/fault_hint.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "msa/yGage_steps.h"
#include "spc/constants.h"

namespace kovex {

namespace {

// Range (GetRange) of the averages sum / divisor of a list of groups.
double RangeOfAverages(const std::vector<double>& sums, double divisor) {
  Array<double> avg(1, static_cast<long>(sums.size()));
  for (size_t i = 0; i < sums.size(); ++i)
    avg(static_cast<long>(i) + 1) = Div(sums[i], divisor);
  return Finite(GetRange(avg));
}

}  // namespace

void RangeComponents(const GageLayout& g, double N, Array<double>& vc) {
  // The counts are 16-bit here: p, o, p * o, r and p * r overflow beyond 32767,
  // the hint naming the count; the ANOVA method has no such limit.
  const char* const instead = "the ANOVA method (AMethod \"ANOVA\") answers these data";
  const int16_t p = Count16(g.P(), "the number of parts", instead),
                o = Count16(g.O(), "the number of operators", instead);
  const int16_t po =
      Count16(static_cast<long long>(p) * o, "the number of part-operator cells", instead);
  const double per_cell = N / po;
  if (!(per_cell < 32767.5))
    RaiseBeyond16Bits("the number of measurements per part-operator cell",
                      static_cast<long long>(per_cell), instead);
  const int16_t r = CInt(per_cell);
  const int16_t pr = Count16(static_cast<long long>(p) * r,
                             "the number of measurements per operator (parts x measurements "
                             "per cell)",
                             instead);
  const int32_t m = CLng(N / o), q = CLng(N / p);

  // 1, 2. Cell ranges (largest and smallest as GetMax and GetMin find them),
  // summed for every operator, every part.
  const size_t cells = static_cast<size_t>(g.P() * g.O());
  std::vector<double> hi(cells), lo(cells);
  std::vector<char> seen(cells, 0);
  for (long j = 0; j < g.n; ++j) {
    size_t c = static_cast<size_t>(g.Cell(j));
    double v = g.y[j];
    if (!seen[c]) {
      seen[c] = 1;
      hi[c] = lo[c] = v;
    } else {
      if (v > hi[c]) hi[c] = v;
      if (v < lo[c]) lo[c] = v;
    }
  }
  double sumR = 0;
  for (long j = 0; j < g.O(); ++j)
    for (long i = 0; i < g.P(); ++i) {
      size_t c = static_cast<size_t>(i * g.O() + j);
      sumR += Finite(hi[c] - lo[c]);
    }
  const double rbar = Div(Finite(sumR), po);

  // 3. Repeatability.
  const double ev = Div(rbar, GetD2(r));
  const double ev2 = Mul(ev, ev);
  // 4, 5. Reproducibility, not limited at 0.
  const double av = Div(RangeOfAverages(g.op_sum, m), GetD2Star(o));
  const double av2 = Finite(Mul(av, av) - Div(ev2, pr));
  // 6, 7. Part to part.
  const double pv = Div(RangeOfAverages(g.part_sum, q), GetD2Star(p));
  const double pv2 = Mul(pv, pv);

  // 8.
  vc(1, 1) = Finite(av2 + ev2);
  vc(2, 1) = ev2;
  vc(3, 1) = av2;
  vc(6, 1) = pv2;
  vc(7, 1) = Finite(pv2 + ev2 + av2);
}

}  // namespace kovex
