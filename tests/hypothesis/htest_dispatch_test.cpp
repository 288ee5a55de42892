// yHTest and yDStat at the automation boundary: slots and dispatch ids, and
// the example requests of examples/ through the kovex command.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "server/type_library.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

TEST(HTestInterface, SlotsKeepTheirDispatchIds) {
  const ClassInfo* c = TypeLibrary::Get().FindClass("yHTest");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->attaches);
  const std::pair<const char*, int32_t> slots[] = {
      {"OneZOutput", 0x60030002},    {"OneTOutput", 0x60030003}, {"TwoTOutput", 0x60030004},
      {"PairedTOutput", 0x60030005}, {"OnePOutput", 0x60030006}, {"TwoPOutput", 0x60030007}};
  for (auto [name, id] : slots) {
    const MethodInfo* m = c->Find(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->dispid, id) << name;
  }
  // Arrays by reference, scalars by value.
  const MethodInfo* two_t = c->Find("TwoTOutput");
  ASSERT_EQ(two_t->params.size(), 7u);
  EXPECT_TRUE(two_t->params[0].byref);
  EXPECT_FALSE(two_t->params[5].byref);
  EXPECT_EQ(two_t->params[5].type, PType::Bool);
  EXPECT_TRUE(two_t->params[6].byref);

  const ClassInfo* d = TypeLibrary::Get().FindClass("yDStat");
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->attaches);
  EXPECT_EQ(d->Find("DesStatOutput")->dispid, 0x60030000);
}

TEST(HTestInterface, CallByDispatchIdWritesTheResultBack) {
  Dispatch d = Dispatch::Create("kovex.yHTest");
  std::vector<Variant> args = {Variant(Array<double>::Of({1, 2, 3, 4, 5})), Variant(2.0),
                               Variant(0.95), Variant(std::string("Not equals")), Variant()};
  d.Invoke(0x60030003, args);
  Array<double> out = args[4].ToDoubleArray();
  ASSERT_EQ(out.UBound(), 10);
  EXPECT_EQ(out(3), 5);
  EXPECT_NEAR(out(9), 1.4142135623730951, 1e-12);  // t = 1 / (1.5811 / 5^0.5)
}

// Runs `kovex call <call> examples/<file>` and parses its answer.
nlohmann::json RunExample(const std::string& call, const std::string& file, int& status) {
  std::string cmd = std::string(kovex::testing::CliPath()) + " call " + call + " " +
                    KOVEX_SOURCE_DIR + "/examples/" + file;
  return nlohmann::json::parse(testing::RunShell(cmd, status));
}

TEST(Examples, SleepDataRequestsAnswer) {
  int status = -1;
  auto t = RunExample("kovex.yHTest OneTOutput", "yHTest.OneTOutput.sleep.json", status);
  EXPECT_EQ(status, 0) << t.dump();
  const auto& v = t["args"]["OneTValue"];
  ASSERT_EQ(v.size(), 10u) << t.dump();
  EXPECT_NEAR(v[8].get<double>(), 3.6799158947951889, 1e-9);  // htest_ref.R
  EXPECT_NEAR(v[9].get<double>(), 0.0050761326497724, 1e-9);

  auto d = RunExample("kovex.yDStat DesStatOutput", "yDStat.DesStatOutput.sleep.json", status);
  EXPECT_EQ(status, 0) << d.dump();
  ASSERT_EQ(d["args"]["DSO"].size(), 17u) << d.dump();
  EXPECT_NEAR(d["args"]["DSO"][0].get<double>(), 2.33, 1e-12);
}

}  // namespace
}  // namespace kovex
