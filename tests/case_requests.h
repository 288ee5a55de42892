// Requests kept as files under tests/data/cases/<folder>/ (each named
// <what it shows>.<Method>.json, with a README giving its reference), run
// through the kovex command exactly as a user runs them.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/test_support.h"

namespace kovex::testing {

struct CaseAnswer {
  int status = -1;        // the command's exit status
  nlohmann::json answer;  // what it printed (null where that was no JSON)
};

// The path of a case file.
inline std::string CasePath(const std::string& folder, const std::string& file) {
  return DataPath("cases/" + folder + "/" + file);
}

// The request a case file holds, its members in their order.
inline nlohmann::ordered_json ReadCase(const std::string& folder, const std::string& file) {
  std::ifstream in(CasePath(folder, file));
  return nlohmann::ordered_json::parse(in);
}

// The method a case file is for: the last part of its name before ".json".
inline std::string CaseMethod(const std::string& file) {
  const std::string stem = file.substr(0, file.rfind(".json"));
  return stem.substr(stem.rfind('.') + 1);
}

// Runs `kovex call <progid> <method> <file>` on the case file.
inline CaseAnswer RunCase(const std::string& progid, const std::string& folder,
                          const std::string& file) {
  CaseAnswer a;
  const std::string out = RunKovex(
      "call " + progid + " " + CaseMethod(file) + " '" + CasePath(folder, file) + "'", a.status);
  a.answer = nlohmann::json::parse(out, nullptr, /*allow_exceptions=*/false);
  if (a.answer.is_discarded()) a.answer = nullptr;
  return a;
}

}  // namespace kovex::testing
