// The end point of a fit on one-sided rows, judged on their binary form.
#include "lifedata_engine/one_sided_end.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/memory_scratch.h"
#include "foundation/text.h"
#include "lifedata_engine/binary_response.h"
#include "lifedata_engine/stress_relationship.h"

namespace kovex {

namespace {

// A step to the maximum shorter than this, in standard errors (the length
// in the curvature's metric at the maximum: the largest share of its
// standard error by which it moves any function of the parameters), leaves
// the end as it is.
constexpr double kStepInStandardErrors = 1E-3;

enum class Layout : uint8_t { Plain, Accelerated, Regression };

struct Model {
  Layout layout = Layout::Plain;
  int family = 0;  // 0 extreme value, 1 normal, 2 logistic
  bool log_time = false;
  bool shape = false;           // the scale parameter is the Weibull shape 1 / sigma
  std::string relationship_of;  // the accelerated-life name (its stress relationship)
};

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The families the check covers (every one with a free scale).
bool ModelOf(const std::string& dist, Model& m) {
  struct Family {
    const char* name;
    int family;
    bool log_time;
  };
  static const Family families[] = {{"Weibull", 0, true},   {"Smallest Extreme Value", 0, false},
                                    {"Normal", 1, false},   {"Lognormal", 1, true},
                                    {"Logistic", 2, false}, {"Loglogistic", 2, true}};
  for (const Family& f : families) {
    const std::string name = f.name;
    Layout layout;
    if (dist == name) {
      layout = Layout::Plain;
    } else if (StartsWith(dist, (name + "|").c_str())) {
      layout = Layout::Accelerated;
    } else if (dist == "LDR" + name) {
      layout = Layout::Regression;
    } else {
      continue;
    }
    m.layout = layout;
    m.family = f.family;
    m.log_time = f.log_time;
    m.shape = name == "Weibull";
    m.relationship_of = dist;
    return true;
  }
  return false;
}

// The one-sided rows with their design columns (the constant of a plain or
// accelerated-life model included), equal rows merged.
struct Rows {
  std::vector<int8_t> side;
  std::vector<double> y, w;
  std::vector<std::vector<double>> x;  // per design column
};

bool Covers(const Array<double>& a, long lo, long hi) {
  return a.IsDimmed() && a.LBound(1) <= lo && a.UBound(1) >= hi;
}

// False where a row is not one-sided or cannot be read.
bool ReadRows(const Model& m, const Array<double>& SA, const Array<double>& EA,
              const Array<double>& FA, Rows& r, bool merge = true) {
  if (!SA.IsDimmed() || SA.Rank() != 1 || !EA.IsDimmed() || EA.Rank() != 1 || !FA.IsDimmed())
    return false;
  const long lo = SA.LBound(1), hi = SA.UBound(1);
  if (hi < lo || !Covers(EA, lo, hi) || !Covers(FA, lo, hi)) return false;
  long columns = 1;
  const bool matrix = FA.Rank() == 2;
  if (m.layout == Layout::Plain && matrix) return false;
  if (m.layout == Layout::Regression) {
    if (!matrix || FA.LBound(2) != 1 || FA.UBound(2) < 2) return false;
    columns = FA.UBound(2) - 1;
  } else if (m.layout == Layout::Accelerated) {
    if (matrix && (FA.LBound(2) > 1 || FA.UBound(2) < 2)) return false;
    columns = 2;
  }
  const StressRelationship rel = m.layout == Layout::Accelerated
                                     ? StressRelationshipOfModel(m.relationship_of)
                                     : StressRelationship{};
  const size_t rows = static_cast<size_t>(hi - lo + 1);
  GuardScratch(rows, (static_cast<size_t>(columns) + 3) * sizeof(double));
  r.x.assign(static_cast<size_t>(columns), {});
  r.side.reserve(rows);
  r.y.reserve(rows);
  r.w.reserve(rows);
  for (std::vector<double>& c : r.x)
    c.reserve(rows);
  std::vector<double> xi(static_cast<size_t>(columns));
  for (long i = lo; i <= hi; ++i) {
    const double w = m.layout == Layout::Plain || (m.layout == Layout::Accelerated && !matrix)
                         ? (m.layout == Layout::Plain ? FA(i) : 1.0)
                         : FA(i, 1);
    if (!std::isfinite(w) || w < 0) return false;
    if (w == 0) continue;
    const double s = SA(i), e = EA(i);
    int8_t side;
    double t;
    if (s == e) return false;  // an exact failure fixes the scale by itself
    if (e == MissingValue) {
      if (s == MissingValue) return false;
      side = -1;
      t = s;
      if (m.log_time && s == 0) continue;  // running at 0: no term
    } else if (s == MissingValue || (m.log_time && s == 0)) {
      side = 1;
      t = e;
    } else {
      return false;  // an interval
    }
    double y = t;
    if (m.log_time) {
      if (!(t > 0)) return false;
      y = std::log(t);
    }
    if (!std::isfinite(y)) return false;
    if (m.layout == Layout::Regression) {
      for (long j = 2; j <= FA.UBound(2); ++j)
        xi[static_cast<size_t>(j - 2)] = FA(i, j);
    } else {
      xi[0] = 1;
      if (m.layout == Layout::Accelerated) {
        const double stress = matrix ? FA(i, 2) : FA(i);
        try {
          xi[1] = TransformStress(rel, stress);
        } catch (const Error& err) {
          if (err.number() == err::kOutOfMemory) throw;
          return false;
        }
      }
    }
    for (double v : xi)
      if (!std::isfinite(v)) return false;
    r.side.push_back(side);
    r.y.push_back(y);
    r.w.push_back(w);
    for (size_t j = 0; j < xi.size(); ++j)
      r.x[j].push_back(xi[j]);
  }
  if (r.side.empty()) return false;
  if (!merge) return true;
  // Runs of equal rows (side, time and design) merged into one of their
  // total weight: one row per unit, units of one inspection side by side,
  // gives a few rows (no sort: rows at times of their own stay as they are).
  // The rows kept move up in place.
  auto same = [&](size_t a, size_t b) {
    if (r.side[a] != r.side[b] || r.y[a] != r.y[b]) return false;
    for (const std::vector<double>& c : r.x)
      if (c[a] != c[b]) return false;
    return true;
  };
  size_t kept = 0;
  for (size_t i = 0; i < r.side.size(); ++i) {
    if (kept > 0 && same(kept - 1, i)) {
      r.w[kept - 1] += r.w[i];
      continue;
    }
    r.side[kept] = r.side[i];
    r.y[kept] = r.y[i];
    r.w[kept] = r.w[i];
    for (std::vector<double>& c : r.x)
      c[kept] = c[i];
    ++kept;
  }
  r.side.resize(kept);
  r.y.resize(kept);
  r.w.resize(kept);
  for (std::vector<double>& c : r.x)
    c.resize(kept);
  return true;
}

// The binary form's columns: the time and every design column centred
// (where a constant column takes the centre) and in units of their spread,
// the constant column 1. z = A Y + sum C_j X_j with Y = (y - y0) / uy,
// X_j = (x_j - m_j) / u_j, X_k = x_k / v.
struct Columns {
  long constant = -1;  // the design column that is constant (-1: none)
  double v = 1, y0 = 0, uy = 1;
  std::vector<double> m, u;
};

// (The rows' columns become the binary form's, rewritten in place.)
bool FormColumns(Rows&& r, BinaryRows& b, Columns& c) {
  const size_t n = r.side.size(), p = r.x.size();
  for (size_t j = 0; j < p && c.constant < 0; ++j) {
    const double v = r.x[j][0];
    if (v != 0 && std::all_of(r.x[j].begin(), r.x[j].end(), [&](double x) { return x == v; })) {
      c.constant = static_cast<long>(j);
      c.v = v;
    }
  }
  const double count = static_cast<double>(n);
  auto centre_and_unit = [&](const std::vector<double>& col, double& centre, double& unit) {
    centre = 0;
    if (c.constant >= 0) {
      for (double v : col)
        centre += v / count;
    }
    double ss = 0;
    for (double v : col)
      ss += (v - centre) * (v - centre);
    unit = std::sqrt(ss / count);
    return unit > 0 && std::isfinite(unit) && std::isfinite(centre);
  };
  if (!centre_and_unit(r.y, c.y0, c.uy)) return false;
  c.m.assign(p, 0.0);
  c.u.assign(p, 1.0);
  for (size_t j = 0; j < p; ++j)
    if (static_cast<long>(j) != c.constant && !centre_and_unit(r.x[j], c.m[j], c.u[j]))
      return false;
  for (double& y : r.y)
    y = (y - c.y0) / c.uy;
  for (size_t j = 0; j < p; ++j) {
    if (static_cast<long>(j) == c.constant) {
      std::fill(r.x[j].begin(), r.x[j].end(), 1.0);
      continue;
    }
    for (double& x : r.x[j])
      x = (x - c.m[j]) / c.u[j];
  }
  b.X.clear();
  b.X.reserve(p + 1);
  b.X.push_back(std::move(r.y));
  for (std::vector<double>& col : r.x)
    b.X.push_back(std::move(col));
  b.w = std::move(r.w);
  b.side = std::move(r.side);
  return true;
}

// The number of parameters of the model with p design columns.
long Parameters(const Model& m, size_t p) {
  return m.layout == Layout::Plain ? 2 : static_cast<long>(p) + 1;
}

// Whether a parameter is held (the regression names ignore `hold`).
bool AnyHeld(const Model& m, const Array<double>& hold, long n) {
  if (m.layout == Layout::Regression || !hold.IsDimmed() || hold.Rank() != 1) return false;
  for (long k = std::max(1L, hold.LBound(1)); k <= std::min(n, hold.UBound(1)); ++k)
    if (hold(k) != MissingValue) return true;
  return false;
}

// The scale sigma and the location coefficients of the caller's P (false
// where the scale is not positive and finite or a coefficient not finite).
bool FromCaller(const Model& m, const Array<double>& P, size_t p, double& sigma,
                std::vector<double>& beta) {
  beta.assign(p, 0.0);
  double scale;
  if (m.layout == Layout::Plain) {
    scale = std::fabs(P(2));
    beta[0] = m.shape ? std::log(std::fabs(P(1))) : P(1);
  } else {
    scale = std::fabs(P(1));
    for (size_t j = 0; j < p; ++j)
      beta[j] = P(static_cast<long>(j) + 2);
  }
  sigma = m.shape ? 1 / scale : scale;
  for (double v : beta)
    if (!std::isfinite(v)) return false;
  return sigma > 0 && std::isfinite(sigma);
}

std::vector<double> ToBinary(const Columns& c, double sigma, const std::vector<double>& beta) {
  const size_t p = beta.size();
  const double a = 1 / sigma;
  std::vector<double> g(p + 1);
  g[0] = a * c.uy;
  double location = 0;  // the location at the centre of the columns
  for (size_t j = 0; j < p; ++j) {
    if (static_cast<long>(j) == c.constant) {
      location += beta[j] * c.v;
    } else {
      g[j + 1] = -beta[j] * a * c.u[j];
      location += beta[j] * c.m[j];
    }
  }
  if (c.constant >= 0) g[static_cast<size_t>(c.constant) + 1] = (c.y0 - location) * a;
  return g;
}

// The caller's parameters of the binary coefficients g (false where they
// cannot be formed). A plain Weibull whose scale exp(ln eta) a double cannot
// hold writes its shape and ln eta to `beyond`, where given.
bool ToCaller(const Model& m, const Columns& c, const std::vector<double>& g, Array<double>& P,
              WeibullBeyondDouble* beyond = nullptr) {
  const size_t p = g.size() - 1;
  const double a = g[0] / c.uy;
  if (!(a > 0) || !std::isfinite(a)) return false;
  const double sigma = 1 / a;
  std::vector<double> beta(p, 0.0);
  double location = 0;
  for (size_t j = 0; j < p; ++j) {
    if (static_cast<long>(j) == c.constant) continue;
    beta[j] = -g[j + 1] * sigma / c.u[j];
    location += beta[j] * c.m[j];
  }
  if (c.constant >= 0) {
    const size_t k = static_cast<size_t>(c.constant);
    beta[k] = (c.y0 - g[k + 1] * sigma - location) / c.v;
  }
  Array<double> Q = P;
  if (m.layout == Layout::Plain) {
    Q(1) = m.shape ? std::exp(beta[0]) : beta[0];
    Q(2) = m.shape ? a : sigma;
    if (beyond && m.shape && std::isfinite(beta[0]) && !std::isfinite(Q(1))) {
      beyond->shape = a;
      beyond->log_scale = beta[0];
    }
  } else {
    Q(1) = m.shape ? a : sigma;
    for (size_t j = 0; j < p; ++j)
      Q(static_cast<long>(j) + 2) = beta[j];
  }
  for (long i = 1; i <= Q.UBound(1); ++i)
    if (!std::isfinite(Q(i))) return false;
  if (m.layout == Layout::Plain && m.shape && !(Q(1) > 0)) return false;
  P = Q;
  return true;
}

// The derivatives of the binary coefficients g (at the caller's P) by the
// caller's parameters (a plain Weibull's by ln eta), one row per coefficient,
// by index 1 .. n. Every
// coefficient is proportional to a = 1 / sigma; the time's alone depends on
// nothing else, a design column's on its own coefficient (and the constant's
// on every one, through the centre).
std::vector<std::vector<double>> Jacobian(const Model& m, const Columns& c,
                                          const std::vector<double>& g, const Array<double>& P) {
  const size_t p = g.size() - 1;
  const long n = P.UBound(1);
  std::vector<std::vector<double>> J(p + 1, std::vector<double>(static_cast<size_t>(n) + 1, 0.0));
  const double a = g[0] / c.uy;
  const size_t scale = m.layout == Layout::Plain ? 2 : 1;
  // d a / d(the scale parameter): the shape is a itself, a scale 1 / a.
  const double da = m.shape ? 1 : -a * a;
  for (size_t r = 0; r <= p; ++r)
    J[r][scale] = g[r] / a * da;
  // d beta_j / d(its parameter); the plain Weibull's beta is ln eta, and its
  // row is by ln eta (the caller carries it to eta: log_scale_of).
  auto parameter = [&](size_t j) { return m.layout == Layout::Plain ? size_t{1} : j + 2; };
  for (size_t j = 0; j < p; ++j) {
    if (static_cast<long>(j) == c.constant) {
      J[j + 1][parameter(j)] = -c.v * a;
      continue;
    }
    J[j + 1][parameter(j)] = -a * c.u[j];
    if (c.constant >= 0) J[static_cast<size_t>(c.constant) + 1][parameter(j)] = -c.m[j] * a;
  }
  return J;
}

// The plain Weibull's scale eta of P, whose jacobian is on ln eta (0 for
// every other model).
double LogScaleOf(const Model& m, const Array<double>& P) {
  return m.layout == Layout::Plain && m.shape ? P(1) : 0;
}

// The length of the step d in the metric of the information H (lower
// triangle).
double Length(const std::vector<double>& d, const std::vector<double>& H) {
  const size_t p = d.size();
  double q = 0;
  for (size_t j = 0; j < p; ++j)
    for (size_t k = 0; k < p; ++k)
      q += d[j] * H[j >= k ? j * p + k : k * p + j] * d[k];
  return std::sqrt(std::max(0.0, q));
}

}  // namespace

namespace {

// The rows of a one-sided fit on their binary form.
struct OneSidedRows {
  Model m;
  BinaryRows b;
  Columns c;
  size_t p = 0;  // the design columns
  long n = 0;    // the model's parameters
  bool Read(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
            const Array<double>& FA, const Array<double>& hold) {
    Rows r;
    if (!ModelOf(dist, m) || !ReadRows(m, SA, EA, FA, r)) return false;
    p = r.x.size();
    if (!FormColumns(std::move(r), b, c)) return false;
    n = Parameters(m, p);
    return !AnyHeld(m, hold, n);
  }
  // The maximum g, from `start` where it is given (a few steps from near
  // it), else (or where that fails) from 0: Moved where it lies at a finite
  // scale above the plateau by more than the rounding of the sum,
  // WithinRounding where by less, NoEstimate where it lies at the plateau or
  // beyond it, NotOneSided where no maximum is found.
  // (`found` receives its log-likelihood and information; `from_start`
  // whether it was reached from `start`.)
  OneSidedEnd Maximum(const std::vector<double>* start, std::vector<double>& g,
                      BinaryMaximumAt& found, bool& from_start) {
    const StandardFamily family{m.family};
    g = start ? *start : std::vector<double>(p + 1, 0.0);
    from_start = start != nullptr;
    if (!BinaryResponseMaximum(b, family, g, false, &found)) {
      if (!start) return OneSidedEnd::NotOneSided;
      from_start = false;
      g.assign(p + 1, 0.0);
      if (!BinaryResponseMaximum(b, family, g, false, &found)) return OneSidedEnd::NotOneSided;
    }
    if (!std::isfinite(found.value)) return OneSidedEnd::NotOneSided;
    if (!(g[0] > 0)) return OneSidedEnd::NoEstimate;
    // Where the rows' maximum beats their plateau by far more than any
    // rounding of the two totals (each within n units in the last place of
    // its size), their difference decides: ordinary rows take no more. With
    // the constant alone the plateau is in closed form, every F the pooled
    // fraction.
    const double size = std::fabs(found.value);
    const double totals = 2 * static_cast<double>(b.side.size()) * DBL_EPSILON * size;
    if (p == 1 && c.constant == 0) {
      double failed = 0, running = 0;
      for (size_t i = 0; i < b.side.size(); ++i)
        (b.side[i] > 0 ? failed : running) += b.w[i];
      const double total = failed + running;
      const double plateau = (failed > 0 ? failed * std::log(failed / total) : 0) +
                             (running > 0 ? running * std::log(running / total) : 0);
      if (found.value - plateau > BinarySumRounding(size) + totals) return OneSidedEnd::Moved;
    }
    // The plateau: the maximum of the rows without their time, from the
    // maximum's own coefficients of the other columns. The time's column is
    // set aside (and put back) rather than the rows copied.
    std::vector<double> h(g.begin() + 1, g.end());
    {
      struct SetAside {
        BinaryRows& rows;
        std::vector<double> time;
        explicit SetAside(BinaryRows& r) : rows(r), time(std::move(r.X.front())) {
          rows.X.erase(rows.X.begin());
        }
        ~SetAside() { rows.X.insert(rows.X.begin(), std::move(time)); }
      } flat(b);
      BinaryMaximumAt flat_top;
      if (!BinaryResponseMaximum(b, family, h, false, &flat_top)) {
        h.assign(p, 0.0);
        if (!BinaryResponseMaximum(b, family, h, false, &flat_top)) return OneSidedEnd::NotOneSided;
      }
      if (!std::isfinite(flat_top.value)) return OneSidedEnd::NotOneSided;
      if (found.value - flat_top.value > BinarySumRounding(size) + totals)
        return OneSidedEnd::Moved;
    }
    // Near the plateau: the gain formed row by row, against the rounding of
    // the log-likelihood's sum (BinarySumRounding).
    double terms = 0;
    const double gain = BinaryGain(b, family, g, h, terms);
    if (!std::isfinite(gain)) return OneSidedEnd::NotOneSided;
    if (!(gain > 0)) return OneSidedEnd::NoEstimate;
    if (!(gain > BinarySumRounding(terms))) return OneSidedEnd::WithinRounding;
    return OneSidedEnd::Moved;
  }
  // The information at the maximum g, P the caller's parameters there.
  void InformationAt(const std::vector<double>& g, const Array<double>& P,
                     OneSidedMaximum& at) const {
    std::vector<double> grad;
    BinaryDerivatives(b, StandardFamily{m.family}, g, grad, at.information);
    at.jacobian = Jacobian(m, c, g, P);
  }
};

}  // namespace

namespace {

// The rows a judgement read, told apart by their names, bounds and the bits
// of every value (two independent 64-bit mixes of them).
struct RowsKey {
  std::string dist;
  std::vector<long> bounds;
  uint64_t h1 = 0xcbf29ce484222325ULL, h2 = 0x84222325cbf29ce4ULL;
  bool operator==(const RowsKey&) const = default;
};

// The key's names and bounds; the values are mixed in by Mix.
RowsKey Outline(const std::string& dist, std::initializer_list<const Array<double>*> arrays) {
  RowsKey k;
  k.dist = dist;
  for (const Array<double>* a : arrays) {
    if (!a->IsDimmed()) {
      k.bounds.push_back(-1);
      continue;
    }
    k.bounds.push_back(a->Rank());
    for (int d = 1; d <= a->Rank(); ++d) {
      k.bounds.push_back(a->LBound(d));
      k.bounds.push_back(a->UBound(d));
    }
  }
  return k;
}

void Mix(RowsKey& k, std::initializer_list<const Array<double>*> arrays) {
  for (const Array<double>* a : arrays) {
    if (!a->IsDimmed()) continue;
    const double* v = a->data();
    for (long i = 0; i < a->size(); ++i) {
      uint64_t b;
      std::memcpy(&b, v + i, sizeof b);
      k.h1 = (k.h1 ^ b) * 0x100000001b3ULL;
      k.h2 = std::rotl((k.h2 ^ b) * 0x9e3779b97f4a7c15ULL, 29) + 0xbf58476d1ce4e5b9ULL;
    }
  }
}

// The last rows judged on this thread and what their maximum was, so that a
// fit started at that maximum (ParaAnalysis, a retry) is judged at its end
// without a second search: no rows are kept, only their columns' centres
// and units, the maximum and its information.
struct Judged {
  RowsKey key;
  Model m;
  Columns c;
  size_t p = 0;
  long n = 0;
  OneSidedEnd end = OneSidedEnd::NotOneSided;
  std::vector<double> g;
  BinaryMaximumAt found;
};
thread_local std::unique_ptr<Judged> last_judged;

// The last judgement's, where it was of these rows.
const Judged* JudgedBefore(const std::string& dist, const Array<double>& SA,
                           const Array<double>& EA, const Array<double>& FA,
                           const Array<double>& hold, RowsKey& key, bool& mixed) {
  key = Outline(dist, {&SA, &EA, &FA, &hold});
  mixed = false;
  if (!last_judged || last_judged->key.dist != key.dist || last_judged->key.bounds != key.bounds)
    return nullptr;
  Mix(key, {&SA, &EA, &FA, &hold});
  mixed = true;
  return last_judged->key == key ? last_judged.get() : nullptr;
}

}  // namespace

OneSidedEnd JudgeOneSidedEnd(const std::string& dist, const Array<double>& SA,
                             const Array<double>& EA, const Array<double>& FA,
                             const Array<double>& hold, Array<double>& P, bool always_move,
                             OneSidedMaximum* at) {
  OneSidedRows rows;
  RowsKey key;
  bool mixed = false;
  const Judged* known = JudgedBefore(dist, SA, EA, FA, hold, key, mixed);
  if (known) {
    rows.m = known->m;
    rows.c = known->c;
    rows.p = known->p;
    rows.n = known->n;
  } else if (!rows.Read(dist, SA, EA, FA, hold)) {
    return OneSidedEnd::NotOneSided;
  }
  if (!P.IsDimmed() || P.Rank() != 1 || P.LBound(1) != 1 || P.UBound(1) != rows.n)
    return OneSidedEnd::NotOneSided;
  double sigma = 0;
  std::vector<double> beta, start, g;
  const bool have_start = FromCaller(rows.m, P, rows.p, sigma, beta);
  if (have_start) start = ToBinary(rows.c, sigma, beta);
  BinaryMaximumAt found;
  bool from_start = false;
  OneSidedEnd end;
  if (known) {
    // The maximum of these rows, found before: P is measured from it.
    end = known->end;
    g = known->g;
    found = known->found;
    from_start = have_start;
  } else {
    end = rows.Maximum(have_start ? &start : nullptr, g, found, from_start);
    if (end == OneSidedEnd::Moved || end == OneSidedEnd::NoEstimate ||
        end == OneSidedEnd::WithinRounding) {
      if (!mixed) Mix(key, {&SA, &EA, &FA, &hold});
      last_judged =
          std::make_unique<Judged>(Judged{key, rows.m, rows.c, rows.p, rows.n, end, g, found});
    }
  }
  if (end != OneSidedEnd::Moved) return end;
  // A maximum whose point the caller's parameters cannot hold.
  WeibullBeyondDouble beyond;
  auto unheld = [&] {
    if (!(beyond.shape > 0)) return OneSidedEnd::NotOneSided;
    if (at) at->beyond = beyond;
    return OneSidedEnd::ScaleBeyondDouble;
  };
  if (from_start && !always_move) {
    std::vector<double> d(rows.p + 1);
    for (size_t j = 0; j <= rows.p; ++j)
      d[j] = start[j] - g[j];
    if (Length(d, found.information) <= kStepInStandardErrors) {
      // The maximum to within the tolerance: the fit is the maximum itself,
      // point and information (that of the last Newton step to it, formed
      // already, is the maximum's to within the step's stopping rule). The
      // point within the tolerance is no estimate of its own: along a ridge
      // curved in the caller's parameters it can lie 40 % from the maximum
      // in a shape, and a table formed there with the maximum's covariance
      // puts bounds of [0, 1] on a survival the rows fix well.
      Array<double> Q = P;
      if (!ToCaller(rows.m, rows.c, g, Q, &beyond)) return unheld();
      if (at) {
        at->information = found.information;
        at->jacobian = Jacobian(rows.m, rows.c, g, Q);
        at->log_scale_of = LogScaleOf(rows.m, Q);
      }
      P = Q;
      return OneSidedEnd::AtMaximum;
    }
  }
  if (!ToCaller(rows.m, rows.c, g, P, &beyond)) return unheld();
  if (at) {
    // The information at the maximum itself, formed on the rows.
    if (known && !rows.Read(dist, SA, EA, FA, hold)) return OneSidedEnd::NotOneSided;
    rows.InformationAt(g, P, *at);
    at->log_scale_of = LogScaleOf(rows.m, P);
  }
  return OneSidedEnd::Moved;
}

bool OneSidedRowsHaveNoEstimate(const std::string& dist, const Array<double>& SA,
                                const Array<double>& EA, const Array<double>& FA,
                                const Array<double>& hold) {
  // A plain fit whose failed units were found at times later on average
  // than the running ones by more than 1E-6 of the times' spread (OneSidedMeans)
  // has its maximum above the plateau by far more than the sum's rounding
  // (the gain grows with the square of that share): one pass decides it.
  Model m;
  if (!ModelOf(dist, m)) return false;
  if (m.layout == Layout::Plain) {
    Rows r;
    if (!ReadRows(m, SA, EA, FA, r, false)) return false;
    // (The times less the first: means near ln t = 6.9 round far above the
    // difference of inspections 1e-9 apart.)
    const double origin = r.y.front();
    OneSidedMeans means;
    for (size_t i = 0; i < r.side.size(); ++i)
      means.Add(r.side[i] > 0, r.w[i], r.y[i] - origin);
    double variance = 0;
    for (size_t i = 0; i < r.side.size(); ++i)
      variance += means.SpreadTerm(r.w[i], r.y[i] - origin);
    if (means.wl > 0 && means.wr > 0 && means.ClearlyApart(variance)) return false;
  }
  OneSidedRows rows;
  std::vector<double> g;
  BinaryMaximumAt found;
  bool from_start = false;
  if (!rows.Read(dist, SA, EA, FA, hold)) return false;
  const OneSidedEnd end = rows.Maximum(nullptr, g, found, from_start);
  return end == OneSidedEnd::NoEstimate || end == OneSidedEnd::WithinRounding;
}

static std::string ScaleBeyondDoubleHint(const WeibullBeyondDouble& at) {
  // Four significant digits: the values as the rows fix them.
  auto shown = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return NumToText(std::strtod(text, nullptr));
  };
  return "these rows have a maximum-likelihood estimate, but its Weibull scale lies beyond the "
         "largest double: the maximum is at shape " +
         shown(at.shape) + " with ln of the scale " + shown(at.log_scale) +
         ", and a double holds a scale up to e^709.78, so no fit can report it. Each unit is "
         "known only to have failed before or to run beyond its inspection, and the failed "
         "fractions call for a shape near 0 with a scale far beyond the inspections; a model "
         "whose location is ln of the scale (Lognormal, Loglogistic) holds such a point";
}

const char* OneSidedRefusalHint(OneSidedEnd end) {
  if (end == OneSidedEnd::WithinRounding)
    return "these rows have no maximum-likelihood estimate that a fit can tell apart: each unit "
           "is known only to have failed before or to run beyond its inspection, and the "
           "likelihood's highest point at a finite scale beats the plateau of an infinite scale "
           "(every row set's failed fraction its pooled one) by no more than the rounding of the "
           "log-likelihood's sum, so no point can be told from that plateau";
  return "these rows have no maximum-likelihood estimate: each unit is known only to have "
         "failed before or to run beyond its inspection, and the likelihood is highest at an "
         "infinite scale, where every row set's failed fraction is its pooled one (no fit beats "
         "that plateau)";
}

std::string OneSidedRefusalHint(OneSidedEnd end, const OneSidedMaximum& at) {
  return end == OneSidedEnd::ScaleBeyondDouble ? ScaleBeyondDoubleHint(at.beyond)
                                               : OneSidedRefusalHint(end);
}

Array<double> OneSidedMaximum::Information(const std::vector<std::vector<double>>& rows) const {
  const size_t p = rows.size(), n = p > 0 ? rows[0].size() - 1 : 0;
  Array<double> FM(1, static_cast<long>(n), 1, static_cast<long>(n));
  for (size_t i = 1; i <= n; ++i)
    for (size_t l = 1; l <= n; ++l) {
      double v = 0;
      for (size_t r = 0; r < p; ++r)
        for (size_t q = 0; q < p; ++q)
          v += rows[r][i] * information[r >= q ? r * p + q : q * p + r] * rows[q][l];
      FM(static_cast<long>(i), static_cast<long>(l)) = v;
    }
  return FM;
}

}  // namespace kovex
