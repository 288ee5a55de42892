// Alias and block chains of the stored designs, derived from their generators
// and block words: two terms are aliased when their product lies in the
// defining relation G; a term is confounded with blocks when it is a product
// of block words times a word of G. Only terms of at most L letters (the
// order limit of the design's factor count) belong to a chain.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "doe/design_table.h"

namespace kovex {

// The order limit: k for 2 to 7 factors, 4 for 8 to 10, 3 for 11 to 15.
int OrderLimit(int factors);

// The number of block generators for Replicate / Block: b when the quotient
// in lowest terms has the denominator 2^b (b = 1 to 6); none otherwise (every
// replicate one block, or a count that is no positive whole number and
// whose fractional part lists no b). Block 0 fails with division by zero.
std::optional<int> BlockGeneratorCount(double Replicate, double Block);

class AliasChains {
 public:
  // The chains of a stored design and, when b is given and the design holds
  // block words for it, its block chain.
  AliasChains(const StoredDesign& design, std::optional<int> b);

  // The word of a term code as a chain member (letters of the design's
  // factors, written in factor order, "I" for the identity, at most L
  // letters); nullopt for any other text, which is in no chain.
  std::optional<Word> Member(const std::string& code) const;
  bool HasAliasTable() const { return alias_table_; }
  // A member of the defining-relation chain.
  bool InDefiningChain(Word w) const;
  // The chain of a member outside the defining-relation chain, as its
  // smallest word; nullopt when its alias set has no second member.
  std::optional<Word> ChainOf(Word w) const;
  bool HasBlockChain() const { return !block_.empty(); }
  bool InBlockChain(Word w) const;

 private:
  int factors_, limit_;
  bool alias_table_;
  bool defining_chain_;            // G has a word of at most L letters besides I
  std::vector<Word> relation_;     // G, identity first
  std::vector<bool> in_relation_;  // membership of G, by word
  std::vector<Word> block_;        // sorted, at most L letters
};

}  // namespace kovex
