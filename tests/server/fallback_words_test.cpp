// The words of every fallback, checked by calling: each example request (or
// working request of tests/data/requests.json) is called with a text its
// option parameter does not recognise, and what the call wrote is compared
// with what the declared sentence says it writes, against the same call with
// a recognised text.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

json With(json r, const std::string& name, json value) {
  r[name] = std::move(value);
  return r;
}

// One fallback call and what it is compared with.
struct Fallback {
  const testing::ExampleRequest& x;
  const MethodInfo& m;
  const ParamInfo& p;
  CallOutcome fell;   // with a text the parameter does not take
  CallOutcome known;  // with the text the request gives, or the first listed
  std::string known_text;
  CallOutcome Text(const std::string& text) const {
    return CallJson("kovex." + x.cls, x.method, With(x.request, p.name, text));
  }
  const json& Args(const CallOutcome& o) const { return o.response["args"]; }
  // The results the method writes (its .Out() parameters), by name.
  std::vector<std::string> Results() const {
    std::vector<std::string> r;
    for (const ParamInfo& q : m.params)
      if (q.out) r.push_back(q.name);
    return r;
  }
};

// Every number of a JSON value, in order.
void Numbers(const json& v, std::vector<double>& out) {
  if (v.is_number()) out.push_back(v.get<double>());
  if (v.is_array())
    for (const json& e : v)
      Numbers(e, out);
}
std::vector<double> Numbers(const json& v) {
  std::vector<double> out;
  Numbers(v, out);
  return out;
}

// The check of one sentence: "" where the call wrote what it says.
using Check = std::function<std::string(const Fallback&)>;

// Results with declared cells: those named by a word the sentence leaves at
// 0 are 0, every other cell is what the recognised text gives.
std::string CellsLeftAt0(const Fallback& f, const std::vector<std::string>& zero_words) {
  std::string bad;
  for (const ParamInfo& q : f.m.params) {
    if (!q.out || q.help.cells.empty()) continue;
    const json& fell = f.Args(f.fell)[q.name];
    const json& known = f.Args(f.known)[q.name];
    for (size_t i = 0; i < q.help.cells.size() && i < fell.size(); ++i) {
      const std::string& name = q.help.cells[i];
      bool zero = false;
      for (const std::string& w : zero_words)
        zero = zero || name.find(w) != std::string::npos;
      if (zero ? fell[i] != 0 : fell[i] != known[i])
        bad += q.name + " cell " + std::to_string(i + 1) + " (" + name + ") is " + fell[i].dump() +
               (zero ? ", not 0" : ", not " + known[i].dump()) + "; ";
    }
  }
  return bad;
}

// The results equal those of another text.
std::string AsText(const Fallback& f, const std::string& text) {
  const CallOutcome as = f.Text(text);
  std::string bad;
  for (const std::string& r : f.Results())
    if (f.Args(f.fell)[r] != f.Args(as)[r]) bad += r + " differs from that of \"" + text + "\"; ";
  return bad;
}

// Cells a to b of every result that has them are 0 (or stay 1E+99).
std::string CellsAre(const Fallback& f, size_t a, size_t b, double value) {
  std::string bad;
  for (const std::string& r : f.Results()) {
    const json& v = f.Args(f.fell)[r];
    if (!v.is_array() || v.size() < b || (!v.empty() && v[0].is_array())) continue;
    for (size_t i = a; i <= b; ++i)
      if (v[i - 1] != value)
        bad += r + " cell " + std::to_string(i) + " is " + v[i - 1].dump() + "; ";
  }
  return bad;
}

std::string EveryNumberIs(const Fallback& f, const std::string& result, double value) {
  const json& v = f.Args(f.fell)[result];
  for (double x : Numbers(v))
    if (x != value) return result + " holds " + json(x).dump() + "; ";
  return v.is_null() ? result + " is null; " : "";
}

// The check of each sentence, chosen by its words.
std::string CheckSentence(const Fallback& f, const std::string& s) {
  static const std::regex as_text(R"re(as (?:with )?"([^"]+)")re");
  static const std::regex cells(R"(cells (\d+) to (\d+) (?:stay|are) 0)");
  std::smatch m;
  if (s.find("left at 0") != std::string::npos) {
    std::vector<std::string> zero = {"p-value"};
    if (s.find("bounds are left at 0") != std::string::npos)
      zero.insert(zero.end(), {"Lower bound", "Upper bound"});
    return CellsLeftAt0(f, zero);
  }
  if (std::regex_search(s, m, as_text)) return AsText(f, m[1]);
  if (std::regex_search(s, m, cells)) return CellsAre(f, std::stoul(m[1]), std::stoul(m[2]), 0);
  if (s == "nothing is solved: the result is not dimensioned (null)") {
    std::string bad;
    for (const std::string& r : f.Results())
      if (!f.Args(f.fell)[r].is_null()) bad += r + " is not null; ";
    return bad;
  }
  if (s == "nothing is drawn: a table of zeros") return EveryNumberIs(f, f.Results().front(), 0);
  if (s == "a name the chart does not take leaves the sigma it names at 0: where the chart uses "
           "that sigma and no historical sigma stands in, the limits lie on the centre line") {
    // The example charts use the sigma they name; a historical one would stand in.
    for (const auto& [key, value] : f.x.request.items())
      if (key.rfind("HistSD", 0) == 0 &&
          ((value.is_number() && value.get<double>() != 0) ||
           (value.is_string() && value.get<std::string>().find_first_not_of(' ') != std::string::npos)))
        return "";
    // One row of limits (a column per sigma multiple) per point.
    const json& a = f.Args(f.fell);
    const std::vector<double> centre = Numbers(a["CCL"]);
    for (const char* side : {"LCL", "UCL"}) {
      const json& rows = a[side];
      if (centre.empty() || rows.size() != centre.size())
        return std::string(side) + " has no row per point; ";
      for (size_t i = 0; i < rows.size(); ++i)
        for (double v : Numbers(rows[i]))
          if (v != centre[i]) return std::string(side) + " lies off the centre line; ";
    }
    return "";
  }
  // Words that name the recognised text the call does as.
  static const std::map<std::string, std::string> like = {
      {"maximum likelihood", "Maximum"},
      {"a non-blank text is taken as the lower limit", "Lower"},
      {"the fractions are in percent", "ercent"},
  };
  if (const auto it = like.find(s); it != like.end()) {
    for (const std::string& t : f.p.help.texts)
      if (t.find(it->second) != std::string::npos) return AsText(f, t);
    return "no recognised text holds \"" + it->second + "\"; ";
  }
  if (s == "the full analysis is made" || s == "the linear design") return AsText(f, "");
  const json& a = f.Args(f.fell);
  // The life-data tables: every column but the first (the probability or
  // time it is read at) stays missing.
  if (s == "curves stay 1E+99" || s == "columns 2 to 5 stay 1E+99" ||
      s == "every cell but the time stays 1E+99") {
    std::string bad;
    for (const std::string& r : f.Results()) {
      const json& v = a[r];
      if (!v.is_array()) continue;
      for (const json& e : v) {
        const std::vector<double> cells = Numbers(e);
        for (size_t i = e.is_array() ? 1 : 0; i < cells.size(); ++i)
          if (cells[i] != 1e99) bad = r + " holds " + json(cells[i]).dump() + "; ";
      }
    }
    return bad;
  }
  if (s == "sigma is 0: every Z is 1E+99 and the MR centre is 0") {
    for (double z : Numbers(a["DataY1"]))
      if (z != 1e99) return "a Z is " + json(z).dump() + "; ";
    for (double c : Numbers(a["CCL2"]))
      if (c != 0) return "the MR centre is " + json(c).dump() + "; ";
    return "";
  }
  if (s == "sigma is 0, so every point lands in zone 4") {
    for (double y : Numbers(a["DataY"]))
      if (y != 3.5 && y != -3.5) return "a point is plotted at " + json(y).dump() + "; ";
    return "";
  }
  if (s == "every position is 0, so there is no least-squares line") {
    // The plotting positions (the one result all 0 that the recognised
    // text fills) are 0.
    for (const std::string& r : f.Results()) {
      const std::vector<double> fell = Numbers(a[r]), known = Numbers(f.Args(f.known)[r]);
      bool zero = !fell.empty(), known_zero = true;
      for (double v : fell)
        zero = zero && v == 0;
      for (double v : known)
        known_zero = known_zero && v == 0;
      if (zero && !known_zero) return "";
    }
    return "no result holds positions of 0; ";
  }
  if (s.rfind("no critical value is used", 0) == 0)
    return a[f.Results().front()].is_array() ? "" : "no rows; ";
  // The tables a life-data method leaves missing.
  if (s == "every cell stays 1E+99" || s == "curves stay 1E+99") {
    std::string bad;
    for (const std::string& r : f.Results())
      for (double v : Numbers(f.Args(f.fell)[r]))
        if (v != 1e99) {
          bad += r + " holds " + json(v).dump() + "; ";
          break;
        }
    return bad;
  }
  if (s.find("Cannot Find solution") != std::string::npos) {
    if (s.find("no model table") != std::string::npos && !a["regtable"].is_null())
      return "regtable is written; ";
    const json& msgs = f.fell.response["messages"];
    for (const json& t : msgs)
      if (t.get<std::string>().find("Cannot Find solution") != std::string::npos) return "";
    return "no \"Cannot Find solution\" message; ";
  }
  return "no check for these words; ";
}

TEST(FallbackWords, EverySentenceSaysWhatTheCallWrites) {
  EchoMessages(false);
  std::string report;
  std::set<std::string> checked;
  for (const testing::ExampleRequest& x : testing::ExampleAndDataRequests()) {
    const ClassInfo* cls = TypeLibrary::Get().FindClass(x.cls);
    ASSERT_NE(cls, nullptr) << x.file;
    const MethodInfo& m = *cls->Find(x.method);
    for (const ParamInfo& p : m.params) {
      if (p.out || !p.help.fallback || p.help.falls_back.empty() || p.type != PType::String ||
          !x.request.contains(p.name))
        continue;
      const std::string given = x.request[p.name].get<std::string>();
      Fallback f{x, m, p, {}, {}, {}};
      f.known_text =
          std::find(p.help.texts.begin(), p.help.texts.end(), given) != p.help.texts.end()
              ? given
              : p.help.texts.front();
      // A test's statistic and two-sided interval are compared with "Not equals".
      if (p.name == "TestType" && x.cls == "yHTest") f.known_text = "Not equals";
      f.fell = f.Text("no such text");
      f.known = f.Text(f.known_text);
      const std::string where = x.file + " " + p.name + " (\"" + p.help.falls_back + "\"): ";
      if (f.fell.status != 0) {
        // A fallback that fails says so in its words.
        if (p.help.falls_back.find("fails") == std::string::npos)
          report += where + "the call failed with " + f.fell.response["error"].dump() + "\n";
        continue;
      }
      // A call that does not read the parameter does not fall back on it.
      bool noted = false;
      if (f.fell.response.contains("warnings"))
        for (const json& w : f.fell.response["warnings"])
          noted = noted || w.get<std::string>().rfind(p.name + " \"", 0) == 0;
      if (!noted) continue;
      const std::string bad = CheckSentence(f, p.help.falls_back);
      if (!bad.empty()) report += where + bad + "\n";
      checked.insert(x.cls + "." + x.method + "." + p.name);
    }
  }
  EXPECT_GT(checked.size(), 20u);
  EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
}  // namespace kovex
