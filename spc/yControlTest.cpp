#include "spc/yControlTest.h"

#include <optional>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/level_index.h"
#include "foundation/text.h"

namespace kovex {

// The columns of one call, read from 1 to n (0-based pointers here). A
// column that does not cover 1 to n is null, and a test that reads it fails
// with subscript out of range (9) before it looks at any point. The phase
// runs are cut once, by the first test that needs them.
struct yControlTest::Points {
  long n = 0;
  const double *plot = nullptr, *ccl = nullptr, *lcl = nullptr, *ucl = nullptr;
  const std::string* dp = nullptr;          // phase texts, or
  const std::vector<long>* ends = nullptr;  // the number of points up to the end of each phase
  std::vector<long> run_start;              // 0-based first point of the phase run of each point

  static const double* Need(const double* p) {
    if (!p) Raise(err::kSubscript);
    return p;
  }
  const double* X() const { return Need(plot); }
  const double* C() const { return Need(ccl); }
  const double* L() const { return Need(lcl); }
  const double* U() const { return Need(ucl); }
  const std::vector<long>& RunStart() {
    if (!run_start.empty()) return run_start;
    run_start.resize(static_cast<size_t>(n));
    if (ends) {
      long start = 0;
      for (long end : *ends) {
        for (long i = start; i < end && i < n; ++i)
          run_start[static_cast<size_t>(i)] = start;
        start = end;
      }
      return run_start;
    }
    if (!dp) Raise(err::kSubscript);
    for (long i = 0; i < n; ++i)
      run_start[static_cast<size_t>(i)] =
          i > 0 && dp[i] == dp[i - 1] ? run_start[static_cast<size_t>(i - 1)] : i;
    return run_start;
  }
};

namespace {

inline double UpperLine(double c, double u, double m) {
  return Finite(c + Mul(m, Finite(u - c)));
}
inline double LowerLine(double c, double l, double m) {
  return Finite(c - Mul(m, Finite(c - l)));
}

// Window bookkeeping shared by tests 2 to 8: the window of length len ending
// at point i (0-based) lies inside one phase run and holds no bad point.
class WindowGate {
 public:
  WindowGate(const std::vector<long>& run_start, long len) : run_start_(run_start), len_(len) {}
  // Call for every point in order; returns whether its window may be examined.
  bool Step(long i, bool bad) {
    if (bad) last_bad_ = i;
    const long s = i - len_ + 1;
    return s >= 0 && s >= run_start_[static_cast<size_t>(i)] && last_bad_ < s;
  }

 private:
  const std::vector<long>& run_start_;
  long len_;
  long last_bad_ = -1;
};

// The number of points of the last len points (ending at i) whose flag is set.
class WindowCount {
 public:
  WindowCount(const std::vector<uint8_t>& flag, long len) : flag_(flag), len_(len) {}
  long Step(long i) {
    count_ += flag_[static_cast<size_t>(i)];
    if (i - len_ >= 0) count_ -= flag_[static_cast<size_t>(i - len_)];
    return count_;
  }

 private:
  const std::vector<uint8_t>& flag_;
  long len_;
  long count_ = 0;
};

constexpr const char* kMarker[8] = {"#1#", "#2#", "#3#", "#4#", "#5#", "#6#", "#7#", "#8#"};

// Tests 5 and 6: K of K + 1 points beyond the m-sigma line, all K + 1 on its side.
template <class Pts>
void BeyondSigma(int16_t K, double m, int bit, Pts& pts, std::vector<uint8_t>& marks) {
  const long len = static_cast<long>(Add16(K, 1));
  const long n = pts.n;
  if (K < 1 || n < len) return;
  const double *x = pts.X(), *c = pts.C(), *l = pts.L(), *u = pts.U();
  const std::vector<long>& run_start = pts.RunStart();
  std::vector<uint8_t> above(static_cast<size_t>(n)), below(above), beyond_up(above),
      beyond_lo(above), bad(above);
  for (long j = 0; j < n; ++j) {
    const size_t q = static_cast<size_t>(j);
    if (x[j] == MissingValue || l[j] == MissingValue || u[j] == MissingValue) {
      bad[q] = 1;
      continue;
    }
    above[q] = x[j] > c[j];
    below[q] = x[j] < c[j];
    beyond_up[q] = x[j] > UpperLine(c[j], u[j], m);
    beyond_lo[q] = x[j] < LowerLine(c[j], l[j], m);
  }
  WindowGate gate(run_start, len);
  WindowCount n_above(above, len), n_below(below, len), n_up(beyond_up, len), n_lo(beyond_lo, len);
  for (long i = 0; i < n; ++i) {
    const size_t q = static_cast<size_t>(i);
    const long a = n_above.Step(i), b = n_below.Step(i), up = n_up.Step(i), lo = n_lo.Step(i);
    if (!gate.Step(i, bad[q])) continue;
    if ((a == len && up >= K && beyond_up[q]) || (b == len && lo >= K && beyond_lo[q]))
      marks[q] |= static_cast<uint8_t>(1u << bit);
  }
}

// Tests 7 and 8: K consecutive points that all satisfy a condition on their
// one-sigma lines.
template <class Pts, class Cond>
void AllWithinWindow(int16_t K, int bit, Pts& pts, std::vector<uint8_t>& marks, Cond cond) {
  const long n = pts.n;
  if (K < 1 || n < K) return;
  const double *x = pts.X(), *c = pts.C(), *l = pts.L(), *u = pts.U();
  const std::vector<long>& run_start = pts.RunStart();
  const long len = K;
  std::vector<uint8_t> ok(static_cast<size_t>(n)), bad(ok);
  for (long j = 0; j < n; ++j) {
    const size_t q = static_cast<size_t>(j);
    if (x[j] == MissingValue || l[j] == MissingValue || u[j] == MissingValue) {
      bad[q] = 1;
      continue;
    }
    ok[q] = cond(x[j], LowerLine(c[j], l[j], 1.0), UpperLine(c[j], u[j], 1.0));
  }
  WindowGate gate(run_start, len);
  WindowCount count(ok, len);
  for (long i = 0; i < n; ++i) {
    const long k = count.Step(i);
    if (gate.Step(i, bad[static_cast<size_t>(i)]) && k == len)
      marks[static_cast<size_t>(i)] |= static_cast<uint8_t>(1u << bit);
  }
}

}  // namespace

void yControlTest::TestBeyondLimits(int16_t K, Points& pts, std::vector<uint8_t>& marks) {
  const double *x = pts.X(), *c = pts.C(), *l = pts.L(), *u = pts.U();
  const double m = static_cast<double>(K);
  for (long i = 0; i < pts.n; ++i) {
    if (x[i] == MissingValue || l[i] == MissingValue || u[i] == MissingValue) continue;
    if (x[i] > UpperLine(c[i], u[i], m) || x[i] < LowerLine(c[i], l[i], m))
      marks[static_cast<size_t>(i)] |= 1u;
  }
}

void yControlTest::TestSameSideRun(int16_t K, Points& pts, std::vector<uint8_t>& marks) {
  if (K < 1 || pts.n < K) return;
  const double *x = pts.X(), *c = pts.C();
  WindowGate gate(pts.RunStart(), K);
  long last_above = -1, last_below = -1;
  for (long i = 0; i < pts.n; ++i) {
    // A point without a value or without a centre line takes no side and
    // bars every window that holds it.
    const bool bad = x[i] == MissingValue || c[i] == MissingValue;
    if (!bad && x[i] > c[i]) last_above = i;
    if (!bad && x[i] < c[i]) last_below = i;
    if (!gate.Step(i, bad)) continue;
    const long s = i - K + 1;
    if (!(last_above >= s && last_below >= s)) marks[static_cast<size_t>(i)] |= 1u << 1;
  }
}

void yControlTest::TestTrendRun(int16_t K, Points& pts, std::vector<uint8_t>& marks) {
  const long len = static_cast<long>(Add16(K, 1));
  if (K < 1 || pts.n < len) return;
  const double* x = pts.X();
  WindowGate gate(pts.RunStart(), len);
  long rising = 0, falling = 0;  // consecutive rising / falling steps ending at i
  for (long i = 0; i < pts.n; ++i) {
    if (i > 0) {
      rising = x[i] > x[i - 1] ? rising + 1 : 0;
      falling = x[i] < x[i - 1] ? falling + 1 : 0;
    }
    if (gate.Step(i, x[i] == MissingValue) && (rising >= K || falling >= K))
      marks[static_cast<size_t>(i)] |= 1u << 2;
  }
}

void yControlTest::TestAlternatingRun(int16_t K, Points& pts, std::vector<uint8_t>& marks) {
  const long len = static_cast<long>(Add16(K, 1));
  if (K < 1 || pts.n < len) return;
  const double* x = pts.X();
  WindowGate gate(pts.RunStart(), len);
  long run = 0;  // consecutive alternating steps ending at i
  int last = 0;  // direction of the step ending at i - 1
  for (long i = 0; i < pts.n; ++i) {
    if (i > 0) {
      const int dir = x[i] > x[i - 1] ? 1 : (x[i] < x[i - 1] ? -1 : 0);
      run = dir == 0 ? 0 : (run > 0 && dir == -last ? run + 1 : 1);
      last = dir;
    }
    if (gate.Step(i, x[i] == MissingValue) && run >= K) marks[static_cast<size_t>(i)] |= 1u << 3;
  }
}

void yControlTest::TestBeyondTwoSigma(int16_t K, Points& pts, std::vector<uint8_t>& marks) {
  BeyondSigma(K, 2.0, 4, pts, marks);
}

void yControlTest::TestBeyondOneSigma(int16_t K, Points& pts, std::vector<uint8_t>& marks) {
  BeyondSigma(K, 1.0, 5, pts, marks);
}

void yControlTest::TestWithinOneSigma(int16_t K, Points& pts, std::vector<uint8_t>& marks) {
  AllWithinWindow(K, 6, pts, marks,
                  [](double x, double lo, double hi) { return lo <= x && x <= hi; });
}

void yControlTest::TestOutsideOneSigma(int16_t K, Points& pts, std::vector<uint8_t>& marks) {
  AllWithinWindow(K, 7, pts, marks,
                  [](double x, double lo, double hi) { return x > hi || x < lo; });
}

namespace {

std::optional<int16_t> ReadK(const std::string& text) {
  const std::string s = Trim(text);
  if (s.empty()) return std::nullopt;
  return CInt(TextToNumber(s));
}

template <class T>
const T* Cover(const Array<T>& a, long n) {
  if (a.Rank() != 1 || a.LBound() > 1 || a.UBound() < n) return nullptr;
  return &a(1);
}

}  // namespace

void yControlTest::RunTests(const std::string* const texts[8], Points& pts,
                            Array<std::string>& FailedTest) {
  // Every K text is converted before any test runs.
  std::optional<int16_t> K[8];
  for (int t = 0; t < 8; ++t)
    K[t] = ReadK(*texts[t]);
  if (pts.n < 1) Raise(err::kSubscript);
  (void)pts.X();
  std::vector<uint8_t> marks(static_cast<size_t>(pts.n), 0);

  using Test = void (*)(int16_t, Points&, std::vector<uint8_t>&);
  const Test tests[8] = {TestBeyondLimits,   TestSameSideRun,    TestTrendRun,
                         TestAlternatingRun, TestBeyondTwoSigma, TestBeyondOneSigma,
                         TestWithinOneSigma, TestOutsideOneSigma};
  for (int t = 0; t < 8; ++t)
    if (K[t]) tests[t](*K[t], pts, marks);

  Array<std::string> out(1, pts.n);
  for (long i = 0; i < pts.n; ++i) {
    const uint8_t m = marks[static_cast<size_t>(i)];
    if (!m) continue;
    std::string& cell = out(i + 1);
    for (int t = 0; t < 8; ++t)
      if (m & (1u << t)) cell += kMarker[t];
  }
  FailedTest = std::move(out);
}

void yControlTest::CCTest(Array<double>& CCL, Array<double>& LCL, Array<double>& UCL,
                          Array<double>& plotdata, Array<std::string>& dp,
                          Array<std::string>& FailedTest, std::string kvar1s, std::string kvar2s,
                          std::string kvar3s, std::string kvar4s, std::string kvar5s,
                          std::string kvar6s, std::string kvar7s, std::string kvar8s) {
  const std::string* texts[8] = {&kvar1s, &kvar2s, &kvar3s, &kvar4s,
                                 &kvar5s, &kvar6s, &kvar7s, &kvar8s};
  for (const std::string* t : texts)
    (void)ReadK(*t);  // a bad K text fails before the points are looked at
  Points pts;
  pts.n = plotdata.UBound();
  pts.plot = Cover(plotdata, pts.n);
  pts.ccl = Cover(CCL, pts.n);
  pts.lcl = Cover(LCL, pts.n);
  pts.ucl = Cover(UCL, pts.n);
  pts.dp = Cover(dp, pts.n);
  WarnLabelsApartByBlanks({{"dp", NeighboursApartByBlanks(dp, pts.n)}});
  RunTests(texts, pts, FailedTest);
}

void yControlTest::CCTestByPhase(const std::vector<double>& CCL, const std::vector<double>& LCL,
                                 const std::vector<double>& UCL,
                                 const std::vector<double>& plotdata, const std::vector<long>& ends,
                                 Array<std::string>& FailedTest, const std::string& kvar1s,
                                 const std::string& kvar2s, const std::string& kvar3s,
                                 const std::string& kvar4s, const std::string& kvar5s,
                                 const std::string& kvar6s, const std::string& kvar7s,
                                 const std::string& kvar8s) {
  const std::string* texts[8] = {&kvar1s, &kvar2s, &kvar3s, &kvar4s,
                                 &kvar5s, &kvar6s, &kvar7s, &kvar8s};
  Points pts;
  pts.n = static_cast<long>(plotdata.size());
  pts.plot = plotdata.data();
  pts.ccl = CCL.data();
  pts.lcl = LCL.data();
  pts.ucl = UCL.data();
  pts.ends = &ends;
  RunTests(texts, pts, FailedTest);
}

}  // namespace kovex
