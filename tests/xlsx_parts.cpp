/*
 * Checks that the XML parts of a saved workbook are well formed and reads saved cell contents back
 * out of them. WorkbookParts unzips a file into a map from part name to text; XmlFault first
 * checks the characters with CharFault, then walks the tags with a stack of open element names and
 * checks references with ReferenceFault; IllFormedPart runs it over every part. ReadBack finds a
 * cell's comment, list validation, formula or value by string search with Element and Contents. It
 * then resolves line ends and references (CharacterData) and _xHHHH_ escapes (FormatText),
 * following a shared-string index into xl/sharedStrings.xml.
 */
#include "tests/xlsx_parts.h"

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/zip_parts.h"

namespace kovex::testing {

namespace {

// The Char production of XML 1.0: tab, line feed, carriage return and the ranges that leave out
// the surrogates, FFFE and FFFF.
bool XmlChar(unsigned long c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The characters: UTF-8 that XML allows.
std::string CharFault(const std::string& x) {
  for (size_t i = 0; i < x.size();) {
    const auto b = static_cast<unsigned char>(x[i]);
    // The lead byte gives the length: below 0x80 one byte, 0xC0 to 0xDF two, 0xE0 to 0xEF three,
    // 0xF0 and up four; a continuation byte (0x80 to 0xBF) gets 0 and fails below.
    const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    unsigned long c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    // A sequence cut off by the end of the text fails here.
    bool ok = n != 0 && i + n <= x.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const auto t = static_cast<unsigned char>(x[i + k]);
      ok = (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    // The smallest code point each length may carry, so overlong forms are refused: C0 80 decodes
    // to 0, which is below 0x80.
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < least[n] || (c >= 0xD800 && c <= 0xDFFF))
      return "no UTF-8 at byte " + std::to_string(i);
    // The character is reported as a decimal code point.
    if (!XmlChar(c)) return "character " + std::to_string(c) + " at byte " + std::to_string(i);
    i += n;
  }
  return "";
}

// The references of a text or an attribute value.
std::string ReferenceFault(const std::string& s) {
  // Each & opens a reference that runs to the next ';'.
  for (size_t at = s.find('&'); at != std::string::npos; at = s.find('&', at + 1)) {
    const size_t end = s.find(';', at);
    if (end == std::string::npos) return "an unterminated reference";
    const std::string name = s.substr(at + 1, end - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") continue;
    // "#x" means hexadecimal digits; any other name must start with '#' and have decimal digits.
    const bool hex = name.rfind("#x", 0) == 0;
    const std::string digits = name.substr(hex ? 2 : 1);
    // At most eight digits, so std::stoul cannot overflow: eight hex digits are at most FFFFFFFF.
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

// The first fault found, with its byte offset where there is one, or an empty text for a
// well-formed document.
std::string XmlFault(const std::string& x) {
  if (std::string f = CharFault(x); !f.empty()) return f;
  std::vector<std::string> open;
  // Set once the first element starts, so a later top-level element is caught as a second root.
  bool root = false;
  size_t i = 0;
  const auto skip = [&] {
    while (i < x.size() && Blank(x[i]))
      ++i;
  };
  const auto name = [&] {
    const size_t start = i;
    // A name ends at a blank or at any character that has a role in markup.
    while (i < x.size() && !Blank(x[i]) && std::string("<>/=\"'&").find(x[i]) == std::string::npos)
      ++i;
    return x.substr(start, i - start);
  };
  const auto where = [&] { return " at byte " + std::to_string(i); };
  while (i < x.size()) {
    if (x[i] != '<') {
      const size_t end = std::min(x.find('<', i), x.size());
      const std::string text = x.substr(i, end - i);
      // Outside the root element only blanks are allowed.
      if (open.empty() && text.find_first_not_of(" \t\n\r") != std::string::npos)
        return "text outside the root element" + where();
      if (text.find("]]>") != std::string::npos) return "]]> in a text" + where();
      if (std::string f = ReferenceFault(text); !f.empty()) return f + where();
      i = end;
      continue;
    }
    // Declarations, processing instructions, comments and CDATA sections.
    bool skipped = false;
    // Each construct is skipped up to its closing mark; its contents are not checked.
    for (const auto& [opens, closes] :
         {std::pair<std::string, std::string>{"<?", "?>"}, {"<!--", "-->"}, {"<![CDATA[", "]]>"}})
      if (!skipped && x.compare(i, opens.size(), opens) == 0) {
        const size_t end = x.find(closes, i);
        if (end == std::string::npos) return "an unclosed " + opens + where();
        i = end + closes.size();
        skipped = true;
      }
    if (skipped) continue;
    // Any other <! construct, such as a document type declaration, is refused.
    if (x.compare(i, 2, "<!") == 0) return "a document type declaration" + where();
    if (++i >= x.size()) return "< at the end";
    if (x[i] == '/') {  // an end tag
      ++i;
      const std::string n = name();
      skip();
      if (i >= x.size() || x[i] != '>') return "an end tag without >" + where();
      // An end tag must close the innermost open element.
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
      // Where skip() does not move, the next attribute starts right after the previous value's
      // quote with no blank between them.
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
      // The value ends at the next quote of the same kind that opened it.
      const size_t end = x.find(x[i], i + 1);
      if (end == std::string::npos) return "an unclosed attribute value" + where();
      const std::string value = x.substr(i + 1, end - i - 1);
      if (value.find('<') != std::string::npos) return "< in an attribute value" + where();
      if (std::string f = ReferenceFault(value); !f.empty()) return f + where();
      // An attribute name may appear only once in a tag.
      if (!attributes.insert(a).second) return "the attribute " + a + " twice" + where();
      i = end + 1;
    }
  }
  if (!open.empty()) return "the element <" + open.back() + "> is not closed";
  if (!root) return "no root element";
  return "";
}

// An empty map where the zip cannot be read.
std::map<std::string, std::string> WorkbookParts(const std::string& path) {
  std::vector<ZipPart> read;
  std::map<std::string, std::string> parts;
  if (ReadZipParts(path, read))
    for (ZipPart& part : read)
      parts[part.name] = std::move(part.data);
  return parts;
}

namespace {

std::string Utf8(unsigned long c) {
  const auto byte = [](unsigned long b) { return static_cast<char>(b); };
  const auto tail = [&](int shift) { return byte(0x80 | ((c >> shift) & 0x3F)); };
  // For example 0xE9 gives C3 A9: 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
  if (c < 0x80) return {byte(c)};
  if (c < 0x800) return {byte(0xC0 | c >> 6), tail(0)};
  if (c < 0x10000) return {byte(0xE0 | c >> 12), tail(6), tail(0)};
  return {byte(0xF0 | c >> 18), tail(12), tail(6), tail(0)};
}

// Character data as an XML reader hands it on: a carriage return (alone or
// before a line feed) read as a line end, then the references resolved.
std::string CharacterData(const std::string& raw) {
  std::string lines;
  for (size_t i = 0; i < raw.size(); ++i) {
    // A carriage return followed by a line feed becomes one line feed; a lone one becomes a line
    // feed as well.
    if (raw[i] != '\r') {
      lines += raw[i];
    } else {
      lines += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    }
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // An & with no ';' after it is copied unchanged.
    const size_t end = lines[i] == '&' ? lines.find(';', i) : std::string::npos;
    if (end == std::string::npos) {
      out += lines[i];
      continue;
    }
    const std::string name = lines.substr(i + 1, end - i - 1);
    static const std::map<std::string, char> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    if (auto it = named.find(name); it != named.end())
      out += it->second;
    else if (name.rfind("#x", 0) == 0)
      out += Utf8(std::stoul(name.substr(2), nullptr, 16));
    else
      out += Utf8(std::stoul(name.substr(1)));
    // Resumes after the ';' of the reference.
    i = end;
  }
  return out;
}

// A text of the file format with its _xHHHH_ escapes read.
std::string FormatText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape is "_x", four hex digits and '_', seven characters in all; "_x000D_" becomes a
    // carriage return.
    if (s.compare(i, 2, "_x") == 0 && i + 7 <= s.size() && s[i + 6] == '_' &&
        s.substr(i + 2, 4).find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
      out += Utf8(std::stoul(s.substr(i + 2, 4), nullptr, 16));
      // Together with the loop's ++i this steps over all seven characters.
      i += 6;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The contents of every element <tag> (with or without attributes) in
// xml[from, to), joined.
std::string Contents(const std::string& xml, const std::string& tag, size_t from, size_t to) {
  std::string joined;
  // The search for "<tag" also matches longer names that begin with tag, so the character after it
  // must be '>' or a space.
  for (size_t at = xml.find("<" + tag, from); at < to; at = xml.find("<" + tag, at + 1)) {
    const char next = xml[at + tag.size() + 1];
    if (next != '>' && next != ' ') continue;
    const size_t open = xml.find('>', at);
    // A self-closing element has no contents and adds nothing.
    if (xml[open - 1] == '/') continue;
    const size_t close = xml.find("</" + tag + ">", open);
    joined += xml.substr(open + 1, close - open - 1);
  }
  return joined;
}

// The element <tag ... key="value"...> ... </tag> as [start, end); npos when
// there is none.
std::pair<size_t, size_t> Element(const std::string& xml, const std::string& tag,
                                  const std::string& key, const std::string& value) {
  // The leading space makes key match a whole attribute name, not the end of a longer one.
  const std::string mark = " " + key + "=\"" + value + "\"";
  for (size_t at = xml.find("<" + tag + " "); at != std::string::npos;
       at = xml.find("<" + tag + " ", at + 1)) {
    const size_t open = xml.find('>', at);
    const size_t has = xml.find(mark, at);
    // The attribute counts only when it falls inside this tag, before its '>'.
    if (has > open) continue;
    // For a self-closing element the range ends at its '>'.
    if (xml[open - 1] == '/') return {at, open};
    return {at, xml.find("</" + tag + ">", open)};
  }
  return {std::string::npos, std::string::npos};
}

const std::string& Part(const std::map<std::string, std::string>& parts, const std::string& name) {
  // A static empty text, so the returned reference stays valid for a missing part.
  static const std::string none;
  auto it = parts.find(name);
  return it == parts.end() ? none : it->second;
}

}  // namespace

std::string ReadBack(const std::map<std::string, std::string>& parts, Saved what,
                     const std::string& cell) {
  if (what == Saved::Comment) {
    const std::string& xml = Part(parts, "xl/comments1.xml");
    const auto [at, end] = Element(xml, "comment", "ref", cell);
    // The comment's text is the joined <t> runs inside the comment element for that cell.
    return at == std::string::npos ? "" : FormatText(CharacterData(Contents(xml, "t", at, end)));
  }
  const std::string& sheet = Part(parts, "xl/worksheets/sheet1.xml");
  if (what == Saved::List) {
    const auto [at, end] = Element(sheet, "dataValidation", "sqref", cell);
    // The list is the formula1 of the data validation whose sqref is exactly this cell.
    return at == std::string::npos ? "" : CharacterData(Contents(sheet, "formula1", at, end));
  }
  const auto [at, end] = Element(sheet, "c", "r", cell);
  if (at == std::string::npos) return "";
  if (what == Saved::Formula) return CharacterData(Contents(sheet, "f", at, end));
  const std::string v = CharacterData(Contents(sheet, "v", at, end));
  // No t="s" before the end of the cell's tag: the value is inline and is read as text.
  if (sheet.find(" t=\"s\"", at) > sheet.find('>', at)) return FormatText(v);
  // A shared string: the v-th item of the table.
  const std::string& table = Part(parts, "xl/sharedStrings.xml");
  size_t item = table.find("<si>");
  // The value is a 0-based index into the table: 0 keeps the first <si>, 2 steps to the third.
  for (long k = v.empty() ? -1 : std::stol(v); k > 0 && item != std::string::npos; --k)
    item = table.find("<si>", item + 1);
  if (item == std::string::npos) return "";
  // An item's text is all its <t> runs joined, so rich-text runs read as one text.
  return FormatText(CharacterData(Contents(table, "t", item, table.find("</si>", item))));
}

std::string IllFormedPart(const std::string& path) {
  const auto parts = WorkbookParts(path);
  // An empty map is taken to mean the file is not a zip file.
  if (parts.empty()) return path + ": no parts (not a zip file)";
  for (const auto& [name, xml] : parts)
    if (std::string f = XmlFault(xml); !f.empty()) return name + ": " + f;
  return "";
}

}  // namespace kovex::testing
