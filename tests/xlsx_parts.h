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

}  // namespace kovex::testing
