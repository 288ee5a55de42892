// The parts of a saved workbook, and a check that each is well-formed XML
// (kept apart from the writer's own escaping, which it checks).
#pragma once

#include <map>
#include <string>

namespace kovex::testing {

// What keeps an XML text from being well-formed, in words ("" when it is):
// UTF-8 of characters XML allows, one root element, tags closed in order,
// attributes quoted and unique, references to the five entities or to a
// character XML allows.
std::string XmlFault(const std::string& xml);

// Every part of the workbook at path, by name (read in process); empty
// when it is no zip file.
std::map<std::string, std::string> WorkbookParts(const std::string& path);

// "name: fault" of the first part of the workbook at path that is not
// well-formed; "" when every part is.
std::string IllFormedPart(const std::string& path);

// What a reader of the saved workbook (its parts) gets for cell: its text
// (a shared string, or a formula's text result), its formula (without "="),
// its comment or its list (as the list's formula, quoted). The XML is read
// as an XML reader reads it (line ends as line feeds, references resolved),
// and the format's _xHHHH_ escapes are read in texts and comments. "" when
// the cell has none.
enum class Saved { Text, Formula, Comment, List };
std::string ReadBack(const std::map<std::string, std::string>& parts, Saved what,
                     const std::string& cell);

}  // namespace kovex::testing
