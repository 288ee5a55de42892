// Regressions refused where an estimate was said to exist: the requests kept
// under tests/data/cases/life/ (their README gives the references), and three
// sets of a random sweep of current-status rows with negative weights
// (tests/data/signed_weights_sets.csv, written by signed_weights_sweep_ref.R).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "tests/case_requests.h"
#include "tests/life_regression/counted_fits.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using nlohmann::json;
using testing::RunCase;

constexpr double MV = MissingValue;

// The coefficient table's estimates (column 1) against the reference, each
// within `in_se` of its standard error (column 2).
void ExpectTableAt(const json& regtable, const std::vector<double>& ref, double in_se) {
  ASSERT_TRUE(regtable.is_array());
  ASSERT_EQ(regtable.size(), ref.size());
  for (size_t k = 0; k < ref.size(); ++k) {
    const double se = regtable[k][1].get<double>();
    EXPECT_GT(se, 0) << "row " << k + 1;
    EXPECT_NEAR(regtable[k][0].get<double>(), ref[k], in_se * se) << "row " << k + 1;
  }
}

// Logistic, 30 current-status rows in unit 1e-3, 10 of weight -1: the
// likelihood rises without bound beside a local maximum whose Hessian is
// negative definite. The ascent from 0 leaps past it onto that rise; one of
// short steps from spread starts reaches it. Before: "Cannot Find solution".
TEST(CaseRefusals, SignedWeightsLogisticFitsAtItsLocalMaximum) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "signed-weights-logistic-30-rows.LDROutput.json");
  ASSERT_EQ(a.status, 0);
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["messages"], json::array());
  ExpectTableAt(a.answer["args"]["regtable"], {0.003180019181, 0.03633264391, -0.06577686495},
                1e-5);
}

// Normal, 5,000 rows: every one of the 250 exact failures has x7 = 10001, and
// the 3,013 units with x7 = 10000 are all running (at one time, above every
// failure). Raising the intercept by 10001 d and lowering x7's coefficient
// by d moves the location of those units alone, up, and raises every one of
// their terms: the log-likelihood rises without bound towards its plateau
// and has no maximum. survreg stops on that rise (its stopping points differ
// along it: x7's coefficient -3.2058e-7 in the README, -2.6771e-7 from
// another run), where the log-likelihood still gains 5.1e-6 as d grows.
// The refusal before any fit stands.
TEST(CaseRefusals, CollinearNormalRowsWithARunningGroupHaveNoEstimate) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "normal-5000-rows-collinear.LDROutput.json");
  ASSERT_EQ(a.status, 0);
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["messages"], json::array({"Cannot Find solution"}));
  EXPECT_FALSE(a.answer["args"]["regtable"].is_array());
}

// The same rows, Para_ML started at survreg's point. That point lies on the
// rise described above, below its plateau by 5.1e-6: the rows have no
// maximum, so two outcomes are honest, and which one a fit reaches there is
// a matter of rounding. Either error 5 with a hint (no estimate, or the
// log-likelihood still rising), or an answer at survreg's point, every
// estimate within 1e-3 of its standard error and the log-likelihood to its
// rounding.
TEST(CaseRefusals, CollinearNormalParaMLFromSurvregsPointRefusesOrAnswersThere) {
  const testing::CaseAnswer a = RunCase("kovex.yReliability", "life",
                                        "normal-5000-rows-collinear-start-at-maximum.Para_ML.json");
  ASSERT_TRUE(a.answer.is_object());
  if (a.answer.contains("error")) {
    EXPECT_NE(a.status, 0);
    EXPECT_EQ(a.answer["error"]["number"], 5);
    EXPECT_TRUE(a.answer.contains("hint")) << a.answer["error"].dump();
    return;
  }
  ASSERT_EQ(a.status, 0);
  const json& args = a.answer["args"];
  const std::vector<double> ref = {3.63976592180e-08,  8.50541310683e-03,  -1.19202060122e-06,
                                   1.18367734855e-06,  -3.80613932323e-07, -9.64775358148e-12,
                                   -5.23625011109e-09, -1.15055393298e-06, -3.20577831048e-07};
  const long n = static_cast<long>(ref.size());
  ASSERT_EQ(args["P"].size(), ref.size());
  Array<double> FM(1, n, 1, n);
  for (long i = 1; i <= n; ++i)
    for (long j = 1; j <= n; ++j)
      FM(i, j) = args["FM"][static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)].get<double>();
  const Array<double> V = MatInverseBalanced(FM);
  for (long k = 1; k <= n; ++k) {
    ASSERT_GT(V(k, k), 0) << k;
    EXPECT_NEAR(args["P"][static_cast<size_t>(k - 1)].get<double>(),
                ref[static_cast<size_t>(k - 1)], 1e-3 * std::sqrt(V(k, k)))
        << "P(" << k << ")";
  }
  EXPECT_NEAR(args["MLO"][0].get<double>(), 11134.09517014, 1e-6);
}

// Three sets of the sweep of signed_weights_sweep_ref.R (240 sets of 30
// Logistic current-status rows in unit 1e-3, 10 of weight -1; 39 with a
// local maximum at a finite scale, found there by 60 random starts each).
// Before, 12 of the 39 were refused; now 3 (whose ascent from 0 reaches a
// maximum at a shape of 0 or below), and none of the 201 without one is
// answered. Set 1 has no maximum; set 21's ascent from 0 leaps past its
// maximum; set 135's maximum has a smaller log-likelihood than the data's
// own start on the internal coordinates, from which the fit ran off.
TEST(CaseRefusals, SignedWeightsSweepRefusesOnlyWithoutALocalMaximum) {
  struct Set {
    int id;
    std::vector<double> ref;  // empty: no maximum
  };
  const std::vector<Set> sets = {
      {1, {}},
      {21, {0.00069546389710941, 0.00235831179475802, 0.00220323166428508}},
      {135, {0.000346749644360781, 0.00462614461964615, -0.00209588338243475}},
  };
  const std::vector<std::vector<double>> rows = testing::ReadCsvRows("signed_weights_sets.csv");
  for (const Set& set : sets) {
    std::vector<const std::vector<double>*> own;
    for (const std::vector<double>& r : rows)
      if (r[0] == set.id) own.push_back(&r);
    const long n = static_cast<long>(own.size());
    ASSERT_EQ(n, 30) << set.id;
    Array<double> SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 3);
    for (long i = 1; i <= n; ++i) {
      const std::vector<double>& r = *own[static_cast<size_t>(i - 1)];
      SA(i) = r[2] == 1 ? MV : r[1];
      EA(i) = r[2] == 1 ? r[1] : MV;
      FA(i) = 1;
      XA(i, 1) = r[3];
      XA(i, 2) = 1;
      XA(i, 3) = r[4];
    }
    Array<std::string> XALabel = Array<std::string>::Of({"w", "1", "x1"});
    Array<double> Percent, times, XAnew, hold = Array<double>::Of({MV, MV});
    Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc,
        LRCS;
    Array<std::string> labels;
    CountedFits rel;
    ClearMessages();
    rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, "Logistic", "Turnbull", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                  CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
    const std::vector<std::string> messages = Messages();
    ClearMessages();
    if (set.ref.empty()) {
      EXPECT_EQ(rel.regression_fits, 0) << set.id;
      EXPECT_EQ(messages, std::vector<std::string>{"Cannot Find solution"}) << set.id;
      EXPECT_FALSE(regtable.IsDimmed()) << set.id;
      continue;
    }
    EXPECT_EQ(rel.regression_fits, 1) << set.id;
    EXPECT_EQ(messages, std::vector<std::string>{}) << set.id;
    ASSERT_TRUE(regtable.IsDimmed()) << set.id;
    for (long k = 1; k <= 3; ++k)
      EXPECT_NEAR(regtable(k, 1), set.ref[static_cast<size_t>(k - 1)], 1e-5 * regtable(k, 2))
          << set.id << " row " << k;
  }
}

}  // namespace
}  // namespace kovex
