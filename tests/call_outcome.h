// What the tests read from the outcome of a call through the JSON bridge.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// The warnings of an answer (a call's response, or what the command printed
// for a case file), in order.
template <class J>
std::vector<std::string> WarningList(const J& answer) {
  std::vector<std::string> all;
  if (answer.contains("warnings"))
    for (const auto& w : answer["warnings"])
      all.push_back(w.template get<std::string>());
  return all;
}

// The same, one a line.
template <class J>
std::string WarningLines(const J& answer) {
  std::string all;
  for (const std::string& w : WarningList(answer))
    all += w + "\n";
  return all;
}

// How many of `texts` start with `prefix`.
inline size_t CountStarting(const std::vector<std::string>& texts, const std::string& prefix) {
  size_t n = 0;
  for (const std::string& t : texts)
    n += t.rfind(prefix, 0) == 0;
  return n;
}

// The warnings of a call, one a line.
inline std::string Warnings(const CallOutcome& o) {
  return WarningLines(o.response);
}

}  // namespace kovex::testing
