#include "server/hints.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/text.h"

namespace kovex {

namespace {

// The shape of an argument as far as the checks need it.
struct Shape {
  bool array = false;  // holds an array (dimensioned or not)
  bool dimmed = false;
  long rows = 0, size = 0;
};

template <class E>
bool ShapeOf(const Variant& v, Shape& s) {
  const Array<E>* a = v.HeldArray<E>();
  if (a == nullptr) return false;
  s.array = true;
  s.dimmed = a->IsDimmed();
  s.rows = s.dimmed ? a->Extent(1) : 0;
  s.size = a->size();
  return true;
}

Shape ShapeOf(const Variant& v) {
  Shape s;
  ShapeOf<double>(v, s) || ShapeOf<std::string>(v, s) || ShapeOf<Variant>(v, s);
  return s;
}

// How an argument is empty, in words; "" when it holds something.
std::string HowEmpty(const ParamInfo& p, const Variant& v) {
  if (v.IsEmpty()) return p.IsArray() ? "not dimensioned" : "empty";
  if (v.type() == VType::String) return Trim(v.ToString()).empty() ? "empty" : "";
  Shape s = ShapeOf(v);
  if (s.array && !s.dimmed) return "not dimensioned";
  if (s.array && s.size == 0) return "with no element";
  return "";
}

std::string RequiredHint(const ParamInfo& p, const Variant& v) {
  if (p.needs.left_out != ParamNeeds::LeftOut::Required) return "";
  std::string how = HowEmpty(p, v);
  if (how.empty()) return "";
  return p.name + " " + (p.needs.holds.empty() ? "is required" : p.needs.holds) +
         " (it was given " + how + ")";
}

std::string RangeHint(const ParamInfo& p, const Variant& v) {
  if (!p.needs.ranged) return "";
  double x = 0;
  if (v.type() == VType::Double || v.type() == VType::Int16 || v.type() == VType::Int32)
    x = v.ToDouble();
  else if (v.type() != VType::String || !TryTextToNumber(v.ToString(), x))
    return "";
  if (x > p.needs.low && x < p.needs.high) return "";
  return p.name + " is " + p.needs.range + " (it was " + NumToText(x) + ")";
}

std::string RowsHint(const MethodInfo& m, const std::vector<Variant>& args,
                     const std::vector<std::string>& group) {
  auto arg = [&](const std::string& name) -> const Variant* {
    for (size_t i = 0; i < m.params.size() && i < args.size(); ++i)
      if (m.params[i].name == name) return &args[i];
    return nullptr;
  };
  auto rows = [](long n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); };
  std::string first;
  Shape ref;
  for (const std::string& name : group) {
    const Variant* v = arg(name);
    if (v == nullptr) continue;
    Shape s = ShapeOf(*v);
    if (first.empty()) {
      if (!s.dimmed) continue;  // the first array given sets the count
      first = name;
      ref = s;
      continue;
    }
    if (!s.dimmed)
      return name + " is not dimensioned; it needs one entry per row of " + first + " (" +
             rows(ref.rows) + ")";
    if (s.rows != ref.rows)
      return name + " has " + rows(s.rows) + ", " + first + " " + std::to_string(ref.rows);
  }
  return "";
}

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Whether a and b (compared without regard to case) are at most one edit
// apart: a letter added, dropped or changed, or two neighbours swapped.
bool OneEditApart(const std::string& a, const std::string& b) {
  const size_t na = a.size(), nb = b.size();
  if (na > nb + 1 || nb > na + 1) return false;
  size_t i = 0;
  while (i < na && i < nb && Lower(a[i]) == Lower(b[i]))
    ++i;
  auto same_from = [&](size_t ia, size_t ib) {
    for (; ia < na && ib < nb; ++ia, ++ib)
      if (Lower(a[ia]) != Lower(b[ib])) return false;
    return ia == na && ib == nb;
  };
  if (i == na && i == nb) return true;
  if (na == nb)
    return same_from(i + 1, i + 1) || (i + 1 < na && Lower(a[i]) == Lower(b[i + 1]) &&
                                       Lower(a[i + 1]) == Lower(b[i]) && same_from(i + 2, i + 2));
  return na > nb ? same_from(i + 1, i) : same_from(i, i + 1);
}

std::string NameList(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names)
    s += (s.empty() ? "" : ", ") + n;
  return s;
}

}  // namespace

std::string DeclaredHint(const MethodInfo& m, const std::vector<Variant>& args) {
  const size_t n = std::min(m.params.size(), args.size());
  for (size_t i = 0; i < n; ++i) {
    if (m.params[i].out) continue;
    std::string h = RequiredHint(m.params[i], args[i]);
    if (!h.empty()) return h;
  }
  for (size_t i = 0; i < n; ++i) {
    if (m.params[i].out) continue;
    std::string h = RangeHint(m.params[i], args[i]);
    if (!h.empty()) return h;
  }
  for (const std::vector<std::string>& group : m.same_rows) {
    std::string h = RowsHint(m, args, group);
    if (!h.empty()) return h;
  }
  return "";
}

std::string NearestName(const std::string& typed, const std::vector<std::string>& names,
                        const std::string& prefix) {
  std::vector<std::string> tries = {typed};
  if (!prefix.empty() && UCase(typed).rfind(UCase(prefix), 0) != 0) tries.push_back(prefix + typed);
  // The same name in another case first, then one edit away.
  for (const std::string& t : tries)
    for (const std::string& n : names)
      if (UCase(n) == UCase(t)) return n;
  for (const std::string& t : tries)
    for (const std::string& n : names)
      if (OneEditApart(t, n)) return n;
  return "";
}

std::string UnknownClass(const std::string& progid) {
  std::vector<std::string> names;
  for (const ClassInfo* c : TypeLibrary::Get().Classes())
    names.push_back(c->progid());
  std::string near = NearestName(progid, names, "kovex.");
  return "unknown class: " + ShownName(progid) +
         (near.empty() ? "" : " (did you mean " + near + "?)") + "; `kovex help` lists the classes";
}

std::string UnknownMember(const ClassInfo& cls, const std::string& member) {
  std::vector<std::string> names;
  for (const MethodInfo& m : cls.methods)
    names.push_back(m.name);
  std::string near = NearestName(member, names);
  return "unknown member of " + cls.name + ": " + ShownName(member) +
         (near.empty() ? "" : " (did you mean " + near + "?)") +
         " (its methods: " + NameList(names) + ")";
}

std::string UnknownParameter(const MethodInfo& m, const std::string& name) {
  std::vector<std::string> names;
  for (const ParamInfo& p : m.params)
    names.push_back(p.name);
  std::string near = NearestName(name, names);
  return "unknown parameter of " + m.name + ": " + ShownName(name) +
         (near.empty() ? "" : " (did you mean " + near + "?)") +
         " (its parameters: " + NameList(names) + ")";
}

std::string ShownName(const std::string& name) {
  std::string s;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      s += esc;
    } else {
      s += c;
    }
  }
  return s;
}

}  // namespace kovex
