#include "server/json_bridge.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/memory_reserve.h"
#include "foundation/memory_scratch.h"
#include "foundation/text.h"
#include "foundation/worksheet.h"
#include "server/call_hint.h"
#include "server/hints.h"
#include "server/json_memory.h"
#include "server/reference.h"
#include "server/request_text.h"

namespace kovex {

using json = nlohmann::ordered_json;

namespace {

[[noreturn]] void Bad(const std::string& what, const std::string& why) {
  throw RequestError(err::kTypeMismatch, what + ": " + why);
}

// The words of a truth value read as a number.
constexpr const char* kTruthAsNumber = ", read as a number: true is -1, false 0";

Variant Scalar(const json& j, PType type, const std::string& what, Notes* notes = nullptr) {
  switch (type) {
    case PType::Double:
    case PType::Int16:
    case PType::Int32: {
      double d;
      if (j.is_number()) {
        d = j.get<double>();
      } else if (j.is_boolean()) {
        d = j.get<bool>() ? -1.0 : 0.0;
        if (notes != nullptr)
          notes->push_back(what + " is given " + (j.get<bool>() ? "true" : "false") +
                           kTruthAsNumber);
      } else if (j.is_string() && TryTextToNumber(j.get<std::string>(), d)) {
      } else {
        Bad(what, std::string("a number is expected, or a text holding one (blanks trimmed)") +
                      (j.is_string() ? "; it was " + ShownValue(j.get<std::string>()) : ""));
      }
      if (type == PType::Double) return Variant(d);
      try {
        return type == PType::Int16 ? Variant(CInt(d)) : Variant(CLng(d));
      } catch (const Error&) {
        Bad(what, "the number is outside the integer range");
      }
    }
    case PType::String:
      if (j.is_string()) return Variant(j.get<std::string>());
      if (j.is_number()) return Variant(NumToText(j.get<double>()));
      if (j.is_boolean()) return Variant(std::string(j.get<bool>() ? "True" : "False"));
      Bad(what, "a text is expected");
    case PType::Bool:
      if (j.is_boolean()) return Variant(j.get<bool>());
      if (j.is_number()) return Variant(j.get<double>() != 0.0);
      Bad(what, "true or false is expected");
    case PType::Variant:
      if (j.is_null()) return Variant();
      if (j.is_boolean()) return Variant(j.get<bool>());
      if (j.is_number()) return Variant(j.get<double>());
      if (j.is_string()) return Variant(j.get<std::string>());
      if (j.is_array() || j.is_object()) return JsonToVariant(j, PType::VariantArray, what);
      Bad(what, "unsupported value");
    default:
      Bad(what, "unsupported parameter type");
  }
}

PType ElementType(PType array_type) {
  switch (array_type) {
    case PType::DoubleArray:
      return PType::Double;
    case PType::StringArray:
      return PType::String;
    case PType::Int16Array:
      return PType::Int16;
    case PType::Int32Array:
      return PType::Int32;
    default:
      return PType::Variant;
  }
}

// Nesting of arrays in a variant parameter, counted while decoding.
thread_local int g_depth = 0;

struct DepthGuard {
  explicit DepthGuard(const std::string& what) {
    if (++g_depth > kMaxRequestDepth) {
      --g_depth;
      throw RequestError(err::kTypeMismatch, what + ": arrays are nested too deeply");
    }
  }
  ~DepthGuard() { --g_depth; }
};

// A bound read from "lbound": an integer in the runtime's 32-bit range.
long Bound(const json& b, const std::string& what) {
  if (b.is_number_unsigned()) {
    if (b.get<uint64_t>() <= static_cast<uint64_t>(DArray::kMaxBound)) return b.get<long>();
  } else if (b.is_number_integer()) {
    int64_t v = b.get<int64_t>();
    if (v >= DArray::kMinBound && v <= DArray::kMaxBound) return static_cast<long>(v);
  } else {
    Bad(what, "\"lbound\" must be an integer or a pair of integers");
  }
  throw RequestError(err::kSubscript, what + ": a bound lies outside -2147483648 to 2147483647");
}

// The upper bound of a dimension of n elements from lb, inside the range.
long Upper(long lb, size_t n, const std::string& what) {
  if (n > static_cast<size_t>(DArray::kMaxBound - lb + 1))
    throw RequestError(err::kSubscript,
                       what + ": an upper bound lies outside -2147483648 to 2147483647");
  return lb + static_cast<long>(n) - 1;
}

// The extent of dimension d of nested arrays: the length of the first array
// at that depth (0 below an empty one).
size_t NestedExtent(const json& data, int d) {
  const json* j = &data;
  for (int k = 0; k < d; ++k) {
    if (j->empty() || !(*j)[0].is_array()) return 0;
    j = &(*j)[0];
  }
  return j->size();
}

// The place of element (i, j, k) (0-based) as the request lists it, from 1.
std::string Place(int rank, size_t i, size_t j, size_t k) {
  std::string s = "row " + std::to_string(i + 1);
  if (rank > 1) s += ", column " + std::to_string(j + 1);
  if (rank > 2) s += ", layer " + std::to_string(k + 1);
  return s;
}

template <class T>
Variant BuildArray(const json& data, const long lb[3], int rank, PType elem,
                   const std::string& what, Notes* notes) {
  size_t n[3] = {1, 1, 1};
  for (int d = 0; d < rank; ++d)
    n[d] = NestedExtent(data, d);
  // The shape is checked before anything is allocated for it.
  auto row = [&](const json& r, size_t want, const char* text) {
    if (!r.is_array() || r.size() != want) Bad(what, text);
  };
  if (rank > 1) {
    for (size_t i = 0; i < n[0]; ++i) {
      row(data[i], n[1], "the rows of a two- or three-dimensional array must have equal lengths");
      if (rank == 3)
        for (size_t j = 0; j < n[1]; ++j)
          row(data[i][j], n[2],
              "the innermost arrays of a three-dimensional array must have equal lengths");
    }
  }
  Array<T> a;
  if (rank == 1)
    a.ReDim(lb[0], Upper(lb[0], n[0], what));
  else if (rank == 2)
    a.ReDim(lb[0], Upper(lb[0], n[0], what), lb[1], Upper(lb[1], n[1], what));
  else
    a.ReDim(lb[0], Upper(lb[0], n[0], what), lb[1], Upper(lb[1], n[1], what), lb[2],
            Upper(lb[2], n[2], what));
  T* out = a.data();
  // Truth values in a number array: how many, and the first one's place.
  size_t truths = 0;
  std::string first_truth;
  // One element, straight into the array's storage; an element that is not
  // of the array's kind is converted, or named by its place.
  auto scalar = [&](const json& e, size_t at, size_t i, size_t j, size_t k) {
    static const char* const kNested[] = {"", "a one-dimensional array is expected",
                                          "an array of at most two dimensions is expected",
                                          "an array of at most three dimensions is expected"};
    if (e.is_array() || e.is_object()) Bad(what, kNested[rank]);
    if constexpr (std::is_same_v<T, double>) {
      if (e.is_number()) {
        out[at] = e.get<double>();
        return;
      }
      if (e.is_boolean() && truths++ == 0) first_truth = Place(rank, i, j, k);
      out[at] = Scalar(e, elem, what + " " + Place(rank, i, j, k)).ToDouble();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (e.is_string()) {
        out[at] = e.get<std::string>();
        return;
      }
      out[at] = Scalar(e, elem, what + " " + Place(rank, i, j, k)).ToString();
    } else {
      out[at] = Scalar(e, elem, what);
    }
  };
  // Element (i, j, k) of the nested arrays goes to offset (k n2 + j) n1 + i.
  for (size_t i = 0; i < n[0]; ++i) {
    if (rank == 1) {
      scalar(data[i], i, i, 0, 0);
      continue;
    }
    for (size_t j = 0; j < n[1]; ++j) {
      if (rank == 2) {
        scalar(data[i][j], j * n[0] + i, i, j, 0);
        continue;
      }
      const json& rj = data[i][j];
      for (size_t k = 0; k < n[2]; ++k)
        scalar(rj[k], (k * n[1] + j) * n[0] + i, i, j, k);
    }
  }
  if (truths > 0 && notes != nullptr)
    notes->push_back(what + " holds true or false in " + first_truth +
                     (truths > 1 ? " (" + std::to_string(truths) + " in all)" : "") +
                     kTruthAsNumber);
  return Variant(std::move(a));
}

Variant ArrayFromJson(const json& j, PType type, const std::string& what, Notes* notes) {
  if (j.is_null()) return Variant();
  DepthGuard depth(what);
  const json* data = &j;
  long lb[3] = {1, 1, 1};
  int lb_count = 0;
  if (j.is_object()) {
    auto d = j.find("data");
    if (d == j.end() || !d->is_array()) Bad(what, "an array object needs \"data\"");
    data = &*d;
    auto lbj = j.find("lbound");
    if (lbj != j.end()) {
      if (lbj->is_array()) {
        if (lbj->size() < 2 || lbj->size() > 3)
          Bad(what, "\"lbound\" must be an integer or a list of two or three integers");
        lb_count = static_cast<int>(lbj->size());
        for (int k = 0; k < lb_count; ++k)
          lb[k] = Bound((*lbj)[static_cast<size_t>(k)], what);
      } else {
        lb[0] = Bound(*lbj, what);
      }
    }
  } else if (!j.is_array()) {
    Bad(what, "an array is expected");
  }
  // The rank: the number of bounds given, else the nesting of the first
  // element.
  int rank = 1;
  if (lb_count > 0) {
    rank = lb_count;
  } else if (!data->empty() && (*data)[0].is_array()) {
    const json& first = (*data)[0];
    rank = !first.empty() && first[0].is_array() ? 3 : 2;
  }
  PType elem = ElementType(type);
  switch (type) {
    case PType::DoubleArray:
    case PType::Int16Array:
    case PType::Int32Array:
      return BuildArray<double>(*data, lb, rank, elem, what, notes);
    case PType::StringArray:
      return BuildArray<std::string>(*data, lb, rank, elem, what, notes);
    default:
      return BuildArray<Variant>(*data, lb, rank, elem, what, notes);
  }
}

template <class T>
json ArrayToJson(const Array<T>& a, json (*conv)(const T&)) {
  if (!a.IsDimmed()) return nullptr;
  const int rank = a.Rank();
  const long n1 = a.Extent(1), n2 = rank > 1 ? a.Extent(2) : 1, n3 = rank > 2 ? a.Extent(3) : 1;
  const T* v = a.data();
  // A JSON value for every element and every nested list, counted before
  // any is made.
  GuardScratch(static_cast<size_t>(a.size()) + static_cast<size_t>(rank > 1 ? n1 : 0) +
                   static_cast<size_t>(rank > 2 ? n1 * n2 : 0),
               sizeof(json));
  auto list = [](long n) {
    json l = json::array();
    l.get_ref<json::array_t&>().reserve(static_cast<size_t>(n));
    return l;
  };
  // Nested arrays, first index outermost: element (i, j, k) sits at offset
  // (k n2 + j) n1 + i of the storage.
  json data = list(n1);
  ReleaseOnUnwind release(data);
  for (long i = 0; i < n1; ++i) {
    if (rank == 1) {
      data.push_back(conv(v[i]));
      continue;
    }
    json row = list(n2);
    ReleaseOnUnwind release_row(row);
    for (long j = 0; j < n2; ++j) {
      if (rank == 2) {
        row.push_back(conv(v[j * n1 + i]));
        continue;
      }
      json inner = list(n3);
      ReleaseOnUnwind release_inner(inner);
      for (long k = 0; k < n3; ++k)
        inner.push_back(conv(v[(k * n2 + j) * n1 + i]));
      row.push_back(std::move(inner));
    }
    data.push_back(std::move(row));
  }
  json lb = json::array();
  bool ones = true;
  for (int d = 1; d <= rank; ++d) {
    lb.push_back(a.LBound(d));
    ones = ones && a.LBound(d) == 1;
  }
  if (ones) return data;
  return json{{"lbound", rank == 1 ? lb[0] : lb}, {"data", std::move(data)}};
}

json ParamJson(const ParamInfo& p) {
  json j{{"name", p.name}, {"type", PTypeName(p.type)}, {"byref", p.byref}};
  if (p.optional) {
    j["optional"] = true;
    j["default"] = VariantToJson(p.def);
  }
  j["direction"] = Direction(p);
  if (p.Required()) j["required"] = true;
  if (const std::string when = RequiredWhen(p); !when.empty()) j["required_when"] = when;
  if (p.IsArray()) j["rank"] = p.rank == 0 ? json::array({1, 2}) : json(p.rank);
  const ParamDoc& d = p.help;
  auto put = [&](const char* key, const auto& value) {
    if (!value.empty()) j[key] = value;
  };
  put("doc", d.doc);
  if (!d.texts.empty()) {
    json t{{"values", d.texts}, {"match", TextMatchName(d.match)}, {"fallback", d.fallback}};
    if (d.or_empty) t["or_empty"] = true;
    if (d.or_number) t["or_number"] = true;
    if (!d.joined.empty()) t["joined"] = d.joined;
    if (!d.falls_back.empty()) t["falls_back"] = d.falls_back;
    j["texts"] = std::move(t);
  }
  put("unit", d.unit);
  put("empty", d.empty);
  put("unread", d.unread);
  put("cells", d.cells);
  put("rows", d.rows);
  put("cols", d.cols);
  put("layout", d.layout);
  put("missing", d.missing);
  if (!p.needs.holds.empty()) j["holds"] = p.needs.holds;
  if (p.needs.ranged) {
    j["range"] = json{{p.needs.low_included ? "at_least" : "above", p.needs.low}};
    if (std::isfinite(p.needs.high))
      j["range"][p.needs.high_included ? "at_most" : "below"] = p.needs.high;
    j["range"]["doc"] = p.needs.range;
  }
  if (p.needs.ranged && !p.needs.outside.empty()) j["range"]["outside"] = p.needs.outside;
  if (p.needs.number_text != ParamNeeds::NumberText::No)
    j["number"] = p.needs.number_text == ParamNeeds::NumberText::One ? "one" : "list";
  if (!p.needs.below.empty()) j["below"] = p.needs.below;
  return j;
}

}  // namespace

namespace {

json ParseRequestText(const std::string& text, const MemberHook& hook, bool free_read) {
  // The text is checked (nesting included) before the parser builds
  // anything from it.
  RequestScanner(std::numeric_limits<size_t>::max()).Feed(text.data(), text.size());
  // Parsed into a value of our own, so that what a failed parse leaves is
  // freed without allocating.
  json result;
  ReleaseOnUnwind release(result);
  try {
    ParseJsonText(text, result, hook, free_read);
    return result;
  } catch (const std::bad_alloc&) {
    throw RequestError(err::kOutOfMemory,
                       "the request cannot be decoded in the memory the process can get");
  } catch (const json::parse_error& e) {
    throw RequestError(
        err::kInvalidArgument,
        "the request is not valid JSON text in UTF-8 (at byte " + std::to_string(e.byte) + ")");
  } catch (const json::out_of_range&) {
    throw RequestError(err::kOverflow,
                       "a number in the request lies outside the range of a Double");
  } catch (const json::exception&) {
    throw RequestError(err::kInvalidArgument, "the request is not valid JSON text in UTF-8");
  }
}

}  // namespace

json ParseRequest(const std::string& text) {
  return ParseRequestText(text, nullptr, false);
}

std::string DumpResponse(const json& response) {
  return response.dump(2, ' ', false, json::error_handler_t::replace);
}

Variant JsonToVariant(const json& j, PType type, const std::string& what, Notes* notes) {
  switch (type) {
    case PType::DoubleArray:
    case PType::StringArray:
    case PType::VariantArray:
    case PType::Int16Array:
    case PType::Int32Array:
      return ArrayFromJson(j, type, what, notes);
    case PType::Object:
      if (j.is_null()) return Variant();
      Bad(what, "objects cannot be passed as JSON");
    default:
      if (j.is_null() && type != PType::Variant) Bad(what, "a value is expected");
      return Scalar(j, type, what, notes);
  }
}

json VariantToJson(const Variant& v) {
  switch (v.type()) {
    case VType::Empty:
      return nullptr;
    case VType::Int16:
      return v.ToInt16();
    case VType::Int32:
      return v.ToInt32();
    case VType::Double:
      return v.ToDouble();
    case VType::Bool:
      return v.ToBool();
    case VType::String:
      return v.ToString();
    case VType::Error:
      return json{{"error", v.error().code}};
    case VType::Object:
      return json{{"object", true}};
    case VType::ArrayDouble:
      return ArrayToJson<double>(*v.HeldArray<double>(), [](const double& d) { return json(d); });
    case VType::ArrayString:
      return ArrayToJson<std::string>(*v.HeldArray<std::string>(),
                                      [](const std::string& s) { return json(s); });
    case VType::ArrayVariant:
      return ArrayToJson<Variant>(*v.HeldArray<Variant>(),
                                  [](const Variant& e) { return VariantToJson(e); });
  }
  return nullptr;
}

json ClassJson(const ClassInfo& c) {
  json methods = json::array();
  for (const MethodInfo& m : c.methods) {
    json params = json::array();
    for (const ParamInfo& p : m.params)
      params.push_back(ParamJson(p));
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(m.dispid));
    json jm{{"slot", MethodSlot(c, m)},
            {"name", m.name},
            {"dispid", id},
            {"params", params},
            {"returns", PTypeName(m.ret)}};
    if (m.kind == MemberKind::PropertyPut) jm["kind"] = "propput";
    if (!m.summary.empty()) jm["summary"] = m.summary;
    if (!m.returns.empty()) jm["returns_doc"] = m.returns;
    if (!m.same_rows.empty()) jm["same_rows"] = m.same_rows;
    methods.push_back(jm);
  }
  json jc{{"class", c.name},
          {"progid", c.progid()},
          {"interface", c.iface()},
          {"attaches", c.attaches}};
  if (!c.summary.empty()) jc["summary"] = c.summary;
  jc["methods"] = std::move(methods);
  return jc;
}

json ClassesJson() {
  json classes = json::array();
  for (const ClassInfo* c : TypeLibrary::Get().Classes())
    classes.push_back(ClassJson(*c));
  return json{{"library", "kovex"}, {"classes", classes}};
}

namespace {

// The parameters of a method by their upper-case names (members are matched
// without regard to case).
std::unordered_map<std::string, size_t> ParamIndex(const MethodInfo& m) {
  std::unordered_map<std::string, size_t> index;
  for (size_t i = 0; i < m.params.size(); ++i)
    index.emplace(UCase(m.params[i].name), i);
  return index;
}

// An argument decoded while its request was read: the value, or what
// decoding it raised, and what decoding noticed.
struct Decoded {
  Variant value;
  std::exception_ptr error;
  Notes notes;
  // Every key of the request that named the parameter, in the order read
  // (a repeated key each time).
  std::vector<std::string> keys;
};

// The call; with release, each argument's JSON is freed as soon as it is
// decoded, so that a large request is not held twice. With decoded, the
// request's members hold no values: their arguments were decoded as they
// were read.
CallOutcome CallBody(const std::string& progid, const std::string& member, const json& request,
                     std::shared_ptr<Object> sheet, bool release, std::vector<Decoded>* decoded) {
  // Decoded as read, the request is printed from its variants too.
  const bool defer = decoded != nullptr;
  CallOutcome out;
  // Memory that runs out while the answer is built leaves no value whose
  // destruction needs memory.
  ReleaseOnUnwind release_response(out.response);
  // Room for every top-level member, so that adding one never copies the
  // arguments already in place.
  out.response = json::object();
  out.response.get_ref<json::object_t&>().reserve(8);
  // What the request itself says beside its values: a parameter named twice,
  // a truth value read as a number. Kept apart from the method's warnings,
  // which the call clears, and given whatever the outcome.
  json request_warnings = json::array();
  ReleaseAtExit release_request_warnings(request_warnings);
  auto request_error = [&](int number, const std::string& text) {
    if (number == err::kOutOfMemory) ReleaseMemoryReserve();
    ReleaseJson(out.response);
    SetError(out.response, number, text);
    if (!request_warnings.empty()) out.response["warnings"] = std::move(request_warnings);
    out.status = 2;
    return out;
  };
  if (!request.is_object())
    return request_error(err::kTypeMismatch, "the request must be a JSON object");
  const ClassInfo* cls = TypeLibrary::Get().FindProgId(progid);
  if (cls == nullptr) return request_error(err::kCannotCreateObject, UnknownClass(progid));
  const MethodInfo* m = cls->Find(member);
  if (m == nullptr) return request_error(err::kNoSuchMember, UnknownMember(*cls, member));

  // Arguments in parameter order.
  std::vector<Variant> args;
  try {
    // Each member names a parameter, without regard to case; of several
    // that name the same one, the last counts, and the caller is told.
    std::vector<const json*> given(m->params.size(), nullptr);
    {
      const auto index = ParamIndex(*m);
      std::vector<std::vector<std::string>> keys(m->params.size());
      for (auto it = request.begin(); it != request.end(); ++it) {
        auto at = index.find(UCase(it.key()));
        if (at == index.end()) throw RequestError(448, UnknownParameter(*m, it.key()));
        given[at->second] = &it.value();
        keys[at->second].push_back(it.key());
      }
      for (size_t i = 0; i < m->params.size(); ++i) {
        // Read from the text, the keys repeated exactly are known too.
        const auto& named = decoded != nullptr ? (*decoded)[i].keys : keys[i];
        if (named.size() > 1) request_warnings.push_back(NamedMoreThanOnce(m->params[i], named));
      }
    }
    // A parameter left out is passed empty, unless it is required (and
    // read by this call).
    std::vector<size_t> left_out;
    for (size_t i = 0; i < m->params.size(); ++i) {
      const ParamInfo& p = m->params[i];
      const json* value = given[i];
      bool is_array = p.type >= PType::DoubleArray;
      if (value != nullptr && decoded != nullptr) {
        if ((*decoded)[i].error) std::rethrow_exception((*decoded)[i].error);
        args.push_back(std::move((*decoded)[i].value));
        for (const std::string& note : (*decoded)[i].notes)
          request_warnings.push_back(note);
      } else if (value != nullptr) {
        Notes notes;
        args.push_back(JsonToVariant(*value, p.type, p.name, &notes));
        for (const std::string& note : notes)
          request_warnings.push_back(note);
        if (release) ReleaseJson(*const_cast<json*>(value));
      } else if (p.optional) {
        args.push_back(p.def);
      } else if (p.type == PType::Object && sheet) {
        args.push_back(Variant(sheet));
      } else if (is_array || p.type == PType::Object || p.type == PType::Variant) {
        if (p.Required()) left_out.push_back(args.size());
        args.push_back(Variant());
      } else {
        if (p.Required()) left_out.push_back(args.size());
        args.push_back(JsonToVariant(p.type == PType::String ? json("") : json(0), p.type, p.name));
      }
    }
    std::string missing;
    int missing_count = 0;
    const CallArgs call{m->params, args};
    for (size_t i : left_out) {
      const ParamInfo& p = m->params[i];
      if (p.help.unread_if && p.help.unread_if(call)) continue;
      if (p.needs.required_if && !p.needs.required_if(call)) continue;
      missing += (missing.empty() ? "" : ", ") + p.name;
      ++missing_count;
    }
    if (missing_count > 0)
      throw RequestError(
          err::kArgumentNotOptional,
          std::string(missing_count > 1 ? "missing parameters of " : "missing parameter of ") +
              m->name + ": " + missing + " (`kovex help " + cls->progid() + " " + m->name +
              "` marks the required ones)");
  } catch (const RequestError& e) {
    return request_error(e.number(), e.what());
  } catch (const Error& e) {
    return request_error(e.number(), "an argument cannot be built: " + e.description());
  } catch (const std::bad_alloc&) {
    ReleaseMemoryReserve();
    return request_error(err::kOutOfMemory,
                         "an argument cannot be built: " + ErrorText(err::kOutOfMemory));
  }

  // The option texts are checked as the caller passed them.
  const std::vector<UnknownText> unknown = UnknownTexts(*m, args);
  // So are the other declarations (a failed call names the first broken
  // that can have failed it, a call that succeeds every level it went on with).
  const DeclaredNotes declared(*m, args);
  ClearMessages();
  std::string method_hint;  // the value the method named at fault
  try {
    Dispatch d = Dispatch::Create(progid);
    const MethodInfo* pass = cls->Find("PassSheet");
    if (sheet && pass != nullptr && pass != m) {
      std::vector<Variant> put = {Variant(sheet)};
      d.Invoke(*pass, put);
    }
    // The arguments passed by value are not read after the call: with
    // release, the method is handed them instead of a copy.
    Variant ret = release ? d.InvokeTaking(*m, args) : d.Invoke(*m, args);
    out.response["return"] = VariantToJson(ret);
  } catch (const Error& e) {
    out.status = 1;
    if (e.number() == err::kOutOfMemory) ReleaseMemoryReserve();
    SetError(out.response, e.number(), e.what());
    method_hint = FaultHint(e);
  } catch (const std::bad_alloc&) {
    out.status = 1;
    ReleaseMemoryReserve();
    SetError(out.response, err::kOutOfMemory, "Out of memory");
  } catch (const std::exception& e) {
    out.status = 1;
    SetError(out.response, 51, e.what());
  }
  ClearFaultHint();
  try {
    // A failure names every text that was not recognised; a success names
    // those of the parameters whose method fell back on them.
    std::string hint;
    json warnings = std::move(request_warnings);
    // A method that falls back says so itself (for every caller); the
    // declaration's words stand in only where it did not.
    const std::vector<std::string>& noted = MethodWarnings();
    for (const UnknownText& u : unknown)
      if (out.status == 0 && u.fallback &&
          std::find(noted.begin(), noted.end(), u.hint) == noted.end())
        warnings.push_back(u.hint);
    // The texts, the value the method itself found at fault, then the
    // declarations.
    if (out.status != 0)
      hint =
          ErrorHint(unknown, method_hint, declared.Hint(out.response["error"].value("number", 0)));
    if (out.status == 0)
      for (const std::string& w : declared.Warnings())
        warnings.push_back(w);
    // What the method itself noted, whatever its outcome; a fallback that
    // ended in the failure is said once, in the hint.
    for (const std::string& w : noted)
      if (out.status == 0 || std::none_of(unknown.begin(), unknown.end(),
                                          [&](const UnknownText& u) { return u.hint == w; }))
        warnings.push_back(w);
    if (!hint.empty()) out.response["hint"] = hint;
    if (!warnings.empty()) out.response["warnings"] = std::move(warnings);
    json jargs = json::object();
    ReleaseOnUnwind release_args(jargs);
    // Room for every argument: a growing object copies its members.
    jargs.get_ref<json::object_t&>().reserve(m->params.size());
    for (size_t i = 0; i < m->params.size(); ++i)
      if (m->params[i].byref) {
        if (defer) {
          out.args.push_back(std::move(args[i]));
          jargs[m->params[i].name] = nullptr;
          continue;
        }
        jargs[m->params[i].name] = VariantToJson(args[i]);
        if (release) args[i] = Variant();
      }
    out.response["args"] = std::move(jargs);
    out.response["messages"] = Messages();
  } catch (const std::exception&) {
    ReleaseMemoryReserve();
    out.args.clear();
    ReleaseJson(out.response);
    SetError(out.response, err::kOutOfMemory, "Out of memory");
    out.status = 1;
  }
  return out;
}

// The answer of a call whose own answer could not be built for lack of
// memory: error 7, or where even that cannot be built, the fixed one.
CallOutcome OutOfMemory() noexcept {
  ReleaseMemoryReserve();
  CallOutcome out;
  out.status = 1;
  try {
    SetError(out.response, err::kOutOfMemory, "Out of memory");
  } catch (...) {
    ReleaseJson(out.response);
    out.out_of_memory = true;
  }
  return out;
}

CallOutcome CallImpl(const std::string& progid, const std::string& member, const json& request,
                     std::shared_ptr<Object> sheet, bool release,
                     std::vector<Decoded>* decoded = nullptr) {
  try {
    return CallBody(progid, member, request, std::move(sheet), release, decoded);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  } catch (const std::length_error&) {
    return OutOfMemory();
  }
}

}  // namespace

CallOutcome CallJson(const std::string& progid, const std::string& member, const json& request,
                     std::shared_ptr<Object> sheet) {
  return CallImpl(progid, member, request, std::move(sheet), false);
}

CallOutcome CallJson(const std::string& progid, const std::string& member, json&& request,
                     std::shared_ptr<Object> sheet) {
  json owned = std::move(request);
  ReleaseAtExit release(owned);
  return CallImpl(progid, member, owned, std::move(sheet), true);
}

CallOutcome CallJsonText(const std::string& progid, const std::string& member, std::string& text,
                         std::shared_ptr<Object> sheet) {
  const ClassInfo* cls = TypeLibrary::Get().FindProgId(progid);
  const MethodInfo* m = cls != nullptr ? cls->Find(member) : nullptr;
  const size_t count = m != nullptr ? m->params.size() : 0;
  std::vector<Decoded> decoded(count);
  const auto index = m != nullptr ? ParamIndex(*m) : std::unordered_map<std::string, size_t>();
  std::unordered_map<std::string, size_t> place;
  // The argument of a parameter comes from the last of the members that
  // name it in the order of the request's keys (a repeated key keeps its
  // first place and takes its last value), as CallJson reads them.
  std::vector<size_t> chosen(count, std::numeric_limits<size_t>::max());
  auto take = [&](const std::string& key, json& value) {
    auto at = index.find(UCase(key));
    if (at == index.end()) return;  // an unknown parameter fails the call later
    const size_t i = at->second;
    const size_t key_place = place.try_emplace(key, place.size()).first->second;
    decoded[i].keys.push_back(key);
    if (chosen[i] != std::numeric_limits<size_t>::max() && key_place < chosen[i]) return;
    chosen[i] = key_place;
    decoded[i].value = Variant();
    decoded[i].error = nullptr;
    decoded[i].notes.clear();
    try {
      decoded[i].value =
          JsonToVariant(value, m->params[i].type, m->params[i].name, &decoded[i].notes);
    } catch (...) {
      decoded[i].error = std::current_exception();
    }
  };
  json request = json::object();
  ReleaseAtExit release(request);
  if (text.find_first_not_of(" \t\r\n") != std::string::npos)
    request = ParseRequestText(text, take, true);
  text.clear();
  text.shrink_to_fit();
  return CallImpl(progid, member, request, std::move(sheet), true,
                  request.is_object() ? &decoded : nullptr);
}

namespace {

// A value made for printing. Where memory runs out, the reserve is let go
// and it is made once more: nothing of it has been printed yet.
template <class Make>
auto Retrying(Make make) -> decltype(make()) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    ReleaseMemoryReserve();
    return make();
  }
}

// The serializer's output straight into the stream: printing holds no text.
class FileOutput : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  explicit FileOutput(std::FILE* to) : to_(to) {}
  void write_character(char c) override { fputc_unlocked(c, to_); }
  void write_characters(const char* s, std::size_t n) override { fwrite_unlocked(s, 1, n, to_); }

 private:
  std::FILE* to_;
};

// A variant printed as the text of VariantToJson(v) at the indent, an
// array element by element.
class VariantPrinter {
 public:
  VariantPrinter(std::FILE* to, nlohmann::detail::serializer<json>& out) : to_(to), out_(out) {}

  void Print(const Variant& v, unsigned indent) {
    if (const auto* a = v.HeldArray<double>())
      PrintArray(*a, indent, [](const double& d) { return json(d); });
    else if (const auto* s = v.HeldArray<std::string>())
      PrintArray(*s, indent, [](const std::string& t) { return json(t); });
    else if (const auto* e = v.HeldArray<Variant>())
      PrintArray(*e, indent, [](const Variant& x) { return VariantToJson(x); });
    else
      Made([&] { return VariantToJson(v); }, indent);
  }

 private:
  void Piece(const json& value, unsigned indent) { out_.dump(value, true, false, 2, indent); }
  // Makes a value, prints it and frees it without allocating.
  template <class Make>
  void Made(Make make, unsigned indent) {
    json value = Retrying(make);
    ReleaseAtExit release(value);
    Piece(value, indent);
  }
  void Spaces(unsigned n) {
    for (unsigned k = 0; k < n; ++k)
      std::fputc(' ', to_);
  }

  template <class T, class Conv>
  void PrintArray(const Array<T>& a, unsigned indent, Conv conv) {
    if (!a.IsDimmed()) {
      std::fputs("null", to_);
      return;
    }
    const int rank = a.Rank();
    bool ones = true;
    for (int d = 1; d <= rank; ++d)
      ones = ones && a.LBound(d) == 1;
    if (ones) {
      Data(a, indent, conv);
      return;
    }
    std::fputs("{\n", to_);
    Spaces(indent + 2);
    std::fputs("\"lbound\": ", to_);
    if (rank == 1) {
      Piece(json(a.LBound(1)), indent + 2);
    } else {
      std::fputs("[\n", to_);
      for (int d = 1; d <= rank; ++d) {
        Spaces(indent + 4);
        Piece(json(a.LBound(d)), indent + 4);
        std::fputs(d < rank ? ",\n" : "\n", to_);
      }
      Spaces(indent + 2);
      std::fputc(']', to_);
    }
    std::fputs(",\n", to_);
    Spaces(indent + 2);
    std::fputs("\"data\": ", to_);
    Data(a, indent + 2, conv);
    std::fputc('\n', to_);
    Spaces(indent);
    std::fputc('}', to_);
  }

  // Nested lists, first index outermost: element (i, j, k) sits at offset
  // (k n2 + j) n1 + i of the storage.
  template <class T, class Conv>
  void Data(const Array<T>& a, unsigned indent, Conv conv) {
    const int rank = a.Rank();
    const long n[3] = {a.Extent(1), rank > 1 ? a.Extent(2) : 1, rank > 2 ? a.Extent(3) : 1};
    const T* v = a.data();
    // The list of dimension d (0-based) at the indices fixed so far.
    auto list = [&](auto& self, int d, long offset, long stride, unsigned at) -> void {
      if (n[d] == 0) {
        std::fputs("[]", to_);
        return;
      }
      std::fputs("[\n", to_);
      for (long i = 0; i < n[d]; ++i) {
        Spaces(at + 2);
        if (d + 1 == rank)
          Made([&] { return conv(v[offset + i * stride]); }, at + 2);
        else
          self(self, d + 1, offset + i * stride, stride * n[d], at + 2);
        std::fputs(i + 1 < n[d] ? ",\n" : "\n", to_);
      }
      Spaces(at);
      std::fputc(']', to_);
    };
    list(list, 0, 0, 1, indent);
  }

  std::FILE* to_;
  nlohmann::detail::serializer<json>& out_;
};

void Print(std::FILE* to, json&& response, std::vector<Variant>* args) {
  // The same text as DumpResponse, written one top-level member (and one
  // argument) at a time, each freed once printed.
  json r = std::move(response);
  ReleaseAtExit release(r);
  using Serializer = nlohmann::detail::serializer<json>;
  std::optional<Serializer> made;
  try {
    Retrying([&] {
      made.emplace(std::make_shared<FileOutput>(to), ' ', json::error_handler_t::replace);
      return 0;
    });
  } catch (const std::bad_alloc&) {
    PrintOutOfMemory(to);  // nothing printed yet
    return;
  }
  Serializer& out = *made;
  auto piece = [&](const json& value, unsigned indent) { out.dump(value, true, false, 2, indent); };
  auto key = [&](const std::string& name, unsigned indent) {
    for (unsigned k = 0; k < indent; ++k)
      std::fputc(' ', to);
    json text = Retrying([&] { return json(name); });
    piece(text, 0);
    std::fputs(": ", to);
  };
  if (!r.is_object() || r.empty()) {
    piece(r, 0);
    std::fputc('\n', to);
    return;
  }
  std::fputs("{\n", to);
  size_t left = r.size();
  for (auto it = r.begin(); it != r.end(); ++it) {
    key(it.key(), 2);
    json& v = it.value();
    if (v.is_object() && !v.empty()) {
      std::fputs("{\n", to);
      size_t inner = v.size();
      const bool held = args != nullptr && it.key() == "args" && args->size() == v.size();
      size_t k = 0;
      for (auto a = v.begin(); a != v.end(); ++a, ++k) {
        key(a.key(), 4);
        if (held) {
          VariantPrinter(to, out).Print((*args)[k], 4);
          (*args)[k] = Variant();
        } else {
          piece(a.value(), 4);
        }
        ReleaseJson(a.value());
        std::fputs(--inner ? ",\n" : "\n", to);
      }
      std::fputs("  }", to);
    } else {
      piece(v, 2);
    }
    ReleaseJson(v);
    std::fputs(--left ? ",\n" : "\n", to);
  }
  std::fputs("}\n", to);
}

}  // namespace

void PrintResponse(std::FILE* to, json&& response) {
  Print(to, std::move(response), nullptr);
}

void PrintOutOfMemory(std::FILE* to) noexcept {
  static const char kText[] =
      "{\n  \"error\": {\n    \"number\": 7,\n    \"description\": \"Out of memory\"\n  }\n}\n";
  std::fwrite(kText, 1, sizeof kText - 1, to);
}

void PrintOutcome(std::FILE* to, CallOutcome&& outcome) {
  if (outcome.out_of_memory) {
    outcome.args.clear();
    PrintOutOfMemory(to);
    return;
  }
  std::vector<Variant> args = std::move(outcome.args);
  Print(to, std::move(outcome.response), &args);
}

void SaveWorkbook(CallOutcome& out, const Worksheet& sheet, const std::string& path) {
  if (out.out_of_memory) return;
  int number = 75;
  std::string description = "Out of memory";
  bool saved = false;
  try {
    sheet.SaveXlsx(path);
    saved = true;
  } catch (const std::bad_alloc&) {
    number = err::kOutOfMemory;
  } catch (const Error& e) {
    // Memory the save cannot get keeps its own number.
    if (e.number() == err::kOutOfMemory) number = err::kOutOfMemory;
    try {
      description = e.what();
    } catch (const std::bad_alloc&) {
      number = err::kOutOfMemory;
    }
  }
  if (number == err::kOutOfMemory) ReleaseMemoryReserve();
  try {
    if (saved) {
      out.response["xlsx"] = path;
      return;
    }
    if (out.status != 0) return;
    json r = json::object();
    ReleaseAtExit release(r);
    r.get_ref<json::object_t&>().reserve(out.response.size() + 1);
    SetError(r, number, "cannot save the workbook: " + description);
    for (auto it = out.response.begin(); it != out.response.end(); ++it)
      if (it.key() != "return") r[it.key()] = std::move(it.value());
    std::swap(out.response, r);  // r now holds what is left of the call's answer
    out.status = 1;
  } catch (const std::bad_alloc&) {
    // No answer names the workbook, so none is left.
    if (saved) unlink(path.c_str());
    out.args.clear();
    ReleaseJson(out.response);
    out = OutOfMemory();
  }
}

}  // namespace kovex
