/*
 * Keeps the registry of classes and their methods, and creates and calls objects through Dispatch.
 * TypeLibrary is one process-wide instance; classes are added to it, listed sorted by name and
 * looked up by name or progid without regard to case. A progid lookup finds nothing until
 * RegisterAll is called. Dispatch::Create counts each live object in a shared atomic counter.
 * Every Invoke overload ends in Call, which fills in defaults for missing arguments, checks array
 * ranks and turns standard exceptions into the library's numbered errors.
 */
#include "server/type_library.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>

#include "foundation/error.h"
#include "foundation/text.h"

namespace kovex {

namespace {
// The number of objects made by Dispatch::Create whose last reference has not yet gone.
std::atomic<long> g_live{0};
}

long LiveObjects() {
  return g_live.load();
}

const char* PTypeName(PType t) {
  switch (t) {
    case PType::Void:
      return "void";
    case PType::Double:
      return "Double";
    case PType::String:
      return "String";
    case PType::Bool:
      return "Boolean";
    case PType::Int16:
      return "Integer";
    case PType::Int32:
      return "Long";
    case PType::Variant:
      return "Variant";
    case PType::Object:
      return "Object";
    case PType::DoubleArray:
      return "Double()";
    case PType::StringArray:
      return "String()";
    case PType::VariantArray:
      return "Variant()";
    case PType::Int16Array:
      return "Integer()";
    case PType::Int32Array:
      return "Long()";
  }
  return "?";
}

const char* TextMatchName(TextMatch m) {
  switch (m) {
    case TextMatch::Exact:
      return "exact";
    case TextMatch::Trimmed:
      return "trimmed";
    case TextMatch::NoCase:
      return "case-insensitive";
    case TextMatch::TrimmedNoCase:
      return "trimmed, case-insensitive";
  }
  return "?";
}

const Variant* CallArgs::Find(const std::string& name) const {
  const std::string u = UCase(name);
  // Names compare without regard to case, and only positions present in both lists are searched,
  // so a parameter without a value gives nullptr.
  for (size_t i = 0; i < params.size() && i < values.size(); ++i)
    if (UCase(params[i].name) == u) return &values[i];
  return nullptr;
}

const MethodInfo* ClassInfo::Find(const std::string& member) const {
  std::string u = UCase(member);
  for (const MethodInfo& m : methods)
    if (UCase(m.name) == u) return &m;
  return nullptr;
}

const MethodInfo* ClassInfo::Find(int32_t dispid) const {
  for (const MethodInfo& m : methods)
    if (m.dispid == dispid) return &m;
  return nullptr;
}

TypeLibrary& TypeLibrary::Get() {
  static TypeLibrary lib;
  return lib;
}

bool TypeLibrary::Add(ClassInfo info) {
  // Always returns true; a class with the same name as one already added is stored as well, and
  // lookups return the first of them.
  classes_.push_back(std::make_unique<ClassInfo>(std::move(info)));
  return true;
}

std::vector<const ClassInfo*> TypeLibrary::Classes() const {
  std::vector<const ClassInfo*> out;
  for (const auto& c : classes_)
    out.push_back(c.get());
  // Sorted on every call, so the order does not depend on the order the classes were added.
  std::sort(out.begin(), out.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->name < b->name; });
  return out;
}

const ClassInfo* TypeLibrary::FindClass(const std::string& name) const {
  std::string u = UCase(name);
  for (const auto& c : classes_)
    if (UCase(c->name) == u) return c.get();
  return nullptr;
}

void TypeLibrary::RegisterAll() {
  registered_ = true;
}
void TypeLibrary::UnregisterAll() {
  registered_ = false;
}
bool TypeLibrary::IsRegistered(const std::string& progid) const {
  return FindProgId(progid) != nullptr;
}

const ClassInfo* TypeLibrary::FindProgId(const std::string& progid) const {
  // Until RegisterAll runs, no progid is found, so IsRegistered and Dispatch::Create(progid) fail
  // as well.
  if (!registered_) return nullptr;
  std::string u = UCase(progid);
  for (const auto& c : classes_)
    if (UCase(c->progid()) == u) return c.get();
  return nullptr;
}

Dispatch Dispatch::Create(const std::string& progid) {
  const ClassInfo* cls = TypeLibrary::Get().FindProgId(progid);
  if (cls == nullptr)
    throw Error(err::kCannotCreateObject, "ActiveX component can't create object");
  return Create(*cls);
}

Dispatch Dispatch::Create(const ClassInfo& cls) {
  std::shared_ptr<Object> raw = cls.create();
  g_live.fetch_add(1);
  Dispatch d;
  d.cls_ = &cls;
  // The count drops when the last reference to the object goes.
  d.obj_ = std::shared_ptr<Object>(raw.get(), [keep = raw](Object*) mutable {
    keep.reset();
    g_live.fetch_sub(1);
  });
  return d;
}

Variant Dispatch::Invoke(const std::string& member, std::vector<Variant>& args) {
  const MethodInfo* m = cls_->Find(member);
  if (m == nullptr) Raise(err::kNoSuchMember);
  return Invoke(*m, args);
}

Variant Dispatch::Invoke(int32_t dispid, std::vector<Variant>& args) {
  const MethodInfo* m = cls_->Find(dispid);
  if (m == nullptr) Raise(err::kNoSuchMember);
  return Invoke(*m, args);
}

namespace {

// The shape checks every array input gets before its method runs.
void CheckArguments(const MethodInfo& m, const std::vector<Variant>& args) {
  for (size_t i = 0; i < m.params.size(); ++i) {
    const ParamInfo& p = m.params[i];
    if (!p.IsArrayInput()) continue;
    // A rank of 0 passes, which lets an argument that is not a dimensioned array through. A
    // declared rank of 0 accepts 1-D or 2-D arrays; any other declared rank must match exactly.
    int r = args[i].ArrayRank();
    static const char* const kRanks[] = {"one- or two", "one", "two", "three"};
    if (r != 0 && (p.rank == 0 ? r > 2 : r != p.rank))
      throw Error(err::kSubscript, "Subscript out of range: " + p.name + " must be a " +
                                       kRanks[p.rank] + "-dimensional array");
  }
}

}  // namespace

Variant Dispatch::Invoke(const MethodInfo& m, std::vector<Variant>& args) {
  return Call(m, args, false);
}

Variant Dispatch::InvokeTaking(const MethodInfo& m, std::vector<Variant>& args) {
  return Call(m, args, true);
}

Variant Dispatch::Call(const MethodInfo& m, std::vector<Variant>& args, bool take) {
  // Extra arguments fail with 450. Missing trailing ones are filled with their defaults, but only
  // while each missing parameter is optional; the first required one raises.
  if (args.size() > m.params.size())
    throw Error(450, "Wrong number of arguments or invalid property assignment");
  for (size_t i = args.size(); i < m.params.size(); ++i) {
    if (!m.params[i].optional) Raise(err::kArgumentNotOptional);
    args.push_back(m.params[i].def);
  }
  CheckArguments(m, args);
  // Library errors pass through unchanged. Allocation and length failures become out-of-memory
  // errors, and out_of_range becomes a subscript error. Any other std::exception becomes error 51
  // carrying its message.
  try {
    return m.invoke(*obj_, args, take);
  } catch (const Error&) {
    throw;
  } catch (const std::bad_alloc&) {
    Raise(err::kOutOfMemory);
  } catch (const std::length_error&) {
    Raise(err::kOutOfMemory);
  } catch (const std::out_of_range&) {
    Raise(err::kSubscript);
  } catch (const std::exception& e) {
    throw Error(51, std::string("Internal error: ") + e.what());
  }
}

}  // namespace kovex
