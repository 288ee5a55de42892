// Tables of random numbers from named distributions, drawn by inverting the
// distribution function at uniform draws.
#pragma once

#include <memory>
#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

namespace detail {
class CountInverse;
}

class yRandom : public HostAttached {
 public:
  yRandom();
  ~yRandom() override;

  // RandomValue(1..NumRow, 1..NumCol) drawn from Distribution with the
  // parameters Para1..Para3 (texts; blank is 0), column by column. dValue and
  // dProb (values and weights) serve "Discrete" only. An unknown name gives a
  // table of zeros. The generator is seeded from the clock at every call.
  void RandomOutput(std::string Distribution, std::string NumCol, std::string NumRow,
                    std::string Para1, std::string Para2, std::string Para3, Array<double>& dValue,
                    Array<double>& dProb, Array<double>& RandomValue);

 private:
  // One Poisson count: the smallest k >= 0 whose cumulative probability
  // reaches a fresh uniform draw.
  double RandPoisson(double mean);
  // One hypergeometric count (sample size n, M successes in a population of N)
  // by the same inversion.
  double RandHypergeometric(double n, double M, double N);

  // The cumulative probabilities of the current call's parameters; dropped
  // when the call ends.
  std::unique_ptr<detail::CountInverse> poisson_, hypergeometric_;
};

}  // namespace kovex
