// The hostile-input sweep: every method of every class in the type library,
// called through the dispatch boundary with a table of careless and hostile
// arguments per parameter type. A class is covered the day it is registered.
//
// For every call: no crash (under the sanitizer build, no out-of-bounds read
// either), a result or a numbered error, no NaN or infinity in the return
// value or any argument, nothing written by a call that the boundary refuses,
// an array input with another lower bound (also one held in a variant
// parameter) gives the answer of the same data with lower bound 1. The
// declarations are checked, not trusted: a parameter
// declared read-only comes back unchanged from every call, whatever is passed
// in a parameter declared a result gives the same answer, and a result array
// comes back with its declared rank. A method that formats a worksheet gets
// a sheet of its own, and the sheet is saved after every call with a text
// argument as the command saves it: written with every part well-formed XML,
// or refused with 75 and no file left (the texts include the formulas and
// lengths past the file format's limits, NULs, control characters and lists
// of more items than the workbook writer holds). Such a method's plain texts
// are an address, so that its plain call writes in the sheet and a hostile
// text lands in a cell; a hostile text of characters is given also with the
// other optional texts at their defaults (a list of that text alone).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "foundation/class_frame.h"
#include "foundation/host.h"
#include "foundation/random.h"
#include "foundation/worksheet.h"
#include "server/dispatch.h"
#include "server/type_library.h"
#include "tests/test_support.h"
#include "tests/xlsx_parts.h"

namespace kovex {
namespace {

constexpr long kRows = 8;
const double kData[kRows] = {5.1, 4.9, 6.2, 5.5, 4.8, 6.0, 5.3, 5.9};
const char* const kLabels[kRows] = {"a", "b", "a", "b", "a", "b", "a", "b"};

bool IsText(PType t) {
  return t == PType::String || t == PType::StringArray;
}

// An element of an array parameter.
Variant Element(PType type, double x, long k) {
  if (type == PType::StringArray) return Variant(std::string(kLabels[k % kRows]));
  if (type == PType::Int16Array || type == PType::Int32Array)
    return Variant(static_cast<double>(k % 3 + 1));
  (void)x;
  return Variant(x);
}

// An array of the parameter's type: rows x cols x depth (cols 0: rank 1,
// depth 0: rank 2) with lower bounds lb, element (i, j, k) from f(i, j + k).
template <class F>
Variant MakeArray(PType type, long rows, long cols, long lb, F f, long depth = 0) {
  auto fill = [&](auto& a, auto conv) {
    if (cols == 0) {
      a.ReDim(lb, lb + rows - 1);
      for (long i = 0; i < rows; ++i)
        a(lb + i) = conv(f(i, 0), i);
    } else if (depth > 0) {
      a.ReDim(lb, lb + rows - 1, lb, lb + cols - 1, lb, lb + depth - 1);
      for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j)
          for (long k = 0; k < depth; ++k)
            a(lb + i, lb + j, lb + k) = conv(f(i, j + k), i + j + k);
    } else {
      a.ReDim(lb, lb + rows - 1, lb, lb + cols - 1);
      for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j)
          a(lb + i, lb + j) = conv(f(i, j), i + j);
    }
  };
  if (type == PType::StringArray) {
    Array<std::string> a;
    fill(a, [&](double x, long k) { return Element(type, x, k).ToString(); });
    return Variant(a);
  }
  if (type == PType::VariantArray) {
    VArray a;
    fill(a, [&](double x, long) { return Variant(x); });
    return Variant(a);
  }
  Array<double> a;
  fill(a, [&](double x, long k) { return Element(type, x, k).ToDouble(); });
  return Variant(a);
}

// The extents an array parameter is built with: two columns from rank 2, a
// depth of two for rank 3.
long Cols(const ParamInfo& p) {
  return p.rank >= 2 ? 2 : 0;
}
long Depth(const ParamInfo& p) {
  return p.rank == 3 ? 2 : 0;
}

// The data every array input starts from: varied values, two columns for a
// matrix (the first the constant column).
Variant BaseArray(const ParamInfo& p, long lb = 1) {
  long cols = Cols(p);
  if (cols == 0) return MakeArray(p.type, kRows, 0, lb, [](long i, long) { return kData[i]; });
  return MakeArray(
      p.type, kRows, cols, lb, [](long i, long j) { return j == 0 ? 1.0 : kData[(i * 3) % kRows]; },
      Depth(p));
}

// Plausible values for every parameter, so that each hostile value meets a
// call that could otherwise succeed; the first set with which the method
// succeeds is the base.
struct Plain {
  double number;
  const char* text;
  bool truth;
};
const Plain kPlain[] = {{0.95, "Not equals", false}, {3, "3", true}, {10, "Normal", false}};

// A method that formats a worksheet (one handed over as an argument).
bool FormatsSheet(const MethodInfo& m) {
  for (const ParamInfo& p : m.params)
    if (p.type == PType::Object) return true;
  return false;
}

Variant BaseValue(const ParamInfo& p, const Plain& plain, bool sheet) {
  if (p.out) return Variant();
  switch (p.type) {
    case PType::Double:
    case PType::Variant:
      return Variant(plain.number);
    case PType::Int16:
      return Variant(static_cast<int16_t>(plain.number));
    case PType::Int32:
      return Variant(static_cast<int32_t>(plain.number));
    case PType::Bool:
      return Variant(plain.truth);
    case PType::String:
      // A worksheet method's texts were the plain texts too ("Not equals"),
      // which are no address: its calls never wrote in the sheet.
      return Variant(std::string(sheet ? "B2" : plain.text));
    case PType::Object:
      return Variant(std::shared_ptr<Object>(std::make_shared<Worksheet>()));
    default:
      return BaseArray(p);
  }
}

struct Hostile {
  std::string label;
  Variant value;
  bool same_as_base = false;  // the lower-bound cases: the base answer is due
  bool refused = false;       // the boundary refuses it before the method runs
  bool characters = false;    // a text of characters the workbook's XML cannot carry as they are
};

std::vector<Hostile> HostileValues(const ParamInfo& p) {
  const std::string long_text(100000, 'x');
  std::vector<Hostile> h;
  if (!p.IsArray()) {
    if (p.type == PType::Object) return {{"nothing", Variant()}};
    if (p.type == PType::Bool) return {{"true", Variant(true)}, {"false", Variant(false)}};
    // 1E+50: distribution parameters far beyond what draws and inverses cover.
    for (double x : {0.0, -1.0, 1e99, 1e308, -1e308, 5e-324, 32768.0, 1e50})
      h.push_back({"number " + std::to_string(x), Variant(x)});
    h.push_back({"empty text", Variant(std::string())});
    h.push_back({"long text", Variant(long_text)});
    if (IsText(p.type)) h.push_back({"numeric text", Variant(std::string("3"))});
    if (p.type != PType::String) return h;
    // Formulas nested past the evaluator's bound and past the file format's,
    // a formula and a text past the format's lengths (the text in characters
    // outside the basic plane, which count twice).
    std::string funcs, astral;
    for (int k = 0; k < 65; ++k)
      funcs += "SUM(";
    for (int k = 0; k < 20000; ++k)
      astral += "\xF0\x9F\x98\x80";
    for (auto& [label, text] : std::vector<std::pair<const char*, std::string>>{
             {"4,000 nested parentheses",
              "=" + std::string(4000, '(') + "1" + std::string(4000, ')')},
             {"8,000 signs", "=" + std::string(8000, '-') + "1"},
             {"65 nested functions", "=" + funcs + "1" + std::string(65, ')')},
             {"a formula of 8,193 characters", "=" + std::string(8192, '1')},
             {"20,000 characters outside the basic plane", astral}})
      h.push_back({label, Variant(text)});
    // Characters XML cannot carry as they are, and 256 empty list items.
    for (auto& [label, text] : std::vector<std::pair<const char*, std::string>>{
             {"a NUL", std::string("ab\0cd", 5)},
             {"a formula holding a NUL", std::string("=1\0+2", 5)},
             {"control characters",
              "a\x01"
              "b\x0B"
              "c\x1F"},
             {"a formula's text holding a control character", "=\"a\x01\"&\"b\""},
             {"U+FFFE and U+FFFF",
              "a\xEF\xBF\xBE"
              "b\xEF\xBF\xBF"},
             {"255 commas", std::string(255, ',')}})
      h.push_back({label, Variant(text), false, false, true});
    return h;
  }
  const long cols = Cols(p), depth = Depth(p);
  auto constant = [&](double v, long rows, long c = -1) {
    return MakeArray(
        p.type, rows, c < 0 ? cols : c, 1, [v](long, long) { return v; }, c < 0 ? depth : 0);
  };
  h.push_back({"not dimensioned", Variant()});
  h.push_back({"no element", MakeArray(
                                 p.type, 0, cols, 1, [](long, long) { return 0.0; }, depth)});
  for (long lb : {0L, 2L, -3L})
    h.push_back({"lower bound " + std::to_string(lb), BaseArray(p, lb), !p.out, false});
  if (p.rank != 0)
    h.push_back({"wrong rank", constant(1.0, 3, p.rank == 2 ? 0 : 1), false, !p.out});
  if (p.rank != 3)
    h.push_back({"rank 3",
                 MakeArray(
                     p.type, 3, 1, 1, [](long i, long) { return kData[i]; }, 2),
                 false, !p.out});
  h.push_back({"all missing", constant(1e99, kRows)});
  // One cell no count can hold among plausible values (frequency columns).
  for (double v : {1e99, -1.0})
    h.push_back(
        {"one count of " + std::to_string(v),
         MakeArray(
             p.type, kRows, cols, 1, [v](long i, long) { return i == 2 ? v : kData[i]; }, depth)});
  h.push_back({"huge values", MakeArray(
                                  p.type, kRows, cols, 1,
                                  [](long i, long) { return i % 2 ? 1e308 : -1e308; }, depth)});
  h.push_back({"denormals", constant(5e-324, kRows)});
  h.push_back({"one row", BaseArray(p).ArrayRank() == 2
                              ? MakeArray(p.type, 1, cols, 1, [](long, long) { return 1.0; })
                              : constant(5.0, 1)});
  h.push_back({"all equal", constant(5.0, kRows)});
  h.push_back({"high bound",
               MakeArray(
                   p.type, 2, cols, 2147483646L, [](long i, long) { return kData[i]; }, depth)});
  if (p.type == PType::StringArray) {
    Array<std::string> t(1, 3);
    t(1) = "";
    t(2) = long_text;
    t(3) = "a";
    h.push_back({"texts", Variant(t)});
  }
  return h;
}

struct Outcome {
  int error = 0;
  Variant ret;
  std::vector<Variant> args;
};

// What the sweep found wrong, in words naming the method and the argument.
struct Finding {
  std::string method;  // Class.Method
  std::string where;   // the call: the argument and the value it was given
  std::string what;
};
using Findings = std::vector<Finding>;

// The method a call's description names ("yHTest.OneTOutput, dy: no element").
std::string Method(const std::string& where) {
  return where.substr(0, where.find_first_of(", "));
}

// The value as the method sees it (the boundary's conversion to the
// parameter's type), so that an argument can be compared with what came back;
// the value itself where it does not convert.
Variant AsSeen(const ParamInfo& p, const Variant& v, bool* converts = nullptr) {
  if (converts) *converts = true;
  try {
    switch (p.type) {
      case PType::Double:
        return Variant(v.ToDouble());
      case PType::String:
        return Variant(v.ToString());
      case PType::Bool:
        return Variant(v.ToBool());
      case PType::Int16:
        return Variant(v.ToInt16());
      case PType::Int32:
        return Variant(v.ToInt32());
      case PType::DoubleArray:
        return Variant(v.ToDoubleArray());
      case PType::StringArray:
        return Variant(v.ToStringArray());
      case PType::Int16Array:
        return Conv<Array<int16_t>>::To(Conv<Array<int16_t>>::From(v));
      case PType::Int32Array:
        return Conv<Array<int32_t>>::To(Conv<Array<int32_t>>::From(v));
      default:
        return v;
    }
  } catch (const Error&) {
    if (converts) *converts = false;
    return v;
  }
}

// Whether the sheet holds a NUL in a value, a comment or a list (which no
// file can carry: a save that succeeds has cut it there).
bool HoldsNul(const Worksheet& sheet) {
  const auto nul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
  for (const auto& [rc, cell] : sheet.Cells())
    if (nul(cell.value) || (cell.comment && nul(cell.comment->text)) ||
        (cell.validation && nul(cell.validation->formula1)))
      return true;
  return false;
}

// A worksheet saved as the command saves it: the file is written with every
// part well-formed XML and nothing cut, or the save fails with 75 and leaves
// none.
void CheckSave(const Worksheet& sheet, const std::string& where, Findings& found) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("kovex_sweep_" + std::to_string(getpid()) + ".xlsx");
  std::filesystem::remove(path);
  try {
    sheet.SaveXlsx(path.string());
    if (!std::filesystem::exists(path))
      found.push_back({Method(where), where, "saved no file"});
    else if (std::string part = testing::IllFormedPart(path.string()); !part.empty())
      found.push_back({Method(where), where, "saved a part that is not well-formed: " + part});
    if (HoldsNul(sheet)) found.push_back({Method(where), where, "saved a value cut at a NUL"});
  } catch (const Error& e) {
    if (e.number() != 75)
      found.push_back({Method(where), where, "the save failed with " + std::to_string(e.number())});
    if (std::filesystem::exists(path))
      found.push_back({Method(where), where, "a failed save left a file"});
  } catch (const std::exception& e) {
    found.push_back({Method(where), where, std::string("the save threw ") + e.what()});
  }
  std::filesystem::remove(path);
}

Outcome Call(const ClassInfo& cls, const MethodInfo& m, std::vector<Variant> args,
             const std::string& where, Findings& found, bool save = false) {
  Outcome o;
  ResetRnd();
  ClearMessages();
  const std::vector<Variant> passed = args;
  // A sheet passed (rather than nothing) is a fresh one for every call.
  std::shared_ptr<Worksheet> sheet;
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i].type() == VType::Object &&
        std::dynamic_pointer_cast<Worksheet>(args[i].ToObject())) {
      sheet = std::make_shared<Worksheet>();
      args[i] = Variant(std::shared_ptr<Object>(sheet));
    }
  try {
    Dispatch d = Dispatch::Create(cls);
    o.ret = d.Invoke(m, args);
  } catch (const Error& e) {
    o.error = e.number();
    if (e.number() <= 0)
      found.push_back({Method(where), where, "error number " + std::to_string(e.number())});
  } catch (const std::exception& e) {
    found.push_back({Method(where), where,
                     std::string("an exception that is not a numbered error: ") + e.what()});
  }
  if (sheet && save) CheckSave(*sheet, where, found);
  for (size_t i = 0; i < args.size(); ++i)
    if (sheet && args[i].type() == VType::Object) args[i] = passed[i];
  if (!o.ret.AllFinite()) found.push_back({Method(where), where, "the return value is not finite"});
  for (size_t i = 0; i < args.size(); ++i) {
    const ParamInfo& p = m.params[i];
    if (!args[i].AllFinite()) found.push_back({Method(where), where, p.name + " is not finite"});
    // A by-reference parameter declared read-only comes back as it was passed.
    if (p.byref && !p.out && !p.writes && i < passed.size() &&
        !(AsSeen(p, args[i]) == AsSeen(p, passed[i])))
      found.push_back({Method(where), where,
                       p.name +
                           " is declared read-only but the call changed it (declare it .InOut() or "
                           ".Out())"});
  }
  o.args = std::move(args);
  return o;
}

// A result array comes back with the rank its declaration shows.
void CheckResultRanks(const MethodInfo& m, const Outcome& o, const std::string& where,
                      Findings& found) {
  if (o.error != 0) return;
  for (size_t i = 0; i < m.params.size(); ++i) {
    const ParamInfo& p = m.params[i];
    const int r = o.args[i].ArrayRank();
    if (!p.IsArray() || !p.out || r == 0) continue;
    if (p.rank == 0 ? r > 2 : r != p.rank)
      found.push_back({Method(where), where,
                       "the result " + p.name + " came back with rank " + std::to_string(r) +
                           ", its declaration says " +
                           (p.rank == 0 ? std::string("1 or 2") : std::to_string(p.rank)) +
                           " (declare .Rank(" + std::to_string(r) + "))"});
  }
}

// Arrays held in variant parameters reach the method with lower bounds 1
// too: with every variant input holding a column (the first a 0/1 response,
// the others data) or a one-column matrix, another lower bound on one of them
// gives the answer of lower bound 1.
void SweepVariantArrays(const ClassInfo& cls, const MethodInfo& m, const std::vector<Variant>& base,
                        Findings& found) {
  std::vector<size_t> held;
  for (size_t k = 0; k < m.params.size(); ++k)
    if (m.params[k].type == PType::Variant && !m.params[k].out) held.push_back(k);
  if (held.empty()) return;
  for (long cols : {0L, 1L}) {
    auto column = [&](size_t k, long lb) {
      const bool response = k == held.front();
      return MakeArray(PType::DoubleArray, kRows, cols, lb, [response](long i, long) {
        return response ? static_cast<double>((i * 5) % 3 == 0) : kData[i];
      });
    };
    std::vector<Variant> args = base;
    for (size_t k : held)
      args[k] = column(k, 1);
    const std::string shape = cols == 0 ? "column" : "one-column matrix";
    const std::string name = cls.name + "." + m.name;
    Outcome expected = Call(cls, m, args, name + " (variants holding a " + shape + ")", found);
    for (size_t k : held)
      for (long lb : {0L, -3L}) {
        std::vector<Variant> shifted = args;
        shifted[k] = column(k, lb);
        const std::string where = name + ", " + m.params[k].name + ": " + shape +
                                  " in a variant from " + std::to_string(lb);
        Outcome got = Call(cls, m, shifted, where, found);
        bool same = got.error == expected.error && got.ret == expected.ret;
        for (size_t i = 0; same && i < args.size(); ++i)
          same = i == k || got.args[i] == expected.args[i];
        if (!same) found.push_back({Method(where), where, "differs from lower bound 1"});
      }
  }
}

// Calls every method of a class with plain and then hostile arguments.
Findings SweepClass(const ClassInfo& cls) {
  Findings found;
  FixedRandomize fixed(1);
  for (const MethodInfo& m : cls.methods) {
    const std::string name = cls.name + "." + m.name;
    std::vector<Variant> base;
    Outcome expected;
    for (const Plain& plain : kPlain) {
      base.clear();
      for (const ParamInfo& p : m.params)
        base.push_back(BaseValue(p, plain, FormatsSheet(m)));
      expected = Call(cls, m, base, name + " (plain arguments)", found, true);
      if (expected.error == 0) break;
    }
    CheckResultRanks(m, expected, name + " (plain arguments)", found);
    SweepVariantArrays(cls, m, base, found);

    for (size_t k = 0; k < m.params.size(); ++k) {
      const ParamInfo& pk = m.params[k];
      for (const Hostile& h : HostileValues(pk)) {
        std::vector<Variant> args = base;
        args[k] = h.value;
        const std::string where = name + ", " + pk.name + ": " + h.label;
        Outcome got = Call(cls, m, args, where, found, pk.type == PType::String);
        if (h.characters && FormatsSheet(m)) {
          std::vector<Variant> alone = args;
          for (size_t i = 0; i < args.size(); ++i)
            if (i != k && m.params[i].type == PType::String && m.params[i].optional)
              alone[i] = m.params[i].def;
          Call(cls, m, alone, where + " (other optional texts at their defaults)", found, true);
        }
        if (h.refused) {
          if (got.error != 9) found.push_back({Method(where), where, "not refused with 9"});
          for (size_t i = 0; i < args.size(); ++i)
            if (!(got.args[i] == args[i]))
              found.push_back(
                  {Method(where), where, m.params[i].name + " written by a refused call"});
        }
        // Another lower bound of an input gives the answer of lower bound 1;
        // whatever is passed in a result gives the same answer as nothing.
        // (A value the boundary cannot convert to the result's type, a text
        // for a number, fails before the method runs.)
        bool converts = true;
        AsSeen(pk, h.value, &converts);
        if (h.same_as_base || (pk.out && !h.refused && converts)) {
          const char* why = pk.out ? " is declared a result but what was passed in it changed "
                                     "the answer (declare it read)"
                                   : " differs from lower bound 1";
          bool same = got.error == expected.error && got.ret == expected.ret;
          std::string differs =
              same ? "" : (got.error != expected.error ? "the error" : "the return value");
          for (size_t i = 0; same && i < args.size(); ++i)
            if (i != k && !(got.args[i] == expected.args[i])) {
              same = false;
              differs = m.params[i].name;
            }
          if (!same)
            found.push_back(
                {Method(where), where, (pk.out ? pk.name + why + ": " + differs : differs + why)});
        }
      }
    }
  }
  return found;
}

std::vector<std::string> ClassNames() {
  std::vector<std::string> names;
  for (const ClassInfo* c : TypeLibrary::Get().Classes())
    names.push_back(c->name);
  return names;
}

// The findings once per method and fault, each with the first call that
// showed it.
std::string Report(const Findings& found) {
  std::set<std::string> seen;
  std::string text = std::to_string(found.size()) + " findings:\n";
  for (const Finding& f : found)
    if (seen.insert(f.method + f.what).second) text += f.where + ": " + f.what + "\n";
  return text;
}

class HostileSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileSweep, EveryMethodSurvivesHostileArguments) {
  const ClassInfo* cls = TypeLibrary::Get().FindClass(GetParam());
  ASSERT_NE(cls, nullptr);
  EchoMessages(false);
  Findings found = SweepClass(*cls);
  EXPECT_TRUE(found.empty()) << Report(found);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, HostileSweep, ::testing::ValuesIn(ClassNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// The numbers written in double quotes in a text ("10, 20, 30" gives 10, 20
// and 30).
std::vector<double> QuotedNumbers(const std::string& text) {
  std::vector<double> found;
  for (size_t open = text.find('"'); open != std::string::npos;) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string inside = text.substr(open + 1, close - open - 1);
    for (size_t k = 0; k < inside.size();) {
      char* end = nullptr;
      const double x = std::strtod(inside.c_str() + k, &end);
      const size_t used = static_cast<size_t>(end - inside.c_str());
      if (used > k) {
        found.push_back(x);
        k = used;
      } else {
        ++k;
      }
    }
    open = text.find('"', close + 1);
  }
  return found;
}

// Statements of a parameter that cannot be true, or leave out what a caller
// needs: a fallback that does not say what it does, an example outside the
// declared unit, and an array's "Left empty" that does not say whether it
// means the array not given, given with no element ([]) or both.
std::vector<std::string> WrongStatements(const ParamInfo& p) {
  std::vector<std::string> faults;
  const ParamDoc& d = p.help;
  if (d.fallback && d.falls_back.empty())
    faults.push_back("falls back on another text without saying what it does (.FallsBack)");
  if (d.unit.rfind("fraction", 0) == 0)
    for (double x : QuotedNumbers(d.doc))
      if (x < 0 || x > 1) {
        faults.push_back("an example (" + std::to_string(x) + ") outside its unit, a fraction");
        break;
      }
  if (p.IsArrayInput() && !d.empty.empty() && d.empty.rfind("not given", 0) != 0 &&
      d.empty.rfind("[]", 0) != 0)
    faults.push_back(".Empty of an array does not start with \"not given\", \"[]\" or both");
  return faults;
}

// What the reference must say of every parameter: its meaning, and for a
// result array what its cells, or its rows and columns, hold; and a result's
// shape words agree with its declared rank.
Findings MissingDocs(const ClassInfo& cls) {
  Findings found;
  for (const MethodInfo& m : cls.methods) {
    if (m.summary.empty()) found.push_back({cls.name + "." + m.name, "", "no summary"});
    for (const ParamInfo& p : m.params) {
      const std::string where = cls.name + "." + m.name + ", " + p.name;
      const ParamDoc& d = p.help;
      if (d.doc.empty()) found.push_back({Method(where), where, "no .Doc"});
      for (const std::string& fault : WrongStatements(p))
        found.push_back({Method(where), where, fault});
      if (!p.IsArray() || !p.out) continue;
      // A column's .Doc says what each element holds; a table says what its
      // rows and columns are.
      if (p.rank != 1 && d.rows.empty() && d.cols.empty() && d.layout.empty())
        found.push_back({Method(where), where, "a result table without .Rows/.Cols or .Layout"});
      if (!d.cells.empty() && p.rank != 1)
        found.push_back({Method(where), where,
                         ".Cells on a result declared of rank " + std::to_string(p.rank)});
      if ((!d.rows.empty() || !d.cols.empty()) && p.rank == 1)
        found.push_back({Method(where), where,
                         ".Rows/.Cols on a result declared of rank 1 (declare .Rank(2))"});
    }
  }
  return found;
}

// The classes the command knows (the test binary registers some of its own).
std::set<std::string> CommandClasses() {
  std::set<std::string> names;
  int status = 0;
  const std::string out = testing::RunKovex("classes", status);
  const nlohmann::json listed = nlohmann::json::parse(out);
  for (const auto& c : listed["classes"])
    names.insert(c["class"].get<std::string>());
  return names;
}

// Every parameter and result of every class the command lists is described.
TEST(Declarations, EveryParameterAndResultIsDescribed) {
  Findings found;
  const std::set<std::string> shipped = CommandClasses();
  for (const ClassInfo* c : TypeLibrary::Get().Classes()) {
    if (!shipped.count(c->name)) continue;
    Findings f = MissingDocs(*c);
    found.insert(found.end(), f.begin(), f.end());
  }
  EXPECT_TRUE(found.empty()) << Report(found);
}

// The checks themselves, on a small class whose declarations can be made
// wrong on purpose.
class Scaler : public Unattached {
 public:
  // total = the sum of dy; dy itself is multiplied by factor when scale is set.
  void Sum(Array<double>& dy, Array<double>& total, bool scale) {
    Array<double> t(1, 1);
    t(1) = 0;
    for (long i = dy.LBound(1); i <= dy.UBound(1); ++i) {
      t(1) += dy(i);
      if (scale) dy(i) *= 2;
    }
    total = t;
  }
};

ClassInfo ScalerClass(P dy, P total) {
  return ClassBuilder<Scaler>("Scaler", false)
      .Method("Sum", &Scaler::Sum,
              {dy.Help().doc.empty() ? dy.Doc("The data") : dy, total,
               P("scale", false).Doc("Double dy")})
      .Summary("Sums dy")
      .Build();
}

bool Finds(const Findings& found, const std::string& words) {
  for (const Finding& f : found)
    if (f.what.find(words) != std::string::npos) return true;
  return false;
}

TEST(Declarations, TheSweepChecksDirectionRankAndDescriptions) {
  EchoMessages(false);
  const P total = P("total").Out().Doc("The sum").Cells({"Sum of dy"});
  // Declared truthfully, apart from dy being written when scale is set.
  ClassInfo good = ScalerClass(P("dy"), total);
  Findings found = SweepClass(good);
  EXPECT_TRUE(Finds(found, "dy is declared read-only but the call changed it"));
  EXPECT_FALSE(Finds(found, "declared a result"));
  EXPECT_TRUE(SweepClass(ScalerClass(P("dy").InOut(), total)).empty());
  EXPECT_TRUE(MissingDocs(good).empty());

  // A read parameter declared a result.
  found = SweepClass(ScalerClass(P("dy").Out(), total));
  EXPECT_TRUE(Finds(found, "dy is declared a result but what was passed in it changed the answer"));
  // A result of another rank than declared; a missing description.
  EXPECT_TRUE(Finds(SweepClass(ScalerClass(P("dy").InOut(), P("total").Out().Rank(2))),
                    "came back with rank 1"));
  EXPECT_TRUE(Finds(MissingDocs(ScalerClass(P("dy").InOut(), P("total").Out())), "no .Doc"));
  EXPECT_TRUE(
      Finds(MissingDocs(ScalerClass(P("dy").InOut(), P("total").Out().Rank(2).Doc("The sum"))),
            "a result table without .Rows/.Cols or .Layout"));

  // Each kind of wrong statement, on a declaration made wrong on purpose;
  // the same said rightly is no finding.
  struct Wrong {
    P dy;
    const char* finding;
  } wrong[] = {
      {P("dy").InOut().Empty("fails with 9"), "does not start with \"not given\""},
      {P("dy").InOut().Texts({"All"}, TextMatch::Exact, /*fallback=*/true),
       "without saying what it does"},
      {P("dy").InOut().Doc("The data, e.g. \"10, 20, 30\"").Unit("fraction, 0 to 1"),
       "outside its unit"},
  };
  for (const Wrong& w : wrong)
    EXPECT_TRUE(Finds(MissingDocs(ScalerClass(w.dy, total)), w.finding)) << w.finding;
  for (const P& right : {P("dy").InOut().Empty("not given or []: fails with 9"),
                         P("dy").InOut().Empty("[]: the sum is 0"),
                         P("dy").InOut().Texts({"All"}).FallsBack("every row is summed"),
                         P("dy").InOut().Doc("e.g. \"0.1, 0.2\"").Unit("fraction, 0 to 1")})
    EXPECT_TRUE(MissingDocs(ScalerClass(right, total)).empty());
}

}  // namespace
}  // namespace kovex
