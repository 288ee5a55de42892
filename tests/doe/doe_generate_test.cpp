// Factorial and Plackett-Burman design worksheets: layout of replicates,
// blocks and centre points, setting texts, failures, randomisation.
// Expected designs: tests/doe/doe_generate_ref.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "doe/design_worksheet.h"
#include "doe/yDOEGenerate.h"
#include "foundation/random.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;
using Texts = std::vector<std::string>;

Array<std::string> A(const Texts& v) {
  return Array<std::string>::From(v);
}

struct Factors {
  Array<std::string> type, low, high, name;
};

// k numeric factors with empty settings, named A, B, ...
Factors Plain(int k) {
  Factors f;
  Texts t, e, n;
  for (int j = 0; j < k; ++j) {
    t.push_back("Numeric");
    e.push_back("");
    n.push_back(std::string(1, static_cast<char>('A' + j)));
  }
  f.type = A(t);
  f.low = A(e);
  f.high = A(e);
  f.name = A(n);
  return f;
}

struct Sheet {
  Array<std::string> m, f;
  long Rows() const { return m.Extent(1); }
  std::vector<std::string> Col(int c) const {
    std::vector<std::string> v;
    for (long i = 1; i <= Rows(); ++i)
      v.push_back(m(i, c));
    return v;
  }
  std::vector<int> IntCol(int c) const {
    std::vector<int> v;
    for (const auto& s : Col(c))
      v.push_back(std::stoi(s));
    return v;
  }
  // Standard-order run number of each row from its first p factor columns
  // (texts "-1"/"1"), 0 for a centre point.
  std::vector<int> Runs(int p) const {
    std::vector<int> v;
    for (long i = 1; i <= Rows(); ++i) {
      if (m(i, 3) == "0") {
        v.push_back(0);
        continue;
      }
      int r = 1;
      for (int j = 0; j < p; ++j)
        if (m(i, 5 + j) == "1") r += 1 << j;
      v.push_back(r);
    }
    return v;
  }
};

Sheet Gen(int k, int design, int R, int B, int C, bool rnd, Factors f) {
  yDOEGenerate g;
  Sheet s;
  g.DOEGenOutput(k, design, R, B, C, rnd, f.type, f.low, f.high, f.name, s.m, s.f);
  return s;
}

Sheet GenPB(int k, int run, int R, bool blocking, int C, bool rnd, Factors f) {
  yDOEGenerate g;
  Sheet s;
  g.DOEGenPBOutput(k, run, R, blocking, C, rnd, f.type, f.low, f.high, f.name, s.m, s.f);
  return s;
}

std::vector<int> Seq(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i)
    v.push_back(i);
  return v;
}
std::vector<int> Rep(std::vector<int> part, int times) {
  std::vector<int> v;
  for (int i = 0; i < times; ++i)
    v.insert(v.end(), part.begin(), part.end());
  return v;
}
std::vector<int> Cat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts)
    v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST(DOEGenOutput, LayoutOfReplicatesBlocksAndCentrePoints) {
  struct Case {
    int k, design, R, B, C, p;
    std::vector<int> runs, blocks;
  };
  const std::vector<int> abc_lo{1, 4, 6, 7}, abc_hi{2, 3, 5, 8};
  const std::vector<Case> cases = {
      // ABC splits one replicate; two centre points close each block.
      {3, 2, 1, 2, 2, 3, Cat({abc_lo, {0, 0}, abc_hi, {0, 0}}), Cat({Rep({1}, 6), Rep({2}, 6)})},
      {2, 1, 2, 2, 0, 2, Rep(Seq(1, 4), 2), Cat({Rep({1}, 4), Rep({2}, 4)})},
      {2, 1, 4, 2, 0, 2, Rep(Seq(1, 4), 4), Cat({Rep({1}, 8), Rep({2}, 8)})},
      {3, 2, 2, 4, 0, 3, Rep(Cat({abc_lo, abc_hi}), 2),
       Cat({Rep({1}, 4), Rep({2}, 4), Rep({3}, 4), Rep({4}, 4)})},
      {3, 2, 3, 2, 0, 3, Cat({Rep(abc_lo, 3), Rep(abc_hi, 3)}), Cat({Rep({1}, 12), Rep({2}, 12)})},
      {2, 1, 3, 1, 2, 2, Cat({Rep(Seq(1, 4), 3), {0, 0}}), Rep({1}, 14)},
      {2, 9, 1, 1, 0, 2, Seq(1, 4), Rep({1}, 4)},  // any design index: the 4-run design
      {7, 1, 1, 1, 0, 3, Seq(1, 8), Rep({1}, 8)},
      // 6 blocks of 2 replicates' worth: Replicate 6, Block 4 gives g = 2,
      // nR = 3, nB = 2: each block 3 copies of one half of the ABC split.
      {3, 2, 6, 4, 0, 3, Cat({Rep(abc_lo, 3), Rep(abc_hi, 3), Rep(abc_lo, 3), Rep(abc_hi, 3)}),
       Cat({Rep({1}, 12), Rep({2}, 12), Rep({3}, 12), Rep({4}, 12)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.k << "/" << c.design << " R" << c.R << " B" << c.B << " C" << c.C);
    Sheet s = Gen(c.k, c.design, c.R, c.B, c.C, false, Plain(c.k));
    EXPECT_EQ(s.Runs(c.p), c.runs);
    EXPECT_EQ(s.IntCol(4), c.blocks);
    EXPECT_EQ(s.IntCol(1), Seq(1, static_cast<int>(s.Rows())));
    EXPECT_EQ(s.IntCol(2), Seq(1, static_cast<int>(s.Rows())));
    std::vector<int> ct;
    for (int r : c.runs)
      ct.push_back(r ? 1 : 0);
    EXPECT_EQ(s.IntCol(3), ct);
  }
}

TEST(DOEGenOutput, SettingTextsTextFactorsAndCentreValues) {
  // D = ABC, 2 replicates in 4 blocks: each replicate split by AB; C a text
  // factor, so every block closes with two centre points (C at Lo, then Hi).
  Factors f;
  f.type = A({"Numeric", "Numeric", "Text", "Numeric"});
  f.low = A({"0.1", "10", "Lo", ""});
  f.high = A({"0.2", "20", "Hi", ""});
  f.name = A({"Conc", "Temp", "Tool", "D"});
  Sheet s = Gen(4, 1, 2, 4, 1, false, f);
  ASSERT_EQ(s.Rows(), 24);
  EXPECT_EQ(s.f.values(),
            (Texts{"Std Order", "Run Order", "Ct Pt", "Blocks", "Conc", "Temp", "Tool", "D"}));
  const std::vector<std::vector<std::string>> block1 = {
      {"1", "1", "1", "1", "0.2", "10", "Lo", "1"},    // run 2
      {"2", "2", "1", "1", "0.1", "20", "Lo", "1"},    // run 3
      {"3", "3", "1", "1", "0.2", "10", "Hi", "-1"},   // run 6
      {"4", "4", "1", "1", "0.1", "20", "Hi", "-1"},   // run 7
      {"5", "5", "0", "1", "0.15", "15", "Lo", "0"},   // centre
      {"6", "6", "0", "1", "0.15", "15", "Hi", "0"}};  // centre
  for (long i = 1; i <= 6; ++i)
    for (int c = 1; c <= 8; ++c)
      EXPECT_EQ(s.m(i, c), block1[i - 1][c - 1]) << i << "," << c;
  // Runs 1, 4, 5, 8 (AB = +1) form blocks 2 and 4; replicate 2 repeats the split.
  std::vector<std::string> a, b, t;
  for (long i = 7; i <= 10; ++i) {
    a.push_back(s.m(i, 5));
    b.push_back(s.m(i, 6));
    t.push_back(s.m(i, 7));
  }
  EXPECT_EQ(a, (Texts{"0.1", "0.2", "0.1", "0.2"}));
  EXPECT_EQ(b, (Texts{"10", "20", "10", "20"}));
  EXPECT_EQ(t, (Texts{"Lo", "Lo", "Hi", "Hi"}));
  EXPECT_EQ(s.IntCol(4), Cat({Rep({1}, 6), Rep({2}, 6), Rep({3}, 6), Rep({4}, 6)}));
  EXPECT_EQ(s.IntCol(3), Rep({1, 1, 1, 1, 0, 0}, 4));
  for (long i = 13; i <= 18; ++i)
    for (int c : {3, 5, 6, 7, 8})
      EXPECT_EQ(s.m(i, c), s.m(i - 12, c));

  // Centre values: the mean as text, "-1"/"1" give "0"; a text factor or one
  // with an empty setting shows "0".
  struct CentreCase {
    std::string type, low, high, centre;
  };
  for (const CentreCase& c : std::vector<CentreCase>{{"Numeric", "0", "1", "0.5"},
                                                     {"Numeric", "-1", "1", "0"},
                                                     {"Numeric", "", "5", "0"},
                                                     {"numeric", "10", "20", "0"}}) {
    Factors g = Plain(2);
    g.type(1) = c.type;
    g.low(1) = c.low;
    g.high(1) = c.high;
    Sheet t2 = Gen(2, 1, 1, 1, 1, false, g);
    ASSERT_EQ(t2.Rows(), 5);
    EXPECT_EQ(t2.m(1, 5), c.low.empty() ? "-1" : c.low);
    EXPECT_EQ(t2.m(5, 5), c.centre) << c.low << "/" << c.high;
  }
  // Every factor text: no centre points whatever Center holds.
  Factors all = Plain(2);
  all.type = A({"Text", "Text"});
  EXPECT_EQ(Gen(2, 1, 1, 1, 3, false, all).Rows(), 4);
}

TEST(DOEGenOutput, FailuresLeaveTheResultsAsPassed) {
  struct Case {
    int k, design, R, B, C;
    Factors f;
    int error;
  };
  Factors text10 = Plain(10);
  for (auto& t : text10.type)
    t = "Text";
  Factors word = Plain(2);
  word.low(1) = "low";
  word.high(1) = "20";
  Factors short_type = Plain(3);
  short_type.type = A({"Numeric", "Numeric"});
  const std::vector<Case> cases = {
      {7, 1, 1, 2, 0, Plain(7), 9},       // no run order for b = 1
      {16, 1, 1, 1, 0, Plain(16), 9},     // no such design
      {5, 4, 1, 1, 0, Plain(5), 9},       // no such design index
      {3, 2, 1, 3, 0, Plain(3), 5},       // three blocks from one replicate
      {3, 2, 1, 128, 0, Plain(3), 5},     // 128 blocks per replicate
      {3, 2, 0, 2, 0, Plain(3), 5},       // no replicate
      {3, 2, 2, -2, 0, Plain(3), 5},      // negative blocks
      {3, 2, 0, 0, 0, Plain(3), 11},      // gcd 0
      {10, 1, 1, 1, 0, text10, 9},        // ten text factors
      {2, 1, 1, 1, 1, word, 13},          // "low" is no number at a centre point
      {3, 2, 1, 1, 0, short_type, 9},     // FType shorter than k
      {7, 5, 256, 1, 0, Plain(7), 6},     // 32,768 rows
      {3, 2, 64, 64, 1000, Plain(3), 6},  // centre points beyond 32,767 rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.k << "/" << c.design << " R" << c.R << " B" << c.B);
    yDOEGenerate g;
    Factors f = c.f;
    Array<std::string> m = A({"kept"}), h = A({"header"});
    EXPECT_EQ(ErrorOf([&] {
                g.DOEGenOutput(c.k, c.design, c.R, c.B, c.C, false, f.type, f.low, f.high, f.name,
                               m, h);
              }),
              c.error);
    EXPECT_EQ(m.values(), Texts{"kept"});
    EXPECT_EQ(h.values(), Texts{"header"});
  }
  // A non-numeric setting without centre points is no error.
  Factors word2 = Plain(2);
  word2.low(1) = "low";
  EXPECT_EQ(Gen(2, 1, 1, 1, 0, false, word2).m(1, 5), "low");
}

TEST(DOEGenPBOutput, PlackettBurmanMatrices) {
  auto signs = [](int k, int run) {
    Sheet s = GenPB(k, run, 1, false, 0, false, Plain(k));
    Array<int> x(1, run, 1, k);
    for (long i = 1; i <= run; ++i)
      for (int j = 1; j <= k; ++j)
        x(i, j) = std::stoi(s.m(i, 4 + j));
    return x;
  };
  // Every run size with Run - 1 factors: balanced, pairwise orthogonal
  // columns (X'X = N I), last run all low.
  for (int run : {12, 16, 20, 24, 28, 32, 36, 40, 44, 48}) {
    SCOPED_TRACE(run);
    Array<int> x = signs(run - 1, run);
    for (int a = 1; a < run; ++a) {
      // The last run is all low, except in the folded-over half of 40 runs.
      EXPECT_EQ(x(run, a), run == 40 && a > 20 ? 1 : -1);
      int sum = 0;
      for (long i = 1; i <= run; ++i)
        sum += x(i, a);
      EXPECT_EQ(sum, 0);
      for (int b = a; b < run; ++b) {
        int dot = 0;
        for (long i = 1; i <= run; ++i)
          dot += x(i, a) * x(i, b);
        ASSERT_EQ(dot, a == b ? run : 0) << a << "," << b;
      }
    }
  }
  auto col = [](const Array<int>& x, int j) {
    std::vector<int> v;
    for (long i = 1; i <= x.Extent(1); ++i)
      v.push_back(x(i, j));
    return v;
  };
  auto row = [](const Array<int>& x, long i) {
    std::vector<int> v;
    for (int j = 1; j <= x.Extent(2); ++j)
      v.push_back(x(i, j));
    return v;
  };
  Array<int> x12 = signs(11, 12);
  EXPECT_EQ(col(x12, 1), (std::vector<int>{1, 1, -1, 1, 1, 1, -1, -1, -1, 1, -1, -1}));
  EXPECT_EQ(row(x12, 1), (std::vector<int>{1, -1, 1, -1, -1, -1, 1, 1, 1, -1, 1}));
  Array<int> x5 = signs(5, 12);
  for (int j = 1; j <= 5; ++j)
    EXPECT_EQ(col(x5, j), col(x12, j));
  EXPECT_EQ(row(signs(27, 28), 1),
            (std::vector<int>{1, -1, 1,  1, 1, 1, -1, -1, -1, -1, 1, -1, -1, -1,
                              1, -1, -1, 1, 1, 1, -1, 1,  -1, 1,  1, -1, 1}));
  Array<int> x40 = signs(39, 40), x20 = signs(19, 20);
  for (long i = 1; i <= 20; ++i) {
    EXPECT_EQ(x40(i, 20), 1);
    EXPECT_EQ(x40(i + 20, 20), -1);
    for (int j = 1; j <= 19; ++j) {
      EXPECT_EQ(x40(i, j), x20(i, j));
      EXPECT_EQ(x40(i + 20, j), x20(i, j));
      EXPECT_EQ(x40(i, j + 20), x20(i, j));
      EXPECT_EQ(x40(i + 20, j + 20), -x20(i, j));
    }
  }
}

TEST(DOEGenPBOutput, ReplicatesBlocksAndFailures) {
  Sheet s = GenPB(5, 12, 3, true, 2, false, Plain(5));
  ASSERT_EQ(s.Rows(), 42);
  EXPECT_EQ(s.IntCol(4), Cat({Rep({1}, 14), Rep({2}, 14), Rep({3}, 14)}));
  EXPECT_EQ(s.IntCol(3), Rep(Cat({Rep({1}, 12), {0, 0}}), 3));
  EXPECT_EQ(s.IntCol(1), Seq(1, 42));
  for (long i = 15; i <= 42; ++i)
    for (int c = 5; c <= 9; ++c)
      EXPECT_EQ(s.m(i, c), s.m(i - 14, c));
  EXPECT_EQ(GenPB(5, 12, 3, false, 2, false, Plain(5)).IntCol(4), Rep({1}, 42));

  for (auto [k, run, R] : {std::tuple{5, 13, 1}, {12, 12, 1}, {0, 12, 1}, {5, 12, 0}, {5, 30, 1}}) {
    yDOEGenerate g;
    Factors f = Plain(std::max(k, 1));
    Array<std::string> m = A({"kept"}), h = A({"header"});
    EXPECT_EQ(ErrorOf([&] {
                g.DOEGenPBOutput(k, run, R, false, 0, false, f.type, f.low, f.high, f.name, m, h);
              }),
              5)
        << k << " " << run << " " << R;
    EXPECT_EQ(m.values(), Texts{"kept"});
  }
}

// The order that the exchange sort of the keys gives (i from 1 to n, j from i
// to n, exchange when key(i) > key(j)), as layout positions.
std::vector<int> ExchangeOrder(std::vector<double> key) {
  std::vector<int> pos(key.size());
  std::iota(pos.begin(), pos.end(), 1);
  for (size_t i = 0; i < key.size(); ++i)
    for (size_t j = i; j < key.size(); ++j)
      if (key[i] > key[j]) {
        std::swap(key[i], key[j]);
        std::swap(pos[i], pos[j]);
      }
  return pos;
}

TEST(DOEGenRandomize, DrawsKeysAndKeepsBlocksTogether) {
  struct Case {
    bool pb;
    int blocks;
  };
  for (const Case& c : {Case{false, 4}, Case{true, 3}, Case{true, 1}}) {
    SCOPED_TRACE(::testing::Message() << (c.pb ? "PB " : "factorial ") << c.blocks);
    auto make = [&](bool rnd) {
      return c.pb ? GenPB(5, 12, 3, c.blocks > 1, 2, rnd, Plain(5))
                  : Gen(3, 2, 2, 4, 1, rnd, Plain(3));
    };
    const Sheet plain = make(false);
    const long n = plain.Rows();
    // The draws the randomisation takes: one per block, then one per row.
    Randomize(12345.0);
    std::vector<double> draws;
    for (long i = 0; i < c.blocks + n + 1; ++i)
      draws.push_back(Rnd());
    Randomize(12345.0);
    const Sheet s = make(true);
    EXPECT_EQ(Rnd(), draws.back());  // exactly B + n draws taken
    std::vector<double> key;
    for (long i = 0; i < n; ++i)
      key.push_back(100000.0 *
                        std::nearbyint(draws[static_cast<size_t>(i / (n / c.blocks))] * 100000.0) /
                        100000.0 +
                    draws[static_cast<size_t>(c.blocks + i)]);
    EXPECT_EQ(s.IntCol(1), ExchangeOrder(key));
    EXPECT_EQ(s.IntCol(2), Seq(1, static_cast<int>(n)));
    // Each row is its unrandomised row; a block's rows stand together.
    std::set<int> seen_blocks;
    for (long i = 1; i <= n; ++i) {
      long std_order = std::stol(s.m(i, 1));
      for (int col : {3, 4, 5, 6, 7})
        EXPECT_EQ(s.m(i, col), plain.m(std_order, col));
      if (i > 1 && s.m(i, 4) != s.m(i - 1, 4)) {
        EXPECT_EQ(seen_blocks.count(std::stoi(s.m(i, 4))), 0u);
      }
      seen_blocks.insert(std::stoi(s.m(i, 4)));
    }
  }
  // Randomize false draws nothing; Run Order = Std Order.
  Randomize(99.0);
  float first = Rnd();
  Randomize(99.0);
  Sheet s = Gen(3, 2, 1, 2, 2, false, Plain(3));
  EXPECT_EQ(Rnd(), first);
  EXPECT_EQ(s.IntCol(1), s.IntCol(2));
}

TEST(DOEGenRandomize, BlocksWithEqualKeysDoNotInterleave) {
  // Two blocks of three rows share the block key 500: block 1's rows come
  // first, each block shuffled by its row keys.
  std::vector<long> order = OrderByKeys(
      {500, 200, 500}, {500.9, 500.1, 500.5, 200.7, 200.3, 200.5, 500.2, 500.8, 500.4}, 3);
  EXPECT_EQ(order, (std::vector<long>{4, 5, 3, 1, 2, 0, 6, 8, 7}));
}

}  // namespace
}  // namespace kovex
