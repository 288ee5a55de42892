// Factorial analysis: alias removal, the coded fit with effects, the variance
// table by term order, the uncoded fit, labels, and the effects chart.
// Expected numbers: tests/doe/doe_analyse_ref.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "doe/alias_tables.h"
#include "doe/design_table.h"
#include "doe/pb_design.h"
#include "doe/yDOEAnalyse.h"
#include "foundation/constants.h"
#include "foundation/host.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;
using Texts = std::vector<std::string>;

// Wraps a vector of texts as the Array that the analysis calls take and rewrite.
Array<std::string> A(const Texts& v) {
  return Array<std::string>::From(v);
}

// Runs RemoveAlias on a copy of the terms and returns the rewritten selection; k, design, R and B
// go in as 16-bit integer Variants and blocks as a Boolean Variant.
Texts Alias(int k, int design, int R, int B, bool blocks, const Texts& terms) {
  yDOEAnalyse a;
  Variant f(static_cast<int16_t>(k)), d(static_cast<int16_t>(design)), r(static_cast<int16_t>(R)),
      b(static_cast<int16_t>(B)), ab(blocks);
  Array<std::string> t = A(terms);
  // RemoveAlias rewrites t in place, so the result is read back from t rather than returned.
  a.RemoveAlias(f, d, r, b, ab, t);
  return t.values();
}

// All terms of 1 to `order` letters over k factors, by length then factor order.
Texts AllTerms(int k, int order) {
  Texts out;
  // Each length's group is gathered by scanning every nonzero word below 2^k, then sorted as text
  // before it is appended, so shorter terms always come first.
  for (int len = 1; len <= order; ++len) {
    Texts same;
    for (Word w = 1; w < (Word{1} << k); ++w)
      if (WordLength(w) == len) same.push_back(WordCode(w));
    std::sort(same.begin(), same.end());
    out.insert(out.end(), same.begin(), same.end());
  }
  return out;
}

// The alias table as text: chains of every alias set with two or more members
// of at most L letters, members by length then factor order.
std::string AliasTableText(int k, int design) {
  // (k, design) must name a stored design, because the returned pointer is used directly.
  const StoredDesign& d = *FindStoredDesign(k, design);
  // Words longer than this limit are left out of every chain, both as starting points and as
  // aliases.
  const int limit = OrderLimit(k);
  std::vector<Word> relation = d.DefiningRelation();
  std::vector<std::vector<Word>> chains;
  // One flag per possible word value; a word marked here already belongs to a built set, so each
  // alias set is built only once.
  std::vector<bool> seen(Word{1} << k, false);
  // Orders words by letter count and breaks ties by their text, which is the order the expected
  // strings use.
  auto before = [](Word a, Word b) {
    return WordLength(a) != WordLength(b) ? WordLength(a) < WordLength(b)
                                          : WordCode(a) < WordCode(b);
  };
  std::vector<Word> words;
  // Word 0 is included so that the identity gets its own chain, printed as I.
  for (Word w = 0; w < (Word{1} << k); ++w)
    if (WordLength(w) <= limit) words.push_back(w);
  std::sort(words.begin(), words.end(), before);
  // Walking in short-first order makes each chain start from its shortest member; for 3 factors
  // design 1, A comes before BC, so that chain is reached from A.
  for (Word w : words) {
    if (seen[w]) continue;
    std::vector<Word> chain;
    // XOR of w with each relation word gives w's alias set; the expected ">I>ABC>" for w = 0 shows
    // that the relation holds the identity, so w itself is a member.
    for (Word g : relation)
      if (WordLength(w ^ g) <= limit) chain.push_back(w ^ g);
    // Every member is marked, even in a set dropped next, so none of them starts a second chain.
    for (Word c : chain)
      seen[c] = true;
    // A set with only one member within the limit aliases nothing and is not printed.
    if (chain.size() < 2) continue;
    std::sort(chain.begin(), chain.end(), before);
    chains.push_back(chain);
  }
  std::string s;
  for (const auto& chain : chains) {
    // Chains are separated by "|" and every member is framed by ">", so ">A>BC>" reads A = BC.
    if (!s.empty()) s += "|";
    for (Word c : chain)
      s += ">" + (c == 0 ? std::string("I") : WordCode(c));
    s += ">";
  }
  return s;
}

TEST(RemoveAlias, ChainsOfTheStoredDesigns) {
  // With I = ABC, each main effect pairs with the two-letter word that completes ABC.
  EXPECT_EQ(AliasTableText(3, 1), ">I>ABC>|>A>BC>|>B>AC>|>C>AB>");
  EXPECT_EQ(AliasTableText(5, 1),
            ">I>ABD>ACE>BCDE>|>A>BD>CE>ABCDE>|>B>AD>CDE>ABCE>|>C>AE>BDE>ABCD>|"
            ">D>AB>BCE>ACDE>|>E>AC>BCD>ABDE>|>BC>DE>ABE>ACD>|>BE>CD>ABC>ADE>");
  // 8 factors design 4: only the 35 chains of two four-letter words.
  const std::string t84 = AliasTableText(8, 4);
  // 35 chains give 34 separators.
  EXPECT_EQ(std::count(t84.begin(), t84.end(), '|'), 34);
  // No chain starts with I, so every relation word other than the identity exceeds the limit and
  // the identity's set has a single member.
  EXPECT_EQ(t84.find(">I>"), std::string::npos);

  // Collects, as a set of texts, the block-confounded words for b that lie within the order limit;
  // using a set makes the comparison ignore order.
  auto block_chain = [](int k, int design, int b) {
    std::set<std::string> s;
    const StoredDesign& d = *FindStoredDesign(k, design);
    for (Word w : d.BlockConfounded(b))
      if (WordLength(w) <= OrderLimit(k)) s.insert(WordCode(w));
    return s;
  };
  EXPECT_EQ(block_chain(14, 4, 1), (std::set<std::string>{"ADE", "FNO"}));
  EXPECT_EQ(block_chain(14, 4, 2),
            (std::set<std::string>{"AB", "AC", "AO", "BC", "BO", "CO", "LM", "DMN", "EFL", "GHL",
                                   "JKL", "DLN", "EFM", "GHM", "JKM", "EGK", "EHJ", "FGJ", "FHK"}));
}

TEST(RemoveAlias, SelectedTermsThatRemain) {
  struct Case {
    int k, design, R, B;
    bool blocks;
    Texts in, out;
  };
  // All main effects and two-factor interactions of 4 factors.
  const Texts me2_4 = {"A", "B", "C", "D", "AB", "AC", "AD", "BC", "BD", "CD"};
  const Texts me2_5 = AllTerms(5, 2);
  Texts me_5 = {"A", "B", "C", "D", "E"};
  const std::vector<Case> cases = {
      {3, 1, 1, 1, false, {"A", "B", "C", "AB", "AC", "BC", "ABC"}, {"A", "B", "C"}},
      {3, 1, 1, 1, false, {"AB", "C"}, {"AB"}},
      {3, 1, 1, 1, false, {"ABC"}, {}},
      {5, 1, 1, 1, false, {"A", "B", "C", "D", "E", "AB"}, {"A", "B", "C", "D", "E"}},
      {6, 3, 1, 1, false, {"BE", "BF"}, {"BE", "BF"}},
      {8, 4, 1, 1, false, AllTerms(8, 3), AllTerms(8, 3)},
      {4, 2, 1, 4, true, me2_4, {"A", "B", "C", "D", "AB", "AC", "AD", "BD", "CD"}},
      {4, 2, 1, 4, false, me2_4, me2_4},
      {4, 2, 3, 4, true, me2_4, {"A", "B", "C", "D", "AB", "AC", "AD", "BD", "CD"}},
      {4, 2, 4, 4, true, me2_4, me2_4},
      {2, 7, 1, 2, true, {"A", "B", "AB"}, {"A", "B"}},
      {3, 3, 1, 1, false, {"A", "AB", "ABC"}, {"A", "AB", "ABC"}},  // no such design
      {3, 1, 1, 1, false, {"ba", "BA", "A", "A", "Z"}, {"ba", "BA", "A", "Z"}},
      // Replicate 11 (or 3) in 16 blocks: b = 4 (the generator's rule), so
      // the ten interactions confounded with blocks go.
      {5, 3, 11, 16, true, me2_5, me_5},
      {5, 3, 3, 16, true, me2_5, me_5},
      // 13 factors design 4, b = 4 confounds M with blocks.
      {13, 4, 1, 16, true, {"A", "L", "M", "N"}, {"A", "L", "N"}},
  };
  for (const Case& c : cases) {
    // Labels a failing case with k/design, R and B.
    SCOPED_TRACE(::testing::Message() << c.k << "/" << c.design << " R" << c.R << " B" << c.B);
    EXPECT_EQ(Alias(c.k, c.design, c.R, c.B, c.blocks, c.in), c.out);
  }
  // Replicate 2 in 4 blocks uses the b = 1 chain (ABCD for the full 2^4).
  EXPECT_EQ(Alias(4, 2, 2, 4, true, {"AB", "ABCD"}), Texts{"AB"});
  // Failures leave TSel as passed.
  yDOEAnalyse a;
  // zero serves as a zero block count and text as a non-numeric argument.
  Variant f(int16_t{3}), d(int16_t{1}), r(int16_t{1}), zero(int16_t{0}), t(true),
      text(std::string("x"));
  Array<std::string> sel = A({"A", "BC"});
  // A block count of zero fails with 11.
  EXPECT_EQ(ErrorOf([&] { a.RemoveAlias(f, d, r, zero, t, sel); }), 11);
  // A text Variant in the replicate slot fails with 13.
  EXPECT_EQ(ErrorOf([&] { a.RemoveAlias(f, d, text, r, t, sel); }), 13);
  // Neither failure rewrote the selection.
  EXPECT_EQ(sel.values(), (Texts{"A", "BC"}));
  Array<std::string> none;
  // An empty selection fails with 9.
  EXPECT_EQ(ErrorOf([&] { a.RemoveAlias(f, d, r, r, t, none); }), 9);
}

// The inputs and results of one DOEAnaOutput call.
struct Analysis {
  // dy is n-by-1; dc flags each run, with 1 for a corner and 0 for a centre run in Factorial; db
  // holds each run's block number.
  Array<double> dy, dc, db;
  Array<std::string> dx, TSel, FName, FType, FLow, FHigh;
  // The design Variants are passed by reference and can come back rewritten, as the curvature and
  // Plackett-Burman cases check.
  Variant DesignType{int16_t{1}}, Factor, Design{int16_t{1}}, Center{int16_t{0}},
      Replicate{int16_t{1}}, Block{int16_t{1}}, AnalyseBlock{false}, AnalyseCenter{false};
  Array<std::string> TermsO, SourcesO;
  Array<double> CeffectO, CcoefO, CSECoefO, CtStatO, CPvalueO, DoFO, SeqSSO, AdjSSO, SSFstatO,
      SSPvalueO, UcoefO, DOEothers, fyfitO, fresidualO;
  // Empty by default, which gives the full output.
  std::string OutputType;

  void Run() {
    // A fresh analyser is used on each call, so a second Run carries over nothing but this
    // struct's own fields.
    yDOEAnalyse a;
    a.DOEAnaOutput(dy, dx, dc, db, TSel, FName, FType, FLow, FHigh, DesignType, Factor, Design,
                   Center, Replicate, Block, AnalyseBlock, AnalyseCenter, TermsO, CeffectO, CcoefO,
                   CSECoefO, CtStatO, CPvalueO, SourcesO, DoFO, SeqSSO, AdjSSO, SSFstatO, SSPvalueO,
                   UcoefO, DOEothers, fyfitO, fresidualO, OutputType);
  }
};

// A 2^k full factorial in standard order (plus `centre` centre runs) with the
// given responses; settings lo/hi for every factor, centre text mid.
Analysis Factorial(int k, const std::vector<double>& y, const Texts& terms, std::string lo = "-1",
                   std::string hi = "1", std::string mid = "0", int centre = 0) {
  Analysis s;
  // 2^k corner runs come first and the centre runs follow, so n = 2^k + centre; y must hold at
  // least n values.
  const long runs = 1L << k;
  const long n = runs + centre;
  s.dy = Array<double>(1, n, 1, 1);
  s.dx = Array<std::string>(1, n, 1, k);
  s.dc = Array<double>(1, n);
  s.db = Array<double>(1, n);
  for (long i = 1; i <= n; ++i) {
    s.dy(i, 1) = y[static_cast<size_t>(i - 1)];
    s.dc(i) = i <= runs ? 1 : 0;
    s.db(i) = 1;
    for (int j = 1; j <= k; ++j)
      s.dx(i, j) = i > runs ? mid : ((i - 1) >> (j - 1) & 1) ? hi : lo;
  }
  Texts names, types, los, his;
  for (int j = 1; j <= k; ++j) {
    // Names equal the letters, so labels carry no ": name" suffix unless a test renames a factor.
    names.push_back(FactorLetter(j));
    types.push_back("Numeric");
    los.push_back(lo);
    his.push_back(hi);
  }
  s.FName = A(names);
  s.FType = A(types);
  s.FLow = A(los);
  s.FHigh = A(his);
  s.TSel = A(terms);
  s.Factor = Variant(static_cast<int16_t>(k));
  s.Design = Variant(static_cast<int16_t>(k == 2 ? 1 : k == 3 ? 2 : k == 4 ? 2 : k == 5 ? 3 : 4));
  // Center stays 0 unless centre runs were added.
  if (centre) s.Center = Variant(static_cast<int16_t>(centre));
  return s;
}

// Sixteen responses of a 2^4 factorial in standard order, reused by several tests.
const std::vector<double> kY16 = {45, 71, 48, 65, 68, 60, 80, 65, 43, 100, 45, 104, 75, 86, 70, 96};

// Sizes must match; a MissingValue expectation needs the exact marker, and other cells pass within
// tol scaled by magnitude, so tol 1e-9 on 499.52 allows about 5e-7.
void ExpectNear(const Array<double>& a, const std::vector<double>& e, double tol = 1e-9) {
  ASSERT_EQ(a.size(), static_cast<long>(e.size()));
  for (size_t i = 0; i < e.size(); ++i)
    if (e[i] == MissingValue)
      EXPECT_EQ(a.data()[i], MissingValue) << "cell " << i + 1;
    else
      EXPECT_NEAR(a.data()[i], e[i], tol * std::max(1.0, std::fabs(e[i]))) << "cell " << i + 1;
}

TEST(DOEAnaOutput, FullFactorialFiveTerms) {
  Analysis s = Factorial(4, kY16, {"A", "C", "D", "AC", "AD"});
  s.Run();
  // The constant comes first, then the selected terms in their given order.
  EXPECT_EQ(s.TermsO.values(), (Texts{"Constant", "A", "C", "D", "AC", "AD"}));
  ExpectNear(s.CcoefO, {70.0625, 10.8125, 4.9375, 7.3125, -9.0625, 8.3125});
  // One SE serves all terms because the ±1 columns are orthogonal: sqrt(MSE/16) with MSE =
  // 195.125/10 = 19.5125 gives 1.10432.
  ExpectNear(s.CSECoefO, std::vector<double>(6, 1.10432388817774), 1e-12);
  // Effects are twice the coded coefficients (10.8125 × 2 = 21.625); the constant has none.
  ExpectNear(s.CeffectO, {MissingValue, 21.625, 9.875, 14.625, -18.125, 16.625});
  // S = sqrt(19.5125), R² = 1 − 195.125/5730.9375, and adjusted R² = 1 − 19.5125/(5730.9375/15);
  // the fifth value equals 1 − 499.52/5730.9375.
  ExpectNear(s.DOEothers,
             {4.41729555271096, 0.965952342003381, 0.948928513005071, 499.52, 0.912837995528655},
             1e-12);
  EXPECT_EQ(s.SourcesO.values(),
            (Texts{"Main Effects", "2-Way Interactions", "Residual Error", "Total"}));
  // Residual DoF is 16 runs − 1 − 5 terms = 10.
  ExpectNear(s.DoFO, {3, 2, 10, 15});
  ExpectNear(s.SeqSSO, {3116.1875, 2419.625, 195.125, 5730.9375});
  ExpectNear(s.AdjSSO, {3116.1875, 2419.625, 195.125});
  // F = (SS/DoF)/MSE, for example (3116.1875/3)/19.5125 = 53.234.
  ExpectNear(s.SSFstatO, {53.2340380098228, 62.0019218449712}, 1e-12);
  ExpectNear(s.SSPvalueO, {1.87550844437868E-06, 2.31426838217275E-06}, 1e-9);
  // With settings −1 and 1, no uncoded coefficients are written.
  EXPECT_EQ(s.UcoefO.size(), 0);

  // Settings 10 / 20, factor 1 named Temp: uncoded coefficients and label.
  Analysis u = Factorial(4, kY16, {"A", "C", "D", "AC", "AD"}, "10", "20");
  // Renaming factor 1 adds ": Temp" to its label, while factors named by their letter keep the
  // bare letter.
  u.FName(1) = "Temp";
  u.Run();
  EXPECT_EQ(u.TermsO(2), "A: Temp");
  EXPECT_EQ(u.TermsO(3), "C");
  // Coding is x = (u − 15)/5, so AC gives −9.0625/25 = −0.3625, and A gives 10.8125/5 + (−9.0625 +
  // 8.3125)(−15/25) = 2.6125 once the interactions' linear parts are folded in.
  ExpectNear(u.UcoefO, {-5.875, 2.6125, 6.425, -3.525, -0.3625, 0.3325});
  // Coded results do not depend on the settings.
  ExpectNear(u.CcoefO, {70.0625, 10.8125, 4.9375, 7.3125, -9.0625, 8.3125});
}

TEST(DOEAnaOutput, SaturatedFitAndEffectsChart) {
  // All 15 terms use every degree of freedom, which leaves no error estimate.
  Analysis s = Factorial(4, kY16, AllTerms(4, 4));
  s.Run();
  // Without error DoF the summary, SE, t and p are all MissingValue, yet effects are still
  // computed.
  ExpectNear(s.DOEothers, std::vector<double>(5, MissingValue));
  for (double v : s.CSECoefO)
    EXPECT_EQ(v, MissingValue);
  for (double v : s.CtStatO)
    EXPECT_EQ(v, MissingValue);
  for (double v : s.CPvalueO)
    EXPECT_EQ(v, MissingValue);
  ExpectNear(s.CeffectO, {MissingValue, 21.625, 3.125, 9.875, 14.625, 0.125, -18.125, 16.625, 2.375,
                          -0.375, -1.125, 1.875, 4.125, -1.625, -2.625, 1.375});
  // The entry before Total is the residual, here 0.
  EXPECT_EQ(s.DoFO(s.DoFO.UBound(1) - 1), 0);

  yDOEAnalyse a;
  Array<std::string> x;
  Array<double> y, lx, ly;
  // Error DoF 0 makes the bars |effects| and the line comes from Lenth's pseudo standard error
  // rather than from t values.
  a.DOEAnaEPOutput(0.05, s.TermsO, s.CeffectO, s.CtStatO, 0, x, y, lx, ly);
  ASSERT_EQ(x.size(), 15);
  // Bars are in ascending order, so the largest, A at 21.625, is last.
  EXPECT_EQ(x(15), "A");
  EXPECT_DOUBLE_EQ(y(15), 21.625);
  for (long i = 2; i <= 15; ++i)
    EXPECT_LE(y(i - 1), y(i));
  // PSE 2.625, line TInv(0.05, 5) x 2.625.
  EXPECT_NEAR(lx(1), 6.74777731854532, 1e-11);
  // The line is vertical: both x ends are equal and y runs from 0 to 1.
  EXPECT_EQ(lx(2), lx(1));
  EXPECT_EQ(ly.values(), (std::vector<double>{0, 1}));
}

TEST(DOEAnaOutput, CurvatureWithCentrePoints) {
  // Eight corner runs, then four centre runs at 0.
  Analysis s = Factorial(3, {10, 14, 11, 17, 12, 15, 13, 20, 16, 17, 15, 16}, {"A", "B", "C"}, "-1",
                         "1", "0", 4);
  s.AnalyseCenter = Variant(true);
  s.Run();
  EXPECT_EQ(s.TermsO.values(), (Texts{"Constant", "A", "B", "C", "Ct Pt"}));
  // The constant is the corner mean 112/8 = 14; Ct Pt is the centre mean 16 minus 14.
  EXPECT_NEAR(s.CcoefO(1), 14, 1e-12);
  EXPECT_NEAR(s.CcoefO(5), 2, 1e-12);
  // The constant's SE uses only the 8 corners: sqrt((7.5/7)/8) = 0.36596.
  EXPECT_NEAR(s.CSECoefO(1), 0.3659625273557, 1e-12);
  EXPECT_EQ(s.SourcesO.values(), (Texts{"Main Effects", "Curvature", "Residual Error", "Total"}));
  // Residual DoF 7 = 12 − 1 − 3 − 1.
  ExpectNear(s.DoFO, {3, 1, 7, 11});
  // Curvature SS = 8 × 4 × 2² / 12 = 10.667.
  ExpectNear(s.SeqSSO, {70.5, 10.6666666666667, 7.5, 88.6666666666667}, 1e-12);
  // F is SS/DoF over MSE 7.5/7, for example 10.667/1.0714 = 9.956.
  ExpectNear(s.SSFstatO, {21.9333333333333, 9.95555555555556}, 1e-12);

  // No centre run: AnalyseCenter and Center come back False and 0.
  Analysis none = Factorial(3, {10, 14, 11, 17, 12, 15, 13, 20}, {"A", "B", "C"});
  // Curvature is requested although no row is a centre run, so both Variants are rewritten.
  none.Center = Variant(int16_t{2});
  none.AnalyseCenter = Variant(true);
  none.Run();
  EXPECT_EQ(none.AnalyseCenter, Variant(false));
  EXPECT_EQ(none.Center.ToDouble(), 0);
  // Only the constant plus A, B and C.
  EXPECT_EQ(none.TermsO.size(), 4);
  // Centre runs but Center 0: no curvature term.
  Analysis zero =
      Factorial(3, {10, 14, 11, 17, 12, 15, 13, 20, 16, 17}, {"A", "B", "C"}, "-1", "1", "0", 2);
  // Center 0 turns curvature off even though two centre rows are present.
  zero.Center = Variant(int16_t{0});
  zero.AnalyseCenter = Variant(true);
  zero.Run();
  EXPECT_EQ(zero.TermsO.size(), 4);
  // 10 runs − 1 − 3 = 6, the second source being Residual Error.
  EXPECT_EQ(zero.DoFO(2), 6);  // centre runs add to the error degrees of freedom
}

TEST(DOEAnaOutput, PlackettBurmanBlocksModesAndLabels) {
  // Three replicates of a 4-run two-factor design read as a Plackett-Burman
  // analysis: Block True becomes Replicate; blocks give "Blk1", "Blk2".
  std::vector<double> y;
  // Responses vary by run (i % 4) and by replicate (i / 4), plus a small jitter, so blocks and
  // factors both carry SS.
  for (int i = 0; i < 12; ++i)
    y.push_back(10 + i % 4 * 3 + i / 4 + (i * 7 % 5) * 0.1);
  // Only s's 4-run layout and factor settings are reused; pb replaces the data.
  Analysis s = Factorial(2, std::vector<double>(y.begin(), y.begin() + 4), {"A", "B"});
  Analysis pb = s;
  pb.dy = Array<double>(1, 12, 1, 1);
  pb.dx = Array<std::string>(1, 12, 1, 2);
  pb.dc = Array<double>(1, 12);
  pb.db = Array<double>(1, 12);
  for (long i = 1; i <= 12; ++i) {
    pb.dy(i, 1) = y[static_cast<size_t>(i - 1)];
    pb.dx(i, 1) = s.dx((i - 1) % 4 + 1, 1);
    pb.dx(i, 2) = s.dx((i - 1) % 4 + 1, 2);
    pb.dc(i) = 1;
    // The block number equals the replicate number: rows 1-4 are block 1, 5-8 block 2 and 9-12
    // block 3.
    pb.db(i) = static_cast<double>((i - 1) / 4 + 1);
  }
  pb.FName = A({"Temp", "B"});
  pb.DesignType = Variant(int16_t{2});
  pb.Replicate = Variant(int16_t{3});
  // For Plackett-Burman, Block true is rewritten to the replicate count.
  pb.Block = Variant(true);
  pb.AnalyseBlock = Variant(true);
  pb.Run();
  EXPECT_EQ(pb.Block.ToDouble(), 3);
  // Three blocks add two block terms.
  EXPECT_EQ(pb.TermsO.values(), (Texts{"Constant", "Blk1", "Blk2", "A: Temp", "B"}));
  EXPECT_EQ(pb.SourcesO.values(), (Texts{"Blocks", "Main Effects", "Residual Error", "Total"}));
  // Residual DoF 7 = 12 − 1 − 2 − 2.
  ExpectNear(pb.DoFO, {2, 2, 7, 11});
  // Block terms get no effect.
  EXPECT_EQ(pb.CeffectO(2), MissingValue);

  Analysis unblocked = pb;
  // Block false comes back as 1, and no block terms are fitted.
  unblocked.Block = Variant(false);
  unblocked.Run();
  EXPECT_EQ(unblocked.Block.ToDouble(), 1);
  EXPECT_EQ(unblocked.TermsO.size(), 3);

  // "Residual" writes only the fits and residuals; "residual" is a full run.
  Analysis r = Factorial(4, kY16, {"A", "C", "D", "AC", "AD"});
  r.OutputType = "Residual";
  // A preset value shows that this mode leaves DOEothers alone.
  r.DOEothers = Array<double>::Of({7});
  r.Run();
  EXPECT_EQ(r.fyfitO.size(), 16);
  EXPECT_EQ(r.fresidualO.size(), 16);
  EXPECT_EQ(r.DOEothers.values(), std::vector<double>{7});
  EXPECT_EQ(r.TermsO.size(), 0);
  // Matching is case-sensitive, so this run rewrites DOEothers to its five statistics.
  r.OutputType = "residual";
  r.Run();
  EXPECT_EQ(r.DOEothers.size(), 5);

  // Plackett-Burman terms A, C, AA: columns of factors 1, 3 and 26 (28 runs,
  // orthogonal: each coefficient is the mean of y times the column).
  Analysis w;
  // ±1 signs of 26 factors over 28 runs, turned into "hi"/"lo" text settings below.
  const Array<int16_t> signs = BuildPBDesign(26, 28);
  w.dy = Array<double>(1, 28, 1, 1);
  w.dx = Array<std::string>(1, 28, 1, 26);
  w.dc = Array<double>(1, 28);
  w.db = Array<double>(1, 28);
  Texts names, types, lo, hi;
  for (int j = 1; j <= 26; ++j) {
    // Factor 26 is named Conc, so its term AA is labelled "AA: Conc".
    names.push_back(j == 26 ? "Conc" : FactorLetter(j));
    types.push_back("Text");
    lo.push_back("lo");
    hi.push_back("hi");
  }
  double sum1 = 0, sum3 = 0, sum26 = 0;
  for (long i = 1; i <= 28; ++i) {
    // i² mod 11 gives varied responses without a random source.
    const double yi = static_cast<double>(i * i % 11);
    w.dy(i, 1) = yi;
    w.dc(i) = 1;
    w.db(i) = 1;
    for (int j = 1; j <= 26; ++j)
      w.dx(i, j) = signs(i, j) > 0 ? "hi" : "lo";
    // With ±1 orthogonal columns X'X = 28 I, so each coefficient is the column's dot product with
    // y divided by 28.
    sum1 += yi * signs(i, 1);
    sum3 += yi * signs(i, 3);
    sum26 += yi * signs(i, 26);
  }
  w.FName = A(names);
  w.FType = A(types);
  w.FLow = A(lo);
  w.FHigh = A(hi);
  w.TSel = A({"A", "C", "AA"});
  w.DesignType = Variant(int16_t{2});
  w.Run();
  EXPECT_EQ(w.TermsO.values(), (Texts{"Constant", "A", "C", "AA: Conc"}));
  ExpectNear(w.CcoefO, {w.CcoefO(1), sum1 / 28, sum3 / 28, sum26 / 28}, 1e-12);
  EXPECT_EQ(w.UcoefO.size(), 4);  // text factors: the uncoded fit repeats the coded one
  ExpectNear(w.UcoefO, w.CcoefO.values(), 1e-12);

  // Plackett-Burman terms of doubled letters name factors 26 and up.
  EXPECT_EQ(FactorIndex("AA"), 26);
  EXPECT_EQ(FactorIndex("WW"), 47);
  // I-letters, X past W, lower case, empty text, mixed letters and triples all give 0.
  for (const char* bad : {"I", "II", "XX", "a", "", "AB", "AAA"})
    EXPECT_EQ(FactorIndex(bad), 0);
}

TEST(DOEAnaOutput, FailuresReachOnlyTheRewrites) {
  struct Case {
    Texts terms;
    std::string setting;  // replaces dx(1, 1) when not empty
    int error;
  };
  // With Factor 16 no alias removal runs, so a duplicate A stays two equal columns (5012) instead
  // of being merged.
  const std::vector<Case> cases = {
      {{"A", "I"}, "", 9},      // "I" is no factor letter
      {{"A", "E"}, "", 9},      // a factor beyond k
      {{"A", "C"}, "abc", 13},  // a numeric setting that is no number
      {{"A", "AA"}, "1e308", 6},  // an uncoded product that overflows
      {{"A", "A"}, "", 5012},   // equal columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terms[0] + "," + c.terms[1]);
    Analysis s = Factorial(4, kY16, c.terms, "10", "20");
    s.Factor = Variant(int16_t{16});  // no stored design: no alias removal
    // Only the first run's setting for factor A changes.
    if (!c.setting.empty()) s.dx(1, 1) = c.setting;
    // A preset label detects any write to TermsO before the failure.
    s.TermsO = A({"kept"});
    EXPECT_EQ(ErrorOf([&] { s.Run(); }), c.error);
    // Every failure leaves TermsO as passed.
    EXPECT_EQ(s.TermsO.values(), Texts{"kept"});
  }
  // An interaction of eight factors: error 5 before any fit.
  Analysis big = Factorial(9, std::vector<double>(512, 1.0), {"A", "ABCDEFGH"});
  big.Factor = Variant(int16_t{9});
  big.Design = Variant(int16_t{9});
  // Responses cycle through i % 7, so they are not all equal.
  for (long i = 1; i <= 512; ++i)
    big.dy(i, 1) = static_cast<double>(i % 7);
  EXPECT_EQ(ErrorOf([&] { big.Run(); }), 5);
  // DOEothers stays empty, so no statistics were written before the error.
  EXPECT_EQ(big.DOEothers.size(), 0);
  // More model columns than runs: singular, whatever the computed determinant.
  Analysis wide = Factorial(2, {1, 2, 3, 5}, {"A", "B", "AB", "BA"});
  // Factor 16 keeps AB and BA as separate columns, so 5 columns meet 4 runs.
  wide.Factor = Variant(int16_t{16});
  EXPECT_EQ(ErrorOf([&] { wide.Run(); }), 5012);
  // Alias removal that leaves no term.
  Analysis empty = Factorial(3, {1, 2, 3, 4, 5, 6, 7, 9}, {"ABC"});
  // In 3 factors design 1, ABC is aliased with I, so removal empties the selection.
  empty.Factor = Variant(int16_t{3});
  empty.Design = Variant(int16_t{1});
  EXPECT_EQ(ErrorOf([&] { empty.Run(); }), 9);
  // Unlike the RemoveAlias failures, this path rewrites TSel to empty before error 9.
  EXPECT_EQ(empty.TSel.size(), 0);
}

TEST(DOEAnaEPOutput, BarsAndLines) {
  yDOEAnalyse a;
  // The host supplies TInv, so the expected lines match its values exactly.
  auto host = AttachHost();
  Array<std::string> x;
  Array<double> y, lx, ly;
  Array<std::string> terms = A({"Constant", "A", "B", "AB", "Ct Pt"});
  Array<double> t = Array<double>::Of({9, -3, 1.5, 0.5, 2}), e(1, 5);
  // With positive error DoF 2 the bars are |t| of the plottable terms and the line is at
  // TInv(0.05, 2).
  a.DOEAnaEPOutput(0.05, terms, e, t, 2, x, y, lx, ly);
  // Constant and Ct Pt are dropped, and A's −3 plots as 3, in ascending order.
  EXPECT_EQ(x.values(), (Texts{"AB", "B", "A"}));
  EXPECT_EQ(y.values(), (std::vector<double>{0.5, 1.5, 3}));
  EXPECT_DOUBLE_EQ(lx(1), host->TInv(0.05, 2));
  EXPECT_EQ(ly.values(), (std::vector<double>{0, 1}));

  // Lenth: seven effects 1..6 and 40 (or 15): PSE 5.25.
  for (double last : {40.0, 15.0}) {
    // Blk1 is dropped, which leaves seven effects.
    Array<std::string> names = A({"A", "B", "C", "D", "E", "F", "Blk1", "G"});
    Array<double> eff = Array<double>::Of({1, -2, 3, 4, -5, 6, 99, last}), none(1, 8);
    a.DOEAnaEPOutput(0.05, names, eff, none, 0, x, y, lx, ly);
    EXPECT_EQ(x.size(), 7);
    // The |effects| have median 4, so s0 = 6 and the cut-off is 15; the last effect fails "below
    // 15" in both cases, so PSE = 1.5 × 3.5 = 5.25, and DoF 7/3 truncates to 2, giving 4.3027 ×
    // 5.25 = 22.589.
    EXPECT_NEAR(lx(1), 22.5889268312, 1e-9);
  }
  // Eight effects use TInv(alpha, 2) (8 / 3 in whole degrees of freedom).
  Array<std::string> eight = A({"A", "B", "C", "D", "E", "F", "G", "H"});
  Array<double> e8 = Array<double>::Of({1, 2, 3, 4, 5, 6, 7, 8}), none8(1, 8);
  // Error DoF −1 acts like 0 and uses Lenth.
  a.DOEAnaEPOutput(0.05, eight, e8, none8, -1, x, y, lx, ly);
  // Median 4.5, so s0 = 6.75; all eight lie below 16.875, so PSE = 1.5 × 4.5.
  EXPECT_NEAR(lx(1), host->TInv(0.05, 2) * 1.5 * 4.5, 1e-12);
  // Equal bars in the exchange order.
  Array<std::string> four = A({"A", "B", "C", "D"});
  Array<double> eq = Array<double>::Of({2, 1, 2, 1});
  // With keys 2,1,2,1, exchanges at (1,2) and then (2,4) give B, D, C, A, so tied bars do not keep
  // their input order.
  a.DOEAnaEPOutput(0.05, four, eq, eq, 3, x, y, lx, ly);
  EXPECT_EQ(x.values(), (Texts{"B", "D", "C", "A"}));

  // No plottable term: 9, bars untouched, line 0, 0.
  Array<std::string> plain = A({"Constant", "Blk1"});
  // x is preset to see whether the failure rewrites it.
  x = A({"kept"});
  // Constant and Blk1 leave nothing to plot.
  EXPECT_EQ(ErrorOf([&] { a.DOEAnaEPOutput(0.05, plain, eq, eq, 2, x, y, lx, ly); }), 9);
  EXPECT_EQ(x.values(), Texts{"kept"});
  // The line is reset to 0, 0 even when the call fails.
  EXPECT_EQ(lx.values(), (std::vector<double>{0, 0}));
  // Two terms without error degrees of freedom: the host rejects 2/3.
  Array<std::string> two = A({"B", "A"});
  Array<double> e2 = Array<double>::Of({3, 1});
  // Two effects give DoF 2/3, truncated to 0, which TInv rejects with 1004; by then x has already
  // been rewritten.
  EXPECT_EQ(ErrorOf([&] { a.DOEAnaEPOutput(0.05, two, e2, e2, 0, x, y, lx, ly); }), 1004);
  EXPECT_EQ(x.values(), (Texts{"B", "A"}));
  EXPECT_EQ(lx.values(), (std::vector<double>{0, 0}));
}

}  // namespace
}  // namespace kovex
