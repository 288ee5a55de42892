#include "lifedata_engine/ev_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <sched.h>

#include "lifedata_engine/tails.h"
#include "lifedata_engine/vexp.h"

namespace kovex {

namespace {

constexpr size_t kChunk = 512;  // rows whose z and e^z are held at once
static_assert(kEvBlock % kChunk == 0);
constexpr int kMaxThreads = 8;

// z of the rows [i0, i0 + len) at point p.
void Locate(const EvRows& r, const EvPoint& p, size_t i0, size_t len, double* z) {
  const double* y = r.y.data() + i0;
  const size_t nc = r.nc;
  if (nc == 0) {
    for (size_t k = 0; k < len; ++k)
      z[k] = (y[k] - p.b0) * p.s;
  } else if (nc == 1) {
    const double* x = r.x.data() + i0;
    const double b = p.b[0];
    for (size_t k = 0; k < len; ++k)
      z[k] = (y[k] - (p.b0 + b * x[k])) * p.s;
  } else {
    // The locations first (in z), column by column: each row's sum in the
    // order b0 + b(0) x(0) + b(1) x(1) + ..., the rows side by side.
    const size_t n = r.Size();
    for (size_t k = 0; k < len; ++k)
      z[k] = p.b0;
    for (size_t j = 0; j < nc; ++j) {
      const double* x = r.x.data() + j * n + i0;
      const double b = p.b[j];
      for (size_t k = 0; k < len; ++k)
        z[k] = z[k] + b * x[k];
    }
    for (size_t k = 0; k < len; ++k)
      z[k] = (y[k] - z[k]) * p.s;
  }
}

// The terms t of the entries [c0, c0 + len) at point pt, z their
// standardised values (e: room for len values).
void ExtremeValueTerms(const EvRows& r, const EvPoint& pt, size_t c0, size_t len, const double* z,
                       double* e, double* t) {
  ExpArray(z, e, len);
  const double* y = r.y.data() + c0;
  const double* a = r.a.data() + c0;
  const double* w = r.w.data() + c0;
  for (size_t i = 0; i < len; ++i)
    t[i] = a[i] * ((z[i] + pt.c) - pt.j * y[i]) - w[i] * e[i];
}

// q = ln(1 - Phi(z)) as LogNormalUpper gives it (tails.h), its middle range
// [-5, 37) through the vector routines (q and z apart).
void NormalUpperLogs(const double* z, size_t m, double* q) {
  for (size_t i = 0; i < m; ++i)
    q[i] = z[i] / 1.4142135623730950488;
  ErfcArray(q, q, m);
  for (size_t i = 0; i < m; ++i)
    q[i] = 0.5 * q[i];
  LogArray(q, q, m);
  for (size_t i = 0; i < m; ++i)
    if (!(z[i] >= -5 && z[i] < 37)) q[i] = LogNormalUpper(z[i]);
}

void NormalTerms(const EvRows& r, const EvPoint& pt, size_t c0, size_t len, const double* z,
                 double* e, double* t) {
  const double* y = r.y.data() + c0;
  const double* a = r.a.data() + c0;
  const double* w = r.w.data() + c0;
  // Exact failures up to `split`, units still running from it.
  const size_t split = std::min(len, r.exact > c0 ? r.exact - c0 : 0);
  for (size_t i = 0; i < split; ++i)
    t[i] = a[i] * ((pt.c - pt.j * y[i]) - 0.5 * z[i] * z[i]);
  NormalUpperLogs(z + split, len - split, e + split);
  for (size_t i = split; i < len; ++i)
    t[i] = w[i] * e[i];
}

// ln(1 + e^z) = max(z, 0) + ln(1 + e^-|z|), which neither overflows nor
// loses the small values of a far tail.
void LogisticTerms(const EvRows& r, const EvPoint& pt, size_t c0, size_t len, const double* z,
                   double* e, double* t) {
  for (size_t i = 0; i < len; ++i)
    e[i] = -std::fabs(z[i]);
  ExpArray(e, e, len);
  Log1pArray(e, e, len);
  const double* y = r.y.data() + c0;
  const double* a = r.a.data() + c0;
  const double* w = r.w.data() + c0;
  for (size_t i = 0; i < len; ++i) {
    double softplus = (z[i] > 0 ? z[i] : 0.0) + e[i];
    t[i] = a[i] * ((z[i] + pt.c) - pt.j * y[i]) - (a[i] + w[i]) * softplus;
  }
}

// The sums of block `blk` at the k points into out[0 .. k).
void BlockSums(const EvRows& r, const EvPoint* pts, size_t k, size_t blk, double* out) {
  const size_t first = blk * kEvBlock, last = std::min(r.Size(), first + kEvBlock);
  double z[kChunk], e[kChunk], t[kChunk];
  for (size_t p = 0; p < k; ++p) {
    const EvPoint& pt = pts[p];
    double lane[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (size_t c0 = first; c0 < last; c0 += kChunk) {
      const size_t len = std::min(kChunk, last - c0);
      Locate(r, pt, c0, len, z);
      switch (r.family) {
        case PassFamily::ExtremeValue:
          ExtremeValueTerms(r, pt, c0, len, z, e, t);
          break;
        case PassFamily::Normal:
          NormalTerms(r, pt, c0, len, z, e, t);
          break;
        default:
          LogisticTerms(r, pt, c0, len, z, e, t);
      }
      size_t i = 0;
      for (; i + 8 <= len; i += 8)
        for (size_t l = 0; l < 8; ++l)
          lane[l] += t[i + l];
      for (; i < len; ++i)
        lane[i % 8] += t[i];
    }
    out[p] =
        ((lane[0] + lane[1]) + (lane[2] + lane[3])) + ((lane[4] + lane[5]) + (lane[6] + lane[7]));
  }
}

}  // namespace

long FreeCores() {
  // The affinity mask, which a pinned run narrows (the machine's count where
  // it cannot be read): threads that wait for a core cost more than they save.
  cpu_set_t set;
  CPU_ZERO(&set);
  long cores = sched_getaffinity(0, sizeof set, &set) == 0
                   ? std::max(1, CPU_COUNT(&set))
                   : static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
  double load[1] = {0};
  if (getloadavg(load, 1) == 1)
    cores = static_cast<long>(static_cast<double>(cores) - load[0] + 0.5);
  return std::max(cores, 1L);
}

int PassThreads(size_t n) {
  long blocks = static_cast<long>(n / (2 * kEvBlock));
  if (blocks < 2) return 1;
  return static_cast<int>(
      std::clamp(std::min(blocks, FreeCores()), 1L, static_cast<long>(kMaxThreads)));
}

void ExtremeValueSums(const EvRows& r, const EvPoint* pts, size_t k, double* out) {
  const size_t blocks = (r.Size() + kEvBlock - 1) / kEvBlock;
  std::vector<double> part(blocks * k, 0.0);
  const size_t threads = std::min(static_cast<size_t>(std::max(1, r.threads)), blocks);
  auto run = [&](size_t t) {
    for (size_t b = t; b < blocks; b += threads)
      BlockSums(r, pts, k, b, part.data() + b * k);
  };
  // A thread that cannot be started leaves its blocks to this one.
  std::vector<std::thread> pool;
  size_t started = 1;
  try {
    for (; started < threads; ++started)
      pool.emplace_back(run, started);
  } catch (const std::system_error&) {
  }
  run(0);
  for (size_t t = started; t < threads; ++t)
    run(t);
  for (auto& th : pool)
    th.join();
  for (size_t p = 0; p < k; ++p) {
    double s = 0;
    for (size_t b = 0; b < blocks; ++b)
      s += part[b * k + p];
    out[p] = s;
  }
}

double OnePassValue(const EvRows& r, EvAt& at) {
  at.pt.b = at.b.data();
  double sum = 0;
  ExtremeValueSums(r, &at.pt, 1, &sum);
  double L = sum + at.rest;
  return std::isfinite(L) ? L : NAN;
}

}  // namespace kovex
