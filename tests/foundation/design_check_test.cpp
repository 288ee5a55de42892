// Balanced crossed-design check and the grouping of rows by label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/design_check.h"
#include "foundation/distinct.h"
#include "foundation/level_index.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

Array<std::string> S(std::vector<std::string> v) {
  return Array<std::string>::From(std::move(v));
}

// f1 levels A, B and f2 levels x, y, z, each of the six cells with `per` rows.
struct Layout {
  std::vector<std::string> f1, f2;
};
Layout Crossed(int per) {
  Layout l;
  for (const char* a : {"A", "B"})
    for (const char* b : {"x", "y", "z"})
      for (int r = 0; r < per; ++r) {
        l.f1.push_back(a);
        l.f2.push_back(b);
      }
  return l;
}

TEST(CheckCrossedDesign, Cases) {
  Layout two = Crossed(2);
  Layout skew = two;  // cells (A, x), (B, y) with 3 rows, (A, y), (B, x) with 1: same margins
  skew.f2[2] = "x";
  skew.f2[6] = "y";
  Layout one = Crossed(1);
  struct Case {
    const char* name;
    std::vector<std::string> f1, f2;
    long n;  // rows of the response
    bool balanced, two, both, neither;
  };
  const Case cases[] = {
      {"2 per cell", two.f1, two.f2, 12, true, true, true, true},
      {"3 and 1 in two cells", skew.f1, skew.f2, 12, false, false, false, true},
      {"1 per cell", one.f1, one.f2, 6, true, false, false, true},
      {"7 rows, 2 levels",
       {"A", "A", "A", "A", "B", "B", "B"},
       {"x", "x", "x", "x", "x", "x", "x"},
       7,
       false,
       true,
       false,
       true},
      {"a and A are two levels",
       {"a", "a", "a", "A"},
       {"x", "x", "x", "x"},
       4,
       false,
       false,
       false,
       true},
      {"empty cell", {"A", "A", "B", "B"}, {"x", "x", "y", "y"}, 4, false, false, false, true},
      {"more cells than rows",
       {"a", "b", "c", "d"},
       {"w", "x", "y", "z"},
       4,
       false,
       false,
       false,
       true},
  };
  for (const Case& c : cases) {
    Array<double> data(1, c.n);
    Array<std::string> f1 = S(c.f1), f2 = S(c.f2);
    EXPECT_EQ(CheckCrossedDesign(data, f1, f2, true, false), c.balanced) << c.name;
    EXPECT_EQ(CheckCrossedDesign(data, f1, f2, false, true), c.two) << c.name;
    EXPECT_EQ(CheckCrossedDesign(data, f1, f2, true, true), c.both) << c.name;
    EXPECT_EQ(CheckCrossedDesign(data, f1, f2, false, false), c.neither) << c.name;
    Array<std::string> text(1, c.n);
    EXPECT_EQ(CheckCrossedDesignA(text, f1, f2, true, false), c.balanced) << c.name;
  }
}

TEST(CheckCrossedDesign, BadArguments) {
  Layout two = Crossed(2);
  Array<double> data(1, 12);
  Array<std::string> f1 = S(two.f1), f2 = S(two.f2);
  Array<std::string> shortF1 = S({"A", "A", "B", "B", "A", "A", "B", "B", "A", "A", "B"});
  Array<double> none;
  Array<std::string> noLabels, empty(1, 0);
  EXPECT_EQ(ErrorOf([&] { CheckCrossedDesign(data, shortF1, f2, false, false); }), 9);
  EXPECT_EQ(ErrorOf([&] { CheckCrossedDesign(none, f1, f2, true, false); }), 9);
  EXPECT_EQ(ErrorOf([&] { CheckCrossedDesign(data, noLabels, f2, true, false); }), 9);
  EXPECT_EQ(ErrorOf([&] { CheckCrossedDesign(data, f1, empty, true, false); }), 9);
  // Failing level tests answer before the cell counts read the short factor.
  EXPECT_FALSE(CheckCrossedDesign(data, shortF1, f2, true, false));
}

TEST(IndexLevels, MatchesGetUniqueSAndCodesEveryRow) {
  Array<std::string> labels = S({"b", "a", "B", "a", "", "b", "b"});
  LevelIndex li = IndexLevels(labels);
  Array<std::string> unique;
  GetUniqueS(labels, unique);
  EXPECT_EQ(li.levels, unique);
  EXPECT_EQ(li.levels, S({"b", "a", "B", ""}));
  EXPECT_EQ(li.row_level, (std::vector<int32_t>{0, 1, 2, 1, 3, 0, 0}));
  // Element 0 is not a row.
  Array<std::string> zeroBased(0, 2);
  zeroBased(0) = "skip";
  zeroBased(1) = "x";
  zeroBased(2) = "y";
  EXPECT_EQ(IndexLevels(zeroBased).levels, S({"x", "y"}));
  Array<std::string> none;
  EXPECT_EQ(ErrorOf([&] { IndexLevels(none); }), 9);

  // Thousands of distinct labels, short and long, differing only in one
  // character (at the start, the end or past the first 8 and 16), each met
  // several times in scattered rows: the same list and codes as GetUniqueS.
  const long n = 20000;
  Array<std::string> many(1, n);
  for (long i = 1; i <= n; ++i) {
    const long v = (i * 7919) % 3001;
    const std::string d = std::to_string(v % 10);
    switch (v % 4) {
      case 0:
        many(i) = std::to_string(v);
        break;
      case 1:
        many(i) = d + "-long-label-" + std::to_string(v);
        break;
      case 2:
        many(i) = std::string(v % 23, 'x') + d;
        break;
      default:
        many(i) = std::string(v % 19, 'y') + std::to_string(v);
        break;
    }
  }
  LevelIndex big = IndexLevels(many);
  GetUniqueS(many, unique);
  EXPECT_EQ(big.levels, unique);
  ASSERT_EQ(big.Rows(), n);
  for (long i = 1; i <= n; ++i)
    ASSERT_EQ(big.levels(big.row_level[static_cast<size_t>(i - 1)] + 1), many(i)) << i;
}

}  // namespace
}  // namespace kovex
