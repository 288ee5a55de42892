// Life-data rows on a model's time scale, for the accelerated-life and
// regression blocks of the likelihood. Everything here depends on the data
// alone (the class of each row, its ends on the time scale, the transformed
// stress or the weight and covariates), so a fit prepares it once and every
// evaluation reads it; a direct evaluation prepares it per call. The values are
// bitwise those the blocks would compute row by row.
//
// Each row stands alone: a row whose data cannot be taken (a negative time or
// an exact or left end of 0 on the log scale, a stress its relationship cannot
// transform) carries its error, which fails the evaluation when the row is
// reached. On the log scale a start of 0 is an open start, as in the plain
// models: (0, e] is the left-censored row at e, and a unit still running at 0
// adds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/array.h"
#include "foundation/constants.h"
#include "lifedata_engine/ev_rows.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/scalar.h"
#include "lifedata_engine/tails.h"

namespace kovex {

// Row kinds beyond those of PlainRows: a row that adds no term.
enum : uint8_t { kRowNoTerm = 5 };

// The kind of a row from its start s and end e (MissingValue an open end):
// exact, running, found failed or an interval; on the log scale an interval
// from 0 is found failed, and a unit running from 0 adds no term.
inline uint8_t RowKindOf(double s, double e, bool log_time) {
  uint8_t k = s == e              ? kRowExact
              : e == MissingValue ? kRowRight
              : s == MissingValue ? kRowLeft
                                  : kRowInterval;
  if (log_time && k == kRowInterval && s == 0) k = kRowLeft;
  if (log_time && k == kRowRight && s == 0) k = kRowNoTerm;
  return k;
}

struct ScaledRows {
  long total = 0;     // rows visited (the upper bound of SA)
  long valid = 0;     // rows 1 to valid have their data; a later row fails with 9
  int all_error = 0;  // raised at the first row (the arrays cannot hold rows at all)
  bool log_time = false;
  std::vector<uint8_t> kind;
  std::vector<double> ys, ye;  // the ends on the time scale (used ones only)
  // The width of each interval row on the time scale from its own ends
  // (e - s, or ln(1 + (e - s)/s) on ln t), exact where the ends are close;
  // empty where no row is an interval.
  std::vector<double> width;
  std::vector<int> error;  // the error of the row's own data, 0 when none
  // Accelerated life: the transformed stress of each row.
  std::vector<double> x;
  // The weight of each row: regression rows, and accelerated-life rows given
  // as a (weight, stress) matrix; empty when every row weighs 1.
  std::vector<double> w;
  // Regression: the covariates of columns 2 to m row by row.
  long m = 0;
  std::vector<double> cov;
  // The layout of one pass
  // (ev_rows.h; x the stress or the covariates of each entry), nullptr where
  // a row's data fail or another family is fitted.
  std::shared_ptr<const EvRows> ev;
};

// Lays out the rows for the one-pass sum of `family`: the exact and
// right-censored rows that add a term (rows of weight 0 among them, whose
// terms are formed and weighted by 0), the rest by index; nothing where a
// row carries an error.
void LayOutPass(ScaledRows& r, bool regression, PassFamily family);

// Whether the model name takes the logarithm of the times.
bool LogTimeModel(const std::string& dist);

// The rows of "<distribution>|<relationship>" (FA the stress column, or the
// matrix of rows (weight, stress); a row of weight 0 adds 0, its term and
// data still taken) and of
// "LDR<distribution>" (FA the matrix of weight and covariates). Without
// `with_pass` no one-pass layout is made (`ev` stays empty): rows read term
// by term only, where a copy of the layout would be as large again.
std::shared_ptr<const ScaledRows> PrepareAcceleratedRows(const Array<double>& SA,
                                                         const Array<double>& EA,
                                                         const Array<double>& FA,
                                                         const std::string& dist);
std::shared_ptr<const ScaledRows> PrepareRegressionRows(const Array<double>& SA,
                                                        const Array<double>& EA,
                                                        const Array<double>& FA,
                                                        const std::string& dist,
                                                        bool with_pass = true);

// The log-likelihood L of the blocks on prepared rows.
double AcceleratedLogLikelihood(LikelihoodModel model, Array<double>& P, const ScaledRows& rows,
                                Array<double>& hold, Host& host);
double RegressionLogLikelihood(LikelihoodModel model, const std::string& dist, Array<double>& P,
                               const ScaledRows& rows, Host& host);

// The point P of an extreme-value block resolved for the one-pass sum of
// the rows (ev_rows.h); false where the rows are summed one by one. P is
// read, not written (a regression evaluation writes P(1); the caller
// evaluates a point this way only where that leaves it as it is). May raise
// as the parameters are read.
bool AcceleratedOnePassAt(LikelihoodModel model, Array<double>& P, Array<double>& hold,
                          const ScaledRows& rows, EvAt& at);
bool RegressionOnePassAt(LikelihoodModel model, const std::string& dist, Array<double>& P,
                         const ScaledRows& rows, EvAt& at);

// ln u of u = exp(z) as the exact terms form it, or z itself where u
// underflowed to 0 (ln 0 would lose a term whose value is finite).
inline double LogOfExp(double u, double z) {
  return u > 0 ? std::log(u) : z;
}

// The tails and interval mass of a family on the standardised scale
// (tails.h), for CensoredLog.
struct NormalTails {
  static double Upper(double z) { return LogNormalUpper(z); }
  static double Lower(double z) { return LogNormalLower(z); }
  template <class W>
  static double Interval(double zs, double ze, W&& w) {
    return LogNormalInterval(zs, ze, w);
  }
};
struct LogisticTails {
  static double Upper(double z) { return LogLogisticUpper(z); }
  static double Lower(double z) { return LogLogisticLower(z); }
  template <class W>
  static double Interval(double zs, double ze, W&& w) {
    return LogLogisticInterval(zs, ze, w);
  }
};
struct ExtremeTails {
  static double Upper(double z) { return LogExtremeUpper(z); }
  static double Lower(double z) { return LogExtremeLower(z); }
  template <class W>
  static double Interval(double zs, double ze, W&& w) {
    return LogExtremeInterval(zs, ze, w);
  }
};

// The width of row k on the time scale as its own ends give it (an interval
// row; 0 for the others, which do not read it).
inline double RowWidth(const ScaledRows& r, size_t k) {
  return r.width.empty() ? 0.0 : r.width[k];
}

// The log term of a censored row from the standardised value z(y) of its
// ends: the upper tail at ys (right-censored), the lower tail at ye
// (left-censored) or the mass of (ys, ye]; z of an end the row does not use
// is not formed. An interval's mass takes its width on the z scale, zw(wy),
// from the row's own width wy where it is narrow (tails.h): the z's of two
// close ends, each rounded on its own, keep few digits of their difference.
template <class Tails, class Z, class ZW>
inline double CensoredLog(uint8_t kind, double ys, double ye, double wy, Z&& z, ZW&& zw) {
  switch (kind) {
    case kRowRight:
      return Tails::Upper(z(ys));
    case kRowLeft:
      return Tails::Lower(z(ye));
    default:
      return Tails::Interval(z(ys), z(ye), [&] { return zw(wy); });
  }
}

// The log term of a censored row of the normal families at location mu.
inline double NormalCensoredLog(uint8_t kind, double ys, double ye, double wy, double mu,
                                double sigma) {
  return CensoredLog<NormalTails>(
      kind, ys, ye, wy, [&](double y) { return (y - mu) / sigma; },
      [&](double w) { return w / sigma; });
}

// Adds a row's term of the extreme-value families (Weibull and exponential
// on ln t, smallest extreme value on t) to L, z(y) the standardised value and
// lns the logarithm of the scale: ln u - u - lns with u = e^z for an exact
// row (unweighted rows summed term by term), the log tail or mass otherwise.
template <class Z, class ZW>
inline void AddExtremeValueRow(double& L, double w, uint8_t kind, double ys, double ye, double wy,
                               Z&& z, ZW&& zw, double lns) {
  if (kind != kRowExact) {
    L = L + w * CensoredLog<ExtremeTails>(kind, ys, ye, wy, z, zw);
    return;
  }
  double zs = z(ys);
  double u = std::exp(zs);
  if (w != 1) {
    L = L + w * ((LogOfExp(u, zs) - u) - lns);
  } else {
    L = ((L + LogOfExp(u, zs)) - u) - lns;
  }
}

// The same for the logistic families: -z - lns - 2 ln(1 + e^-z) for an exact
// row.
template <class Z, class ZW>
inline void AddLogisticRow(double& L, double w, uint8_t kind, double ys, double ye, double wy,
                           Z&& z, ZW&& zw, double lns) {
  if (kind != kRowExact) {
    L = L + w * CensoredLog<LogisticTails>(kind, ys, ye, wy, z, zw);
    return;
  }
  double zs = z(ys);
  if (w != 1) {
    L = L + w * ((-zs - lns) - 2 * Softplus(-zs));
  } else {
    L = ((L - zs) - lns) - 2 * Softplus(-zs);
  }
}

}  // namespace kovex
