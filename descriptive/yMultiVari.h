// Multi-vari chart coordinates: the mean response at every combination of
// levels of one to four nested factors, at every depth of the nesting.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yMultiVari : public Unattached {
 public:
  // Factor 1 is the innermost, factor numfactors the outermost. Depth j has
  // one point per combination of levels of factors j..m (factor j varying
  // fastest), PlotXj the level of factor j and PlotYj the mean response, or
  // MissingValue where no row matches. numfactors other than exactly 1, 2, 3
  // or 4 changes nothing.
  void MultivariOutput(Array<double>& dataarrayY, Array<std::string>& dataarrayF1,
                       Array<std::string>& dataarrayF2, Array<std::string>& dataarrayF3,
                       Array<std::string>& dataarrayF4, Array<std::string>& uF1,
                       Array<std::string>& uF2, Array<std::string>& uF3, Array<std::string>& uF4,
                       double numfactors, Array<std::string>& PlotX1, Array<double>& PlotY1,
                       Array<std::string>& PlotX2, Array<double>& PlotY2,
                       Array<std::string>& PlotX3, Array<double>& PlotY3,
                       Array<std::string>& PlotX4, Array<double>& PlotY4);
};

}  // namespace kovex
