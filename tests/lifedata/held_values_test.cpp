// Held values and other slips the life-data methods name rather than fit
// past: a held shape or scale below 0 read at its size (0 refused), rows that
// all weigh 0, a regression column that is a combination of the columns
// before it, and probability plots of which no point can be drawn. The
// requests kept under tests/data/cases/life/ (their README gives the
// references) and fixtures of their kind.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/example_requests.h"
#include "tests/lifedata/plain_fit_request.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::CountStarting;
using testing::Hint;
using testing::RunCase;
constexpr double MV = MissingValue;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

json CaseRequest(const std::string& file) {
  std::ifstream in(testing::CasePath("life", file));
  return json::parse(in);
}

// A Para_ML request on the rows of a case file: the model `dist` from P with
// hold; a stress relationship's rows at 40 and 80 in turn.
json ParaMLRequest(const json& rows, const std::string& dist, const std::vector<double>& P,
                   const std::vector<double>& hold) {
  json request = rows;
  request["dist"] = dist;
  request["P"] = P;
  request["hold"] = hold;
  if (dist.find('|') != std::string::npos) {
    std::vector<double> stress;
    for (size_t i = 0; i < rows["SA"].size(); ++i)
      stress.push_back(i % 2 ? 40 : 80);
    request["FA"] = stress;
  }
  return request;
}

// The by-reference results of two answers agree bit for bit, hold (the
// caller's values, as given) aside.
void ExpectSameResults(const json& args, const json& twin, const std::string& what) {
  ASSERT_TRUE(args.is_object() && twin.is_object()) << what;
  for (const auto& [name, value] : args.items())
    if (name != "hold") {
      EXPECT_EQ(value, twin[name]) << what << ": " << name;
    }
}

// A held shape or scale below 0, on every path that holds one: the answer of
// its positive twin, every result bit for bit, with one warning more, which
// names the entry and the size used. The README's reference cells are those
// of the twin.
TEST(HeldValues, CasesHoldANegativeShapeOrScaleAtItsSize) {
  struct Case {
    std::string file;
    long entry;  // 1-based entry of hold; 0 for Para_LS's holdslope
    std::string warned;
    std::string table;  // where the reference cells are
    long row;           // their row of a table (0: the array itself)
    std::vector<double> reference;
  };
  const std::vector<Case> cases = {
      {"weibull-negative-held-shape.Para_ML.json",
       2,
       "hold entry 2 (the Weibull shape) is -1; a held shape or scale is read at its size: it "
       "is held at 1",
       "P",
       0,
       {190.3117034298981, 2.0}},
      {"lognormal-held-scale-negative.Para_ML.json",
       2,
       "hold entry 2 (the scale) is -0.6; a held shape or scale is read at its size: it is held "
       "at 0.6",
       "P",
       0,
       {5.002003354735092, 1.0}},
      {"alt-held-shape-negative.ALTOutput.json",
       1,
       "hold entry 1 (the Weibull shape) is -1.5; a held shape or scale is read at its size: it "
       "is held at 1.5",
       "regtable",
       3,
       {-0.3788527050299916, 0.19240208387062527}},
      {"ldr-held-shape-negative.LDROutput.json",
       2,
       "hold entry 2 (the Weibull shape) is -1.5; a held shape or scale is read at its size: it "
       "is held at 1.5",
       "regtable",
       2,
       {3.0682317955444915, 0.21457461053393628}},
      {"least-squares-held-shape-negative.ParaAnalysis.json",
       2,
       "hold entry 2 (the Weibull shape) is -1.5; a held shape or scale is read at its size: it "
       "is held at 1.5",
       "P",
       0,
       {218.85325732620953, 1.5}},
      {"held-slope-negative.Para_LS.json",
       0,
       "holdslope (the Weibull shape) is -1; a held shape or scale is read at its size: the "
       "line is drawn with it held at 1",
       "P",
       0,
       {35.68963999610339, 1.0}},
  };
  for (const Case& c : cases) {
    const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", c.file);
    ASSERT_EQ(a.status, 0) << c.file << ": " << a.answer.dump();
    const std::vector<std::string> warnings = testing::WarningList(a.answer);
    EXPECT_EQ(CountStarting(warnings, c.warned), 1u) << c.file << ":\n"
                                                     << testing::WarningLines(a.answer);
    json cells = a.answer["args"][c.table];
    if (c.row > 0) cells = cells[c.row - 1];
    for (size_t k = 0; k < c.reference.size(); ++k)
      EXPECT_NEAR(cells[k].get<double>(), c.reference[k], 1e-9 * std::fabs(c.reference[k]))
          << c.file << " cell " << k + 1;

    const json request = testing::ReadCase("life", c.file);
    json twin = request;
    json& held = c.entry == 0 ? twin["holdslope"] : twin["hold"][c.entry - 1];
    held = std::fabs(held.get<double>());
    const std::string method = testing::CaseMethod(c.file);
    const CallOutcome negative = CallJson("kovex.yReliability", method, request);
    const CallOutcome positive = CallJson("kovex.yReliability", method, twin);
    ASSERT_EQ(positive.status, 0) << c.file << ": " << Hint(positive);
    ExpectSameResults(negative.response["args"], positive.response["args"], c.file);
    // The same warnings besides the one that names the held value.
    std::vector<std::string> said = testing::WarningList(negative.response);
    EXPECT_EQ(std::erase_if(said, [&](const std::string& w) { return w.rfind(c.warned, 0) == 0; }),
              1u)
        << c.file;
    EXPECT_EQ(said, testing::WarningList(positive.response)) << c.file;
  }
}

// Para_LS never fails. A held scale of 0 draws the line through the points'
// mean with slope 0 (P = (mean of x, 0)); a Weibull shape of 0 (a slope of
// 1 / 0) and -1E+99 (the size of the mark of a free slope) draw none, P
// staying 1E+99, the callers' mark of no estimate. Each says so once; the
// Exponential reads no held slope.
TEST(HeldValues, ParaLSHeldSlopeOfZeroOrMinusMark) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "held-slope-zero-normal.Para_LS.json");
  ASSERT_EQ(a.status, 0) << a.answer.dump();
  EXPECT_EQ(a.answer["args"]["P"], json::parse("[25.0, 0.0]")) << a.answer.dump();
  EXPECT_EQ(CountStarting(testing::WarningList(a.answer), "holdslope (the scale) is 0; "), 1u)
      << testing::WarningLines(a.answer);

  struct Case {
    const char* dist;
    double holdslope;
    bool line;  // whether P is written
  };
  const std::vector<Case> cases = {
      {"Weibull", 0, false},      {"Normal", 0, true},     {"Lognormal", 0, true},
      {"Exponential", 0, true},   {"Weibull", -MV, false}, {"Normal", -MV, false},
      {"Exponential", -MV, true},
  };
  for (const Case& c : cases) {
    json request = testing::ReadCase("life", "held-slope-negative.Para_LS.json");
    request["dist"] = c.dist;
    request["holdslope"] = c.holdslope;
    const CallOutcome o = CallJson("kovex.yReliability", "Para_LS", request);
    const std::string what = std::string(c.dist) + " " + std::to_string(c.holdslope);
    ASSERT_EQ(o.status, 0) << what << ": " << Hint(o);
    const json& P = o.response["args"]["P"];
    const bool exponential = std::string(c.dist) == "Exponential";
    EXPECT_EQ(CountStarting(testing::WarningList(o.response), "holdslope ("), exponential ? 0u : 1u)
        << what << ": " << testing::Warnings(o);
    for (const json& p : P)
      EXPECT_EQ(p.get<double>() == MV, !c.line) << what << ": " << P.dump();
    if (c.line && !exponential) {
      EXPECT_EQ(P[1].get<double>(), 0) << what;
    }
  }
}

// The words of hold and of Para_ML's slips with a regression name, each a
// request kept under tests/data/cases/life/ with its README reference: the
// outcome, the hint's or the warning's words.
TEST(HeldValues, CasesNameTheSlip) {
  struct Case {
    std::string file;
    int error;           // 0: answers
    std::string hint;    // part of the hint
    std::string warned;  // part of a warning
  };
  const std::vector<Case> cases = {
      {"regression-name-held-shape.Para_ML.json", 0, "",
       "hold entry 1 is 0.7; a regression name (\"LDRWeibull\") holds no parameter: hold is not "
       "read, and every parameter is fitted"},
      {"hold-minus-1e99.Para_ML.json", 5,
       "hold entry 2 (the Weibull shape) is -1E+99; a held shape or scale is read at its size, "
       "and 1E+99 is the mark of a free parameter, not a size",
       ""},
      {"ldr-held-location-zero-normal.LDROutput.json", 0, "",
       "the residual analysis could not be run at the fitted model, which is kept and not "
       "refitted (the \"Cannot Find solution\" is this step's): hold entry 1 is 0, and the "
       "residual analysis holds the mean of the Cox-Snell residuals' Exponential fit at entry 1: "
       "a mean must be above 0"},
      {"regression-name-p-shorter.Para_ML.json", 9,
       "P has 2 entries and the model \"LDRWeibull\" has 3 parameters, one per FA column", ""},
      {"regression-name-p-longer.Para_ML.json", 9,
       "P has 4 entries and the model \"LDRWeibull\" has 3 parameters, one per FA column", ""},
      {"regression-name-fa-one-column.Para_ML.json", 9,
       "FA has one column; a regression name (\"LDRWeibull\") reads FA as the matrix of row "
       "weight, ones and predictors",
       ""},
      {"regression-name-all-weights-zero.Para_ML.json", 11, "every row weight in FA column 1 is 0",
       ""},
      {"weibull-fully-held.Para_ML.json", 11,
       "every parameter is held (hold gives each of P's 2 entries a value other than 1E+99): "
       "nothing is left to fit",
       ""},
      {"kaplan-meier-all-weights-zero.NonParaR.json", 9,
       "every row weight in FA is 0: a row of weight 0 adds no unit", ""},
  };
  for (const Case& c : cases) {
    const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", c.file);
    ASSERT_TRUE(a.answer.is_object()) << c.file;
    const int error = a.answer.contains("error") ? a.answer["error"].value("number", 0) : 0;
    EXPECT_EQ(error, c.error) << c.file << ": " << a.answer.dump().substr(0, 400);
    if (!c.hint.empty()) {
      EXPECT_TRUE(Contains(a.answer.value("hint", ""), c.hint))
          << c.file << ": " << a.answer.value("hint", "");
    }
    if (!c.warned.empty()) {
      size_t said = 0;
      for (const std::string& w : testing::WarningList(a.answer))
        said += Contains(w, c.warned);
      EXPECT_EQ(said, 1u) << c.file << ":\n" << testing::WarningLines(a.answer);
    }
  }

  // The free fit as the README gives it, the held shape not read.
  const testing::CaseAnswer held =
      RunCase("kovex.yReliability", "life", "regression-name-held-shape.Para_ML.json");
  const std::vector<double> free = {2.114307453522805, -8.321453488282337, 2130.6020044802112};
  for (size_t k = 0; k < free.size(); ++k)
    EXPECT_NEAR(held.answer["args"]["P"][k].get<double>(), free[k], 1e-6 * std::fabs(free[k])) << k;
  // The model answers, its residual tables lost with the message.
  const testing::CaseAnswer ldr =
      RunCase("kovex.yReliability", "life", "ldr-held-location-zero-normal.LDROutput.json");
  EXPECT_TRUE(ldr.answer["args"]["regtable"].is_array());
  EXPECT_TRUE(ldr.answer["args"]["CSResitable"].is_null());
  EXPECT_EQ(ldr.answer["messages"], json::parse(R"(["Cannot Find solution"])"));
  // An analysis's own hold reaches its inner regression fit without that
  // fit's word.
  const testing::CaseAnswer inner =
      RunCase("kovex.yReliability", "life", "ldr-held-shape-negative.LDROutput.json");
  for (const std::string& w : testing::WarningList(inner.answer))
    EXPECT_FALSE(Contains(w, "holds no parameter")) << w;
}

// Every parameter held leaves nothing to fit: 11, as the minimiser fails, in
// every family and with a stress relationship, now with its cause.
TEST(HeldValues, EveryParameterHeldSaysSo) {
  struct Case {
    std::string dist;
    std::vector<double> hold;
  };
  const std::vector<Case> cases = {
      {"Lognormal", {5, 1}},
      {"Exponential", {150}},
      {"Normal|Linear", {50, 100, 1}},
      {"Weibull|Arrhenius", {2, 5, 0.1}},
  };
  const json rows = CaseRequest("weibull-fully-held.Para_ML.json");
  for (const Case& c : cases) {
    const json request = ParaMLRequest(rows, c.dist, c.hold, c.hold);
    const CallOutcome o = CallJson("kovex.yReliability", "Para_ML", request);
    EXPECT_EQ(testing::ErrorNumber(o), 11) << c.dist;
    EXPECT_EQ(Hint(o).rfind("every parameter is held", 0), 0u) << c.dist << ": " << Hint(o);
  }
}

// Every weight 0: the minimiser's division by zero, now with its cause.
TEST(HeldValues, CaseAllWeightsZeroSaysSo) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "weibull-all-weights-zero.Para_ML.json");
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["error"].value("number", 0), 11) << a.answer.dump();
  EXPECT_TRUE(Contains(a.answer.value("hint", ""), "every row weight in FA is 0"))
      << a.answer.dump();
}

// x2 = x1 + 273.15 beside the constant: a bare 5012 before.
TEST(HeldValues, CaseAliasedPredictorNamesItsColumns) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "ldr-predictor-aliased-with-constant.LDROutput.json");
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["error"].value("number", 0), 5012) << a.answer.dump();
  EXPECT_TRUE(Contains(a.answer.value("hint", ""),
                       "XA column 4 is a combination of the constant (XA column 2) and XA "
                       "column 3"))
      << a.answer.dump();
}

// A column that copies an earlier one is named with that column alone; a
// design without dependent columns still fits.
TEST(HeldValues, AliasedColumnsNamedByWhatTheyCombine) {
  json request = CaseRequest("ldr-predictor-aliased-with-constant.LDROutput.json");
  json& XA = request["XA"];
  for (json& row : XA)
    row[3] = 2.5 * row[2].get<double>();  // a multiple of x1, no constant
  CallOutcome o = CallJson("kovex.yReliability", "LDROutput", request);
  EXPECT_EQ(testing::ErrorNumber(o), 5012);
  EXPECT_TRUE(Contains(Hint(o), "XA column 4 is a combination of XA column 3:")) << Hint(o);
  for (json& row : XA)
    row[3] = row[2].get<double>() * row[2].get<double>();
  o = CallJson("kovex.yReliability", "LDROutput", request);
  EXPECT_EQ(testing::ErrorNumber(o), 0) << Hint(o);
}

// Para_ML with each kind of held place: a shape or scale of 0 or -1E+99 is
// refused, naming hold, the entry and the value; one below 0 answers as its size does,
// every result bit for bit; a location any finite number. A held place of P
// keeps the value the caller passed there.
TEST(HeldValues, ParaMLRefusesOnlyAShapeOrScaleOfZero) {
  struct Case {
    std::string dist;
    std::vector<double> P, hold;
    std::string refused;  // the hint's start; "" where it fits
    size_t sized = 0;     // the entry of a shape or scale below 0
  };
  const std::vector<Case> cases = {
      {"Weibull", {150, 2}, {0, MV}, "hold entry 1 (the Weibull scale) is 0;"},
      {"Lognormal", {5, 1}, {MV, 0}, "hold entry 2 (the scale) is 0;"},
      {"Normal|Linear", {50, 100, 1}, {0, MV, MV}, "hold entry 1 (the scale) is 0;"},
      {"Weibull", {150, 2}, {MV, -3}, "", 2},
      {"Normal", {150, 50}, {MV, -0.5}, "", 2},
      {"Exponential", {150}, {-100}, "", 1},
      {"Weibull|Arrhenius", {2, 5, 0.1}, {-2, MV, MV}, "", 1},
      {"Normal", {150, 50}, {-10, MV}, ""},
      // -1E+99's size is the mark of a free parameter: refused, not fitted free.
      {"Weibull", {150, 2}, {MV, -MV}, "hold entry 2 (the Weibull shape) is -1E+99;"},
      {"Lognormal", {5, 1}, {MV, -MV}, "hold entry 2 (the scale) is -1E+99;"},
      {"Exponential", {150}, {-MV}, "hold entry 1 (the Exponential mean) is -1E+99;"},
      {"Weibull|Arrhenius",
       {2, 5, 0.1},
       {-MV, MV, MV},
       "hold entry 1 (the Weibull shape) is -1E+99;"},
  };
  const json rows = CaseRequest("weibull-negative-held-shape.Para_ML.json");
  for (const Case& c : cases) {
    const json request = ParaMLRequest(rows, c.dist, c.P, c.hold);
    const CallOutcome o = CallJson("kovex.yReliability", "Para_ML", request);
    if (!c.refused.empty()) {
      EXPECT_EQ(testing::ErrorNumber(o), 5) << c.dist;
      EXPECT_EQ(Hint(o).rfind(c.refused, 0), 0u) << c.dist << ": " << Hint(o);
      continue;
    }
    // (The Exponential's one parameter held leaves nothing to fit: the call
    // fails as its twin's does.)
    if (c.dist != "Exponential") {
      ASSERT_EQ(o.status, 0) << c.dist << " " << Hint(o);
      for (size_t k = 0; k < c.hold.size(); ++k)
        if (c.hold[k] != MV) {
          EXPECT_EQ(o.response["args"]["P"][k].get<double>(), c.P[k]) << c.dist;
        }
    }
    EXPECT_EQ(CountStarting(testing::WarningList(o.response), "hold entry"), c.sized ? 1u : 0u)
        << c.dist << ": " << testing::Warnings(o);
    if (c.sized == 0) continue;
    json twin = request;
    twin["hold"][c.sized - 1] = -c.hold[c.sized - 1];
    const CallOutcome t = CallJson("kovex.yReliability", "Para_ML", twin);
    EXPECT_EQ(testing::ErrorNumber(o), testing::ErrorNumber(t)) << c.dist;
    ExpectSameResults(o.response["args"], t.response["args"], c.dist);
  }
}

// The analyses refuse a held 0 or -1E+99 before any fit: no attempt, no
// message.
TEST(HeldValues, AnalysesRefuseAHeldScaleOfZeroBeforeFitting) {
  struct Case {
    std::string example, method;
    std::vector<double> hold;
    std::string refused;
  };
  const std::vector<Case> cases = {
      {"yReliability.ParaAnalysis.aml.json",
       "ParaAnalysis",
       {MV, 0},
       "hold entry 2 (the Weibull shape) is 0;"},
      {"yReliability.ALTOutput.motorettes.json",
       "ALTOutput",
       {0, MV, MV},
       "hold entry 1 (the scale) is 0;"},
      {"yReliability.LDROutput.ovarian.json",
       "LDROutput",
       {0, MV},
       "hold entry 1 (the Weibull scale) is 0;"},
      {"yReliability.ParaAnalysis.aml.json",
       "ParaAnalysis",
       {MV, -MV},
       "hold entry 2 (the Weibull shape) is -1E+99;"},
      {"yReliability.ALTOutput.motorettes.json",
       "ALTOutput",
       {-MV, MV, MV},
       "hold entry 1 (the scale) is -1E+99;"},
      {"yReliability.LDROutput.ovarian.json",
       "LDROutput",
       {MV, -MV},
       "hold entry 2 (the Weibull shape) is -1E+99;"},
  };
  for (const Case& c : cases) {
    json request = testing::LoadExample(c.example);
    request["hold"] = c.hold;
    const CallOutcome o = CallJson("kovex.yReliability", c.method, request);
    EXPECT_EQ(testing::ErrorNumber(o), 5) << c.method;
    EXPECT_EQ(Hint(o).rfind(c.refused, 0), 0u) << c.method << ": " << Hint(o);
    EXPECT_FALSE(o.response.contains("messages") && !o.response["messages"].empty())
        << c.method << ": " << o.response["messages"].dump();
  }
}

// LDROutput's residual fits take hold in the order of their own parameters:
// entry 1, a location of the caller's model (here below 0), is the mean of
// the Cox-Snell residuals' Exponential, held at its size, so that its
// percentiles are lifetimes.
TEST(HeldValues, CoxSnellFitHoldsALocationBelowZeroAtItsSize) {
  json request = testing::LoadExample("yReliability.LDROutput.ovarian.json");
  request["Distribution"] = "Normal";
  request["hold"] = {-5, MV};
  const CallOutcome o = CallJson("kovex.yReliability", "LDROutput", request);
  ASSERT_EQ(o.status, 0) << Hint(o);
  const json& cs = o.response["args"]["CSResitable"];
  ASSERT_TRUE(cs.is_array() && cs.size() >= 6) << o.response["args"].dump();
  EXPECT_EQ(cs[0].get<double>(), 5);
  EXPECT_EQ(cs[1].get<double>(), 5);
  EXPECT_GT(cs[4].get<double>(), 0);  // the median
  EXPECT_GT(cs[5].get<double>(), 0);  // the interquartile range
  EXPECT_EQ(CountStarting(testing::WarningList(o.response), "hold entry"), 0u)
      << testing::Warnings(o);
}

// Current status: every failure row is found failed (left-censored), so
// "Median rank" has no start to plot any point at, and says so once;
// "Turnbull" plots them at their ends.
TEST(HeldValues, ProbabilityPlotWithoutAPointSaysSo) {
  std::vector<double> SA, EA, FA;
  const double failed[] = {15, 20, 25, 28, 29, 30};
  for (int k = 0; k < 6; ++k) {
    const double t = 1 + 0.1 * k;
    SA.insert(SA.end(), {MV, t});
    EA.insert(EA.end(), {t, MV});
    FA.insert(FA.end(), {failed[k], 30 - failed[k]});
  }
  for (const char* method : {"Median rank", "Turnbull"}) {
    json request = PlainFitRequest("Weibull", SA, EA);
    request["FA0"] = FA;
    request["pMtd"] = method;
    const CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", request);
    ASSERT_EQ(o.status, 0) << method << ": " << Hint(o);
    const std::vector<std::string> warnings = testing::WarningList(o.response);
    const std::string none =
        "the probability plot (PlotX, PlotY) has no point to draw: all 6 of its points are "
        "left-censored rows";
    EXPECT_EQ(CountStarting(warnings, none), std::string(method) == "Turnbull" ? 0u : 1u)
        << method << ": " << testing::WarningLines(o.response);
  }
}

}  // namespace
}  // namespace kovex
