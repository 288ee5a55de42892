#include "foundation/shown_text.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/text.h"

namespace kovex {

namespace {

// Whether a character shows as itself: not a control (C0, DEL, C1), a
// format character (soft hyphen, zero-width and direction marks, the byte
// order mark, tags, ...), a line or paragraph separator, a space other
// than the plain blank, a variation selector or a noncharacter.
bool Printing(unsigned cp) {
  struct Range {
    unsigned from, to;
  };
  static constexpr Range kHidden[] = {
      {0x0000, 0x001F},   {0x007F, 0x00A0},   {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},
      {0x115F, 0x1160},   {0x1680, 0x1680},   {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x2000, 0x200F},
      {0x2028, 0x202F},   {0x205F, 0x206F},   {0x3000, 0x3000}, {0x3164, 0x3164}, {0xD800, 0xDFFF},
      {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0xFFFE, 0xFFFF},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
  };
  for (const Range& r : kHidden)
    if (cp >= r.from && cp <= r.to) return false;
  return (cp & 0xFFFEu) != 0xFFFEu && !(cp >= 0xFDD0 && cp <= 0xFDEF) && cp <= 0x10FFFF;
}

}  // namespace

std::string ShownValue(const std::string& text) {
  constexpr size_t kShown = 60;
  if (text.size() <= kShown) return ShownName(text);
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
    --cut;  // not inside a character
  return ShownName(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string ShownName(const std::string& name) {
  std::string s = "\"";
  auto escape = [&](unsigned u) {
    char esc[16];
    std::snprintf(esc, sizeof esc, "\\u%04x", u);
    s += esc;
  };
  const size_t n = name.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(name[i]);
    const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    unsigned cp = len == 4 ? b & 0x07u : len == 3 ? b & 0x0Fu : len == 2 ? b & 0x1Fu : b;
    bool whole = len != 0 && i + len <= n;
    for (size_t k = 1; whole && k < len; ++k) {
      const unsigned char c = static_cast<unsigned char>(name[i + k]);
      whole = (c & 0xC0u) == 0x80u;
      cp = cp << 6 | (c & 0x3Fu);
    }
    if (!whole) {           // a byte that is no part of a whole character
      s += "\xEF\xBF\xBD";  // U+FFFD
      ++i;
      continue;
    }
    if (cp == '"' || cp == '\\') {
      s += '\\';
      s += static_cast<char>(cp);
    } else if (!Printing(cp)) {
      if (cp > 0xFFFF) {  // as a surrogate pair, the way JSON writes it
        escape(0xD800 + ((cp - 0x10000) >> 10));
        escape(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        escape(cp);
      }
    } else {
      s.append(name, i, len);
    }
    i += len;
  }
  return s + "\"";
}

std::string ShownApart(double x, double other) {
  std::string shown = NumToText(x);
  if (x == other || shown != NumToText(other)) return shown;
  // The fewest digits beyond 15 that give x back.
  char text[32];
  for (int digits = 16; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*G", digits, x);
    if (std::strtod(text, nullptr) == x) break;
  }
  return text;
}

}  // namespace kovex
