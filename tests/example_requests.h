// The requests under examples/ (named <Class>.<Method>.<data>.json), read for
// the tests that sweep every method with a working request.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kovex::testing {

struct ExampleRequest {
  std::string file, cls, method;
  nlohmann::ordered_json request;
};

// One example request by its file name.
inline nlohmann::ordered_json LoadExample(const std::string& file) {
  std::ifstream in(std::filesystem::path(KOVEX_SOURCE_DIR) / "examples" / file);
  return nlohmann::ordered_json::parse(in);
}

// Every example request, with the class and method its name gives.
inline std::vector<ExampleRequest> ExampleRequests() {
  std::vector<ExampleRequest> all;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(KOVEX_SOURCE_DIR) / "examples")) {
    if (e.path().extension() != ".json") continue;
    ExampleRequest x;
    x.file = e.path().filename().string();
    x.cls = x.file.substr(0, x.file.find('.'));
    const size_t from = x.cls.size() + 1;
    x.method = x.file.substr(from, x.file.find('.', from) - from);
    x.request = LoadExample(x.file);
    all.push_back(std::move(x));
  }
  return all;
}

// Every example request, and the working requests of tests/data/requests.json
// for methods without an example (keyed "<Class>.<Method>").
inline std::vector<ExampleRequest> ExampleAndDataRequests() {
  std::vector<ExampleRequest> all = ExampleRequests();
  std::ifstream in(std::filesystem::path(KOVEX_SOURCE_DIR) / "tests" / "data" / "requests.json");
  const nlohmann::ordered_json more = nlohmann::ordered_json::parse(in);
  for (auto it = more.begin(); it != more.end(); ++it) {
    ExampleRequest x;
    x.file = "requests.json: " + it.key();
    x.cls = it.key().substr(0, it.key().find('.'));
    x.method = it.key().substr(x.cls.size() + 1);
    x.request = it.value();
    all.push_back(std::move(x));
  }
  return all;
}

}  // namespace kovex::testing
