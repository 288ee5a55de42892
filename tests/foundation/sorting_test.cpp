#include "foundation/sorting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;

Array<double> D(std::vector<double> v, long lb = 1) {
  return Array<double>::From(std::move(v), lb);
}
Array<std::string> S(std::vector<std::string> v) {
  return Array<std::string>::From(std::move(v));
}

// The quicksort scheme written as plain recursion on a 0-based vector, with
// the companion carrying the input positions: the arrangement every caller
// relies on.
void ReferenceQuickSort(std::vector<double>& k, std::vector<double>& c, long lo, long hi) {
  double pivot = k[(lo + hi) / 2];
  long i = lo, j = hi;
  do {
    while (i < hi && k[i] < pivot)
      ++i;
    while (j > lo && pivot < k[j])
      --j;
    if (i > j) break;
    std::swap(k[i], k[j]);
    std::swap(c[i], c[j]);
    ++i;
    --j;
  } while (i <= j);
  if (lo < j) ReferenceQuickSort(k, c, lo, j);
  if (i < hi) ReferenceQuickSort(k, c, i, hi);
}

TEST(QuickSort, ExchangePatternOfTheScheme) {
  Array<double> keys = D({2, 1, 2, 1}), comp = D({1, 2, 3, 4});
  QuickSortD1(keys, comp, 0, 0, true);
  EXPECT_EQ(keys, D({1, 1, 2, 2}));
  EXPECT_EQ(comp, D({4, 2, 1, 3}));

  Array<double> a = D({3, 1, 2});
  QuickSortD(a, 0, 0, true);
  EXPECT_EQ(a, D({1, 2, 3}));
  QuickSortD(a, 0, 0, false);
  EXPECT_EQ(a, D({3, 2, 1}));

  for (auto two : {std::vector<double>{1, 2}, std::vector<double>{2, 1}}) {
    Array<double> t = D(two);
    QuickSortD(t, 0, 0, true);
    EXPECT_EQ(t, D({1, 2}));
  }
  Array<double> one = D({7});
  QuickSortD(one, 0, 0, false);
  EXPECT_EQ(one, D({7}));
}

// Random keys with many ties, and inputs that drive the middle pivot to an
// extreme at every step (which switches the scans to the indexed search part
// way through): the arrangement of tied keys must be the scheme's.
TEST(QuickSort, ArrangementOfTiesMatchesTheRecursiveScheme) {
  std::mt19937 gen(42);
  std::vector<std::vector<double>> inputs;
  for (long n : {1L, 2L, 3L, 7L, 64L, 1001L, 5000L}) {
    std::uniform_int_distribution<int> pick(0, static_cast<int>(n / 3));
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v)
      x = pick(gen);
    inputs.push_back(v);
  }
  const long n = 6000;
  std::vector<double> organ(n), valley(n), steps(n), saw(n), sorted(n), zeros(n);
  for (long i = 0; i < n; ++i) {
    organ[i] = i < n / 2 ? i + 1 : n - i;
    valley[i] = n / 2 - organ[i];  // drives the pivot to the smallest key
    steps[i] = std::floor(organ[i] / 3) + (i % 2) * 0.5;
    saw[i] = i % 300;
    sorted[i] = i / 2;
    zeros[i] = (i % 5 == 0) ? -0.0 : (i % 7) - 3.0;
  }
  inputs.insert(inputs.end(), {organ, valley, steps, saw, sorted, zeros});

  for (const auto& v : inputs) {
    std::vector<double> rk = v, rc(v.size());
    for (size_t i = 0; i < v.size(); ++i)
      rc[i] = static_cast<double>(i + 1);
    ReferenceQuickSort(rk, rc, 0, static_cast<long>(v.size()) - 1);

    Array<double> keys = D(v), pos = D(std::vector<double>(v.size()));
    for (long i = 1; i <= pos.UBound(); ++i)
      pos(i) = static_cast<double>(i);
    QuickSortD1(keys, pos, 0, 0, true);
    ASSERT_EQ(pos.values(), rc) << "n = " << v.size();
    for (size_t i = 0; i < v.size(); ++i)  // also the sign of each zero
      ASSERT_EQ(std::signbit(keys.values()[i]), std::signbit(rk[i]));
  }
}

TEST(QuickSort, BoundsCompanionsAndDescending) {
  // Descending replaces the arrays with one-based reversals 1..U.
  Array<double> keys = D({5, 9, 1}, 1), c1 = D({50, 90, 10}), c2 = D({-5, -9, -1});
  QuickSortD2(keys, c1, c2, 0, 0, false);
  EXPECT_EQ(keys, D({9, 5, 1}));
  EXPECT_EQ(c1, D({90, 50, 10}));
  EXPECT_EQ(c2, D({-9, -5, -1}));

  // hi = 0 sorts lower to upper bound whatever lo says; a zero-based column
  // sorted descending loses its element 0 to the one-based reversal.
  Array<double> zb = D({3, 1, 2}, 0);
  QuickSortD(zb, -1, 0, true);
  EXPECT_EQ(zb, D({1, 2, 3}, 0));
  QuickSortD(zb, 0, 0, false);
  EXPECT_EQ(zb, D({3, 2}));

  // An explicit range sorts only that range.
  Array<double> part = D({9, 8, 3, 1, 0});
  QuickSortD(part, 2, 4, true);
  EXPECT_EQ(part, D({9, 1, 3, 8, 0}));

  Array<double> none, empty = D({}), comp = D({1});
  EXPECT_EQ(ErrorOf([&] { QuickSortD(none, 0, 0, true); }), 9);
  EXPECT_EQ(ErrorOf([&] { QuickSortD(empty, 0, 0, true); }), 9);
  EXPECT_EQ(ErrorOf([&] { QuickSortD(part, 0, 9, true); }), 9);
  EXPECT_EQ(part, D({9, 1, 3, 8, 0}));
  // A companion shorter than the keys fails at the first exchange past it.
  Array<double> k3 = D({3, 2, 1});
  EXPECT_EQ(ErrorOf([&] { QuickSortD1(k3, comp, 0, 0, true); }), 9);
}

TEST(QuickSort, LargeAdversarialInputDoesNotExhaustTheStack) {
  const long n = 1000000;
  Array<double> keys(1, n), pos(1, n);
  for (long i = 1; i <= n; ++i) {
    keys(i) = static_cast<double>(i <= n / 2 ? i : n - i + 1);
    pos(i) = static_cast<double>(i);
  }
  QuickSortD1(keys, pos, 0, 0, true);
  for (long i = 2; i <= n; ++i)
    ASSERT_LE(keys(i - 1), keys(i));
  for (long i = 1; i <= n; ++i)  // every key kept its position
    ASSERT_EQ(keys(i), pos(i) <= n / 2 ? pos(i) : n - pos(i) + 1);
}

TEST(QuickSortS1, TextKeyOrderAndCompanion) {
  Array<std::string> keys = S({"b", "10", "A", "9", "a"});
  Array<double> comp = D({1, 2, 3, 4, 5});
  QuickSortS1(keys, comp, 0, 0, true);
  // 9 < 10 as numbers, digits before letters, a and A equal.
  EXPECT_EQ(keys(1), "9");
  EXPECT_EQ(keys(2), "10");
  EXPECT_EQ(UCase(keys(3)), "A");
  EXPECT_EQ(UCase(keys(4)), "A");
  EXPECT_EQ(keys(5), "b");
  for (long i = 1; i <= 5; ++i)
    EXPECT_EQ(keys(i), S({"b", "10", "A", "9", "a"})(static_cast<long>(comp(i))));

  QuickSortS1(keys, comp, 0, 0, false);
  EXPECT_EQ(keys(1), "b");
  EXPECT_EQ(keys(5), "9");
  EXPECT_EQ(keys.LBound(), 1);
}

TEST(TextKeys, Order) {
  EXPECT_EQ(CompareTextKeys("b", "B"), 0);
  EXPECT_LT(CompareTextKeys("a", "B"), 0);
  EXPECT_LT(CompareTextKeys("9", "10"), 0);
  EXPECT_LT(CompareTextKeys("10", "9x"), 0);
  EXPECT_EQ(CompareTextKeys(" 1.0", "1"), 0);
  EXPECT_LT(CompareTextKeys("", "a"), 0);
}

TEST(ExchangeSort, SchemeAndCompanions) {
  Array<std::string> s = S({"b", "A", "a"});
  ExchangeSortS(s, true);
  EXPECT_EQ(s, S({"A", "a", "b"}));
  s = S({"10", "9", "x"});
  ExchangeSortS(s, true);
  EXPECT_EQ(s, S({"9", "10", "x"}));
  ExchangeSortS(s, false);
  EXPECT_EQ(s, S({"x", "10", "9"}));

  Array<double> d = D({1, 3, 2});
  ExchangeSortD(d, false);
  EXPECT_EQ(d, D({3, 2, 1}));

  // Equal keys end where the exchanges leave them, not in input order.
  Array<double> keys = D({2, 1, 2, 1});
  Array<std::string> labels = S({"A", "B", "C", "D"});
  ExchangeSortD1S(keys, labels, true);
  EXPECT_EQ(keys, D({1, 1, 2, 2}));
  EXPECT_EQ(labels, S({"B", "D", "C", "A"}));

  Array<double> k3 = D({3, 1, 2}), c2 = D({30, 10, 20}), c3 = D({-3, -1, -2});
  Array<std::string> c1 = S({"c", "a", "b"});
  ExchangeSortD3(k3, c1, c2, c3, true);
  EXPECT_EQ(c1, S({"a", "b", "c"}));
  EXPECT_EQ(c2, D({10, 20, 30}));
  EXPECT_EQ(c3, D({-1, -2, -3}));
}

// The exchanges written out on a vector, the labels carrying the input
// positions.
void ReferenceExchangeSort(std::vector<double>& k, std::vector<std::string>& c, bool ascending) {
  for (size_t i = 0; i < k.size(); ++i)
    for (size_t j = i + 1; j < k.size(); ++j)
      if (ascending ? k[i] > k[j] : k[i] < k[j]) {
        std::swap(k[i], k[j]);
        std::swap(c[i], c[j]);
      }
}

// Equal keys end exactly where the exchanges leave them, for few and for
// many distinct keys, both directions, 0 and -0 as one key, and a NaN key
// (the exchanges compare it as they do).
TEST(ExchangeSort, ArrangementOfEqualKeysMatchesTheExchanges) {
  std::mt19937 gen(11);
  for (int distinct : {1, 2, 3, 7, 50, 100000})
    for (int n : {1, 2, 5, 40, 700})
      for (bool ascending : {true, false}) {
        std::vector<double> k;
        std::vector<std::string> c;
        for (int i = 0; i < n; ++i) {
          double v = static_cast<double>(gen() % distinct);
          k.push_back(v == 0 && i % 2 ? -0.0 : v);
          c.push_back(std::to_string(i));
        }
        if (n == 40 && distinct == 7) k[13] = std::nan("");
        Array<double> keys = D(k);
        Array<std::string> labels = S(c);
        ReferenceExchangeSort(k, c, ascending);
        ExchangeSortD1S(keys, labels, ascending);
        ASSERT_EQ(labels, S(c)) << distinct << " " << n << " " << ascending;
        for (long i = 1; i <= n; ++i)
          ASSERT_TRUE(keys(i) == k[i - 1] || (std::isnan(keys(i)) && std::isnan(k[i - 1])));
      }
}

TEST(ExchangeSort, PositionsOneToUpperBoundOnly) {
  Array<double> zb = D({99, 3, 1, 2}, 0);
  ExchangeSortD(zb, true);
  EXPECT_EQ(zb, D({99, 1, 2, 3}, 0));

  Array<double> empty = D({}), none;
  ExchangeSortD(empty, true);
  EXPECT_EQ(empty, D({}));
  Array<std::string> noText;
  EXPECT_EQ(ErrorOf([&] { ExchangeSortD(none, true); }), 9);
  EXPECT_EQ(ErrorOf([&] { ExchangeSortS(noText, true); }), 9);
  EXPECT_EQ(ErrorOf([&] { ExchangeSortD(zb = D({2, 1}, 2), true); }), 9);

  Array<double> keys = D({3, 2, 1});
  Array<std::string> shortLabels = S({"x"});
  EXPECT_EQ(ErrorOf([&] { ExchangeSortD1S(keys, shortLabels, true); }), 9);
}

}  // namespace
}  // namespace kovex
