// Attribute agreement analysis (yAAA.GageAAAOutput with its kappa and
// Kendall statistics). Expected numbers from tests/msa/aaa_ref.R.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "msa/yAAA.h"
#include "server/json_bridge.h"
#include "server/type_library.h"

namespace kovex {
namespace {

constexpr double kMiss = MissingValue;

// One row: rating, part, appraiser, standard.
using Row = std::array<const char*, 4>;

// Every argument of one call, with marks in the results so that a result
// left alone can be told from one written.
struct Study {
  Array<std::string> dy, dpart, dop, dstd;
  bool WithStd = false, WithTrial = false, ShowKappaKendall = true, IsOrdered = true;
  Array<double> WithinApp, WithinStd, BetApp, BetAll, AppKappa, StdKappa, BetAppKappa, BetAllKappa,
      AppKendall, StdKendall, BetAppKendall, BetAllKendall;
  Array<std::string> AppLabel, ResponseLabel;
  bool SuccessKendall = false, SuccessKappa = false;
  std::string ErrorCode = "unset";

  explicit Study(const std::vector<Row>& rows, bool withStd = false) : WithStd(withStd) {
    const long n = static_cast<long>(rows.size());
    dy.ReDim(1, n);
    dpart.ReDim(1, n);
    dop.ReDim(1, n);
    dstd.ReDim(1, n);
    for (long j = 1; j <= n; ++j) {
      const Row& r = rows[static_cast<size_t>(j - 1)];
      dy(j) = r[0];
      dpart(j) = r[1];
      dop(j) = r[2];
      dstd(j) = r[3];
    }
    for (Array<double>* a : Results())
      *a = Array<double>::Of({-7});
  }
  std::vector<Array<double>*> Results() {
    return {&WithinApp,   &WithinStd,   &BetApp,     &BetAll,     &AppKappa,      &StdKappa,
            &BetAppKappa, &BetAllKappa, &AppKendall, &StdKendall, &BetAppKendall, &BetAllKendall};
  }
  void Run() {
    yAAA o;
    o.GageAAAOutput(dy, dpart, dop, dstd, WithStd, WithTrial, WithinApp, WithinStd, BetApp, BetAll,
                    AppLabel, ResponseLabel, ShowKappaKendall, AppKappa, StdKappa, BetAppKappa,
                    BetAllKappa, IsOrdered, AppKendall, StdKendall, BetAppKendall, BetAllKendall,
                    SuccessKendall, SuccessKappa, ErrorCode);
  }
};

bool Untouched(const Array<double>& a) {
  return a == Array<double>::Of({-7});
}

// Rows of appraisers who rate the parts in trials: ratings[a][s][p] is
// appraiser a's rating of part p in trial s; trial by trial in data order.
std::vector<Row> Trials(const std::vector<const char*>& apps, const std::vector<const char*>& parts,
                        const std::vector<std::vector<std::vector<const char*>>>& ratings,
                        const std::vector<const char*>& standard = {}) {
  std::vector<Row> rows;
  for (size_t a = 0; a < apps.size(); ++a)
    for (size_t s = 0; s < ratings[a].size(); ++s)
      for (size_t p = 0; p < parts.size(); ++p)
        rows.push_back({ratings[a][s][p], parts[p], apps[a], standard.empty() ? "" : standard[p]});
  return rows;
}

void ExpectRow(const Array<double>& t, long row, long app, const std::vector<double>& want,
               const std::string& what) {
  for (size_t c = 0; c < want.size(); ++c) {
    const long col = static_cast<long>(c) + 1;
    const double got = app > 0 ? t(row, col, app) : t.Rank() == 2 ? t(row, col) : t(col);
    EXPECT_NEAR(got, want[c], 1e-12) << what << " row " << row << " column " << col;
  }
}

double Upper(double z) {
  return 1 - AttachHost()->NormSDist(z);
}

// The three tables of the kappa statistics worked by hand.
TEST(AAAKappa, WorkedExamples) {
  // One appraiser, two trials of parts 1 to 3 against the standard A, B, A.
  Study two(Trials({"O"}, {"1", "2", "3"}, {{{"A", "B", "A"}, {"A", "B", "B"}}}, {"A", "B", "A"}),
            true);
  two.Run();
  ASSERT_TRUE(two.SuccessKappa);
  EXPECT_TRUE(two.WithTrial);
  const double k1 = 1.0 / 3, s1 = std::sqrt(1.0 / 3), k2 = 2.0 / 3, s2 = std::sqrt(1.0 / 6);
  for (long row = 1; row <= 3; ++row) {
    ExpectRow(two.AppKappa, row, 1, {k1, s1, k1 / s1, Upper(k1 / s1)}, "AppKappa");
    ExpectRow(two.StdKappa, row, 1, {k2, s2, k2 / s2, Upper(k2 / s2)}, "StdKappa");
    ExpectRow(two.BetAllKappa, row, 0, {k2, s2, k2 / s2, Upper(k2 / s2)}, "BetAllKappa");
  }

  // One appraiser, three trials of parts 1 to 4, ratings A, B and C.
  Study three(Trials({"O"}, {"1", "2", "3", "4"},
                     {{{"A", "A", "B", "C"}, {"A", "A", "C", "C"}, {"A", "B", "C", "C"}}}));
  three.Run();
  ASSERT_TRUE(three.SuccessKappa);
  const double se = std::sqrt(1.0 / 12), seAll = 0.215165741455968;
  const std::vector<std::vector<double>> want = {
      {23.0 / 35, se}, {-0.2, se}, {23.0 / 35, se}, {7.0 / 15, seAll}};
  for (long row = 1; row <= 4; ++row) {
    const double k = want[static_cast<size_t>(row - 1)][0],
                 s = want[static_cast<size_t>(row - 1)][1];
    ExpectRow(three.AppKappa, row, 1, {k, s, k / s, Upper(k / s)}, "AppKappa");
    for (long col = 1; col <= 4; ++col)  // one appraiser: the same table, exactly
      EXPECT_EQ(three.BetAppKappa(row, col), three.AppKappa(row, col, 1));
  }
  EXPECT_NEAR(three.AppKappa(4, 4, 1), 0.0150462518779318, 1e-12);
  // No standard: StdKappa and BetAllKappa keep what was passed.
  EXPECT_TRUE(Untouched(three.StdKappa));
  EXPECT_TRUE(Untouched(three.BetAllKappa));
}

// Exact binomial bounds of an agreement row: one-sided at the extremes.
TEST(AAAAgreement, BoundsOfTheFraction) {
  struct Case {
    int agree;
    double lower, upper;
  } cases[] = {{10, 0.741134449106948, 1},
               {0, 0, 0.258865550893052},
               {7, 0.347547149940003, 0.933260488822266}};
  std::vector<const char*> parts = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  for (const Case& c : cases) {
    std::vector<const char*> b(10, "g");
    for (int p = c.agree; p < 10; ++p)
      b[static_cast<size_t>(p)] = "n";
    Study s(Trials({"A", "B"}, parts, {{std::vector<const char*>(10, "g")}, {b}}));
    s.ShowKappaKendall = false;
    s.Run();
    ExpectRow(s.BetApp, 0, 0, {10, static_cast<double>(c.agree), c.agree / 10.0, c.lower, c.upper},
              "BetApp " + std::to_string(c.agree));
  }
}

TEST(AAAAgreement, TablesWithAndWithoutTheStandard) {
  // Two appraisers, three parts, two trials; A keeps to the standard, B
  // changes his mind on part q.
  const std::vector<const char*> parts = {"p", "q", "r"};
  Study s(Trials({"B", "A"}, parts,
                 {{{"g", "n", "g"}, {"g", "g", "g"}}, {{"g", "n", "g"}, {"g", "n", "g"}}},
                 {"g", "n", "g"}),
          true);
  s.ShowKappaKendall = false;
  s.Run();
  EXPECT_EQ(s.ErrorCode, "");
  EXPECT_EQ(s.AppLabel, Array<std::string>::Of({"A", "B"}));
  const double all3 = std::pow(0.05, 1.0 / 3);
  ExpectRow(s.WithinApp, 1, 0, {3, 3, 1, all3, 1}, "WithinApp A");
  ExpectRow(s.WithinApp, 2, 0, {3, 2, 2.0 / 3, 0.0942993240502461, 0.991596241340387},
            "WithinApp B");
  ExpectRow(s.WithinStd, 1, 0, {3, 3, 1, all3, 1}, "WithinStd A");
  ExpectRow(s.WithinStd, 2, 0, {3, 2, 2.0 / 3, 0.0942993240502461, 0.991596241340387},
            "WithinStd B");
  ExpectRow(s.BetApp, 0, 0, {3, 2, 2.0 / 3, 0.0942993240502461, 0.991596241340387}, "BetApp");
  ExpectRow(s.BetAll, 0, 0, {3, 2, 2.0 / 3, 0.0942993240502461, 0.991596241340387}, "BetAll");
  EXPECT_TRUE(Untouched(s.AppKappa));

  // Without a standard: WithinStd holds each appraiser's rows, BetAll the
  // bounds of no agreement.
  Study n(Trials({"B", "A"}, parts,
                 {{{"g", "n", "g"}, {"g", "g", "g"}}, {{"g", "n", "g"}, {"g", "n", "g"}}}));
  n.ShowKappaKendall = false;
  n.Run();
  ExpectRow(n.WithinStd, 1, 0, {6, 0, 0, 0, 0}, "WithinStd");
  ExpectRow(n.BetAll, 0, 0, {3, 0, 0, 0, 1 - std::pow(0.05, 1.0 / 3)}, "BetAll");

  // One trial: WithTrial keeps False and WithinApp is not finished.
  Study one(Trials({"A", "B"}, parts, {{{"g", "n", "g"}}, {{"g", "n", "n"}}}, {"g", "n", "g"}),
            true);
  one.ShowKappaKendall = false;
  one.Run();
  EXPECT_FALSE(one.WithTrial);
  ExpectRow(one.WithinApp, 1, 0, {3, 0, 0, 0, 0}, "WithinApp");
  ExpectRow(one.WithinStd, 2, 0, {3, 2, 2.0 / 3, 0.0942993240502461, 0.991596241340387},
            "WithinStd B");
}

// A rating group is one rating of one appraiser on one part, however the
// labels are spelled.
TEST(AAAAgreement, GroupsDoNotMergeAcrossLabels) {
  Study s({{"x>y", "p", "A", ""},
           {"x", "y>p", "A", ""},
           {"x", "p", "B", ""},
           {"x", "y>p", "B", ""},
           {"x", "p", "A", ""},
           {"x>y", "y>p", "A", ""},
           {"x", "p", "B", ""},
           {"x", "y>p", "B", ""}});
  s.Run();
  ExpectRow(s.WithinApp, 1, 0, {2, 0, 0, 0, 1 - std::pow(0.05, 0.5)}, "WithinApp A");
  ExpectRow(s.WithinApp, 2, 0, {2, 2, 1, std::pow(0.05, 0.5), 1}, "WithinApp B");

  // Appraisers whose names end alike count only their own rows.
  Study ends(Trials({"A", "BA"}, {"p", "q"}, {{{"g", "g"}, {"n", "n"}}, {{"g", "n"}, {"g", "n"}}}));
  ends.Run();
  EXPECT_EQ(ends.WithinApp(1, 2), 0);
  EXPECT_EQ(ends.WithinApp(2, 2), 2);
}

// Kendall's W across trials and tau-b with the standard, checked against
// friedman.test and cor(method = "kendall").
TEST(AAAKendall, ConcordanceAndCorrelation) {
  Study s(Trials({"O"}, {"a", "b", "c", "d"}, {{{"1", "2", "3", "4"}, {"1", "2", "4", "3"}}},
                 {"1", "2", "3", "4"}),
          true);
  s.Run();
  ASSERT_TRUE(s.SuccessKendall);
  const std::vector<double> w = {0.9, 5.4, 3, 0.144743579414856};
  const std::vector<double> tau = {0.833333333333333, 0.346944333244355, 2.40192230707631,
                                   0.00815458593887752};
  ExpectRow(s.AppKendall, 1, 0, w, "AppKendall");
  ExpectRow(s.BetAppKendall, 0, 0, w, "BetAppKendall");
  ExpectRow(s.StdKendall, 1, 0, tau, "StdKendall");
  ExpectRow(s.BetAllKendall, 0, 0, tau, "BetAllKendall");

  // Ties on both sides.
  Study ties(Trials({"O"}, {"a", "b", "c", "d", "e", "f", "g", "h"},
                    {{{"1", "1", "2", "2", "3", "3", "3", "1"}}},
                    {"1", "2", "2", "3", "3", "1", "3", "2"}),
             true);
  ties.Run();
  ASSERT_TRUE(ties.SuccessKendall);
  EXPECT_NEAR(ties.StdKendall(1, 1), 0.380952380952381, 1e-12);

  // Ratings rank by their place in ResponseLabel: 1 < 2 < 10 (as texts
  // "10" would sort before "2" and W would be 0).
  Study num(Trials({"O"}, {"a", "b", "c"}, {{{"1", "2", "10"}, {"2", "1", "10"}}}));
  num.Run();
  EXPECT_EQ(num.ResponseLabel, Array<std::string>::Of({"1", "2", "10"}));
  EXPECT_NEAR(num.AppKendall(1, 1), 0.75, 1e-12);
}

// A standard that no appraiser gives keeps its place among the categories:
// it ranks above the ratings below it and counts in the overall kappa.
TEST(AAAKendall, StandardOutsideTheRatings) {
  Study s(Trials({"X", "Y"}, {"a", "b", "c", "d"}, {{{"1", "2", "3", "3"}}, {{"1", "2", "3", "3"}}},
                 {"1", "2", "3", "4"}),
          true);
  s.Run();
  ASSERT_TRUE(s.SuccessKappa);
  ASSERT_TRUE(s.SuccessKendall);
  EXPECT_EQ(s.ResponseLabel, Array<std::string>::Of({"1", "2", "3"}));
  const std::vector<double> tau = {0.912870929175277, 0.490653381462658, 1.86052101883813,
                                   0.0314059237580493};
  const std::vector<double> overall = {0.652173913043478, 0.302009651944561, 2.15944725224608,
                                       0.0154077426879138};
  for (long a = 1; a <= 2; ++a) {
    ExpectRow(s.StdKendall, a, 0, tau, "StdKendall");
    ASSERT_EQ(s.StdKappa.UBound(1), 4);
    ExpectRow(s.StdKappa, 1, a, {1, 0.5}, "StdKappa 1");
    ExpectRow(s.StdKappa, 2, a, {1, 0.5}, "StdKappa 2");
    ExpectRow(s.StdKappa, 3, a, {0.466666666666667, 0.5}, "StdKappa 3");
    ExpectRow(s.StdKappa, 4, a, overall, "StdKappa overall");
  }
  ExpectRow(s.BetAllKappa, 4, 0, {0.652173913043478, 0.213553072873788}, "BetAllKappa overall");
}

TEST(AAAValidation, OnlyTheListsAndTheMessage) {
  struct Case {
    std::vector<Row> rows;
    const char* message;
  } cases[] = {
      {{{"g", "p", "A", "g"},
        {"g", "p", "A", "g"},
        {"g", "p", "B", "g"},
        {"g", "q", "A", "g"},
        {"g", "q", "B", "g"},
        {"g", "q", "B", "g"}},
       "Unbalanced design"},
      {{{"g", "p", "A", "g"}, {"g", "q", "A", "n"}, {"g", "p", "B", "n"}, {"g", "q", "B", "n"}},
       "Standard for the same part must be the same"},
      {{{"g", "p", "A", "g"}, {"g", "q", "A", "n"}, {"g", "p", "B", ""}, {"g", "q", "B", "n"}},
       "Standard for the same part must be the same"},
      {{{"g", "p", "A", ""}, {"g", "q", "A", "n"}, {"g", "p", "B", "g"}, {"g", "q", "B", "n"}}, ""},
  };
  for (const Case& c : cases) {
    Study s(c.rows, true);
    s.Run();
    EXPECT_EQ(s.ErrorCode, c.message);
    EXPECT_EQ(s.AppLabel, Array<std::string>::Of({"A", "B"}));
    EXPECT_EQ(s.ResponseLabel, Array<std::string>::Of({"g"}));
    if (*c.message == 0) continue;
    for (Array<double>* a : s.Results())
      EXPECT_TRUE(Untouched(*a)) << c.message;
    EXPECT_FALSE(s.SuccessKappa || s.SuccessKendall || s.WithTrial) << c.message;
  }
}

TEST(AAAEdges, WhatRunsAndWhatFails) {
  // One appraiser: no between-appraiser rows.
  Study one(Trials({"O"}, {"a", "b"}, {{{"1", "2"}, {"1", "2"}}}));
  one.Run();
  EXPECT_EQ(one.BetApp, Array<double>(1, 0));
  EXPECT_EQ(one.BetAll, Array<double>(1, 0));

  // One part: the Kendall statistics do not run.
  Study part(Trials({"A", "B"}, {"a"}, {{{"1"}, {"2"}}, {{"1"}, {"1"}}}, {"1"}), true);
  part.Run();
  EXPECT_TRUE(part.SuccessKappa);
  EXPECT_FALSE(part.SuccessKendall);
  for (Array<double>* a :
       {&part.AppKendall, &part.StdKendall, &part.BetAppKendall, &part.BetAllKendall})
    EXPECT_TRUE(Untouched(*a));

  // A single response: every computed kappa cell is MissingValue.
  Study single(Trials({"A", "B"}, {"a", "b"}, {{{"g", "g"}, {"g", "g"}}, {{"g", "g"}, {"g", "g"}}},
                      {"g", "g"}),
               true);
  single.IsOrdered = false;
  single.Run();
  EXPECT_TRUE(single.SuccessKappa);
  for (Array<double>* a :
       {&single.AppKappa, &single.StdKappa, &single.BetAppKappa, &single.BetAllKappa}) {
    EXPECT_EQ(a->UBound(1), 2);
    for (double v : *a)
      EXPECT_EQ(v, kMiss);
  }

  // One appraiser, one trial, two responses: a single rating per part
  // fails the between-appraisers table after StdKappa is complete.
  Study lone(Trials({"O"}, {"a", "b", "c"}, {{{"g", "n", "g"}}}, {"g", "n", "n"}), true);
  lone.IsOrdered = false;
  lone.Run();
  EXPECT_FALSE(lone.SuccessKappa);
  EXPECT_EQ(lone.StdKappa.size(), 3 * 4);
  for (double v : lone.StdKappa)
    EXPECT_NE(v, 0);
  EXPECT_TRUE(Untouched(lone.BetAllKappa));
  EXPECT_TRUE(Untouched(lone.AppKappa));

  // Every part rated alike in every trial: W has no denominator.
  Study alike(Trials({"A", "B"}, {"a", "b"}, {{{"1", "1"}, {"1", "1"}}, {{"1", "1"}, {"1", "1"}}}));
  alike.Run();
  EXPECT_TRUE(alike.SuccessKappa);
  EXPECT_FALSE(alike.SuccessKendall);
}

// Through the automation boundary: the kappa tables come back as nested
// arrays, first index outermost.
TEST(AAAInterface, CallThroughTheTypeLibrary) {
  using json = nlohmann::ordered_json;
  const ClassInfo* cls = TypeLibrary::Get().FindClass("yAAA");
  ASSERT_NE(cls, nullptr);
  ASSERT_EQ(cls->methods.size(), 1u);
  EXPECT_EQ(cls->methods[0].dispid, 0x60030002);
  EXPECT_EQ(cls->methods[0].params.size(), 25u);
  EXPECT_TRUE(cls->methods[0].params[24].optional);

  const json request = {{"dy", {"A", "B", "A", "A", "B", "B"}},
                        {"dpart", {"1", "2", "3", "1", "2", "3"}},
                        {"dop", {"O", "O", "O", "O", "O", "O"}},
                        {"dstd", {"A", "B", "A", "A", "B", "A"}},
                        {"WithStd", true},
                        {"ShowKappaKendall", true},
                        {"IsOrdered", false}};
  CallOutcome out = CallJson("kovex.yAAA", "GageAAAOutput", request);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  const json& args = out.response["args"];
  EXPECT_EQ(args["ErrorCode"], "");
  EXPECT_EQ(args["WithTrial"], true);
  EXPECT_EQ(args["SuccessKappa"], true);
  ASSERT_EQ(args["AppKappa"].size(), 3u);        // k + 1 rows
  ASSERT_EQ(args["AppKappa"][2].size(), 4u);     // four statistics
  ASSERT_EQ(args["AppKappa"][2][0].size(), 1u);  // one appraiser
  EXPECT_NEAR(args["AppKappa"][2][0][0].get<double>(), 1.0 / 3, 1e-12);
  EXPECT_NEAR(args["StdKappa"][0][1][0].get<double>(), std::sqrt(1.0 / 6), 1e-12);
}

}  // namespace
}  // namespace kovex
