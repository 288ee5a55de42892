// A current-status fit whose end lies within 1e-3 of a standard error of its
// maximum reports the maximum itself, point and matrix, so that every table
// is formed at the point its covariance belongs to. Before, the end was kept
// (on these ridges 40 % to 17 times from the maximum in a shape) and its
// tables took the kept point's gradient with the maximum's covariance: the
// survival at the rows' own stress and inspection time, which they fix well,
// got bounds [0, 1] where the maximum gives about [0.25, 0.55]. Checked
// against the maximum and covariance found in 50 digits
// (exact_information.h) with the delta-method bounds formed there.
#include <gtest/gtest.h>

#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/stress_relationship.h"
#include "server/json_bridge.h"
#include "tests/case_requests.h"
#include "tests/lifedata/exact_information.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::Big;
using testing::ExactMaximum;
using testing::LifeModel;
using testing::LifeRow;
constexpr double MV = MissingValue;
// The normal quantile of a 95 % two-sided bound.
constexpr double kZ = 1.959963984540054;

json ReadCase(const std::string& file) {
  std::ifstream in(testing::CasePath("life", file));
  return json::parse(in);
}

// The design's stress column as the fits read it: ALTOutput's AA through the
// Arrhenius relationship, LDROutput's x as given.
double StressOf(const json& r, size_t i, bool regression) {
  return regression
             ? r["XA"][i][2].get<double>()
             : TransformStress(StressRelationshipNamed("Arrhenius"), r["AA"][i].get<double>());
}

std::vector<LifeRow> RowsOf(const json& r, bool regression) {
  std::vector<LifeRow> rows;
  for (size_t i = 0; i < r["SA"].size(); ++i)
    rows.push_back({r["SA"][i].get<double>(),
                    r["EA"][i].get<double>(),
                    r["FA"][i].get<double>(),
                    {1.0, StressOf(r, i, regression)}});
  return rows;
}

// What the maximum gives at one time and stress: the survival's bounds
// S(u -/+ z se(u)) and a percentile's exp(y -/+ z se(y)), se from the
// gradient and the covariance at the maximum.
struct AtMaximum {
  const ExactMaximum& top;
  std::string dist;
  bool weibull() const { return dist == "Weibull"; }
  testing::LifeFamily family() const {
    return weibull()             ? testing::LifeFamily::ExtremeValue
           : dist == "Lognormal" ? testing::LifeFamily::Normal
                                 : testing::LifeFamily::Logistic;
  }
  Big Se(const std::vector<Big>& g) const {
    Big v = 0;
    for (size_t i = 0; i < 3; ++i)
      for (size_t j = 0; j < 3; ++j)
        v += g[i] * top.covariance[i][j] * g[j];
    return sqrt(v);
  }
  double Survival(const Big& u) const {
    return static_cast<double>(exp(testing::LogS(family(), u)));
  }
  // lower, upper bound of the survival at t.
  std::pair<double, double> SurvivalBounds(double t, double x) const {
    const Big mu = top.P[1] + top.P[2] * x, y = log(Big(t));
    Big u;
    std::vector<Big> g;
    if (weibull()) {
      u = top.P[0] * (y - mu);
      g = {y - mu, -top.P[0], -top.P[0] * x};
    } else {
      u = (y - mu) / top.P[0];
      g = {-(y - mu) / (top.P[0] * top.P[0]), -1 / top.P[0], -x / top.P[0]};
    }
    const Big half = kZ * Se(g);
    return {Survival(u + half), Survival(u - half)};
  }
  std::pair<double, double> PercentileBounds(double percent, double x) const {
    const double p = percent / 100;
    const Big mu = top.P[1] + top.P[2] * x;
    Big w, y;
    std::vector<Big> g;
    if (weibull()) {
      w = log(-log(1 - Big(p)));
      y = mu + w / top.P[0];
      g = {-w / (top.P[0] * top.P[0]), 1, x};
    } else {
      w = dist == "Lognormal" ? Big(-sqrt(Big(2)) * boost::math::erfc_inv(2 * Big(p)))
                              : Big(log(Big(p) / (1 - Big(p))));
      y = mu + top.P[0] * w;
      g = {w, 1, x};
    }
    const Big half = kZ * Se(g);
    return {static_cast<double>(exp(y - half)), static_cast<double>(exp(y + half))};
  }
};

// A bound within 1e-3 of the delta method's at the maximum (a cell beyond a
// double is written as 1E+99 and compared as such).
void ExpectBound(double reported, double expected, const std::string& what) {
  if (reported == MV) {
    EXPECT_GT(expected, 1e300) << what;
    return;
  }
  EXPECT_NEAR(reported, expected, 1e-3 * std::fabs(expected) + 1e-300)
      << what << ": " << reported << " against " << expected;
}

// Every reported point within 1e-6 of a standard error of the 50-digit
// maximum in the metric of its information (on the coordinates where the
// log-likelihood is concave) and within 1e-4 of it in each parameter; every
// survival and percentile bound of the tables within 1e-3 of the delta
// method's at that maximum.
void ExpectTablesAtTheMaximum(const json& request, const json& answer, bool regression,
                              const std::string& what) {
  const json& args = answer["args"];
  ASSERT_TRUE(args["regtable"].is_array()) << what << ": " << answer.dump().substr(0, 300);
  std::vector<double> point;
  for (const auto& row : args["regtable"])
    point.push_back(row[0].get<double>());
  const std::string dist = request[regression ? "Distribution" : "dist"];
  const LifeModel model = testing::ModelNamed(dist, true);
  const ExactMaximum top = testing::MaximumNear(model, RowsOf(request, regression), point);
  ASSERT_TRUE(top.found) << what;
  EXPECT_LE(testing::StandardErrorsFrom(model, top, point), 1e-6) << what;
  for (size_t k = 0; k < 3; ++k) {
    const double exact = static_cast<double>(top.P[k]);
    EXPECT_NEAR(point[k], exact, 1e-4 * std::fabs(exact)) << what << " parameter " << k + 1;
  }
  const AtMaximum at{top, dist};
  // The settings: ALTOutput's predictT through the relationship, LDROutput's
  // XAnew.
  std::vector<double> settings;
  if (regression) {
    for (const auto& row : request["XAnew"])
      settings.push_back(row[0].get<double>());
  } else {
    for (const auto& s : request["predictT"])
      settings.push_back(TransformStress(StressRelationshipNamed("Arrhenius"), s.get<double>()));
  }
  const json& survival = args["timestable"];
  const size_t nt = request["times"].size(), np = request["Percent"].size();
  ASSERT_EQ(survival.size(), settings.size() * nt) << what;
  for (size_t i = 0; i < settings.size(); ++i)
    for (size_t j = 0; j < nt; ++j) {
      const json& row = survival[i * nt + j];
      const auto [lo, hi] = at.SurvivalBounds(row[0].get<double>(), settings[i]);
      const std::string cell = what + " survival at " + row[0].dump();
      ExpectBound(row[3].get<double>(), lo, cell + " lower");
      ExpectBound(row[4].get<double>(), hi, cell + " upper");
    }
  const json& percentiles = args["ptiletable"];
  const size_t first = regression ? 3 : 4;  // the lower bound's column
  ASSERT_EQ(percentiles.size(), settings.size() * np) << what;
  for (size_t i = 0; i < settings.size(); ++i)
    for (size_t j = 0; j < np; ++j) {
      const json& row = percentiles[i * np + j];
      const auto [lo, hi] = at.PercentileBounds(row[0].get<double>(), settings[i]);
      const std::string cell = what + " percentile " + row[0].dump();
      ExpectBound(row[first].get<double>(), lo, cell + " lower");
      ExpectBound(row[first + 1].get<double>(), hi, cell + " upper");
    }
}

// The files: the end of each lay 0.012 of a standard error from the
// maximum. README references: the maximum, and the survival at the rows'
// own inspection (4 at 60 C; 4000 h) with bounds near [0.25, 0.55] (before:
// [0, 1] and [0.249207, 0.54681]).
TEST(KeptEndTables, CaseFilesReportTheMaximum) {
  struct Case {
    const char* file;
    bool regression;
    double P[3];
    size_t row;  // the timestable row of the rows' own inspection
    double S, lower, upper;
  };
  const double u = std::log(-std::log(0.400018)), half = kZ * 0.211356;
  const Case cases[] = {
      {"alt-current-status-kept-end-tables.ALTOutput.json",
       false,
       {0.003988168056, 10.39993428, 0.3708860999},
       1,
       0.400018,
       std::exp(-std::exp(u + half)),
       std::exp(-std::exp(u - half))},
      {"ldr-current-status-kept-end-tables.LDROutput.json",
       true,
       {0.03987158474, -2.419911401, 0.3708858596},
       1,
       0.400181,
       0.250007,
       0.546047},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const testing::CaseAnswer a = testing::RunCase("kovex.yReliability", "life", c.file);
    ASSERT_EQ(a.status, 0);
    EXPECT_TRUE(a.answer["messages"].empty()) << a.answer["messages"];
    const json& args = a.answer["args"];
    ASSERT_TRUE(args["regtable"].is_array());
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(args["regtable"][k][0].get<double>(), c.P[k], 1e-8 * std::fabs(c.P[k])) << k;
    const json& row = args["timestable"][c.row];
    EXPECT_NEAR(row[2].get<double>(), c.S, 1e-6);
    EXPECT_NEAR(row[3].get<double>(), c.lower, 1e-5);
    EXPECT_NEAR(row[4].get<double>(), c.upper, 1e-5);
    ExpectTablesAtTheMaximum(ReadCase(c.file), a.answer, c.regression, c.file);
  }
}

// The files' designs (three temperatures, two inspections each), the
// inspections 5e-7 to 1e-3 apart relative, in units 1e-3 to 1e3, Weibull,
// Lognormal and Loglogistic, as an accelerated-life fit and as a
// regression: wherever a fit answers, it answers at the maximum.
TEST(KeptEndTables, CloseInspectionDesignsAtTheMaximum) {
  int designs = 0, fits = 0;
  for (bool regression : {false, true}) {
    const json base = ReadCase(regression ? "ldr-current-status-kept-end-tables.LDROutput.json"
                                          : "alt-current-status-kept-end-tables.ALTOutput.json");
    // Each level's first inspection time, by its stress.
    const double first_unit = regression ? 1000 : 1;
    for (const char* dist : {"Weibull", "Lognormal", "Loglogistic"})
      for (double spacing : {5e-7, 1e-5, 1e-3})
        for (double unit : {1e-3, 1.0, 1e3}) {
          const std::string what = std::string(regression ? "LDR " : "ALT ") + dist + " spacing " +
                                   std::to_string(spacing) + " unit " + std::to_string(unit);
          SCOPED_TRACE(what);
          json r = base;
          r[regression ? "Distribution" : "dist"] = dist;
          for (size_t i = 0; i < r["SA"].size(); ++i) {
            const double s = base["SA"][i], e = base["EA"][i];
            const double t = (s == MV ? e : s) / first_unit;
            const double level = t < 1.5 ? 1 : t < 3 ? 2 : 4;
            const double moved = (t == level ? level : level * (1 + spacing)) * unit * first_unit;
            r["SA"][i] = s == MV ? MV : moved;
            r["EA"][i] = s == MV ? moved : MV;
          }
          for (auto& t : r["times"])
            t = t.get<double>() * unit;
          ++designs;
          const CallOutcome o =
              CallJson("kovex.yReliability", regression ? "LDROutput" : "ALTOutput", r);
          ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
          if (!o.response["args"]["regtable"].is_array()) continue;  // no estimate: honest
          ++fits;
          ExpectTablesAtTheMaximum(r, o.response, regression, what);
        }
  }
  EXPECT_EQ(fits, designs);
}

}  // namespace
}  // namespace kovex
