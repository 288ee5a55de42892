// Analysis of two-level factorial and Plackett-Burman experiments: removal of
// aliased terms, the least-squares fit of the coded model with effects, the
// analysis of variance by term order, the fit on uncoded settings, and the
// data of the effects chart.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"
#include "foundation/variant.h"

namespace kovex {

class yDOEAnalyse : public HostAttached {
 public:
  // Fits dy (n x 1) on the terms TSel of the coded settings dx (n x k), with
  // block columns from db and a curvature column from dc when asked for.
  // Rewrites Block (Plackett-Burman), Center and AnalyseCenter (no centre
  // run) and TSel (aliases removed, factorial designs) before anything else;
  // DOEothers (S, R-Sq, R-Sq(adj), PRESS, R-Sq(pred)) after the full fit;
  // every other result at the very end. OutputType "Residual" returns only
  // the fitted values and residuals.
  void DOEAnaOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& dc, Array<double>& db,
                    Array<std::string>& TSel, Array<std::string>& FName, Array<std::string>& FType,
                    Array<std::string>& FLow, Array<std::string>& FHigh, Variant& DesignType,
                    Variant& Factor, Variant& Design, Variant& Center, Variant& Replicate,
                    Variant& Block, Variant& AnalyseBlock, Variant& AnalyseCenter,
                    Array<std::string>& TermsO, Array<double>& CeffectO, Array<double>& CcoefO,
                    Array<double>& CSECoefO, Array<double>& CtStatO, Array<double>& CPvalueO,
                    Array<std::string>& SourcesO, Array<double>& DoFO, Array<double>& SeqSSO,
                    Array<double>& AdjSSO, Array<double>& SSFstatO, Array<double>& SSPvalueO,
                    Array<double>& UcoefO, Array<double>& DOEothers, Array<double>& fyfitO,
                    Array<double>& fresidualO, std::string OutputType = "");

  // Bars of the effects chart (|t| with error degrees of freedom, else
  // |effect|), ascending, and the significance line (t critical value, or
  // Lenth's margin of error).
  void DOEAnaEPOutput(double alpha, Array<std::string>& Terms, Array<double>& Ceffect,
                      Array<double>& CtStat, double DoFR, Array<std::string>& EP_X,
                      Array<double>& EP_Y, Array<double>& EPL_X, Array<double>& EPL_Y);

  // Drops from TSel the terms the stored design (Factor, Design) cannot
  // estimate apart: aliases of an earlier selected term, aliases of the
  // constant and, when AnalyseBlock is True, terms confounded with blocks.
  void RemoveAlias(Variant& Factor, Variant& Design, Variant& Replicate, Variant& Block,
                   Variant& AnalyseBlock, Array<std::string>& TSel);

 private:
  int16_t GetFactorIndex(const std::string& code);
};

// A variant that equals True (-1).
bool EqualsTrue(const Variant& v);

}  // namespace kovex
