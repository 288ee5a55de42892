// Preparation of the rows of the accelerated-life and regression blocks.
#include "lifedata_engine/likelihood_scaled.h"

#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "lifedata_engine/stress_relationship.h"

namespace kovex {

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

bool Covers(const Array<double>& a, long i) {
  return a.Rank() == 1 && a.LBound(1) <= i && i <= a.UBound(1);
}

// The error a statement raises, 0 when it succeeds.
template <class F>
int ErrorOfStep(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

// The width of interval row i on the time scale (the vector is formed at the
// first interval row).
void SetWidth(ScaledRows& r, size_t i, double w) {
  if (r.width.empty()) r.width.assign(r.kind.size(), 0.0);
  r.width[i] = w;
}

// Classifies row i (s, e its start and end) and puts its ends on the time
// scale; returns the error of the row's data (0 when none).
int ScaleRow(ScaledRows& r, size_t i, double s, double e) {
  // On the log scale a start of 0 is open (RowKindOf); an open end
  // (MissingValue) is never used.
  const uint8_t k = RowKindOf(s, e, r.log_time);
  double ys = s, ye = e;
  if (r.log_time) {
    int err = 0;
    if (k == kRowExact || k == kRowRight || k == kRowInterval)
      err = ErrorOfStep([&] { ys = Log(s); });
    if (err == 0 && (k == kRowLeft || k == kRowInterval)) err = ErrorOfStep([&] { ye = Log(e); });
    if (k == kRowExact) ye = ys;
    r.kind[i] = k;
    r.ys[i] = ys;
    r.ye[i] = ye;
    if (err == 0 && k == kRowInterval) SetWidth(r, i, std::log1p((e - s) / s));
    return err;
  }
  r.kind[i] = k;
  r.ys[i] = ys;
  r.ye[i] = ye;
  if (k == kRowInterval) SetWidth(r, i, e - s);
  return 0;
}

void Size(ScaledRows& r, long n) {
  size_t k = static_cast<size_t>(n);
  r.kind.resize(k);
  r.ys.resize(k);
  r.ye.resize(k);
  r.error.resize(k);
}

}  // namespace

bool LogTimeModel(const std::string& dist) {
  for (const char* name : {"Weibull|", "Exponential|", "Lognormal|", "Loglogistic|"})
    if (StartsWith(dist, name)) return true;
  return dist == "LDRWeibull" || dist == "LDRExponential" || dist == "LDRLognormal" ||
         dist == "LDRLoglogistic";
}

namespace {

// Whether the model's rows are summed in one pass, and its family there.
bool PassModel(const std::string& dist, PassFamily& family) {
  for (const char* name : {"Weibull|", "Exponential|", "Smallest Extreme Value|"})
    if (StartsWith(dist, name)) {
      family = PassFamily::ExtremeValue;
      return true;
    }
  for (const char* name : {"Normal|", "Lognormal|"})
    if (StartsWith(dist, name)) {
      family = PassFamily::Normal;
      return true;
    }
  for (const char* name : {"Logistic|", "Loglogistic|"})
    if (StartsWith(dist, name)) {
      family = PassFamily::Logistic;
      return true;
    }
  if (dist == "LDRLogistic" || dist == "LDRLoglogistic") {
    family = PassFamily::Logistic;
    return true;
  }
  if (dist == "LDRWeibull" || dist == "LDRExponential" || dist == "LDRSmallest Extreme Value") {
    family = PassFamily::ExtremeValue;
    return true;
  }
  if (dist == "LDRNormal" || dist == "LDRLognormal") {
    family = PassFamily::Normal;
    return true;
  }
  return false;
}

}  // namespace

void LayOutPass(ScaledRows& r, bool regression, PassFamily family) {
  r.ev = nullptr;
  if (r.all_error || r.valid != r.total || r.valid < kOnePassMinRows) return;
  for (int e : r.error)
    if (e) return;
  auto ev = std::make_shared<EvRows>();
  ev->family = family;
  const size_t n = static_cast<size_t>(r.valid);
  const size_t nc = regression && r.m >= 2 ? static_cast<size_t>(r.m - 1) : 0;
  ev->nc = regression ? nc : 1;
  // The entries' rows in their order (for the normal families the exact
  // failures first, then the units still running).
  const bool split = family == PassFamily::Normal;
  auto weight = [&](size_t k) { return r.w.empty() ? 1.0 : r.w[k]; };
  std::vector<size_t> order, running;
  ReserveLarge(order, n);
  for (size_t k = 0; k < n; ++k) {
    uint8_t kind = r.kind[k];
    if (kind == kRowNoTerm) continue;
    if (kind != kRowExact && kind != kRowRight)
      ev->rest.push_back(k);
    else
      (split && kind == kRowRight ? running : order).push_back(k);
  }
  order = PlaceEntries(
      *ev, std::move(order), running, [&](size_t k) { return r.ys[k]; }, weight,
      [&](size_t k) { return r.kind[k] == kRowExact; });
  const size_t entries = order.size();
  if (regression) {
    // Column by column: covariate j of entry i at x[j * entries + i].
    ev->x.resize(entries * nc);
    for (size_t j = 0; j < nc; ++j)
      for (size_t i = 0; i < entries; ++i)
        ev->x[j * entries + i] = r.cov[order[i] * nc + j];
  } else {
    ReserveLarge(ev->x, entries);
    for (size_t k : order)
      ev->x.push_back(r.x[k]);
  }
  ev->threads = PassThreads(ev->Size());
  r.ev = std::move(ev);
}

namespace {

// The rows' model scale and count; an undimmed SA fails at the first row.
std::shared_ptr<ScaledRows> NewRows(const Array<double>& SA, const std::string& dist) {
  auto r = std::make_shared<ScaledRows>();
  r->log_time = LogTimeModel(dist);
  if (!SA.IsDimmed()) {
    r->total = 1;
    r->all_error = err::kSubscript;
    return r;
  }
  r->total = SA.UBound(1);
  return r;
}

}  // namespace

std::shared_ptr<const ScaledRows> PrepareAcceleratedRows(const Array<double>& SA,
                                                         const Array<double>& EA,
                                                         const Array<double>& FA,
                                                         const std::string& dist) {
  auto r = NewRows(SA, dist);
  if (r->all_error) return r;
  // FA is the stress column, or the matrix of (weight, stress) rows.
  const bool weighted = FA.Rank() == 2;
  if (weighted && !(FA.LBound(2) <= 1 && FA.UBound(2) >= 2)) {
    r->all_error = err::kSubscript;
    return r;
  }
  auto covers_fa = [&](long i) {
    return weighted ? FA.LBound(1) <= i && i <= FA.UBound(1) : Covers(FA, i);
  };
  long n = 0;
  while (n < r->total && Covers(SA, n + 1) && Covers(EA, n + 1) && covers_fa(n + 1))
    ++n;
  r->valid = n;
  Size(*r, n);
  r->x.resize(static_cast<size_t>(n));
  if (weighted) r->w.resize(static_cast<size_t>(n));
  StressRelationship rel = StressRelationshipOfModel(dist);
  for (long i = 1; i <= n; ++i) {
    size_t k = static_cast<size_t>(i - 1);
    double x = 0;
    int err = ErrorOfStep([&] { x = TransformStress(rel, weighted ? FA(i, 2) : FA(i)); });
    r->x[k] = x;
    int terr = ScaleRow(*r, k, SA(i), EA(i));
    r->error[k] = err ? err : terr;
    // A row of weight 0 adds nothing, but its term is formed as any other.
    if (weighted) r->w[k] = FA(i, 1);
  }
  PassFamily family;
  if (PassModel(dist, family)) LayOutPass(*r, false, family);
  return r;
}

std::shared_ptr<const ScaledRows> PrepareRegressionRows(const Array<double>& SA,
                                                        const Array<double>& EA,
                                                        const Array<double>& FA,
                                                        const std::string& dist, bool with_pass) {
  auto r = NewRows(SA, dist);
  if (r->all_error) return r;
  if (FA.Rank() != 2) {
    // A one-dimensional FA has no columns to read.
    r->all_error = err::kSubscript;
    return r;
  }
  long m = FA.UBound(2);
  r->m = m;
  // Column 1 (the weight) and columns 2 to m must exist.
  bool columns = FA.LBound(2) <= 1 && m >= 1;
  long n = 0;
  if (columns) {
    while (n < r->total && Covers(SA, n + 1) && Covers(EA, n + 1) && FA.LBound(1) <= n + 1 &&
           n + 1 <= FA.UBound(1))
      ++n;
  }
  r->valid = n;
  Size(*r, n);
  long ncov = m >= 2 ? m - 1 : 0;
  r->w.resize(static_cast<size_t>(n));
  r->cov.resize(static_cast<size_t>(n) * static_cast<size_t>(ncov));
  for (long i = 1; i <= n; ++i) {
    size_t k = static_cast<size_t>(i - 1);
    r->w[k] = FA(i, 1);
    for (long j = 2; j <= m; ++j)
      r->cov[k * static_cast<size_t>(ncov) + static_cast<size_t>(j - 2)] = FA(i, j);
    r->error[k] = ScaleRow(*r, k, SA(i), EA(i));
  }
  PassFamily family;
  if (with_pass && PassModel(dist, family)) LayOutPass(*r, true, family);
  return r;
}

}  // namespace kovex
