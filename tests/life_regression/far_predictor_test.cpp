// Bounds of a regression whose predictor lies far from 0: 511
// interval-censored rows with seven predictors, one binary and one within
// 0.01 of 1e4 (tests/data/far_predictor.csv, far_predictor_ref.R). The
// variance of a percentile there is a sum of terms of 1e5 that cancel to
// 1e-4; formed on the fit's own coordinates it matches survreg's delta method
// and is the same in every unit of time. LDROutput on all seven predictors,
// ALTOutput on the far one (to two decimals) as a linear stress.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

const std::vector<std::vector<double>>& Rows() {
  static const std::vector<std::vector<double>> rows =
      testing::ReadCsvRows("far_predictor.csv");  // left, right (1E+99: running), x1..x7, stress
  return rows;
}

// The rows in unit u: SA, EA.
void Times(double u, Array<double>& SA, Array<double>& EA) {
  const long n = static_cast<long>(Rows().size());
  SA = Array<double>(1, n);
  EA = Array<double>(1, n);
  for (long i = 1; i <= n; ++i) {
    const std::vector<double>& r = Rows()[static_cast<size_t>(i - 1)];
    SA(i) = r[0] * u;
    EA(i) = r[1] == MV ? MV : r[1] * u;
  }
}

struct Ldr {
  Array<double> regtable, ptiletable, timestable;
  std::vector<std::string> messages, warnings;

  Ldr(const std::string& dist, double u) {
    Array<double> SA, EA;
    Times(u, SA, EA);
    const long n = SA.UBound(1);
    Array<double> FA(1, n), XA(1, n, 1, 9);
    std::vector<double> mean(7, 0.0);
    for (long i = 1; i <= n; ++i) {
      FA(i) = 1;
      XA(i, 1) = 1;
      XA(i, 2) = 1;
      for (long c = 0; c < 7; ++c) {
        XA(i, c + 3) = Rows()[static_cast<size_t>(i - 1)][static_cast<size_t>(c + 2)];
        mean[static_cast<size_t>(c)] += XA(i, c + 3) / static_cast<double>(n);
      }
    }
    // The means, and the means times 1.000002 to 10 column by column.
    const double mult[7] = {10, 1.5, 2, 1.000002, 0.5, 3, 7};
    Array<double> XAnew(1, 2, 1, 7);
    for (long c = 1; c <= 7; ++c) {
      XAnew(1, c) = mean[static_cast<size_t>(c - 1)];
      XAnew(2, c) = mean[static_cast<size_t>(c - 1)] * mult[c - 1];
    }
    Array<std::string> XALabel =
        Array<std::string>::Of({"w", "Intercept", "x1", "x2", "x3", "x4", "x5", "x6", "x7"});
    Array<double> Percent = Array<double>::Of({10, 50});
    Array<double> times = Array<double>::Of({2 * u, 5 * u, 10 * u});
    Array<double> hold = Array<double>::Of({MV, MV});
    Array<std::string> regtablelabel;
    Array<double> SRes, CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2;
    ClearMessages();
    yReliability rel;
    rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, dist, "Kaplan-Meier", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, regtablelabel, ptiletable, timestable,
                  SRes, CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2);
    messages = Messages();
    warnings = MethodWarnings();
  }
};

struct Alt {
  Array<double> ptiletable, timestable, RelX, RelACIL, RelACIU;
  std::vector<std::string> messages, warnings;

  Alt(const std::string& dist, double u) {
    Array<double> SA, EA;
    Times(u, SA, EA);
    const long n = SA.UBound(1);
    Array<double> FA(1, n), AA(1, n);
    for (long i = 1; i <= n; ++i) {
      FA(i) = 1;
      AA(i) = Rows()[static_cast<size_t>(i - 1)][9];
    }
    Array<double> Percent = Array<double>::Of({10, 50}), relpercent = Percent;
    Array<double> predictT = Array<double>::Of({10000, 10000.02});
    Array<double> times = Array<double>::Of({2 * u, 5 * u, 10 * u});
    Array<double> hold = Array<double>::Of({MV, MV, MV});
    Array<double> idvl, regtable, modelf, SRes, CSRes, Xi, Yi, Hi, Vi, Li, Ui, Linei, LineXYm, X1,
        Y1, H1, X2, Y2, H2, RelA;
    ClearMessages();
    yReliability rel;
    rel.ALTOutput(SA, EA, FA, AA, 0.95, dist, "Kaplan-Meier", "Maximum likelihood", "Linear",
                  Percent, relpercent, predictT, times, hold, idvl, regtable, modelf, SRes, CSRes,
                  ptiletable, timestable, Xi, Yi, Hi, Vi, Li, Ui, Linei, LineXYm, X1, Y1, H1, X2,
                  Y2, H2, RelX, RelA, RelACIL, RelACIU);
    messages = Messages();
    warnings = MethodWarnings();
  }
};

void ExpectRelative(double got, double want, double tol, const std::string& where) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << where;
}

// Row r of table t, columns c0.. against want.
void ExpectRow(const Array<double>& t, long r, long c0, const std::vector<double>& want,
               double tol, const std::string& what) {
  ASSERT_TRUE(t.IsDimmed()) << what;
  for (size_t k = 0; k < want.size(); ++k)
    ExpectRelative(t(r, c0 + static_cast<long>(k)), want[k], tol,
                   what + " row " + std::to_string(r) + " column " +
                       std::to_string(c0 + static_cast<long>(k)));
}

// survreg on orthonormalised predictors (far_predictor_ref.R): for each new
// setting, the 10th and 50th percentiles (t, SE, bounds), then the survival
// at 2, 5, 10 (S, bounds).
struct Reference {
  const char* dist;
  std::vector<std::vector<double>> ptile, surv;
};

const Reference kLdr[] = {
    {"Lognormal",
     {{3.2173421971214182, 0.071046157554299688, 3.081064634113055, 3.3596474084867416},
      {5.1448255758267178, 0.083906680983160772, 4.9829721028356078, 5.3119362620188362},
      {3.8719894736931559, 0.18903340213028258, 3.5186646375413586, 4.2607932351479691},
      {6.1916666779839575, 0.28865660705629781, 5.6509882000821881, 6.784076500230408}},
     {{0.99505151158906502, 0.99169219144815624, 0.99714259856030674},
      {0.53106636471251523, 0.49627244094934136, 0.56562448057429282},
      {0.034813557776144623, 0.02495831255938797, 0.047659858390844446},
      {0.99898236219400394, 0.99719687128682455, 0.99966320424142763},
      {0.72024802316861258, 0.63004127853005742, 0.79819582673935352},
      {0.095317815323942678, 0.057863234349422879, 0.14814204935279388}}},
    // Before: the first row's SE 0.1254407 in unit 1, 0.1254869 in unit 1e-5.
    {"Normal",
     {{3.0487906317574605, 0.12548599719864004, 2.802842596684032, 3.2947386668308889},
      {5.7173008372490211, 0.092484428449956496, 5.5360346883563345, 5.8985669861417076},
      {3.9531716186861137, 0.27680918625322587, 3.4106355830399515, 4.4957076543322758},
      {6.6216818241776743, 0.26408738700699191, 6.1040800568726787, 7.1392835914826698}},
     {{0.96288824125568773, 0.94985072554772798, 0.97301381042919644},
      {0.63475868748856545, 0.60070138015357555, 0.66778470198771833},
      {0.019854392472391246, 0.01335368451870063, 0.028863675265920655},
      {0.98677573945249186, 0.97352163606317155, 0.99385749782264321},
      {0.7819548886593124, 0.70056333341402388, 0.84887103233128469},
      {0.052354935985132002, 0.029174600072174612, 0.088218332538756911}}},
};

// The accelerated-life model at the stresses 10000 and 10000.02: the same
// tables, and the relation band at the 10th percentile (the location's
// variance alone) at those two levels.
struct AltReference {
  const char* dist;
  std::vector<std::vector<double>> ptile, surv, band;
};

const AltReference kAlt[] = {
    {"Lognormal",
     {{2.7844711783007869, 0.08041952167007263, 2.6312299592660828, 2.94663707194576},
      {5.1426462069605661, 0.10936778974286286, 4.9326952852744421, 5.3615332957860717},
      {3.5085791321657505, 0.1785623074971987, 3.1754920503404747, 3.8766047376339943},
      {6.4800028481042125, 0.30609901072454382, 5.9069946854176214, 7.1085956815060189}},
     {{0.97574003900853068, 0.96570879566379364, 0.98318213020143319},
      {0.52342838594843122, 0.48870605571719089, 0.55797362658764471},
      {0.082394351955800596, 0.064926795418258701, 0.10318497885805612},
      {0.99296827636913909, 0.98642393878597967, 0.9965533301440993},
      {0.70595726393657687, 0.63528406599656118, 0.76954330207671273},
      {0.18239055235407012, 0.1336414452050006, 0.2409520654439726}},
     {{2.6707938482325737, 2.9029869706786191}, {3.1983254904175857, 3.8489289359544556}}},
    {"Normal",
     {{2.2759720737049833, 0.16202899209736227, 1.9584010847428284, 2.5935430626671385},
      {5.7183455122917097, 0.11918023302384663, 5.4847565478958789, 5.9519344766875406},
      {3.4845506479699657, 0.28525082319686157, 2.9254693079437146, 4.0436319879962168},
      {6.9269240865566921, 0.26445042601496871, 6.4086107758710797, 7.4452373972423045}},
     {{0.91686553538976301, 0.89643993029599944, 0.93410247985078798},
      {0.60543127102738903, 0.57108647196276152, 0.63897515270522987},
      {0.055467439980443463, 0.041887132394891204, 0.072307924242841382},
      {0.96669012699825041, 0.94634930269670625, 0.98020587025416206},
      {0.76342683158034308, 0.69843589813771179, 0.8198598383333634},
      {0.12629796245037844, 0.088233574021094899, 0.17452832267201168}},
     {{2.0423831093091529, 2.5095610381008138}, {2.9662373372843529, 4.0028639586555785}}},
};

TEST(FarPredictor, RegressionBoundsAgainstSurvreg) {
  EchoMessages(false);
  for (const Reference& ref : kLdr) {
    Ldr c(ref.dist, 1);
    EXPECT_TRUE(c.messages.empty()) << ref.dist;
    for (long r = 1; r <= 4; ++r)
      ExpectRow(c.ptiletable, r, 2, ref.ptile[static_cast<size_t>(r - 1)], 2e-6,
                std::string(ref.dist) + " ptiletable");
    for (long r = 1; r <= 6; ++r)
      ExpectRow(c.timestable, r, 3, ref.surv[static_cast<size_t>(r - 1)], 2e-6,
                std::string(ref.dist) + " timestable");
  }
  EchoMessages(true);
}

TEST(FarPredictor, AcceleratedLifeBoundsAgainstSurvreg) {
  EchoMessages(false);
  for (const AltReference& ref : kAlt) {
    Alt c(ref.dist, 1);
    EXPECT_TRUE(c.messages.empty()) << ref.dist;
    for (long r = 1; r <= 4; ++r)
      ExpectRow(c.ptiletable, r, 3, ref.ptile[static_cast<size_t>(r - 1)], 2e-6,
                std::string(ref.dist) + " ptiletable");
    for (long r = 1; r <= 6; ++r)
      ExpectRow(c.timestable, r, 3, ref.surv[static_cast<size_t>(r - 1)], 2e-6,
                std::string(ref.dist) + " timestable");
    // The relation band at the levels 10000 and 10000.02 (RelX sorted).
    ASSERT_TRUE(c.RelX.IsDimmed());
    const double at[2] = {10000, 10000.02};
    for (int k = 0; k < 2; ++k) {
      long i = 0;
      for (long j = 1; j <= c.RelX.UBound(1); ++j)
        if (c.RelX(j) == at[k]) i = j;
      ASSERT_GT(i, 0) << at[k];
      ExpectRelative(c.RelACIL(i, 1), ref.band[static_cast<size_t>(k)][0], 2e-6,
                     std::string(ref.dist) + " RelACIL");
      ExpectRelative(c.RelACIU(i, 1), ref.band[static_cast<size_t>(k)][1], 2e-6,
                     std::string(ref.dist) + " RelACIU");
    }
  }
  EchoMessages(true);
}

// The same rows in units 1e-12 to 1e12: the percentile table is the unit-1
// table times the unit and the survival table the unit-1 table, bounds
// included, to 1e-6. (Before, the SE moved by 1e-3 between units 1 and 1e-2;
// the rows failed with error 5 in unit 1e-5.)
TEST(FarPredictor, BoundsAreFreeOfTheUnit) {
  EchoMessages(false);
  const double units[] = {1e-12, 1e-9, 1e-6, 1e-5, 1e-2, 1e3, 1e6, 1e9, 1e12};
  for (const char* dist : {"Lognormal", "Normal"}) {
    Ldr one(dist, 1);
    Alt alt_one(dist, 1);
    for (double u : units) {
      const std::string what = std::string(dist) + " unit " + std::to_string(std::log10(u));
      Ldr c(dist, u);
      EXPECT_TRUE(c.messages.empty() && c.warnings.empty()) << what;
      ASSERT_TRUE(c.ptiletable.IsDimmed() && c.timestable.IsDimmed()) << what;
      for (long r = 1; r <= 4; ++r)
        for (long k = 2; k <= 5; ++k)
          ExpectRelative(c.ptiletable(r, k) / u, one.ptiletable(r, k), 1e-6, what + " ptiletable");
      for (long r = 1; r <= 6; ++r)
        for (long k = 3; k <= 5; ++k)
          ExpectRelative(c.timestable(r, k), one.timestable(r, k), 1e-6, what + " timestable");
      Alt a(dist, u);
      EXPECT_TRUE(a.messages.empty()) << what;
      ASSERT_TRUE(a.ptiletable.IsDimmed() && a.timestable.IsDimmed()) << what;
      for (long r = 1; r <= 4; ++r)
        for (long k = 3; k <= 6; ++k)
          ExpectRelative(a.ptiletable(r, k) / u, alt_one.ptiletable(r, k), 1e-6,
                         what + " ALT ptiletable");
      for (long r = 1; r <= 6; ++r)
        for (long k = 3; k <= 5; ++k)
          ExpectRelative(a.timestable(r, k), alt_one.timestable(r, k), 1e-6,
                         what + " ALT timestable");
      // The relation band: judged against its upper end (a Normal lower
      // bound near 0 is the difference of two numbers of that size).
      for (long i = 1; i <= a.RelACIL.UBound(1); ++i)
        for (long j = 1; j <= 2; ++j) {
          const double scale = std::fabs(alt_one.RelACIU(i, j));
          EXPECT_NEAR(a.RelACIL(i, j) / u, alt_one.RelACIL(i, j), 1e-6 * scale) << what;
          EXPECT_NEAR(a.RelACIU(i, j) / u, alt_one.RelACIU(i, j), 1e-6 * scale) << what;
        }
    }
  }
  EchoMessages(true);
}

}  // namespace
}  // namespace kovex
