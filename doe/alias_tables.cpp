/*
 * Derives a stored design's alias and block chains and answers chain queries one term word at a
 * time. The constructor marks the defining relation in a table indexed by word and keeps the
 * block-confounded words within the order limit, sorted; Member turns a term code into the word
 * that the other queries take.
 */
#include "doe/alias_tables.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"

namespace kovex {

int OrderLimit(int factors) {
  if (factors <= 7) return factors;
  return factors <= 10 ? 4 : 3;
}

std::optional<int> BlockGeneratorCount(double Replicate, double Block) {
  if (Block == 0)
    RaiseWithHint(err::kDivisionByZero,
                  "Block is the number of blocks, 1 or more (1 for none); it was 0");
  const double q = Div(Replicate, Block);
  const double whole = 2147483647.0;
  if (Replicate >= 1 && Block >= 1 && Replicate <= whole && Block <= whole &&
      Replicate == std::floor(Replicate) && Block == std::floor(Block)) {
    // Denominator of the quotient in lowest terms.
    const long long r = static_cast<long long>(Replicate), b = static_cast<long long>(Block);
    // Example: Replicate 3, Block 12 gives gcd 3 and d = 4 = 2^2, so the result is 2; d = 1
    // matches no k.
    const long long d = b / std::gcd(r, b);
    for (int k = 1; k <= 6; ++k)
      if (d == 1LL << k) return k;
    return std::nullopt;
  }
  // Other counts: the fractional part of the quotient, by exact equality.
  const double f = q - std::floor(q);
  // Example: 9 / 4 = 2.25 gives f = 0.25 = 1/4, so the result is 2; only odd numerators are tried,
  // so each fraction is found at its lowest k.
  for (int k = 1; k <= 6; ++k) {
    const double den = std::ldexp(1.0, k);
    for (int num = 1; num < (1 << k); num += 2)
      if (f == num / den) return k;
  }
  return std::nullopt;
}

AliasChains::AliasChains(const StoredDesign& design, std::optional<int> b)
    : factors_(design.factors),
      limit_(OrderLimit(design.factors)),
      alias_table_(!design.generators.empty()),
      defining_chain_(false),
      relation_(design.DefiningRelation()),
      in_relation_(size_t{1} << design.factors, false) {
  // in_relation_ has 2^factors slots, so a word is used as an index only after a check that it has
  // no bit at or above factors_.
  for (Word g : relation_) {
    in_relation_[g] = true;
    if (g != 0 && WordLength(g) <= limit_) defining_chain_ = true;
  }
  if (b) {
    for (Word w : design.BlockConfounded(*b))
      if (WordLength(w) <= limit_) block_.push_back(w);
    std::sort(block_.begin(), block_.end());
  }
}

std::optional<Word> AliasChains::Member(const std::string& code) const {
  if (code == "I") return Word{0};
  Word w = 0;
  // The round trip through WordCode rejects any code not written in its canonical factor order.
  if (code.empty() || !ParseWord(code, w) || WordCode(w) != code) return std::nullopt;
  if (WordLength(w) > limit_ || (w >> factors_) != 0) return std::nullopt;
  return w;
}

bool AliasChains::InDefiningChain(Word w) const {
  return alias_table_ && defining_chain_ && (w >> factors_) == 0 && in_relation_[w];
}

std::optional<Word> AliasChains::ChainOf(Word w) const {
  if (!alias_table_ || (w >> factors_) != 0) return std::nullopt;
  if (in_relation_[w]) return std::nullopt;  // in the defining-relation chain
  int members = 0;
  Word smallest = w;
  // XOR with each word of G, the identity included, gives the aliases of w; the smallest one
  // within the limit names the chain.
  for (Word g : relation_) {
    const Word a = w ^ g;
    if (WordLength(a) <= limit_) {
      ++members;
      smallest = std::min(smallest, a);
    }
  }
  if (members < 2) return std::nullopt;
  return smallest;
}

bool AliasChains::InBlockChain(Word w) const {
  return std::binary_search(block_.begin(), block_.end(), w);
}

}  // namespace kovex
