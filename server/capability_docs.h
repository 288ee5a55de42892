// Reference texts shared by the registrations of the capability charts.
#pragma once

#include <string>

#include "server/dispatch.h"

namespace kovex {

// A marker line of a capability chart (LSL, USL or Target): its position
// twice, as a fraction of the plot width on the category axis of PlotX.
inline P MarkerLineOut(const char* name, const char* what) {
  return P(name)
      .Out()
      .Doc(std::string("Horizontal position of the ") + what +
           " line, as a fraction of the plot width on the category axis of PlotX")
      .Cells({"position", "the same position"})
      .Missing("1E+99 in both cells when the value is not given");
}

inline P MarkerHeightsOut() {
  return P("PlotLimitY")
      .Out()
      .Doc("Bottom and top of the marker lines, as fractions of the plot height")
      .Cells({"0 (bottom)", "1 (top)"});
}

}  // namespace kovex
