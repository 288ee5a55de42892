#include "tests/xlsx_parts.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace kovex::testing {

namespace {

bool XmlChar(unsigned long c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The characters: UTF-8 that XML allows.
std::string CharFault(const std::string& x) {
  for (size_t i = 0; i < x.size();) {
    const auto b = static_cast<unsigned char>(x[i]);
    const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    unsigned long c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    bool ok = n != 0 && i + n <= x.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const auto t = static_cast<unsigned char>(x[i + k]);
      ok = (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < least[n] || (c >= 0xD800 && c <= 0xDFFF))
      return "no UTF-8 at byte " + std::to_string(i);
    if (!XmlChar(c)) return "character " + std::to_string(c) + " at byte " + std::to_string(i);
    i += n;
  }
  return "";
}

// The references of a text or an attribute value.
std::string ReferenceFault(const std::string& s) {
  for (size_t at = s.find('&'); at != std::string::npos; at = s.find('&', at + 1)) {
    const size_t end = s.find(';', at);
    if (end == std::string::npos) return "an unterminated reference";
    const std::string name = s.substr(at + 1, end - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") continue;
    const bool hex = name.rfind("#x", 0) == 0;
    const std::string digits = name.substr(hex ? 2 : 1);
    if (name.empty() || name[0] != '#' || digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
            std::string::npos)
      return "the reference &" + name + ";";
    if (!XmlChar(std::stoul(digits, nullptr, hex ? 16 : 10)))
      return "a reference to a character XML does not allow: &" + name + ";";
  }
  return "";
}

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string XmlFault(const std::string& x) {
  if (std::string f = CharFault(x); !f.empty()) return f;
  std::vector<std::string> open;
  bool root = false;
  size_t i = 0;
  const auto skip = [&] {
    while (i < x.size() && Blank(x[i]))
      ++i;
  };
  const auto name = [&] {
    const size_t start = i;
    while (i < x.size() && !Blank(x[i]) && std::string("<>/=\"'&").find(x[i]) == std::string::npos)
      ++i;
    return x.substr(start, i - start);
  };
  const auto where = [&] { return " at byte " + std::to_string(i); };
  while (i < x.size()) {
    if (x[i] != '<') {
      const size_t end = std::min(x.find('<', i), x.size());
      const std::string text = x.substr(i, end - i);
      if (open.empty() && text.find_first_not_of(" \t\n\r") != std::string::npos)
        return "text outside the root element" + where();
      if (text.find("]]>") != std::string::npos) return "]]> in a text" + where();
      if (std::string f = ReferenceFault(text); !f.empty()) return f + where();
      i = end;
      continue;
    }
    // Declarations, processing instructions, comments and CDATA sections.
    bool skipped = false;
    for (const auto& [opens, closes] :
         {std::pair<std::string, std::string>{"<?", "?>"}, {"<!--", "-->"}, {"<![CDATA[", "]]>"}})
      if (!skipped && x.compare(i, opens.size(), opens) == 0) {
        const size_t end = x.find(closes, i);
        if (end == std::string::npos) return "an unclosed " + opens + where();
        i = end + closes.size();
        skipped = true;
      }
    if (skipped) continue;
    if (x.compare(i, 2, "<!") == 0) return "a document type declaration" + where();
    if (++i >= x.size()) return "< at the end";
    if (x[i] == '/') {  // an end tag
      ++i;
      const std::string n = name();
      skip();
      if (i >= x.size() || x[i] != '>') return "an end tag without >" + where();
      if (open.empty() || open.back() != n)
        return "the end tag </" + n + "> out of order" + where();
      open.pop_back();
      ++i;
      continue;
    }
    const std::string n = name();
    if (n.empty()) return "a tag without a name" + where();
    if (open.empty() && root) return "a second root element" + where();
    root = true;
    std::set<std::string> attributes;
    for (;;) {
      const size_t before = i;
      skip();
      if (i >= x.size()) return "an unclosed tag <" + n;
      if (x.compare(i, 2, "/>") == 0) {
        i += 2;
        break;
      }
      if (x[i] == '>') {
        open.push_back(n);
        ++i;
        break;
      }
      if (i == before) return "attributes without a blank between them" + where();
      const std::string a = name();
      skip();
      if (a.empty() || i >= x.size() || x[i] != '=') return "an attribute without =" + where();
      ++i;
      skip();
      if (i >= x.size() || (x[i] != '"' && x[i] != '\'')) return "an unquoted attribute" + where();
      const size_t end = x.find(x[i], i + 1);
      if (end == std::string::npos) return "an unclosed attribute value" + where();
      const std::string value = x.substr(i + 1, end - i - 1);
      if (value.find('<') != std::string::npos) return "< in an attribute value" + where();
      if (std::string f = ReferenceFault(value); !f.empty()) return f + where();
      if (!attributes.insert(a).second) return "the attribute " + a + " twice" + where();
      i = end + 1;
    }
  }
  if (!open.empty()) return "the element <" + open.back() + "> is not closed";
  if (!root) return "no root element";
  return "";
}

// The zip file's central directory lists every part: its name, method
// (stored or deflated), sizes and the offset of its local header.
std::map<std::string, std::string> WorkbookParts(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string z((std::istreambuf_iterator<char>(in)), {});
  const auto u16 = [&](size_t at) -> uint32_t {
    return at + 2 <= z.size() ? static_cast<uint8_t>(z[at]) | static_cast<uint8_t>(z[at + 1]) << 8
                              : 0;
  };
  const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  std::map<std::string, std::string> parts;
  const size_t end = z.size() < 22 ? std::string::npos : z.rfind("PK\x05\x06", z.size() - 22);
  if (end == std::string::npos) return parts;
  size_t at = u32(end + 16);
  for (uint32_t n = u16(end + 10); n > 0; --n) {
    if (u32(at) != 0x02014b50) return {};
    const uint32_t method = u16(at + 10), packed = u32(at + 20), size = u32(at + 24),
                   local = u32(at + 42);
    const std::string name = z.substr(std::min<size_t>(at + 46, z.size()), u16(at + 28));
    at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    const size_t data = local + 30 + u16(local + 26) + u16(local + 28);
    if (u32(local) != 0x04034b50 || data + packed > z.size()) return {};
    std::string& part = parts[name];
    if (method == 0) {
      part = z.substr(data, packed);
      continue;
    }
    part.resize(size);
    z_stream s{};
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.data() + data));
    s.avail_in = packed;
    s.next_out = reinterpret_cast<Bytef*>(part.data());
    s.avail_out = size;
    const bool inflated = method == 8 && inflateInit2(&s, -MAX_WBITS) == Z_OK &&
                          inflate(&s, Z_FINISH) == Z_STREAM_END && s.total_out == size;
    inflateEnd(&s);
    if (!inflated) return {};
  }
  return parts;
}

std::string IllFormedPart(const std::string& path) {
  const auto parts = WorkbookParts(path);
  if (parts.empty()) return path + ": no parts (not a zip file)";
  for (const auto& [name, xml] : parts)
    if (std::string f = XmlFault(xml); !f.empty()) return name + ": " + f;
  return "";
}

}  // namespace kovex::testing
