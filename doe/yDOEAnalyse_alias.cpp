// yDOEAnalyse.RemoveAlias
#include <optional>
#include <set>
#include <vector>

#include "doe/alias_tables.h"
#include "doe/design_runs.h"
#include "doe/design_table.h"
#include "doe/yDOEAnalyse.h"
#include "foundation/error.h"

namespace kovex {

// Marks terms to drop in a flag vector indexed like TSel, then rebuilds TSel from the unmarked
// terms in their order; when no stored design matches Factor and Design, TSel is left unchanged.
void yDOEAnalyse::RemoveAlias(Variant& Factor, Variant& Design, Variant& Replicate, Variant& Block,
                              Variant& AnalyseBlock, Array<std::string>& TSel) {
  const std::optional<int> b = BlockGeneratorCount(Replicate.ToDouble(), Block.ToDouble());
  const long n = TSel.UBound(1);

  const StoredDesign* design = StoredDesignOf(Factor, Design);
  if (design == nullptr) return;
  const AliasChains chains(*design, b);

  // One slot more than n, so TSel's 1-based indices address it directly; the max keeps the size
  // valid when TSel is empty.
  std::vector<char> drop(static_cast<size_t>(std::max(n, 0L) + 1), 0);
  std::set<Word> kept_chains;
  // Chain of each word, looked up once per distinct word (a long TSel may
  // repeat its terms).
  std::vector<std::optional<std::optional<Word>>> chain_of(size_t{1} << design->factors);
  // Block-confounded terms are dropped only when blocks are analysed and the chains hold a block
  // chain.
  const bool blocks = EqualsTrue(AnalyseBlock) && chains.HasBlockChain();
  for (long i = 1; i <= n; ++i) {
    const std::optional<Word> w = chains.Member(TSel(i));
    // A term that belongs to no chain is kept.
    if (!w) continue;
    if (chains.InDefiningChain(*w)) {
      drop[static_cast<size_t>(i)] = 1;
      continue;
    }
    // Of the members of one chain, the earliest selected stays.
    auto& memo = chain_of[*w];
    // An empty outer optional means the word is not yet looked up, while an empty inner one means
    // it has no chain.
    if (!memo) memo = chains.ChainOf(*w);
    // The first term to insert its chain stays and later members drop: if AB and CD share a chain,
    // AB stays and CD drops.
    if (const std::optional<Word> chain = *memo)
      if (!kept_chains.insert(*chain).second) drop[static_cast<size_t>(i)] = 1;
    if (blocks && chains.InBlockChain(*w)) drop[static_cast<size_t>(i)] = 1;
  }

  std::vector<std::string> kept;
  for (long i = 1; i <= n; ++i)
    if (!drop[static_cast<size_t>(i)]) kept.push_back(TSel(i));
  TSel = Array<std::string>::From(kept);
}

}  // namespace kovex
