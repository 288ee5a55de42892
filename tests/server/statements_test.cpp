// The reference's statements, checked by calling the methods on each example
// request and on a request of tests/data/requests.json for each method that
// has no example: an array input whose "Left empty" says that not giving it
// (or giving it as []) fails with an error number fails with that number; a
// text input whose "Left empty" says nothing of failing does not fail when it
// is ""; a required number or text given empty fails or changes the answer;
// a level given in percent or below 0 fails with the range as its hint, or
// succeeds with the warning that says what the method does outside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "foundation/class_frame.h"
#include "foundation/host.h"
#include "foundation/text.h"
#include "server/dispatch.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

using Example = testing::ExampleRequest;

std::vector<Example> Examples() {
  return testing::ExampleAndDataRequests();
}

// The error numbers a "Left empty" statement gives for the array not given
// and for [] (0: it says none): clauses "not given: fails with N",
// "[]: fails with N" and "not given or []: fails with N".
struct EmptyErrors {
  int not_given = 0, none = 0;
};
EmptyErrors Stated(const std::string& empty) {
  EmptyErrors e;
  static const std::regex clause(
      R"((not given or \[\]|not given|\[\]): fails with (\d+)(?=$|[;,.]))");
  for (std::sregex_iterator it(empty.begin(), empty.end(), clause), end; it != end; ++it) {
    const std::string form = (*it)[1];
    const int number = std::stoi((*it)[2]);
    if (form != "[]") e.not_given = number;
    if (form != "not given") e.none = number;
  }
  return e;
}

// The statements that a call on the example contradicts, one line each.
std::vector<std::string> Contradicted(const Example& x) {
  std::vector<std::string> found;
  const ClassInfo* cls = TypeLibrary::Get().FindClass(x.cls);
  const MethodInfo* m = cls == nullptr ? nullptr : cls->Find(x.method);
  if (m == nullptr) return {x.file + ": no such method"};
  auto error_of = [&](const json& request) {
    CallOutcome out = CallJson("kovex." + x.cls, x.method, request);
    return out.status == 0 ? 0 : out.response["error"].value("number", -1);
  };
  const CallOutcome given = CallJson("kovex." + x.cls, x.method, x.request);
  bool writes_sheet = cls->Find("PassSheet") != nullptr;
  for (const ParamInfo& p : m->params)
    writes_sheet = writes_sheet || p.type == PType::Object;
  for (const ParamInfo& p : m->params) {
    const std::string& empty = p.help.empty;
    if (p.out) continue;
    // (Not where the request already passes it empty, where another
    // argument decides whether it is read, nor for a worksheet the answer
    // does not show.)
    const json blank = p.type == PType::String ? json("") : json(0);
    if (p.Required() && !p.byref && p.type != PType::Bool && p.help.unread.empty() &&
        x.request.value(p.name, blank) != blank && !writes_sheet) {
      json request = x.request;
      request[p.name] = blank;
      const CallOutcome out = CallJson("kovex." + x.cls, x.method, request);
      if (out.status == 0 && given.status == 0 && out.response == given.response)
        found.push_back(x.file + ", " + p.name + ": required, yet given empty it changes nothing");
    }
    // A level in percent, and one with a sign it should not have.
    const bool level = p.needs.ranged && p.needs.low == 0 && p.needs.high == 1;
    if (level && x.request.contains(p.name) && x.request[p.name].is_number()) {
      const double given = x.request[p.name].get<double>();
      for (const auto& [value, how] :
           {std::pair{given * 100, "in percent"}, std::pair{-given, "below 0"}}) {
        json request = x.request;
        request[p.name] = value;
        const CallOutcome out = CallJson("kovex." + x.cls, x.method, request);
        std::string note = out.response.value("hint", std::string());
        if (out.status == 0)
          for (const json& w : out.response.value("warnings", json::array()))
            note += w.get<std::string>() + "\n";
        // A call that goes on says what it did; one that fails names the range.
        const std::string want = out.status == 0 ? p.needs.outside : p.needs.range;
        if (want.empty() || note.find(want) == std::string::npos)
          found.push_back(x.file + ", " + p.name + " " + how + ": " +
                          (out.status == 0 ? "succeeds" : "fails") + " with " + note);
      }
    }
    if (empty.empty()) continue;
    const std::string where = x.file + ", " + p.name + " (\"" + empty + "\"): ";
    if (p.IsArrayInput()) {
      const EmptyErrors said = Stated(empty);
      json request = x.request;
      request.erase(p.name);
      // A required array left out is refused by the command before the call
      // (449); the statement then speaks of the method itself.
      const int not_given = p.Required() ? 449 : said.not_given;
      if (said.not_given != 0 && error_of(request) != not_given)
        found.push_back(where + "not given answers " + std::to_string(error_of(request)));
      request[p.name] = json::array();
      if (said.none != 0 && error_of(request) != said.none)
        found.push_back(where + "[] answers " + std::to_string(error_of(request)));
    } else if (p.type == PType::String && empty.find("fail") == std::string::npos) {
      json request = x.request;
      request[p.name] = "";
      const int got = error_of(request);
      if (got != 0) found.push_back(where + "\"\" fails with " + std::to_string(got));
    }
  }
  return found;
}

// A class whose statements are wrong on purpose: dy "[]" is declared to fail
// but sums to 0, and an empty scale fails with 13 though its statement says
// nothing of failing.
class Summer : public Unattached {
 public:
  void Sum(Array<double>& dy, std::string scale, Array<double>& total) {
    const double k = TextToNumber(scale);  // "" fails with 13
    Array<double> t(1, 1);
    t(1) = 0;
    for (long i = 1; i <= dy.UBound(); ++i)
      t(1) += k * dy(i);
    total = t;
  }
};
const bool summer_registered =
    ClassBuilder<Summer>("StatementProbe", false)
        .Method("Sum", &Summer::Sum,
                {P("dy").Doc("The data").Empty("not given or []: fails with 9"),
                 P("scale").Doc("Factor").Empty("takes 1"),
                 P("total").Out().Doc("The sum").Cells({"Sum"})})
        .Summary("Sums dy")
        .Register();

TEST(Declarations, AWrongEmptyStatementIsFound) {
  ASSERT_TRUE(summer_registered);
  const Example x{"StatementProbe.Sum", "StatementProbe", "Sum",
                  json{{"dy", {1, 2}}, {"scale", "2"}}};
  const std::vector<std::string> found = Contradicted(x);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0].find("dy (\"not given or []: fails with 9\"): [] answers 0"),
            std::string::npos)
      << found[0];
  EXPECT_NE(found[1].find("scale (\"takes 1\"): \"\" fails with 13"), std::string::npos)
      << found[1];
}

TEST(Declarations, EveryEmptyStatementHoldsOnTheExamples) {
  EchoMessages(false);
  std::string report;
  size_t examples = 0;
  for (const Example& x : Examples()) {
    ++examples;
    for (const std::string& line : Contradicted(x))
      report += line + "\n";
  }
  EXPECT_GT(examples, 40u);
  EXPECT_TRUE(report.empty()) << report;
}

TEST(Declarations, TheEmptyStatementsAreReadAsWritten) {
  struct Case {
    const char* text;
    int not_given, none;
  } cases[] = {
      {"not given: fails with 9", 9, 0},
      {"[]: fails with 6", 0, 6},
      {"not given or []: fails with 9", 9, 9},
      {"not given: fails with 9; []: fails with 11", 9, 11},
      {"not given: fails with 9 when dx is given", 0, 0},  // a condition: not checked
      {"not given: the mean", 0, 0},
  };
  for (const Case& c : cases) {
    const EmptyErrors e = Stated(c.text);
    EXPECT_EQ(e.not_given, c.not_given) << c.text;
    EXPECT_EQ(e.none, c.none) << c.text;
  }
}

}  // namespace
}  // namespace kovex
