// The same data in another unit: every example request of an analysis that
// reads measurements, called through the command's path with its
// measurements (and every input in their unit: limits, targets, tolerances
// in the unit of the data) multiplied by u = 1e-12 ... 1e12. Each numeric
// result must be the unit-1 result times u^p for one power p of its own
// (0 for what is free of the unit: counts, p-values, ratios, indices; 1 for a
// mean, 2 for a variance, λ for a Box-Cox transform), the same p in every unit,
// to 1e-9. A missing value stays missing and nothing becomes missing; a
// result that is zero up to the rounding of its array stays so. The call
// answers the same way (status, number of messages and warnings). The dot
// plot is left out: a value exactly halfway between two dot positions (as
// PlantGrowth's are) takes either, as the rounding of its unit falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/example_requests.h"
#include "tests/unit_sweep_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

// The request's inputs in the unit of the measurements.
struct Case {
  const char* file;
  std::vector<testing::Scaled> scaled;
  // A result formed from an iterative fit agrees to the fit's own tolerance.
  double tolerance = 1e-9;
};

const std::vector<Case> kCases = {
    {"yANOM.ANOM1Output.plantgrowth", {"dy"}},
    {"yANOVA1.OneANOVAOutput.plantgrowth", {"dy"}},
    {"yANOVA2.TwoANOVAOutput.warpbreaks", {"dy"}},
    {"yBoxCox.BoxcoxOutput.trees", {"dy"}},
    {"yBoxplot.BoxplotOutput.insectsprays", {"dy"}},
    {"yCapability.CapabilityChartoutput.resistivity",
     {"dy", "USL", "LSL", "Target", "dMean", "dSD1", "dSD2"}},
    {"yCapability.CapabilityOutput.resistivity", {"dy", "USL", "LSL", "Target"}},
    {"yCapabilityW.CapWChartOutput.ballbearings", {"dy", "dscale", "LSL", "USL", "Target"}},
    // The Weibull fit by maximum likelihood, converged to 1e-7 of its estimates.
    {"yCapabilityW.CapabilityWeibullOutput.ballbearings", {"dy", "USL", "LSL", "Target"}, 1e-6},
    {"yControlChart.ControlChartOutput.morley_r", {"dy", "LCLBound", "UCLBound"}},
    {"yControlChart.ControlChartOutput.morley_xbar", {"dy", "LCLBound", "UCLBound"}},
    {"yControlChart.ControlChartOutput.nile_phases", {"dy", "LCLBound", "UCLBound"}},
    {"yControlChart.ZMROutput.morley", {"dy", "LCLBound", "UCLBound"}},
    {"yControlChart.ZoneChartOutput.nile", {"dy", "HistMean", "HistSD"}},
    {"yControlTest.CCTest.morley", {"CCL", "LCL", "UCL", "plotdata"}},
    {"yDOEAnalyse.DOEAnaOutput.filtration", {"dy"}},
    {"yDStat.DesStatOutput.sleep", {"dy"}},
    {"yDStat.DesStatOutput.trees", {"dy"}},
    {"yFactorial.MainEffectsOutput.filtration", {"dy"}},
    {"yGLM.GLMOutput.warpbreaks", {"dy"}},
    {"yGage.GageCrossedOutput.anova", {"dy", "PTol"}},
    {"yGage.GageCrossedOutput.xbar_r", {"dy", "PTol"}},
    {"yGage.GageCrossedPlotOutput.study", {"dy"}},
    {"yGageLB.GageLBOutput.linearity", {"dy", "dstd", "PVar"}},
    {"yGageLB.GageLBPlotOutput.linearity", {"dy", "dstd"}},
    {"yGageRun.GageRunOutput.study", {"dy", "HistMean"}},
    {"yHTest.BarlettOutput.insectsprays", {"dy"}},
    {"yHTest.CorrelationOutput.trees", {"dym"}},
    {"yHTest.FriedmanOutput.roundingtimes", {"dy"}},
    {"yHTest.KruskalWOutput.insectsprays", {"dy"}},
    {"yHTest.OneSignOutput.sleep", {"dy", "TestMedian"}},
    {"yHTest.OneTOutput.sleep", {"dy", "TestMean"}},
    {"yHTest.PairedTOutput.sleep", {"dy1", "dy2", "TestMeanD"}},
    {"yHTest.TwoTOutput.sleep", {"dy1", "dy2", "TestMeanD"}},
    {"yHistogram.HistogramOutput.trees", {"dy"}},
    {"yMatrix.MatrixOutput.trees", {"dy"}},
    {"yMultiVari.MultivariOutput.warpbreaks", {"dataarrayY"}},
    {"yNormality.NormTestOutput.trees", {"dataarray"}},
    {"yPASS.PASSTwoTOutput.samplesize", {"Diff", "dSigma"}},
    // Residuals keep at least 7 decimals: in a larger unit they keep digits
    // that unit 1 rounds away (half a step of 1e-7 beside residuals from 0.46
    // on). Every other result is held to 1e-9 by RegressionUnits.
    {"yRegression.RegOutput.cars", {"M_Y"}, 2e-7},
    {"yRunTest.RunTestOutput.nile", {"dy"}},
};

// The numeric leaves of the response's arguments and return value, by path,
// grouped by the argument they belong to.
using Leaves = std::map<std::string, std::map<std::string, double>>;
void Collect(const json& v, const std::string& arg, const std::string& path, Leaves& out) {
  if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) Collect(v[i], arg, path + "[" + std::to_string(i) + "]", out);
  } else if (v.is_number()) {
    out[arg][path] = v.get<double>();
  }
}
Leaves LeavesOf(const json& response) {
  Leaves out;
  if (response.contains("args"))
    for (auto it = response["args"].begin(); it != response["args"].end(); ++it)
      Collect(it.value(), it.key(), it.key(), out);
  if (response.contains("return")) Collect(response["return"], "return", "return", out);
  return out;
}

double Largest(const std::map<std::string, double>& cells) {
  double m = 0;
  for (const auto& [path, x] : cells)
    if (x != MissingValue) m = std::max(m, std::fabs(x));
  return m;
}

const double* Find(const Leaves& l, const std::string& arg, const std::string& path) {
  const auto a = l.find(arg);
  if (a == l.end()) return nullptr;
  const auto c = a->second.find(path);
  return c == a->second.end() ? nullptr : &c->second;
}

size_t CountOf(const json& response, const char* key) {
  return response.contains(key) ? response[key].size() : 0;
}

TEST(ExampleUnits, EveryResultScalesWithTheUnitOfTheMeasurements) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const json base = testing::LoadExample(std::string(c.file) + ".json");
    const std::string name = c.file;
    const std::string cls = "kovex." + name.substr(0, name.find('.'));
    const size_t from = name.find('.') + 1;
    const std::string method = name.substr(from, name.find('.', from) - from);
    for (const testing::Scaled& p : c.scaled) ASSERT_TRUE(base.contains(p.name)) << p.name;
    const CallOutcome one = CallJson(cls, method, base);
    ASSERT_EQ(one.status, 0) << one.response.dump();
    const Leaves at1 = LeavesOf(one.response);
    // Per cell, the power found in the largest units, then checked in every unit.
    std::map<std::string, double> power;
    std::vector<std::pair<double, Leaves>> runs;
    // Bins, ticks and labels fall on round numbers: powers of ten only.
    for (double u : testing::SweepUnits()) {
      if (!testing::PowerOfTen(u)) continue;
      const json request = testing::InUnit(base, c.scaled, u);
      const CallOutcome out = CallJson(cls, method, request);
      ASSERT_EQ(out.status, one.status) << "unit " << u << ": " << out.response.dump();
      EXPECT_EQ(CountOf(out.response, "messages"), CountOf(one.response, "messages"))
          << "unit " << u << ": " << out.response.dump();
      EXPECT_EQ(CountOf(out.response, "warnings"), CountOf(one.response, "warnings"))
          << "unit " << u << ": " << out.response.dump();
      runs.emplace_back(u, LeavesOf(out.response));
    }
    int failures = 0;
    for (const auto& [arg, cells1] : at1) {
      const double s1 = Largest(cells1);
      for (const auto& [path, a1] : cells1) {
        // The power, from the unit farthest from 1 in which the cell is not 0.
        double p = 0;
        const bool zero1 = a1 == 0 || std::fabs(a1) <= 1e-10 * s1;
        if (a1 != MissingValue && !zero1) {
          const auto& [ulast, last] = runs.back();
          const double* al = Find(last, arg, path);
          if (al && *al != 0 && *al != MissingValue)
            p = std::log(std::fabs(*al / a1)) / std::log(ulast);
          if (std::fabs(p - std::round(p)) < 1e-6) p = std::round(p);
        }
        for (const auto& [u, leaves] : runs) {
          if (failures > 12) break;
          const double* found = Find(leaves, arg, path);
          if (!found) {
            ADD_FAILURE() << "unit " << u << ": " << path << " is not written";
            ++failures;
            continue;
          }
          const double au = *found;
          if (a1 == MissingValue || au == MissingValue) {
            if (a1 != au) {
              ADD_FAILURE() << "unit " << u << ": " << path << " = " << au << ", at unit 1 " << a1;
              ++failures;
            }
            continue;
          }
          if (zero1) {
            const double su = Largest(leaves.at(arg));
            // Zero up to rounding in unit 1: so in every unit, or the same
            // unit-free value (a p-value of 1e-10 beside a count).
            if (!(std::fabs(au) <= 1e-9 * su) && !(std::fabs(au - a1) <= 1e-9 * std::fabs(a1))) {
              ADD_FAILURE() << "unit " << u << ": " << path << " = " << au
                            << ", zero at unit 1 (" << a1 << ")";
              ++failures;
            }
            continue;
          }
          const double want = a1 * std::pow(u, p);
          const double tol = std::max(c.tolerance, p == std::round(p) ? 1e-9 : 1e-8);
          if (!(std::fabs(au - want) <= tol * std::fabs(want))) {
            ADD_FAILURE() << "unit " << u << ": " << path << " = " << au << ", want " << want
                          << " (unit 1: " << a1 << ", power " << p << ")";
            ++failures;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kovex
