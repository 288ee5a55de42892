// The held-scale location (held_location.h): the root is sought only where
// the point reached may be off it, and where it is sought the answer is the
// root the halving finds without a point.
#include "lifedata_engine/held_location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/constants.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

struct HeldCase {
  const char* name;
  LikelihoodModel model;
  std::vector<double> start, end;
  double sigma;
};

// Exact and running rows in each family; the last on its log scale.
const HeldCase kCases[] = {
    {"extreme value",
     LikelihoodModel::SmallestExtremeValue,
     {3.1, 4.2, 4.9, 5.5, 6.0, 6.0, 6.0},
     {3.1, 4.2, 4.9, 5.5, MV, MV, MV},
     1.3},
    {"normal",
     LikelihoodModel::Normal,
     {96, 101, 88, 120, 120, 109, 93},
     {96, 101, 88, MV, MV, 109, 93},
     20},
    {"logistic",
     LikelihoodModel::Logistic,
     {-2.5, 0.4, 1.1, 2.0, 2.0},
     {-2.5, 0.4, 1.1, MV, MV},
     0.7},
    {"lognormal", LikelihoodModel::Lognormal, {12, 35, 61, 80, 80}, {12, 35, 61, MV, MV}, 0.9},
    {"loglogistic",
     LikelihoodModel::Loglogistic,
     {1e-3, 3e-3, 4e-3, 9e-3},
     {1e-3, 3e-3, 4e-3, MV},
     0.5},
    // Failures at 0 and 0 and a unit running at 1e6, the scale 1: each
    // term is about 5e10 at the root, 333333.33333383333.
    {"normal, a unit running far out", LikelihoodModel::Normal, {0, 0, 1e6}, {0, 0, MV}, 1},
};

Array<double> Column(const std::vector<double>& v) {
  Array<double> a(1, static_cast<long>(v.size()));
  for (size_t i = 0; i < v.size(); ++i)
    a(static_cast<long>(i) + 1) = v[i];
  return a;
}

TEST(HeldLocation, SoughtOnlyWhereThePointReachedMayBeOff) {
  for (const HeldCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Array<double> SA = Column(c.start), EA = Column(c.end);
    Array<double> FA(1, SA.UBound(1));
    for (long i = 1; i <= FA.UBound(1); ++i)
      FA(i) = 1;
    double root = 0, information = 0;
    ASSERT_TRUE(HeldScaleLocation(c.model, SA, EA, FA, c.sigma, root, information));
    const double se = 1 / std::sqrt(information);
    struct Reached {
      double location, information;
      bool sought;
    };
    const Reached reached[] = {
        {root, information, false},              // at the root: stands
        {root + 1E-6 * se, information, false},  // within the rounding of a fit
        {root + 1E-3 * se, information, true},   // a thousandth of a SE off
        {root - 1E-3 * se, information, true},
        {root, 1.01 * information, true},  // information 1 % off
        {root, 0, true},                   // no information of its own
    };
    for (const Reached& r : reached) {
      SCOPED_TRACE(r.location - root);
      SCOPED_TRACE(r.information / information);
      const HeldScalePoint point{r.location, r.information, 0.5E-4, 0.5E-3};
      double mu = -1, info = -1;
      EXPECT_EQ(HeldScaleLocation(c.model, SA, EA, FA, c.sigma, mu, info, &point), r.sought);
      if (r.sought) {
        // The same halving: the same root to the bit.
        EXPECT_EQ(mu, root);
        EXPECT_EQ(info, information);
      }
    }
  }
}

}  // namespace
}  // namespace kovex
