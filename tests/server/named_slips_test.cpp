// Slips named for every caller: blanks alone in a number text that a method
// reads untrimmed fail with 13 and a hint naming it, through the command and
// from C++; a method that falls back on an option text says so itself; and a
// value outside what a method can use gets its range as a hint, or a warning
// that says what the call computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "power/yPASS.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "spc/yControlChart.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::LoadExample;

json With(json r, const std::string& name, json value) {
  r[name] = std::move(value);
  return r;
}
std::string Split(const std::string& file, int part) {
  size_t from = 0;
  for (int k = 0; k < part; ++k)
    from = file.find('.', from) + 1;
  return file.substr(from, file.find('.', from) - from);
}
CallOutcome Call(const std::string& file, const json& request) {
  return CallJson("kovex." + Split(file, 0), Split(file, 1), request);
}
int ErrorNumber(const CallOutcome& o) {
  return o.status == 0 ? 0 : o.response["error"].value("number", -1);
}
std::string Hint(const CallOutcome& o) {
  return o.response.value("hint", "");
}
// The warnings of a call, joined.
std::string Warnings(const CallOutcome& o) {
  std::string all;
  if (o.response.contains("warnings"))
    for (const json& w : o.response["warnings"])
      all += w.get<std::string>() + "\n";
  return all;
}
bool Noted(const std::string& text) {
  const std::vector<std::string>& w = MethodWarnings();
  return std::any_of(w.begin(), w.end(),
                     [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

// Blanks alone are given where the method reads the text untrimmed: 13 with
// the hint, while "" leaves the parameter out and the call answers.
TEST(NamedSlips, BlanksInAnUntrimmedNumberTextFailNamed) {
  EchoMessages(false);
  struct {
    const char* file;
    const char* param;
  } cases[] = {
      {"yControlChart.ControlChartOutput.nile_phases.json", "HistSD"},
      {"yControlChart.ControlChartOutput.nile_phases.json", "HistMean"},
      {"yControlChart.ControlChartOutput.morley_xbar.json", "HistMean"},
      {"yControlChart.ControlChartOutput.morley_r.json", "HistSD"},
      {"yControlChart.ZoneChartOutput.nile.json", "HistSD"},
      {"yControlChart.ZoneChartOutput.nile.json", "HistMean"},
      {"yCapability.CapabilityOutput.resistivity.json", "MRLength"},
      {"yCapabilityW.CapabilityWeibullOutput.ballbearings.json", "Tolerance"},
      {"yCapabilityW.CapWChartOutput.ballbearings.json", "LSL"},
      {"yCapabilityW.CapWChartOutput.ballbearings.json", "USL"},
      {"yCapabilityW.CapWChartOutput.ballbearings.json", "Target"},
  };
  for (const auto& c : cases) {
    const json x = LoadExample(c.file);
    EXPECT_EQ(ErrorNumber(Call(c.file, With(x, c.param, ""))), 0) << c.file << " " << c.param;
    const CallOutcome blanks = Call(c.file, With(x, c.param, "   "));
    EXPECT_EQ(ErrorNumber(blanks), 13) << c.file << " " << c.param;
    EXPECT_EQ(Hint(blanks).rfind(std::string(c.param) + " is given as blanks, which are no number "
                                                        "(\"\" leaves " + c.param + " out)",
                                 0),
              0u)
        << Hint(blanks);
  }
  // A parameter the chart does not read, and a text the method trims.
  const json xbar = LoadExample("yControlChart.ControlChartOutput.morley_xbar.json");
  EXPECT_EQ(ErrorNumber(Call("yControlChart.ControlChartOutput.json",
                             With(xbar, "HistSDWithin", "  "))),
            0);
  EXPECT_EQ(ErrorNumber(Call("yControlChart.ControlChartOutput.json",
                             With(xbar, "LCLBound", "  "))),
            0);
}

// The same from C++: the error and its hint come from the method.
TEST(NamedSlips, BlanksFailNamedFromCpp) {
  yControlChart chart;
  auto dy = Array<double>::Of({10, 12, 11, 13, 12, 14});
  Array<std::string> dx(1, 6), dp(1, 6), failed;
  for (long i = 1; i <= 6; ++i) {
    dx(i) = std::to_string(i);
    dp(i) = "1";
  }
  Array<double> X, Y, C, L, U, PX, PY;
  for (const char* hist : {"HistMean", "HistSD"}) {
    const bool mean = std::string(hist) == "HistMean";
    std::string hint;
    int number = 0;
    try {
      chart.ControlChartOutput("INDIVIDUAL", dy, dx, dp, X, Y, C, L, U, PX, PY, failed, "3", "", "",
                               "Average Moving Range", "", "", "", "", "", "", "", "",
                               mean ? " " : "", mean ? "" : " ", "2", "", "", "", "");
    } catch (const Error& e) {
      number = e.number();
      hint = FaultHint(e);
    }
    EXPECT_EQ(number, 13) << hist;
    EXPECT_EQ(hint.rfind(std::string(hist) + " is given as blanks", 0), 0u) << hint;
  }
}

// A method that falls back on a text it does not take notes it for every
// caller: each fallback warning of the command is one the method noted.
TEST(NamedSlips, EveryFallbackIsNotedByTheMethod) {
  EchoMessages(false);
  std::string report;
  size_t checked = 0;
  for (const testing::ExampleRequest& x : testing::ExampleAndDataRequests()) {
    const ClassInfo* cls = TypeLibrary::Get().FindClass(x.cls);
    const MethodInfo& m = *cls->Find(x.method);
    for (const ParamInfo& p : m.params) {
      if (p.out || !p.help.fallback || p.help.falls_back.empty() || p.type != PType::String)
        continue;
      for (const char* text : {"zz", ""}) {
        const CallOutcome o =
            CallJson("kovex." + x.cls, x.method, With(x.request, p.name, text));
        if (o.status != 0 || !o.response.contains("warnings")) continue;
        for (const json& w : o.response["warnings"]) {
          const std::string s = w.get<std::string>();
          if (s.rfind(p.name + " \"", 0) != 0 || s.find(" is not one of ") == std::string::npos)
            continue;
          ++checked;
          const std::vector<std::string>& noted = MethodWarnings();
          if (std::find(noted.begin(), noted.end(), s) == noted.end())
            report += x.file + ": " + s + "\n";
        }
      }
    }
  }
  EXPECT_GT(checked, 20u);
  EXPECT_TRUE(report.empty()) << report;
}

// The case from C++: a one-sided test spelt in lower case.
TEST(NamedSlips, FallbackNotedFromCpp) {
  yPASS pass;
  Array<double> r;
  ClearMessages();
  pass.PASSOnePOutput("1", "", "0.6, 0.55, 0.65, 0.58", "0.9", 0.5, "greater than", 0.05, r);
  EXPECT_TRUE(Noted("TestType \"greater than\" is not one of \"Not equals\", \"Less than\", "
                    "\"Greater than\" (compared exactly); no critical value is used"));
  ClearMessages();
  pass.PASSOnePOutput("1", "", "0.6", "0.9", 0.5, "Greater than", 0.05, r);
  EXPECT_TRUE(MethodWarnings().empty());
}

}  // namespace
}  // namespace kovex
