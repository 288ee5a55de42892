// Option texts: the texts a method recognises in a parameter, and the
// warning of a method that falls back on another one. The method itself
// says where it fell back, so every caller learns it (MethodWarnings()); the
// reference's declarations and the command's hints use the same words.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace kovex {

// How a text is compared with the texts a parameter recognises.
enum class TextMatch {
  Exact,          // character for character
  Trimmed,        // after removing leading and trailing blanks
  NoCase,         // ignoring case
  TrimmedNoCase,  // both
};
const char* MatchWords(TextMatch m);
// A text in double quotes as the reference and the fallback warnings show
// it; a long one cut after 60 characters, with its length.
std::string Quoted(const std::string& text);

// The texts of one option parameter and the other forms it takes.
struct OptionTexts {
  std::vector<std::string> texts;
  TextMatch match = TextMatch::Exact;
  bool or_empty = false;   // blanks alone mean "not given"
  bool or_number = false;  // a number is taken too
  std::string joined{};    // several texts joined by this separator ("" : no)
};

// Whether the text is one the option recognises.
bool Recognised(const OptionTexts& o, const std::string& text);
// `where "text" is not one of "A", "B" (compared exactly)`: where names the
// parameter (or its element, "FType(3)").
std::string NotOneOf(const OptionTexts& o, const std::string& where, const std::string& text);

// Where text is not recognised: warns `where "text" is not one of ...; does`
// (blank: what the method does with blanks alone, where that differs) and
// returns true, the method falling back.
bool FellBack(const OptionTexts& o, const std::string& where, const std::string& text,
              const std::string& does, const std::string& blank = "");

// A number text read untrimmed where it is given: blanks alone count as
// given and are no number. Where body fails with 13 without a hint of its
// own while one of the named texts (those this call reads) holds blanks
// alone, the failure names it and says that "" leaves it out.
struct NamedText {
  const char* name;
  const std::string& text;
};
// The number of a text given untrimmed: "" is none (the caller keeps its
// own meaning for it), blanks alone fail with 13 naming it, any other text is
// converted as TextToNumber converts it.
double GivenNumber(const char* name, const std::string& text);
void NamingBlankNumbers(std::initializer_list<NamedText> texts, const std::function<void()>& body);

}  // namespace kovex
