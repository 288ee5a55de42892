/*
 * Checks whether a factorial analysis's runs follow the stored design named by Factor and Design,
 * and warns when alias removal has shortened TSel although they do not. WarnRunsOutsideDesign
 * looks up the design and asks WordBrokenByRuns for a defining word whose sign product varies over
 * the runs. It then lists the terms of asked that are missing from kept.
 */
#include "doe/design_runs.h"

#include <cmath>
#include <unordered_set>

#include "foundation/host.h"
#include "foundation/shown_text.h"
#include "foundation/text.h"

namespace kovex {

const StoredDesign* StoredDesignOf(const Variant& Factor, const Variant& Design) {
  const double k = Factor.ToDouble(), d = Design.ToDouble();
  if (k == std::floor(k) && k >= 2 && k <= 15 && (k == 2 || d == std::floor(d)))
    return FindStoredDesign(static_cast<int>(k), k == 2 ? 1 : static_cast<int>(d));
  return nullptr;
}

std::string WordBrokenByRuns(const StoredDesign* design, const std::vector<int8_t>& coded, long n,
                             long k) {
  if (design == nullptr) return "";
  for (Word w : design->DefiningRelation()) {
    // The k < 32 test keeps the shift count below 32.
    if (w == 0 || (k < 32 && (w >> k) != 0)) continue;  // the identity, or a factor dx lacks
    int seen = 0;  // bit 0: a run of sign +1, bit 1: of sign -1
    for (long i = 0; i < n && seen != 3; ++i) {
      int sign = 1;
      // This is the product of the run's codes over the word's factors; a 0 code (a centre point
      // or an unknown text) stops it and leaves the run out. Example: word ABC with run (+1, -1,
      // -1) gives +1.
      for (long f = 0; f < k && sign != 0; ++f)
        if (w >> f & 1u)
          sign *= coded[static_cast<size_t>(i) * static_cast<size_t>(k) + static_cast<size_t>(f)];
      if (sign != 0) seen |= sign > 0 ? 1 : 2;
    }
    if (seen == 3) return WordCode(w);
  }
  return "";
}

void WarnRunsOutsideDesign(const Variant& Factor, const Variant& Design,
                           const std::vector<int8_t>& coded, long n, long k,
                           const Array<std::string>& asked, const Array<std::string>& kept) {
  if (asked.Extent() == kept.Extent()) return;
  const StoredDesign* design = StoredDesignOf(Factor, Design);
  const std::string word = WordBrokenByRuns(design, coded, n, k);
  if (word.empty()) return;
  // A multiset matches each kept term only once, so any copy of an asked term beyond its kept
  // copies counts as dropped.
  std::unordered_multiset<std::string> left(kept.begin(), kept.end());
  std::string dropped;
  int named = 0;
  long more = 0;
  for (const std::string& t : asked) {
    if (const auto it = left.find(t); it != left.end()) {
      left.erase(it);
      continue;
    }
    // At most six names are listed; for example, eight dropped terms give six names and " and 2
    // more".
    if (named == 6) {
      ++more;
      continue;
    }
    dropped += (named++ ? ", " : "") + ShownName(t);
  }
  if (more > 0) dropped += " and " + std::to_string(more) + " more";
  Warn("The runs in dx hold settings that design " + NumToText(Design.ToDouble()) + " of " +
       NumToText(Factor.ToDouble()) + " factors lacks (the product " + word +
       " of its defining relation takes both signs over them), yet TSel was cut to the terms "
       "that design can estimate: " +
       dropped +
       " dropped as its aliases; give the Design index of the design the runs were made "
       "from");
}

}  // namespace kovex
