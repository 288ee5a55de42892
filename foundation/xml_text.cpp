/*
 * Checks, escapes and restores texts for a workbook's XML parts. Decode reads one UTF-8 character
 * and rejects malformed bytes. ScanXmlText uses it to report a NUL, bytes that are not UTF-8, and
 * the first character XML cannot hold. EscapeXmlText and EscapeCarriageReturns replace escapes
 * with placeholders that start with 0xFE or 0xFF. ExpandPlaceholders, run over the saved parts,
 * later writes those placeholders out as _xHHHH_ or &#13;.
 */
#include "foundation/xml_text.h"

#include <cctype>
#include <cstdio>

namespace kovex {

namespace {

// The character at s[i] and its length in bytes; length 0 where the bytes
// there are no well-formed UTF-8 (overlong, a surrogate, past U+10FFFF, cut).
char32_t Decode(const std::string& s, size_t i, size_t& length) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = b(0);
  length = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  size_t n;
  char32_t c, min;
  // Lead bytes 0xC0 and 0xC1 are refused here because they could only start overlong two-byte
  // forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, c = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, c = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, c = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut short by the end of s is malformed; this check comes before any continuation
  // byte is read.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(k) & 0x3F);
  }
  // Example: E0 80 80 decodes to 0, which is below min 0x800, so it is refused as overlong.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  length = n;
  return c;
}

bool Unsafe(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

// A literal _xHHHH_ at s[i].
bool EscapeLike(const std::string& s, size_t i) {
  // At least 7 bytes must remain, so a short "_x41_" does not match.
  if (s.compare(i, 2, "_x") != 0 || i + 7 > s.size() || s[i + 6] != '_') return false;
  for (size_t k = i + 2; k < i + 6; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
  return true;
}

std::string Hex4(char32_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
  return buf;
}

// The placeholders (xml_text.h): bytes no UTF-8 text holds.
constexpr char kEscape = '\xFE', kReference13 = '\xFF';

// _xHHHH_ of c (at most U+FFFF) as its placeholder.
std::string Placeholder(char32_t c) {
  // Three continuation bytes carry 6 bits each, which covers 16 bits. Example: c = 0x0D gives FE
  // 80 80 8D.
  std::string p(1, kEscape);
  for (int shift : {12, 6, 0})
    p += static_cast<char>(0x80 | ((c >> shift) & 0x3F));
  return p;
}

}  // namespace

XmlTextScan ScanXmlText(const std::string& s) {
  XmlTextScan scan;
  for (size_t i = 0, n; i < s.size(); i += n) {
    const char32_t c = Decode(s, i, n);
    // A malformed byte is stepped over on its own, so the scan goes on past it.
    if (n == 0) {
      scan.utf8 = false;
      n = 1;
    } else if (c == 0) {
      scan.nul = true;
    } else if (scan.unsafe == 0 && Unsafe(c)) {
      scan.unsafe = c;
    }
  }
  return scan;
}

std::string EscapeXmlText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0, n; i < s.size(); i += n) {
    const char32_t c = Decode(s, i, n);
    if (n == 0) {  // not UTF-8: the caller refuses such a text
      out += s[i];
      n = 1;
      continue;
    }
    // Only the underscore is replaced; the rest of the literal is copied as it is. So "_x0041_"
    // reads back as _x005F_x0041_.
    if (c == '_' && EscapeLike(s, i))
      out += Placeholder('_');
    else if (Unsafe(c) || c == '\r')
      out += Placeholder(c);
    else
      out.append(s, i, n);
  }
  return out;
}

std::string EscapeCarriageReturns(const std::string& s) {
  std::string out = s;
  for (char& ch : out)
    if (ch == '\r') ch = kReference13;
  return out;
}

bool HasPlaceholders(const std::string& s) {
  return s.find_first_of(std::string{kEscape, kReference13}) != std::string::npos;
}

std::string ExpandPlaceholders(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == kReference13) {
      out += "&#13;";
    } else if (s[i] == kEscape && i + 3 < s.size()) {
      const auto bits = [&](size_t k) { return static_cast<unsigned char>(s[i + k]) & 0x3Fu; };
      // Reverses Placeholder: FE 81 9F after 80 gives 0x005F and so _x005F_.
      out += "_x" + Hex4(bits(1) << 12 | bits(2) << 6 | bits(3)) + "_";
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string CodePointName(char32_t c) {
  return "U+" + Hex4(c);
}

}  // namespace kovex
