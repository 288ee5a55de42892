#include "doe/yDOEAnalyse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "doe/coded_levels.h"
#include "doe/design_runs.h"
#include "doe/design_table.h"
#include "doe/design_worksheet.h"
#include "doe/uncoded_coefficients.h"
#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/least_squares.h"
#include "foundation/matrix.h"
#include "foundation/option_text.h"
#include "foundation/shown_text.h"
#include "foundation/term_sums.h"
#include "foundation/text.h"
#include "foundation/yRegression.h"

namespace kovex {

namespace {

enum class Kind { Constant, Block, Term, Curvature };

// An entry of the model term list.
struct ModelTerm {
  std::string name;
  Kind kind;
  int order;  // letters of a term code
};

// The analysis-of-variance source rows: name and order code (blocks 0, terms
// of 1 to 7 letters, curvature 8).
struct Source {
  std::string name;
  int order;
};

// The largest model a call builds (cells of the model matrix): beyond it the
// fit could not be held in memory.
constexpr double kMaxCells = 1 << 28;

std::vector<Source> SourceRows(const std::vector<ModelTerm>& terms, bool factorial, bool blocks,
                               bool curvature) {
  std::vector<bool> present(10, false);
  present[0] = blocks;
  if (!factorial) present[1] = true;
  for (const ModelTerm& t : terms)
    if (factorial && t.kind == Kind::Term) present[static_cast<size_t>(t.order)] = true;
  present[8] = curvature;
  static const char* kNames[] = {"Blocks",
                                 "Main Effects",
                                 "2-Way Interactions",
                                 "3-Way Interactions",
                                 "4-Way Interactions",
                                 "5-Way Interactions",
                                 "6-Way Interactions",
                                 "7-Way Interactions",
                                 "Curvature"};
  std::vector<Source> rows;
  for (int o = 0; o <= 8; ++o)
    if (present[static_cast<size_t>(o)]) rows.push_back({kNames[o], o});
  return rows;
}

// Whether model column j (an entry other than the constant) belongs to the
// sequential model of a source row with order code o.
bool InSequential(const ModelTerm& t, int o, bool factorial) {
  switch (t.kind) {
    case Kind::Block:
      return true;
    case Kind::Curvature:
      return o == 8;
    case Kind::Term:
      return factorial ? t.order <= o : o >= 1;
    default:
      return false;
  }
}

// Whether the column is the source row's own (left out of its adjusted model).
bool OwnColumn(const ModelTerm& t, int o, bool factorial) {
  switch (t.kind) {
    case Kind::Block:
      return o == 0;
    case Kind::Curvature:
      return o == 8;
    case Kind::Term:
      return factorial ? t.order == o : o == 1;
    default:
      return false;
  }
}

// The distinct rows of the model matrix. A row follows from the run's coded
// levels (coded, n x k row-major), whether it is a factorial run (dc 1) and,
// with blocks, its block: the runs that share these share their model row,
// and so their leverage and fitted value, which are formed once for each
// distinct row.
struct DistinctRows {
  std::vector<long> rows;  // the first run (0-based) of each distinct row
  std::vector<long> of;    // each run's distinct row
};

DistinctRows DistinctModelRows(long n, const std::vector<int8_t>& coded, long k,
                               const Array<double>& dc, const Array<double>* db) {
  const size_t width = static_cast<size_t>(k);
  auto factorial = [&](long i) { return dc(i + 1) == 1; };
  auto block = [&](long i) { return db ? (*db)(i + 1) : 0.0; };
  auto same = [&](long a, long b) {
    return std::equal(coded.begin() + static_cast<long>(static_cast<size_t>(a) * width),
                      coded.begin() + static_cast<long>(static_cast<size_t>(a + 1) * width),
                      coded.begin() + static_cast<long>(static_cast<size_t>(b) * width)) &&
           factorial(a) == factorial(b) && block(a) == block(b);
  };
  std::unordered_map<uint64_t, long> first;  // a key's first distinct row
  DistinctRows d;
  std::vector<long>& rows = d.rows;
  d.of.resize(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    uint64_t key = 1469598103934665603ULL;
    auto mix = [&](uint64_t byte) { key = (key ^ byte) * 1099511628211ULL; };
    for (size_t f = 0; f < width; ++f)
      mix(static_cast<uint8_t>(coded[static_cast<size_t>(i) * width + f]));
    mix(factorial(i) ? 1 : 0);
    uint64_t bits;
    const double b = block(i);
    std::memcpy(&bits, &b, sizeof bits);
    for (int s = 0; s < 64; s += 8)
      mix(bits >> s & 0xff);
    const auto [at, added] = first.emplace(key, static_cast<long>(rows.size()));
    long u = at->second;
    // Another row under the same key stands for itself.
    if (!added && !same(rows[static_cast<size_t>(u)], i)) u = static_cast<long>(rows.size());
    if (u == static_cast<long>(rows.size())) rows.push_back(i);
    d.of[static_cast<size_t>(i)] = u;
  }
  return d;
}

// The leverages of the model rows X (n x p, fitted in fit), formed once for
// each distinct row.
Array<double> DistinctRowLeverages(const Array<double>& X, const LeastSquaresFit& fit,
                                   const DistinctRows& d) {
  const long n = X.Extent(1), p = X.Extent(2);
  if (static_cast<long>(d.rows.size()) == n) return RegLeverages(X, fit);
  const long m = static_cast<long>(d.rows.size());
  Array<double> D(1, m, 1, p);
  for (long j = 1; j <= p; ++j)
    for (long u = 0; u < m; ++u)
      D(u + 1, j) = X(d.rows[static_cast<size_t>(u)] + 1, j);
  const Array<double> hd = RegLeverages(D, fit);
  Array<double> h(1, n);
  for (long i = 0; i < n; ++i)
    h.data()[i] = hd.data()[d.of[static_cast<size_t>(i)]];
  return h;
}

// The residuals of the fit of y on X (column 1 the constant), formed as the
// fit forms them, on the data centred on the fit's own centres: the columns'
// terms of each distinct row once, each run's response less its row's terms,
// and the constant's share as the mean of these (a fit with a constant leaves
// residuals that sum to 0). Never y less the fitted value: that is rounded at
// the response's size and loses the residual's digits when the response lies
// far from 0 against its spread.
Array<double> DistinctRowResiduals(const Array<double>& y, const Array<double>& X,
                                   const LeastSquaresFit& fit, const DistinctRows& d) {
  const long n = X.Extent(1), p = X.Extent(2);
  const long m = static_cast<long>(d.rows.size());
  std::vector<double> terms(static_cast<size_t>(m), 0.0);
  for (long j = 2; j <= p; ++j) {
    const double c = fit.centre[static_cast<size_t>(j - 1)],
                 b = fit.coef[static_cast<size_t>(j - 1)];
    const double* x = &X(1, j);
    for (long u = 0; u < m; ++u)
      terms[static_cast<size_t>(u)] += (x[d.rows[static_cast<size_t>(u)]] - c) * b;
  }
  Array<double> r(1, n);
  const double* yv = &y(1, 1);
  long double sum = 0;
  for (long i = 0; i < n; ++i) {
    const double e =
        (yv[i] - fit.ycentre) - terms[static_cast<size_t>(d.of[static_cast<size_t>(i)])];
    r.data()[i] = e;
    sum += e;
  }
  const double mean = static_cast<double>(sum / static_cast<long double>(std::max(n, 1L)));
  for (long i = 0; i < n; ++i)
    r.data()[i] = Finite(r.data()[i] - mean);
  return r;
}

}  // namespace

bool EqualsTrue(const Variant& v) {
  if (v.type() == VType::Bool) return v.ToBool();
  if (v.IsNumeric()) return v.ToDouble() == -1.0;
  if (v.type() == VType::String) {
    double x;
    if (TryTextToNumber(v.ToString(), x)) return x == -1.0;
    return UCase(Trim(v.ToString())) == "TRUE";
  }
  return false;
}

namespace {

// The hint of a TSel term that names no factor of the k columns of dx.
std::string NoFactorOf(const std::string& term, long k, bool factorial) {
  std::string hint = "TSel term \"" + term + "\" names no factor of the " + std::to_string(k) +
                     " columns of dx (A to " + FactorLetter(static_cast<int>(k)) + ")";
  if (!factorial && term.size() > 1)
    hint +=
        "; every DesignType but 1 is analysed as Plackett-Burman, whose terms are main effects "
        "(a doubled letter such as \"AA\" is one factor); an interaction needs DesignType 1";
  return hint;
}

// The hint of a "Numeric" factor's setting that is no number.
std::string SettingNoNumber(const Array<std::string>& dx, const Array<std::string>& FName, long r,
                            long f) {
  std::string hint = "dx row " + std::to_string(r) + ", column " + std::to_string(f);
  if (f >= FName.LBound(1) && f <= FName.UBound(1) && FName.IsDimmed())
    hint += " (" + ShownName(FName(f)) + ")";
  return hint + " is " + ShownValue(dx(r, f)) +
         ", which is no number: the settings of a factor whose FType is \"Numeric\" are numbers "
         "(a decimal point, spaces at either end trimmed)";
}

// Whether factor f's coded column (row-major n x k) holds a low run and a
// high run.
struct LevelsSeen {
  bool low = false, high = false;
};
LevelsSeen CodedLevelsSeen(const std::vector<int8_t>& coded, long n, long k, long f) {
  LevelsSeen seen;
  for (long i = 0; i < n; ++i) {
    const int8_t c =
        coded[static_cast<size_t>(i) * static_cast<size_t>(k) + static_cast<size_t>(f - 1)];
    seen.low = seen.low || c < 0;
    seen.high = seen.high || c > 0;
  }
  return seen;
}

// The hint of a factor whose FLow or FHigh text matches no setting of its
// column: its runs code 0 (or one level alone), so no effect can be fitted.
std::string LevelsMatchNoSetting(const Array<std::string>& dx, const Array<std::string>& FName,
                                 const Array<std::string>& FLow, const Array<std::string>& FHigh,
                                 const std::vector<int8_t>& coded, long f) {
  const long n = dx.Extent(1), k = dx.Extent(2);
  auto text_of = [&](const Array<std::string>& a) {
    return a.IsDimmed() && f >= a.LBound(1) && f <= a.UBound(1) ? ShownValue(a(f)) : "(none)";
  };
  const auto [low, high] = CodedLevelsSeen(coded, n, k, f);
  std::string hint = "factor " + std::to_string(f);
  if (FName.IsDimmed() && f >= FName.LBound(1) && f <= FName.UBound(1))
    hint += " (" + ShownName(FName(f)) + ")";
  hint += ": " + std::string(!low && !high ? "neither FLow " : !low ? "FLow " : "FHigh ");
  hint += !low && !high ? text_of(FLow) + " nor FHigh " + text_of(FHigh) + " matches"
          : !low        ? text_of(FLow) + " matches"
                        : text_of(FHigh) + " matches";
  hint += " a setting of dx column " + std::to_string(f) +
          " (compared exactly), so its runs code " + (!low && !high ? "0" : "one level") +
          " and no effect can be fitted; the settings found";
  // The distinct settings, the first few.
  std::vector<const std::string*> seen;
  bool more = false;
  for (long i = 1; i <= n && !more; ++i) {
    const std::string& s = dx(i, f);
    bool known = false;
    for (const std::string* t : seen)
      known = known || *t == s;
    if (known) continue;
    if (seen.size() == 5)
      more = true;
    else
      seen.push_back(&s);
  }
  for (size_t i = 0; i < seen.size(); ++i)
    hint += (i ? ", " : " are ") + ShownValue(*seen[i]);
  return hint + (more ? ", ..." : "");
}

}  // namespace

int16_t yDOEAnalyse::GetFactorIndex(const std::string& code) {
  return static_cast<int16_t>(FactorIndex(code));
}

void yDOEAnalyse::DOEAnaOutput(
    Array<double>& dy, Array<std::string>& dx, Array<double>& dc, Array<double>& db,
    Array<std::string>& TSel, Array<std::string>& FName, Array<std::string>& FType,
    Array<std::string>& FLow, Array<std::string>& FHigh, Variant& DesignType, Variant& Factor,
    Variant& Design, Variant& Center, Variant& Replicate, Variant& Block, Variant& AnalyseBlock,
    Variant& AnalyseCenter, Array<std::string>& TermsO, Array<double>& CeffectO,
    Array<double>& CcoefO, Array<double>& CSECoefO, Array<double>& CtStatO, Array<double>& CPvalueO,
    Array<std::string>& SourcesO, Array<double>& DoFO, Array<double>& SeqSSO, Array<double>& AdjSSO,
    Array<double>& SSFstatO, Array<double>& SSPvalueO, Array<double>& UcoefO,
    Array<double>& DOEothers, Array<double>& fyfitO, Array<double>& fresidualO,
    std::string OutputType) {
  FellBack({{"Residual"}, TextMatch::Exact, true, false, ""}, "OutputType", OutputType,
           "the full analysis is made");
  NoteFactorTypes(FType, "the factor stays in coded units, as \"Text\"");
  // One response per worksheet row, no more and no fewer: checked before any
  // argument is written, rather than left to the fit's matrix product.
  if (dy.IsDimmed() && dx.IsDimmed() && dy.Extent(1) != dx.Extent(1)) Raise(err::kSubscript);
  // Any design type but 1 is analysed as Plackett-Burman, one not given too.
  if (DesignType.IsEmpty())
    Warn("DesignType was not given: the runs are analysed as a Plackett-Burman design");
  // 1. A blocked Plackett-Burman design has one block per replicate.
  if (DesignType.ToDouble() == 2) Block = EqualsTrue(Block) ? Replicate : Variant(int16_t{1});
  // 2. Centre points asked for but none run.
  if (Center.ToDouble() > 0 || EqualsTrue(AnalyseCenter)) {
    bool any = false;
    for (double c : dc)
      if (c == 0) {
        any = true;
        break;
      }
    if (!any) {
      AnalyseCenter = Variant(false);
      Center = Variant(int16_t{0});
    }
  }
  // 3. Settings other than -1 / 1 ask for a fit on uncoded settings.
  bool uncoded = false;
  for (long j = 1; j <= FHigh.UBound(1); ++j)
    if (!(FHigh(j) == "1" && FLow(j) == "-1")) uncoded = true;
  // 4, 5. Coded table and curvature column.
  const long n = dx.Extent(1);
  const long k = dx.Extent(2);
  const std::vector<int8_t> coded = CodeSettings(dx, FLow, FHigh);
  auto level = [&](long i, long f) {
    return coded[static_cast<size_t>(i - 1) * static_cast<size_t>(k) + static_cast<size_t>(f - 1)];
  };
  std::vector<double> curve(static_cast<size_t>(n));
  for (long i = 1; i <= n; ++i)
    curve[static_cast<size_t>(i - 1)] = dc(i) == 1 ? -1.0 : 0.0;
  // 6. Alias removal for factorial designs.
  const bool factorial = DesignType.ToDouble() == 1;
  if (factorial) {
    const Array<std::string> asked = TSel;
    RemoveAlias(Factor, Design, Replicate, Block, AnalyseBlock, TSel);
    WarnRunsOutsideDesign(Factor, Design, coded, n, k, asked, TSel);
  }

  // 7 to 9. The model term list.
  const bool blocks = Block.ToDouble() > 1 && EqualsTrue(AnalyseBlock);
  const double nb = blocks ? Block.ToDouble() : 0;
  const bool curvature = EqualsTrue(AnalyseCenter) && Center.ToDouble() > 0;
  const long m = TSel.UBound(1);
  if (m < TSel.LBound(1) || m < 1) Raise(err::kSubscript);  // no term left
  const double block_cols = blocks ? std::floor(nb - 1) : 0;
  if ((block_cols + static_cast<double>(m) + 2) * static_cast<double>(std::max(n, 1L)) > kMaxCells)
    Raise(err::kOutOfMemory);
  std::vector<ModelTerm> terms{{"Constant", Kind::Constant, 0}};
  for (long c = 1; c <= static_cast<long>(block_cols); ++c)
    terms.push_back({"Blk" + std::to_string(c), Kind::Block, 0});
  for (long t = 1; t <= m; ++t) {
    const std::string& code = TSel(t);
    // Interactions of 8 or more factors have no row in the variance table.
    if (factorial && code.size() >= 8) Raise(err::kInvalidArgument);
    terms.push_back({code, Kind::Term, static_cast<int>(code.size())});
  }
  if (curvature) terms.push_back({"Ct Pt", Kind::Curvature, 0});
  const long p1 = static_cast<long>(terms.size());
  const std::vector<Source> sources = SourceRows(terms, factorial, blocks, curvature);

  // 10. Coded model matrix. The uncoded term columns are checked in the same
  // pass (a setting that is no number, a product that overflows) and written
  // over the coded ones once the coded fits are done: the two matrices share
  // every other column.
  Array<double> X(1, n, 1, p1);
  std::vector<std::optional<std::vector<double>>> numbers(static_cast<size_t>(k));
  std::vector<int8_t> numeric(static_cast<size_t>(k), -1);  // FType(f) read at first use
  auto value = [&](long i, long f) {
    int8_t& is_numeric = numeric[static_cast<size_t>(f - 1)];
    if (is_numeric < 0) is_numeric = FType(f) == "Numeric" ? 1 : 0;
    if (!is_numeric) return static_cast<double>(level(i, f));
    auto& col = numbers[static_cast<size_t>(f - 1)];
    if (!col) {
      col.emplace(static_cast<size_t>(n));
      for (long r = 1; r <= n; ++r)
        if (!TryTextToNumber(dx(r, f), (*col)[static_cast<size_t>(r - 1)]))
          RaiseWithHint(err::kTypeMismatch, SettingNoNumber(dx, FName, r, f));
    }
    return (*col)[static_cast<size_t>(i - 1)];
  };
  std::vector<std::vector<long>> term_factors(static_cast<size_t>(p1));
  // The largest magnitude of each factor's uncoded settings (read at first use).
  std::vector<double> largest(static_cast<size_t>(k), -1.0);
  auto largest_of = [&](long f) {
    double& m = largest[static_cast<size_t>(f - 1)];
    if (m < 0) {
      m = 0;
      for (long i = 1; i <= n; ++i) {
        const double a = std::fabs(value(i, f));
        m = std::isfinite(a) ? std::max(m, a) : HUGE_VAL;
      }
    }
    return m;
  };
  // The uncoded column of model column j, into u when it is given. Without u
  // only what building it would raise is checked: a setting that is no
  // number (when its factor is first read) and a product that overflows,
  // which no row's can where the product of the factors' largest magnitudes
  // does not.
  auto uncoded_column = [&](long j, double* u) {
    const std::vector<long>& factors = term_factors[static_cast<size_t>(j - 1)];
    if (!u) {
      double bound = 1.0;
      for (long f : factors)
        bound *= largest_of(f);
      if (std::isfinite(bound)) return;
    }
    for (long i = 1; i <= n; ++i) {
      double ux = 1.0;
      for (long f : factors)
        ux = Mul(ux, value(i, f));
      if (u) u[i - 1] = ux;
    }
  };
  for (long j = 1; j <= p1; ++j) {
    const ModelTerm& t = terms[static_cast<size_t>(j - 1)];
    double* x = &X(1, j);
    switch (t.kind) {
      case Kind::Constant:
        for (long i = 0; i < n; ++i)
          x[i] = 1.0;
        break;
      case Kind::Block:
        for (long i = 1; i <= n; ++i)
          x[i - 1] = db(i) == static_cast<double>(j - 1) ? 1.0 : db(i) == nb ? -1.0 : 0.0;
        break;
      case Kind::Curvature:
        for (long i = 0; i < n; ++i)
          x[i] = curve[static_cast<size_t>(i)];
        break;
      case Kind::Term: {
        std::vector<long>& factors = term_factors[static_cast<size_t>(j - 1)];
        if (factorial) {
          for (char c : t.name)
            factors.push_back(GetFactorIndex(std::string(1, c)));
        } else {
          factors.push_back(GetFactorIndex(t.name));
        }
        for (long f : factors)
          if (f < 1 || f > k) RaiseWithHint(err::kSubscript, NoFactorOf(t.name, k, factorial));
        for (long i = 1; i <= n; ++i) {
          double cx = 1.0;
          for (long f : factors)
            cx *= level(i, f);
          x[i - 1] = cx;
        }
        uncoded_column(j, nullptr);
        break;
      }
    }
  }

  // 11. Full fit. More model columns than runs make the cross-product
  // matrix singular, whatever its computed determinant.
  if (p1 > n) Raise(err::kMatSingular);
  yRegression reg;
  Array<double> coef, se, tstat, pv, fit, resid, rm;
  // The fit's decomposition serves PRESS and the sums of squares of the
  // analysis of variance.
  LeastSquaresFit ls;
  try {
    reg.RegOutputWithFit(dy, X, coef, se, tstat, pv, fit, resid, rm, true, true, ls);
  } catch (const Error& e) {
    if (e.number() != err::kMatSingular || !FaultHint(e).empty()) throw;
    for (long j = 1; j <= p1; ++j)
      for (long f : term_factors[static_cast<size_t>(j - 1)])
        if (const LevelsSeen seen = CodedLevelsSeen(coded, n, k, f); !seen.low || !seen.high)
          RaiseWithHint(e, LevelsMatchNoSetting(dx, FName, FLow, FHigh, coded, f));
    throw;
  }
  // 12. Fits and residuals only.
  if (OutputType == "Residual") {
    fyfitO = fit;
    fresidualO = resid;
    return;
  }
  // 13. Fit summary. PRESS from the fit's own residuals, not as rounded for
  // display (a rounding step fixed in the response's unit would weigh more
  // the smaller the unit) nor as the response less the fitted value; a
  // perfect fit's residuals are 0.
  {
    const bool perfect = rm(regmain::kMSE) == MissingValue;
    const DistinctRows distinct = DistinctModelRows(n, coded, k, dc, blocks ? &db : nullptr);
    Array<double> raw(1, n);
    if (!perfect) raw = DistinctRowResiduals(dy, X, ls, distinct);
    Array<double> gaps = DistinctRowLeverages(X, ls, distinct);
    RegLeverageGaps(X, ls, gaps);
    double press = RegPRESS(raw, gaps);
    double sst = rm(regmain::kSST);
    Array<double> others(1, 5);
    others(1) = rm(regmain::kS);
    others(2) = rm(regmain::kRSq);
    others(3) = rm(regmain::kRSqAdj);
    others(4) = press;
    others(5) = reg.GetPreRsq(press, sst);
    DOEothers = others;
  }
  // 14. With curvature the constant is the mean of the factorial runs.
  if (curvature) {
    long nf = 0;
    for (long i = 1; i <= n; ++i)
      if (dc(i) != 0) nf = Add32(static_cast<int32_t>(nf), 1);
    if (nf > 32767) Raise(err::kOverflow);
    coef(1) = coef(1) - coef(p1);
    if (rm(regmain::kMSE) == MissingValue) {
      se(1) = MissingValue;
    } else {
      se(1) = Sqrt(Div(rm(regmain::kMSE), static_cast<double>(nf)));
      tstat(1) = Div(coef(1), se(1));
      pv(1) = ExcelApp->TDist(std::fabs(tstat(1)), rm(regmain::kDFE), 2);
    }
  }
  // 15. Effects.
  Array<double> effects(1, p1);
  for (long j = 1; j <= p1; ++j)
    effects(j) =
        terms[static_cast<size_t>(j - 1)].kind == Kind::Term ? Add(coef(j), coef(j)) : MissingValue;

  // Analysis of variance by term order.
  const long ns = static_cast<long>(sources.size()) + 2;
  Array<double> dof(1, ns), seq(1, ns), adj(1, ns - 1), fstat(1, ns - 2), fp(1, ns - 2);
  dof(ns - 1) = rm(regmain::kDFE);
  dof(ns) = rm(regmain::kDFT);
  seq(ns - 1) = rm(regmain::kSSE);
  seq(ns) = rm(regmain::kSST);
  adj(ns - 1) = rm(regmain::kSSE);
  const double ssr = rm(regmain::kSSR);
  // Sums of squares of the source rows from the effects of the centred model
  // matrix (TermSums): the columns grouped by the row that first takes them
  // into its sequential model, and each row's own columns left out of the
  // full model for its adjusted sum of squares. A sum within the rounding of
  // the response's deviations is 0 and has no test, nor has a perfect fit's.
  std::vector<std::vector<long>> first_in(static_cast<size_t>(ns - 2)), own(first_in.size());
  for (long j = 2; j <= p1; ++j) {
    const ModelTerm& t = terms[static_cast<size_t>(j - 1)];
    bool placed = false;
    for (long r = 1; r <= ns - 2; ++r) {
      const int o = sources[static_cast<size_t>(r - 1)].order;
      if (!placed && InSequential(t, o, factorial)) {
        first_in[static_cast<size_t>(r - 1)].push_back(j);
        placed = true;
      }
      if (OwnColumn(t, o, factorial)) own[static_cast<size_t>(r - 1)].push_back(j);
    }
  }
  const TermSums sums(ls);
  const std::vector<double> gains = sums.Sequential(first_in);
  for (long r = 1; r <= ns - 2; ++r) {
    const size_t k = static_cast<size_t>(r - 1);
    dof(r) = static_cast<double>(first_in[k].size());
    seq(r) = gains[k];
    adj(r) = ns > 3 ? sums.Adjusted(own[k]) : ssr;
    if (adj(r) > 0 && dof(r) >= 1E-8 && dof(ns - 1) >= 1E-8 && adj(ns - 1) > 0) {
      fstat(r) = Div(Div(adj(r), dof(r)), Div(adj(ns - 1), dof(ns - 1)));
      fp(r) = ExcelApp->FDist(fstat(r), dof(r), dof(ns - 1));
    } else {
      fstat(r) = MissingValue;
      fp(r) = MissingValue;
    }
  }
  // Fit on the uncoded settings. Where every run of a factor in the model
  // sits on its low or high setting or on their midpoint, and the model
  // holds, with each term, every term made of a part of its factors, the
  // uncoded model matrix is the coded one written in the settings: its
  // coefficients are those of the coded fit expanded exactly. Otherwise the
  // uncoded matrix is fitted, its settings far from 0 (a temperature in K, a
  // pressure in Pa) and their products centred and scaled before the
  // decomposition; a column the others explain within its rounding fails as
  // a singular fit.
  Array<double> ucoef(1, 0);
  if (uncoded) {
    std::vector<SettingScale> scales(static_cast<size_t>(k));
    bool exact = true;
    std::vector<char> is_term(static_cast<size_t>(p1), 0), used(static_cast<size_t>(k), 0);
    std::vector<std::vector<long>> factors(static_cast<size_t>(p1));
    for (long j = 1; j <= p1; ++j) {
      if (terms[static_cast<size_t>(j - 1)].kind != Kind::Term) continue;
      is_term[static_cast<size_t>(j - 1)] = 1;
      for (long f : term_factors[static_cast<size_t>(j - 1)]) {
        factors[static_cast<size_t>(j - 1)].push_back(f - 1);
        used[static_cast<size_t>(f - 1)] = 1;
      }
    }
    for (long f = 1; f <= k && exact; ++f) {
      if (!used[static_cast<size_t>(f - 1)] || numeric[static_cast<size_t>(f - 1)] != 1) continue;
      const std::optional<SettingScale> s =
          ExactSettingScale(*numbers[static_cast<size_t>(f - 1)], coded.data() + (f - 1), k);
      if (s) scales[static_cast<size_t>(f - 1)] = *s;
      exact = s.has_value();
    }
    std::vector<double> u;
    if (!exact || !ExpandCodedCoefficients(ls.coef, factors, is_term, scales, u)) {
      Array<double> U = std::move(X);
      for (long j = 1; j <= p1; ++j)
        if (terms[static_cast<size_t>(j - 1)].kind == Kind::Term) uncoded_column(j, &U(1, j));
      LeastSquaresOptions only_coefficients;
      only_coefficients.intercept = true;
      only_coefficients.residuals = only_coefficients.covariance = only_coefficients.effects =
          false;
      const LeastSquaresFit uls = LeastSquares(U, dy, {}, only_coefficients);
      if (uls.AnyAliased()) Raise(err::kMatSingular, kMatTextSingular);
      u = uls.coef;
    }
    ucoef = Array<double>(1, p1);
    for (long j = 1; j <= p1; ++j)
      ucoef(j) = u[static_cast<size_t>(j - 1)];
    if (curvature) ucoef(1) = ucoef(1) - ucoef(p1);
  }
  // Main-effect labels.
  Array<std::string> labels(1, p1);
  for (long j = 1; j <= p1; ++j) {
    const std::string& name = terms[static_cast<size_t>(j - 1)].name;
    const int f = GetFactorIndex(name);
    labels(j) = f > 0 && FName(f) != name ? name + ": " + FName(f) : name;
  }
  Array<std::string> source_names(1, ns);
  for (long r = 1; r <= ns - 2; ++r)
    source_names(r) = sources[static_cast<size_t>(r - 1)].name;
  source_names(ns - 1) = "Residual Error";
  source_names(ns) = "Total";

  TermsO = labels;
  CeffectO = effects;
  CcoefO = coef;
  CSECoefO = se;
  CtStatO = tstat;
  CPvalueO = pv;
  SourcesO = source_names;
  DoFO = dof;
  SeqSSO = seq;
  AdjSSO = adj;
  SSFstatO = fstat;
  SSPvalueO = fp;
  UcoefO = ucoef;
}

}  // namespace kovex
