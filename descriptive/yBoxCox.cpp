#include "descriptive/yBoxCox.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/level_index.h"
#include "foundation/shown_text.h"
#include "foundation/sorting.h"
#include "foundation/text.h"
#include "spc/constants.h"

namespace kovex {

namespace {

// The standard deviation of the standardised transformed data as a function
// of lambda. The subgroups are indexed once; each evaluation is one pass over
// the data (plus one over the stored values for the subgroup means).
class SpreadCurve {
 public:
  SpreadCurve(const Array<double>& dy, const Array<std::string>& dx) {
    n_ = dy.UBound();
    // Two equal consecutive labels anywhere make every label a subgroup;
    // otherwise each observation stands alone.
    for (long i = 2; i <= n_ && !grouped_; ++i)
      grouped_ = dx(i - 1) == dx(i);

    z_.resize(static_cast<size_t>(n_ > 0 ? n_ : 0));
    for (long i = 1; i <= n_; ++i) {
      const double y = dy(i);
      // The logarithm of a non-positive observation fails; the hint names it.
      if (!(y > 0))
        RaiseWithHint(err::kInvalidArgument, "dy row " + std::to_string(i) + " is " + NumToText(y) +
                                                 "; the observations must all be positive");
      z_[i - 1] = Log(y);
    }
    // The mean logarithm as the first plus the mean difference from it: the
    // same number, but equal observations give z = 0 exactly.
    const double first = n_ > 0 ? z_[0] : 0;
    double sumDiff = 0;
    for (double z : z_)
      sumDiff += z - first;
    const double lnGm = first + Div(Finite(sumDiff), static_cast<double>(n_));
    gm_ = Exp(lnGm);
    for (double& z : z_)
      z -= lnGm;
    if (!grouped_) return;
    WarnLabelsApartByBlanks({{"dx", LabelsApartByBlanks(dx)}});

    // A subgroup is every observation of one label, wherever it stands; the
    // degrees of freedom count (size - 1) once per run of equal labels.
    // Both are 16-bit counts: beyond 32767 they fail with 6, named.
    const char* const instead =
        "BoxcoxOutput holds the subgroups' sizes and their summed degrees of freedom in 16-bit "
        "counts; individual values (no two neighbours of dx sharing a label) have no such limit";
    std::unordered_map<std::string_view, int32_t> index;
    group_.resize(z_.size());
    for (long i = 1; i <= n_; ++i) {
      auto it = index.emplace(dx(i), static_cast<int32_t>(size_.size())).first;
      if (it->second == static_cast<int32_t>(size_.size())) size_.push_back(0);
      group_[i - 1] = it->second;
      size_[it->second] = Count16(
          size_[it->second] + 1LL, [&] { return "the size of subgroup " + ShownValue(dx(i)); },
          instead);
    }
    long long df = 0;  // every term is 0 or more: the sum passes 32767 where a partial one does
    for (long i = 1; i <= n_; ++i)
      if (i == 1 || dx(i) != dx(i - 1)) df += size_[group_[i - 1]] - 1;
    df_ = Count16(df, "the summed degrees of freedom of the subgroups (D)", instead);
    sum_.resize(size_.size());
    w_.resize(z_.size());
  }

  bool grouped() const { return grouped_; }
  long n() const { return n_; }
  int16_t df() const { return df_; }

  // SD(lambda); a lambda met before gives the value it gave then.
  double operator()(double lambda) {
    auto it = memo_.find(lambda);
    if (it != memo_.end()) return it->second;
    double sd = grouped_ ? Grouped(lambda) : MovingRange(lambda);
    memo_.emplace(lambda, sd);
    return sd;
  }

 private:
  // The standardised transform (y^lambda - 1) / (lambda gm^(lambda - 1)) less
  // its constant (gm^lambda - 1) / (lambda gm^(lambda - 1)), which moves every
  // W alike and changes no spread: W(i) = gm ((y / gm)^lambda - 1) / lambda,
  // or gm ln(y / gm) near lambda = 0. Formed from z = ln(y / gm), it is the
  // same curve in any unit of y times the unit, where y^lambda against the 1
  // would lose every y of a small unit (all W equal, no minimum) and overflow
  // in a large one.
  template <class F>
  void Transform(double lambda, F&& each) {
    const size_t n = z_.size();
    if (std::fabs(lambda) < 1E-7) {
      for (size_t i = 0; i < n; ++i)
        each(i, Mul(gm_, z_[i]));
    } else {
      const double c = Div(gm_, lambda);
      for (size_t i = 0; i < n; ++i)
        each(i, Mul(c, Finite(std::expm1(lambda * z_[i]))));
    }
  }

  // Average moving range / 1.128.
  double MovingRange(double lambda) {
    double sum = 0, prev = 0;
    Transform(lambda, [&](size_t i, double w) {
      if (i > 0) sum += std::fabs(w - prev);
      prev = w;
    });
    return Div(Div(Finite(sum), static_cast<double>(n_ - 1)), 1.128);
  }

  // Pooled within-subgroup standard deviation over c4(D - 1).
  double Grouped(double lambda) {
    std::fill(sum_.begin(), sum_.end(), 0.0);
    Transform(lambda, [&](size_t i, double w) {
      w_[i] = w;
      sum_[group_[i]] += w;
    });
    for (size_t g = 0; g < sum_.size(); ++g)
      sum_[g] = Finite(sum_[g]) / size_[g];
    double ss = 0;
    for (size_t i = 0; i < w_.size(); ++i) {
      const double e = w_[i] - sum_[group_[i]];
      ss += e * e;
    }
    return Div(Sqrt(Div(Finite(ss), df_)), GetC4(df_ - 1));
  }

  long n_ = 0;
  double gm_ = 0;
  bool grouped_ = false;
  std::vector<double> z_, w_, sum_;  // z = ln(y / gm)
  std::vector<int32_t> group_;
  std::vector<int16_t> size_;
  int16_t df_ = 0;
  std::map<double, double> memo_;
};

// The warning of a search that ends without a result at the window whose
// middle is at lambda m.
std::string NoMinimum(double sd1, double sd2, double sd3, double m, bool usesLambda) {
  std::string why =
      sd1 == 0 && sd2 == 0 && sd3 == 0
          ? "every observation equals the others of its subgroup (or its neighbours), so "
            "every lambda gives a standard deviation of 0"
          : "the standard deviation at lambda " + NumToText(m) +
                (sd2 == sd1 || sd2 == sd3 ? " equals a neighbour's" : " is the largest of three");
  return "No best lambda found: " + why + "; lambda, MinimumSD and CISD are left as passed" +
         (usesLambda ? " and Transformed uses the lambda passed" : "");
}

}  // namespace

void yBoxCox::BoxcoxOutput(Array<double>& dy, Array<std::string>& dx, bool /*Transform*/,
                           std::string SpecifyLamda, double& lambda, double& MinimumSD,
                           double& CISD, double& /*LambdaLower*/, double& /*LambdaUpper*/,
                           Array<double>& DataX, Array<double>& DataY, Array<double>& Transformed) {
  SpreadCurve sd(dy, dx);

  std::vector<double> pointL, pointS;
  auto evaluate = [&](double l) {
    const double s = sd(l);
    pointL.push_back(l);
    pointS.push_back(s);
    return s;
  };

  double top = 5, step = 1;
  int16_t iteration = 0;
  for (;;) {
    iteration = Add16(iteration, 1);
    const double sd1 = evaluate(top), sd2 = evaluate(top - step), sd3 = evaluate(top - 2 * step);
    if (iteration == 1000) {
      lambda = MissingValue;
      Warn(
          "No sharp minimum of the standard deviation within 1000 iterations: lambda is "
          "1E+99 and no other result is written");
      return;
    }
    if (sd1 > sd2 && sd2 < sd3 && std::fabs(sd1 - sd2) < sd1 / 20000 &&
        std::fabs(sd3 - sd2) < sd2 / 20000) {
      lambda = top - step;
      MinimumSD = sd2;
      const double df = sd.grouped() ? sd.df() - 1.0 : sd.n() - 1.0;
      // The SD at which the residual sum of squares lies within (1 + t^2 / df)
      // of its minimum: a ratio, so the interval does not depend on the unit.
      const double t = ExcelApp->TInv(0.05, df);
      CISD = Mul(MinimumSD, Sqrt(1 + Div(Mul(t, t), df)));
      break;
    }
    if (sd1 > sd2 && sd2 > sd3) {
      top -= step;  // still falling towards smaller lambda
    } else if (sd1 < sd2 && sd2 < sd3) {
      // Rising towards smaller lambda: the minimum lies above top - step. Move
      // the window just above the old one with half the step; if the minimum
      // lies below it after all, the falling case walks back down.
      top += 2 * step;
      step /= 2;
    } else if (sd1 > sd2 && sd2 < sd3) {
      step /= 2;  // bracketed, not yet sharp
    } else {
      // Flat or peaked: no result, which the caller is told.
      Warn(NoMinimum(sd1, sd2, sd3, top - step, Trim(SpecifyLamda).empty()));
      break;
    }
  }

  // The curve: every distinct lambda evaluated, ascending.
  const long count = static_cast<long>(pointL.size());
  Array<double> keys = Array<double>::From(pointL), values = Array<double>::From(pointS);
  QuickSortD1(keys, values, 0, 0, true);
  std::vector<double> curveX, curveY;
  for (long i = 1; i <= count; ++i)
    if (i == 1 || keys(i) != keys(i - 1)) {
      curveX.push_back(keys(i));
      curveY.push_back(values(i));
    }
  DataX = Array<double>::From(std::move(curveX));
  DataY = Array<double>::From(std::move(curveY));

  const std::string given = Trim(SpecifyLamda);
  const double power = given.empty() ? lambda : TextToNumber(given);
  Array<double> out(1, sd.n());
  for (long i = 1; i <= sd.n(); ++i)
    out(i) = power == 0 ? Log(dy(i)) : Pow(dy(i), power);
  Transformed = std::move(out);
}

}  // namespace kovex
