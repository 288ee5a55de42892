// Box-Cox and the box plot in any unit: the same data in units 1e-12 to 1e12
// give the unit-1 results scaled (lambda and the curve's lambdas unchanged,
// the standard deviations times the unit, the transformed data times the
// unit to the power lambda; the box plot's labels within a thousandth of the
// data's spread, at any offset too). References: boxcox_ref.R (the search, and
// MASS::boxcox's maximum for the labelled sets), boxplot_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/example_requests.h"
#include "tests/unit_sweep_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::SweepUnits;

struct Response {
  json args, warnings;
};

Response Call(const std::string& cls, const std::string& method, const json& request) {
  CallOutcome o = CallJson("kovex." + cls, method, request);
  EXPECT_EQ(o.status, 0) << o.response.dump().substr(0, 400);
  EXPECT_TRUE(o.response["messages"].empty()) << o.response["messages"];
  return {o.response["args"], o.response.value("warnings", json::array())};
}

std::vector<std::string> Repeat(const std::vector<std::string>& labels, int times) {
  std::vector<std::string> out;
  for (const std::string& l : labels)
    for (int i = 0; i < times; ++i)
      out.push_back(l);
  return out;
}

json BoxCoxRequest(const std::vector<double>& y, const std::vector<std::string>& x) {
  return {{"dy", y},        {"dx", x},   {"Transform", false}, {"SpecifyLamda", ""}, {"lambda", 0},
          {"MinimumSD", 0}, {"CISD", 0}, {"LambdaLower", 0},   {"LambdaUpper", 0}};
}

// R's PlantGrowth (weight by group), trees$Volume (the example, single
// observations) and warpbreaks (breaks by wool and tension).
json PlantGrowth() {
  return BoxCoxRequest(
      {4.17, 5.58, 5.18, 6.11, 4.5,  4.61, 5.17, 4.53, 5.33, 5.14, 4.81, 4.17, 4.41, 3.59, 5.87,
       3.83, 6.03, 4.89, 4.32, 4.69, 6.31, 5.12, 5.54, 5.5,  5.37, 5.29, 4.92, 6.15, 5.8,  5.26},
      Repeat({"ctrl", "trt1", "trt2"}, 10));
}
json Warpbreaks() {
  return BoxCoxRequest({26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                        36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                        42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28},
                       Repeat({"AL", "AM", "AH", "BL", "BM", "BH"}, 9));
}

// With the constant 1 in the transform these gave lambda 0 (the value
// passed), MinimumSD 0 and Transformed = ln dy in small units, without a
// word: every y^lambda was lost against the 1.
TEST(BoxCoxUnitSweep, LambdaIsTheSameInEveryUnit) {
  struct Set {
    const char* name;
    json request;
    double lambda, minSD, cisd, mass;  // boxcox_ref.R; mass: MASS::boxcox's maximum
  } sets[] = {
      {"PlantGrowth", PlantGrowth(), 0.9375, 0.6296206680974, 0.678854814878508, 0.949897},
      {"trees", testing::LoadExample("yBoxCox.BoxcoxOutput.trees.json"), -0.046875,
       3.36033784661535, 3.58633105741838, MissingValue},
      {"warpbreaks", Warpbreaks(), -0.03125, 9.61326890876519, 10.0186152572416, -0.033347},
  };
  for (Set& s : sets) {
    const Response one = Call("yBoxCox", "BoxcoxOutput", s.request);
    EXPECT_TRUE(one.warnings.empty()) << s.name << one.warnings;
    EXPECT_EQ(one.args["lambda"].get<double>(), s.lambda) << s.name;
    EXPECT_NEAR(one.args["MinimumSD"].get<double>(), s.minSD, 1e-12 * s.minSD) << s.name;
    EXPECT_NEAR(one.args["CISD"].get<double>(), s.cisd, 1e-12 * s.cisd) << s.name;
    // The pooled SS of W is MASS's profile likelihood: its maximum lies
    // within the search's last steps.
    if (s.mass != MissingValue) {
      EXPECT_NEAR(s.lambda, s.mass, 1.0 / 32) << s.name;
    }
    const double lambda = s.lambda;
    const testing::UnitPower power = [lambda](const std::string& n, const std::vector<long>&) {
      if (n == "lambda" || n == "DataX") return 0.0;
      return n == "Transformed" ? lambda : 1.0;
    };
    for (double u : SweepUnits()) {
      const Response r = Call("yBoxCox", "BoxcoxOutput", testing::InUnit(s.request, {"dy"}, u));
      EXPECT_TRUE(r.warnings.empty()) << s.name << " " << u;
      // lambda and every lambda of the curve exactly; the rest to 1e-9.
      EXPECT_EQ(r.args["lambda"], one.args["lambda"]) << s.name << " " << u;
      EXPECT_EQ(r.args["DataX"], one.args["DataX"]) << s.name << " " << u;
      testing::ExpectScaled(r.args, one.args, u, power, s.name);
    }
  }
}

// A search without a result says so, in every unit; the results it leaves
// are those passed.
TEST(BoxCoxUnitSweep, NoMinimumIsReported) {
  for (double u : {1.0, 1e-9, 1e9}) {
    const json equal = BoxCoxRequest({4 * u, 4 * u, 4 * u, 4 * u}, {"a", "a", "b", "b"});
    const Response r = Call("yBoxCox", "BoxcoxOutput", equal);
    ASSERT_EQ(r.warnings.size(), 1u) << u;
    EXPECT_EQ(r.warnings[0],
              "No best lambda found: every observation equals the others of its subgroup (or "
              "its neighbours), so every lambda gives a standard deviation of 0; lambda, "
              "MinimumSD and CISD are left as passed and Transformed uses the lambda passed");
    EXPECT_EQ(r.args["lambda"], 0) << u;
    EXPECT_EQ(r.args["DataY"], json::array({0, 0, 0})) << u;
  }
}

// The labels' median and mean keep the 4 decimals of the box plot, and more
// where the data's spread is below 0.1, so that no label is off by more than
// half a thousandth of the spread, in any unit and at any offset (with 4
// decimals, insect counts x 1e-6 gave medians and means of 0; with 5
// significant digits, the means of 15.3333 read 15.333 and groups about
// 1e5 or 1e9 lost their decimals).
TEST(BoxplotUnitSweep, LabelsKeepTheirDigitsInEveryUnit) {
  const json request = testing::LoadExample("yBoxplot.BoxplotOutput.insectsprays.json");
  const Response one = Call("yBoxplot", "BoxplotOutput", request);
  // boxplot_ref.R
  EXPECT_EQ(one.args["BoxNY"], json::array({14, 16.5, 1.5, 5, 3, 15}));
  EXPECT_EQ(one.args["BoxMY"],  // was 14.5, 15.333, 2.0833, 4.9167, 3.5, 16.667
            json::array({14.5, 15.3333, 2.0833, 4.9167, 3.5, 16.6667}));
  // Insect counts x 1e-6 (spread 26e-6): 8 decimals.
  const Response micro = Call("yBoxplot", "BoxplotOutput", testing::InUnit(request, {"dy"}, 1e-6));
  EXPECT_EQ(micro.args["BoxMY"],  // was 1.45e-5, 1.5333e-5, ..., 1.6667e-5
            json::array({1.45e-5, 1.533e-5, 2.08e-6, 4.92e-6, 3.5e-6, 1.667e-5}));

  std::vector<double> dy;
  for (const auto& v : request["dy"])
    dy.push_back(v.get<double>());
  const std::vector<std::string> dx = request["dx"];
  for (double u : SweepUnits())
    for (double offset : {0.0, 1e3, 1e6, 1e9}) {
      json r = testing::InUnit(request, {"dy"}, u);
      for (auto& v : r["dy"])
        v = v.get<double>() + offset * u;
      const Response got = Call("yBoxplot", "BoxplotOutput", r);
      for (size_t g = 0; g < 6; ++g) {
        double sum = 0, n = 0;
        for (size_t j = 0; j < dy.size(); ++j)
          if (dx[j] == one.args["BoxLX"][g]) sum += dy[j], n += 1;
        const double mean = sum / n * u + offset * u, median = got.args["BoxLY"][g];
        const double allowed = 5e-4 * 26 * u + 1e-14 * std::fabs(mean);  // half of spread / 1000
        EXPECT_NEAR(got.args["BoxMY"][g].get<double>(), mean, allowed) << u << " " << offset;
        EXPECT_NEAR(got.args["BoxNY"][g].get<double>(), median, allowed) << u << " " << offset;
      }
    }
}

// The Part's 4 decimals stand at unit 1 wherever they keep 4 digits of the
// spread: the resistivity readings by probe (spread 0.394) and a group of
// 100000, 100001, 100002 (boxplot_ref.R).
TEST(BoxplotUnitSweep, LabelsKeepFourDecimalsAtUnitOne) {
  json res = testing::LoadExample("yCapability.CapabilityOutput.resistivity.json");
  json request = {{"dy", res["dy"]}, {"dx", json::array()}};
  for (int i = 0; i < 25; ++i)
    request["dx"].push_back("probe " + std::to_string(i / 5 + 1));
  const Response probes = Call("yBoxplot", "BoxplotOutput", request);
  // was 196.24, 196.24, 196.17, 196.15, 196.14
  EXPECT_EQ(probes.args["BoxMY"], json::array({196.2431, 196.2443, 196.167, 196.1481, 196.1432}));
  const Response wide =
      Call("yBoxplot", "BoxplotOutput",
           {{"dy", {100000, 100001, 100002, 7, 8}}, {"dx", {"a", "a", "a", "b", "b"}}});
  EXPECT_EQ(wide.args["BoxMY"], json::array({100001, 7.5}));  // was 100000, 7.5
}

}  // namespace
}  // namespace kovex
