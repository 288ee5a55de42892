/*
 * Builds the stored two-level factorial designs from a constant table of text rows, and derives
 * sign matrices and blocked run orders from them. The first call to StoredDesigns parses each row
 * once into a StoredDesign, whose factor columns are words over the base factors. FindStoredDesign
 * looks a design up by factor count and index, and BuildFactorialDesign turns it into a
 * standard-order sign matrix plus a run order grouped by block. ParseWord and WordCode use only
 * the first 15 letters of kLetters, while FactorLetter and FactorIndex cover single and doubled
 * letters up to factor 47.
 */
#include "doe/design_table.h"

#include <algorithm>

#include "foundation/error.h"

namespace kovex {

namespace {

// One stored design: factors, design index, runs, resolution (0: full
// factorial), generators ("D=ABC", blank-separated) and the block words for
// b = 1 to 6 (blank-separated; "" where the design holds no run order).
struct DesignRow {
  int factors, index, runs, resolution;
  const char* generators;
  const char* blocks[6];
};

// clang-format off
constexpr DesignRow kDesignRows[] = {
    {2, 1, 4, 0, "", {"AB", "", "", "", "", ""}},
    {3, 1, 4, 3, "C=AB", {"", "", "", "", "", ""}},
    {3, 2, 8, 0, "", {"ABC", "AB AC", "", "", "", ""}},
    {4, 1, 8, 4, "D=ABC", {"AB", "AB AC", "", "", "", ""}},
    {4, 2, 16, 0, "", {"ABCD", "BC ABD", "AB BC CD", "", "", ""}},
    {5, 1, 8, 3, "D=AB E=AC", {"BC", "", "", "", "", ""}},
    {5, 2, 16, 5, "E=ABCD", {"AB", "AB AC", "", "", "", ""}},
    {5, 3, 32, 0, "", {"ABCDE", "ABC CDE", "AC BD ADE", "AB AC CD DE", "", ""}},
    {6, 1, 8, 3, "D=AB E=AC F=BC", {"AF", "", "", "", "", ""}},
    {6, 2, 16, 4, "E=ABC F=BCD", {"ABF", "AE ABF", "AB AE BF", "", "", ""}},
    {6, 3, 32, 6, "F=ABCDE", {"ABF", "BC ABF", "AD BC ABF", "AB BC CD DE", "", ""}},
    {6, 4, 64, 0, "", {"ABCDEF", "ABCF ABDE", "ACE ADF BCF", "AD BE CE ABF", "AB BC CD DE EF", ""}},
    {7, 1, 8, 3, "D=AB E=AC F=BC G=ABC", {"", "", "", "", "", ""}},
    {7, 2, 16, 4, "E=ABC F=BCD G=ACD", {"ABD", "AB AC", "AB AC AD", "", "", ""}},
    {7, 3, 32, 4, "F=ABCD G=ABDE", {"CDE", "CF CDE", "AB AD CG", "", "", ""}},
    {7, 4, 64, 7, "G=ABCDEF", {"CDE", "ACF CDE", "ACF ADG CDE", "AB AC EF EG", "", ""}},
    {7, 5, 128, 0, "", {"ABCDEFG", "ABDE ABCFG", "ABC AFG DEF", "ABE ADG CDE EFG", "AC BD CE DF ABG", "AB BC CD DE EF FG"}},
    {8, 1, 16, 4, "E=BCD F=ACD G=ABC H=ABD", {"AB", "AB AC", "AB AC AD", "", "", ""}},
    {8, 2, 32, 4, "F=ABC G=ABD H=BCDE", {"ABE", "EH ABE", "AB AC AG", "", "", ""}},
    {8, 3, 64, 5, "G=ABCD H=ABEF", {"ACE", "ACE BDF", "BC FH BDF", "BC DE FH BDF", "", ""}},
    {8, 4, 128, 8, "H=ABCDEFG", {"ABCD", "ABCD ABEF", "ABCD ABEF ADFH", "BF DE ABG AEH", "AC BD BF DE AEH", ""}},
    {9, 1, 16, 3, "E=ABC F=BCD G=ACD H=ABD J=ABCD", {"AB", "AB AC", "", "", "", ""}},
    {9, 2, 32, 4, "F=BCDE G=ACDE H=ABDE J=ABCE", {"AEF", "AB CD", "AB AC CD", "", "", ""}},
    {9, 3, 64, 4, "G=ABCD H=ACEF J=CDEF", {"BCE", "ABF ACJ", "AD AH BDE", "AC AD AJ BF", "", ""}},
    {9, 4, 128, 6, "H=ACDFG J=BCEFG", {"ABCH", "ABFJ ABCH", "ACF AHJ BCJ", "AE CG BCJ AHJ", "", ""}},
    {10, 1, 16, 3, "E=ABC F=BCD G=ACD H=ABD J=ABCD K=AB", {"AC", "AD AG", "", "", "", ""}},
    {10, 2, 32, 4, "F=ABCD G=ABCE H=ABDE J=ACDE K=BCDE", {"AB", "AB BC", "AB AC AH", "", "", ""}},
    {10, 3, 64, 4, "G=BCDF H=ACDF J=ABDE K=ABCE", {"AGJ", "CD AGJ", "AG CJ CK", "AC AG CJ CK", "", ""}},
    {10, 4, 128, 5, "H=ABCG J=BCDE K=ACDF", {"ADG", "ADG BDF", "AEH AGK CDH", "BH EG JK ADG", "", ""}},
    {11, 1, 16, 3, "E=ABC F=BCD G=ACD H=ABD J=ABCD K=AB L=AC", {"AD", "AE AH", "", "", "", ""}},
    {11, 2, 32, 4, "F=ABC G=BCD H=CDE J=ACD K=ADE L=BDE", {"ABD", "AK ABD", "AB AC AD", "", "", ""}},
    {11, 3, 64, 4, "G=CDE H=ABCD J=ABF K=BDEF L=ADEF", {"AHJ", "FL AHJ", "CD CE DL", "AB AC AE AF", "", ""}},
    {11, 4, 128, 5, "H=ABCG J=BCDE K=ACDF L=ABCDEFG", {"ADJ", "ADJ BFH", "ADJ AHL BFH", "BC DF GL BFH", "", ""}},
    {12, 1, 16, 3, "E=ABC F=ABD G=ACD H=BCD J=ABCD K=AB L=AC M=AD", {"AG", "AF AG", "", "", "", ""}},
    {12, 2, 32, 4, "F=ACE G=ACD H=ABD J=ABE K=CDE L=ABCDE M=ADE", {"ABC", "AC AB", "AB AC AD", "", "", ""}},
    {12, 3, 64, 4, "G=DEF H=ABC J=BCDE K=BCDF L=ABEF M=ACEF", {"ABM", "AB AC", "AB AC BM", "AB AD BE BM", "", ""}},
    {12, 4, 128, 4, "H=ACDG J=ABCD K=BCFG L=ABDEFG M=CDEF", {"ACF", "BG BJ", "BG BJ AGM", "BG BJ FM AGM", "", ""}},
    {13, 1, 16, 3, "E=ABC F=ABD G=ACD H=BCD J=ABCD K=AB L=AC M=AD N=BC", {"AG", "", "", "", "", ""}},
    {13, 2, 32, 4, "F=ACE G=BCE H=ABC J=CDE K=ABCDE L=ABE M=ACD N=ADE", {"ABD", "AL AE", "AB AC AD", "", "", ""}},
    {13, 3, 64, 4, "G=ABC H=DEF J=BCDF K=BCDE L=ABEF M=ACEF N=BCEF", {"AB", "AB AC", "AB AC AN", "AB AD BE AN", "", ""}},
    {13, 4, 128, 4, "H=DEFG J=BCEG K=BCDFG L=ABDEF M=ACEF N=ABC", {"ADE", "AB AC", "AB AC AGK", "AB AC ABM AGK", "", ""}},
    {14, 1, 16, 3, "E=ABC F=ABD G=ACD H=BCD J=ABCD K=AB L=AC M=AD N=BC O=BD", {"AG", "", "", "", "", ""}},
    {14, 2, 32, 4, "F=ABC G=ABD H=ABE J=ACD K=ACE L=ADE M=BCD N=BCE O=BDE", {"ACL", "AB ACL", "AC AL AO", "", "", ""}},
    {14, 3, 64, 4, "G=BEF H=BCF J=DEF K=CEF L=BCE M=CDF N=ACDE O=BCDEF", {"ABC", "BC BE", "BC BE BG", "AB BC BE BG", "", ""}},
    {14, 4, 128, 4, "H=EFG J=BCFG K=BCEG L=ABEF M=ACEF N=BCDEF O=ABC", {"ADE", "AB AC", "AB AC BM", "AB AC BM DG", "", ""}},
    {15, 1, 16, 3, "E=ABC F=ABD G=ACD H=BCD J=ABCD K=AB L=AC M=AD N=BC O=BD P=CD", {"", "", "", "", "", ""}},
    {15, 2, 32, 4, "F=ABC G=ABD H=ABE J=ACD K=ACE L=ADE M=BCD N=BCE O=BDE P=CDE", {"ABP", "AB BP", "AB AD AK", "", "", ""}},
    {15, 3, 64, 4, "G=ABC H=ABD J=ABE K=ABF L=ACD M=ACE N=ACF O=ADE P=ADF", {"ABL", "AM ABL", "AB AC AD", "AB AC AD AE", "", ""}},
    {15, 4, 128, 4, "H=ABFG J=ACDEF K=BEF L=ABCEG M=CDFG N=ACDEG O=EFG P=ABDEFG", {"ADE", "EG GP", "EG GP OP", "BO EG GP OP", "", ""}},
};
// clang-format on

constexpr const char* kLetters = "ABCDEFGHJKLMNOPQRSTUVWXYZ";  // 25 letters, no I

// Position of c among the first 15 letters (A to P without I), so a parsed word never sets a bit
// above 14; -1 for Q onward, lower case or any other character.
int LetterIndex(char c) {
  for (int i = 0; i < 15; ++i)
    if (kLetters[i] == c) return i;
  return -1;
}

// Parses a word from the design table; where ParseWord would return false this raises the
// subscript error instead.
Word MustParse(std::string_view code) {
  Word w = 0;
  if (!ParseWord(code, w)) Raise(err::kSubscript);
  return w;
}

// Splits at single blanks and drops empty pieces, so repeated, leading or trailing blanks yield no
// empty words and "" yields an empty vector, which FromRow reads as no generators or no block
// words.
std::vector<std::string_view> SplitBlanks(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find(' ', i);
    if (j == std::string_view::npos) j = s.size();
    if (j > i) parts.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

StoredDesign FromRow(const DesignRow& row) {
  StoredDesign d;
  d.factors = row.factors;
  d.index = row.index;
  d.runs = row.runs;
  d.resolution = row.resolution;
  auto gens = SplitBlanks(row.generators);
  // The base count follows from the generators: 5 factors with "D=AB E=AC" give base 3, matching
  // the row's 8 runs; runs itself is copied from the row.
  d.base = row.factors - static_cast<int>(gens.size());
  for (int f = 0; f < d.base; ++f)
    d.columns[static_cast<size_t>(f)] = Word{1} << f;
  int f = d.base;
  for (std::string_view g : gens) {
    // "D=ABC": the factor's column is the product of the named base columns.
    Word rhs = MustParse(g.substr(2));
    d.columns[static_cast<size_t>(f)] = rhs;
    // Adding the generated factor's own bit makes the word's expansion cancel to 0: with D = ABC
    // the word ABCD expands to A x B x C x ABC = identity, level +1 in every run.
    d.generators.push_back(rhs | (Word{1} << f));
    ++f;
  }
  // block_words[0] stays empty; HasRunOrder treats b = 0 as the unblocked order.
  for (int b = 1; b <= 6; ++b)
    for (std::string_view w : SplitBlanks(row.blocks[b - 1]))
      d.block_words[static_cast<size_t>(b)].push_back(MustParse(w));
  return d;
}

}  // namespace

std::string FactorLetter(int f) {
  // Factors 1 to 25 take one letter; 26 to 47 repeat letter f - 26 twice, so 26 is AA and 47 is
  // WW.
  if (f >= 1 && f <= 25) return std::string(1, kLetters[f - 1]);
  if (f >= 26 && f <= 47) return std::string(2, kLetters[f - 26]);
  return "";
}

int FactorIndex(std::string_view code) {
  // Inverse of FactorLetter: a single letter gives its position plus 1; a doubled letter among the
  // first 22 (A to W) gives position plus 26, so AA is 26. Mixed pairs such as AB, and doubled X,
  // Y or Z, give 0.
  if (code.empty() || code.size() > 2) return 0;
  for (int i = 0; i < 25; ++i)
    if (kLetters[i] == code[0]) {
      if (code.size() == 1) return i + 1;
      return code[1] == code[0] && i < 22 ? i + 26 : 0;
    }
  return 0;
}

bool ParseWord(std::string_view code, Word& w) {
  w = 0;
  for (char c : code) {
    int i = LetterIndex(c);
    // A repeated letter is caught by testing its bit before setting it, so "ABA" fails at the
    // second A; "" gives the identity and true. On false, w keeps the letters parsed so far.
    if (i < 0 || (w >> i & 1u)) return false;
    w |= Word{1} << i;
  }
  return true;
}

std::string WordCode(Word w) {
  std::string s;
  // Only bits 0 to 14 are read; any higher bit is left out of the code.
  for (int i = 0; i < 15; ++i)
    if (w >> i & 1u) s += kLetters[i];
  return s;
}

Word StoredDesign::Expand(Word w) const {
  Word e = 0;
  // Multiplies (exclusive or) the columns of the word's factors; with D = ABC the word AD expands
  // to A x ABC = BC, equal base factors cancelling.
  for (int f = 0; f < factors; ++f)
    if (w >> f & 1u) e ^= columns[static_cast<size_t>(f)];
  return e;
}

int StoredDesign::Level(Word w, long r) const {
  // Base factor j is +1 where bit j of r - 1 is set: the product is -1 when
  // an odd number of the word's base factors are low.
  Word low = Expand(w) & ~static_cast<Word>(r - 1);
  // Worked case, D = ABC in 8 runs: run 4 has r - 1 = 3, so A and B are high; D expands to ABC,
  // low keeps only C, one low factor, level -1.
  return WordLength(low) % 2 ? -1 : 1;
}

std::vector<Word> StoredDesign::DefiningRelation() const {
  std::vector<Word> group{0};
  // Doubles the group once per generator, giving 2^g words: D = AB, E = AC gives 0, ABD, ACE,
  // BCDE. A full factorial has no generators and returns {0}.
  for (Word g : generators) {
    size_t n = group.size();
    for (size_t i = 0; i < n; ++i)
      group.push_back(group[i] ^ g);
  }
  return group;
}

std::vector<Word> StoredDesign::BlockConfounded(int b) const {
  if (b < 1 || b > 6) return {};
  const auto& words = block_words[static_cast<size_t>(b)];
  if (words.empty()) return {};
  std::vector<Word> subsets{0};
  // The same doubling over the m block words gives all 2^m subset products, the identity first at
  // subsets[0].
  for (Word w : words) {
    size_t n = subsets.size();
    for (size_t i = 0; i < n; ++i)
      subsets.push_back(subsets[i] ^ w);
  }
  std::vector<Word> relation = DefiningRelation();
  std::vector<Word> out;
  out.reserve((subsets.size() - 1) * relation.size());
  // Starting at 1 skips the empty subset, so out holds exactly (2^m - 1) x 2^g words, matching the
  // reserve above.
  for (size_t i = 1; i < subsets.size(); ++i)
    for (Word g : relation)
      out.push_back(subsets[i] ^ g);
  return out;
}

const std::vector<StoredDesign>& StoredDesigns() {
  // Built on the first call only; the static vector lives to program end, so pointers from
  // FindStoredDesign stay valid.
  static const std::vector<StoredDesign> designs = [] {
    std::vector<StoredDesign> v;
    for (const DesignRow& row : kDesignRows)
      v.push_back(FromRow(row));
    return v;
  }();
  return designs;
}

const StoredDesign* FindStoredDesign(int factors, int design) {
  // The table has one 2-factor row, so any design number maps to it.
  if (factors == 2) design = 1;
  for (const StoredDesign& d : StoredDesigns())
    if (d.factors == factors && d.index == design) return &d;
  return nullptr;
}

void BuildFactorialDesign(int factors, int design, int b, Array<int16_t>& signs,
                          Array<int16_t>& order) {
  const StoredDesign* d = FindStoredDesign(factors, design);
  if (d == nullptr) {
    // Bounds 1 to 0 give both arrays no elements.
    signs = Array<int16_t>(1, 0, 1, 0);
    order = Array<int16_t>(1, 0);
    return;
  }
  const long n = d->Runs();
  Array<int16_t> s(1, n, 1, d->factors);
  for (int f = 1; f <= d->factors; ++f)
    for (long r = 1; r <= n; ++r)
      s(r, f) = static_cast<int16_t>(d->Level(Word{1} << (f - 1), r));
  // Stays without elements when HasRunOrder(b) is false: b outside 0 to 6, or no block words
  // stored for b.
  Array<int16_t> o(1, 0);
  if (d->HasRunOrder(b)) {
    // Block number of each run from its block words (word i sets bit i - 1),
    // then the runs of block 1, block 2, ... each in ascending run number.
    const auto& words = d->block_words[static_cast<size_t>(b)];
    std::vector<int> block(static_cast<size_t>(n), 0);
    for (long r = 1; r <= n; ++r)
      for (size_t i = 0; i < words.size(); ++i)
        if (d->Level(words[i], r) > 0) block[static_cast<size_t>(r - 1)] |= 1 << i;
    std::vector<long> runs(static_cast<size_t>(n));
    for (long r = 1; r <= n; ++r)
      runs[static_cast<size_t>(r - 1)] = r;
    // A stable sort keeps ascending run numbers within each block.
    std::stable_sort(runs.begin(), runs.end(), [&](long x, long y) {
      return block[static_cast<size_t>(x - 1)] < block[static_cast<size_t>(y - 1)];
    });
    o = Array<int16_t>(1, n);
    for (long i = 1; i <= n; ++i)
      o(i) = static_cast<int16_t>(runs[static_cast<size_t>(i - 1)]);
  }
  signs = std::move(s);
  order = std::move(o);
}

}  // namespace kovex
