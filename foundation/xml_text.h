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

// s (well-formed UTF-8 without NUL) in the format's escapes: every character
// XML cannot hold as _xHHHH_ (with controls false, U+FFFE and U+FFFF only:
// the workbook writer escapes the controls of a cell's text itself), the
// underscore of a literal _xHHHH_ as _x005F_, carriage returns as _x000D_
// (which an XML reader would otherwise read as line feeds).
std::string EscapeXmlText(const std::string& s, bool controls = true);

// "U+0001": a character as the messages name it.
std::string CodePointName(char32_t c);

}  // namespace kovex
