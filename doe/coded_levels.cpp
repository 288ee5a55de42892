/*
 * Codes factor settings against each column's low and high texts and, in the same pass, looks
 * among the settings coded 0 for one that matches a level once the blanks at its ends are removed.
 * Column must be called before that column's settings are passed in. Neither filters cheaply by
 * end bytes before Look strips blanks, and Say issues the clauses of all columns as one warning.
 */
#include "doe/coded_levels.h"

#include "foundation/level_index.h"
#include "foundation/shown_text.h"

namespace kovex {

void SettingsApartByBlanks::Level::Set(const std::string& t) {
  // Only a pointer is kept, so the level text must outlive its use for the column.
  text = &t;
  plain = !HasEndBlank(t);
  // An end in a printable ASCII character loses nothing: the bare form lies
  // at that end of the text.
  front = !t.empty() && InkedByte(t.front()) ? static_cast<unsigned char>(t.front()) : -1;
  back = !t.empty() && InkedByte(t.back()) ? static_cast<unsigned char>(t.back()) : -1;
  // The bare form is rebuilt lazily by Is for each new column.
  bare.reset();
}

bool SettingsApartByBlanks::Level::Is(std::string_view bare_setting) {
  if (plain) return bare_setting == *text;
  const std::string& t = *text;
  // Cheap rejections come first: a bare form is never longer than its text, and a printable end
  // byte means the bare form is a prefix or suffix of the text.
  if (bare_setting.size() > t.size()) return false;
  if (front >= 0 && t.compare(0, bare_setting.size(), bare_setting) != 0) return false;
  if (back >= 0 && t.compare(t.size() - bare_setting.size(), bare_setting.size(), bare_setting) != 0)
    return false;
  if (!bare) bare = WithoutEndBlanks(t);
  return *bare == bare_setting;
}

void SettingsApartByBlanks::Column(long j, const std::string& low, const std::string& high) {
  // clauses_ is not cleared here, so clauses accumulate over all columns until Say.
  column_ = j;
  named_ = false;
  low_.Set(low);
  high_.Set(high);
}

void SettingsApartByBlanks::Look(const std::string& setting) {
  const std::string_view bare = WithoutEndBlanks(setting);
  // High is tried before low, in the same order as CodedLevel.
  const Level* level = high_.Is(bare) ? &high_ : low_.Is(bare) ? &low_ : nullptr;
  if (!level) return;
  clauses_ += (clauses_.empty() ? "dx column " : ", dx column ") + std::to_string(column_) +
              " holds " + ShownName(setting) + " and " + (level == &high_ ? "FHigh(" : "FLow(") +
              std::to_string(column_) + ") " + ShownName(*level->text);
  named_ = true;
}

void SettingsApartByBlanks::Say() const {
  WarnBlankApart(clauses_);
}

void WarnSettingsApartByBlanks(const Array<std::string>& dx, const Array<std::string>& FLow,
                               const Array<std::string>& FHigh) {
  const long n = dx.Extent(1);
  const long k = dx.Extent(2);
  SettingsApartByBlanks apart;
  for (long j = 1; j <= k; ++j) {
    const std::string& lo = FLow(j);
    const std::string& hi = FHigh(j);
    apart.Column(j, lo, hi);
    for (long i = 1; i <= n; ++i) {
      const std::string& s = dx(i, j);
      if (CodedLevel(s, lo, hi) == 0) apart.Neither(s);
    }
  }
  apart.Say();
}

std::vector<int8_t> CodeSettings(const Array<std::string>& dx, const Array<std::string>& FLow,
                                 const Array<std::string>& FHigh) {
  const long n = dx.Extent(1);
  const long k = dx.Extent(2);
  std::vector<int8_t> coded(static_cast<size_t>(n) * static_cast<size_t>(k));
  SettingsApartByBlanks apart;
  for (long j = 1; j <= k; ++j) {
    const std::string& lo = FLow(j);
    const std::string& hi = FHigh(j);
    apart.Column(j, lo, hi);
    for (long i = 1; i <= n; ++i) {
      const std::string& s = dx(i, j);
      const int level = CodedLevel(s, lo, hi);
      // Row-major: with k = 3, row 2 column 3 lands at (2-1)*3 + (3-1) = 5.
      coded[static_cast<size_t>(i - 1) * static_cast<size_t>(k) + static_cast<size_t>(j - 1)] =
          static_cast<int8_t>(level);
      if (level == 0) apart.Neither(s);
    }
  }
  apart.Say();
  return coded;
}

}  // namespace kovex
