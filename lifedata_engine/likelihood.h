// The negative log-likelihood of censored life data, the single objective of
// the maximum-likelihood fits.
//
// Life data are three parallel columns from 1: SA (start), EA (end), FA
// (weight). A row is, tested in this order by exact comparison: an exact
// failure at SA when SA = EA; right-censored at SA when EA = MissingValue;
// left-censored before EA when SA = MissingValue; otherwise a failure in
// (SA, EA]. The model name selects a block of the likelihood:
//
//   plain distributions   "Weibull", "Smallest Extreme Value", "Exponential",
//                         "Normal", "Lognormal", "Logistic", "Loglogistic"
//                         (likelihood_plain.cpp)
//   interval masses       "ArbTurnbull" (likelihood_turnbull.cpp)
//   accelerated life      "<distribution>|<relationship>" (likelihood_alt.cpp)
//   life-data regression  "LDR<distribution>" (likelihood_ldr.cpp)
//
// Any other name (also a known name in another letter case) gives 0.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/host.h"

namespace kovex {

// The blocks of the likelihood, in the order the dispatch tests the names.
enum class LikelihoodModel : uint8_t {
  Weibull,
  SmallestExtremeValue,
  Exponential,
  Normal,
  Lognormal,
  Logistic,
  Loglogistic,
  ArbTurnbull,
  AltWeibull,                // "Weibull|..."
  AltExponentialOrSev,       // "Exponential|...", "Smallest Extreme Value|..."
  AltLogisticOrLoglogistic,  // "Logistic|...", "Loglogistic|..."
  AltNormalOrLognormal,      // "Normal|...", "Lognormal|..."
  LdrWeibull,                // "LDRWeibull"
  LdrExponentialOrSev,       // "LDRExponential", "LDRSmallest Extreme Value"
  LdrNormalOrLognormal,      // "LDRNormal", "LDRLognormal"
  LdrLogisticOrLoglogistic,  // "LDRLogistic", "LDRLoglogistic"
  Unknown,
};

// The block that the model name selects (exact, case-sensitive tests).
LikelihoodModel ClassifyModel(const std::string& dist);
inline bool IsPlainModel(LikelihoodModel m) {
  return m <= LikelihoodModel::Loglogistic;
}
inline bool IsAcceleratedModel(LikelihoodModel m) {
  return m >= LikelihoodModel::AltWeibull && m <= LikelihoodModel::AltNormalOrLognormal;
}
inline bool IsRegressionModel(LikelihoodModel m) {
  return m >= LikelihoodModel::LdrWeibull && m <= LikelihoodModel::LdrLogisticOrLoglogistic;
}
// Whether evaluating the model leaves the parameter array alone (the
// regression blocks write P(1), the interval masses every entry).
inline bool ModelLeavesParametersAlone(LikelihoodModel m) {
  return IsPlainModel(m) || IsAcceleratedModel(m);
}

// Minus the log-likelihood of the rows under the model `dist` at the
// parameters P; hold(k) <> MissingValue replaces P(k) (plain and accelerated
// models). Attaches to the running host at every call (error 429 without
// one). A failing term fails the evaluation with its run-time error.
double NegLogLikelihood(Array<double>& P, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                        std::string dist, Array<double>& hold);

// The number of evaluations of LikelihoodObjective made by this process
// (for benchmarks reporting the evaluations of a fit).
long long LikelihoodEvaluations();

// The log-likelihood L of the interval masses; the accelerated-life and
// regression blocks are declared in likelihood_scaled.h.
double TurnbullLogLikelihood(Array<double>& P, Array<double>& FA);

struct ScaledRows;
struct EvRows;
struct FitCoordinates;

// The plain rows prepared once for many evaluations: the class of each row
// and ln t of each exact row and of each right-censored row at t > 0
// (bitwise what an evaluation would compute).
// For the plain models but "Exponential" also the layout of one pass
// (ev_rows.h), where every row's data can be taken.
class PlainRows {
 public:
  PlainRows(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA,
            LikelihoodModel model = LikelihoodModel::Unknown);
  ~PlainRows();
  // Rows 1 to Valid() have their start, end and weight; a row after them
  // fails with subscript out of range; Total() is the upper bound of SA.
  long Valid() const { return valid_; }
  long Total() const { return total_; }
  const double* s() const { return s_; }
  const double* e() const { return e_; }
  const double* w() const { return w_; }
  const uint8_t* kind() const { return kind_.data(); }
  const double* lnt() const { return lnt_.data(); }
  // The layout of the pass, nullptr where the model has none or a row's
  // data would fail (the evaluation then goes row by row and fails there).
  const EvRows* Ev() const { return ev_.get(); }

 private:
  void LayOutPass(LikelihoodModel model);

  long valid_ = 0, total_ = 0;
  const double *s_ = nullptr, *e_ = nullptr, *w_ = nullptr;
  std::vector<uint8_t> kind_;
  std::vector<double> lnt_;
  std::unique_ptr<EvRows> ev_;
};

// The objective of a fit: NegLogLikelihood of fixed rows, model and hold as a
// function of the parameter array alone. Plain models evaluate on prepared
// rows. Workers() > 1 tells the derivative routines that independent points
// may be evaluated at once (the model leaves the parameters alone and the
// rows are many). The other blocks evaluate on rows prepared once as well.
class LikelihoodObjective {
 public:
  LikelihoodObjective(Array<double>& SA, Array<double>& EA, Array<double>& FA, std::string dist,
                      Array<double>& hold);
  double operator()(Array<double>& P) const;
  int Workers() const { return workers_; }
  // Whether the points of a difference scheme at x may be evaluated together
  // by EvalMany (a model summed in one pass, whose evaluation at x and near
  // it leaves the parameters as they are).
  bool Batches(const Array<double>& x) const;
  // val[p] = the objective at Ps[p], or fail[p] its failure, for every p;
  // what each point gives alone, in one pass over the rows.
  void EvalMany(std::vector<Array<double>>& Ps, std::vector<double>& val,
                std::vector<std::exception_ptr>& fail) const;
  bool LeavesParametersAlone() const { return ModelLeavesParametersAlone(model_); }
  // Evaluating again at the parameters an evaluation left gives the same
  // value and leaves them as they are (all models but the interval masses,
  // whose value depends on the masses that each evaluation replaces).
  bool RepeatsItself() const { return model_ != LikelihoodModel::ArbTurnbull; }
  LikelihoodModel Model() const { return model_; }
  // Whether the value depends on P(i): every parameter but a held one (plain
  // and accelerated models) and the scale of "LDRExponential" (1 whatever
  // P(1) is).
  bool Reads(long i) const;
  // From now on evaluates at the internal coordinates of an accelerated-life
  // or regression fit started at P (fit_coordinates.h), which are returned,
  // and P becomes the start on them: the caller's, or the data's own where
  // that is better (FitCoordinates::DataStart). Inactive, and nothing
  // changed, where they do not apply.
  const FitCoordinates& UseInternalCoordinates(Array<double>& P);
  // The internal coordinates in use, nullptr when none.
  const FitCoordinates* Coordinates() const { return coords_.get(); }
  // The plain model's rows as prepared for its evaluations, nullptr for the
  // other models.
  const PlainRows* Rows() const { return rows_.get(); }
  // Measures the internal location coefficients afresh in the scale at P
  // where it has moved more than `factor` from the one they are measured in
  // (FitCoordinates::Remeasure); P is rewritten for the new origin. Whether
  // it did.
  bool RemeasureCoordinates(Array<double>& P, double factor);

 private:
  const EvRows* Pass() const;  // the layout of the one-pass sum, if any

  Array<double>& SA_;
  Array<double>& EA_;
  Array<double>& FA_;
  std::string dist_;
  Array<double>& hold_;
  LikelihoodModel model_;
  std::unique_ptr<PlainRows> rows_;
  std::shared_ptr<const ScaledRows> scaled_;  // accelerated-life and regression rows
  int workers_ = 1;
  // The internal coordinates in use, and the held values on their rows.
  std::shared_ptr<FitCoordinates> coords_;
  mutable Array<double> hold_rows_;
  Array<double>& Hold() const { return coords_ ? hold_rows_ : hold_; }
};

// The row kinds of PlainRows (kRowExactNoLog: an exact row at t <= 0, whose
// ln t fails when a model takes it).
enum : uint8_t { kRowExact = 0, kRowRight, kRowLeft, kRowInterval, kRowExactNoLog };

// The log-likelihood L of a plain model, on the arrays or on prepared rows.
double PlainLogLikelihood(LikelihoodModel model, Array<double>& P, Array<double>& SA,
                          Array<double>& EA, Array<double>& FA, Array<double>& hold, Host& host);
double PlainLogLikelihood(LikelihoodModel model, Array<double>& P, const PlainRows& rows,
                          Array<double>& hold, Host& host);

struct EvAt;
// The point P of a plain model other than "Exponential" resolved for the
// one-pass sum of the rows (ev_rows.h);
// false where the rows are summed one by one (no layout, parameters out of
// range). May raise as the parameters are read.
bool PlainOnePassAt(LikelihoodModel model, Array<double>& P, Array<double>& hold,
                    const PlainRows& rows, EvAt& at);

}  // namespace kovex
