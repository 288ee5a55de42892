#include "foundation/level_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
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

namespace {

// Whether a character is a blank: white space or a zero-width blank.
bool BlankCode(uint32_t cp) {
  static constexpr uint32_t kBlanks[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                                         0x85,   0xA0,   0x1680, 0x180E, 0x200B, 0x2028,
                                         0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
  if (cp >= 0x2000 && cp <= 0x200A) return true;
  return std::find(std::begin(kBlanks), std::end(kBlanks), cp) != std::end(kBlanks);
}

// The code point of the whole UTF-8 character s[at, at + len), or none.
std::optional<uint32_t> CodeAt(std::string_view s, size_t at, size_t len) {
  const unsigned char b = static_cast<unsigned char>(s[at]);
  if (len == 1) return b < 0x80 ? std::optional<uint32_t>(b) : std::nullopt;
  if (len == 2 && (b & 0xE0u) != 0xC0u) return std::nullopt;
  if (len == 3 && (b & 0xF0u) != 0xE0u) return std::nullopt;
  uint32_t cp = len == 2 ? b & 0x1Fu : b & 0x0Fu;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char c = static_cast<unsigned char>(s[at + k]);
    if ((c & 0xC0u) != 0x80u) return std::nullopt;
    cp = cp << 6 | (c & 0x3Fu);
  }
  return cp;
}

// The length of the blank that s starts with (front) or ends with, or 0.
// Every blank is one to three bytes long. An ASCII byte is a character of
// its own, so the byte at that end decides for most labels without decoding.
size_t BlankAtEnd(std::string_view s, bool front) {
  if (s.empty()) return 0;
  const unsigned char end = static_cast<unsigned char>(front ? s.front() : s.back());
  if (end < 0x80) return end == 0x20 || (end >= 0x09 && end <= 0x0D) ? 1 : 0;
  for (size_t len = 2; len <= 3 && len <= s.size(); ++len) {
    const std::optional<uint32_t> cp = CodeAt(s, front ? 0 : s.size() - len, len);
    if (cp) return BlankCode(*cp) ? len : 0;
  }
  return 0;
}

// The same as HasEndBlank, decoding only where the end bytes leave it open.
[[gnu::noinline]] bool DecodedEndBlank(std::string_view s) {
  return BlankAtEnd(s, true) > 0 || BlankAtEnd(s, false) > 0;
}

[[gnu::always_inline]] inline bool EndBlank(const std::string& s) {
  return !InkedEnds(s) && DecodedEndBlank(s);
}

}  // namespace

bool HasEndBlank(std::string_view label) {
  if (label.empty() || (InkedByte(label.front()) && InkedByte(label.back()))) return false;
  return DecodedEndBlank(label);
}

std::string_view WithoutEndBlanks(std::string_view label) {
  while (const size_t len = BlankAtEnd(label, true))
    label.remove_prefix(len);
  while (const size_t len = BlankAtEnd(label, false))
    label.remove_suffix(len);
  return label;
}

std::optional<std::pair<long, long>> LevelsApartByBlanks(const LevelIndex& f) {
  const long k = f.levels.size();  // none where the labels could not be indexed
  bool any = false;
  const std::string* level = k >= 1 ? &f.levels(1) : nullptr;
  for (long i = 0; i < k && !any; ++i)
    any = EndBlank(level[i]);
  if (!any) return std::nullopt;
  std::unordered_map<std::string_view, long> first;
  for (long i = 0; i < k; ++i) {
    const auto [at, fresh] = first.emplace(WithoutEndBlanks(f.levels(i + 1)), i);
    if (!fresh) return std::make_pair(at->second, i);
  }
  return std::nullopt;
}

BlankApartPair LabelsApartByBlanks(const LevelIndex& f) {
  const std::optional<std::pair<long, long>> at = LevelsApartByBlanks(f);
  if (!at) return std::nullopt;
  return std::make_pair(f.levels(at->first + 1), f.levels(at->second + 1));
}

BlankApartPair LabelsApartByBlanks(const Array<std::string>& labels) {
  if (labels.Rank() != 1 || labels.LBound() > 1 || labels.UBound() < 1) return std::nullopt;
  return LabelsApartByBlanks(IndexLevels(labels));
}

BlankApartPair NeighboursApartByBlanks(const Array<std::string>& labels, long rows) {
  if (labels.Rank() != 1 || labels.LBound() > 1 || labels.UBound() < 1) return std::nullopt;
  const long n = std::min(rows, labels.UBound());
  const std::string* l = n >= 1 ? &labels(1) : nullptr;
  // Two neighbours without end blanks are equal or apart by more than blanks.
  bool blank = n >= 1 && EndBlank(l[0]);
  for (long i = 1; i < n; ++i) {
    const bool before = blank;
    blank = EndBlank(l[i]);
    if ((blank || before) && l[i] != l[i - 1] &&
        WithoutEndBlanks(l[i]) == WithoutEndBlanks(l[i - 1]))
      return std::make_pair(l[i - 1], l[i]);
  }
  return std::nullopt;
}

BlankApartPair RunsApartByBlanks(const std::string* labels, const std::vector<long>& run_first,
                                 long rows) {
  // Every row of a run holds its first row's label: one look at each run.
  const std::string* before = nullptr;
  bool blank_before = false;
  for (const long first : run_first) {
    if (first < 1 || first > rows) continue;
    const std::string& label = labels[first - 1];
    const bool blank = EndBlank(label);
    if (before && (blank || blank_before) && WithoutEndBlanks(*before) == WithoutEndBlanks(label))
      return std::make_pair(*before, label);
    before = &label;
    blank_before = blank;
  }
  return std::nullopt;
}

void WarnLevelsApartByBlanks(
    const std::vector<std::pair<std::string, const LevelIndex*>>& columns) {
  std::vector<std::pair<std::string, BlankApartPair>> found;
  for (const auto& [name, f] : columns)
    if (f) found.emplace_back(name, LabelsApartByBlanks(*f));
  WarnLabelsApartByBlanks(found);
}

void WarnLabelsApartByBlanks(const std::vector<std::pair<std::string, BlankApartPair>>& columns) {
  std::string found;
  for (const auto& [name, pair] : columns) {
    if (name.empty() || !pair) continue;
    found += (found.empty() ? "" : ", ") + name + " holds " + ShownName(pair->first) + " and " +
             ShownName(pair->second);
  }
  WarnBlankApart(found);
}

void WarnBlankApart(const std::string& clauses, const char* compared) {
  if (clauses.empty()) return;
  const std::string text = clauses +
                           ": labels that differ only in surrounding blanks are different "
                           "levels (labels are compared " +
                           compared + ")";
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
