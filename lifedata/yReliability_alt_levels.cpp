// ALTOutput: the separate fit of every stress level with its probability-plot
// coordinates, the model values and lines at the levels and new stresses,
// and the analyses of the standardized and Cox-Snell residuals.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/memory.h"
#include "foundation/text.h"
#include "lifedata/alt_model.h"
#include "lifedata/fit_retry.h"
#include "lifedata/life_residuals.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace alt {

namespace {

constexpr double MV = MissingValue;

// ln of the largest double: e^y beyond it is no double.
constexpr double kLogDoubleMax = 709.782712893384;

// The rows of one level: SA, EA and FA in row order.
struct LevelRows {
  Array<double> SA, EA, FA;
};

LevelRows RowsOf(const std::vector<long>& rows, const Array<double>& SA, const Array<double>& EA,
                 const Array<double>& FA) {
  const long m = static_cast<long>(rows.size());
  LevelRows r{Array<double>(1, m), Array<double>(1, m), Array<double>(1, m)};
  for (long j = 1; j <= m; ++j) {
    const long i = rows[static_cast<size_t>(j - 1)];
    r.SA(j) = SA(i);
    r.EA(j) = EA(i);
    r.FA(j) = FA(i);
  }
  return r;
}

// The result of one plain fit through ParaAnalysis: its parameters, summary,
// plotting points and covariance scalars. `completed` is false when the
// fit gave up (its summary was not written).
struct PlainFit {
  Array<double> P, Para, PlotX, PlotY;
  double var1 = MV, var2 = MV, var3 = MV, covar12 = MV, covar13 = MV, covar23 = MV;
  bool completed = false;
};

PlainFit FitPlain(yReliability& self, LevelRows& rows, const std::string& dist,
                  const std::string& pMtd, const std::string& estimate, Array<double>& Percent,
                  Array<double> hold, double CLevel) {
  PlainFit f;
  Array<double> times, PM, PMM, ParaEst, SurvTable;
  Array<std::string> PMS;
  double corr = 0;
  self.ParaAnalysis(rows.SA, rows.EA, rows.FA, dist, pMtd, estimate, Percent, times, f.P, PM, PMS,
                    PMM, f.Para, corr, f.PlotX, f.PlotY, ParaEst, SurvTable, hold, f.var1, f.var2,
                    f.var3, f.covar12, f.covar13, f.covar23, Variant(false), Variant(true),
                    Variant(false), Variant(false), CLevel);
  f.completed = f.Para.IsDimmed();
  return f;
}

// The probability-plot line and band (15 x 5) of a completed plain fit.
Array<double> PlotLine(yReliability& self, PlainFit& f, const std::string& dist, double CLevel) {
  Array<double> PlotHVLU, HarzX, HarzY, PDFX, PDFY, SurvX, SurvY, SurvYL, SurvYU, FailX, FailY,
      FailYL, FailYU;
  double para1 = f.Para(1), para2 = f.Para(2);
  self.ParaAnalysisPlot(dist, para1, para2, f.var1, f.var2, f.var3, f.covar12, f.covar13, f.covar23,
                        PlotHVLU, HarzX, HarzY, PDFX, PDFY, SurvX, SurvY, SurvYL, SurvYU, FailX,
                        FailY, FailYL, FailYU, Variant(true), Variant(false), Variant(false),
                        CLevel);
  return PlotHVLU;
}

long PointCount(const Array<double>& PlotX) {
  return PlotX.IsDimmed() && PlotX.Rank() == 1 ? std::max(0L, PlotX.UBound(1)) : 0;
}

}  // namespace

LevelFits SeparateFits(yReliability& self, const Levels& lv, Array<double>& SA, Array<double>& EA,
                       Array<double>& FA, double CLevel, const std::string& dist,
                       const std::string& pMtd, const std::string& estimate, Array<double>& Percent,
                       double hold1, Array<double>& idvl, Array<double>& PlotXi,
                       Array<double>& PlotYi, Array<double>& PlotHi, Array<double>& PlotVi,
                       Array<double>& PlotLi, Array<double>& PlotUi, Array<double>& PlotLinei) {
  const long L = lv.Count();
  const bool exponential = dist == "Exponential";
  // The model's P1 is the second parameter of a two-parameter family.
  Array<double> hold(1, 2);
  hold(1) = MV;
  hold(2) = exponential ? MV : hold1;

  Array<double> table(1, L, 1, 6);
  LevelFits fits;
  fits.second.assign(static_cast<size_t>(L), MV);
  fits.gave_up.assign(static_cast<size_t>(L), false);
  fits.points.assign(static_cast<size_t>(L), 0);
  std::vector<double> px, py;  // the points, level after level
  // The line and band of each level: 15 columns per level, row 1 the stress
  // and row 2 the value (MissingValue for a level whose fit gave up).
  const long cols = Mul32(static_cast<int32_t>(L), kPlotPoints);
  Array<double> H(1, 2, 1, cols), Vv(1, 2, 1, cols), Lo(1, 2, 1, cols), U(1, 2, 1, cols),
      Line(1, 2, 1, cols);
  Array<double>* five[5] = {&H, &Vv, &Lo, &U, &Line};
  for (Array<double>* a : five)
    a->Fill(MV);
  for (long k = 1; k <= L; ++k) {
    const size_t kk = static_cast<size_t>(k - 1);
    const double s = lv.levels(k);
    LevelRows rows = RowsOf(lv.rows[kk], SA, EA, FA);
    PlainFit f = FitPlain(self, rows, dist, pMtd, estimate, Percent, hold, CLevel);
    const long np = PointCount(f.PlotX);
    fits.points[kk] = np;
    for (long j = 1; j <= np; ++j) {
      px.push_back(f.PlotX(j));
      py.push_back(f.PlotY(j));
    }
    table(k, 1) = s;
    for (long r = 1; r <= kPlotPoints; ++r)
      for (Array<double>* a : five)
        (*a)(1, (k - 1) * kPlotPoints + r) = s;
    if (!f.completed) {
      fits.gave_up[kk] = true;
      for (long c = 2; c <= 6; ++c)
        table(k, c) = MV;
      continue;
    }
    table(k, 2) = f.P(1);
    const double p2 = f.P.UBound(1) >= 2 ? f.P(2) : 0;
    if (!exponential) table(k, 3) = p2;
    fits.second[kk] = p2;
    const bool have = f.P(1) != MV;
    table(k, 4) = have ? f.Para(9) : MV;
    table(k, 5) = have ? f.Para(7) : MV;
    table(k, 6) = have ? f.Para(8) : MV;
    Array<double> hvlu = PlotLine(self, f, dist, CLevel);
    // A Weibull scale far from 1 whose variance no double holds: the fit
    // stands, its band cannot be drawn.
    if (f.var1 == MV || f.covar12 == MV)
      Warn("stress level " + NumToText(s) + " (idvl row " + NumToText(static_cast<double>(k)) +
           "): its own fit is at its maximum, but at the Weibull scale " + NumToText(f.P(1)) +
           " the variance of the scale (the scale squared times that of its logarithm) lies "
           "beyond the range of a double, so its band in PlotLi and PlotUi holds 1E+99");
    for (long r = 1; r <= kPlotPoints; ++r)
      for (long a = 0; a < 5; ++a)
        (*five[a])(2, (k - 1) * kPlotPoints + r) = hvlu(r, a + 1);
  }

  // Every cell of the seven plot results is written: row 1 the stress of
  // the column's level, row 2 the point or the line and band.
  const long total = static_cast<long>(px.size());
  Array<double> X(1, 2, 1, total), Y(1, 2, 1, total);
  long c = 0;
  for (long k = 1; k <= L; ++k) {
    for (long j = 1; j <= fits.points[static_cast<size_t>(k - 1)]; ++j) {
      ++c;
      X(1, c) = Y(1, c) = lv.levels(k);
      X(2, c) = px[static_cast<size_t>(c - 1)];
      Y(2, c) = py[static_cast<size_t>(c - 1)];
    }
  }
  idvl = std::move(table);
  PlotXi = std::move(X);
  PlotYi = std::move(Y);
  PlotHi = std::move(H);
  PlotVi = std::move(Vv);
  PlotLi = std::move(Lo);
  PlotUi = std::move(U);
  PlotLinei = std::move(Line);
  return fits;
}

void WarnLevelsWithoutFit(const Levels& lv, const LevelFits& fits, ModelOutcome model) {
  for (long k = 1; k <= lv.Count(); ++k) {
    const size_t kk = static_cast<size_t>(k - 1);
    if (!fits.gave_up[kk]) continue;
    std::string w = "stress level " + NumToText(lv.levels(k)) + " (idvl row " +
                    NumToText(static_cast<double>(k)) +
                    "): its own fit found no solution (one \"Cannot Find solution\" is this "
                    "level's), so its idvl columns 2 to 6 and its line and band in PlotHi, "
                    "PlotVi, PlotLi, PlotUi and PlotLinei hold 1E+99";
    if (fits.points[kk] == 0) w += ", and it has no points in PlotXi and PlotYi";
    switch (model) {
      case ModelOutcome::Fitted:
        w += "; the model is fitted from all the rows";
        break;
      case ModelOutcome::NotFitted:
        w += "; the model is not fitted";
        break;
      case ModelOutcome::LaterStepFailed:
        w += "; the model is fitted from all the rows, but a step after the fit failed (the "
             "last \"Cannot Find solution\" is that step's, and its warning says what is not "
             "written)";
        break;
    }
    Warn(w);
  }
}

void ModelValues(yReliability& self, const Model& m, const Levels& lv, Array<double>& SA,
                 Array<double>& EA, Array<double>& FA, const std::string& pMtd,
                 Array<double>& predictT, Array<double>& modelf, Array<double>& LineXYm) {
  Host& host = *self.ExcelApp;
  const long L = lv.Count();
  const bool log_scale_para1 = m.dist == "Weibull" || m.dist == "Exponential";
  // Para1 at a stress: exp(mu) for the Weibull and Exponential, mu otherwise;
  // not formed (0) without a relationship. An exp(mu) beyond the range of a
  // double (a small shape) is MissingValue, counted for the warning.
  BeyondDouble beyond;
  auto para1_at = [&](double s, double& para1) {
    if (m.rel == StressRelationship::None) return;
    const double mu = m.Mu(m.X(s));
    para1 = log_scale_para1 ? beyond.Exp(mu) : mu;
  };
  std::vector<double> para1(static_cast<size_t>(L), 0), summary(static_cast<size_t>(L) * 3);
  for (long i = 1; i <= L; ++i) {
    const size_t ii = static_cast<size_t>(i - 1);
    para1_at(lv.levels(i), para1[ii]);
    double p1 = para1[ii], p2 = m.P[1];
    // The level's rows, each counting by its frequency.
    LevelRows rows = RowsOf(lv.rows[ii], SA, EA, FA);
    Array<double> Para;
    self.CalPara(rows.SA, rows.EA, rows.FA, pMtd, m.dist, p1, p2, Para);
    // A characteristic life beyond a double has no fitted curve to compare.
    summary[ii * 3] = p1 == MV ? MV : Para(9);
    summary[ii * 3 + 1] = Para(7);
    summary[ii * 3 + 2] = Para(8);
  }
  const bool has_new = IsDimmedD(predictT);
  const long nNew = has_new ? predictT.UBound(1) : 0;
  const long R = Add32(static_cast<int32_t>(L), static_cast<int32_t>(nNew));
  modelf = Array<double>(1, R, 1, 6);
  for (long i = 1; i <= L; ++i) {
    const size_t ii = static_cast<size_t>(i - 1);
    modelf(i, 1) = lv.levels(i);
    modelf(i, 2) = para1[ii];
    if (!m.exponential) modelf(i, 3) = m.P[1];
    for (long c = 0; c < 3; ++c)
      modelf(i, 4 + c) = summary[ii * 3 + static_cast<size_t>(c)];
  }
  for (long k = 1; k <= nNew; ++k) {
    const double s = predictT(k);
    const long r = L + k;
    modelf(r, 1) = s;
    para1_at(s, modelf(r, 2));
    if (!m.exponential) modelf(r, 3) = m.P[1];
    for (long c = 4; c <= 6; ++c)
      modelf(r, c) = MV;
  }

  LineXYm = Array<double>(1, 3, 1, Mul32(kPlotPoints, static_cast<int32_t>(R)));
  if (m.d == LifeDist::None) return;
  // The families on ln t take the line's time from its logarithm y where
  // e^y lies beyond a double or the closed form cannot be formed: a small
  // shape or a large scale puts the far percentiles there while y is an
  // ordinary number. Their location is mu (exp(mu) may itself lie beyond),
  // or without a relationship the location as written.
  const bool by_log = LogScaleBand(m.d) && (!log_scale_para1 || m.rel != StressRelationship::None);
  const double shape = m.exponential ? 1 : m.P[1];
  long c = 0;
  for (long i = 1; i <= R; ++i) {
    for (int k = 0; k < kPlotPoints; ++k) {
      const double p = kPlotProbabilities[k];
      ++c;
      LineXYm(1, c) = modelf(i, 1);
      const double w = PlotOrdinate(host, m.d, p);
      LineXYm(2, c) = w;
      if (!by_log) {
        LineXYm(3, c) = FittedQuantile(host, m.d, p, modelf(i, 2), modelf(i, 3));
        continue;
      }
      // ln eta + ln(-ln(1 - p)) / shape, or mu + scale w.
      const double y =
          log_scale_para1 ? m.Mu(m.X(modelf(i, 1))) + w / shape : modelf(i, 2) + m.P[1] * w;
      if (modelf(i, 2) == MV || !(y < kLogDoubleMax) || StepFails([&] {
            LineXYm(3, c) = FittedQuantile(host, m.d, p, modelf(i, 2), modelf(i, 3));
          }))
        LineXYm(3, c) = beyond.Exp(y);
    }
  }
  beyond.Warn("modelf and LineXYm");
}

ResidualOutcome Residuals(yReliability& self, const Model& m, Array<double>& SA, Array<double>& EA,
                          Array<double>& FA, Array<double>& AA, double CLevel,
                          const std::string& pMtd, const std::string& estimate,
                          Array<double>& Percent, Array<double>& SResitable,
                          Array<double>& CSResitable, Array<double>& PlotX_RS,
                          Array<double>& PlotY_RS, Array<double>& PlotHVLU_RS,
                          Array<double>& PlotX_RCS, Array<double>& PlotY_RCS,
                          Array<double>& PlotHVLU_RCS) {
  Host& host = *self.ExcelApp;
  // Residual rows count by FA.
  ResidualOptions opt;
  opt.FA = &FA;
  ResidualSets sets;
  if (m.rel == StressRelationship::None) {
    // No relationship: e = 0 and the model value of the row before (0 first).
    double M = 0;
    sets = BuildResidualSetsWith(host, m.dist, m.P[1], SA, EA, opt,
                                 [&](long, double, double& Mi, double& e) {
                                   Mi = M;
                                   e = 0;
                                 });
  } else {
    const long n = SA.UBound(1);
    Array<double> mu(1, n);
    for (long i = 1; i <= n; ++i)
      mu(i) = m.Mu(m.X(AA(i)));
    sets = BuildResidualSets(host, m.dist, m.P[1], mu, SA, EA, opt);
  }
  Array<double> nothing_held(1, 3);
  nothing_held.Fill(MV);
  return AnalyseResiduals(self, sets, pMtd, estimate, Percent, nothing_held, CLevel, SResitable,
                          CSResitable, PlotX_RS, PlotY_RS, PlotHVLU_RS, PlotX_RCS, PlotY_RCS,
                          PlotHVLU_RCS);
}

}  // namespace alt
}  // namespace kovex
