#include "server/call_hint.h"

#include "foundation/fault_hint.h"
#include "server/hints.h"
#include "server/reference.h"
#include "server/type_library.h"

namespace kovex {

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
  for (const UnknownText& u : unknown)
    add(u.hint);
  add(fault);
  add(declared);
  return hint;
}

}  // namespace kovex
