// Plots of a two-level factorial experiment: main effects, the matrix of
// interaction plots and the cube plot, returned as coordinates (and, for the
// cube, texts) for the front end to draw. Every result is built locally and
// handed over at the very end, so a failing call leaves the caller's arrays
// as they were.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yFactorial : public Unattached {
 public:
  // The interaction panels of every pair of factors (at most 11) in one unit
  // square, with grid, y ticks (from the running host's scale) and labels.
  // dy holds one response per run of dx, no more and no fewer (else 9).
  void InteractionsOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& dc,
                          Array<std::string>& FName, Array<std::string>& FLow,
                          Array<std::string>& FHigh, Array<double>& PlotX, Array<double>& PlotY1,
                          Array<double>& PlotY2, Array<double>& PlotY1C, Array<double>& PlotY2C,
                          Array<double>& GridY, Array<double>& GridX, Array<double>& YAxisX,
                          Array<double>& YAxisY, Array<double>& YAxis, Array<double>& XAxisX,
                          Array<double>& XAxisY, Array<std::string>& XAxis);

  // Per factor the factorial means at low and high and the centre-point means
  // (low, neither, high), and the overall mean once per factor; dy holds one
  // response per run of dx, no more and no fewer (else 9).
  void MainEffectsOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& dc,
                         Array<std::string>& FName, Array<std::string>& FLow,
                         Array<std::string>& FHigh, Array<std::string>& PlotX, Array<double>& PlotY,
                         Array<double>& PlotYC, Array<std::string>& PlotXM, Array<double>& PlotYM);

  // Cages, corner points with their mean responses and labels of the cube
  // plot of 3 to 8 factors, as texts.
  void CubeOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& dc,
                  Array<std::string>& FName, Array<std::string>& FLow, Array<std::string>& FHigh,
                  Array<std::string>& CubeCageX, Array<std::string>& CubeCageY,
                  Array<std::string>& CubePointX, Array<std::string>& CubePointY,
                  Array<std::string>& CubePointL, Array<std::string>& CubeLabelX,
                  Array<std::string>& CubeLabelY, Array<std::string>& CubeLabelL);
};

}  // namespace kovex
