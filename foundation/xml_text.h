// Texts as the XML parts of a workbook carry them. XML holds no NUL, none
// of the control characters U+0001 to U+001F but tab, line feed and carriage
// return, nor U+FFFE and U+FFFF, and a part is UTF-8 throughout. In a text
// (a cell's text, a comment, a formula's result) the file format writes
// such a character as _xHHHH_, and the underscore that starts a literal
// _xHHHH_ as _x005F_, so that the text reads back as it was written.
#pragma once

#include <string>

namespace kovex {

struct XmlTextScan {
  bool nul = false;     // holds a NUL
  bool utf8 = true;     // well-formed UTF-8 (no surrogate, nothing past U+10FFFF)
  char32_t unsafe = 0;  // the first character XML cannot hold other than NUL
  bool Saveable() const { return !nul && utf8; }
};
XmlTextScan ScanXmlText(const std::string& s);

// The workbook writer counts a text's characters against the format's
// limits and escapes &, < and > itself. So that it counts a text as it will
// read back, an escape the file carries as several characters goes to the
// writer as a placeholder it counts as one character and passes on as it
// is: bytes that no UTF-8 text holds (0xFE and three continuation bytes with
// the 16 bits of HHHH for _xHHHH_; 0xFF for the reference &#13;).
// ExpandPlaceholders writes them out in the saved parts.

// s (well-formed UTF-8 without NUL) for the writer, in the format's escapes:
// every character XML cannot hold, and a carriage return (which an XML
// reader would read as a line feed), as _xHHHH_, the underscore of a
// literal _xHHHH_ as _x005F_.
std::string EscapeXmlText(const std::string& s);

// s for the writer where the format takes no _xHHHH_ (a formula, a list):
// a carriage return as the reference &#13;, everything else as it is.
std::string EscapeCarriageReturns(const std::string& s);

// Whether s holds a placeholder, and s with every placeholder written out.
bool HasPlaceholders(const std::string& s);
std::string ExpandPlaceholders(const std::string& s);

// "U+0001": a character as the messages name it.
std::string CodePointName(char32_t c);

}  // namespace kovex
