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

// Read access to rows 1..n of an array whose cells cover them, first row at lb.
class Rows {
 public:
  Rows(const Array<double>& a, long lb) : p_(a.data() + (lb - a.LBound())) {}
  double operator[](long i) const { return p_[i - 1]; }

 private:
  const double* p_;
};

}  // namespace

PlottingPositions GetPlottingPositions(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                                       const std::string& pMtd) {
  const Method method = MethodOf(pMtd);
  // Every array must hold every row before anything moves.
  if (SA.Rank() != 1) Raise(err::kSubscript);
  const long lb = SA.LBound(), ub = SA.UBound();
  if (!HasRows(EA, lb, ub) || !HasRows(FA, lb, ub)) Raise(err::kSubscript);
  const long n = ub - lb + 1;

  PlottingPositions out;
  if (n == 0) {
    out.s = out.e = out.f = out.F = Array<double>(1, 0);
    return out;
  }
  if (method == Method::Turnbull)
    SortRows(EA, SA, FA, lb, ub);
  else
    SortRows(SA, EA, FA, lb, ub);

  const Rows sa(SA, lb), ea(EA, lb), fa(FA, lb);
  long m = 0;
  double total = 0;  // all rows' frequencies, for "Turnbull"
  for (long i = 1; i <= n; ++i) {
    if (ea[i] != MissingValue) ++m;
    if (method == Method::Turnbull) total = Add(total, fa[i]);
  }
  out.s = Array<double>(1, m);
  out.e = Array<double>(1, m);
  out.f = Array<double>(1, m);
  out.F = Array<double>(1, m);
  double* s = out.s.data();
  double* e = out.e.data();
  double* f = out.f.data();
  double* F = out.F.data();
  const bool complete = m == n;
  const double dn = static_cast<double>(n);

  // One pass in sorted order: adjusted ranks, product-limit survival and
  // cumulative frequency, each failure's position as it is reached.
  double prev = 0, incr = 0;  // previous adjusted rank and the current step
  double surv = 1;            // S after the rows so far
  double cum = 0;             // cumulative frequency of the failures
  long k = 0;
  for (long i = 1; i <= n; ++i) {
    if (ea[i] == MissingValue) {
      incr = 0;  // the next failure takes a new step
      continue;
    }
    const double di = static_cast<double>(i);
    if (incr == 0) incr = (dn + 1 - prev) / (dn - di + 2);
    const double rank = prev + incr;
    prev = rank;
    s[k] = sa[i];
    e[k] = ea[i];
    f[k] = fa[i];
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
        if (pos == 1) pos = k > 0 ? F[k - 1] + 0.9 * (1 - F[k - 1]) : 0;
        break;
      case Method::Turnbull:
        cum = Add(cum, fa[i]);
        pos = Div(cum, total);
        break;
      case Method::Other:
        break;
    }
    F[k] = pos;
    ++k;
  }
  // "Turnbull": a last point at 1 (no suspended frequency) is not plotted.
  if (method == Method::Turnbull && m > 0 && F[m - 1] == 1) {
    out.s.ReDimPreserve(m - 1);
    out.e.ReDimPreserve(m - 1);
    out.f.ReDimPreserve(m - 1);
    out.F.ReDimPreserve(m - 1);
  }
  return out;
}

}  // namespace kovex
