// The link functions of the logistic regressions: distribution function,
// density and quantile of the logistic ("Logit"), standard normal ("Normit")
// and smallest extreme value ("Gompit") distributions. A text other than the
// three names is no error: every function then gives 0.
#include <cmath>

#include "foundation/arith.h"
#include "models/yLogistic.h"

namespace kovex {

namespace {
constexpr double kDensityFloor = 1E-15;
}  // namespace

yLogistic::Link yLogistic::LinkOf(const std::string& link) {
  if (link == "Logit") return Link::Logit;
  if (link == "Normit") return Link::Normit;
  if (link == "Gompit") return Link::Gompit;
  return Link::Other;
}

double yLogistic::LinkCDF(double x, Link link) {
  switch (link) {
    case Link::Logit:
      return Div(1, Exp(-x) + 1);
    case Link::Normit:
      return ExcelApp->NormSDist(x);
    case Link::Gompit:
      return 1 - Exp(-Exp(x));
    case Link::Other:
      break;
  }
  return 0;
}

double yLogistic::LinkDensity(double x, Link link) {
  double d = 0;
  switch (link) {
    case Link::Logit: {
      const double e = Exp(x);
      d = Div(e, Pow(e + 1, 2));
      break;
    }
    case Link::Normit:
      d = Div(Exp(-Mul(x, x) / 2), std::sqrt(2 * ExcelApp->Pi()));
      break;
    case Link::Gompit: {
      const double e = Exp(x);
      d = Mul(e, Exp(-e));
      break;
    }
    case Link::Other:
      return 0;
  }
  return ExcelApp->Max(d, kDensityFloor);
}

double yLogistic::LinkInverse(double p, Link link) {
  switch (link) {
    case Link::Logit:
      return Log(Div(p, 1 - p));
    case Link::Normit:
      return ExcelApp->NormSInv(p);
    case Link::Gompit: {
      const double q = 1 - ExcelApp->Max(p, kDensityFloor);
      return Log(-Log(q));
    }
    case Link::Other:
      break;
  }
  return 0;
}

double yLogistic::LinkCDF(double x, const std::string& link) {
  return LinkCDF(x, LinkOf(link));
}

double yLogistic::LinkDensity(const Variant& x, const std::string& link) {
  return LinkDensity(x.ToDouble(), LinkOf(link));
}

double yLogistic::LinkInverse(double p, const std::string& link) {
  return LinkInverse(p, LinkOf(link));
}

}  // namespace kovex
