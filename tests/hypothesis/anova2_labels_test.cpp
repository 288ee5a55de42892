// Labels of the two-way analyses that differ only in surrounding blanks: two
// levels, as labels are compared exactly, and one warning per call naming
// them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/host.h"
#include "foundation/level_index.h"
#include "hypothesis/yANOM.h"
#include "hypothesis/yANOVA2.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

constexpr char kFolder[] = "least-squares";
constexpr char kFile[] = "twoanova-residuals-label-with-trailing-blank.TwoANOVAResOutput.json";
constexpr char kWords[] =
    ": labels that differ only in surrounding blanks are different levels (labels are compared "
    "exactly)";

TEST(LevelsApartByBlanks, FirstPairInLevelOrder) {
  using Pair = std::optional<std::pair<long, long>>;
  const struct {
    std::vector<std::string> labels;
    Pair pair;
  } cases[] = {
      {{"A", "B", "B", "A "}, std::pair{0L, 2L}},
      {{" A", "B", "A "}, std::pair{0L, 2L}},  // neither is the trimmed label
      {{"x", "B ", "B", "x "}, std::pair{1L, 2L}},
      {{"", " "}, std::pair{0L, 1L}},
      {{"A", "A B", "AB", "A  B", "a "}, std::nullopt},  // case, inner blanks
      {{"A ", "B "}, std::nullopt},
      // Every kind of blank, at either end, in any mixture.
      {{"A", "a", "A\t"}, std::pair{0L, 2L}},
      {{"A\u00a0", "B", "A"}, std::pair{0L, 2L}},
      {{"x", "\r\nA", "A\u3000"}, std::pair{1L, 2L}},
      {{"\ufeffA", "A\u2009\u200a"}, std::pair{0L, 1L}},
      {{"A\u0085", "A\u1680 \u205f\u202f\u2028\v\f"}, std::pair{0L, 1L}},
      {{"A\u200b", "A\u00ad", "A"}, std::pair{0L, 2L}},  // a soft hyphen is no blank
      // Bytes that are no whole character are no blank.
      {{"A", "A\xa0", "A\xc2",
        "\x80"
        "A"},
       std::nullopt},
  };
  for (const auto& c : cases) {
    const LevelIndex f = IndexLevels(Array<std::string>::From(c.labels));
    EXPECT_EQ(LevelsApartByBlanks(f), c.pair) << c.labels.front() << ", " << c.labels.back();
  }
}

// The case file: one "A " among "A" is a level of one row, fitted by itself,
// the rows of "A" by their own cell means; it gave no word.
TEST(TwoANOVALabels, CaseFileTrailingBlank) {
  const testing::CaseAnswer a = testing::RunCase("kovex.yANOVA2", kFolder, kFile);
  ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 500);
  EXPECT_EQ(testing::WarningList(a.answer),
            std::vector<std::string>{std::string("dx1 holds \"A\" and \"A \"") + kWords});
  const auto fitted = a.answer["args"]["FittedV"].get<std::vector<double>>();
  const auto residual = a.answer["args"]["Residual"].get<std::vector<double>>();
  ASSERT_EQ(fitted.size(), 54u);
  EXPECT_EQ(fitted[3], 25);
  EXPECT_EQ(residual[3], 0);
  EXPECT_NEAR(fitted[0], 47, 1e-13);                   // "A", "L" less row 4: 376 / 8
  EXPECT_NEAR(fitted[27], 28.222222222222221, 1e-13);  // "B", "L": 254 / 9
}

// The same rows through every method that groups them: TwoANOVAOutput
// refuses them as unbalanced, ANOM2Output (which calls both methods of
// yANOVA2) returns without panels; each says once which labels differ only
// in blanks. A blank in both columns is named in the one warning.
TEST(TwoANOVALabels, EveryMethodWarnsOnce) {
  std::ifstream in(testing::CasePath(kFolder, kFile));
  const nlohmann::json j = nlohmann::json::parse(in);
  const auto y = j["dy"].get<std::vector<double>>();
  const auto x1 = j["dx1"].get<std::vector<std::string>>();
  for (bool second : {false, true}) {
    std::vector<std::string> x2 = j["dx2"].get<std::vector<std::string>>();
    std::string expected = "dx1 holds \"A\" and \"A \"";
    if (second) {
      x2[40] = " M";
      expected += ", dx2 holds \"M\" and \" M\"";
    }
    expected += kWords;
    auto run = [&](auto method) {
      ClearMessages();
      Array<double> dy = Array<double>::From(y);
      Array<std::string> dx1 = Array<std::string>::From(x1), dx2 = Array<std::string>::From(x2);
      method(dy, dx1, dx2);
      return MethodWarnings();
    };
    std::string code;
    const std::vector<std::string> table =
        run([&](Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2) {
          Array<double> t, i1, i2;
          Array<std::string> u1, u2;
          yANOVA2().TwoANOVAOutput(dy, dx1, dx2, false, 0.95, t, i1, i2, u1, u2, code);
        });
    EXPECT_EQ(code, "Unbalanced design");
    EXPECT_EQ(table, std::vector<std::string>{expected}) << second;
    const std::vector<std::string> fit =
        run([&](Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2) {
          Array<double> res, fv;
          yANOVA2().TwoANOVAResOutput(dy, dx1, dx2, true, res, fv);
        });
    EXPECT_EQ(fit, std::vector<std::string>{expected}) << second;
    const std::vector<std::string> anom =
        run([&](Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2) {
          Array<std::string> X1, X2, X3;
          Array<double> Y1, Y2, Y3, L1, U1, L2, U2, L3, U3, DX1, DY1, DX2, DY2, DX3, DY3, C1, C2,
              C3;
          yANOM().ANOM2Output(dy, dx1, dx2, 0.05, X1, Y1, X2, Y2, X3, Y3, L1, U1, L2, U2, L3, U3,
                              DX1, DY1, DX2, DY2, DX3, DY3, C1, C2, C3);
        });
    EXPECT_EQ(anom, std::vector<std::string>{expected}) << second;
  }
}

// A balanced table whose levels "A" and "A " are both fully crossed: an
// analysis like any other, and ANOM2Output, which groups the rows three
// times, warns once.
TEST(TwoANOVALabels, BalancedTableWarnsOnce) {
  Array<double> dy = Array<double>::Of({1, 2, 3, 5, 4, 6, 8, 7});
  Array<std::string> dx1 = Array<std::string>::Of({"A", "A", "A ", "A ", "A", "A", "A ", "A "});
  Array<std::string> dx2 = Array<std::string>::Of({"u", "v", "u", "v", "u", "v", "u", "v"});
  Array<std::string> X1, X2, X3;
  Array<double> Y1, Y2, Y3, L1, U1, L2, U2, L3, U3, DX1, DY1, DX2, DY2, DX3, DY3, C1, C2, C3;
  ClearMessages();
  yANOM().ANOM2Output(dy, dx1, dx2, 0.05, X1, Y1, X2, Y2, X3, Y3, L1, U1, L2, U2, L3, U3, DX1, DY1,
                      DX2, DY2, DX3, DY3, C1, C2, C3);
  EXPECT_EQ(MethodWarnings(),
            std::vector<std::string>{std::string("dx1 holds \"A\" and \"A \"") + kWords});
  ASSERT_EQ(X1.Extent(), 2);
  EXPECT_EQ(X3.Extent(), 4);
}

}  // namespace
}  // namespace kovex
