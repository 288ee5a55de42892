// Fits of the general linear model: the full fit through RegOutput, the
// sequential and adjusted sums of squares of the terms, F, P and the result
// tables.
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/least_squares.h"
#include "foundation/matrix.h"
#include "foundation/statistics.h"
#include "foundation/term_sums.h"
#include "foundation/yRegression.h"
#include "models/yGLM_terms.h"

namespace kovex::glm {

void FitAndTables(FitCall& call, Design& d, const TermList& terms, FactorColumns& factors) {
  using namespace regmain;
  const long t = terms.Count(), p = d.p;

  // Full fit.
  yRegression reg;
  Array<double> coef, se, tv, pv, main;
  LeastSquaresFit fit;  // its decomposition gives the terms' sums of squares
  reg.RegOutputWithFit(call.dy, d.X, coef, se, tv, pv, call.FittedV, call.Residual, main, true,
                       call.ResidualPlot, fit);
  if (call.ResidualPlot) return;

  Array<double> table(1, p, 1, 4);
  for (long j = 1; j <= p; ++j) {
    table(j, 1) = coef(j);
    table(j, 2) = se(j);
    table(j, 3) = tv(j);
    table(j, 4) = pv(j);
  }
  call.regtable = std::move(table);
  call.DS = main(kS);
  call.r2 = main(kRSq);
  call.R2a = main(kRSqAdj);
  Array<std::string> labels(1, p);
  for (long j = 1; j <= p; ++j)
    labels(j) = d.names[static_cast<size_t>(j - 1)];
  call.Reglabel = std::move(labels);

  const size_t rows = static_cast<size_t>(t + 2);
  AnovaColumns a{std::vector<double>(rows, 0.0), std::vector<double>(rows, 0.0),
                 std::vector<double>(rows, 0.0), std::vector<double>(rows, 0.0),
                 std::vector<double>(rows, 0.0)};
  call.ANOVAlabel = Array<std::string>(1, t + 2);

  // Sums of squares of the terms: the sequential gain of each term over the
  // terms before it and the adjusted loss when it alone leaves the model,
  // from the effects of the full fit's factor (TermSums), so that each carries
  // the rounding of the data rather than that of the fits' totals. A term
  // that adds nothing within that rounding has 0.
  std::vector<std::vector<long>> columns(static_cast<size_t>(t));
  for (long c = 2; c <= p; ++c) {
    const long u = d.owner[static_cast<size_t>(c - 1)];
    if (u < 1 || u > t) Raise(err::kSubscript);
    columns[static_cast<size_t>(u - 1)].push_back(c);
    a.DF[static_cast<size_t>(u - 1)] += 1;
  }
  const TermSums sums(fit);
  const std::vector<double> seq = sums.Sequential(columns);
  const size_t err = static_cast<size_t>(t), total = static_cast<size_t>(t + 1);
  for (size_t u = 0; u < err; ++u)
    a.SeqSS[u] = t >= 2 ? seq[u] : main(kSSR);
  a.SeqSS[err] = main(kSSE);
  a.SeqSS[total] = main(kSST);
  a.DF[err] = main(kDFE);
  a.DF[total] = main(kDFT);

  // Adjusted sums of squares; with one term, that of the full fit.
  for (long u = 1; u <= t; ++u)
    a.AdjSS[static_cast<size_t>(u - 1)] =
        t >= 2 ? sums.Adjusted(columns[static_cast<size_t>(u - 1)]) : main(kSSR);
  a.AdjSS[err] = main(kSSE);
  a.AdjSS[total] = MissingValue;

  // F: the adjusted mean square over the error mean square, or the fully
  // nested tests.
  if (call.FNANOVA) {
    FullyNested(factors, call.df, call.kf, a, call.varcomp);
  } else {
    for (size_t u = 0; u < err; ++u)
      a.F[u] = a.DF[u] == 0 || a.DF[err] == 0 || a.AdjSS[err] == 0
                   ? MissingValue
                   : Div(Div(a.AdjSS[u], a.DF[u]), Div(a.AdjSS[err], a.DF[err]));
    a.F[err] = a.F[total] = MissingValue;
  }

  // P: upper tail of F with the degrees of freedom of the dividing row.
  for (size_t u = 0; u < err; ++u) {
    const double den = call.FNANOVA ? a.DF[u + 1] : a.DF[err];
    a.P[u] = a.F[u] == MissingValue || a.F[u] <= 0 || a.DF[u] < 1 || den < 1
                 ? MissingValue
                 : call.host.FDist(a.F[u], a.DF[u], den);
  }
  a.P[err] = a.P[total] = MissingValue;

  for (long u = 1; u <= t; ++u)
    call.ANOVAlabel(u) = terms.text[static_cast<size_t>(u - 1)];
  call.ANOVAlabel(t + 1) = "Error";
  call.ANOVAlabel(t + 2) = "Total";

  Array<double> anova(1, t + 2, 1, 5);
  for (long r = 1; r <= t + 2; ++r) {
    const size_t k = static_cast<size_t>(r - 1);
    anova(r, 1) = a.DF[k];
    anova(r, 2) = a.SeqSS[k];
    anova(r, 3) = a.AdjSS[k];
    anova(r, 4) = a.F[k];
    anova(r, 5) = a.P[k];
  }
  call.ANOVAtable = std::move(anova);
}

}  // namespace kovex::glm
