// The stored two-level designs: for 2 to 15 factors up to six full and
// fractional factorial designs, each held as its generators and, for every
// supported number of block generators, its block words. Sign matrices, run
// orders, defining relations and block chains are all derived from these rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/array.h"

namespace kovex {

// A term code as a set of factors: bit f - 1 stands for factor f (A = bit 0).
// The product of two words is their exclusive or.
using Word = uint32_t;

// The factor letter of factor f (1 to 47): A to Z without I, then AA to WW
// without II. Empty outside 1 to 47.
std::string FactorLetter(int f);
// The factor number of a factor letter (single or doubled, as FactorLetter
// writes it); 0 for any other text ("I", lower case, "", longer codes).
int FactorIndex(std::string_view code);
// The word of a term code of single letters (at most 15 factors, A to P
// without I); false when a character is no such letter or a letter repeats.
bool ParseWord(std::string_view code, Word& w);
// The term code of a word, letters in factor order ("" for the identity).
std::string WordCode(Word w);
inline int WordLength(Word w) {
  // Bit count without a library call (no hardware popcount assumed).
  w = w - ((w >> 1) & 0x55555555u);
  w = (w & 0x33333333u) + ((w >> 2) & 0x33333333u);
  w = (w + (w >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((w * 0x01010101u) >> 24);
}

struct StoredDesign {
  int factors;     // k
  int index;       // design index within the same k, from 1
  long runs;       // 2^p
  int base;        // p: the design has 2^p runs and p base factors
  int resolution;  // shortest word of the defining relation; 0 for a full factorial
  // Column of each factor as a set of base factors (the product of those base
  // columns gives its levels): factor f at position f - 1.
  std::array<Word, 16> columns{};
  // Defining-relation generators: one word per generated factor (D = AB
  // contributes ABD).
  std::vector<Word> generators;
  // Block words for b = 1 to 6 block generators (position b); empty where the
  // design holds no run order for b.
  std::array<std::vector<Word>, 7> block_words;

  long Runs() const { return runs; }
  bool HasRunOrder(int b) const {
    return b == 0 || (b >= 1 && b <= 6 && !block_words[static_cast<size_t>(b)].empty());
  }
  // A word's column as a set of base factors.
  Word Expand(Word w) const;
  // The coded level (+1 / -1) of a word in run r (1 to Runs()) of the
  // standard order.
  int Level(Word w, long r) const;
  // Every word of the defining relation, the identity (0) first.
  std::vector<Word> DefiningRelation() const;
  // Every word confounded with blocks for b block generators: products of
  // non-empty subsets of the block words times every word of the defining
  // relation. Empty when the design holds no block words for b.
  std::vector<Word> BlockConfounded(int b) const;
};

// The stored design for (factors, design); nullptr when the table holds none.
// With 2 factors the design index is not looked at.
const StoredDesign* FindStoredDesign(int factors, int design);
// Every stored design, in table order (for tests and derived tables).
const std::vector<StoredDesign>& StoredDesigns();

// The sign matrix (1 to N, 1 to k) in standard order and the run order
// (1 to N) for b block generators. No stored design: both without elements;
// no run order for b: the sign matrix and a run order without elements.
void BuildFactorialDesign(int factors, int design, int b, Array<int16_t>& signs,
                          Array<int16_t>& order);

}  // namespace kovex
