#include "server/json_bridge.h"

#include <cmath>

#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/text.h"

namespace kovex {

using json = nlohmann::ordered_json;

namespace {

[[noreturn]] void Bad(const std::string& what, const std::string& why) {
  throw RequestError(err::kTypeMismatch, what + ": " + why);
}

Variant Scalar(const json& j, PType type, const std::string& what) {
  switch (type) {
    case PType::Double:
    case PType::Int16:
    case PType::Int32: {
      double d;
      if (j.is_number())
        d = j.get<double>();
      else if (j.is_boolean())
        d = j.get<bool>() ? -1.0 : 0.0;
      else if (j.is_string() && TryTextToNumber(j.get<std::string>(), d)) {
      } else
        Bad(what, "a number is expected");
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

template <class T>
Variant BuildArray(const json& data, long lb1, long lb2, int rank, PType elem,
                   const std::string& what, T (*get)(const Variant&)) {
  Array<T> a;
  if (rank == 1) {
    a.ReDim(lb1, lb1 + static_cast<long>(data.size()) - 1);
    for (size_t i = 0; i < data.size(); ++i) {
      if (data[i].is_array() || data[i].is_object())
        Bad(what, "a one-dimensional array is expected");
      a(lb1 + static_cast<long>(i)) = get(Scalar(data[i], elem, what));
    }
  } else {
    long rows = static_cast<long>(data.size());
    long cols = rows ? static_cast<long>(data[0].size()) : 0;
    a.ReDim(lb1, lb1 + rows - 1, lb2, lb2 + cols - 1);
    for (long r = 0; r < rows; ++r) {
      const json& row = data[static_cast<size_t>(r)];
      if (!row.is_array() || static_cast<long>(row.size()) != cols)
        Bad(what, "the rows of a two-dimensional array must have equal lengths");
      for (long c = 0; c < cols; ++c)
        a(lb1 + r, lb2 + c) = get(Scalar(row[static_cast<size_t>(c)], elem, what));
    }
  }
  return Variant(a);
}

Variant ArrayFromJson(const json& j, PType type, const std::string& what) {
  if (j.is_null()) return Variant();
  json data = j;
  long lb1 = 1, lb2 = 1;
  if (j.is_object()) {
    if (!j.contains("data") || !j["data"].is_array()) Bad(what, "an array object needs \"data\"");
    data = j["data"];
    if (j.contains("lbound")) {
      const json& lb = j["lbound"];
      if (lb.is_number_integer())
        lb1 = lb.get<long>();
      else if (lb.is_array() && lb.size() == 2 && lb[0].is_number_integer() &&
               lb[1].is_number_integer()) {
        lb1 = lb[0].get<long>();
        lb2 = lb[1].get<long>();
      } else
        Bad(what, "\"lbound\" must be an integer or a pair of integers");
    }
  } else if (!j.is_array()) {
    Bad(what, "an array is expected");
  }
  bool two_d = !data.empty() && data[0].is_array();
  if (j.is_object() && j["lbound"].is_array()) two_d = true;
  int rank = two_d ? 2 : 1;
  PType elem = ElementType(type);
  switch (type) {
    case PType::DoubleArray:
      return BuildArray<double>(data, lb1, lb2, rank, elem, what,
                                [](const Variant& v) { return v.ToDouble(); });
    case PType::StringArray:
      return BuildArray<std::string>(data, lb1, lb2, rank, elem, what,
                                     [](const Variant& v) { return v.ToString(); });
    case PType::Int16Array:
    case PType::Int32Array:
      return BuildArray<double>(data, lb1, lb2, rank, elem, what,
                                [](const Variant& v) { return v.ToDouble(); });
    default:
      return BuildArray<Variant>(data, lb1, lb2, rank, elem, what,
                                 [](const Variant& v) { return v; });
  }
}

template <class T>
json ArrayToJson(const Array<T>& a, json (*conv)(const T&)) {
  if (!a.IsDimmed()) return nullptr;
  json data = json::array();
  if (a.Rank() == 1) {
    for (long i = a.LBound(1); i <= a.UBound(1); ++i)
      data.push_back(conv(a(i)));
    if (a.LBound(1) == 1) return data;
    return json{{"lbound", a.LBound(1)}, {"data", data}};
  }
  for (long i = a.LBound(1); i <= a.UBound(1); ++i) {
    json row = json::array();
    for (long c = a.LBound(2); c <= a.UBound(2); ++c)
      row.push_back(conv(a(i, c)));
    data.push_back(row);
  }
  if (a.LBound(1) == 1 && a.LBound(2) == 1) return data;
  return json{{"lbound", {a.LBound(1), a.LBound(2)}}, {"data", data}};
}

json ParamJson(const ParamInfo& p) {
  json j{{"name", p.name}, {"type", PTypeName(p.type)}, {"byref", p.byref}};
  if (p.optional) {
    j["optional"] = true;
    j["default"] = VariantToJson(p.def);
  }
  return j;
}

}  // namespace

Variant JsonToVariant(const json& j, PType type, const std::string& what) {
  switch (type) {
    case PType::DoubleArray:
    case PType::StringArray:
    case PType::VariantArray:
    case PType::Int16Array:
    case PType::Int32Array:
      return ArrayFromJson(j, type, what);
    case PType::Object:
      if (j.is_null()) return Variant();
      Bad(what, "objects cannot be passed as JSON");
    default:
      if (j.is_null() && type != PType::Variant) Bad(what, "a value is expected");
      return Scalar(j, type, what);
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
      return ArrayToJson<double>(v.ToDoubleArray(), [](const double& d) { return json(d); });
    case VType::ArrayString:
      return ArrayToJson<std::string>(v.ToStringArray(),
                                      [](const std::string& s) { return json(s); });
    case VType::ArrayVariant:
      return ArrayToJson<Variant>(v.ToVariantArray(),
                                  [](const Variant& e) { return VariantToJson(e); });
  }
  return nullptr;
}

json ClassesJson() {
  json classes = json::array();
  for (const ClassInfo* c : TypeLibrary::Get().Classes()) {
    json methods = json::array();
    for (const MethodInfo& m : c->methods) {
      // The slot follows from the dispatch id, so a slot kept for a method
      // not built yet (ClassBuilder::Skip) still counts.
      int slot = static_cast<int>(m.dispid - kDispIdBase) - (c->attaches ? 2 : 0) + 1;
      json params = json::array();
      for (const ParamInfo& p : m.params)
        params.push_back(ParamJson(p));
      char id[16];
      std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(m.dispid));
      json jm{{"slot", slot},
              {"name", m.name},
              {"dispid", id},
              {"params", params},
              {"returns", PTypeName(m.ret)}};
      if (m.kind == MemberKind::PropertyPut) jm["kind"] = "propput";
      methods.push_back(jm);
    }
    classes.push_back(json{{"class", c->name},
                           {"progid", c->progid()},
                           {"interface", c->iface()},
                           {"attaches", c->attaches},
                           {"methods", methods}});
  }
  return json{{"library", "kovex"}, {"classes", classes}};
}

CallOutcome CallJson(const std::string& progid, const std::string& member, const json& request,
                     std::shared_ptr<Object> sheet) {
  CallOutcome out;
  auto request_error = [&](int number, const std::string& text) {
    out.response = json{{"error", {{"number", number}, {"description", text}}}};
    out.status = 2;
    return out;
  };
  if (!request.is_object())
    return request_error(err::kTypeMismatch, "the request must be a JSON object");
  const ClassInfo* cls = TypeLibrary::Get().FindProgId(progid);
  if (cls == nullptr) return request_error(err::kCannotCreateObject, "unknown class: " + progid);
  const MethodInfo* m = cls->Find(member);
  if (m == nullptr)
    return request_error(err::kNoSuchMember, "unknown member of " + cls->name + ": " + member);

  // Arguments in parameter order.
  std::vector<Variant> args;
  try {
    for (auto it = request.begin(); it != request.end(); ++it) {
      bool known = false;
      for (const ParamInfo& p : m->params)
        known = known || UCase(p.name) == UCase(it.key());
      if (!known) {
        std::string names;
        for (const ParamInfo& p : m->params)
          names += (names.empty() ? "" : ", ") + p.name;
        throw RequestError(448, "unknown parameter of " + m->name + ": " + it.key() +
                                    " (its parameters: " + names + ")");
      }
    }
    for (const ParamInfo& p : m->params) {
      const json* value = nullptr;
      for (auto it = request.begin(); it != request.end(); ++it)
        if (UCase(it.key()) == UCase(p.name)) value = &it.value();
      bool is_array = p.type >= PType::DoubleArray;
      if (value != nullptr) {
        args.push_back(JsonToVariant(*value, p.type, p.name));
      } else if (p.optional) {
        args.push_back(p.def);
      } else if (p.type == PType::Object && sheet) {
        args.push_back(Variant(sheet));
      } else if (is_array || p.type == PType::Object || p.type == PType::Variant) {
        args.push_back(Variant());
      } else if (p.byref) {
        args.push_back(JsonToVariant(p.type == PType::String ? json("") : json(0), p.type, p.name));
      } else {
        throw RequestError(err::kArgumentNotOptional,
                           "missing parameter of " + m->name + ": " + p.name);
      }
    }
  } catch (const RequestError& e) {
    return request_error(e.number(), e.what());
  }

  ClearMessages();
  try {
    Dispatch d = Dispatch::Create(progid);
    const MethodInfo* pass = cls->Find("PassSheet");
    if (sheet && pass != nullptr && pass != m) {
      std::vector<Variant> put = {Variant(sheet)};
      d.Invoke(*pass, put);
    }
    Variant ret = d.Invoke(*m, args);
    out.response["return"] = VariantToJson(ret);
  } catch (const Error& e) {
    out.response["error"] = json{{"number", e.number()}, {"description", e.description()}};
    out.status = 1;
  } catch (const std::bad_alloc&) {
    out.response["error"] = json{{"number", err::kOutOfMemory}, {"description", ErrorText(7)}};
    out.status = 1;
  }
  json jargs = json::object();
  for (size_t i = 0; i < m->params.size(); ++i)
    if (m->params[i].byref) jargs[m->params[i].name] = VariantToJson(args[i]);
  out.response["args"] = jargs;
  out.response["messages"] = Messages();
  return out;
}

}  // namespace kovex
