// The coded level of a factor setting, shared by the factorial analysis and
// plots: +1 for the high setting text (tested first), -1 for the low one, 0
// for anything else (a centre point or an unknown text). Exact,
// case-sensitive comparison.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex {

inline int CodedLevel(const std::string& setting, const std::string& low, const std::string& high) {
  if (setting == high) return 1;
  if (setting == low) return -1;
  return 0;
}

// Settings that are a level of their column but for blanks at either end
// (coded as neither level), looked for among the settings coded 0 as a pass
// over each column meets them; the first of each column is named in the
// warning of labels apart by blanks. A level text's own blanks are removed
// once, and only where a setting could match it.
class SettingsApartByBlanks {
 public:
  // Starts column j (from 1), whose levels are low and high.
  void Column(long j, const std::string& low, const std::string& high);
  // A setting of the column that codes 0.
  void Neither(const std::string& setting) {
    if (named_) return;
    // A setting without end blanks is its own bare form: it can only be the
    // bare form of a level text that has blanks and shares its end bytes.
    const char* t = setting.data();
    const size_t size = setting.size();
    if (size != 0 && InkedByte(t[0]) && InkedByte(t[size - 1]) && !high_.Could(t[0], t[size - 1]) &&
        !low_.Could(t[0], t[size - 1]))
      return;
    Look(setting);
  }
  // Says what was found, in one warning.
  void Say() const;
  // Whether the column's setting apart by blanks is found (the rest of it
  // need not be looked at).
  bool Named() const { return named_; }
  // Whether neither level text of the column has a blank at an end.
  bool PlainLevels() const { return low_.plain && high_.plain; }

 private:
  struct Level {
    const std::string* text = nullptr;
    bool plain = true;  // no blank at either end
    // The first and last bytes of the bare form where that end of the text
    // loses nothing (a printable ASCII character), else -1.
    int front = -1, back = -1;
    std::optional<std::string_view> bare;  // formed when first needed

    void Set(const std::string& t);
    // Whether a setting without end blanks, of these end bytes, could be the
    // bare form.
    bool Could(char first, char last) const {
      return !plain && (front < 0 || front == static_cast<unsigned char>(first)) &&
             (back < 0 || back == static_cast<unsigned char>(last));
    }
    bool Is(std::string_view bare_setting);
  };

  void Look(const std::string& setting);

  long column_ = 0;
  bool named_ = false;
  Level low_, high_;
  std::string clauses_;
};

// Looks at every setting of dx (rows 1..n, columns 1..k) against FLow(j)
// and FHigh(j) as SettingsApartByBlanks does, and says what it found.
void WarnSettingsApartByBlanks(const Array<std::string>& dx, const Array<std::string>& FLow,
                               const Array<std::string>& FHigh);

// The coded table of the settings dx (rows 1..n, columns 1..k) against
// FLow(1..k) and FHigh(1..k): row-major, n x k. Says which settings differ
// from a level only in surrounding blanks, as WarnSettingsApartByBlanks.
std::vector<int8_t> CodeSettings(const Array<std::string>& dx, const Array<std::string>& FLow,
                                 const Array<std::string>& FHigh);

}  // namespace kovex
