// Percentile and characteristic tables of the distributions whose bounds are
// taken on the log scale: Weibull, exponential, lognormal, loglogistic.
#include <optional>

#include "lifedata/perc_spread.h"
#include "lifedata/perc_table.h"

namespace kovex::perc {

namespace {

// exp(Para2 w + Para1) at row r of T for the quantile w of ln t, its standard
// error from the quantile v (the same value, possibly formed another way) and
// the bounds on the log scale (unset: no estimate).
void LogLinearRow(Table& t, Array<double>& T, long r, const std::function<double()>& w,
                  const std::function<double()>& v) {
  Table::Set(T(r, 1), [&] { return Exp(Add(Mul(t.Para2, w()), t.Para1)); });
  if (Table::Has(T, r, 1)) {
    Table::Set(T(r, 2), [&] {
      double vv = v();
      double s = Add(Add(Mul(Sq(vv), t.var2), t.var1), Mul(Mul(2, vv), t.covar12));
      return Pow(Mul(s, Sq(T(r, 1))), 0.5);
    });
  }
  t.LogBounds(T, r);
}

}  // namespace

// Weibull: Para1 the scale, Para2 the shape. Percentile standard errors in
// closed form; mean, standard deviation and interquartile range by forward
// differences.
void Weibull(Table& t) {
  auto row = [&t](Array<double>& T, long r, const std::function<double()>& pct) {
    Table::Set(T(r, 1), [&] {
      double p = pct() / 100;
      const double base = Neg(Log(1 - p));
      // With a shape near 0, (-ln(1 - p))^(1 / shape) leaves a double (to 0
      // or beyond its largest value) while the percentile, that times a
      // scale far from 1, does not: ln eta + ln(-ln(1 - p)) / shape.
      double q = 0;
      try {
        q = Mul(Pow(base, Div(1, t.Para2)), t.Para1);
        if (q != 0 || !(base > 0)) return q;
      } catch (const Error& e) {
        if (e.number() != err::kOverflow || !(base > 0)) throw;
      }
      return Exp(Add(Log(t.Para1), Div(Log(base), t.Para2)));
    });
    std::optional<double> u;
    Table::Set(u, [&] {
      double p = pct() / 100;
      return Log(Neg(Log(1 - p)));
    });
    if (Table::Has(T, r, 1)) {
      Table::Set(T(r, 2), [&] {
        double e = T(r, 1);
        // At the percent 0 every term carries e^2 = 0 and u is not needed.
        double uu = u ? *u : (e == 0 ? 0 : Need(u));
        double s = Mul(Div(Sq(e), Sq(t.Para1)), t.var1);
        s = Add(s, Mul(Div(Mul(Sq(uu), Sq(e)), Pow(t.Para2, 4)), t.var2));
        s = Finite(s - Mul(Div(Mul(Mul(2, uu), Sq(e)), Mul(t.Para1, Sq(t.Para2))), t.covar12));
        return Pow(s, 0.5);
      });
    }
    t.LogBounds(T, r);
  };
  t.PercentRows(row);

  Array<double>& M = t.PMM;
  auto mean = [&t](double a, double b) { return Mul(a, t.Gamma(1 + Div(1, b))); };
  Table::Set(M(1, 1), [&] { return Mul(t.Para1, t.Gamma(Div(1, t.Para2) + 1)); });
  t.ForwardSE(M, 1, mean);
  t.LogBounds(M, 1);

  // The difference of the two moments is formed from its log-gamma series
  // where it is small against them (a large shape).
  auto sd = [&t](double a, double b) { return WeibullSD(t.host, a, b); };
  Table::Set(M(2, 1), [&] { return sd(t.Para1, t.Para2); });
  t.ForwardSE(M, 2, sd);
  t.LogBounds(M, 2);

  t.QuartileRows(row);

  auto iqr = [](double a, double b) {
    return Finite(Mul(a, Pow(Neg(Log(1 - 0.75)), Div(1, b))) -
                  Mul(a, Pow(Neg(Log(1 - 0.25)), Div(1, b))));
  };
  Table::Set(M(6, 1), [&] { return iqr(t.Para1, t.Para2); });
  t.ForwardSE(M, 6, iqr);
  t.LogBounds(M, 6);
}

// Exponential: Para1 the mean; Para2, var2 and covar12 are not read.
void Exponential(Table& t) {
  auto factor = [](double percent) { return Neg(Log(1 - percent / 100)); };
  auto row = [&t, &factor](Array<double>& T, long r, const std::function<double()>& pct) {
    Table::Set(T(r, 1), [&] { return Mul(factor(pct()), t.Para1); });
    if (Table::Has(T, r, 1))
      Table::Set(T(r, 2), [&] { return Pow(Mul(Sq(factor(pct())), t.var1), 0.5); });
    t.LogBounds(T, r);
  };
  t.PercentRows(row);

  Array<double>& M = t.PMM;
  Table::Set(M(1, 1), [&] { return t.Para1; });
  if (Table::Has(M, 1, 1)) Table::Set(M(1, 2), [&] { return Pow(Mul(Sq(1), t.var1), 0.5); });
  t.LogBounds(M, 1);
  // The standard deviation equals the mean: row 2 repeats row 1.
  for (long c = 1; c <= 4; ++c)
    Table::Set(M(2, c), [&] { return M(1, c); });

  t.QuartileRows(row);

  Table::Set(M(6, 1), [&] { return Finite(Mul(factor(75), t.Para1) - Mul(factor(25), t.Para1)); });
  if (Table::Has(M, 6, 1))
    Table::Set(M(6, 2), [&] { return Pow(Mul(Sq(Finite(factor(75) - factor(25))), t.var1), 0.5); });
  t.LogBounds(M, 6);
}

// Lognormal: Para1 and Para2 the mean and standard deviation of ln t.
void Lognormal(Table& t) {
  auto row = [&t](Array<double>& T, long r, const std::function<double()>& pct) {
    std::optional<double> q;
    Table::Set(q, [&] { return t.host.NormSInv(pct() / 100); });
    LogLinearRow(
        t, T, r, [&] { return Need(q); }, [&] { return Need(q); });
  };
  t.PercentRows(row);

  Array<double>& M = t.PMM;
  const double mu = t.Para1, sigma = t.Para2;
  Table::Set(M(1, 1), [&] { return Exp(Add(Mul(Sq(sigma), 0.5), mu)); });
  if (Table::Has(M, 1, 1)) {
    Table::Set(M(1, 2), [&] {
      double s =
          Add(Add(Mul(Sq(1), t.var1), Mul(Mul(2, sigma), t.covar12)), Mul(Sq(sigma), t.var2));
      return Mul(Pow(s, 0.5), M(1, 1));
    });
  }
  t.LogBounds(M, 1);

  auto sd = [](double a, double b) { return LognormalSD(a, b); };
  Table::Set(M(2, 1), [&] { return sd(mu, sigma); });
  t.ForwardSE(M, 2, sd);
  t.LogBounds(M, 2);

  t.QuartileRows(row);

  auto iqr = [&t](double a, double b) {
    double q75 = t.host.NormSInv(0.75);
    double e75 = Exp(Add(a, Mul(b, q75)));
    double q25 = t.host.NormSInv(0.25);
    return Finite(e75 - Exp(Add(a, Mul(b, q25))));
  };
  Table::Set(M(6, 1), [&] { return iqr(mu, sigma); });
  t.ForwardSE(M, 6, iqr);
  t.LogBounds(M, 6);
}

// Loglogistic: Para1 and Para2 the location and scale of ln t. The mean
// exists only for a scale below 1, the standard deviation below 1/2.
void Loglogistic(Table& t) {
  auto row = [&t](Array<double>& T, long r, const std::function<double()>& pct) {
    std::optional<double> w;
    Table::Set(w, [&] { return Logit(pct()); });
    LogLinearRow(
        t, T, r, [&] { return Logit(pct()); }, [&] { return Need(w); });
  };
  t.PercentRows(row);

  Array<double>& M = t.PMM;
  auto mean = [&t](double a, double b) { return Mul(Mul(Exp(a), t.Gamma(1 + b)), t.Gamma(1 - b)); };
  auto sd = [](double a, double b) { return LoglogisticSD(a, b); };
  const std::function<double(double, double)> moments[] = {mean, sd};
  for (long r = 1; r <= 2; ++r) {
    if (1 - t.Para2 > 0) {
      Table::Set(M(r, 1), [&] { return moments[r - 1](t.Para1, t.Para2); });
      t.ForwardSE(M, r, moments[r - 1]);
      t.LogBounds(M, r);
    } else {
      for (long c = 1; c <= 4; ++c)
        Table::Set(M(r, c), [] { return MissingValue; });
    }
  }

  t.QuartileRows(row);

  auto iqr = [](double a, double b) {
    double w75 = Logit(75), w25 = Logit(25);
    return Finite(Exp(Add(Mul(w75, b), a)) - Exp(Add(Mul(w25, b), a)));
  };
  Table::Set(M(6, 1), [&] {
    double w75 = Logit(75), w25 = Logit(25);
    return Finite(Exp(Add(Mul(t.Para2, w75), t.Para1)) - Exp(Add(Mul(t.Para2, w25), t.Para1)));
  });
  t.ForwardSE(M, 6, iqr);
  t.LogBounds(M, 6);
}

}  // namespace kovex::perc
