/*
 * Checks a text against the texts an option recognises and builds the words that name a rejected
 * one. Recognised normalises both sides by the option's TextMatch and, where a separator is set,
 * accepts pieces joined by it; NotOneOf lists every accepted form, and FellBack joins the two into
 * a warning. GivenNumber and NamingBlankNumbers make a number text of blanks alone fail with error
 * 13 naming its parameter.
 */
#include "foundation/option_text.h"

#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/text.h"

namespace kovex {

std::string Quoted(const std::string& text) {
  constexpr size_t kShown = 60;
  // A 61-character text shows its first 60 characters, then `..." (61 characters)`.
  if (text.size() <= kShown) return "\"" + text + "\"";
  return "\"" + text.substr(0, kShown) + "...\" (" + std::to_string(text.size()) + " characters)";
}

const char* MatchWords(TextMatch m) {
  switch (m) {
    case TextMatch::Exact:
      return "compared exactly";
    case TextMatch::Trimmed:
      return "compared after trimming blanks";
    case TextMatch::NoCase:
      return "compared without regard to case";
    case TextMatch::TrimmedNoCase:
      return "compared after trimming blanks, without regard to case";
  }
  return "";
}

bool Recognised(const OptionTexts& o, const std::string& text) {
  // Applied to both the given text and each listed text, so the comparison is symmetric.
  auto norm = [&](std::string s) {
    if (o.match == TextMatch::Trimmed || o.match == TextMatch::TrimmedNoCase) s = Trim(s);
    if (o.match == TextMatch::NoCase || o.match == TextMatch::TrimmedNoCase) s = UCase(s);
    return s;
  };
  auto listed = [&](const std::string& piece) {
    const std::string n = norm(piece);
    for (const std::string& t : o.texts)
      if (norm(t) == n) return true;
    return false;
  };
  if (o.or_empty && Trim(text).empty()) return true;
  if (o.or_number && IsNumericText(text)) return true;
  if (listed(text)) return true;
  // Example with joined "," and texts A, B: "A,B" splits into "A" and "B", both listed, so it is
  // recognised; "A,,B" yields an empty piece, which fails unless "" is listed.
  if (o.joined.empty() || text.find(o.joined) == std::string::npos) return false;
  for (size_t from = 0;;) {
    const size_t at = text.find(o.joined, from);
    // With no further separator the substring runs to the end of the text.
    if (!listed(text.substr(from, at == std::string::npos ? at : at - from))) return false;
    if (at == std::string::npos) return true;
    from = at + o.joined.size();
  }
}

std::string NotOneOf(const OptionTexts& o, const std::string& where, const std::string& text) {
  std::string list;
  for (const std::string& t : o.texts)
    list += (list.empty() ? "" : ", ") + Quoted(t);
  if (!o.joined.empty()) list += ", nor several of them joined by " + Quoted(o.joined);
  if (o.or_number) list += ", nor a number";
  if (o.or_empty) list += ", nor empty (not given)";
  return where + " " + Quoted(text) + " is not one of " + list + " (" + MatchWords(o.match) + ")";
}

bool FellBack(const OptionTexts& o, const std::string& where, const std::string& text,
              const std::string& does, const std::string& blank) {
  if (Recognised(o, text)) return false;
  // The blank wording replaces `does` only when the text is blanks alone and such wording was
  // given.
  Warn(NotOneOf(o, where, text) + "; " + (Trim(text).empty() && !blank.empty() ? blank : does));
  return true;
}

namespace {

[[noreturn]] void BlankNumber(const char* name) {
  RaiseWithHint(err::kTypeMismatch, std::string(name) +
                                        " is given as blanks, which are no number (\"\" leaves " +
                                        name + " out)");
}

}  // namespace

double GivenNumber(const char* name, const std::string& text) {
  // An empty text goes on to TextToNumber; only a non-empty text of blanks alone raises here.
  if (!text.empty() && Trim(text).empty()) BlankNumber(name);
  return TextToNumber(text);
}

void NamingBlankNumbers(std::initializer_list<NamedText> texts, const std::function<void()>& body) {
  try {
    body();
  } catch (const Error& e) {
    // Any other error, or a type mismatch already carrying a hint, passes on unchanged.
    if (e.number() != err::kTypeMismatch || !FaultHint(e).empty()) throw;
    for (const NamedText& t : texts)
      if (!t.text.empty() && Trim(t.text).empty()) BlankNumber(t.name);
    throw;
  }
}

}  // namespace kovex
