// Box-Cox transformation: the power lambda that makes the within-subgroup
// spread of the standardised transformed data smallest.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yBoxCox : public HostAttached {
 public:
  // dy(1..n) positive observations, dx(1..n) their subgroup labels. Searches
  // lambda downwards from 5 (windows U, U - d, U - 2d) for a sharp minimum of
  // the standard deviation; on convergence writes lambda, MinimumSD and CISD,
  // then the curve of every distinct lambda evaluated (DataX ascending, DataY)
  // and Transformed = dy ^ p (ln dy for p = 0), p being SpecifyLamda when
  // given, else lambda. Transform, LambdaLower and LambdaUpper are not used.
  void BoxcoxOutput(Array<double>& dy, Array<std::string>& dx, bool Transform,
                    std::string SpecifyLamda, double& lambda, double& MinimumSD, double& CISD,
                    double& LambdaLower, double& LambdaUpper, Array<double>& DataX,
                    Array<double>& DataY, Array<double>& Transformed);
};

}  // namespace kovex
