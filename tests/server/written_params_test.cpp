// By-reference parameters that some calls write although they are also read
// or left as passed: each must be declared as written (InOut or Out), or the
// reference calls it an input that always comes back unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "server/type_library.h"

namespace kovex {
namespace {

using Strings = Array<std::string>;
using Doubles = Array<double>;

struct WrittenCase {
  const char* progid;
  const char* method;
  const char* param;
  std::function<std::vector<Variant>()> args;
  Variant expected;  // what the call leaves in the parameter
};

Doubles Table(std::initializer_list<std::initializer_list<double>> rows) {
  Doubles t(1, static_cast<long>(rows.size()), 1, static_cast<long>(rows.begin()->size()));
  long i = 0;
  for (auto r : rows) {
    ++i;
    long j = 0;
    for (double x : r)
      t(i, ++j) = x;
  }
  return t;
}

// The inputs, then `results` empty result arrays, then the written parameter's
// value on entry.
std::vector<Variant> Args(std::vector<Variant> inputs, int results, Variant last) {
  inputs.resize(inputs.size() + results);
  inputs.push_back(std::move(last));
  return inputs;
}

const std::vector<WrittenCase>& Cases() {
  static const std::vector<WrittenCase> cases = {
      {"kovex.yHTest", "ChisquareOutput", "ErrorCode",
       [] {
         std::vector<Variant> a = Args({Table({{1, 2.5}, {3, 4}})}, 6, std::string());
         a[5] = 0.0;  // Obstotal
         return a;
       },
       Variant("Invalid data")},
      {"kovex.yHTest", "GOFOutput", "ErrorCode",
       [] {
         return Args(
             {Strings::Of({"A", "B", "A"}), Doubles::Of({5, 3, 2}), Doubles::Of({0.5, 0.5, 0.4})},
             6, std::string());
       },
       Variant("Invalid Proportions")},
      {"kovex.yHTest", "MoodsMOutput", "Lessthan6",
       [] {
         return Args({Doubles::Of({1, 2, 3, 4, 5, 6}), Strings::Of({"A", "A", "A", "B", "B", "B"})},
                     3, false);
       },
       Variant(true)},
      {"kovex.yANOVA2", "TwoANOVAOutput", "ErrorCode",
       [] {
         return Args({Doubles::Of({1, 2, 3}), Strings::Of({"a", "a", "b"}),
                      Strings::Of({"x", "y", "x"}), false, 0.95},
                     5, std::string());
       },
       Variant("Unbalanced design")},
      // Midpoints chosen from the data when none are given.
      {"kovex.yHistogram", "HistogramOutput", "GI",
       [] {
         return Args({Doubles::Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}, 3, Variant());
       },
       Variant(Doubles::Of({2, 4, 6, 8, 10}))},
  };
  return cases;
}

TEST(WrittenParameters, DeclaredAsWrittenAndWrittenByTheCall) {
  for (const WrittenCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.method) + " " + c.param);
    Dispatch d = Dispatch::Create(c.progid);
    const MethodInfo* m = d.cls().Find(c.method);
    ASSERT_NE(m, nullptr);
    size_t at = 0;
    while (at < m->params.size() && m->params[at].name != c.param)
      ++at;
    ASSERT_LT(at, m->params.size());
    EXPECT_TRUE(m->params[at].writes || m->params[at].out) << "declared read-only";

    std::vector<Variant> args = c.args();
    d.Invoke(*m, args);
    EXPECT_EQ(args[at], c.expected);
  }
}

// The Box-Cox power is read as well as written: without a sharp minimum (no
// spread at all) the caller's lambda stays and is the power of Transformed.
TEST(WrittenParameters, BoxCoxLambdaIsReadAndWritten) {
  Dispatch d = Dispatch::Create("kovex.yBoxCox");
  const MethodInfo* m = d.cls().Find("BoxcoxOutput");
  ASSERT_NE(m, nullptr);
  for (const ParamInfo& p : m->params) {
    if (p.name == "lambda" || p.name == "MinimumSD" || p.name == "CISD") {
      EXPECT_TRUE(p.writes) << p.name;
    }
  }
  std::vector<Variant> args = Args({Doubles::Of({2, 2, 2}), Strings::Of({"1", "2", "3"}), false,
                                    std::string(), 2.0, 0.0, 0.0, 0.0, 0.0},
                                   2, Variant());
  d.Invoke(*m, args);
  EXPECT_EQ(args[4], Variant(2.0));
  EXPECT_EQ(args[11], Variant(Doubles::Of({4, 4, 4})));
}

}  // namespace
}  // namespace kovex
