// kovex: the automation client. Lists the type library and calls any method
// of any class with JSON in and JSON out.
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/host.h"
#include "foundation/random.h"
#include "foundation/text.h"
#include "foundation/worksheet.h"
#include "server/json_bridge.h"
#include "server/type_library.h"

using json = nlohmann::ordered_json;

namespace {

const char* kUsage =
    "usage:\n"
    "  kovex classes                          list classes, methods, dispatch ids, parameters\n"
    "  kovex call <ProgID> <Method> [FILE] [--xlsx OUT] [--seed N]\n"
    "                                         call a method; arguments as a JSON object read\n"
    "                                         from FILE or standard input, result as JSON;\n"
    "                                         --xlsx hands the method a new worksheet and\n"
    "                                         saves it to OUT afterwards; --seed N starts the\n"
    "                                         random generator from N instead of the clock\n";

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
  if (cmd == "call" && argc >= 4) {
    std::string file, xlsx;
    bool seeded = false;
    double seed = 0;
    for (int i = 4; i < argc; ++i) {
      std::string a = argv[i];
      if (a == "--xlsx" && i + 1 < argc) {
        xlsx = argv[++i];
      } else if (a == "--seed" && i + 1 < argc && !seeded) {
        if (!kovex::TryTextToNumber(argv[++i], seed) || !std::isfinite(seed)) {
          std::cerr << kUsage;
          return 2;
        }
        seeded = true;
      } else if (file.empty() && a.rfind("--", 0) != 0) {
        file = a;
      } else {
        std::cerr << kUsage;
        return 2;
      }
    }
    // One process serves one call: seed the generator once, from the clock
    // (so that randomised output differs between calls) unless a seed is given.
    if (seeded)
      kovex::Randomize(seed);
    else
      kovex::Randomize();
    std::string text;
    if (!file.empty() && file != "-") {
      std::ifstream in(file, std::ios::binary);
      if (!in) return Fail(2, 53, "cannot read the request file: " + file);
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
    std::shared_ptr<kovex::Worksheet> sheet;
    if (!xlsx.empty()) sheet = std::make_shared<kovex::Worksheet>();
    kovex::CallOutcome out = kovex::CallJson(argv[2], argv[3], request, sheet);
    if (sheet && out.status != 2) {
      try {
        sheet->SaveXlsx(xlsx);
        out.response["xlsx"] = xlsx;
      } catch (const kovex::Error& e) {
        out.response["error"] = {{"number", e.number()}, {"description", e.description()}};
        out.status = 1;
      }
    }
    std::cout << out.response.dump(2) << std::endl;
    return out.status;
  }
  std::cerr << kUsage;
  return 2;
}
