// What the tests read from the outcome of a call through the JSON bridge.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "server/json_bridge.h"

namespace kovex::testing {

// The error number of a failed call; 0 where it answered.
inline int ErrorNumber(const CallOutcome& o) {
  return o.status == 0 ? 0 : o.response["error"].value("number", -1);
}

// The hint of a failed call ("" where none).
inline std::string Hint(const CallOutcome& o) {
  return o.response.value("hint", "");
}

// The warnings of a call, one a line.
inline std::string Warnings(const CallOutcome& o) {
  std::string all;
  if (o.response.contains("warnings"))
    for (const auto& w : o.response["warnings"])
      all += w.get<std::string>() + "\n";
  return all;
}

}  // namespace kovex::testing
