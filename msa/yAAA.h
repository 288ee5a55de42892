// Attribute agreement analysis: how often text ratings agree within each
// appraiser's trials, with a known standard, between the appraisers and all
// together with the standard, each count with its exact binomial 95% bounds;
// on request Fleiss' kappa and, for ordered ratings, Kendall's W and tau-b.
//
// The methods are spread over files by family:
//   yAAA.cpp          GageAAAOutput (level lists, checks, agreement tables)
//   yAAA_kappa.cpp    CalKappa
//   yAAA_kendall.cpp  CalKendall
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

struct AgreementRows;

class yAAA : public HostAttached {
 public:
  // dy, dpart, dop, dstd: one rating per row (dstd read only with WithStd,
  // but the Kendall statistics need an element per row in any case).
  // AppLabel, ResponseLabel: the sorted appraisers and ratings, written
  // first. ErrorCode: "" once the lists are written, then "Unbalanced
  // design" or "Standard for the same part must be the same", after which
  // nothing else is written. WithTrial is set to True when each appraiser
  // rated each part more than once, never to False.
  // WithinApp, WithinStd (1 to a, 1 to 5) and BetApp, BetAll (1 to 5; no
  // element with one appraiser): parts inspected, parts matched, their
  // fraction and its 95% bounds.
  // With ShowKappaKendall: AppKappa, StdKappa (1 to k + 1, 1 to 4, 1 to a),
  // BetAppKappa, BetAllKappa (1 to k + 1, 1 to 4): kappa, its standard
  // error, Z and P per rating and overall; with IsOrdered and two parts or
  // more also AppKendall, StdKendall (1 to a, 1 to 4), BetAppKendall,
  // BetAllKendall (1 to 4). The success flags report whether the kappa and
  // Kendall computations ran to their end; a failure inside them leaves
  // what they had written and does not fail the call.
  void GageAAAOutput(Array<std::string>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                     Array<std::string>& dstd, bool WithStd, bool& WithTrial,
                     Array<double>& WithinApp, Array<double>& WithinStd, Array<double>& BetApp,
                     Array<double>& BetAll, Array<std::string>& AppLabel,
                     Array<std::string>& ResponseLabel, bool ShowKappaKendall,
                     Array<double>& AppKappa, Array<double>& StdKappa, Array<double>& BetAppKappa,
                     Array<double>& BetAllKappa, bool IsOrdered, Array<double>& AppKendall,
                     Array<double>& StdKendall, Array<double>& BetAppKendall,
                     Array<double>& BetAllKendall, bool& SuccessKendall, bool& SuccessKappa,
                     std::string& ErrorCode);
  // The same without ErrorCode.
  void GageAAAOutput(Array<std::string>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                     Array<std::string>& dstd, bool WithStd, bool& WithTrial,
                     Array<double>& WithinApp, Array<double>& WithinStd, Array<double>& BetApp,
                     Array<double>& BetAll, Array<std::string>& AppLabel,
                     Array<std::string>& ResponseLabel, bool ShowKappaKendall,
                     Array<double>& AppKappa, Array<double>& StdKappa, Array<double>& BetAppKappa,
                     Array<double>& BetAllKappa, bool IsOrdered, Array<double>& AppKendall,
                     Array<double>& StdKendall, Array<double>& BetAppKendall,
                     Array<double>& BetAllKendall, bool& SuccessKendall, bool& SuccessKappa) {
    std::string ErrorCode;
    GageAAAOutput(dy, dpart, dop, dstd, WithStd, WithTrial, WithinApp, WithinStd, BetApp, BetAll,
                  AppLabel, ResponseLabel, ShowKappaKendall, AppKappa, StdKappa, BetAppKappa,
                  BetAllKappa, IsOrdered, AppKendall, StdKendall, BetAppKendall, BetAllKendall,
                  SuccessKendall, SuccessKappa, ErrorCode);
  }

 private:
  // Fleiss' kappa tables: AppKappa only with WithTrial, StdKappa and
  // BetAllKappa only with WithStd, BetAppKappa always. A table not computed
  // keeps what the caller passed.
  void CalKappa(const AgreementRows& rows, bool WithTrial, bool WithStd, Array<double>& AppKappa,
                Array<double>& StdKappa, Array<double>& BetAppKappa, Array<double>& BetAllKappa,
                bool& SuccessKappa);
  // Kendall's W within appraisers (with WithTrial) and between all trials,
  // and tau-b with the standard (with WithStd).
  void CalKendall(const AgreementRows& rows, bool WithTrial, bool WithStd,
                  Array<double>& AppKendall, Array<double>& StdKendall,
                  Array<double>& BetAppKendall, Array<double>& BetAllKendall, bool& SuccessKendall);
};

}  // namespace kovex
