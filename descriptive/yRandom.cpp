#include "descriptive/yRandom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "descriptive/shape_quantiles.h"
#include "foundation/arith.h"
#include "foundation/fault_hint.h"
#include "foundation/option_text.h"
#include "foundation/random.h"
#include "foundation/statistics.h"
#include "foundation/text.h"

namespace kovex {

namespace detail {

// Inversion of a distribution on whole numbers: for a uniform draw u, the
// smallest count k whose cumulative probability F(k) reaches u. Built once per
// set of parameters and kept for the rest of the call.
class CountInverse {
 public:
  explicit CountInverse(std::array<double, 3> params) : params_(params) {}
  virtual ~CountInverse() = default;
  bool Serves(const std::array<double, 3>& params) const { return params == params_; }
  virtual double Invert(double u) = 0;

 private:
  std::array<double, 3> params_;
};

}  // namespace detail

namespace {

// The draws lie in [2^-24, 1 - 2^-24]: the counts whose cumulative
// probabilities reach kBelow and kAbove bracket every answer.
constexpr double kBelow = 0x1p-25;
constexpr double kAbove = 1 - 0x1p-25;
// Counts stay whole numbers that a double holds exactly.
constexpr double kMaxCount = 0x1p53;
// Point probabilities below this fraction of the largest one are left out of
// a tabulated distribution: the mass of both far tails together lies many
// orders of magnitude below the resolution of the draws.
constexpr double kTailCut = 0x1p-64;
// The widest tabulated distribution; a wider Poisson is inverted by bisection.
constexpr double kMaxTable = 0x1p22;
// Up to this many uniform draws a binomial table counts its trials one draw
// each; beyond it every cell inverts the distribution with one draw.
constexpr double kMaxTrialDraws = 0x1p24;
// Up to this population the hypergeometric table takes its point
// probabilities from the host; beyond it from the ratio of neighbours.
constexpr double kMaxHostPopulation = 0x1p12;

// A uniform draw from (0, 1): a draw of exactly 0, outside the domain of the
// inverse distribution functions, is replaced by the next one.
float Draw() {
  float u;
  do {
    u = Rnd();
  } while (u == 0.0f);
  return u;
}

// x rounded to single precision; overflow (6) beyond its range.
float Single(double x) {
  const float f = static_cast<float>(x);
  if (std::isinf(f)) Raise(err::kOverflow);
  return f;
}

// The cumulative probabilities of a distribution on whole numbers, as the
// running sums of its point probabilities over the counts that carry mass:
// the walk starts at the mode and goes out both ways until the terms fall
// below kTailCut of the peak or the support [lo, hi] ends.
class CountTable {
 public:
  struct FromRatios {};

  // The same walk on point probabilities relative to the mode's, from
  // up(k) = P(k + 1) / P(k); the sums are scaled to end at 1. The cost is set
  // by the spread of the distribution, not by its parameters.
  template <class Up>
  CountTable(FromRatios, Up&& up, double mode, double lo, double hi) {
    std::vector<double> below;
    double k = mode, p = 1;
    while (k > lo) {
      p /= up(k - 1);
      if (!(p >= kTailCut)) break;
      below.push_back(p);
      k -= 1;
    }
    first_ = k;
    double run = 0;
    for (auto it = below.rbegin(); it != below.rend(); ++it)
      cum_.push_back(run += *it);
    cum_.push_back(run += 1);
    p = 1;
    for (k = mode + 1; k <= hi; ++k) {
      p *= up(k - 1);
      if (!(p >= kTailCut)) break;
      cum_.push_back(run += p);
    }
    for (double& c : cum_)
      c /= run;
  }

  template <class Pmf>
  CountTable(Pmf&& pmf, double mode, double lo, double hi) {
    const double peak = pmf(mode);
    const double cut = peak * kTailCut;
    std::vector<double> below;
    double k = mode;
    while (k > lo) {
      const double p = pmf(k - 1);
      if (p < cut) break;
      below.push_back(p);
      k -= 1;
    }
    first_ = k;
    double run = 0;
    for (auto it = below.rbegin(); it != below.rend(); ++it)
      cum_.push_back(run += *it);
    cum_.push_back(run += peak);
    for (k = mode + 1; k <= hi; ++k) {
      const double p = pmf(k);
      if (p < cut) break;
      cum_.push_back(run += p);
    }
  }

  // The smallest tabulated count whose cumulative probability reaches u.
  double Invert(double u) const {
    auto it = std::lower_bound(cum_.begin(), cum_.end(), u);
    if (it == cum_.end()) --it;  // rounding left the total just short of u
    return first_ + static_cast<double>(it - cum_.begin());
  }

 private:
  double first_ = 0;
  std::vector<double> cum_;
};

// Poisson counts: tabulated from the host's point probabilities, or, for a
// mean too large to tabulate, a bisection per draw on the host's cumulative
// probabilities (memoised).
class PoissonInverse final : public detail::CountInverse {
 public:
  PoissonInverse(Host& host, double mean) : CountInverse({mean, 0, 0}), host_(host), mean_(mean) {
    if (mean < 0 || 20 * std::sqrt(mean) < kMaxTable) {
      // A negative mean is rejected by the host at the first call.
      table_.emplace([&](double k) { return host.Poisson(k, mean, false); }, std::floor(mean), 0,
                     kMaxCount);
      return;
    }
    double top = std::floor(mean);
    while (F(top) < kAbove) {
      top *= 2;
      if (top > kMaxCount) Raise(err::kOverflow);
    }
    lo_ = Bisect(0, top, kBelow);
    hi_ = Bisect(lo_, top, kAbove);
  }

  double Invert(double u) override {
    if (table_) return table_->Invert(u);
    if (F(lo_) >= u) return lo_ == 0 ? 0 : Bisect(0, lo_, u);
    if (F(hi_) >= u) return Bisect(lo_, hi_, u);
    return hi_;  // above the bracket only through rounding near 1
  }

 private:
  double F(double k) {
    auto it = memo_.find(k);
    if (it != memo_.end()) return it->second;
    return memo_.emplace(k, host_.Poisson(k, mean_, true)).first->second;
  }

  // The smallest k in [lo, hi] with F(k) >= p, given F(hi) >= p.
  double Bisect(double lo, double hi, double p) {
    while (lo < hi) {
      const double mid = std::floor(lo + (hi - lo) / 2);
      if (F(mid) >= p)
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  }

  Host& host_;
  double mean_;
  std::optional<CountTable> table_;
  double lo_ = 0, hi_ = 0;
  std::unordered_map<double, double> memo_;
};

// Hypergeometric counts, tabulated over the support from the host's point
// probabilities (the support is at most 2^32 wide and the walk covers only
// the counts that carry mass).
class HypergeometricInverse final : public detail::CountInverse {
 public:
  HypergeometricInverse(Host& host, double n, double M, double N)
      : CountInverse({n, M, N}), table_(Table(host, n, M, N)) {}

  double Invert(double u) override { return table_.Invert(u); }

 private:
  // The most probable count, within the support when the parameters have one
  // (otherwise the host rejects them at the first call).
  static double Mode(double n, double M, double N) {
    const double lo = std::max(0.0, n - (N - M)), hi = std::min(n, M);
    const double mode = std::floor((n + 1) * (M + 1) / (N + 2));
    return lo <= hi ? std::clamp(mode, lo, hi) : mode;
  }

  static CountTable Table(Host& host, double n, double M, double N) {
    const double mode = Mode(n, M, N), lo = std::max(0.0, n - (N - M)), hi = std::min(n, M);
    if (N <= kMaxHostPopulation)
      return CountTable([&](double k) { return host.HypGeomDist(k, n, M, N); }, mode, lo, hi);
    // The parameters the host's point probability accepts.
    if (n > N || M > N || N >= 0x1p32)
      Raise(err::kHostFunction,
            "Unable to get the HypGeomDist property of the WorksheetFunction class");
    return CountTable(
        CountTable::FromRatios{},
        [&](double k) { return (M - k) * (n - k) / ((k + 1) * (N - M - n + k + 1)); }, mode, lo,
        hi);
  }

  CountTable table_;
};

// Bytes the process can still obtain: what the system reports available
// (memory and swap) and the headroom under the address-space and data limits.
double ObtainableBytes() {
  double avail = std::numeric_limits<double>::infinity();
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  double kb;
  std::string unit;
  double memAvailable = -1, swapFree = 0;
  while (meminfo >> key >> kb) {
    std::getline(meminfo, unit);
    if (key == "MemAvailable:") memAvailable = kb * 1024;
    if (key == "SwapFree:") swapFree = kb * 1024;
  }
  if (memAvailable >= 0) avail = memAvailable + swapFree;

  auto status = [](const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string k;
    double v;
    std::string rest;
    while (in >> k) {
      if (k == field && in >> v) return v * 1024;
      std::getline(in, rest);
    }
    return 0.0;
  };
  auto headroom = [&](int resource, const char* field) {
    rlimit rl;
    if (getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return;
    avail = std::min(avail, std::max(0.0, static_cast<double>(rl.rlim_cur) - status(field)));
  };
  headroom(RLIMIT_AS, "VmSize:");
  headroom(RLIMIT_DATA, "VmData:");
  return avail;
}

enum class Dist {
  None,
  ChiSquare,
  Normal,
  F,
  T,
  Uniform,
  Bernoulli,
  Binomial,
  Hypergeometric,
  Discrete,
  Integer,
  Poisson,
  Beta,
  Exponential,
  Gamma,
  Lognormal,
  Triangular,
  Weibull
};

Dist DistByName(const std::string& name) {
  static const std::pair<const char*, Dist> names[] = {
      {"Chi-square", Dist::ChiSquare},
      {"Normal", Dist::Normal},
      {"F", Dist::F},
      {"t", Dist::T},
      {"Uniform", Dist::Uniform},
      {"Bernoulli", Dist::Bernoulli},
      {"Binomial", Dist::Binomial},
      {"Hypergeometric", Dist::Hypergeometric},
      {"Discrete", Dist::Discrete},
      {"Integer", Dist::Integer},
      {"Poisson", Dist::Poisson},
      {"Beta", Dist::Beta},
      {"Exponential", Dist::Exponential},
      {"Gamma", Dist::Gamma},
      {"Lognormal", Dist::Lognormal},
      {"Triangular", Dist::Triangular},
      {"Weibull", Dist::Weibull},
  };
  for (const auto& [text, dist] : names)
    if (name == text) return dist;
  return Dist::None;
}

// A numeric setting: blank is 0.
double Parameter(const std::string& text) {
  const std::string t = Trim(text);
  return t.empty() ? 0.0 : TextToNumber(t);
}

}  // namespace

yRandom::yRandom() = default;
yRandom::~yRandom() = default;

double yRandom::RandPoisson(double mean) {
  const double u = Draw();
  if (!poisson_ || !poisson_->Serves({mean, 0, 0}))
    poisson_ = std::make_unique<PoissonInverse>(*ExcelApp, mean);
  return poisson_->Invert(u);
}

double yRandom::RandHypergeometric(double n, double M, double N) {
  const double u = Draw();
  // No count can be drawn from an empty sample, population or set of successes.
  if (N < 1 || n < 1 || M < 1) return 0;
  n = std::trunc(n);
  M = std::trunc(M);
  N = std::trunc(N);
  if (!hypergeometric_ || !hypergeometric_->Serves({n, M, N}))
    hypergeometric_ = std::make_unique<HypergeometricInverse>(*ExcelApp, n, M, N);
  return hypergeometric_->Invert(u);
}

void yRandom::RandomOutput(std::string Distribution, std::string NumCol, std::string NumRow,
                           std::string Para1, std::string Para2, std::string Para3,
                           Array<double>& dValue, Array<double>& dProb,
                           Array<double>& RandomValue) {
  FellBack({{"Chi-square", "Normal", "F", "t", "Uniform", "Bernoulli", "Binomial", "Hypergeometric",
             "Discrete", "Integer", "Poisson", "Beta", "Exponential", "Gamma", "Lognormal",
             "Triangular", "Weibull"}},
           "Distribution", Distribution, "nothing is drawn: a table of zeros");
  // The memoised probabilities belong to this call only.
  struct Forget {
    yRandom& r;
    ~Forget() {
      r.poisson_.reset();
      r.hypergeometric_.reset();
    }
  } forget{*this};

  Randomize();
  // The table's size is read as two signed 16-bit counts.
  const int16_t cols =
      Count16Of(TextToNumber(NumCol), "NumCol",
                "NumCol is read as a signed 16-bit count: the table holds 1 to 32767 columns");
  const int16_t rows =
      Count16Of(TextToNumber(NumRow), "NumRow",
                "NumRow is read as a signed 16-bit count: the table holds 1 to 32767 rows");
  if (rows < 1 || cols < 1) Raise(err::kSubscript);
  // A table the process cannot hold fails cleanly instead of being touched
  // into existence until the system kills the process.
  if (static_cast<double>(rows) * cols * sizeof(double) > ObtainableBytes())
    Raise(err::kOutOfMemory);
  Array<double> table(1, rows, 1, cols);

  const Dist dist = DistByName(Distribution);
  // Cumulative bounds C(0..K) of the normalised weights.
  std::vector<double> bound;
  bool sorted = true;
  if (dist == Dist::Discrete) {
    const double total = GetSum(dProb);
    const long last = std::max(dProb.UBound(), 0L);
    bound.assign(static_cast<size_t>(last) + 1, 0.0);
    for (long k = 1; k <= last; ++k) {
      bound[k] = Finite(bound[k - 1] + Div(dProb(k), total));
      sorted = sorted && bound[k] >= bound[k - 1];
    }
  }

  const double p1 = Parameter(Para1), p2 = Parameter(Para2), p3 = Parameter(Para3);

  Host& host = *ExcelApp;
  std::function<double()> draw;
  switch (dist) {
    case Dist::None:
      break;
    case Dist::ChiSquare:
      draw = [&] { return host.ChiInv(Draw(), p1); };
      break;
    case Dist::Normal:
      draw = [&] { return Finite(p1 + p2 * host.NormSInv(Draw())); };
      break;
    case Dist::F:
      draw = [&] { return FDrawQuantile(host, Draw(), p1, p2); };
      break;
    case Dist::T:
      draw = [&] {
        const double v = Draw();
        const double sign = 0.5 - v > 0 ? 1.0 : (0.5 - v < 0 ? -1.0 : 0.0);
        return sign * host.TInv(Draw(), p1);
      };
      break;
    case Dist::Uniform:
      draw = [&] { return Finite(p1 + Draw() * (p2 - p1)); };
      break;
    case Dist::Bernoulli: {
      const float p = Single(p1);
      draw = [p] { return p >= Draw() ? 1.0 : 0.0; };
      break;
    }
    case Dist::Binomial: {
      // Trials k = 1, 2, ... while k <= p1, counted in 32 bits.
      if (p1 >= std::numeric_limits<int32_t>::max()) Raise(err::kOverflow);
      const int32_t trials = p1 >= 1 ? static_cast<int32_t>(std::floor(p1)) : 0;
      const float p = Single(p2);
      if (static_cast<double>(trials) * rows * cols > kMaxTrialDraws) {
        // The chance that a draw falls at or below p, and the table of the
        // counts of successes with that chance.
        const double q =
            std::clamp(std::floor(static_cast<double>(p) * 0x1p24), 0.0, 0x1p24 - 1) / (0x1p24 - 1);
        const double n = trials;
        if (q == 0 || q == 1) {
          draw = [n, q] { return n * q; };
          break;
        }
        const double odds = q / (1 - q);
        auto counts = std::make_shared<CountTable>(
            CountTable::FromRatios{}, [&](double k) { return (n - k) / (k + 1) * odds; },
            std::clamp(std::floor((n + 1) * q), 0.0, n), 0.0, n);
        draw = [counts] { return counts->Invert(Draw()); };
        break;
      }
      draw = [trials, p] {
        double successes = 0;
        for (int32_t k = 1; k <= trials; ++k)
          if (p >= Draw()) successes += 1;
        return successes;
      };
      break;
    }
    case Dist::Hypergeometric:
      draw = [&] { return RandHypergeometric(p3, p2, p1); };
      break;
    case Dist::Discrete:
      draw = [&] {
        const double u = Draw();
        const long last = static_cast<long>(bound.size()) - 1;
        long k = 0;
        if (sorted) {
          k = std::lower_bound(bound.begin() + 1, bound.end(), u) - bound.begin();
        } else {
          for (k = 1; k <= last && !(bound[k - 1] < u && u <= bound[k]); ++k) {
          }
        }
        return k <= last ? dValue(k) : 0.0;
      };
      break;
    case Dist::Integer:
      draw = [&] { return Finite(std::floor(Finite((p2 - p1 + 1) * Draw())) + p1); };
      break;
    case Dist::Poisson:
      draw = [&] { return RandPoisson(p1); };
      break;
    case Dist::Beta:
      draw = [&] { return BetaDrawQuantile(host, Draw(), p1, p2); };
      break;
    case Dist::Exponential:
      draw = [&] { return Finite(-p1 * Log(1.0 - Draw())); };
      break;
    case Dist::Gamma:
      draw = [&] { return host.GammaInv(Draw(), p1, p2); };
      break;
    case Dist::Lognormal:
      draw = [&] { return host.LogInv(Draw(), p1, p2); };
      break;
    case Dist::Triangular:
      draw = [&] {
        const double u = Draw();
        const double x1 = p1 + Sqrt(Finite(u * (p3 - p1) * (p2 - p1)));
        const double x2 = p3 - Sqrt(Finite((1 - u) * (p3 - p1) * (p3 - p2)));
        return p1 <= x1 && x1 < p2 ? x1 : x2;
      };
      break;
    case Dist::Weibull:
      draw = [&] { return Finite(p2 * Pow(-Log(1.0 - Draw()), Div(1, p1))); };
      break;
  }

  // Column by column: the storage order of the table.
  if (draw) {
    double* cell = table.data();
    for (long c = 0; c < cols; ++c)
      for (long r = 0; r < rows; ++r)
        *cell++ = draw();
  }
  RandomValue = std::move(table);
}

}  // namespace kovex
