#include "server/hints.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "foundation/error.h"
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
  // Required by its kind (a by-value text): an option text is named by the
  // check of the texts instead.
  if (!p.Required() || (p.needs.left_out != ParamNeeds::LeftOut::Required && !p.help.texts.empty()))
    return "";
  std::string how = HowEmpty(p, v);
  if (how.empty()) return "";
  return p.name + " " + (p.needs.holds.empty() ? "is required" : p.needs.holds) +
         " (it was given " + how + ")";
}

// The number an argument holds, also as a text; false for none.
bool NumberOf(const Variant& v, double& x) {
  if (v.type() == VType::Double || v.type() == VType::Int16 || v.type() == VType::Int32) {
    x = v.ToDouble();
    return true;
  }
  return v.type() == VType::String && TryTextToNumber(v.ToString(), x);
}

// A number outside the declared range, in words ("" when inside or no
// number): the hint of a failed call, or the warning of one that went on.
std::string RangeNote(const ParamInfo& p, const Variant& v) {
  double x = 0;
  if (!p.needs.ranged || !NumberOf(v, x)) return "";
  if ((x > p.needs.low || (p.needs.low_included && x == p.needs.low)) &&
      (x < p.needs.high || (p.needs.high_included && x == p.needs.high)))
    return "";
  return p.name + " is " + p.needs.range + " (it was " + NumToText(x) + ")";
}

// A text read as a number (or as numbers joined by ",") that is none, in
// words; "" for any other argument. The empty text keeps the meaning the
// parameter gives it.
std::string NumberNote(const ParamInfo& p, const Variant& v) {
  using NumberText = ParamNeeds::NumberText;
  if (p.needs.number_text == NumberText::No) return "";
  const bool list = p.needs.number_text == NumberText::List;
  const std::string takes =
      p.name + (list ? " takes a number or several separated by \",\", blanks trimmed: \"3\" "
                       "or \"1,2,3\""
                     : " takes a number, blanks trimmed");
  if (ShapeOf(v).array) return takes + " (it was given an array)";
  if (v.type() != VType::String || Trim(v.ToString()).empty()) return "";
  const std::string text = v.ToString();
  double x = 0;
  bool numbers = true;
  if (!list) {
    numbers = TryTextToNumber(text, x);
  } else {
    for (size_t from = 0; numbers;) {
      const size_t at = text.find(',', from);
      numbers = TryTextToNumber(text.substr(from, at == std::string::npos ? at : at - from), x);
      if (at == std::string::npos) break;
      from = at + 1;
    }
  }
  return numbers ? "" : takes + " (it was " + ShownValue(text) + ")";
}

// A number that does not lie below the one it must (LSL and USL the other
// way round), in words; "" where either is not given as a number.
std::string OrderNote(const ParamInfo& p, const Variant& v, const CallArgs& call) {
  if (p.needs.below.empty()) return "";
  const Variant* other = call.Find(p.needs.below);
  double x = 0, limit = 0;
  if (other == nullptr || !NumberOf(v, x) || !NumberOf(*other, limit) || x < limit) return "";
  return p.name + " must lie below " + p.needs.below + " (it was " + ShownApart(x, limit) + ", " +
         p.needs.below + " " + ShownApart(limit, x) + ")";
}

// A same-rows group read over the rows of its first array: another array
// of the group that is shorter (or not dimensioned) is read past its end.
// A longer one is not read past those rows by most methods; where a method
// reads such a column over its own rows, it reads the others past theirs,
// so the hint names a longer one (in `longer`) where no array is shorter.
std::string RowsHint(const MethodInfo& m, const std::vector<Variant>& args,
                     const std::vector<std::string>& group, std::string& longer) {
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
    if (s.rows < ref.rows)
      return name + " has " + rows(s.rows) + ", " + first + " " + std::to_string(ref.rows);
    if (s.rows > ref.rows && longer.empty())
      longer = name + " has " + rows(s.rows) + ", " + first + " " + std::to_string(ref.rows);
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

DeclaredNotes::DeclaredNotes(const MethodInfo& m, const std::vector<Variant>& args) {
  const size_t n = std::min(m.params.size(), args.size());
  const CallArgs call{m.params, args};
  for (size_t i = 0; i < n; ++i) {
    const ParamInfo& p = m.params[i];
    if (p.out) continue;
    // A text that holds no number can fail the conversion of the arguments
    // even where the call then has no use for it.
    if (number_.empty()) number_ = NumberNote(p, args[i]);
    // Otherwise a parameter this call does not read cannot have failed it.
    if (p.help.unread_if && p.help.unread_if(call)) continue;
    // An empty text where a number is read: a failed conversion may be its.
    if (empty_number_.empty() && p.needs.empty_fails && args[i].type() == VType::String &&
        Trim(args[i].ToString()).empty())
      empty_number_ = p.name + " takes a number, blanks trimmed; the empty text is not one (it " +
                      "was given " + (args[i].ToString().empty() ? "\"\"" : "blanks") + ")";
    if (required_.empty() && (!p.needs.required_if || p.needs.required_if(call)))
      required_ = RequiredHint(p, args[i]);
    const std::string order = OrderNote(p, args[i], call);
    if (!order.empty()) {
      if (order_.empty()) order_ = order;
      warnings_.push_back(order + "; the method went on with them as given");
    }
    std::string note = RangeNote(p, args[i]);
    if (note.empty()) continue;
    if (range_.empty()) range_ = note;
    warnings_.push_back(
        note + "; " +
        (p.needs.outside.empty() ? "the method went on with it as given" : p.needs.outside));
  }
  // A shorter array of any group comes before a longer one.
  std::string longer;
  for (const std::vector<std::string>& group : m.same_rows)
    if (rows_.empty()) rows_ = RowsHint(m, args, group, longer);
  if (rows_.empty()) rows_ = longer;
}

std::string DeclaredNotes::Hint(int error) const {
  if (!required_.empty()) return required_;
  // Converting a text that holds no number fails with 13.
  if (error == err::kTypeMismatch && !number_.empty()) return number_;
  if (error == err::kTypeMismatch && !empty_number_.empty()) return empty_number_;
  if (!range_.empty()) return range_;
  if (!order_.empty()) return order_;
  return error == err::kSubscript ? rows_ : "";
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
         (near.empty() ? "" : " (did you mean " + ShownName(near) + "?)") +
         "; `kovex help` lists the classes";
}

std::string UnknownMember(const ClassInfo& cls, const std::string& member) {
  std::vector<std::string> names;
  for (const MethodInfo& m : cls.methods)
    names.push_back(m.name);
  std::string near = NearestName(member, names);
  return "unknown member of " + cls.name + ": " + ShownName(member) +
         (near.empty() ? "" : " (did you mean " + ShownName(near) + "?)") +
         " (its methods: " + NameList(names) + ")";
}

std::string UnknownParameter(const MethodInfo& m, const std::string& name) {
  std::vector<std::string> names;
  for (const ParamInfo& p : m.params)
    names.push_back(p.name);
  std::string near = NearestName(name, names);
  return "unknown parameter of " + m.name + ": " + ShownName(name) +
         (near.empty() ? "" : " (did you mean " + ShownName(near) + "?)") +
         " (its parameters: " + NameList(names) + ")";
}

std::string NamedMoreThanOnce(const ParamInfo& p, const std::vector<std::string>& keys) {
  // The value used is the last of the key named last for the first time: a
  // repeated key keeps the place where it first stood.
  std::unordered_set<std::string> seen;
  std::string used;
  for (const std::string& k : keys)
    if (seen.insert(k).second) used = k;
  const auto again = std::count(keys.begin(), keys.end(), used);
  // A long list shows its first keys and its last.
  constexpr size_t kShown = 5;
  std::string shown;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys.size() > kShown && i + 1 == kShown) {
      shown += ", ...";
      i = keys.size() - 1;
    }
    shown += (shown.empty() ? "" : ", ") + ShownName(keys[i]);
  }
  return p.name + " is named " +
         (keys.size() == 2 ? std::string("twice") : std::to_string(keys.size()) + " times") +
         " in the request (" + shown + "): the " + (again > 1 ? "last " : "") + "value given as " +
         ShownName(used) + " is used";
}

}  // namespace kovex
