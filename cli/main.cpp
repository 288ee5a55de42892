// kovex: the automation client. Lists the type library and calls any method
// of any class with JSON in and JSON out.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/type_library.h"

using json = nlohmann::ordered_json;

namespace {

const char* kUsage =
    "usage:\n"
    "  kovex classes                          list classes, methods, dispatch ids, parameters\n"
    "  kovex call <ProgID> <Method> [FILE]    call a method; arguments as a JSON object read\n"
    "                                         from FILE or standard input, result as JSON\n";

int Fail(int status, int number, const std::string& text) {
  json r{{"error", {{"number", number}, {"description", text}}}};
  std::cout << r.dump(2) << std::endl;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  kovex::EchoMessages(false);  // messages travel in the JSON response
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "classes" && argc == 2) {
    std::cout << kovex::ClassesJson().dump(2) << std::endl;
    return 0;
  }
  if (cmd == "call" && (argc == 4 || argc == 5)) {
    std::string text;
    if (argc == 5 && std::string(argv[4]) != "-") {
      std::ifstream in(argv[4], std::ios::binary);
      if (!in) return Fail(2, 53, std::string("cannot read the request file: ") + argv[4]);
      std::stringstream ss;
      ss << in.rdbuf();
      text = ss.str();
    } else if (!isatty(STDIN_FILENO)) {
      std::stringstream ss;
      ss << std::cin.rdbuf();
      text = ss.str();
    }
    json request = json::object();
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
      try {
        request = json::parse(text);
      } catch (const json::exception& e) {
        return Fail(2, 5, std::string("the request is not valid JSON: ") + e.what());
      }
    }
    kovex::CallOutcome out = kovex::CallJson(argv[2], argv[3], request);
    std::cout << out.response.dump(2) << std::endl;
    return out.status;
  }
  std::cerr << kUsage;
  return 2;
}
