// The stored design table: every design and block count checked for the
// properties that make it a valid blocked two-level design; the run orders
// of the worked examples (tests/doe/doe_generate_ref.R).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "doe/design_table.h"

namespace kovex {
namespace {

Word W(const char* code) {
  Word w = 0;
  EXPECT_TRUE(ParseWord(code, w)) << code;
  return w;
}

std::vector<int> Values(const Array<int16_t>& a) {
  return std::vector<int>(a.begin(), a.end());
}

TEST(DesignTable, EveryDesignAndBlockCountIsSound) {
  const auto& designs = StoredDesigns();
  ASSERT_EQ(designs.size(), 49u);
  std::map<int, int> per_k;
  for (const StoredDesign& d : designs) {
    SCOPED_TRACE(::testing::Message() << d.factors << " factors, design " << d.index);
    EXPECT_EQ(d.index, ++per_k[d.factors]);  // indices run 1, 2, ... by table order
    EXPECT_EQ(d.Runs(), 1L << d.base);
    Array<int16_t> s, o;
    BuildFactorialDesign(d.factors, d.index, 0, s, o);
    const long n = d.Runs();
    ASSERT_EQ(s.Extent(1), n);
    ASSERT_EQ(s.Extent(2), d.factors);
    EXPECT_EQ(Values(o), [&] {
      std::vector<int> v(static_cast<size_t>(n));
      for (long i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = static_cast<int>(i + 1);
      return v;
    }());
    // Balanced columns, distinct runs.
    std::set<std::vector<int>> rows;
    for (int f = 1; f <= d.factors; ++f) {
      int sum = 0;
      for (long r = 1; r <= n; ++r)
        sum += s(r, f);
      EXPECT_EQ(sum, 0) << "column " << f;
    }
    for (long r = 1; r <= n; ++r) {
      std::vector<int> row;
      for (int f = 1; f <= d.factors; ++f)
        row.push_back(s(r, f));
      rows.insert(row);
    }
    EXPECT_EQ(static_cast<long>(rows.size()), n);
    // The shortest word of the defining relation is the resolution.
    const std::vector<Word> relation = d.DefiningRelation();
    int shortest = 0;
    for (Word w : relation)
      if (w != 0 && (shortest == 0 || WordLength(w) < shortest)) shortest = WordLength(w);
    EXPECT_EQ(shortest, d.resolution);
    // Each word of the relation is the identity column.
    for (Word w : relation)
      for (long r = 1; r <= n; ++r)
        ASSERT_EQ(d.Level(w, r), 1) << WordCode(w);

    for (int b = 1; b <= 7; ++b) {
      SCOPED_TRACE(::testing::Message() << "b = " << b);
      BuildFactorialDesign(d.factors, d.index, b, s, o);
      EXPECT_EQ(s.Extent(1), n);
      if (!d.HasRunOrder(b)) {
        EXPECT_EQ(o.size(), 0);
        continue;
      }
      ASSERT_EQ(o.Extent(1), n);
      const auto& words = d.block_words[static_cast<size_t>(b)];
      ASSERT_EQ(static_cast<int>(words.size()), b);
      // Block of each run from the sign matrix: 2^b blocks of n / 2^b runs,
      // listed block by block in ascending run number.
      const long per = n >> b;
      ASSERT_GE(per, 1);
      for (long i = 1; i <= n; ++i) {
        long r = o(i);
        int block = 0;
        for (int w = 0; w < b; ++w) {
          int v = 1;
          for (int f = 1; f <= d.factors; ++f)
            if (words[static_cast<size_t>(w)] >> (f - 1) & 1u) v *= s(r, f);
          if (v > 0) block |= 1 << w;
        }
        EXPECT_EQ(block, (i - 1) / per) << "position " << i;
        if ((i - 1) % per) {
          EXPECT_GT(r, o(i - 1));
        }
      }
      // Each listed word is the shortest of its alias set.
      for (Word w : words)
        for (Word g : relation)
          EXPECT_LE(WordLength(w), WordLength(w ^ g)) << WordCode(w);
    }
  }
  EXPECT_EQ(per_k.size(), 14u);
}

TEST(DesignTable, WorkedExamples) {
  Array<int16_t> s, o;
  BuildFactorialDesign(2, 3, 0, s, o);  // any design index gives the 4-run design
  EXPECT_EQ(Values(s), (std::vector<int>{-1, 1, -1, 1, -1, -1, 1, 1}));
  BuildFactorialDesign(2, 1, 1, s, o);
  EXPECT_EQ(Values(o), (std::vector<int>{2, 3, 1, 4}));
  BuildFactorialDesign(3, 2, 2, s, o);
  EXPECT_EQ(Values(o), (std::vector<int>{2, 7, 4, 5, 3, 6, 1, 8}));
  BuildFactorialDesign(6, 4, 5, s, o);
  EXPECT_EQ(o(1), 22);
  EXPECT_EQ(o(2), 43);

  // 7 factors design 1: D = AB, E = AC, F = BC, G = ABC; no run order for b = 1.
  BuildFactorialDesign(7, 1, 1, s, o);
  ASSERT_EQ(s.Extent(1), 8);
  EXPECT_EQ(o.size(), 0);
  for (long r = 1; r <= 8; ++r) {
    EXPECT_EQ(s(r, 4), s(r, 1) * s(r, 2));
    EXPECT_EQ(s(r, 5), s(r, 1) * s(r, 3));
    EXPECT_EQ(s(r, 6), s(r, 2) * s(r, 3));
    EXPECT_EQ(s(r, 7), s(r, 1) * s(r, 2) * s(r, 3));
  }
  BuildFactorialDesign(3, 1, 1, s, o);
  EXPECT_EQ(s.Extent(1), 4);
  EXPECT_EQ(o.size(), 0);
  for (auto [k, design] : {std::pair{5, 4}, {16, 1}, {1, 1}, {3, 0}}) {
    BuildFactorialDesign(k, design, 0, s, o);
    EXPECT_EQ(s.size(), 0) << k << "/" << design;
    EXPECT_EQ(o.size(), 0);
  }
}

TEST(DesignTable, WordsAndChains) {
  EXPECT_EQ(WordCode(W("ABD") ^ W("ACE")), "BCDE");
  EXPECT_EQ(FactorLetter(8), "H");
  EXPECT_EQ(FactorLetter(9), "J");
  EXPECT_EQ(FactorLetter(25), "Z");
  EXPECT_EQ(FactorLetter(26), "AA");
  EXPECT_EQ(FactorLetter(47), "WW");
  Word w;
  EXPECT_FALSE(ParseWord("AI", w));
  EXPECT_FALSE(ParseWord("AA", w));
  EXPECT_FALSE(ParseWord("Q", w));

  auto codes = [](std::vector<Word> ws) {
    std::set<std::string> s;
    for (Word w : ws)
      s.insert(WordCode(w));
    return s;
  };
  // Block chains: 4 factors design 1 (D = ABC) b = 1; design 2 b = 2.
  EXPECT_EQ(codes(FindStoredDesign(4, 1)->BlockConfounded(1)), (std::set<std::string>{"AB", "CD"}));
  EXPECT_EQ(codes(FindStoredDesign(4, 2)->BlockConfounded(2)),
            (std::set<std::string>{"BC", "ABD", "ACD"}));
  // 13 factors design 4, b = 4 confounds the main effect M with blocks.
  EXPECT_EQ(codes(FindStoredDesign(13, 4)->BlockConfounded(4)).count("M"), 1u);
  EXPECT_TRUE(FindStoredDesign(7, 1)->BlockConfounded(1).empty());
  EXPECT_EQ(FindStoredDesign(5, 1)->DefiningRelation().size(), 4u);
}

}  // namespace
}  // namespace kovex
