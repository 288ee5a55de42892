// Central finite differences of an objective with relative steps: the value
// and gradient (EvalFuncGrad) and the full matrix of second derivatives
// (EvalHessian). An objective is a callable double(Array<double>& x) on the
// parameters x(1..n); it may rewrite x (some likelihood models do). When it
// also has Workers() > 1 it leaves x alone, and the independent points of one
// call are evaluated at once on that many threads, each on its own copy of x;
// the results are combined in the serial order, a failure is the first in
// that order and leaves x as the serial code would.
#pragma once

#include <cmath>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "foundation/arith.h"
#include "foundation/array.h"

namespace kovex {

// Step bases: the square root (gradient) and fourth root (second
// derivatives) of the machine precision 5E-16.
inline double GradientStepBase() {
  return std::sqrt(5E-16);
}
// The step base of the gradient that checks an end point: the cube root of
// 5E-16, where the truncation and the rounding errors of a central
// difference are of one size.
inline double CheckStepBase() {
  return std::cbrt(5E-16);
}
inline double HessianStepBase() {
  return std::sqrt(std::sqrt(5E-16));
}

namespace fdiff_detail {

// One point of a difference scheme: x with x(i) = vi and, when j > 0, x(j) = vj.
struct Point {
  long i = 0;
  double vi = 0;
  long j = 0;
  double vj = 0;
};

template <class Obj>
int WorkersOf(const Obj& obj) {
  if constexpr (requires { obj.Workers(); })
    return obj.Workers();
  else
    return 1;
}

// Whether the objective evaluates the points at x together (EvalMany).
template <class Obj>
bool BatchesAt(const Obj& obj, const Array<double>& x) {
  if constexpr (requires { obj.Batches(x); })
    return obj.Batches(x);
  else
    return false;
}

// Evaluates every point, together where the objective batches them, else on
// `workers` threads; value or failure per point.
template <class Obj>
void EvalPoints(Obj& obj, const Array<double>& x, const std::vector<Point>& pts,
                std::vector<double>& val, std::vector<std::exception_ptr>& fail, int workers) {
  if constexpr (requires { obj.Batches(x); }) {
    if (obj.Batches(x)) {
      std::vector<Array<double>> ps(pts.size(), x);
      for (size_t p = 0; p < pts.size(); ++p) {
        if (pts[p].i > 0) ps[p](pts[p].i) = pts[p].vi;
        if (pts[p].j > 0) ps[p](pts[p].j) = pts[p].vj;
      }
      obj.EvalMany(ps, val, fail);
      return;
    }
  }
  size_t k = pts.size();
  val.assign(k, 0.0);
  fail.assign(k, nullptr);
  auto run = [&](size_t first) {
    Array<double> xc = x;
    for (size_t p = first; p < k; p += static_cast<size_t>(workers)) {
      const Point& q = pts[p];
      if (q.i > 0) xc(q.i) = q.vi;
      if (q.j > 0) xc(q.j) = q.vj;
      try {
        val[p] = obj(xc);
      } catch (...) {
        fail[p] = std::current_exception();
      }
      if (q.i > 0) xc(q.i) = x(q.i);
      if (q.j > 0) xc(q.j) = x(q.j);
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(workers - 1));
  for (int t = 1; t < workers; ++t)
    threads.emplace_back(run, static_cast<size_t>(t));
  run(0);
  for (auto& t : threads)
    t.join();
}

}  // namespace fdiff_detail

// f = objective at x; g(i) = ((f(x + h e_i) - f(x - h e_i)) * 0.5) / h with
// h = |x(i)| * sqrt(5E-16) (sqrt(5E-16) itself when x(i) = 0). 2n + 1
// evaluations; x comes back as it was (entries the objective rewrote aside).
// `h0` replaces sqrt(5E-16) where a gradient must hold more digits than the
// rounding of a long sum leaves at that step (the check of an end point).
// `mags`, when given, holds by index the magnitude each step is taken
// relative to in place of |x(i)| (the check of an end point, where a
// location near 0 would give a step the rounding swamps).
template <class Obj>
void EvalFuncGrad(Obj&& obj, Array<double>& x, double& f, Array<double>& g,
                  double h0 = GradientStepBase(), const std::vector<double>* mags = nullptr) {
  long n = x.UBound(1);
  int workers = fdiff_detail::WorkersOf(obj);
  if ((workers > 1 || fdiff_detail::BatchesAt(obj, x)) && n >= 1) {
    std::vector<fdiff_detail::Point> pts;
    pts.push_back({});
    std::vector<double> hs(static_cast<size_t>(n) + 1);
    for (long i = 1; i <= n; ++i) {
      double xi = x(i);
      double h = (mags ? (*mags)[static_cast<size_t>(i)] : std::fabs(xi)) * h0;
      if (h == 0) h = h0;
      hs[i] = h;
      pts.push_back({i, h + xi});
      pts.push_back({i, xi - h});
    }
    std::vector<double> v;
    std::vector<std::exception_ptr> fail;
    fdiff_detail::EvalPoints(obj, x, pts, v, fail,
                             std::min<int>(workers, static_cast<int>(pts.size())));
    if (fail[0]) std::rethrow_exception(fail[0]);
    f = v[0];
    for (long i = 1; i <= n; ++i) {
      size_t p = static_cast<size_t>(2 * i - 1);
      if (fail[p] || fail[p + 1]) {
        x(i) = fail[p] ? pts[p].vi : pts[p + 1].vi;
        std::rethrow_exception(fail[p] ? fail[p] : fail[p + 1]);
      }
      g(i) = Div(Finite((v[p] - v[p + 1]) * 0.5), hs[i]);
    }
    return;
  }
  f = obj(x);
  for (long i = 1; i <= n; ++i) {
    double xi = x(i);
    double h = (mags ? (*mags)[static_cast<size_t>(i)] : std::fabs(xi)) * h0;
    if (h == 0) h = h0;
    x(i) = h + xi;
    double fplus = obj(x);
    x(i) = xi - h;
    double fminus = obj(x);
    x(i) = xi;
    g(i) = Div(Finite((fplus - fminus) * 0.5), h);
  }
}

// H(i, j) by central differences with h = |x(i)| * 5E-16^(1/4) (the base
// itself when x(i) = 0); every cell is computed by itself, so the two halves
// may differ in the last bits. 1 + 2n + 4n(n - 1) evaluations. `mags` as
// for EvalFuncGrad.
template <class Obj>
void EvalHessian(Obj&& obj, Array<double>& x, Array<double>& H,
                 const std::vector<double>* mags = nullptr) {
  const double h0 = HessianStepBase();
  auto step = [h0, mags](double v, long i) {
    double h = (mags ? (*mags)[static_cast<size_t>(i)] : std::fabs(v)) * h0;
    return h == 0 ? h0 : h;
  };
  int workers = fdiff_detail::WorkersOf(obj);
  long n = x.UBound(1);
  if ((workers > 1 || fdiff_detail::BatchesAt(obj, x)) && n >= 1) {
    // Points in the serial order: f0, then per (i, j) four points (i <> j)
    // or two (i = j).
    std::vector<fdiff_detail::Point> pts;
    pts.push_back({});
    for (long i = 1; i <= n; ++i) {
      double xi = x(i), hi = step(xi, i);
      for (long j = 1; j <= n; ++j) {
        if (i != j) {
          double xj = x(j), hj = step(xj, j);
          pts.push_back({i, hi + xi, j, hj + xj});
          pts.push_back({i, xi - hi, j, hj + xj});
          pts.push_back({i, hi + xi, j, xj - hj});
          pts.push_back({i, xi - hi, j, xj - hj});
        } else {
          pts.push_back({i, hi + xi});
          pts.push_back({i, xi - hi});
        }
      }
    }
    std::vector<double> v;
    std::vector<std::exception_ptr> fail;
    fdiff_detail::EvalPoints(obj, x, pts, v, fail,
                             std::min<int>(workers, static_cast<int>(pts.size())));
    if (fail[0]) std::rethrow_exception(fail[0]);
    double f0 = v[0];
    size_t p = 1;
    auto check = [&](size_t q) {
      if (!fail[q]) return;
      x(pts[q].i) = pts[q].vi;
      if (pts[q].j > 0) x(pts[q].j) = pts[q].vj;
      std::rethrow_exception(fail[q]);
    };
    for (long i = 1; i <= n; ++i) {
      double hi = step(x(i), i);
      for (long j = 1; j <= n; ++j) {
        if (i != j) {
          double hj = step(x(j), j);
          for (size_t q = p; q < p + 4; ++q)
            check(q);
          double acc = v[p] - v[p + 1];
          acc = acc - v[p + 2];
          acc = acc + v[p + 3];
          H(i, j) = Div(Div(Finite(acc) / 4, hi), hj);
          p += 4;
        } else {
          check(p);
          check(p + 1);
          double acc = v[p + 1] + v[p];
          H(i, i) = Div(Div(Finite(acc - (f0 + f0)), hi), hi);
          p += 2;
        }
      }
    }
    return;
  }
  double f0 = obj(x);
  for (long i = 1; i <= x.UBound(1); ++i) {
    for (long j = 1; j <= x.UBound(1); ++j) {
      double xi = x(i), hi = step(xi, i);
      if (i != j) {
        double xj = x(j), hj = step(xj, j);
        x(i) = hi + xi;
        x(j) = hj + xj;
        double fpp = obj(x);
        x(i) = xi - hi;
        x(j) = hj + xj;
        double fmp = obj(x);
        double acc = fpp - fmp;
        x(i) = hi + xi;
        x(j) = xj - hj;
        double fpm = obj(x);
        acc = acc - fpm;
        x(i) = xi - hi;
        x(j) = xj - hj;
        double fmm = obj(x);
        acc = acc + fmm;
        x(i) = xi;
        x(j) = xj;
        H(i, j) = Div(Div(Finite(acc) / 4, hi), hj);
      } else {
        x(i) = hi + xi;
        double fp1 = obj(x);
        x(i) = xi - hi;
        double fm1 = obj(x);
        double acc = fm1 + fp1;
        x(i) = xi;
        H(i, i) = Div(Div(Finite(acc - (f0 + f0)), hi), hi);
      }
    }
  }
}

// The likelihood-bound forms: the objective is NegLogLikelihood(x, SA, EA, FA, dist, hold).
void EvalFuncGrad(Array<double>& x, double& f, Array<double>& g, Array<double>& SA,
                  Array<double>& EA, Array<double>& FA, std::string dist, Array<double>& hold);
void EvalHessian(Array<double>& x, Array<double>& H, Array<double>& SA, Array<double>& EA,
                 Array<double>& FA, std::string dist, Array<double>& hold);

}  // namespace kovex
