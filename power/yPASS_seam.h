// Access to the private routines and limits of yPASS for tests and
// benchmarks.
#pragma once

#include <vector>

#include "power/yPASS.h"

namespace kovex {

struct yPASSProbe {
  static double NonCentralTCdf(yPASS& p, double t, double df, double delta) {
    return p.NonCentralTCdf(t, df, delta);
  }
  static double NonCentralFCdf(yPASS& p, double f, double df1, double df2, double lambda) {
    return p.NonCentralFCdf(f, df1, df2, lambda);
  }
  static bool SeriesConverged(double term, double sum) { return yPASS::SeriesConverged(term, sum); }
  // Evaluations allowed per row of the ANOVA difference search.
  static void SetAnovaEvaluationLimit(yPASS& p, long limit) { p.anovaEvaluationLimit_ = limit; }
  // Records the sizes evaluated by the size searches (nullptr stops).
  static void TraceSizes(yPASS& p, std::vector<double>* sizes) { p.sizeTrace_ = sizes; }
};

}  // namespace kovex
