#include "lifedata_engine/plotting_positions.h"

#include <cstdint>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/sorting.h"

namespace kovex {

namespace {

enum class Method { MedianRank, KaplanMeier, ModifiedKaplanMeier, HerdJohnson, Turnbull, Other };

Method MethodOf(const std::string& pMtd) {
  if (pMtd == "Median rank") return Method::MedianRank;
  if (pMtd == "Kaplan-Meier") return Method::KaplanMeier;
  if (pMtd == "Modified Kaplan-Meier") return Method::ModifiedKaplanMeier;
  if (pMtd == "Herd-Johnson") return Method::HerdJohnson;
  if (pMtd == "Turnbull") return Method::Turnbull;
  return Method::Other;
}

// Whether a holds a cell for every row lb..ub.
bool HasRows(const Array<double>& a, long lb, long ub) {
  return a.Rank() == 1 && a.LBound() <= lb && a.UBound() >= ub;
}

// Sorts rows lb..ub ascending by keys, carrying the companions along.
void SortRows(Array<double>& keys, Array<double>& c1, Array<double>& c2, long lb, long ub) {
  if (keys.LBound() == lb && keys.UBound() == ub) {
    QuickSortD2(keys, c1, c2, 0, 0, true);
  } else {
    // A longer key array: only the rows are sorted (hi = 0 would mean all of it).
    if (ub == 0) Raise(err::kSubscript);
    QuickSortD2(keys, c1, c2, CheckedInt<int32_t>(lb), CheckedInt<int32_t>(ub), true);
  }
}

// Row 1 of a, once its cells are known to cover the rows of SA (which start
// at SA's lower bound); null when there are no rows.
const double* FirstRow(const Array<double>& a, const Array<double>& SA) {
  return SA.size() == 0 ? nullptr : a.data() + (SA.LBound() - a.LBound());
}

// The steps shared by both entry points. Checks the rows, sorts them, then
// calls begin(m) with the number of failure rows and point(k, row, F) for
// k = 0 .. m - 1 in sorted order (row: the failure's position among the rows,
// 1 to n, read through FirstRow); returns the number of points to keep (m, or
// m - 1 after the "Turnbull" drop rule).
template <class Begin, class Point>
long PlotPositions(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& pMtd,
                   Begin begin, Point point) {
  const Method method = MethodOf(pMtd);
  // Every array must hold every row before anything moves.
  if (SA.Rank() != 1) Raise(err::kSubscript);
  const long lb = SA.LBound(), ub = SA.UBound();
  if (!HasRows(EA, lb, ub) || !HasRows(FA, lb, ub)) Raise(err::kSubscript);
  const long n = ub - lb + 1;
  if (n == 0) {
    begin(0);
    return 0;
  }
  if (method == Method::Turnbull)
    SortRows(EA, SA, FA, lb, ub);
  else
    SortRows(SA, EA, FA, lb, ub);

  const double* ea = FirstRow(EA, SA);
  const double* fa = FirstRow(FA, SA);
  long m = 0;
  double total = 0;  // all rows' frequencies, for "Turnbull"
  for (long i = 1; i <= n; ++i) {
    if (ea[i - 1] != MissingValue) ++m;
    if (method == Method::Turnbull) total = Add(total, fa[i - 1]);
  }
  if (method == Method::Turnbull && m > 0 && total == 0) Raise(err::kDivisionByZero);
  begin(m);
  const bool complete = m == n;
  const double dn = static_cast<double>(n);

  // One pass in sorted order: adjusted ranks, product-limit survival and
  // cumulative frequency, each failure's position as it is reached.
  double prev = 0, incr = 0;  // previous adjusted rank and the current step
  double surv = 1;            // S after the rows so far
  double cum = 0;             // cumulative frequency of the failures
  double last = 0;            // the previous point's position
  long k = 0;
  for (long i = 1; i <= n; ++i) {
    if (ea[i - 1] == MissingValue) {
      incr = 0;  // the next failure takes a new step
      continue;
    }
    const double di = static_cast<double>(i);
    if (incr == 0) incr = (dn + 1 - prev) / (dn - di + 2);
    const double rank = prev + incr;
    prev = rank;
    const double dk = static_cast<double>(k + 1);
    double pos = 0;
    switch (method) {
      case Method::MedianRank:
        pos = (rank - 0.3) / (dn + 0.4);
        break;
      case Method::ModifiedKaplanMeier:
        if (complete) {
          pos = (dk - 0.5) / dn;
        } else {
          const double before = surv;
          surv *= (dn - di) / (dn - di + 1);
          pos = 1 - (before + surv) / 2;
        }
        break;
      case Method::HerdJohnson:
        if (complete) {
          pos = dk / (dn + 1);
        } else {
          surv *= (dn - di + 1) / (dn - di + 2);
          pos = 1 - surv;
        }
        break;
      case Method::KaplanMeier:
        if (complete) {
          pos = dk < dn ? dk / dn : 1;
        } else {
          surv *= (dn - di) / (dn - di + 1);
          pos = 1 - surv;
        }
        // The last row reaches 1: nine tenths of the way from the previous
        // point, or 0 when there is none.
        if (pos == 1) pos = k > 0 ? last + 0.9 * (1 - last) : 0;
        break;
      case Method::Turnbull:
        cum = Add(cum, fa[i - 1]);
        pos = Div(cum, total);
        break;
      case Method::Other:
        break;
    }
    point(k, i, pos);
    last = pos;
    ++k;
  }
  // "Turnbull": a last point at 1 (no suspended frequency) is not plotted.
  return method == Method::Turnbull && m > 0 && last == 1 ? m - 1 : m;
}

}  // namespace

PlottingPositions GetPlottingPositions(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                                       const std::string& pMtd) {
  PlottingPositions out;
  double *s = nullptr, *e = nullptr, *f = nullptr, *F = nullptr;
  const double *sa = nullptr, *ea = nullptr, *fa = nullptr;  // row 1 of each
  long kept = PlotPositions(
      SA, EA, FA, pMtd,
      [&](long m) {
        sa = FirstRow(SA, SA);
        ea = FirstRow(EA, SA);
        fa = FirstRow(FA, SA);
        out.s = Array<double>(1, m);
        out.e = Array<double>(1, m);
        out.f = Array<double>(1, m);
        out.F = Array<double>(1, m);
        s = out.s.data();
        e = out.e.data();
        f = out.f.data();
        F = out.F.data();
      },
      [&](long k, long row, double pos) {
        s[k] = sa[row - 1];
        e[k] = ea[row - 1];
        f[k] = fa[row - 1];
        F[k] = pos;
      });
  if (kept < out.F.UBound()) {
    out.s.ReDimPreserve(kept);
    out.e.ReDimPreserve(kept);
    out.f.ReDimPreserve(kept);
    out.F.ReDimPreserve(kept);
  }
  return out;
}

void GetPlotTimesAndPositions(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                              const std::string& pMtd, Array<double>& t, Array<double>& F) {
  Array<double> times, positions;
  double *tp = nullptr, *Fp = nullptr;
  const double* at = nullptr;  // row 1 of the plotted times
  long kept = PlotPositions(
      SA, EA, FA, pMtd,
      [&](long m) {
        at = FirstRow(pMtd == "Turnbull" ? EA : SA, SA);
        times = Array<double>(1, m);
        positions = Array<double>(1, m);
        tp = times.data();
        Fp = positions.data();
      },
      [&](long k, long row, double pos) {
        tp[k] = at[row - 1];
        Fp[k] = pos;
      });
  if (kept < positions.UBound()) {
    times.ReDimPreserve(kept);
    positions.ReDimPreserve(kept);
  }
  t = std::move(times);
  F = std::move(positions);
}

}  // namespace kovex
