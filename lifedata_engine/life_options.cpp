/*
 * Warns about unrecognised option texts through FellBack, each method giving its recognised list
 * and what is done instead. A thread-local depth lets only the outermost LifeOptions on a thread
 * warn, so nested public methods stay silent.
 */
#include "lifedata_engine/life_options.h"

#include "foundation/option_text.h"

namespace kovex {

namespace {

thread_local int depth = 0;

}  // namespace

// Depth is read before it is raised, so only the first object alive on this thread sees 0; the
// destructor lowers it, which restores 0 once the outermost call ends.
LifeOptions::LifeOptions() : outermost_(depth++ == 0) {}
LifeOptions::~LifeOptions() {
  --depth;
}

void LifeOptions::Dist(const char* where, const std::string& dist, const std::string& does) const {
  if (!outermost_) return;
  FellBack({{"Weibull", "Smallest Extreme Value", "Exponential", "Normal", "Lognormal", "Logistic",
             "Loglogistic"}},
           where, dist, does);
}

void LifeOptions::PMtd(const std::string& pMtd) const {
  if (!outermost_) return;
  FellBack({{"Median rank", "Kaplan-Meier", "Modified Kaplan-Meier", "Herd-Johnson", "Turnbull"}},
           "pMtd", pMtd, "every position is 0, so there is no least-squares line");
}

void LifeOptions::Estimate(const std::string& estimate) const {
  if (!outermost_) return;
  FellBack({{"Least squares", "Maximum likelihood"}, TextMatch::Exact, true}, "estimate", estimate,
           "maximum likelihood");
}

void LifeOptions::Accf(const std::string& accf) const {
  if (!outermost_) return;
  FellBack({{"Linear", "Arrhenius", "Inverse Temp", "Ln(Power)"}}, "accf", accf,
           LifeOptions::kNoStressEffect);
}

}  // namespace kovex
