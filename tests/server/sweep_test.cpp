// The hostile-input sweep: every method of every class in the type library,
// called through the dispatch boundary with a table of careless and hostile
// arguments per parameter type. A class is covered the day it is registered.
//
// For every call: no crash (under the sanitizer build, no out-of-bounds read
// either), a result or a numbered error, no NaN or infinity in the return
// value or any argument, nothing written by a call that the boundary refuses,
// and an array input with another lower bound gives the answer of the same
// data with lower bound 1.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "foundation/random.h"
#include "server/type_library.h"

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

Variant BaseValue(const ParamInfo& p, const Plain& plain) {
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
      return Variant(std::string(plain.text));
    case PType::Object:
      return Variant();
    default:
      return BaseArray(p);
  }
}

struct Hostile {
  std::string label;
  Variant value;
  bool same_as_base = false;  // the lower-bound cases: the base answer is due
  bool refused = false;       // the boundary refuses it before the method runs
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

Outcome Call(const ClassInfo& cls, const MethodInfo& m, std::vector<Variant> args,
             const std::string& where) {
  Outcome o;
  ResetRnd();
  ClearMessages();
  try {
    Dispatch d = Dispatch::Create(cls.progid());
    o.ret = d.Invoke(m, args);
  } catch (const Error& e) {
    o.error = e.number();
    EXPECT_GT(e.number(), 0) << where;
  } catch (const std::exception& e) {
    ADD_FAILURE() << where << ": an exception that is not a numbered error: " << e.what();
  }
  EXPECT_TRUE(o.ret.AllFinite()) << where << ": the return value is not finite";
  for (size_t i = 0; i < args.size(); ++i)
    EXPECT_TRUE(args[i].AllFinite()) << where << ": " << m.params[i].name << " is not finite";
  o.args = std::move(args);
  return o;
}

std::vector<std::string> ClassNames() {
  std::vector<std::string> names;
  for (const ClassInfo* c : TypeLibrary::Get().Classes())
    names.push_back(c->name);
  return names;
}

class HostileSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileSweep, EveryMethodSurvivesHostileArguments) {
  const ClassInfo* cls = TypeLibrary::Get().FindClass(GetParam());
  ASSERT_NE(cls, nullptr);
  EchoMessages(false);
  FixedRandomize fixed(1);
  for (const MethodInfo& m : cls->methods) {
    const std::string name = cls->name + "." + m.name;
    std::vector<Variant> base;
    Outcome expected;
    for (const Plain& plain : kPlain) {
      base.clear();
      for (const ParamInfo& p : m.params)
        base.push_back(BaseValue(p, plain));
      expected = Call(*cls, m, base, name + " (plain arguments)");
      if (expected.error == 0) break;
    }

    for (size_t k = 0; k < m.params.size(); ++k) {
      for (const Hostile& h : HostileValues(m.params[k])) {
        std::vector<Variant> args = base;
        args[k] = h.value;
        const std::string where = name + ", " + m.params[k].name + ": " + h.label;
        Outcome got = Call(*cls, m, args, where);
        if (h.refused) {
          EXPECT_EQ(got.error, 9) << where;
          for (size_t i = 0; i < args.size(); ++i)
            EXPECT_TRUE(got.args[i] == args[i])
                << where << ": " << m.params[i].name << " written by a refused call";
        }
        if (h.same_as_base) {
          EXPECT_EQ(got.error, expected.error) << where;
          EXPECT_TRUE(got.ret == expected.ret) << where;
          for (size_t i = 0; i < args.size(); ++i)
            if (i != k)
              EXPECT_TRUE(got.args[i] == expected.args[i])
                  << where << ": " << m.params[i].name << " differs from lower bound 1";
        }
        if (HasFailure()) return;  // one report per class is enough to act on
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, HostileSweep, ::testing::ValuesIn(ClassNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace kovex
