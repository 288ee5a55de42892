/*
 * Tests yRandom's RandomOutput, which fills a rows-by-columns table with draws from a distribution
 * chosen by name, with its sizes and parameters given as strings. The tests seed the generator
 * through FixedRandomize and recompute cells from the same Rnd stream, skipping zero draws, and
 * from the host's inverse functions. Each cell must therefore use its draws in the order checked
 * here, column by column. Further cases check edge parameters, the inversion of cumulative
 * probabilities for counts, frequencies and moments on large samples, the redraw of a zero draw,
 * the error numbers of bad requests and a table too large for memory.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "descriptive/yRandom.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/random.h"
#include "foundation/resume.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

constexpr double kSeed = 20240611;

// The uniform draws that follow seeding with `seed`, zeros skipped.
std::vector<double> Draws(double seed, size_t count) {
  // Reseeds with seed and collects draws, dropping zeros as RandomOutput does, so the list matches
  // the draws the table consumes.
  Randomize(seed);
  std::vector<double> u;
  while (u.size() < count) {
    float x = Rnd();
    if (x != 0) u.push_back(x);
  }
  return u;
}

// A request as the caller passes it: the name, the sizes and three parameters as strings, and, for
// "Discrete", the values and their weights.
struct Request {
  std::string dist{}, cols = "1", rows = "1", p1{}, p2{}, p3{};
  Array<double> value{}, prob{};
};

// The table RandomOutput returns, as a column-major list; error number in `error`.
std::vector<double> Table(Request r, double seed, int* error = nullptr) {
  FixedRandomize fixed(seed);
  yRandom rnd;
  // The marker -5 shows whether a failing call left the result untouched.
  Array<double> out = Array<double>::Of({-5});
  int e = ErrorOf(
      [&] { rnd.RandomOutput(r.dist, r.cols, r.rows, r.p1, r.p2, r.p3, r.value, r.prob, out); });
  if (error) *error = e;
  if (e) {
    EXPECT_EQ(out, Array<double>::Of({-5})) << r.dist;
    return {};
  }
  EXPECT_EQ(out.LBound(1), 1);
  // Rows are the first dimension and columns the second; values() lists the cells column by
  // column.
  EXPECT_EQ(out.UBound(1), std::stol(r.rows));
  EXPECT_EQ(out.UBound(2), std::stol(r.cols));
  return out.values();
}

TEST(Random, UnknownNamesGiveZeros) {
  for (const char* name : {"normal", "NORMAL", "Gauss", ""}) {
    // Names are matched exactly, so these match none; the table is still sized, every cell is 0
    // and there is no error.
    std::vector<double> t = Table({name, "2", "3"}, kSeed);
    EXPECT_EQ(t, std::vector<double>(6, 0.0)) << name;
  }
}

// Each cell from its own draws, column by column.
TEST(Random, CellsFollowTheDraws) {
  // The host supplies the inverse distribution functions that the expected cells are computed
  // with.
  auto host = AttachHost();
  using Next = std::function<double()>;
  struct Case {
    Request req;
    std::function<double(const Next&)> cell;
  };
  const Case cases[] = {
      {{"Normal", "", "", "2", "3"}, [&](const Next& u) { return 2 + 3 * host->NormSInv(u()); }},
      {{"Uniform", "", "", "-1", "3"}, [](const Next& u) { return -1 + u() * 4; }},
      {{"Exponential", "", "", "2"}, [](const Next& u) { return -2 * std::log(1 - u()); }},
      {{"Weibull", "", "", "1.5", "2"},
       [](const Next& u) { return 2 * std::pow(-std::log(1 - u()), 1 / 1.5); }},
      {{"Integer", "", "", "1", "6"}, [](const Next& u) { return std::floor(6 * u()) + 1; }},
      {{"t", "", "", "5"},
       [&](const Next& u) {
         const double v = u();
         // A t cell takes two draws: the first picks the sign, and the second goes through TInv.
         return (v < 0.5 ? 1 : -1) * host->TInv(u(), 5);
       }},
      {{"Triangular", "", "", "0", "1", "4"},
       [](const Next& u) {
         // Minimum 0, mode 1, maximum 4: w * 4 * 1 is w * (max - min) * (mode - min), and the
         // lower branch applies while its root stays below the mode.
         const double w = u(), x1 = std::sqrt(w * 4 * 1);
         return x1 < 1 ? x1 : 4 - std::sqrt((1 - w) * 4 * 3);
       }},
      {{"Bernoulli", "", "", "0.3"}, [](const Next& u) { return 0.3f >= u() ? 1.0 : 0.0; }},
      {{"Binomial", "", "", "2.7", "0.5"},
       [](const Next& u) {
         // 2.7 trials count as 2, with one draw each; the probability is compared as a float.
         double a = 0.5f >= u(), b = 0.5f >= u();
         return a + b;
       }},
      {{"Chi-square", "", "", "3"}, [&](const Next& u) { return host->ChiInv(u(), 3); }},
      {{"F", "", "", "3", "7"}, [&](const Next& u) { return host->FInv(u(), 3, 7); }},
      {{"Beta", "", "", "2", "3"}, [&](const Next& u) { return host->BetaInv(u(), 2, 3); }},
      {{"Gamma", "", "", "2", "1.5"}, [&](const Next& u) { return host->GammaInv(u(), 2, 1.5); }},
      {{"Lognormal", "", "", "0", "1"}, [&](const Next& u) { return host->LogInv(u(), 0, 1); }},
  };
  for (const Case& c : cases) {
    Request req = c.req;
    req.cols = "3";
    req.rows = "4";
    std::vector<double> t = Table(req, kSeed);
    // 100 draws cover the 12 cells even at two draws each.
    std::vector<double> u = Draws(kSeed, 100);
    size_t next = 0;
    // One cursor over the draws, so each cell consumes as many as its formula takes.
    Next draw = [&] { return u.at(next++); };
    ASSERT_EQ(t.size(), 12u) << req.dist;
    for (size_t i = 0; i < t.size(); ++i)
      EXPECT_NEAR(t[i], c.cell(draw), 1e-12 * (1 + std::fabs(t[i]))) << req.dist << " cell " << i;
  }
}

TEST(Random, EdgeParameters) {
  struct Case {
    Request req;
    double every;
  };
  const Case cases[] = {
      {{"Normal", "", "", "2.5"}, 2.5},  // blank standard deviation
      {{"Bernoulli", "", "", "1"}, 1},
      {{"Bernoulli", "", "", "0"}, 0},  // a draw is never 0
      {{"Binomial", "", "", "2.7", "1"}, 2},
      {{"Binomial", "", "", "0.5", "1"}, 0},
      {{"Poisson", "", "", "0"}, 0},
      {{"Hypergeometric", "", "", "20", "0", "5"}, 0},  // no successes in the population
      {{"Hypergeometric", "", "", "20", "20", "5"}, 5},
      // Beyond the trials counted one draw each.
      {{"Binomial", "", "", "1E+8", "1"}, 1e8},
      {{"Binomial", "", "", "1E+8", "0"}, 0},
      {{"Discrete", "", "", "", "", "", Array<double>::Of({9}), Array<double>::Of({0.3})}, 9},
  };
  // Each parameter set gives the same value in all 35 cells. A probability of 1 or 0 fixes every
  // trial, and 0.5 trials count as none. A Poisson mean of 0, or a sample from a population with
  // all or none of it successes, fixes the count. A single discrete value with weight 0.3 is
  // always drawn.
  for (const Case& c : cases) {
    Request req = c.req;
    req.cols = "5";
    req.rows = "7";
    EXPECT_EQ(Table(req, kSeed), std::vector<double>(35, c.every)) << req.dist;
  }
}

// Poisson and hypergeometric counts are the smallest k whose cumulative
// probability reaches the draw, one fresh draw per cell: checked against a
// plain scan from 0 that sums the host's point probabilities.
TEST(Random, CountsInvertTheCumulativeProbabilities) {
  auto host = AttachHost();
  struct Case {
    Request req;
    std::function<double(double)> pmf;
  };
  const Case cases[] = {
      {{"Poisson", "", "", "0.5"}, [&](double k) { return host->Poisson(k, 0.5, false); }},
      {{"Poisson", "", "", "3.5"}, [&](double k) { return host->Poisson(k, 3.5, false); }},
      // Far beyond the old search limit of 1002.
      {{"Poisson", "", "", "5000"}, [&](double k) { return host->Poisson(k, 5000, false); }},
      {{"Hypergeometric", "", "", "50", "20", "10"},
       [&](double k) { return host->HypGeomDist(k, 10, 20, 50); }},
      // Support 100..500: the host rejects the counts below it.
      {{"Hypergeometric", "", "", "1000", "500", "600"},
       [&](double k) {
         double p = 0;
         // Resume lets the call fail for counts below the support and keeps p at 0, so the scan
         // passes over them.
         Resume([&] { p = host->HypGeomDist(k, 600, 500, 1000); });
         return p;
       }},
  };
  for (const Case& c : cases) {
    Request req = c.req;
    req.cols = "10";
    req.rows = "20";
    std::vector<double> t = Table(req, kSeed);
    std::vector<double> u = Draws(kSeed, t.size());
    std::vector<double> cum;
    for (size_t i = 0; i < t.size(); ++i) {
      size_t k = 0;
      for (;; ++k) {
        // The cumulative sums grow only as far as a draw needs and are shared by all cells of the
        // case.
        if (k == cum.size()) cum.push_back((k ? cum.back() : 0) + c.pmf(static_cast<double>(k)));
        if (cum[k] >= u[i]) break;
      }
      // Each cell uses one draw, the i-th of the nonzero stream.
      EXPECT_EQ(t[i], static_cast<double>(k)) << req.dist << " " << req.p1 << " cell " << i;
    }
  }
}

// 4-sigma bands on 10^5 seeded draws.
void ExpectFrequency(const std::vector<double>& t, double value, double p, const char* what) {
  double hits = 0;
  for (double x : t)
    hits += x == value;
  const double n = static_cast<double>(t.size());
  // The band is four binomial standard errors: for p = 0.25 and 10^5 cells, about 0.0055.
  EXPECT_NEAR(hits / n, p, 4 * std::sqrt(p * (1 - p) / n)) << what << " " << value;
}

TEST(Random, Frequencies) {
  // Weights 1, 1, 2 need not sum to 1.
  std::vector<double> t = Table({"Discrete", "100", "1000", "", "", "",
                                 Array<double>::Of({10, 20, 30}), Array<double>::Of({1, 1, 2})},
                                kSeed);
  // Weights 1, 1 and 2 are taken relative to their sum 4.
  ExpectFrequency(t, 10, 0.25, "Discrete");
  ExpectFrequency(t, 20, 0.25, "Discrete");
  ExpectFrequency(t, 30, 0.5, "Discrete");

  t = Table({"Integer", "100", "1000", "1", "6"}, kSeed);
  for (double x : t)
    ASSERT_TRUE(x == std::floor(x) && x >= 1 && x <= 6) << x;
  for (int face = 1; face <= 6; ++face)
    ExpectFrequency(t, face, 1.0 / 6, "Integer");

  t = Table({"Poisson", "100", "1000", "1"}, kSeed);
  double sum = 0;
  for (double x : t)
    sum += x;
  // A Poisson mean of 1 has variance 1, so the sample mean's standard error is sqrt(1 / n).
  EXPECT_NEAR(sum / t.size(), 1, 4 * std::sqrt(1.0 / t.size()));
  // P(0) and P(1) both equal e^-1 for a mean of 1.
  ExpectFrequency(t, 0, std::exp(-1.0), "Poisson");
  ExpectFrequency(t, 1, std::exp(-1.0), "Poisson");
}

// Counts from parameters too large to count trial by trial or to tabulate
// from the host: the mean and variance of 10^4 seeded draws against the
// exact ones (5 standard errors), every count a whole number in the support.
TEST(Random, LargeCountsFollowTheirDistribution) {
  // The chance that a draw of the runtime's generator lies at or below p.
  auto chance = [](float p) { return std::floor(p * 0x1p24) / (0x1p24 - 1); };
  auto binomial = [](double n, double q) { return std::array{n * q, n * q * (1 - q)}; };
  auto hypergeometric = [](double N, double M, double n) {
    const double f = M / N;
    // The hypergeometric variance includes the finite population factor (N - n) / (N - 1).
    return std::array{n * f, n * f * (1 - f) * (N - n) / (N - 1)};
  };
  struct Case {
    Request req;
    std::array<double, 2> moments;
    double top;
  };
  // 2000.9 trials count as 2000; top is the largest count the support allows, which is the number
  // of trials or the smaller of the successes and the sample.
  const Case cases[] = {
      {{"Binomial", "", "", "1E+8", "0.3"}, binomial(1e8, chance(0.3f)), 1e8},
      {{"Binomial", "", "", "2E+9", "0.5"}, binomial(2e9, chance(0.5f)), 2e9},
      {{"Binomial", "", "", "2000.9", "0.01"}, binomial(2000, chance(0.01f)), 2000},
      {{"Binomial", "", "", "1E+9", "1E-8"}, binomial(1e9, chance(1e-8f)), 1e9},
      {{"Hypergeometric", "", "", "4E+9", "2E+9", "2E+9"}, hypergeometric(4e9, 2e9, 2e9), 2e9},
      {{"Hypergeometric", "", "", "4E+9", "1E+9", "1000"}, hypergeometric(4e9, 1e9, 1000), 1000},
      {{"Hypergeometric", "", "", "1E+6", "3E+5", "9E+5"}, hypergeometric(1e6, 3e5, 9e5), 3e5},
  };
  for (const Case& c : cases) {
    Request req = c.req;
    req.cols = "100";
    req.rows = "100";
    std::vector<double> t = Table(req, kSeed);
    ASSERT_EQ(t.size(), 10000u) << req.dist << " " << req.p1;
    double sum = 0, squares = 0;
    for (double x : t) {
      ASSERT_TRUE(x == std::floor(x) && x >= 0 && x <= c.top) << req.dist << " " << x;
      sum += x;
    }
    const double n = static_cast<double>(t.size()), mean = sum / n;
    for (double x : t)
      squares += (x - mean) * (x - mean);
    const auto [mu, var] = c.moments;
    EXPECT_NEAR(mean, mu, 5 * std::sqrt(var / n)) << req.dist << " " << req.p1;
    // For data near normal, the sample variance has a standard error of about var * sqrt(2 / n).
    EXPECT_NEAR(squares / (n - 1), var, 5 * var * std::sqrt(2 / n)) << req.dist << " " << req.p1;
  }
}

// The draw after this seed is exactly 0, which no inverse distribution function accepts.
TEST(Random, ADrawOfZeroIsDrawnAgain) {
  Randomize(0.0);  // state 0
  uint32_t before = 0;
  // Walks from state 0 to the first zero draw, keeping the 24-bit value of the draw before it.
  for (float u = Rnd(); u != 0; u = Rnd())
    before = static_cast<uint32_t>(u * 16777216.0f);
  double seed;
  uint64_t bits = before;
  std::memcpy(&seed, &bits, sizeof seed);
  // Seeds with a double that carries those bits; the assertion confirms that the next draw is 0.
  Randomize(seed);
  ASSERT_EQ(Rnd(), 0.0f);

  // These distributions pass each draw to an inverse function; succeeding when the first draw is 0
  // shows that the draw was taken again.
  for (const char* dist : {"Normal", "Chi-square", "F", "t", "Lognormal"}) {
    Request req{dist, "1", "3", "1", "2"};
    int e = -1;
    std::vector<double> t = Table(req, seed, &e);
    EXPECT_EQ(e, 0) << dist;
  }
}

TEST(Random, Failures) {
  struct Case {
    Request req;
    int error;
  };
  const Case cases[] = {
      {{"Normal", "1", "40000"}, err::kOverflow},
      {{"Normal", "", "2"}, err::kTypeMismatch},
      {{"Normal", "x", "2"}, err::kTypeMismatch},
      {{"Normal", "1", "0"}, err::kSubscript},
      {{"Normal", "-2", "1"}, err::kSubscript},
      {{"Normal", "1", "1", "abc"}, err::kTypeMismatch},
      {{"Normal", "1", "1", "0", "1", "?"}, err::kTypeMismatch},
      {{"Chi-square", "1", "1", "0"}, err::kHostFunction},
      {{"Triangular", "1", "1", "5", "1", "3"}, err::kInvalidArgument},
      {{"Weibull", "1", "1", "0", "1"}, err::kDivisionByZero},
      {{"Poisson", "1", "1", "-1"}, err::kHostFunction},
      {{"Hypergeometric", "1", "1", "10", "5", "20"}, err::kHostFunction},  // sample > population
      {{"Discrete", "1", "1", "", "", "", Array<double>::Of({1, 2}), Array<double>::Of({0, 0})},
       err::kOverflow},
      {{"Discrete", "1", "1", "", "", "", Array<double>::Of({1}), Array<double>()},
       err::kSubscript},
      {{"Bernoulli", "1", "1", "1E+300"}, err::kOverflow},
      {{"Binomial", "1", "1", "3E+9", "0.5"}, err::kOverflow},
      // Beta and F shapes of 1E+50 used to fail with 6 here; they are drawn
      // now, from the limit forms of the distributions
      // (shape_quantiles_test.cpp).
      {{"Hypergeometric", "1", "1", "1E+6", "5", "2E+6"}, err::kHostFunction},
  };
  // A size of 40000 overflows, a blank or non-numeric size is a type mismatch, and a size below 1
  // is a subscript error. Rejected parameters fail with the numbers listed, and every failure
  // leaves the marker result in place.
  for (const Case& c : cases) {
    int e = 0;
    Table(c.req, kSeed, &e);
    EXPECT_EQ(e, c.error) << c.req.dist << " " << c.req.cols << "x" << c.req.rows << " "
                          << c.req.p1;
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// Under an address-space limit 512 MB above the current size, asks for a
// table of 8.6 GB and exits with the error number.
[[noreturn]] void TableBeyondTheLimit() {
  long pages = 0;
  // The first field of statm is the program's total size in pages.
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (512L << 20);
  rlimit rl{limit, limit};
  // Limits the address space to the current size plus 512 MB.
  setrlimit(RLIMIT_AS, &rl);
  yRandom rnd;
  Array<double> v, p, out;
  // A 32767 by 32767 table of doubles needs about 8.6 GB; the error number becomes the exit code.
  std::_Exit(
      ErrorOf([&] { rnd.RandomOutput("Uniform", "32767", "32767", "0", "1", "", v, p, out); }));
}

TEST(RandomDeathTest, TableBeyondMemoryFailsWithOutOfMemory) {
  // The death test runs the function in a child process, so the address-space limit does not reach
  // the other tests.
  EXPECT_EXIT(TableBeyondTheLimit(), ::testing::ExitedWithCode(err::kOutOfMemory), "");
}
#endif

}  // namespace
}  // namespace kovex
