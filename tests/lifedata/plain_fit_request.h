// The ParaAnalysis request of a plain maximum-likelihood fit that writes only
// P (one row weight per row, no tables besides).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/constants.h"

namespace kovex {

inline nlohmann::json PlainFitRequest(const std::string& dist, const std::vector<double>& SA,
                                      const std::vector<double>& EA) {
  return {{"SA0", SA},
          {"EA0", EA},
          {"FA0", std::vector<double>(SA.size(), 1)},
          {"dist", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"Percent", {50}},
          {"times", {15}},
          {"hold", {MissingValue, MissingValue}},
          {"BPercMTTF", false},
          {"BCalPara", false},
          {"BEstPara", false},
          {"BCalTimes", false},
          {"CLevel", 0.95}};
}

}  // namespace kovex
