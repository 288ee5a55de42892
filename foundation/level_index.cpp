#include "foundation/level_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/shown_text.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// Open-addressing hash table of the distinct labels met so far, each with
// its code (0, 1, ... in order of first appearance). Labels are mostly a few
// characters long: they are hashed and compared a word or a byte at a time
// in line rather than through the library's calls.
class LabelTable {
 public:
  static bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() > 16) return a == b;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  // The code of s; a label not met before gets the next code.
  int32_t Code(std::string_view s, bool& fresh) {
    size_t at = Hash(s) & mask_;
    for (;;) {
      Slot& slot = slots_[at];
      if (slot.code < 0) {
        fresh = true;
        slot = {s.data(), s.size(), static_cast<int32_t>(used_++)};
        const int32_t code = slot.code;
        if (2 * used_ > slots_.size()) Grow();
        return code;
      }
      if (Same(std::string_view(slot.text, slot.size), s)) {
        fresh = false;
        return slot.code;
      }
      at = (at + 1) & mask_;
    }
  }

 private:
  struct Slot {
    const char* text = nullptr;
    size_t size = 0;
    int32_t code = -1;
  };

  // Every input bit reaches every output bit (the splitmix64 finaliser).
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  static uint64_t Hash(std::string_view s) {
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      h = Mix(h ^ w);
    }
    uint64_t w = 0;
    for (int shift = 0; i < s.size(); ++i, shift += 8)
      w |= static_cast<uint64_t>(static_cast<unsigned char>(s[i])) << shift;
    return Mix(h ^ w);
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.code < 0) continue;
      size_t at = Hash(std::string_view(slot.text, slot.size)) & mask_;
      while (slots_[at].code >= 0)
        at = (at + 1) & mask_;
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_ = std::vector<Slot>(64);
  size_t mask_ = 63, used_ = 0;
};

}  // namespace

LevelIndex IndexLevels(const Array<std::string>& labels) {
  long ub = labels.UBound();  // error 9 when not dimensioned
  (void)labels(1);            // error 9 when there is no element 1
  LevelIndex li;
  li.row_level.resize(static_cast<size_t>(ub));
  LabelTable pos;
  std::vector<const std::string*> order;
  const std::string* base = &labels(1);
  // Consecutive rows often share a label: remember the last one looked up.
  std::string_view last;
  int32_t last_code = -1;
  for (long j = 0; j < ub; ++j) {
    std::string_view s(base[j]);
    if (last_code >= 0 && LabelTable::Same(s, last)) {
      li.row_level[static_cast<size_t>(j)] = last_code;
      continue;
    }
    bool fresh;
    last_code = pos.Code(s, fresh);
    if (fresh) order.push_back(&base[j]);
    last = s;
    li.row_level[static_cast<size_t>(j)] = last_code;
  }
  li.levels.ReDim(1, static_cast<long>(order.size()));
  for (size_t i = 0; i < order.size(); ++i)
    li.levels(static_cast<long>(i) + 1) = *order[i];
  return li;
}

std::optional<std::pair<long, long>> LevelsApartByBlanks(const LevelIndex& f) {
  const long k = f.levels.size();  // none where the labels could not be indexed
  auto blankEnd = [](const std::string& s) {
    return !s.empty() && (s.front() == ' ' || s.back() == ' ');
  };
  bool any = false;
  for (long i = 1; i <= k && !any; ++i)
    any = blankEnd(f.levels(i));
  if (!any) return std::nullopt;
  std::unordered_map<std::string, long> first;
  for (long i = 0; i < k; ++i) {
    const auto [at, fresh] = first.emplace(Trim(f.levels(i + 1)), i);
    if (!fresh) return std::make_pair(at->second, i);
  }
  return std::nullopt;
}

void WarnLevelsApartByBlanks(
    const std::vector<std::pair<const char*, const LevelIndex*>>& columns) {
  std::string found;
  for (const auto& [name, f] : columns) {
    if (!name || !f) continue;
    const std::optional<std::pair<long, long>> pair = LevelsApartByBlanks(*f);
    if (!pair) continue;
    found += std::string(found.empty() ? "" : ", ") + name + " holds " +
             ShownName(f->levels(pair->first + 1)) + " and " +
             ShownName(f->levels(pair->second + 1));
  }
  if (found.empty()) return;
  const std::string text = found +
                           ": labels that differ only in surrounding blanks are different "
                           "levels (labels are compared exactly)";
  // A method that groups the same labels twice in one call says it once.
  const std::vector<std::string>& noted = MethodWarnings();
  if (std::find(noted.begin(), noted.end(), text) == noted.end()) Warn(text);
}

std::vector<Array<double>> GatherByCode(const std::vector<int32_t>& code, long groups,
                                        const Array<double>& y) {
  long rows = static_cast<long>(code.size());
  RequireRows(y, rows);
  std::vector<long> count(static_cast<size_t>(groups), 0);
  for (int32_t c : code)
    ++count[static_cast<size_t>(c)];
  std::vector<Array<double>> out(static_cast<size_t>(groups));
  std::vector<double*> cursor(static_cast<size_t>(groups));
  for (size_t g = 0; g < out.size(); ++g) {
    out[g].ReDim(1, count[g]);
    cursor[g] = out[g].data();
  }
  const double* py = rows ? &y(1) : nullptr;
  for (long j = 0; j < rows; ++j)
    *cursor[static_cast<size_t>(code[static_cast<size_t>(j)])]++ = py[j];
  return out;
}

}  // namespace kovex
