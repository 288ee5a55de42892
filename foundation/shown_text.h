// Texts from outside shown in a message: whole, in double quotes, with what
// does not print escaped, and a long one cut.
#pragma once

#include <string>

namespace kovex {

// A name as it may be shown in an error text: in double quotes, so that a
// blank at either end shows, with every character that does not print
// (controls, format characters and invisible spaces, NUL among them)
// written as \uXXXX, a byte that is no part of a UTF-8 character as U+FFFD,
// and a quote or backslash of the name behind a backslash.
std::string ShownName(const std::string& name);
// A value given by the caller, shown as ShownName shows a name; a long one
// cut after 60 bytes, with its length.
std::string ShownValue(const std::string& text);
// A number shown beside another it differs from: as NumToText writes it
// (15 significant digits), or where 15 would show the two alike with the
// fewest more (16 or 17) that give it back (1 and the double just below
// it: "1" and "0.9999999999999999").
std::string ShownApart(double x, double other);

}  // namespace kovex
