#include "server/call_hint.h"

#include <cctype>
#include <string>

#include "foundation/fault_hint.h"
#include "server/hints.h"
#include "server/reference.h"
#include "server/type_library.h"

namespace kovex {

namespace {

// Whether text names the parameter: its name as a whole word.
bool NamesWord(const std::string& text, const std::string& name) {
  const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  if (name.empty()) return false;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
    if ((at == 0 || !part(text[at - 1])) &&
        (at + name.size() == text.size() || !part(text[at + name.size()])))
      return true;
  return false;
}

}  // namespace

std::string CallHint(const Error& e, const std::string& cls, const std::string& method,
                     const std::vector<Variant>& args) {
  const ClassInfo* c = TypeLibrary::Get().FindClass(cls);
  if (c == nullptr) c = TypeLibrary::Get().FindProgId(cls);
  const MethodInfo* m = c != nullptr ? c->Find(method) : nullptr;
  if (m == nullptr) return FaultHint(e);
  return ErrorHint(UnknownTexts(*m, args), FaultHint(e), DeclaredNotes(*m, args).Hint(e.number()));
}

std::string ErrorHint(const std::vector<UnknownText>& unknown, const std::string& fault,
                      const std::string& declared) {
  // In the command's order: the texts not recognised, the value the method
  // named, the declarations (of the arguments given; those left off the end
  // are not looked at).
  std::string hint;
  const auto add = [&](const std::string& h) {
    if (!h.empty()) hint += (hint.empty() ? "" : "; ") + h;
  };
  // Where the method's own words name the parameter, it said what it made of
  // the text (the call failed on it): what the method does when it goes on
  // with such a text is no part of this call.
  for (const UnknownText& u : unknown)
    add(NamesWord(fault, u.param) ? u.not_one_of : u.hint);
  add(fault);
  add(declared);
  return hint;
}

}  // namespace kovex
