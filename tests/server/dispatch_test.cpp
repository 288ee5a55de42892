#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/arith.h"
#include "foundation/class_frame.h"
#include "foundation/yPath.h"
#include "server/dispatch.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

// A class of the test binary only, to exercise the dispatch layer.
class yProbe : public HostAttached {
 public:
  void Scale(Array<double>& dy, double factor, std::string& ErrorCode, bool Twice) {
    Array<double> out(1, dy.size());
    for (long i = 1; i <= dy.size(); ++i)
      out(i) = dy(dy.LBound() + i - 1) * factor * (Twice ? 2 : 1);
    dy = out;
    ErrorCode = "scaled";
  }
  // Writes a result and then fails: the result must reach the caller.
  void WriteThenFail(double& result) {
    result = 42;
    Raise(err::kDivisionByZero);
  }
  double Half(double x) { return x / 2; }
  // Sums over the third index of a rank-3 input (seen from lower bounds 1).
  void Layers(Array<double>& cube, Array<double>& sums) {
    Array<double> out(1, cube.Extent(1), 1, cube.Extent(2));
    for (long i = 1; i <= cube.Extent(1); ++i)
      for (long j = 1; j <= cube.Extent(2); ++j)
        for (long k = 1; k <= cube.Extent(3); ++k)
          out(i, j) = Add(out(i, j), cube(i, j, k));
    sums = out;
  }
  // A variant taken by value: its elements and a copy of it back.
  double Count(Variant data, Variant& copy) {
    copy = data;
    return static_cast<double>(data.ToVariantArray().size());
  }
};

const bool probe_registered =
    ClassBuilder<yProbe>("yProbe", true)
        .Method("Scale", &yProbe::Scale,
                {P("dy").InOut(), P("factor"), P("ErrorCode").Out(), P("Twice", false)})
        .Method("WriteThenFail", &yProbe::WriteThenFail, {P("result").Out()})
        .Method("Half", &yProbe::Half, {P("x")})
        .Method("Layers", &yProbe::Layers, {P("cube").Rank(3), P("sums").Out().Rank(2)})
        .Method("Count", &yProbe::Count, {P("data"), P("copy").Out()})
        .Register();

TEST(TypeLibrary, DispatchIdsFollowTheProcedureList) {
  const ClassInfo* probe = TypeLibrary::Get().FindClass("yProbe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->progid(), "kovex.yProbe");
  EXPECT_EQ(probe->iface(), "_yProbe");
  // Creation and destruction take the first two ids.
  EXPECT_EQ(probe->methods[0].dispid, 0x60030002);
  EXPECT_EQ(probe->methods[2].dispid, 0x60030004);
  EXPECT_TRUE(probe->methods[0].params[0].byref);
  EXPECT_FALSE(probe->methods[0].params[1].byref);
  EXPECT_TRUE(probe->methods[0].params[3].optional);
  const ClassInfo* path = TypeLibrary::Get().FindClass("yPath");
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(path->attaches);
  EXPECT_EQ(path->methods.at(0).name, "AppPath");
  EXPECT_EQ(path->methods.at(0).dispid, 0x60030000);
}

TEST(Dispatch, CallsByNameAndIdWithDefaultsAndWriteBack) {
  Dispatch d = Dispatch::Create("kovex.yProbe");
  std::vector<Variant> args = {Variant(Array<double>::From({1, 2}, 0)), Variant(3.0), Variant("")};
  Variant ret = d.Invoke("scale", args);  // member names ignore case
  EXPECT_TRUE(ret.IsEmpty());
  Array<double> dy = args[0].ToDoubleArray();
  EXPECT_EQ(dy.LBound(), 1);  // the method's own bounds replace the caller's
  EXPECT_EQ(args[2].ToString(), "scaled");
  std::vector<Variant> half = {Variant(5.0)};
  EXPECT_EQ(d.Invoke(0x60030004, half).ToDouble(), 2.5);

  std::vector<Variant> fail = {Variant(0.0)};
  try {
    d.Invoke("WriteThenFail", fail);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 11);
  }
  EXPECT_EQ(fail[0].ToDouble(), 42);
  // The object stays usable after a failed call.
  std::vector<Variant> again = {Variant(8.0)};
  EXPECT_EQ(d.Invoke("Half", again).ToDouble(), 4);

  std::vector<Variant> none;
  try {
    d.Invoke("Nope", none);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 438);
  }
}

TEST(Dispatch, AttachingClassNeedsARunningHost) {
  HostWithdrawn gone;
  try {
    Dispatch::Create("kovex.yProbe");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 429);
  }
  Dispatch p = Dispatch::Create("kovex.yPath");
  std::vector<Variant> none;
  EXPECT_EQ(p.Invoke("AppPath", none).ToString(), yPath().AppPath());
}

TEST(JsonBridge, RequestAndResponseShapes) {
  using json = nlohmann::ordered_json;
  CallOutcome out = CallJson("kovex.yProbe", "Scale",
                             json{{"dy", {{"lbound", 0}, {"data", {1, 2}}}}, {"factor", 1e99}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["dy"], json({1e99, 2e99}));
  EXPECT_EQ(out.response["args"]["ErrorCode"], "scaled");
  EXPECT_TRUE(out.response["return"].is_null());

  // MissingValue survives the round trip exactly.
  json parsed = json::parse(out.response.dump());
  EXPECT_EQ(parsed["args"]["dy"][0].get<double>(), 1e99);

  out = CallJson("kovex.yProbe", "WriteThenFail", json::object());
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.response["error"]["number"], 11);
  EXPECT_EQ(out.response["args"]["result"], 42.0);

  struct {
    json request;
    const char* member;
    int number;
  } bad[] = {
      {json{{"x", "abc"}}, "Half", 13}, {json{{"y", 1}}, "Half", 448},
      {json::object(), "Half", 449},    {json{{"dy", {{1, 2}, {3}}}, {"factor", 1}}, "Scale", 13},
      {json::array(), "Half", 13},      {json::object(), "Nothing", 438}};
  for (const auto& c : bad) {
    CallOutcome o = CallJson("kovex.yProbe", c.member, c.request);
    EXPECT_EQ(o.status, 2) << c.request.dump();
    EXPECT_EQ(o.response["error"]["number"], c.number) << c.request.dump();
  }
  EXPECT_EQ(CallJson("kovex.yNothing", "X", json::object()).status, 2);
}

// The command prints a response piece by piece: the text must be exactly the
// one DumpResponse gives, empty and nested members included.
TEST(JsonBridge, PrintedPieceByPieceAsDumped) {
  using json = nlohmann::ordered_json;
  const json responses[] = {
      json{{"return", nullptr},
           {"args", {{"dy", {1.5, 1e99}}, {"m", {{1, 2}, {3, 4}}}, {"e", json::array()}}},
           {"messages", {"a \"quoted\" \xff text"}}},
      json{{"error", {{"number", 9}, {"description", "x"}}}, {"args", json::object()}},
      json::object(), json{{"v", json::object()}}};
  for (const json& r : responses) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buf, &size);
    PrintResponse(f, json(r));
    std::fclose(f);
    EXPECT_EQ(std::string(buf, size), DumpResponse(r) + "\n");
    std::free(buf);
  }
  // The fixed answer of a call whose answer could not be built for lack of
  // memory reads as the error 7 the command otherwise prints.
  CallOutcome short_of_memory;
  short_of_memory.status = 1;
  short_of_memory.out_of_memory = true;
  char* buf = nullptr;
  size_t size = 0;
  std::FILE* f = open_memstream(&buf, &size);
  PrintOutcome(f, std::move(short_of_memory));
  std::fclose(f);
  EXPECT_EQ(std::string(buf, size),
            DumpResponse(json{{"error", {{"number", 7}, {"description", ErrorText(7)}}}}) + "\n");
  std::free(buf);
}

// The command's path (arguments decoded as their members are read, the
// text freed as it is read, the arguments printed from their variants) gives
// the text the parsed request's call gives: repeated keys and names that
// differ in case, errors in parameter order, bounds echoed, failures.
TEST(JsonBridge, TextCallsAnswerAsParsedCalls) {
  const struct {
    const char* member;
    std::string text;
  } cases[] = {
      {"Scale", R"({"dy": [1, 2], "factor": 2, "DY": [3], "dy": [4, 5, 6]})"},
      {"Scale", R"({"dy": {"lbound": 0, "data": [1, 2]}, "factor": 1.5, "twice": true})"},
      {"Scale", R"({"factor": "abc", "dy": [[1]]})"},
      {"Scale", R"({"dy": [[1]], "factor": 1})"},
      {"Half", R"({"x": "abc", "y": 1})"},
      {"Half", "  \n"},
      {"WriteThenFail", ""},
      {"Layers",
       R"({"cube": {"lbound": [0, 1, -1], "data": [[[1, 2], [3, 4]], [[5, 6], [7, 8]]]}})"},
      {"Layers", R"({"cube": [[[]]]})"},
      {"Count", R"({"data": [[1, "a\u00e9\n"], [true, null]], "copy": 5})"},
      {"Count", R"({"data": {"lbound": [0, -2], "data": [[1.5], [-0.0]]}})"},
      {"Count", R"({"data": []})"},
      {"Nothing", R"({"a": 1})"},
      {"Half", "[1]"},
      {"Scale", "{\"dy\": [" + std::string(20 << 20, ' ') + "1], \"factor\": 3}"},
  };
  auto printed = [](auto print) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buf, &size);
    print(f);
    std::fclose(f);
    std::string text(buf, size);
    std::free(buf);
    return text;
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    CallOutcome got = CallJsonText("kovex.yProbe", c.member, text);
    EXPECT_TRUE(text.empty());
    const nlohmann::ordered_json request = c.text.find_first_not_of(" \n") == std::string::npos
                                               ? nlohmann::ordered_json::object()
                                               : ParseRequest(c.text);
    CallOutcome want = CallJson("kovex.yProbe", c.member, request);
    EXPECT_EQ(got.status, want.status) << c.text;
    // The text also shows a key repeated exactly, which the parsed request
    // has lost: the warning of a key named twice counts it too.
    const auto none = nlohmann::ordered_json::array();
    const auto got_warnings = got.response.value("warnings", none);
    EXPECT_EQ(got_warnings.size(), want.response.value("warnings", none).size()) << c.text;
    if (c.text.find(R"("DY": [3], "dy")") != std::string::npos) {
      EXPECT_NE(got_warnings.dump().find(R"(dy is named 3 times in the request)"),
                std::string::npos)
          << got_warnings.dump();
    }
    got.response.erase("warnings");
    want.response.erase("warnings");
    EXPECT_EQ(printed([&](std::FILE* f) { PrintOutcome(f, std::move(got)); }),
              printed([&](std::FILE* f) { PrintResponse(f, std::move(want.response)); }))
        << c.text;
  }
  for (const char* bad : {R"({"x": })", R"({"x": 1e400})", "{\"x\": \"\xff\"}"}) {
    std::string text = bad;
    int got = 0, want = 0;
    try {
      CallJsonText("kovex.yProbe", "Half", text);
    } catch (const RequestError& e) {
      got = e.number();
    }
    try {
      ParseRequest(bad);
    } catch (const RequestError& e) {
      want = e.number();
    }
    EXPECT_NE(got, 0) << bad;
    EXPECT_EQ(got, want) << bad;
  }
}

// Requests are built member by member in place (no member of a growing
// object is copied): the value is the one the library's parser gives, key
// order and the last of repeated keys included.
TEST(JsonBridge, RequestsParseAsTheLibraryParses) {
  using json = nlohmann::ordered_json;
  for (const char* text :
       {R"({"b": [1, -2, 3.5e300, 18446744073709551615], "a": {"z": null, "y": [true, false]}})",
        R"({"dy": [1], "x": "t\u00e9\n", "dy": [2, [3, {"k": {}}]], "x": []})",
        R"([[], {}, [[[]]], {"a": {"a": {"a": 1}}, "b": 2, "a": 3}])", R"("text")", "-0", "{}"}) {
    const json got = ParseRequest(text), want = json::parse(text);
    EXPECT_EQ(got, want) << text;
    EXPECT_EQ(got.dump(), want.dump()) << text;
  }
}

TEST(JsonBridge, ArraysInBothDirections) {
  using json = nlohmann::ordered_json;
  Variant m = JsonToVariant(json{{1, 2, 3}, {4, 5, 6}}, PType::DoubleArray, "m");
  Array<double> a = m.ToDoubleArray();
  EXPECT_EQ(a.Rank(), 2);
  EXPECT_EQ(a(2, 3), 6);
  EXPECT_EQ(VariantToJson(m), json({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_TRUE(JsonToVariant(nullptr, PType::DoubleArray, "m").IsEmpty());
  Array<double> empty = JsonToVariant(json::array(), PType::DoubleArray, "m").ToDoubleArray();
  EXPECT_TRUE(empty.IsDimmed());
  EXPECT_EQ(empty.size(), 0);
  EXPECT_EQ(VariantToJson(Variant(empty)), json::array());
  EXPECT_TRUE(VariantToJson(Variant(Array<double>())).is_null());
  Variant lb =
      JsonToVariant(json{{"lbound", {0, 1}}, {"data", {{1}, {2}}}}, PType::DoubleArray, "m");
  EXPECT_EQ(lb.ToDoubleArray().LBound(1), 0);
  EXPECT_EQ(VariantToJson(lb), (json{{"lbound", {0, 1}}, {"data", {{1}, {2}}}}));
  Array<std::string> s = JsonToVariant(json{"a", 2}, PType::StringArray, "s").ToStringArray();
  EXPECT_EQ(s(2), "2");
}

// Rank 3 travels as nested arrays, first index outermost, like the rows of
// a matrix; other lower bounds as a list of three.
TEST(JsonBridge, RankThreeArrays) {
  using json = nlohmann::ordered_json;
  const json cube = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}, {{9, 10}, {11, 12}}};
  Variant v = JsonToVariant(cube, PType::DoubleArray, "c");
  Array<double> a = v.ToDoubleArray();
  ASSERT_EQ(a.Rank(), 3);
  EXPECT_EQ(a.Extent(1), 3);
  EXPECT_EQ(a.Extent(3), 2);
  EXPECT_EQ(a(3, 2, 1), 11);
  EXPECT_EQ(a(1, 1, 2), 2);
  EXPECT_EQ(a.data()[1], 5);  // the first index varies fastest in storage
  EXPECT_EQ(VariantToJson(v), cube);
  const json shifted = {{"lbound", {0, 1, -1}}, {"data", cube}};
  Variant s = JsonToVariant(shifted, PType::VariantArray, "c");
  EXPECT_EQ(s.ToVariantArray().LBound(3), -1);
  EXPECT_EQ(VariantToJson(s), shifted);
  Array<std::string> none =
      JsonToVariant(json::parse("[[]]"), PType::StringArray, "c").ToStringArray();
  EXPECT_EQ(none.Rank(), 2);
  Array<double> flat =
      JsonToVariant(json::parse("[[[]]]"), PType::DoubleArray, "c").ToDoubleArray();
  EXPECT_EQ(flat.Rank(), 3);
  EXPECT_EQ(flat.size(), 0);

  // Through a call: the method sees lower bounds 1, the caller gets its own back.
  CallOutcome out = CallJson("kovex.yProbe", "Layers", json{{"cube", shifted}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["sums"], json({{3, 7}, {11, 15}, {19, 23}}));
  EXPECT_EQ(out.response["args"]["cube"], shifted);

  struct {
    const char* member;
    json request;
    int status, number;
  } bad[] = {
      {"Layers", json{{"cube", {{{1, 2}, {3}}}}}, 2, 13},       // ragged innermost arrays
      {"Layers", json{{"cube", {{{1}, {2}}, {3, 4}}}}, 2, 13},  // ragged nesting
      {"Layers", json{{"cube", {{{{1}}}}}}, 2, 13},             // four levels
      {"Layers", json{{"cube", {{"lbound", {1, 1, 1, 1}}, {"data", cube}}}}, 2, 13},
      {"Layers", json{{"cube", {1, 2}}}, 1, 9},            // rank 1 for rank 3
      {"Scale", json{{"dy", cube}, {"factor", 1}}, 1, 9},  // rank 3 for rank 1
  };
  for (const auto& c : bad) {
    CallOutcome o = CallJson("kovex.yProbe", c.member, c.request);
    EXPECT_EQ(o.status, c.status) << c.request.dump();
    EXPECT_EQ(o.response["error"]["number"], c.number) << c.request.dump();
  }
}

TEST(ServerEntryPoints, SharedLibraryExportsThem) {
  void* lib = dlopen(kovex::testing::SharedLibPath(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using Fn0 = int32_t (*)();
  using GetCls = int32_t (*)(const char*, const void**);
  auto reg = reinterpret_cast<Fn0>(dlsym(lib, "DllRegisterServer"));
  auto unreg = reinterpret_cast<Fn0>(dlsym(lib, "DllUnregisterServer"));
  auto can_unload = reinterpret_cast<Fn0>(dlsym(lib, "DllCanUnloadNow"));
  auto get_cls = reinterpret_cast<GetCls>(dlsym(lib, "DllGetClassObject"));
  ASSERT_TRUE(reg && unreg && can_unload && get_cls);
  EXPECT_EQ(can_unload(), 0);
  const void* cls = nullptr;
  EXPECT_EQ(get_cls("kovex.yPath", &cls), 0);
  ASSERT_NE(cls, nullptr);
  // The class object creates an object whose AppPath is the library's folder.
  const ClassInfo* info = static_cast<const ClassInfo*>(cls);
  {
    std::shared_ptr<Object> obj = info->create();
    std::vector<Variant> none;
    std::string folder = info->methods.at(0).invoke(*obj, none, false).ToString();
    EXPECT_EQ(folder,
              std::filesystem::canonical(kovex::testing::SharedLibPath()).parent_path().string());
  }
  EXPECT_NE(get_cls("kovex.yNothing", &cls), 0);
  EXPECT_EQ(unreg(), 0);
  EXPECT_NE(get_cls("kovex.yPath", &cls), 0);
  EXPECT_EQ(reg(), 0);
  EXPECT_EQ(get_cls("kovex.yPath", &cls), 0);
  dlclose(lib);
}

TEST(ServerEntryPoints, CanUnloadOnlyWithoutLiveObjects) {
  long before = LiveObjects();
  {
    Dispatch d = Dispatch::Create("kovex.yPath");
    EXPECT_EQ(LiveObjects(), before + 1);
  }
  EXPECT_EQ(LiveObjects(), before);
}

}  // namespace
}  // namespace kovex
