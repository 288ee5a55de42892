// The information a fit reports is the observed information of the maximum
// it reports, whatever path reached it: every standard error within 1e-3 of
// the one from that information formed in 50 digits at the maximum found in
// 50 digits (exact_information.h). Current-status rows whose end is kept within the
// tolerance of their maximum (before: the differenced matrix of that end, b0's
// standard error 7,000 times too small), a regression with one unit found
// failed far below its life (before: the second derivative of that row's term
// wrong, the shape's standard error 2.9 times too large), and the plain and
// interval families beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/regression_end.h"
#include "lifedata_engine/stress_relationship.h"
#include "server/json_bridge.h"
#include "tests/case_requests.h"
#include "tests/lifedata/exact_information.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::LifeRow;
using testing::ModelNamed;
using testing::StandardErrorsAtMaximum;
constexpr double MV = MissingValue;
constexpr double kAgreement = 1e-3;

json ReadCase(const std::string& file) {
  std::ifstream in(testing::CasePath("life", file));
  return json::parse(in);
}

template <class Json>
std::vector<double> Column(const Json& table, size_t column) {
  std::vector<double> out;
  for (const auto& row : table)
    out.push_back(static_cast<double>(row[column]));
  return out;
}

// The rows of an accelerated-life request (ALTOutput's AA, or Para_ML's FA,
// holds the stresses; ALTOutput's FA the counts).
std::vector<LifeRow> AcceleratedRows(const json& r, const std::string& accf, bool para_ml) {
  const StressRelationship rel = StressRelationshipNamed(accf);
  const json& stress = para_ml ? r["FA"] : r["AA"];
  std::vector<LifeRow> rows;
  for (size_t i = 0; i < r["SA"].size(); ++i)
    rows.push_back({r["SA"][i].get<double>(),
                    r["EA"][i].get<double>(),
                    para_ml ? 1.0 : r["FA"][i].get<double>(),
                    {1.0, TransformStress(rel, stress[i].get<double>())}});
  return rows;
}

// The rows of a regression request: XA's first column the weights.
std::vector<LifeRow> RegressionRows(const json& r) {
  std::vector<LifeRow> rows;
  for (size_t i = 0; i < r["SA"].size(); ++i) {
    LifeRow row{r["SA"][i].get<double>(),
                r["EA"][i].get<double>(),
                r["XA"][i][0].get<double>() * r["FA"][i].get<double>(),
                {}};
    for (size_t j = 1; j < r["XA"][i].size(); ++j)
      row.x.push_back(r["XA"][i][j].get<double>());
    rows.push_back(row);
  }
  return rows;
}

// The standard errors of an information matrix (caller's parameters), in
// long double.
template <class Json>
std::vector<double> StandardErrorsOf(const Json& FM) {
  const size_t n = FM.size();
  std::vector<std::vector<long double>> A(n, std::vector<long double>(2 * n, 0.0L));
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j)
      A[i][j] = static_cast<double>(FM[i][j]);
    A[i][n + i] = 1;
  }
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(A[r][c]) > std::fabs(A[p][c])) p = r;
    std::swap(A[c], A[p]);
    const long double d = A[c][c];
    for (long double& v : A[c])
      v /= d;
    for (size_t r = 0; r < n; ++r)
      if (r != c) {
        const long double f = A[r][c];
        for (size_t k = 0; k < 2 * n; ++k)
          A[r][k] -= f * A[c][k];
      }
  }
  std::vector<double> se(n);
  for (size_t i = 0; i < n; ++i)
    se[i] = static_cast<double>(std::sqrt(A[i][n + i]));
  return se;
}

void ExpectStandardErrors(const std::vector<double>& reported, const std::vector<double>& exact,
                          const std::string& what) {
  ASSERT_EQ(reported.size(), exact.size()) << what;
  for (size_t k = 0; k < exact.size(); ++k)
    EXPECT_NEAR(reported[k] / exact[k], 1, kAgreement)
        << what << " parameter " << k + 1 << ": " << reported[k] << " against " << exact[k];
}

// The case files: each answer's standard errors are those of the README's
// 40-digit maximum (a point kept lies within 1e-3 of a standard error of
// it), and those of the 50-digit maximum found from the point reported.
TEST(ReportedInformation, CaseFilesTakeTheInformationAtTheirPoint) {
  struct Case {
    const char* file;
    std::vector<double> se;  // the README's, at the maximum
  };
  const Case cases[] = {
      {"alt-current-status-close-times-unit-1e-3.ALTOutput.json",
       {6.70962815702, 46030183.179, 539.785823305}},
      {"alt-current-status-spacing-1e-4-weibull.ALTOutput.json",
       {6.70845362438, 1154.5126209, 2.70000946303}},
      {"alt-current-status-spacing-1e-4-lognormal.ALTOutput.json",
       {7956.0444, 1507.2628, 2.6989934}},
      {"alt-current-status-start-at-maximum.Para_ML.json", {6.59744155, 14503899.66, 401.1993248}},
      {"weibull-regression-one-unit-failed-far-before.LDROutput.json",
       {0.58146077, 0.034300446, 0.056658743}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const json r = ReadCase(c.file);
    const std::string method = testing::CaseMethod(c.file);
    const testing::CaseAnswer a = testing::RunCase("kovex.yReliability", "life", c.file);
    ASSERT_EQ(a.status, 0);
    const auto& args = a.answer["args"];
    // The estimates and standard errors: the coefficient table's, or Para_ML's
    // P and the inverse of its FM.
    std::vector<double> point, reported;
    if (method == "Para_ML") {
      for (const auto& v : args["P"])
        point.push_back(v.get<double>());
      reported = StandardErrorsOf(args["FM"]);
    } else {
      ASSERT_TRUE(args["regtable"].is_array()) << a.answer["messages"];
      point = Column(args["regtable"], 0);
      reported = Column(args["regtable"], 1);
    }
    ExpectStandardErrors(reported, c.se, "against the README");
    const std::string dist = method == "LDROutput" ? r["Distribution"].get<std::string>()
                             : method == "Para_ML" ? std::string("Weibull")
                                                   : r["dist"].get<std::string>();
    const std::vector<LifeRow> rows = method == "LDROutput" ? RegressionRows(r)
                                      : method == "Para_ML" ? AcceleratedRows(r, "Arrhenius", true)
                                                            : AcceleratedRows(r, r["accf"], false);
    ExpectStandardErrors(reported, StandardErrorsAtMaximum(ModelNamed(dist, true), rows, point),
                         "against the 50-digit maximum's");
  }
}

// Current-status accelerated-life designs of the first case file (three
// temperatures, two inspections each) with the inspections spaced 5e-7 to
// 1e-3 apart, in units 1e-3 to 1e3, Weibull and Lognormal: wherever a fit
// answers, its standard errors are those of the information at its point.
TEST(ReportedInformation, CloseInspectionDesignsInEveryUnit) {
  const json base = ReadCase("alt-current-status-close-times-unit-1e-3.ALTOutput.json");
  int fits = 0, designs = 0;
  for (const char* dist : {"Weibull", "Lognormal"})
    for (double spacing : {5e-7, 1e-5, 1e-4, 1e-3})
      for (double unit : {1e-3, 1.0, 1e3}) {
        const std::string what = std::string(dist) + " spacing " + std::to_string(spacing) +
                                 " unit " + std::to_string(unit);
        SCOPED_TRACE(what);
        json r = base;
        r["dist"] = dist;
        // Each level's first inspection at 4, 2 or 1 (times the unit), the
        // second `spacing` later.
        for (size_t i = 0; i < r["SA"].size(); ++i) {
          const double s = base["SA"][i], e = base["EA"][i];
          const double t = s == MV ? e : s;
          const double level = base["AA"][i].get<double>() == 60   ? 4
                               : base["AA"][i].get<double>() == 80 ? 2
                                                                   : 1;
          const double moved = (t == level ? level : level * (1 + spacing)) * unit;
          r["SA"][i] = s == MV ? MV : moved;
          r["EA"][i] = s == MV ? moved : MV;
        }
        r["times"] = {unit};
        ++designs;
        const CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", r);
        ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
        const auto& table = o.response["args"]["regtable"];
        if (!table.is_array()) continue;  // no estimate: an honest answer
        ++fits;
        ExpectStandardErrors(
            Column(table, 1),
            StandardErrorsAtMaximum(ModelNamed(dist, true), AcceleratedRows(r, "Arrhenius", false),
                                    Column(table, 0)),
            what);
      }
  EXPECT_EQ(fits, designs);
}

// Regressions of 50 rows with one unit failed, or found failed, 3 to 30
// scales below its life by the other rows' line, in the extreme-value and
// normal families: the standard errors of the information at the point.
TEST(ReportedInformation, RegressionWithOneUnitFarBelowItsLife) {
  const json base = ReadCase("weibull-regression-one-unit-failed-far-before.LDROutput.json");
  int fits = 0;
  for (const char* dist : {"Weibull", "Smallest Extreme Value", "Normal"}) {
    const bool log_time = std::string(dist) == "Weibull";
    for (double scales : {3.0, 7.0, 11.0, 20.0, 30.0})
      for (bool found : {true, false}) {
        const std::string what = std::string(dist) + " " + std::to_string(scales) +
                                 (found ? " scales, found failed" : " scales, failed");
        SCOPED_TRACE(what);
        json r = base;
        r["Distribution"] = dist;
        // The rows on the time scale of the family: the Weibull file's ln t
        // (location near 10, scale near 0.2) taken as they are for the
        // others.
        double mu = 0;
        for (size_t i = 0; i < r["SA"].size(); ++i) {
          const double x = base["XA"][i][2];
          mu = 10 + 0.25 * x;
          for (const char* side : {"SA", "EA"}) {
            const double v = base[side][i];
            r[side][i] = v == MV || log_time ? v : std::log(v) * 100;
          }
        }
        // The last row: one unit at scales * sigma below its location.
        const size_t last = r["SA"].size() - 1;
        const double x = base["XA"][last][2];
        mu = 10 + 0.25 * x;
        const double sigma = 0.2;
        const double y = mu - scales * sigma;
        const double t = log_time ? std::exp(y) : y * 100;
        r["SA"][last] = found ? MV : t;
        r["EA"][last] = t;
        const CallOutcome o = CallJson("kovex.yReliability", "LDROutput", r);
        ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
        ASSERT_TRUE(o.response["messages"].empty()) << o.response["messages"];
        ++fits;
        const auto& table = o.response["args"]["regtable"];
        ExpectStandardErrors(
            Column(table, 1),
            StandardErrorsAtMaximum(ModelNamed(dist, true), RegressionRows(r), Column(table, 0)),
            what);
      }
  }
  EXPECT_EQ(fits, 30);
}

// Plain fits of every family on exact, running, left-censored and interval
// rows: the information reported (differenced) is the maximum's.
TEST(ReportedInformation, PlainAndIntervalFamilies) {
  // Times near 100 (a scatter of about a third of that), each kind of row.
  const std::vector<std::vector<double>> kRows = {
      {61, 61},   {83, 83},  {97, 97},   {104, 104}, {118, 118}, {131, 131}, {152, 152},
      {75, MV},   {140, MV}, {160, MV},  {MV, 70},   {MV, 90},   {80, 100},  {100, 120},
      {120, 160}, {55, 85},  {109, 109}, {88, 88},   {126, 126}, {143, 143}};
  struct Family {
    const char* dist;
    std::vector<double> start;
  };
  const Family families[] = {{"Weibull", {115, 3.5}},     {"Lognormal", {4.6, 0.3}},
                             {"Loglogistic", {4.6, 0.2}}, {"Normal", {105, 30}},
                             {"Logistic", {105, 18}},     {"Smallest Extreme Value", {118, 25}}};
  for (const Family& f : families)
    for (double unit : {1e-3, 1.0, 1e3}) {
      const std::string what = std::string(f.dist) + " unit " + std::to_string(unit);
      SCOPED_TRACE(what);
      const bool log_time =
          std::string(f.dist) == "Lognormal" || std::string(f.dist) == "Loglogistic";
      json r;
      r["SA"] = r["EA"] = r["FA"] = json::array();
      std::vector<LifeRow> rows;
      for (const std::vector<double>& row : kRows) {
        const double s = row[0] == MV ? MV : row[0] * unit;
        const double e = row[1] == MV ? MV : row[1] * unit;
        r["SA"].push_back(s);
        r["EA"].push_back(e);
        r["FA"].push_back(1.0);
        rows.push_back({s, e, 1.0, {}});
      }
      r["dist"] = f.dist;
      json P = f.start;
      if (std::string(f.dist) == "Weibull")
        P[0] = f.start[0] * unit;
      else if (log_time)
        P[0] = f.start[0] + std::log(unit);
      else
        P = {f.start[0] * unit, f.start[1] * unit};
      r["P"] = P;
      r["hold"] = {MV, MV};
      const CallOutcome o = CallJson("kovex.yReliability", "Para_ML", r);
      ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
      std::vector<double> point;
      for (const auto& v : o.response["args"]["P"])
        point.push_back(v.get<double>());
      ExpectStandardErrors(StandardErrorsOf(o.response["args"]["FM"]),
                           StandardErrorsAtMaximum(ModelNamed(f.dist, false), rows, point), what);
    }
}

// The information of a one-parameter exponential, P = (theta): the
// extreme-value model on ln t with sigma 1 and mu = ln theta.
testing::LifeModel ExponentialModel() {
  testing::LifeModel m;
  m.log_time = true;
  m.layout = [](const std::vector<testing::Big>& P, const std::vector<LifeRow>& rows,
                testing::Big& sigma, std::vector<testing::Big>& mu) {
    sigma = 1;
    mu.assign(rows.size(), log(P[0]));
  };
  return m;
}

// The variances ParaAnalysis reports are the inverse of the information
// Para_ML reports, the observed information at the point in closed form: on
// the rows of exponential-variance (16 failures among 40 units, the others
// running at 2000) in every plain family and in units 1e-6 to 1e6, Para_ML's
// FM within 1e-7 of that information formed in 50 digits at its point, and
// var1, var2 and covar12 within 1e-7 of its inverse at the analysis' point
// (before: the Exponential's var1 2.4e-6 off in unit 1, 5e-8 to 5.8e-6 as
// the unit changed; the Weibull's 4e-7 to 1.8e-6).
TEST(ReportedInformation, AnalysisVariancesFromTheReportedInformation) {
  constexpr double kClose = 1e-7;
  const json base = ReadCase("exponential-variance.ParaAnalysis.json");
  // The file as given: theta^2 / r at the maximum, theta = 3943.0125.
  const testing::CaseAnswer file =
      testing::RunCase("kovex.yReliability", "life", "exponential-variance.ParaAnalysis.json");
  ASSERT_EQ(file.status, 0);
  EXPECT_NEAR(file.answer["args"]["var1"].get<double>(), 971709.2234472656, kClose * 971709.22);
  // |a - b| within kClose of the entry's scale sqrt(A_ii A_jj).
  auto expect_close = [&](double a, const testing::Big& b, const testing::Big& ii,
                          const testing::Big& jj, const std::string& what) {
    const double scale = static_cast<double>(sqrt(ii * jj));
    EXPECT_NEAR(a, static_cast<double>(b), kClose * scale) << what;
  };
  for (const char* dist : {"Exponential", "Weibull", "Smallest Extreme Value", "Normal",
                           "Lognormal", "Logistic", "Loglogistic"})
    for (double unit : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
      const std::string what = std::string(dist) + " unit " + std::to_string(unit);
      SCOPED_TRACE(what);
      const bool exponential = std::string(dist) == "Exponential";
      const testing::LifeModel model = exponential ? ExponentialModel() : ModelNamed(dist, false);
      json r = base;
      r["dist"] = dist;
      std::vector<LifeRow> rows;
      for (size_t i = 0; i < r["SA0"].size(); ++i) {
        for (const char* side : {"SA0", "EA0"})
          if (r[side][i].get<double>() != MV) r[side][i] = r[side][i].get<double>() * unit;
        rows.push_back({r["SA0"][i], r["EA0"][i], 1.0, {}});
      }
      const CallOutcome analysis = CallJson("kovex.yReliability", "ParaAnalysis", r);
      ASSERT_EQ(analysis.status, 0) << analysis.response.dump().substr(0, 300);
      const auto& args = analysis.response["args"];
      ASSERT_TRUE(analysis.response["messages"].empty()) << analysis.response["messages"];
      const size_t n = exponential ? 1 : 2;
      std::vector<testing::Big> point, grad;
      for (size_t k = 0; k < n; ++k)
        point.push_back(args["P"][k].get<double>());
      testing::BigMatrix I;
      testing::Derivatives(model, rows, point, grad, I);
      const testing::BigMatrix V = testing::Inverse(I);
      expect_close(args["var1"], V[0][0], V[0][0], V[0][0], "var1");
      if (!exponential) {
        expect_close(args["var2"], V[1][1], V[1][1], V[1][1], "var2");
        expect_close(args["covar12"], V[0][1], V[0][0], V[1][1], "covar12");
      }
      // Para_ML on the same rows from the analysis' point.
      json fit = {{"SA", r["SA0"]},       {"EA", r["EA0"]},
                  {"FA", r["FA0"]},       {"dist", dist},
                  {"P", json(args["P"])}, {"hold", exponential ? json{MV} : json{MV, MV}}};
      const CallOutcome ml = CallJson("kovex.yReliability", "Para_ML", fit);
      ASSERT_EQ(ml.status, 0) << ml.response.dump().substr(0, 300);
      const auto& FM = ml.response["args"]["FM"];
      std::vector<testing::Big> at;
      for (size_t k = 0; k < n; ++k)
        at.push_back(ml.response["args"]["P"][k].get<double>());
      testing::Derivatives(model, rows, at, grad, I);
      for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
          expect_close(FM[i][j], I[i][j], I[i][i], I[j][j],
                       "FM " + std::to_string(i + 1) + std::to_string(j + 1));
    }
}

// The plain information in closed form, formed in one pass over the rows
// (ln t as the fit prepared it, or from the rows themselves) at a point off
// the maximum, where the gradient's share counts: on 600 rows (exact,
// running and found failed before their time) of every two-parameter plain
// family, within 1e-9 of the information formed in 50 digits at that point,
// whether another matrix vouches for it or it is checked against its own
// gradient differenced (an agreement that refuses leaves that check).
TEST(ReportedInformation, PlainInformationInOnePass) {
  constexpr double kClose = 1e-9;
  constexpr long kRows = 600;
  Array<double> SA(1, kRows), EA(1, kRows), FA(1, kRows);
  std::vector<LifeRow> rows;
  for (long i = 1; i <= kRows; ++i) {
    const double t = 50 + 100 * (static_cast<double>((i * 37) % kRows) + 0.5) / kRows;
    SA(i) = i % 5 == 4 ? MV : t;
    EA(i) = i % 5 == 3 ? MV : t;
    FA(i) = 1 + i % 3;
    rows.push_back({SA(i), EA(i), FA(i), {}});
  }
  struct Family {
    const char* dist;
    LikelihoodModel model;
    double p1, p2;
  };
  const Family families[] = {
      {"Weibull", LikelihoodModel::Weibull, 105, 3},
      {"Smallest Extreme Value", LikelihoodModel::SmallestExtremeValue, 115, 25},
      {"Normal", LikelihoodModel::Normal, 100, 30},
      {"Lognormal", LikelihoodModel::Lognormal, 4.6, 0.35},
      {"Logistic", LikelihoodModel::Logistic, 100, 17},
      {"Loglogistic", LikelihoodModel::Loglogistic, 4.6, 0.2}};
  const RegressionAgreement vouches = [](const Array<double>&) { return true; };
  const RegressionAgreement refuses = [](const Array<double>&) { return false; };
  const Array<double> hold = Array<double>::Of({MV, MV});
  for (const Family& f : families) {
    SCOPED_TRACE(f.dist);
    const Array<double> P = Array<double>::Of({f.p1, f.p2});
    std::vector<testing::Big> grad;
    testing::BigMatrix I;
    testing::Derivatives(ModelNamed(f.dist, false), rows, {f.p1, f.p2}, grad, I);
    const PlainRows prepared(SA, EA, FA, f.model);
    for (const RegressionAgreement* agrees : {&vouches, &refuses})
      for (const PlainRows* from : {&prepared, static_cast<const PlainRows*>(nullptr)}) {
        Array<double> information;
        ASSERT_TRUE(PlainInformation(f.model, SA, EA, FA, hold, P, information, agrees, from));
        for (long i = 1; i <= 2; ++i)
          for (long j = 1; j <= 2; ++j) {
            const double scale = static_cast<double>(sqrt(I[i - 1][i - 1] * I[j - 1][j - 1]));
            EXPECT_NEAR(information(i, j), static_cast<double>(I[i - 1][j - 1]), kClose * scale)
                << i << j << (agrees == &vouches ? " vouched" : " checked")
                << (from ? " prepared" : " from the rows");
          }
      }
  }
}

}  // namespace
}  // namespace kovex
