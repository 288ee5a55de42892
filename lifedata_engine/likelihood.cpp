// Model-name dispatch of the likelihood and the objective of the fits.
#include "lifedata_engine/likelihood.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/memory.h"
#include "lifedata_engine/ev_rows.h"
#include "lifedata_engine/fit_coordinates.h"
#include "lifedata_engine/likelihood_scaled.h"

namespace kovex {

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Rows from which an evaluation is worth sharing among threads.
constexpr long kRowsPerWorker = 20000;
constexpr int kMaxWorkers = 5;  // the 2n + 1 points of a two-parameter gradient

std::atomic<long long> evaluations{0};

// The cores free for more threads, at most kMaxWorkers.
long IdleCores() {
  return std::min(FreeCores(), static_cast<long>(kMaxWorkers));
}

}  // namespace

LikelihoodModel ClassifyModel(const std::string& dist) {
  using M = LikelihoodModel;
  if (dist == "Weibull") return M::Weibull;
  if (dist == "Smallest Extreme Value") return M::SmallestExtremeValue;
  if (dist == "Exponential") return M::Exponential;
  if (dist == "Normal") return M::Normal;
  if (dist == "Lognormal") return M::Lognormal;
  if (dist == "Logistic") return M::Logistic;
  if (dist == "Loglogistic") return M::Loglogistic;
  if (dist == "ArbTurnbull") return M::ArbTurnbull;
  if (StartsWith(dist, "Weibull|")) return M::AltWeibull;
  if (StartsWith(dist, "Exponential|") || StartsWith(dist, "Smallest Extreme Value|"))
    return M::AltExponentialOrSev;
  if (StartsWith(dist, "Logistic|") || StartsWith(dist, "Loglogistic|"))
    return M::AltLogisticOrLoglogistic;
  if (StartsWith(dist, "Normal|") || StartsWith(dist, "Lognormal|")) return M::AltNormalOrLognormal;
  if (dist == "LDRWeibull") return M::LdrWeibull;
  if (dist == "LDRExponential" || dist == "LDRSmallest Extreme Value")
    return M::LdrExponentialOrSev;
  if (dist == "LDRNormal" || dist == "LDRLognormal") return M::LdrNormalOrLognormal;
  if (dist == "LDRLogistic" || dist == "LDRLoglogistic") return M::LdrLogisticOrLoglogistic;
  return M::Unknown;
}

namespace {

// The log-likelihood of the block that `model` selects.
double LogLikelihood(LikelihoodModel model, Array<double>& P, Array<double>& SA, Array<double>& EA,
                     Array<double>& FA, const std::string& dist, Array<double>& hold,
                     const PlainRows* rows, const ScaledRows* scaled, Host& host) {
  if (IsPlainModel(model)) {
    return rows ? PlainLogLikelihood(model, P, *rows, hold, host)
                : PlainLogLikelihood(model, P, SA, EA, FA, hold, host);
  }
  if (model == LikelihoodModel::ArbTurnbull) return TurnbullLogLikelihood(P, FA);
  if (IsAcceleratedModel(model)) {
    if (scaled) return AcceleratedLogLikelihood(model, P, *scaled, hold, host);
    return AcceleratedLogLikelihood(model, P, *PrepareAcceleratedRows(SA, EA, FA, dist), hold,
                                    host);
  }
  if (IsRegressionModel(model)) {
    if (scaled) return RegressionLogLikelihood(model, dist, P, *scaled, host);
    return RegressionLogLikelihood(model, dist, P, *PrepareRegressionRows(SA, EA, FA, dist), host);
  }
  return 0;
}

}  // namespace

double NegLogLikelihood(Array<double>& P, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                        std::string dist, Array<double>& hold) {
  std::shared_ptr<Host> host = AttachHost();
  double L = LogLikelihood(ClassifyModel(dist), P, SA, EA, FA, dist, hold, nullptr, nullptr, *host);
  return -L;
}

PlainRows::~PlainRows() = default;

PlainRows::PlainRows(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA,
                     LikelihoodModel model) {
  total_ = SA.UBound(1);  // an undimensioned SA fails here, as the row loop would
  auto covers = [](const Array<double>& a, long i) {
    return a.Rank() == 1 && a.LBound(1) <= i && i <= a.UBound(1);
  };
  long n = 0;
  while (n < total_ && covers(SA, n + 1) && covers(EA, n + 1) && covers(FA, n + 1))
    ++n;
  valid_ = n;
  if (n == 0) return;
  s_ = &SA(1);
  e_ = &EA(1);
  w_ = &FA(1);
  ReserveLarge(lnt_, static_cast<size_t>(n));
  kind_.resize(n);
  lnt_.resize(n);
  for (long i = 0; i < n; ++i) {
    double s = s_[i], e = e_[i];
    uint8_t k;
    if (s == e) {
      k = s > 0 ? kRowExact : kRowExactNoLog;
      lnt_[i] = s > 0 ? std::log(s) : 0;
    } else if (e == MissingValue) {
      k = kRowRight;
      if (s > 0) lnt_[i] = std::log(s);
    } else if (s == MissingValue) {
      k = kRowLeft;
    } else {
      k = kRowInterval;
    }
    kind_[i] = k;
  }
  using M = LikelihoodModel;
  if (IsPlainModel(model) && model != M::Exponential) LayOutPass(model);
}

void PlainRows::LayOutPass(LikelihoodModel model) {
  using M = LikelihoodModel;
  const bool log_time = model == M::Weibull || model == M::Lognormal || model == M::Loglogistic;
  // A lognormal or loglogistic row at time 0 adds no term; the Weibull has
  // none there.
  const bool zero_adds_nothing = model == M::Lognormal || model == M::Loglogistic;
  if (valid_ != total_ || valid_ < kOnePassMinRows) return;
  auto ev = std::make_unique<EvRows>();
  ev->family = model == M::Normal || model == M::Lognormal       ? PassFamily::Normal
               : model == M::Logistic || model == M::Loglogistic ? PassFamily::Logistic
                                                                 : PassFamily::ExtremeValue;
  // The entries' rows in their order (for the normal families the exact
  // failures first, then the units still running).
  const bool split = ev->family == PassFamily::Normal;
  std::vector<size_t> order, running;
  ReserveLarge(order, static_cast<size_t>(valid_));
  for (long i = 0; i < valid_; ++i) {
    double s = s_[i], e = e_[i];
    uint8_t k = kind_[i];
    if (k == kRowExact || k == kRowRight || k == kRowExactNoLog) {
      if (log_time) {
        // ln t of every time the pass reads; a time below 0 has none.
        if (zero_adds_nothing && s == 0) continue;
        if (!(s > 0)) return;
      }
      (split && k == kRowRight ? running : order).push_back(static_cast<size_t>(i));
    } else {
      if (log_time && ((k != kRowLeft && s < 0) || e < 0)) return;
      ev->rest.push_back(static_cast<size_t>(i));
    }
  }
  PlaceEntries(
      *ev, std::move(order), running, [&](size_t i) { return log_time ? lnt_[i] : s_[i]; },
      [&](size_t i) { return w_[i]; }, [&](size_t i) { return kind_[i] != kRowRight; });
  ev->threads = PassThreads(ev->Size());
  ev_ = std::move(ev);
}

LikelihoodObjective::LikelihoodObjective(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                                         std::string dist, Array<double>& hold)
    : SA_(SA), EA_(EA), FA_(FA), dist_(std::move(dist)), hold_(hold), model_(ClassifyModel(dist_)) {
  if (IsPlainModel(model_) && SA.IsDimmed())
    rows_ = std::make_unique<PlainRows>(SA, EA, FA, model_);
  if (IsAcceleratedModel(model_)) scaled_ = PrepareAcceleratedRows(SA, EA, FA, dist_);
  if (IsRegressionModel(model_)) scaled_ = PrepareRegressionRows(SA, EA, FA, dist_);
  // The points of the models summed in one pass are evaluated together, on
  // threads that share the rows; the others on threads that share the points.
  if (ModelLeavesParametersAlone(model_) && SA.IsDimmed() && !Pass()) {
    long n = std::max(0L, SA.UBound(1));
    workers_ = static_cast<int>(std::clamp(n / kRowsPerWorker, 1L, IdleCores()));
  }
}

const EvRows* LikelihoodObjective::Pass() const {
  if (rows_) return rows_->Ev();
  if (scaled_) return scaled_->ev.get();
  return nullptr;
}

bool LikelihoodObjective::Reads(long i) const {
  if (IsRegressionModel(model_)) return !(i == 1 && dist_ == "LDRExponential");
  if (!IsPlainModel(model_) && !IsAcceleratedModel(model_)) return true;
  return !(hold_.IsDimmed() && hold_.Rank() == 1 && i >= hold_.LBound(1) && i <= hold_.UBound(1) &&
           hold_(i) != MissingValue);
}

bool LikelihoodObjective::Batches(const Array<double>& x) const {
  if (!Pass()) return false;
  if (LeavesParametersAlone()) return true;
  // A regression evaluation writes |P(1)| to P(1), and 1 under the
  // exponential: the points are independent when that changes nothing.
  if (!x.IsDimmed() || x.Rank() != 1 || x.LBound(1) > 1 || x.UBound(1) < 1) return false;
  double p1 = x(1);
  return p1 > 0 && (dist_ != "LDRExponential" || p1 == 1);
}

void LikelihoodObjective::EvalMany(std::vector<Array<double>>& Ps, std::vector<double>& val,
                                   std::vector<std::exception_ptr>& fail) const {
  const size_t k = Ps.size();
  val.assign(k, 0.0);
  fail.assign(k, nullptr);
  const EvRows* ev = Pass();
  std::vector<EvAt> at(k);
  std::vector<char> ok(k, 0);
  for (size_t p = 0; p < k && ev; ++p) {
    try {
      // On internal coordinates the rows read the row-level parameters.
      Array<double> row_level = coords_ ? coords_->RowParameters(Ps[p]) : Array<double>();
      Array<double>& Q = coords_ ? row_level : Ps[p];
      ok[p] = rows_ ? PlainOnePassAt(model_, Q, hold_, *rows_, at[p])
              : IsAcceleratedModel(model_)
                  ? AcceleratedOnePassAt(model_, Q, Hold(), *scaled_, at[p])
                  : RegressionOnePassAt(model_, dist_, Q, *scaled_, at[p]);
    } catch (const Error&) {
      ok[p] = 0;  // evaluated alone below, where it fails as it would
    }
  }
  std::vector<EvPoint> pts;
  std::vector<size_t> which;
  for (size_t p = 0; p < k; ++p) {
    if (!ok[p]) continue;
    at[p].pt.b = at[p].b.data();
    pts.push_back(at[p].pt);
    which.push_back(p);
  }
  std::vector<double> sums(pts.size(), 0.0);
  if (!pts.empty()) ExtremeValueSums(*ev, pts.data(), pts.size(), sums.data());
  for (size_t q = 0; q < which.size(); ++q) {
    size_t p = which[q];
    double L = sums[q] + at[p].rest;
    if (std::isfinite(L)) {
      // What the evaluation alone gives (OnePassValue), and what it writes.
      val[p] = -L;
      evaluations.fetch_add(1, std::memory_order_relaxed);
    } else {
      ok[p] = 0;
    }
  }
  for (size_t p = 0; p < k; ++p) {
    if (ok[p]) continue;
    try {
      val[p] = (*this)(Ps[p]);
    } catch (...) {
      fail[p] = std::current_exception();
    }
  }
}

const FitCoordinates& LikelihoodObjective::UseInternalCoordinates(Array<double>& P) {
  static const FitCoordinates inactive;
  if (!scaled_ || coords_) return coords_ ? *coords_ : inactive;
  auto fc = std::make_shared<FitCoordinates>();
  if (hold_.IsDimmed()) hold_rows_ = hold_;
  auto rows = InternalRows(scaled_, model_, dist_, P, hold_, *fc, hold_rows_);
  if (!rows) return inactive;
  scaled_ = std::move(rows);
  coords_ = fc;  // phi = theta until the start is chosen
  // The caller's start or the data's own, whichever is better.
  Array<double> theta = P;
  fc->ToInternal(theta);
  auto value = [&](Array<double> x) {
    try {
      double f = (*this)(x);
      return std::isnan(f) ? static_cast<double>(INFINITY) : f;
    } catch (const Error&) {
      return static_cast<double>(INFINITY);
    }
  };
  // Candidates beside the caller's start: the data's own location, and
  // either location with the scale of the rows' spread about it.
  double best = INFINITY;
  bool evaluated = false;
  Array<double> data = theta;
  const bool data_differs = fc->DataStart(data);
  Array<double> chosen = theta;
  bool rescaled = false;
  auto consider = [&](const Array<double>& x, bool spread) {
    if (!evaluated) {
      best = value(theta);
      evaluated = true;
    }
    double v = value(x);
    if (v < best) {
      best = v;
      chosen = x;
      rescaled = spread;
    }
  };
  // Where a row weight is negative the likelihood is not concave and mostly
  // rises without bound: a start of larger likelihood may lie on that rise,
  // and the caller's (the local maximum of one-sided rows) is kept.
  const std::vector<double>& weights = scaled_->w;
  if (std::none_of(weights.begin(), weights.end(), [](double w) { return w < 0; })) {
    if (data_differs) consider(data, false);
    Array<double> spread = theta, data_spread = data;
    std::vector<Array<double>*> starts{&spread};
    if (data_differs) starts.push_back(&data_spread);
    const std::vector<char> changed = fc->SpreadStarts(*scaled_, starts);
    for (size_t t = 0; t < starts.size(); ++t)
      if (changed[t]) consider(*starts[t], true);
  }
  theta = chosen;
  // The location coefficients are measured in the scale of the start.
  if (rescaled) fc->sigma = fc->RowScale(theta);
  fc->SetOrigin(&theta);
  // phi at the start: the offset for the location coefficients.
  for (long i = 1; i <= fc->n; ++i) {
    size_t q = static_cast<size_t>(i - 1);
    P(i) = theta(i) / fc->s[q] + fc->off[q];
  }
  return *coords_;
}

bool LikelihoodObjective::RemeasureCoordinates(Array<double>& P, double factor) {
  return coords_ && coords_->Remeasure(P, factor);
}

long long LikelihoodEvaluations() {
  return evaluations.load(std::memory_order_relaxed);
}

double LikelihoodObjective::operator()(Array<double>& P) const {
  evaluations.fetch_add(1, std::memory_order_relaxed);
  std::shared_ptr<Host> host = AttachHost();
  if (coords_) {
    // The rows read the row-level parameters; an evaluation may write the
    // first, which the two share.
    Array<double> theta = coords_->RowParameters(P);
    double L = LogLikelihood(model_, theta, SA_, EA_, FA_, dist_, hold_rows_, rows_.get(),
                             scaled_.get(), *host);
    P(1) = coords_->FirstFromRow(theta(1));
    return -L;
  }
  double L =
      LogLikelihood(model_, P, SA_, EA_, FA_, dist_, hold_, rows_.get(), scaled_.get(), *host);
  return -L;
}

}  // namespace kovex
