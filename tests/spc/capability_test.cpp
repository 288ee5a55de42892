// Normal capability analysis and its chart. Expected numbers:
// capability_ref.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "spc/capability_plot.h"
#include "spc/yCapability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using D = Array<double>;
using S = Array<std::string>;
// Cells are compared to MV with exact equality, never with a tolerance.
constexpr double MV = MissingValue;

// A call of CapabilityOutput with the settings of the acceptance example,
// each of which a test may change before Run.
struct CapabilityCall {
  // The eight values sum to 80.1, so the expected mean in cell 4 is 80.1 / 8 = 10.0125 and the
  // count in cell 5 is 8.
  D dy = D::Of({9.8, 10.2, 10.1, 9.9, 10.0, 10.3, 9.7, 10.1});
  S dx = S::Of({"1", "2", "3", "4", "5", "6", "7", "8"});
  std::string estimate1 = "Average Moving Range", estimate2 = "Pooled Std Dev", MRLength = "";
  std::string USL = "10.6", LSL = "9.4", Target = "10", Tolerance = "";
  std::string HistMean, HistSD, HistSDB, HistSDW;
  std::string DisplayC = "Cp & Pp", DisplayP = "Parts per million";
  bool BW = false;
  // The result starts as {-1}, so a failing call that writes nothing leaves exactly this array,
  // which the failure test checks.
  D Capability = D::Of({-1});

  // Each run builds a new yCapability, so nothing carries over between runs. It returns the error
  // number ErrorOf reports, 0 when the call succeeds.
  int Run() {
    return ErrorOf([&] {
      yCapability c;
      c.CapabilityOutput(dy, dx, estimate1, estimate2, MRLength, USL, LSL, Target, Tolerance,
                         HistMean, HistSD, HistSDB, HistSDW, DisplayC, DisplayP, Capability, BW);
    });
  }
  // Reads a cell of the result from the last Run.
  double operator()(long i) const { return Capability(i); }
};

// Each expected value, taken in order, checks cells first, first + 1, and so on. MissingValue and
// 0 must match exactly. Other values get a relative tolerance of 1e-12 times max(1, |want|). For
// 10639.42 that allows about 1.06e-8.
void ExpectCells(const CapabilityCall& c, long first, const std::vector<double>& want) {
  for (size_t i = 0; i < want.size(); ++i) {
    const long cell = first + static_cast<long>(i);
    if (want[i] == MV || want[i] == 0)
      EXPECT_EQ(c(cell), want[i]) << "cell " << cell;
    else
      EXPECT_NEAR(c(cell), want[i], 1e-12 * std::max(1.0, std::fabs(want[i]))) << "cell " << cell;
  }
}

TEST(NormalCapability, IndividualsWithBothLimitsAndTarget) {
  CapabilityCall c;
  ASSERT_EQ(c.Run(), 0);
  // Cells 1 to 7 are USL, target, LSL, mean, count, within and overall deviation. Cp in cell 8 is
  // 1.2 / (6 × 0.265957) = 0.752. CPU in cell 9 is (10.6 − 10.0125) / (3 × 0.265957) = 0.73633.
  ExpectCells(c, 1, {10.6, 10, 9.4, 10.0125, 8, 0.265957446808511, 0.210460773360309});
  ExpectCells(c, 8,
              {0.752, 0.736333333333334, 0.767666666666666, 0.736333333333334, 0.982607368881034,
               0.950295852318283, 0.930498022061653, 0.970093682574913, 0.930498022061653});
  // No value lies beyond a limit.
  ExpectCells(c, 17,
              {0, 0, 0, 10639.4215469419, 13587.3204523811, 24226.741999323, 1805.51939943152,
               2623.26598057405, 4428.78538000557, 0, 0});

  // With Z & Sigma, cell 8 holds 1.9734, the value that fits the 24226.74 PPM total. Cell 9 holds
  // the upper Z of 0.5875 / 0.265957.
  c.DisplayC = "Z & Sigma";
  c.DisplayP = "Percentage";
  ASSERT_EQ(c.Run(), 0);
  EXPECT_NEAR(c(8), 1.97336946404675, 1e-12);
  EXPECT_NEAR(c(9), (10.6 - 10.0125) / 0.265957446808511, 1e-12);
  EXPECT_NEAR(c(11), 0.736333333333334, 1e-12);  // Cpk and Cpm keep their cells
  // Cell 13 is the overall counterpart of cell 8, taken from the 4428.79 PPM total.
  EXPECT_NEAR(c(13), 2.61750300805304, 1e-12);
  // As a percentage, the 24226.74 PPM total becomes 2.42267.
  EXPECT_NEAR(c(22), 2.4226741999323, 1e-12);

  // Display texts are exact: another case leaves their cells at 0.
  c.DisplayC = "cp & pp";
  // A lower-case display text matches neither spelling, so cells 8 to 25 are all left at 0.
  c.DisplayP = "percentage";
  ASSERT_EQ(c.Run(), 0);
  for (long i = 8; i <= 25; ++i)
    EXPECT_EQ(c(i), 0) << i;
}

TEST(NormalCapability, OneLimitAndNoLimits) {
  CapabilityCall c;
  c.LSL = "";
  // One of the eight values above USL gives 1 / 8 × 1,000,000 = 125,000 PPM observed.
  c.dy(6) = 10.7;  // one value above USL: 125,000 PPM observed
  ASSERT_EQ(c.Run(), 0);
  // Without an LSL, every cell that needs it is MissingValue: the LSL itself, Cp, CPL, Pp, PPL and
  // the three below-LSL PPM cells.
  for (long i : {3L, 8L, 10L, 13L, 15L, 17L, 20L, 23L})
    EXPECT_EQ(c(i), MV) << i;
  EXPECT_EQ(c(11), c(9));   // Cpk = CPU
  EXPECT_EQ(c(16), c(14));  // Ppk = PPU
  EXPECT_EQ(c(18), 125000);
  EXPECT_EQ(c(19), c(18));  // each total is its above-USL value
  EXPECT_EQ(c(22), c(21));
  EXPECT_EQ(c(25), c(24));
  EXPECT_NE(c(12), MV);  // Cpm from USL and target

  // With no limits and no target, only cells 4 to 7 (mean, count, within and overall deviation)
  // remain computed.
  c.USL = "";
  c.Target = "";
  ASSERT_EQ(c.Run(), 0);
  for (long i = 1; i <= 25; ++i)
    if (i < 4 || i > 7) {
      EXPECT_EQ(c(i), MV) << i;
    }
}

// A within estimate the data cannot give (MissingValue) is no standard
// deviation: the cells built on it are MissingValue, the overall ones are
// computed, and Cpm, which needs only the spread about the target, too.
TEST(NormalCapability, MissingWithinEstimateLeavesOnlyOverallCells) {
  // Between/within: one subgroup of the modal size (5) leaves no moving range
  // of subgroup means.
  CapabilityCall bw;
  // The subgroups have sizes 5, 3 and 4.
  bw.dy = D::Of({9.8, 10.2, 10.1, 9.9, 10.0, 10.3, 9.7, 10.1, 10.4, 9.6, 10.0, 10.2});
  bw.dx = S::Of({"a", "a", "a", "a", "a", "b", "b", "b", "c", "c", "c", "c"});
  bw.BW = true;
  ASSERT_EQ(bw.Run(), 0);
  // Each cell that rests on the within estimate is MissingValue, including cell 26.
  for (long i : {6L, 8L, 9L, 10L, 11L, 20L, 21L, 22L, 26L})
    EXPECT_EQ(bw(i), MV) << i;
  EXPECT_NEAR(bw(12), 0.822753351207442, 1e-12);
  EXPECT_NEAR(bw(7), 0.273447647773002, 1e-12);
  EXPECT_NEAR(bw(13), 0.808970622594201, 1e-12);
  EXPECT_NEAR(bw(27), 0.247227766267508, 1e-12);
  for (long i : {14L, 15L, 16L, 23L, 24L, 25L})
    EXPECT_NE(bw(i), MV) << i;
  // A historical between component gives the combined estimate back.
  bw.HistSDB = "0.1";
  ASSERT_EQ(bw.Run(), 0);
  EXPECT_NEAR(bw(26), std::hypot(0.1, 0.273447647773002), 1e-12);
  EXPECT_NEAR(bw(8), 1.2 / (6 * bw(26)), 1e-12);

  // Individuals with a moving-range span longer than the data.
  CapabilityCall ind;
  // A span of 9 over eight values leaves no moving range, so the within deviation is MissingValue.
  ind.MRLength = "9";
  ind.DisplayC = "Z & Sigma";
  ASSERT_EQ(ind.Run(), 0);
  for (long i : {6L, 8L, 9L, 10L, 11L, 20L, 21L, 22L})
    EXPECT_EQ(ind(i), MV) << i;
  EXPECT_NEAR(ind(12), 0.982607368881034, 1e-12);
  EXPECT_NEAR(ind(13), 2.61750300805304, 1e-12);
  // This check uses a wider tolerance because the expected value is in the thousands.
  EXPECT_NEAR(ind(25), 4428.78538000557, 1e-8);
}

// Each case starts from the acceptance settings and changes one of them. The call must return the
// listed number and leave Capability at its initial {-1}.
TEST(NormalCapability, FailuresLeaveTheResultAsPassed) {
  const struct {
    const char* what;
    void (*change)(CapabilityCall&);
    int error;
  } cases[] = {
      {"USL not a number", [](CapabilityCall& c) { c.USL = "abc"; }, 13},
      {"LSL above USL", [](CapabilityCall& c) { c.LSL = "11"; }, 1004},
      {"blank MRLength", [](CapabilityCall& c) { c.MRLength = " "; }, 13},
      {"unused historical text", [](CapabilityCall& c) { c.HistSDW = "x"; }, 13},
      {"BW with subgroups of one", [](CapabilityCall& c) { c.BW = true; }, 9},
      {"no estimator name", [](CapabilityCall& c) { c.estimate1 = "Range"; }, 11},
  };
  for (const auto& t : cases) {
    CapabilityCall c;
    t.change(c);
    EXPECT_EQ(c.Run(), t.error) << t.what;
    EXPECT_EQ(c.Capability, D::Of({-1})) << t.what;
  }
}

// The chart's results in one place.
struct ChartCall {
  D dy;
  S dx;
  std::string USL, LSL, Target;
  double dMean = 0, dSD1 = 0, dSD2 = 0;
  // PlotX starts as {-1} so the failure case can see that nothing was written.
  D PlotX = D::Of({-1}), PlotY, PlotWithin, PlotOverall, PlotLimitY, PlotLSLX, PlotUSLX,
    PlotTargetX;

  int Run() {
    return ErrorOf([&] {
      yCapability c;
      c.CapabilityChartoutput(dy, dx, USL, LSL, Target, dMean, dSD1, dSD2, PlotX, PlotY, PlotWithin,
                              PlotOverall, PlotLimitY, PlotLSLX, PlotUSLX, PlotTargetX);
    });
  }
};

// The ten values 1 to 10 fall into five classes of width 2, with midpoints 2 to 10 and a lower
// edge of 1.
TEST(NormalCapabilityChart, ClassesCurvesAndMarkers) {
  ChartCall c;
  c.dy = D::Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // A leading blank in USL still parses, giving a marker at (9 − 1) / 10 = 0.8.
  c.USL = " 9";
  c.LSL = "3";
  c.dMean = 5.5;
  c.dSD1 = 0.5;
  c.dSD2 = 1;
  ASSERT_EQ(c.Run(), 0);
  EXPECT_EQ(c.PlotX, D::Of({2, 4, 6, 8, 10}));
  // 3, 5, 7 and 9 lie on class edges and count in the class above.
  EXPECT_EQ(c.PlotY, D::Of({2, 2, 2, 2, 2}));
  // The first and last classes have no within-curve value here.
  const std::vector<double> within = {MV, 0.179861014386619, 9.82007864859412, 6.03366485433466E-05,
                                      MV};
  for (long j = 1; j <= 5; ++j) {
    if (within[j - 1] == MV)
      EXPECT_EQ(c.PlotWithin(j), MV) << j;
    else
      EXPECT_NEAR(c.PlotWithin(j), within[j - 1], 1e-12 * within[j - 1]) << j;
  }
  EXPECT_NEAR(c.PlotOverall(1), 0.0174536577630636, 1e-14);
  EXPECT_NEAR(c.PlotOverall(5), 0.000319674892875826, 1e-16);
  EXPECT_EQ(c.PlotLimitY, D::Of({0, 1}));
  // LSL 3 gives (3 − 1) / 10 = 0.2. Each marker is a pair of equal x values, drawn against
  // PlotLimitY {0, 1}.
  EXPECT_NEAR(c.PlotLSLX(1), 0.2, 1e-15);
  EXPECT_EQ(c.PlotLSLX(2), c.PlotLSLX(1));
  EXPECT_NEAR(c.PlotUSLX(1), 0.8, 1e-15);
  EXPECT_EQ(c.PlotTargetX, D::Of({MV, MV}));

  // A within deviation of MissingValue draws no curve and widens nothing.
  c.dSD1 = MV;
  ASSERT_EQ(c.Run(), 0);
  EXPECT_EQ(c.PlotX, D::Of({2, 4, 6, 8, 10}));
  EXPECT_EQ(c.PlotWithin, D::Of({MV, MV, MV, MV, MV}));
  EXPECT_NEAR(c.PlotOverall(1), 0.0174536577630636, 1e-14);

  // A negative deviation fails in the density; nothing is written.
  ChartCall bad = c;
  bad.PlotX = D::Of({-1});
  bad.PlotY = D();
  bad.dSD2 = -1;
  EXPECT_EQ(bad.Run(), 1004);
  EXPECT_EQ(bad.PlotX, D::Of({-1}));
  // PlotY stays undimensioned because the failing call wrote nothing to it.
  EXPECT_FALSE(bad.PlotY.IsDimmed());
}

TEST(NormalCapabilityChart, SingleClass) {
  ChartCall c;
  // Three equal values give a single class at midpoint 5. With both deviations at 0, neither curve
  // is drawn.
  c.dy = D::Of({5, 5, 5});
  c.dMean = 5;
  c.USL = "4";  // below the data: widens nothing
  c.Target = "5";
  ASSERT_EQ(c.Run(), 0);
  EXPECT_EQ(c.PlotX, D::Of({5}));
  EXPECT_EQ(c.PlotY, D::Of({3}));
  EXPECT_EQ(c.PlotWithin, D::Of({MV}));
  EXPECT_EQ(c.PlotOverall, D::Of({MV}));
  // With one class, a marker is placed only at its midpoint, at position 0.5.
  EXPECT_EQ(c.PlotTargetX, D::Of({0.5, 0.5}));
  EXPECT_EQ(c.PlotUSLX, D::Of({MV, MV}));
  EXPECT_EQ(c.PlotLSLX, D::Of({MV, MV}));
}

// The cases fit (value − 1) / 10, where 1 is the first midpoint less half a class. For example, −2
// gives −0.3. A false flag gives {MV, MV}.
TEST(CapabilityMarkerLine, PositionOnTheCategoryAxis) {
  const D mids = D::Of({2, 4, 6, 8, 10});
  EXPECT_EQ(CapabilityMarkerLine(mids, true, 2), D::Of({0.1, 0.1}));
  EXPECT_EQ(CapabilityMarkerLine(mids, true, 12), D::Of({1.1, 1.1}));  // not clamped
  EXPECT_EQ(CapabilityMarkerLine(mids, true, -2), D::Of({-0.3, -0.3}));
  EXPECT_EQ(CapabilityMarkerLine(mids, false, 2), D::Of({MV, MV}));
  EXPECT_EQ(CapabilityMarkerLine(D::Of({3}), true, 3), D::Of({0.5, 0.5}));
  // With one class, any value other than the midpoint gives {MV, MV}.
  EXPECT_EQ(CapabilityMarkerLine(D::Of({3}), true, 3.5), D::Of({MV, MV}));
}

// For each listed method, the class must be registered with attaches set. The method must sit in
// the expected slot with its dispid and parameter count.
TEST(CapabilityClasses, RegisteredWithTheirSlots) {
  const struct {
    const char* cls;
    const char* method;
    int dispid;
    size_t params;
  } slots[] = {{"yCapability", "CapabilityChartoutput", 0x60030002, 16},
               {"yCapability", "CapabilityOutput", 0x60030003, 17},
               {"yCapabilityB", "CapabilityBOutput", 0x60030002, 5},
               {"yCapabilityB", "CapabilityBPlotOutput", 0x60030003, 18},
               {"yCapabilityP", "CapabilityPOutput", 0x60030002, 5},
               {"yCapabilityP", "CapabilityPPlotOutput", 0x60030003, 16}};
  for (const auto& s : slots) {
    const ClassInfo* info = TypeLibrary::Get().FindClass(s.cls);
    ASSERT_NE(info, nullptr) << s.cls;
    EXPECT_TRUE(info->attaches);
    // Dispid 0x60030002 maps to slot 0 and 0x60030003 to slot 1.
    const size_t slot = static_cast<size_t>(s.dispid - 0x60030002);
    ASSERT_GT(info->methods.size(), slot);
    EXPECT_EQ(info->methods[slot].name, s.method);
    EXPECT_EQ(info->methods[slot].dispid, s.dispid);
    EXPECT_EQ(info->methods[slot].params.size(), s.params);
  }

  // BW may be left out.
  using json = nlohmann::ordered_json;
  // The request leaves out BW. The call still succeeds, returns 27 cells and reports BW as false.
  CallOutcome out = CallJson("kovex.yCapability", "CapabilityOutput",
                             json{{"dy", {1, 2, 4}},
                                  {"dx", {"a", "b", "c"}},
                                  {"estimate1", "Average Moving Range"},
                                  {"estimate2", ""},
                                  {"MRLength", ""},
                                  {"USL", "5"},
                                  {"LSL", ""},
                                  {"Target", ""},
                                  {"Tolerance", ""},
                                  {"HistMean", ""},
                                  {"HistSD", ""},
                                  {"HistSDB", ""},
                                  {"HistSDW", ""},
                                  {"DisplayC", ""},
                                  {"DisplayP", ""}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["Capability"].size(), 27u);
  EXPECT_EQ(out.response["args"]["BW"], false);
}

}  // namespace
}  // namespace kovex
