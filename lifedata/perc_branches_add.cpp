// Percentile and characteristic tables of the location-scale distributions
// whose bounds are additive: smallest extreme value, normal, logistic. All
// standard errors are closed forms.
#include <optional>

#include "lifedata/perc_table.h"
#include "lifedata_engine/scalar.h"

namespace kovex::perc {

namespace {

// The standardized quantile ln(-ln(1 - p)) of the smallest extreme value.
double Sev(double percent) {
  double p = percent / 100;
  return Log(Neg(Log(1 - p)));
}

// (w^2 var2 + var1 + 2 w covar12)^0.5: the standard error of Para2 w + Para1.
double LinearSE(const Table& t, double w) {
  return Pow(Add(Add(Mul(Sq(w), t.var2), t.var1), Mul(Mul(2, w), t.covar12)), 0.5);
}

// Para2 w + Para1 at row r of T for the quantile w (unset: no estimate).
void LinearRow(Table& t, Array<double>& T, long r, const std::function<double()>& w) {
  Table::Set(T(r, 1), [&] { return Add(Mul(t.Para2, w()), t.Para1); });
  if (Table::Has(T, r, 1)) Table::Set(T(r, 2), [&] { return LinearSE(t, w()); });
  t.AddBounds(T, r);
}

}  // namespace

// Smallest extreme value: Para1 the location, Para2 the scale.
void SmallestExtremeValue(Table& t) {
  // The quantile is formed afresh in each step that uses it.
  auto row = [&t](Array<double>& T, long r, const std::function<double()>& pct) {
    LinearRow(t, T, r, [&] { return Sev(pct()); });
  };
  t.PercentRows(row);

  Array<double>& M = t.PMM;
  Table::Set(M(1, 1), [&] { return Finite(t.Para1 - Mul(0.5772, t.Para2)); });
  if (Table::Has(M, 1, 1)) Table::Set(M(1, 2), [&] { return t.Delta(1, -0.5772); });
  t.AddBounds(M, 1);

  Table::Set(M(2, 1), [&] { return Mul(Pow(Sq(PiValue()) / 6, 0.5), t.Para2); });
  if (Table::Has(M, 2, 1)) {
    Table::Set(M(2, 2), [&] {
      double s = Add(Mul(Sq(0), t.var1), Mul(Mul(2 * 0, Pow(Sq(PiValue()) / 6, 0.5)), t.covar12));
      s = Add(s, Mul(Sq(Pow(Sq(PiValue()) / 6, 0.5)), t.var2));
      return Pow(s, 0.5);
    });
  }
  t.AddBounds(M, 2);

  t.QuartileRows(row);

  Table::Set(M(6, 1), [&] {
    return Finite(Add(Mul(t.Para2, Sev(75)), t.Para1) - Add(Mul(t.Para2, Sev(25)), t.Para1));
  });
  if (Table::Has(M, 6, 1))
    Table::Set(M(6, 2), [&] { return t.Delta(0, Finite(Sev(75) - Sev(25))); });
  t.AddBounds(M, 6);
}

// Normal: Para1 the mean, Para2 the standard deviation.
void Normal(Table& t) {
  auto row = [&t](Array<double>& T, long r, const std::function<double()>& pct) {
    std::optional<double> q;
    Table::Set(q, [&] { return t.host.NormSInv(pct() / 100); });
    LinearRow(t, T, r, [&] { return Need(q); });
  };
  t.PercentRows(row);

  Array<double>& M = t.PMM;
  Table::Set(M(1, 1), [&] { return t.Para1; });
  if (Table::Has(M, 1, 1)) {
    Table::Set(M(1, 2), [&] {
      return Pow(Add(Mul(Sq(0), t.var2), Add(Mul(Sq(1), t.var1), Mul(0, t.covar12))), 0.5);
    });
  }
  t.AddBounds(M, 1);

  Table::Set(M(2, 1), [&] { return t.Para2; });
  if (Table::Has(M, 2, 1)) {
    Table::Set(M(2, 2), [&] {
      return Pow(Add(Mul(Sq(1), t.var2), Add(Mul(Sq(0), t.var1), Mul(0, t.covar12))), 0.5);
    });
  }
  t.AddBounds(M, 2);

  t.QuartileRows(row);

  Table::Set(M(6, 1), [&] {
    double q75 = t.host.NormSInv(0.75), q25 = t.host.NormSInv(0.25);
    return Finite(Add(t.Para1, Mul(t.Para2, q75)) - Add(t.Para1, Mul(t.Para2, q25)));
  });
  if (Table::Has(M, 6, 1)) {
    Table::Set(M(6, 2), [&] {
      double d = t.host.NormSInv(0.75) - t.host.NormSInv(0.25);
      double s = Add(Mul(Sq(0), t.var1), Mul(Mul(0, d), t.covar12));
      return Pow(Add(s, Mul(Sq(d), t.var2)), 0.5);
    });
  }
  t.AddBounds(M, 6);
}

// Logistic: Para1 the location, Para2 the scale.
void Logistic(Table& t) {
  auto row = [&t](Array<double>& T, long r, const std::function<double()>& pct) {
    std::optional<double> w;
    Table::Set(w, [&] { return Logit(pct()); });
    LinearRow(t, T, r, [&] { return Need(w); });
  };
  t.PercentRows(row);

  Array<double>& M = t.PMM;
  Table::Set(M(1, 1), [&] { return t.Para1; });
  if (Table::Has(M, 1, 1)) {
    Table::Set(M(1, 2), [&] {
      return Pow(Add(Add(Mul(Sq(1), t.var1), Mul(0, t.covar12)), Mul(Sq(0), t.var2)), 0.5);
    });
  }
  t.AddBounds(M, 1);

  Table::Set(M(2, 1), [&] { return Mul(Pow(Sq(PiValue()) / 3, 0.5), t.Para2); });
  if (Table::Has(M, 2, 1)) {
    Table::Set(M(2, 2), [&] {
      double s = Add(Mul(Sq(0), t.var1), Mul(Mul(Pow(Sq(PiValue()) / 3, 0.5), 0), t.covar12));
      s = Add(s, Mul(Sq(Pow(Sq(PiValue()) / 3, 0.5)), t.var2));
      return Pow(s, 0.5);
    });
  }
  t.AddBounds(M, 2);

  t.QuartileRows(row);

  Table::Set(M(6, 1), [&] {
    double w75 = Logit(75), w25 = Logit(25);
    return Finite(Add(Mul(t.Para2, w75), t.Para1) - Add(Mul(t.Para2, w25), t.Para1));
  });
  if (Table::Has(M, 6, 1)) {
    Table::Set(M(6, 2), [&] {
      double d = Log(0.75 / (1 - 0.75)) - Log(0.25 / (1 - 0.25));
      double s = Add(Mul(Sq(0), t.var1), Mul(Mul(d, 0), t.covar12));
      return Pow(Add(s, Mul(Sq(d), t.var2)), 0.5);
    });
  }
  t.AddBounds(M, 6);
}

}  // namespace kovex::perc
