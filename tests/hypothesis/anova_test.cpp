// One- and two-way analysis of variance. Expected numbers: anova_ref.R (R's
// lm / anova on the same data) and the NIST StRD one-way ANOVA certified values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "hypothesis/yANOVA1.h"
#include "hypothesis/yANOVA2.h"
#include "server/dispatch.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::DataPath;
using testing::ErrorOf;
constexpr double kMiss = MissingValue;

// Wraps a vector in the library's Array type. Every result below is read 1-based, as in r.table(c
// + 1).
Array<double> D(std::vector<double> v) {
  return Array<double>::From(std::move(v));
}
Array<std::string> S(std::vector<std::string> v) {
  return Array<std::string>::From(std::move(v));
}

// Relative check: the allowed error scales with the size of want, so a want of 0 demands exact
// equality.
void ExpectRel(double got, double want, double tol, const std::string& what) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << what;
}

// ---------------------------------------------------------------- yANOVA1

struct OneWay {
  // table holds the 13 summary cells, rows one line per level, and labels the levels. All three
  // are out-parameters that OneANOVAOutput fills.
  Array<double> table, rows;
  Array<std::string> labels;
};

// A fresh yANOVA1 is built for each call, so no state carries between runs. clevel defaults to
// 0.95, which sets the t quantile behind the interval bounds checked below.
OneWay RunOne(Array<double> dy, Array<std::string> dx, double clevel = 0.95) {
  yANOVA1 a;
  OneWay r;
  a.OneANOVAOutput(dy, dx, clevel, r.table, r.rows, r.labels);
  return r;
}

// Eight responses on three levels. The labels come back in first-appearance order (b, a, c), not
// sorted.
TEST(OneANOVAOutput, MatchesRWithLevelsInOrderOfFirstAppearance) {
  OneWay r = RunOne(D({5.1, 4.8, 5.6, 6.2, 4.4, 6.9, 5.3, 4.9}),
                    S({"b", "a", "b", "c", "a", "c", "b", "a"}));
  ASSERT_EQ(r.labels.UBound(), 3);
  EXPECT_EQ(r.labels(1), "b");
  EXPECT_EQ(r.labels(2), "a");
  EXPECT_EQ(r.labels(3), "c");
  // These numbers show the cell layout: DF factor, error, total; SS factor, error, total; MS
  // factor, error; F; P; S; R-Sq; R-Sq(adj). For example MS error = 0.5117 / 5 = 0.10233 and S =
  // sqrt(0.10233) = 0.3199. R-Sq = 4.1283 / 4.64 = 0.8897, and R-Sq(adj) = 1 - 0.10233 / (4.64 /
  // 7) = 0.8456.
  const double want[13] = {2,
                           5,
                           7,
                           4.1283333333333339,
                           0.5116666666666666,
                           4.1283333333333339 + 0.5116666666666666,
                           2.0641666666666669,
                           0.10233333333333332,
                           20.171009771986977,
                           0.0040380608709817273,
                           0.31989581637360204,
                           0.88972701149425293,
                           0.84561781609195408};
  ASSERT_EQ(r.table.UBound(), 13);
  for (int c = 0; c < 13; ++c)
    ExpectRel(r.table(c + 1), want[c], 1e-12, "cell " + std::to_string(c + 1));
  // Rows b, a, c: count, mean, SD, bounds with the pooled S.
  const double rows[3][5] = {
      {3, 5.333333333333333, 0.25166114784235832, 4.8585675982448544, 5.8080990684218117},
      {3, 4.7000000000000002, 0.26457513110645897, 4.2252342649115215, 5.1747657350884788},
      {2, 6.5500000000000007, 0.4949747468305834, 5.968533100837929, 7.1314668991620724}};
  // Each bound is the mean plus or minus t(0.975, 5) times S / sqrt(count). For level b the
  // half-width is 2.5706 * 0.3199 / sqrt(3) = 0.4748, so the lower bound is 5.3333 - 0.4748 =
  // 4.8586.
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 5; ++c)
      ExpectRel(r.rows(i + 1, c + 1), rows[i][c], 1e-12, "row " + std::to_string(i + 1));
}

TEST(OneANOVAOutput, DegenerateTablesHoldMissingValue) {
  // One level: no factor DF, so MS factor, F and P are missing; R-Sq cells 0.
  OneWay one = RunOne(D({1, 2, 4}), S({"a", "a", "a"}));
  EXPECT_EQ(one.table(1), 0);
  EXPECT_EQ(one.table(7), kMiss);
  EXPECT_EQ(one.table(9), kMiss);
  EXPECT_EQ(one.table(10), kMiss);
  EXPECT_EQ(one.table(12), 0);
  EXPECT_EQ(one.table(13), 0);
  // The level mean is still reported when the factor DF is 0: (1 + 2 + 4) / 3 = 7 / 3.
  EXPECT_DOUBLE_EQ(one.rows(1, 2), 7.0 / 3);

  // All responses equal: R-Sq cells, F and P missing, S 0, intervals collapse.
  OneWay flat = RunOne(D({3, 3, 3, 3}), S({"a", "b", "a", "b"}));
  // Here SS total is 0, so both R-Sq ratios have a zero denominator and F is 0 / 0. S in cell 11
  // is a real 0, not the missing value.
  for (int c : {9, 10, 12, 13})
    EXPECT_EQ(flat.table(c), kMiss) << c;
  EXPECT_EQ(flat.table(11), 0);
  // With S = 0 the half-width is 0, so the lower and upper bounds in columns 4 and 5 both equal
  // the level mean 3.
  EXPECT_EQ(flat.rows(1, 4), 3);
  EXPECT_EQ(flat.rows(1, 5), 3);

  // Constant within levels, different between: MS error 0, R-Sq 1.
  OneWay sep = RunOne(D({1, 1, 5, 5}), S({"a", "a", "b", "b"}));
  // Cell 8 is MS error. No spread within levels leaves it at 0, and F in cell 9 would divide by
  // it, so F is missing. R-Sq = SS factor / SS total = 16 / 16 = 1.
  EXPECT_EQ(sep.table(8), 0);
  EXPECT_EQ(sep.table(9), kMiss);
  EXPECT_EQ(sep.table(12), 1);
  EXPECT_EQ(sep.table(13), 1);

  // Labels that differ only in case are two levels.
  EXPECT_EQ(RunOne(D({1, 2, 3, 4}), S({"a", "A", "a", "A"})).labels.UBound(), 2);
}

// Each output is preset to a marker. The closing checks show that a call that raises an error
// leaves all three outputs as they were passed.
TEST(OneANOVAOutput, FailuresLeaveTheResultsAsTheyWere) {
  yANOVA1 a;
  Array<double> table = D({7}), rows = D({7});
  Array<std::string> labels = S({"keep"});
  // ErrorOf runs the call and yields the error number it raises, so each line below compares that
  // number.
  auto call = [&](Array<double> dy, Array<std::string> dx, double clevel) {
    return ErrorOf([&] { a.OneANOVAOutput(dy, dx, clevel, table, rows, labels); });
  };
  // The table cells could be formed here, yet the unusable quantile fails the whole call and no
  // cell is written.
  EXPECT_EQ(call(D({1, 2, 3, 4}), S({"a", "a", "b", "b"}), 1.0), 1004);  // TInv(0, df)
  // One observation per level: no error degrees of freedom, TInv(p, 0).
  EXPECT_EQ(call(D({1, 4, 2}), S({"x", "y", "z"}), 0.95), 1004);
  // Three inputs raise error 9: an array without elements, an Array(1, 0) whose upper bound sits
  // below its lower bound, and a response shorter than the labels.
  EXPECT_EQ(call(D({1, 2, 3, 4}), Array<std::string>(), 0.95), 9);
  EXPECT_EQ(call(D({1, 2, 3, 4}), Array<std::string>(1, 0), 0.95), 9);
  EXPECT_EQ(call(D({1, 2}), S({"a", "a", "b"}), 0.95), 9);  // dy shorter than dx
  EXPECT_EQ(table, D({7}));
  EXPECT_EQ(rows, D({7}));
  EXPECT_EQ(labels, S({"keep"}));
}

TEST(OneANOVAResOutput, FittedValuesAreLevelMeans) {
  yANOVA1 a;
  Array<double> dy = D({5.1, 4.8, 5.6, 6.2, 4.4, 6.9, 5.3, 4.9});
  Array<std::string> dx = S({"b", "a", "b", "c", "a", "c", "b", "a"});
  // res starts with bounds 0 to 99. The asserts show that OneANOVAResOutput replaces it with a
  // 1..8 array rather than writing into the old bounds.
  Array<double> res(0, 99), fit;
  a.OneANOVAResOutput(dy, dx, res, fit);
  ASSERT_EQ(res.LBound(), 1);
  ASSERT_EQ(res.UBound(), 8);
  double perLevel[3] = {0, 0, 0};
  for (long j = 1; j <= 8; ++j) {
    EXPECT_DOUBLE_EQ(res(j) + fit(j), dy(j));
    // Residuals are summed per level, keyed by the label's first letter ('a' to 'c' map to 0 to
    // 2). Because fitted values are level means, each sum must be 0.
    perLevel[dx(j)[0] - 'a'] += res(j);
  }
  // Observation 1 is in level b, so its fitted value is the mean of the three b responses.
  EXPECT_DOUBLE_EQ(fit(1), (5.1 + 5.6 + 5.3) / 3);
  for (double s : perLevel)
    EXPECT_NEAR(s, 0, 1e-12);
}

// NIST StRD one-way ANOVA sets against their certified values.
struct NistSet {
  // labels and values hold the data rows in file order. The scalars hold the certified table: B
  // for between, W for within, then R-Sq and the standard deviation.
  std::vector<std::string> labels;
  std::vector<double> values;
  double dfB, ssB, msB, F, dfW, ssW, msW, rSq, sd;
};

// Reads the file line by line. Before the data block, header lines are recognised by their leading
// words and how many numbers they carry. After a "Data:" line that follows the certified standard
// deviation, every line is read as a label then a value.
NistSet ReadNist(const std::string& name) {
  std::ifstream in(DataPath("nist/" + name));
  EXPECT_TRUE(in) << name;
  NistSet s{};
  std::string line;
  bool data = false;
  // Keeps each whitespace token that parses completely as a double. stod throws on words, and
  // partly numeric tokens are dropped by the used == size test.
  auto numbers = [](const std::string& l) {
    std::vector<double> v;
    std::istringstream ss(l);
    std::string tok;
    while (ss >> tok)
      try {
        size_t used;
        double x = std::stod(tok, &used);
        if (used == tok.size()) v.push_back(x);
      } catch (...) {
      }
    return v;
  };
  while (std::getline(in, line)) {
    std::vector<double> v = numbers(line);
    // Once data is set, later lines are never tried as header lines. A line with fewer than two
    // tokens adds nothing.
    if (data) {
      std::istringstream ss(line);
      std::string label, value;
      if (ss >> label >> value) {
        s.labels.push_back(label);
        s.values.push_back(std::stod(value));
      }
    } else if (line.find("Between") == 0 && v.size() == 4) {
      s.dfB = v[0], s.ssB = v[1], s.msB = v[2], s.F = v[3];
    } else if (line.find("Within") == 0 && v.size() == 3) {
      s.dfW = v[0], s.ssW = v[1], s.msW = v[2];
    } else if (line.find("Certified R-Squared") != std::string::npos) {
      // The certified value is taken as the last number on the line.
      s.rSq = v.back();
    } else if (line.find("Standard Deviation") != std::string::npos && !v.empty()) {
      s.sd = v.back();
    } else if (line.rfind("Data:", 0) == 0 && s.sd != 0) {  // after the certified values
      data = true;
    }
  }
  return s;
}

TEST(OneANOVAOutput, NistCertifiedValues) {
  // Relative tolerance met by every reported statistic (sums of squares, mean
  // squares, F, R-Sq, S). Digits reached, as -log10 of the largest relative
  // error over those statistics: SiRstv 13.1, SmLs01 15.1, SmLs02 14.3,
  // SmLs03 13.5, AtmWtAg 10.2, SmLs04 10.1, SmLs05 9.9, SmLs06 9.9, SmLs07
  // 4.0, SmLs08 3.9, SmLs09 3.9. The last six are bounded by the data: their
  // decimal responses (1000000.4, 1000000000000.4, ...) hold only about 10
  // and 4 significant digits beyond the constant leading ones in binary.
  struct Case {
    const char* file;
    double tol;
  };
  // Each tolerance sits just above the worst relative error listed above. For example, SmLs04
  // reaches 10.1 digits and gets 1e-9.
  const Case cases[] = {{"SiRstv.dat", 1e-12}, {"SmLs01.dat", 1e-13}, {"SmLs02.dat", 1e-13},
                        {"SmLs03.dat", 1e-13}, {"AtmWtAg.dat", 1e-9}, {"SmLs04.dat", 1e-9},
                        {"SmLs05.dat", 1e-9},  {"SmLs06.dat", 1e-9},  {"SmLs07.dat", 1e-3},
                        {"SmLs08.dat", 1e-3},  {"SmLs09.dat", 1e-3}};
  for (const Case& c : cases) {
    NistSet s = ReadNist(c.file);
    ASSERT_FALSE(s.values.empty()) << c.file;
    // Runs at the default 0.95 level. Only the table cells are compared with the certified values,
    // not the per-level rows.
    OneWay r = RunOne(Array<double>::From(s.values), Array<std::string>::From(s.labels));
    std::string f = c.file;
    // Degrees of freedom are whole numbers, so they must equal the certified DF exactly.
    EXPECT_EQ(r.table(1), s.dfB) << f;
    EXPECT_EQ(r.table(2), s.dfW) << f;
    ExpectRel(r.table(4), s.ssB, c.tol, f + " SS factor");
    ExpectRel(r.table(5), s.ssW, c.tol, f + " SS error");
    ExpectRel(r.table(7), s.msB, c.tol, f + " MS factor");
    ExpectRel(r.table(8), s.msW, c.tol, f + " MS error");
    ExpectRel(r.table(9), s.F, c.tol, f + " F");
    ExpectRel(r.table(11), s.sd, c.tol, f + " S");
    ExpectRel(r.table(12), s.rSq, c.tol, f + " R-Sq");
  }
}

// ---------------------------------------------------------------- yANOVA2

// Balanced 2 x 3 with two observations per cell (anova_ref.R).
const std::vector<std::string> kF1 = {"A", "A", "A", "A", "A", "A", "B", "B", "B", "B", "B", "B"};
// Paired with kF1, consecutive entries form six cells of two observations each. The ResOutput test
// below relies on this pairing.
const std::vector<std::string> kF2 = {"x", "x", "y", "y", "z", "z", "x", "x", "y", "y", "z", "z"};
const std::vector<double> kY = {12.1, 11.7, 14.3, 13.9, 10.2, 10.8,
                                13.4, 13.0, 13.1, 12.5, 15.2, 14.6};

// table holds the 22 summary cells. i1 and i2 give one line per level of each factor (mean, lower
// bound, upper bound), u1 and u2 list the levels, and error receives the text for a refused
// design.
struct TwoWay {
  Array<double> table, i1, i2;
  Array<std::string> u1, u2;
  std::string error;
};

// The vectors are wrapped into Arrays before the call. additive selects the model without the
// interaction term.
TwoWay RunTwo(std::vector<double> y, std::vector<std::string> f1, std::vector<std::string> f2,
              bool additive, double clevel = 0.95) {
  yANOVA2 a;
  Array<double> dy = D(y);
  Array<std::string> dx1 = S(f1), dx2 = S(f2);
  TwoWay r;
  a.TwoANOVAOutput(dy, dx1, dx2, additive, clevel, r.table, r.i1, r.i2, r.u1, r.u2, r.error);
  return r;
}

TEST(TwoANOVAOutput, WithInteractionMatchesR) {
  TwoWay r = RunTwo(kY, kF1, kF2, false);
  EXPECT_EQ(r.error, "");
  // Cell layout: DF for factor 1, factor 2, interaction, error, total (1-5); SS in the same order
  // (6-10); MS for the two factors, interaction and error (11-14); F (15-17); P (18-20); R-Sq;
  // R-Sq(adj).
  ASSERT_EQ(r.table.UBound(), 22);
  const double df[5] = {1, 2, 2, 6, 11};
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(r.table(c + 1), df[c]);
  const double ss[4] = {6.4533333333333287, 1.8600000000000012, 16.286666666666669,
                        0.78000000000000225};
  for (int c = 0; c < 4; ++c)
    ExpectRel(r.table(6 + c), ss[c], 1e-9, "SS " + std::to_string(c + 1));
  // In this balanced design the four SS parts add up to SS total.
  EXPECT_NEAR(r.table(6) + r.table(7) + r.table(8) + r.table(9), r.table(10), 1e-12);
  const double F[3] = {49.641025641025465, 7.1538461538461382, 62.641025641025472};
  const double P[3] = {0.00040880294853071057, 0.025791228399699582, 9.5463573932648373e-05};
  for (int c = 0; c < 3; ++c) {
    // F divides by MS error = 0.78 / 6 = 0.13. For factor 1 that gives 6.4533 / 0.13 = 49.64.
    ExpectRel(r.table(15 + c), F[c], 1e-9, "F");
    ExpectRel(r.table(18 + c), P[c], 1e-9, "P");
  }
  // R-Sq = 1 - SS error / SS total = 1 - 0.78 / 25.38 = 0.9693.
  ExpectRel(r.table(21), 0.96926713947990539, 1e-12, "R-Sq");
  ExpectRel(r.table(22), 0.9436564223798265, 1e-12, "R-Sq(adj)");
  EXPECT_EQ(r.u1, S({"A", "B"}));
  EXPECT_EQ(r.u2, S({"x", "y", "z"}));
  ExpectRel(r.i1(1, 2), 11.806490994495066, 1e-12, "lower A");
  ExpectRel(r.i1(2, 2), 13.273157661161733, 1e-12, "lower B");
  ExpectRel(r.i2(1, 3), 12.991123307292186, 1e-12, "upper x");
  ExpectRel(r.i2(3, 3), 13.141123307292185, 1e-12, "upper z");
}

TEST(TwoANOVAOutput, AdditiveModelPoolsTheInteraction) {
  TwoWay r = RunTwo(kY, kF1, kF2, true);
  // In the additive model, the interaction's DF, MS, F and P cells (3, 13, 17, 20) are missing and
  // its SS cell 8 is 0.
  for (int c : {3, 13, 17, 20})
    EXPECT_EQ(r.table(c), kMiss) << c;
  EXPECT_EQ(r.table(8), 0);
  // The error term absorbs the interaction: DF 6 + 2 = 8 and SS 0.78 + 16.2867 = 17.0667. So F for
  // factor 1 is 6.4533 / (17.0667 / 8) = 3.025.
  EXPECT_EQ(r.table(4), 8);
  ExpectRel(r.table(9), 17.066666666666674, 1e-9, "SS error");
  ExpectRel(r.table(15), 3.0249999999999968, 1e-9, "F1");
  ExpectRel(r.table(19), 0.66114739506213382, 1e-9, "P2");
  ExpectRel(r.table(22), 0.075387444181770236, 1e-9, "R-Sq(adj)");
}

TEST(TwoANOVAOutput, ExactlyAdditiveCellMeansGiveTheAdditiveTable) {
  // Cell means 0, 3, 6 / 6, 9, 12 with replicates +-1: interaction SS exactly 0.
  std::vector<double> y = {-1, 1, 2, 4, 5, 7, 5, 7, 8, 10, 11, 13};
  TwoWay with = RunTwo(y, kF1, kF2, false), without = RunTwo(y, kF1, kF2, true);
  // When the interaction SS is exactly 0, even the interaction model reports the interaction cells
  // as missing, so the two tables match cell for cell.
  EXPECT_EQ(with.table, without.table);
  EXPECT_EQ(with.table(3), kMiss);
}

// Six observations in six cells leave the interaction model no error DF. MS error and every F and
// P (cells 14-20) are then missing, R-Sq(adj) is 0, and each interval collapses to its mean.
TEST(TwoANOVAOutput, OneObservationPerCell) {
  TwoWay r = RunTwo({1, 4, 2, 6, 3, 9}, {"A", "A", "A", "B", "B", "B"},
                    {"x", "y", "z", "x", "y", "z"}, false);
  EXPECT_EQ(r.table(4), 0);
  for (int c : {14, 15, 16, 17, 18, 19, 20})
    EXPECT_EQ(r.table(c), kMiss) << c;
  EXPECT_EQ(r.table(22), 0);
  for (long i = 1; i <= 2; ++i) {
    EXPECT_EQ(r.i1(i, 2), r.i1(i, 1));
    EXPECT_EQ(r.i1(i, 3), r.i1(i, 1));
  }
}

TEST(TwoANOVAOutput, ExactInteractionFitHasNoFOrP) {
  // Identical replicates with interaction: the error sum of squares is 0 up to
  // rounding (here a tiny negative number), so no F or P is reported.
  std::vector<double> y = {1.3, 1.3, 1.6, 1.6, 0.2, 0.2, 0.1, 0.1, 1.7, 1.7, 0.9, 0.9};
  TwoWay r = RunTwo(y, kF1, kF2, false);
  // Only a nonpositive MS error is asked for, which allows the tiny negative rounding result.
  EXPECT_LE(r.table(14), 0);
  for (int c = 15; c <= 20; ++c)
    EXPECT_EQ(r.table(c), kMiss) << c;
  for (long i = 1; i <= 2; ++i)
    EXPECT_EQ(r.i1(i, 2), r.i1(i, 1));
}

// The outputs carry markers as in the one-way case, but a refused design raises no error. The
// method only writes its message into error and leaves every other output untouched.
TEST(TwoANOVAOutput, RefusedDesignsWriteOnlyTheMessage) {
  yANOVA2 a;
  Array<double> table = D({7}), i1 = D({7}), i2 = D({7});
  Array<std::string> u1 = S({"keep"}), u2 = S({"keep"});
  auto run = [&](std::vector<double> y, std::vector<std::string> f1, std::vector<std::string> f2) {
    Array<double> dy = D(y);
    Array<std::string> dx1 = S(f1), dx2 = S(f2);
    std::string error = "before";
    a.TwoANOVAOutput(dy, dx1, dx2, false, 0.95, table, i1, i2, u1, u2, error);
    return error;
  };
  // Unequal cell counts, an empty cell, an argument without bounds.
  std::vector<double> y11(kY.begin(), kY.end() - 1);
  // Dropping the last observation leaves cell (B, z) with one observation, against two in every
  // other cell.
  std::vector<std::string> f1(kF1.begin(), kF1.end() - 1), f2(kF2.begin(), kF2.end() - 1);
  EXPECT_EQ(run(y11, f1, f2), "Unbalanced design");
  // Cell (B, y) has no observation, and this is reported with the same message as unequal counts.
  EXPECT_EQ(run({1, 2, 3}, {"A", "A", "B"}, {"x", "y", "x"}), "Unbalanced design");
  {
    // A response Array that was never given bounds also yields the unbalanced message, not an
    // error number.
    Array<double> dy;
    Array<std::string> dx1 = S(kF1), dx2 = S(kF2);
    std::string error;
    a.TwoANOVAOutput(dy, dx1, dx2, false, 0.95, table, i1, i2, u1, u2, error);
    EXPECT_EQ(error, "Unbalanced design");
  }
  // A factor with a single level gets its own message.
  EXPECT_EQ(run({1, 2, 3, 4}, {"A", "A", "A", "A"}, {"x", "y", "x", "y"}),
            "Factors must have more than 1 distinct value");
  EXPECT_EQ(table, D({7}));
  EXPECT_EQ(i1, D({7}));
  EXPECT_EQ(i2, D({7}));
  EXPECT_EQ(u1, S({"keep"}));
  EXPECT_EQ(u2, S({"keep"}));
}

TEST(TwoANOVAOutput, LevelsAndDegenerateResponses) {
  // Levels come back in first-appearance order, b before a, and i1 column 1 is the level mean.
  TwoWay order = RunTwo({1, 2, 3, 5}, {"b", "a", "b", "a"}, {"x", "x", "y", "y"}, true);
  EXPECT_EQ(order.u1, S({"b", "a"}));
  EXPECT_EQ(order.i1(1, 1), 2);  // level b: (1 + 3) / 2

  // Twelve equal responses make SS total 0. Every F, P and R-Sq cell (15-22) is then missing, and
  // the bounds equal the mean 4.5.
  TwoWay flat = RunTwo(std::vector<double>(12, 4.5), kF1, kF2, false);
  for (int c : {15, 16, 17, 18, 19, 20, 21, 22})
    EXPECT_EQ(flat.table(c), kMiss) << c;
  EXPECT_EQ(flat.i2(2, 2), 4.5);
  EXPECT_EQ(flat.i2(2, 3), 4.5);

  // A confidence level the quantile rejects: the bounds equal the means.
  TwoWay bad = RunTwo(kY, kF1, kF2, false, 1.5);
  // A confidence level the quantile rejects neither fails the call nor sets error. Only the bounds
  // fall back to the means.
  EXPECT_EQ(bad.error, "");
  EXPECT_EQ(bad.i1(1, 2), bad.i1(1, 1));
}

TEST(TwoANOVAResOutput, FittedValuesOfBothModels) {
  yANOVA2 a;
  Array<double> dy = D(kY);
  Array<std::string> dx1 = S(kF1), dx2 = S(kF2);
  Array<double> res, fit;
  a.TwoANOVAResOutput(dy, dx1, dx2, true, res, fit);
  // Additive fitted values, which repeat within each two-observation cell.
  const double want[12] = {11.816666666666665, 11.816666666666668, 12.716666666666667,
                           12.716666666666667, 11.966666666666667, 11.966666666666667,
                           13.283333333333333, 13.283333333333333, 14.183333333333334,
                           14.183333333333334, 13.433333333333334, 13.433333333333334};
  for (long i = 1; i <= 12; ++i) {
    ExpectRel(fit(i), want[i - 1], 1e-12, "additive fit");
    EXPECT_DOUBLE_EQ(res(i) + fit(i), dy(i));
  }
  a.TwoANOVAResOutput(dy, dx1, dx2, false, res, fit);
  for (long c = 0; c < 6; ++c) {  // consecutive pairs are the cells
    // With interaction, each cell's fitted value is its own mean, so the residuals of a pair
    // cancel.
    EXPECT_DOUBLE_EQ(fit(2 * c + 1), (dy(2 * c + 1) + dy(2 * c + 2)) / 2);
    EXPECT_NEAR(res(2 * c + 1) + res(2 * c + 2), 0, 1e-12);
  }
  // A response shorter than the factors, and a factor array without elements, both raise error 9
  // through ResOutput as well.
  Array<double> shortY = D({1, 2});
  EXPECT_EQ(ErrorOf([&] { a.TwoANOVAResOutput(shortY, dx1, dx2, true, res, fit); }), 9);
  Array<std::string> none;
  EXPECT_EQ(ErrorOf([&] { a.TwoANOVAResOutput(dy, none, dx2, true, res, fit); }), 9);
}

TEST(TwoANOVAResOutput, ManyLevelsWithoutBalance) {
  // Every row its own pair of levels: millions of cells, nearly all empty.
  // The interaction test must not visit them one by one.
  const long n = 3000;
  std::vector<std::string> f1(n), f2(n);
  for (long i = 0; i < n; ++i) {
    f1[i] = "p" + std::to_string(i);
    f2[i] = "q" + std::to_string(i);
  }
  yANOVA2 a;
  Array<std::string> dx1 = S(f1), dx2 = S(f2);
  // Runs once with all-zero responses and once with i % 7. The only check is that residual plus
  // fit reproduces each response.
  for (bool zero : {true, false}) {
    std::vector<double> y(n);
    for (long i = 0; i < n; ++i)
      y[i] = zero ? 0 : i % 7;
    Array<double> dy = D(y), res, fit;
    a.TwoANOVAResOutput(dy, dx1, dx2, false, res, fit);
    for (long i = 1; i <= n; ++i)
      ASSERT_DOUBLE_EQ(res(i) + fit(i), dy(i));
  }
}

TEST(TwoANOVAOutput, ThroughTheTypeLibrary) {
  // Through the dispatch layer the error text is an in-place argument. The design has no (B, y)
  // observation, so args[10] is overwritten with the refusal.
  Dispatch d = Dispatch::Create("kovex.yANOVA2");
  std::vector<Variant> args = {Variant(D({1, 2, 3})),
                               Variant(S({"A", "A", "B"})),
                               Variant(S({"x", "y", "x"})),
                               Variant(false),
                               Variant(0.95),
                               Variant(Array<double>()),
                               Variant(Array<double>()),
                               Variant(Array<double>()),
                               Variant(Array<std::string>()),
                               Variant(Array<std::string>()),
                               Variant("")};
  d.Invoke("TwoANOVAOutput", args);
  EXPECT_EQ(args[10].ToString(), "Unbalanced design");
}

}  // namespace
}  // namespace kovex
