// The fitted accelerated-life model as the tables of ALTOutput read it: the
// vector P = (P1, b0, b1), its covariance and the variance terms, the
// confidence quantile, and the rules of the model at a stress (location,
// percentile with its standard error, survival with its bounds). The steps
// of ALTOutput are free functions on this state, one family per file:
//
//   yReliability_alt.cpp         the frame, stress levels, start values, fit
//   yReliability_alt_tables.cpp  coefficient, percentile, probability tables
//                                and the relation plot
//   yReliability_alt_levels.cpp  separate fits of the levels, model values
//                                and lines, residual analyses
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/host.h"
#include "lifedata/life_distribution.h"
#include "lifedata/life_residuals.h"
#include "lifedata_engine/centred_location.h"
#include "lifedata_engine/fit_coordinates.h"
#include "lifedata_engine/stress_relationship.h"

namespace kovex {

class yReliability;

namespace alt {

// The rows of AA(1..UBound) grouped by stress level in one pass: levels(k) is
// the k-th distinct stress in order of first appearance (exact comparison, as
// GetUniqueD), rows[k - 1] its row numbers in row order. Raises 9 when AA has
// no element at index 1.
struct Levels {
  Array<double> levels;
  std::vector<std::vector<long>> rows;
  long Count() const { return static_cast<long>(rows.size()); }
};
Levels GroupLevels(const Array<double>& AA);

// True for the families fitted on ln t.
bool LogTimeFamily(const std::string& dist);

struct Model {
  std::string dist;
  LifeDist d = LifeDist::None;
  StressRelationship rel = StressRelationship::None;
  bool exponential = false;
  double P[4] = {0, 0, 0, 0};  // P[1..3] = P1, b0, b1
  bool held[4] = {false, false, false, false};
  Array<double> V;  // (1 To 3, 1 To 3); a held parameter's row and column 0
  // Standard errors of P (MissingValue where none) and the variance terms.
  double se[4] = {0, 0, 0, 0};
  double var_p1 = 0, var_b0 = 0, var_b1 = 0;
  double cov_p1b0 = 0, cov_p1b1 = 0, cov_b0b1 = 0;
  double z = 0;
  // The covariance on the fit's internal coordinates, where the fit left
  // them (Covariance): the standard errors and the tables' variances come
  // from it, the variance terms above only where there is none.
  std::shared_ptr<const InternalCovariance> cov;
  // The location in its centred form (centred_location.h), set beside cov:
  // b0 + b1 x of a stress far from 0 cancels far below its terms.
  std::shared_ptr<const CentredLocation> centre;

  // x = g(s) by the relationship (0 for none).
  double X(double s) const { return TransformStress(rel, s); }
  double Mu(double x) const;
  // The variance of a function of (P1, b0, b1) with gradient (g1, g2, g3)
  // (g1 is not read for "Exponential").
  double Variance(double g1, double g2, double g3) const;
};

// V from the information matrix FM of (P1, b0, b1): the inverse with the
// held parameters' rows and columns set to 0; then the standard errors and
// the variance terms (Max(0, .) of the diagonal but for "Exponential").
// Where `internal` holds the fit's information on its internal coordinates
// at the estimates P, m.cov is formed from it and gives the standard errors.
// Raises when V cannot be formed.
void Covariance(Host& host, const Array<double>& FM, Model& m,
                const InternalInformation* internal = nullptr);

// The row count of a table of a x b rows: a 32-bit product of at least 1
// (9 for a table with no row).
long TableRows(long a, long b);
// The upper bound of a one-dimensional input (9 when not dimensioned).
long Upper(const Array<double>& a);

// The tables of the fitted model.
void CoefficientTable(const Model& m, Array<double>& regtable, Host& host);
void PercentileTable(Host& host, const Model& m, Array<double>& Percent, Array<double>& predictT,
                     Array<double>& ptiletable);
void ProbabilityTable(Host& host, const Model& m, Array<double>& predictT, Array<double>& times,
                      Array<double>& timestable);
void RelationPlot(Host& host, const Model& m, const Levels& lv, Array<double>& relpercent,
                  Array<double>& RelX, Array<double>& RelA, Array<double>& RelACIL,
                  Array<double>& RelACIU);

// What the separate fits of the levels leave for the model: the second
// parameter of every level (MissingValue for a level whose fit gave up),
// whether its fit gave up, and its number of plotting points.
struct LevelFits {
  std::vector<double> second;
  std::vector<bool> gave_up;
  std::vector<long> points;
};

// Steps 1 and 2: the separate plain fit of every level (the model's P1 held
// as the levels' second parameter when hold1 is not MissingValue), written
// to idvl and the seven plot results.
LevelFits SeparateFits(yReliability& self, const Levels& lv, Array<double>& SA, Array<double>& EA,
                       Array<double>& FA, double CLevel, const std::string& dist,
                       const std::string& pMtd, const std::string& estimate, Array<double>& Percent,
                       double hold1, Array<double>& idvl, Array<double>& PlotXi,
                       Array<double>& PlotYi, Array<double>& PlotHi, Array<double>& PlotVi,
                       Array<double>& PlotLi, Array<double>& PlotUi, Array<double>& PlotLinei);

// What became of the model, as a level's warning states it.
enum class ModelOutcome {
  Fitted,            // the model and its tables are written
  NotFitted,         // no attempt fitted the model
  LaterStepFailed,   // the model is fitted and kept; a step after the fit failed
};

// A warning for every level whose own fit gave up (its message is among the
// call's): the level, what of idvl and the plots it lacks, and what became
// of the model.
void WarnLevelsWithoutFit(const Levels& lv, const LevelFits& fits, ModelOutcome model);

// Step 9: modelf and LineXYm.
void ModelValues(yReliability& self, const Model& m, const Levels& lv, Array<double>& SA,
                 Array<double>& EA, Array<double>& FA, const std::string& pMtd,
                 Array<double>& predictT, Array<double>& modelf, Array<double>& LineXYm);

// Steps 10 and 11: the residual rows and their two analyses.
ResidualOutcome Residuals(yReliability& self, const Model& m, Array<double>& SA, Array<double>& EA,
                          Array<double>& FA, Array<double>& AA, double CLevel,
                          const std::string& pMtd, const std::string& estimate,
                          Array<double>& Percent, Array<double>& SResitable,
                          Array<double>& CSResitable, Array<double>& PlotX_RS,
                          Array<double>& PlotY_RS, Array<double>& PlotHVLU_RS,
                          Array<double>& PlotX_RCS, Array<double>& PlotY_RCS,
                          Array<double>& PlotHVLU_RCS);

}  // namespace alt
}  // namespace kovex
