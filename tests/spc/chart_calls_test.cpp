// Control charts and capability analyses through the command: the constants
// beyond the tables (S charts of large subgroups), subgroups whose variances
// overflow, and the binomial and
// Poisson capabilities given columns of different lengths. Expected numbers:
// chart_calls_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "server/json_bridge.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double kMiss = 1e99;

json ChartRequest(const char* type, const std::vector<double>& y,
                  const std::vector<std::string>& labels, const char* estimate) {
  json r = {{"ChartType", type}, {"dy", y},
            {"dx", labels},      {"dp", std::vector<std::string>(y.size(), "1")},
            {"LimitPos", "3"},   {"LCLBound", ""},
            {"UCLBound", ""},    {"EstimateType", estimate},
            {"MRLength", "2"}};
  for (int k = 1; k <= 8; ++k)
    r["kvar" + std::to_string(k)] = "";
  return r;
}

json CapabilityRequest(const std::vector<double>& y, const std::vector<std::string>& labels,
                       const char* estimate2) {
  return {{"dy", y},
          {"dx", labels},
          {"estimate1", "Average Moving Range"},
          {"estimate2", estimate2},
          {"MRLength", "2"},
          {"USL", ""},
          {"LSL", ""},
          {"Target", ""},
          {"Tolerance", "6"},
          {"HistMean", ""},
          {"HistSD", ""},
          {"HistSDB", ""},
          {"HistSDW", ""},
          {"DisplayC", "Cp & Pp"},
          {"DisplayP", "Parts per million"},
          {"BW", false}};
}

std::vector<std::string> Numbered(size_t n) {
  std::vector<std::string> x;
  for (size_t i = 1; i <= n; ++i)
    x.push_back(std::to_string(i));
  return x;
}

// The overall standard deviation is GetStdDev / c4(N) with c4 = 1.00005 -
// 0.257014 / N up to N = 5,140 (101, 1,000 and 5,000 rows used to take the
// exact constant, for example 2.0002479814 at 1,000 rows), the exact
// constant beyond.
TEST(ChartCalls, OverallStandardDeviationWithTheApproximateC4) {
  struct Case {
    size_t rows;
    double overall;
  };
  const Case cases[] = {{101, 1.9972447722570754},
                        {1000, 2.0001615429977684},
                        {5000, 2.0000527250349736},
                        {6000, 2.0002500156291245}};
  for (const Case& c : cases) {
    std::vector<double> y;
    for (size_t i = 1; i <= c.rows; ++i)
      y.push_back(static_cast<double>(i % 7));
    CallOutcome o = CallJson("kovex.yCapability", "CapabilityOutput",
                             CapabilityRequest(y, Numbered(c.rows), "Pooled Std Dev"));
    ASSERT_EQ(o.status, 0) << c.rows << " " << o.response.dump().substr(0, 300);
    EXPECT_NEAR(o.response["args"]["Capability"][6].get<double>(), c.overall, 1e-13) << c.rows;
  }
}

// Subgroups of 40: d2 4.322 from the table and d3 0.670104 from the cubic
// (the exact d3, 0.66919, used to move the limits in the fifth digit).
TEST(ChartCalls, RangeChartOfSubgroupsOfForty) {
  std::vector<double> y;
  std::vector<std::string> x;
  for (int i = 1; i <= 40; ++i) {
    y.push_back(i);
    x.push_back("a");
  }
  for (int i = 1; i <= 40; ++i) {
    y.push_back(2 * i);
    x.push_back("b");
  }
  CallOutcome o =
      CallJson("kovex.yControlChart", "ControlChartOutput", ChartRequest("RCHART", y, x, "Rbar"));
  ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  const json& args = o.response["args"];
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(args["CCL"][i].get<double>(), 58.5, 1e-12);
    EXPECT_NEAR(args["LCL"][i][0].get<double>(), 31.289622397038411, 1e-12);
    EXPECT_NEAR(args["UCL"][i][0].get<double>(), 85.710377602961586, 1e-12);
  }
}

// S charts of subgroups beyond the c5 table: the band of each size's own
// c5. (With c5 held at row 100 the 3-sigma limits were those in brackets in
// chart_calls_ref.R, 2.03102 to 3.13021 at n = 1,000 for a spread of the
// standard deviations about 0.058, so the chart could never signal.)
TEST(ChartCalls, SChartOfLargeSubgroups) {
  struct Case {
    int n;
    double centre, lcl, ucl;
  };
  const Case cases[] = {
      {150, 2.5821899189587745, 2.1330739926817635, 3.0313058452357855},
      {1000, 2.5806148620539222, 2.4074011591178373, 2.7538285649900067},
      {100000, 2.5811273768918728, 2.5638125398565972, 2.5984422139271479},
  };
  for (const Case& c : cases) {
    std::vector<double> y;
    std::vector<std::string> x;
    for (int i = 1; i <= c.n; ++i) {
      y.push_back(i % 7);
      x.push_back("a");
    }
    for (int i = 1; i <= c.n; ++i) {
      y.push_back((3 * i) % 11);
      x.push_back("b");
    }
    CallOutcome o =
        CallJson("kovex.yControlChart", "ControlChartOutput", ChartRequest("SCHART", y, x, "Sbar"));
    ASSERT_EQ(o.status, 0) << c.n << " " << o.response.dump().substr(0, 300);
    const json& args = o.response["args"];
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(args["CCL"][i].get<double>(), c.centre, 1e-12) << c.n;
      EXPECT_NEAR(args["LCL"][i][0].get<double>(), c.lcl, 1e-9) << c.n;
      EXPECT_NEAR(args["UCL"][i][0].get<double>(), c.ucl, 1e-9) << c.n;
    }
  }
}

// Values near 1E+160, whose squared deviations lie beyond the double range
// while their standard deviations do not: the charts on ranges, moving
// ranges and standard deviations, and the Sbar estimator, answer exactly
// 2^531 times the chart of the same values without the factor; the pooled
// estimator, which sums the squared deviations, fails with 6 and writes
// nothing. (Every chart used to fail with 6 here; then the S chart and Sbar
// still did, cases marked below.)
TEST(ChartCalls, SubgroupsWithOverflowingVariances) {
  const std::vector<double> small = {1, 4, 2, 8, 5, 3, 9, 4, 7, 2, 6, 1, 8, 3, 5, 2, 7, 4, 9, 6};
  std::vector<std::string> x;
  for (size_t i = 0; i < small.size(); ++i)
    x.push_back(std::string(1, static_cast<char>('a' + i / 5)));
  const double scale = std::ldexp(1.0, 531);  // 7.0E+159
  std::vector<double> big;
  for (double v : small)
    big.push_back(v * scale);

  struct Case {
    const char *type, *estimate;
    int error;
  };
  const Case cases[] = {
      {"RCHART", "Rbar", 0},
      {"XBAR", "Rbar", 0},
      {"MR", "Average Moving Range", 0},
      {"INDIVIDUAL", "Median Moving Range", 0},
      {"SCHART", "Sbar", 0},  // was 6
      {"XBAR", "Sbar", 0},    // was 6
      {"SCHART", "Pooled Std Dev", 6},
      {"XBAR", "Pooled Std Dev", 6},
      {"RCHART", "Pooled Std Dev", 6},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.type) + " " + c.estimate;
    CallOutcome big_call = CallJson("kovex.yControlChart", "ControlChartOutput",
                                    ChartRequest(c.type, big, x, c.estimate));
    if (c.error) {
      EXPECT_EQ(big_call.status, 1) << what;
      EXPECT_EQ(big_call.response["error"]["number"], c.error) << what;
      for (const char* result : {"DataY", "CCL", "LCL", "UCL"})
        EXPECT_TRUE(big_call.response["args"][result].is_null() ||
                    big_call.response["args"][result] == 0)
            << what << " " << result;
      continue;
    }
    ASSERT_EQ(big_call.status, 0) << what << " " << big_call.response.dump().substr(0, 300);
    CallOutcome small_call = CallJson("kovex.yControlChart", "ControlChartOutput",
                                      ChartRequest(c.type, small, x, c.estimate));
    ASSERT_EQ(small_call.status, 0) << what;
    for (const char* result : {"DataY", "CCL", "LCL", "UCL"}) {
      const json& s = small_call.response["args"][result];
      const json& b = big_call.response["args"][result];
      const json flat_s = s.flatten(), flat_b = b.flatten();
      ASSERT_EQ(flat_s.size(), flat_b.size()) << what << " " << result;
      for (auto it = flat_s.begin(); it != flat_s.end(); ++it) {
        const double v = it->get<double>(), w = flat_b[it.key()].get<double>();
        EXPECT_EQ(w, v == kMiss ? kMiss : v * scale) << what << " " << result << it.key();
      }
    }
  }

  // The capability analysis: its within estimate as the charts', its overall
  // standard deviation as GetStdDev takes it (scaled where squares overflow).
  // Sbar used to fail with 6 here.
  for (const char* estimate : {"RBar", "Sbar"}) {
    CallOutcome big_call =
        CallJson("kovex.yCapability", "CapabilityOutput", CapabilityRequest(big, x, estimate));
    ASSERT_EQ(big_call.status, 0) << estimate << " " << big_call.response.dump().substr(0, 300);
    CallOutcome small_call =
        CallJson("kovex.yCapability", "CapabilityOutput", CapabilityRequest(small, x, estimate));
    for (int cell : {3, 5, 6})
      EXPECT_EQ(big_call.response["args"]["Capability"][cell].get<double>(),
                small_call.response["args"]["Capability"][cell].get<double>() * scale)
          << estimate << " " << cell;
  }
  CallOutcome pooled = CallJson("kovex.yCapability", "CapabilityOutput",
                                CapabilityRequest(big, x, "Pooled Std Dev"));
  EXPECT_EQ(pooled.status, 1);
  EXPECT_EQ(pooled.response["error"]["number"], 6);
}

// dy and dxN of different lengths are refused with 9 naming both, before
// anything is computed or written, in all four methods (they used to be
// computed: one count short gave a proportion over 24 counts and 25 sizes,
// and an empty dy read as no defective). The cases with the same length, or
// with a column not given, keep their answers.
TEST(ChartCalls, CountsAndSizesOfDifferentLengths) {
  struct Method {
    const char *progid, *name, *hist;
  };
  const Method methods[] = {{"kovex.yCapabilityB", "CapabilityBOutput", "HistP"},
                            {"kovex.yCapabilityB", "CapabilityBPlotOutput", "HistP"},
                            {"kovex.yCapabilityP", "CapabilityPOutput", "HistMu"},
                            {"kovex.yCapabilityP", "CapabilityPPlotOutput", "HistMu"}};
  struct Case {
    json dy, dxN;
    int error;
    const char* says;  // part of the description
  };
  const Case cases[] = {
      {{1, 2, 3}, {10, 10}, 9, "dy holds 3 samples and dxN 2"},
      {{1, 2}, {10, 12, 14}, 9, "dy holds 2 samples and dxN 3"},
      {json::array(), {10, 12}, 9, "dy holds 0 samples and dxN 2"},
      {{1, 2}, json::array(), 9, "dy holds 2 samples and dxN 0"},
      {{1, 2}, {10, 12}, 0, ""},
      {json::array(), json::array(), 6, ""},  // no sample: 0 / 0
      {nullptr, {10, 12}, 9, ""},             // dy not given
  };
  for (const Method& m : methods) {
    for (const Case& c : cases) {
      json request = {{"dy", c.dy}, {"dxN", c.dxN}, {"Target", ""}, {m.hist, ""}};
      CallOutcome o = CallJson(m.progid, m.name, request);
      const std::string what = std::string(m.name) + " dy " + c.dy.dump() + " dxN " + c.dxN.dump();
      EXPECT_EQ(o.status, c.error ? 1 : 0) << what << " " << o.response.dump().substr(0, 300);
      if (!c.error) continue;
      EXPECT_EQ(o.response["error"]["number"], c.error) << what;
      EXPECT_NE(o.response["error"]["description"].get<std::string>().find(c.says),
                std::string::npos)
          << what << ": " << o.response["error"]["description"];
      for (const auto& [name, value] : o.response["args"].items()) {
        if (request.contains(name))
          EXPECT_EQ(value, request[name]) << what << ": " << name;
        else
          EXPECT_TRUE(value.is_null() || value == 0 || value == "") << what << ": " << name;
      }
    }
  }
}

// The between/within charts take their two names as written. A name in
// another case leaves its sigma at 0, and the call says so and what it did:
// limits on the centre line, sigma between subgroups from HistSDBetween
// alone, or the R chart where "Sbar" was meant. With the names as written
// the same rows give limits apart and no warning.
TEST(ChartCalls, BetweenWithinNamesInAnotherCase) {
  std::vector<double> y;
  std::vector<std::string> x;
  for (int g = 0; g < 3; ++g)
    for (int j = 0; j < 4; ++j) {
      y.push_back((g == 0 ? 10 : g == 1 ? 12 : 11) + j);
      x.push_back(std::to_string(g));
    }
  const std::string mr_words =
      "The moving-range name of EstimateType \"average moving range\" is not one of \"Average "
      "Moving Range\", \"Median Moving Range\" (compared exactly); sigma between subgroups is 0, "
      "so the limits lie on the centre line";
  const std::string within_name =
      "The subgroup name of EstimateType \"sbar\" is not one of \"Pooled Std Dev\", \"Sbar\", "
      "\"Rbar\" (compared exactly)";
  const std::string listed =
      "\"Average Moving Range\", \"Median Moving Range\", \"Pooled Std Dev\", \"Sbar\", "
      "\"Rbar\", \"Average Moving Range>Pooled Std Dev\", \"Average Moving Range>Sbar\", "
      "\"Average Moving Range>Rbar\", \"Median Moving Range>Pooled Std Dev\", \"Median "
      "Moving Range>Sbar\", \"Median Moving Range>Rbar\"";
  struct Case {
    const char* chart;
    const char* estimate;
    const char* between;
    const char* within;
    std::string warning;  // "": none
    bool on_centre;
  } cases[] = {
      {"IMRRS1", "Average Moving Range>Pooled Std Dev", "", "", "", false},
      {"IMRRS1", "average moving range>pooled std dev", "", "", mr_words, true},
      {"IMRRS2", "average moving range>Rbar", "", "", mr_words, true},
      {"IMRRS1", "average moving range>Rbar", "2", "", "", false},
      {"IMRRS1", "Average Moving Range>sbar", "2", "",
       within_name + "; the within sigma is 0, so sigma between subgroups is HistSDBetween alone",
       false},
      {"IMRRS1", "Average Moving Range>sbar", "", "", "", false},
      {"IMRRS3", "average moving range>Sbar", "", "", "", false},
      {"IMRRS3", "Average Moving Range>sbar", "", "",
       within_name + "; the subgroup ranges are charted (R chart) with a within sigma of 0, so "
                     "the limits lie on the centre line",
       true},
      {"IMRRS3", "Average Moving Range>sbar", "", "1.5",
       within_name + "; the subgroup ranges are charted (R chart) with HistSDWithin", false},
      // No listed text: the declared words, true of a name the chart does
      // not use.
      {"IMRRS3", "foo>Rbar", "", "",
       "EstimateType \"foo>Rbar\" is not one of " + listed +
           " (compared without regard to case); a name the chart does not take leaves the sigma "
           "it names at 0: where the chart uses that sigma and no historical sigma stands in, "
           "the limits lie on the centre line",
       false},
  };
  for (const Case& c : cases) {
    json request = ChartRequest(c.chart, y, x, c.estimate);
    request["HistSDBetween"] = c.between;
    request["HistSDWithin"] = c.within;
    const CallOutcome o = CallJson("kovex.yControlChart", "ControlChartOutput", request);
    const std::string at = std::string(c.chart) + " " + c.estimate;
    ASSERT_EQ(o.status, 0) << at << o.response.dump().substr(0, 300);
    const json none = json::array();
    const json& warnings = o.response.contains("warnings") ? o.response["warnings"] : none;
    if (c.warning.empty())
      EXPECT_TRUE(warnings.empty()) << at << warnings;
    else
      EXPECT_EQ(warnings, json::array({c.warning})) << at;
    const json& args = o.response["args"];
    for (size_t p = 0; p < args["CCL"].size(); ++p) {
      const double centre = args["CCL"][p], low = args["LCL"][p][0], high = args["UCL"][p][0];
      if (c.on_centre) {
        EXPECT_EQ(low, centre) << at << " point " << p;
        EXPECT_EQ(high, centre) << at << " point " << p;
      } else {
        EXPECT_LT(low, high) << at << " point " << p;
      }
    }
    // IMRRS3 draws the S chart only for "Sbar" as written: a standard
    // deviation of 1, 2, 3, 4 is 1.291, their range 3.
    if (std::string(c.chart) == "IMRRS3") {
      EXPECT_EQ(args["DataY"][0].get<double>() == 3,
                std::string(c.estimate).find(">Sbar") == std::string::npos)
          << at;
    }
  }
}

}  // namespace
}  // namespace kovex
