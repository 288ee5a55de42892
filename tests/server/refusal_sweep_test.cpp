// Refusals name their cause: every method with a working request (examples/
// and tests/data/requests.json) is called with each declared count or span
// at 0, -1 and a fraction, and with a life-data count column holding them in
// one row; the control charts with every chart kind and every form of
// EstimateType, on subgroups and on individual values. A call that fails
// names the parameter at fault in its hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A count or span: a number (or a text holding one) of 1 or more.
bool IsCount(const ParamInfo& p) {
  return p.needs.ranged && p.needs.low_included && p.needs.low >= 1 &&
         (p.type == PType::Double || p.type == PType::Int16 || p.type == PType::Int32 ||
          (p.type == PType::String && p.needs.number_text != ParamNeeds::NumberText::No));
}

TEST(RefusalSweep, CountsAtZeroMinusOneAndAFractionAreNamed) {
  EchoMessages(false);
  int calls = 0;
  for (const testing::ExampleRequest& x : testing::ExampleAndDataRequests()) {
    const ClassInfo* cls = TypeLibrary::Get().FindClass(x.cls);
    const MethodInfo* m = cls != nullptr ? cls->Find(x.method) : nullptr;
    if (m == nullptr) continue;
    for (const ParamInfo& p : m->params) {
      const bool column = p.type == PType::DoubleArray && p.name.rfind("FA", 0) == 0 &&
                          x.request.contains(p.name) && x.request[p.name].is_array() &&
                          !x.request[p.name].empty();
      if (!IsCount(p) && !column) continue;
      for (double bad : {0.0, -1.0, 0.5}) {
        json r = x.request;
        if (column)
          r[p.name][0] = bad;
        else if (p.type == PType::String)
          r[p.name] = bad == 0.5 ? "0.5" : bad == 0 ? "0" : "-1";
        else
          r[p.name] = bad;
        const CallOutcome o = CallJson(cls->progid(), m->name, r);
        ++calls;
        const std::string what = x.file + ": " + p.name + " " + json(bad).dump();
        if (testing::ErrorNumber(o) == 0) continue;
        EXPECT_TRUE(Has(testing::Hint(o), p.name))
            << what << " fails with " << testing::ErrorNumber(o) << ", hint " << testing::Hint(o);
      }
    }
  }
  EXPECT_GT(calls, 50);
}

// Every chart kind with every EstimateType form the reference lists, one
// name alone, one with an empty second name and the empty text, on the
// subgroups of the kept case (numbered, two phases) and on individual values
// of the Nile example.
TEST(RefusalSweep, ControlChartOptionCombinationsAreNamed) {
  EchoMessages(false);
  json subgroups;
  {
    std::ifstream in(
        testing::CasePath("slips", "imrrs-subgroups-estimate-without-gt.ControlChartOutput.json"));
    subgroups = json::parse(in);
  }
  const json individual = testing::LoadExample("yControlChart.ControlChartOutput.nile_phases.json");
  const ClassInfo* cls = TypeLibrary::Get().FindClass("yControlChart");
  ASSERT_NE(cls, nullptr);
  const MethodInfo* m = cls->Find("ControlChartOutput");
  std::vector<std::string> charts, estimates;
  for (const ParamInfo& p : m->params) {
    if (p.name == "ChartType") charts = p.help.texts;
    if (p.name == "EstimateType") estimates = p.help.texts;
  }
  ASSERT_EQ(charts.size(), 14u);
  estimates.insert(estimates.end(), {"", "Average Moving Range>", ">Sbar"});
  int failed = 0;
  for (const json* data : std::vector<const json*>{&subgroups, &individual})
    for (const std::string& chart : charts)
      for (const std::string& estimate : estimates) {
        json r = *data;
        r["ChartType"] = chart;
        r["EstimateType"] = estimate;
        r["MRLength"] = "2";
        r["MALength"] = "3";
        r["Weight"] = "0.2";
        const CallOutcome o = CallJson("kovex.yControlChart", "ControlChartOutput", r);
        if (testing::ErrorNumber(o) == 0) continue;
        ++failed;
        const std::string hint = testing::Hint(o);
        EXPECT_TRUE(Has(hint, "EstimateType") || Has(hint, "dx") || Has(hint, "ChartType"))
            << chart << " with \"" << estimate << "\" on "
            << (data == &subgroups ? "subgroups" : "individual values") << ": "
            << testing::ErrorNumber(o) << ", hint " << hint;
      }
  EXPECT_GT(failed, 0);
}

// The rest of the family (the zone and Z-MR charts, the tests for special
// causes, the capability analyses): each example with each option text of
// each parameter in turn, every listed one, the empty text and one not
// listed. A call that fails names one of its parameters.
TEST(RefusalSweep, ChartFamilyOptionTextsAreNamed) {
  EchoMessages(false);
  const std::vector<std::string> family = {"yControlChart", "yControlTest", "yCapability",
                                           "yCapabilityB",  "yCapabilityP", "yCapabilityW"};
  int failed = 0;
  for (const testing::ExampleRequest& x : testing::ExampleRequests()) {
    if (std::find(family.begin(), family.end(), x.cls) == family.end()) continue;
    const MethodInfo* m = TypeLibrary::Get().FindClass(x.cls)->Find(x.method);
    ASSERT_NE(m, nullptr) << x.file;
    for (const ParamInfo& p : m->params) {
      if (p.out || p.help.texts.empty() || p.type != PType::String) continue;
      std::vector<std::string> texts = p.help.texts;
      texts.insert(texts.end(), {"", "no such option"});
      for (const std::string& text : texts) {
        json r = x.request;
        r[p.name] = text;
        const CallOutcome o = CallJson("kovex." + x.cls, x.method, r);
        if (testing::ErrorNumber(o) == 0) continue;
        ++failed;
        // (a request that leaves out what the call needs names it in its error)
        const std::string hint =
            testing::Hint(o) + " " + o.response["error"].value("description", "");
        EXPECT_TRUE(std::any_of(m->params.begin(), m->params.end(),
                                [&](const ParamInfo& q) { return Has(hint, q.name); }))
            << x.file << ": " << p.name << " \"" << text << "\" fails with "
            << testing::ErrorNumber(o) << ", hint " << hint;
      }
    }
  }
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace kovex
