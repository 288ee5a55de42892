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
  // Parameters left off the end hold what the command passes for them.
  std::vector<Variant> call = args;
  for (size_t i = call.size(); i < m->params.size(); ++i)
    call.push_back(m->params[i].optional ? m->params[i].def : Variant());
  // In the command's order: the texts not recognised, the value the method
  // named, the declarations.
  std::string hint;
  const auto add = [&](const std::string& h) {
    if (!h.empty()) hint += (hint.empty() ? "" : "; ") + h;
  };
  for (const UnknownText& u : UnknownTexts(*m, call))
    add(u.hint);
  add(FaultHint(e));
  add(DeclaredNotes(*m, call).Hint(e.number()));
  return hint;
}

}  // namespace kovex
