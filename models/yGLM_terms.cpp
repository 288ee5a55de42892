// Design columns of the general linear model: the factor columns coded to
// level indices, the first and second passes over the terms, and the blocks
// of single, interaction and nested terms.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "foundation/arith.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/sorting.h"
#include "foundation/text.h"
#include "models/yGLM_terms.h"

namespace kovex::glm {

namespace {

// The texts between the asterisks, not trimmed (empty parts kept).
std::vector<std::string> SplitParts(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t star = s.find('*', start);
    parts.push_back(s.substr(start, star == std::string::npos ? std::string::npos : star - start));
    if (star == std::string::npos) return parts;
    start = star + 1;
  }
}

// "," & the upper-cased names joined by "," & ",".
std::string NameList(const std::vector<std::string>& keys) {
  std::string list = ",";
  for (const std::string& k : keys)
    list += k + ",";
  return list;
}

bool InList(const std::string& list, const std::string& name) {
  return list.find("," + UCase(name) + ",") != std::string::npos;
}

std::vector<std::string> UpperNames(const Array<std::string>& names, long k) {
  std::vector<std::string> keys;
  for (long j = 1; j <= k; ++j)
    keys.push_back(UCase(names(j)));
  return keys;
}

}  // namespace

TermList FirstPass(const Array<std::string>& model, const Array<std::string>& dfn, long kf) {
  const long t = model.UBound();
  TermList terms;
  std::string factorList;
  if (kf > 0) factorList = NameList(UpperNames(dfn, kf));
  for (long i = 1; i <= t; ++i) {
    const std::string& s = model(i);
    const bool star = s.find('*') != std::string::npos;
    const size_t p1 = s.find('('), p2 = s.find(')');
    const bool parens = p1 != std::string::npos && p2 != std::string::npos;
    char kind = 'S';
    std::string nested, enclosing;
    if (star && parens) throw Message{kIllegalTerms};
    if (star) {
      kind = 'I';
    } else if (parens) {
      if (kf == 0) throw Message{kNestedNotFactors};
      // A ")" before the first "(" leaves no text between them.
      if (p2 < p1) Raise(err::kInvalidArgument);
      nested = Trim(s.substr(0, p1));
      enclosing = Trim(s.substr(p1 + 1, p2 - p1 - 1));
      kind = 'N';
      if (!InList(factorList, nested) || !InList(factorList, enclosing))
        throw Message{kNestedNotFactors};
    }
    terms.text.push_back(s);
    terms.kind.push_back(kind);
    terms.nested.push_back(std::move(nested));
    terms.enclosing.push_back(std::move(enclosing));
  }
  return terms;
}

// ------------------------------------------------------------ factor columns

FactorColumns::FactorColumns(const Array<std::string>& df, const Array<std::string>& dfn)
    : df_(df), dfn_(dfn) {}

void FactorColumns::Index(long j) {
  const long cols = df_.UBound(2);
  (void)dfn_(j);
  if (j < 1 || j > cols) Raise(err::kSubscript);
  if (index_.empty()) {
    index_.resize(static_cast<size_t>(cols));
    sorted_.resize(static_cast<size_t>(cols));
    has_index_.assign(static_cast<size_t>(cols), 0);
    has_sorted_.assign(static_cast<size_t>(cols), 0);
  }
  const size_t at = static_cast<size_t>(j - 1);
  if (has_index_[at]) return;
  LevelIndex& li = index_[at];
  const long rows = Rows();
  Array<std::string> col(1, rows);
  if (rows >= 1) {
    const std::string* src = &df_(1, j);
    (void)df_(rows, j);
    std::copy(src, src + rows, col.data());
  }
  li = IndexLevels(col);
  has_index_[at] = 1;
}

long FactorColumns::Levels(long j) {
  Index(j);
  return index_[static_cast<size_t>(j - 1)].Count();
}

const FactorColumns::Sorted& FactorColumns::SortedColumn(long j) {
  Index(j);
  const size_t at = static_cast<size_t>(j - 1);
  Sorted& s = sorted_[at];
  if (has_sorted_[at]) return s;
  const LevelIndex& li = index_[at];
  s.levels = li.levels;
  ExchangeSortS(s.levels, true);
  // Position of each level (in order of first appearance) in the sorted list.
  std::unordered_map<std::string_view, int32_t> pos;
  pos.reserve(static_cast<size_t>(li.Count()));
  for (long k = 1; k <= li.Count(); ++k)
    pos.emplace(s.levels(k), static_cast<int32_t>(k - 1));
  std::vector<int32_t> rank(static_cast<size_t>(li.Count()));
  for (long k = 1; k <= li.Count(); ++k)
    rank[static_cast<size_t>(k - 1)] = pos.at(li.levels(k));
  s.code.resize(li.row_level.size());
  for (size_t r = 0; r < li.row_level.size(); ++r)
    s.code[r] = rank[static_cast<size_t>(li.row_level[r])];
  has_sorted_[at] = 1;
  return s;
}

// ------------------------------------------------------------ design builder

DesignBuilder::DesignBuilder(const Array<std::string>& dfn, const Array<double>& dc,
                             const Array<std::string>& dCn, long kf, long kc, const TermList& terms,
                             FactorColumns& factors)
    : dfn_(dfn), dc_(dc), dCn_(dCn), kf_(kf), kc_(kc), terms_(terms), factors_(factors) {
  factorKeys_ = UpperNames(dfn_, kf_);
  covariateKeys_ = UpperNames(dCn_, kc_);
  factorList_ = NameList(factorKeys_);
  covariateList_ = NameList(covariateKeys_);
}

long DesignBuilder::FactorByName(const std::string& name) const {
  const std::string key = UCase(name);
  for (size_t j = 0; j < factorKeys_.size(); ++j)
    if (factorKeys_[j] == key) return static_cast<long>(j) + 1;
  return 0;
}

long DesignBuilder::CovariateByName(const std::string& name) const {
  const std::string key = UCase(name);
  for (size_t j = 0; j < covariateKeys_.size(); ++j)
    if (covariateKeys_[j] == key) return static_cast<long>(j) + 1;
  return 0;
}

// Rows 1..UBound of covariate column j, which must all be there.
long DesignBuilder::CovariateRows(long j) const {
  const long rows = dc_.UBound(1);
  if (rows >= 1) {
    (void)dc_(1, j);
    (void)dc_(rows, j);
  }
  return rows;
}

// The first term sets the row count; every term must have as many rows. The
// design and its cross products must fit: p x max(n, p) cells at most.
void DesignBuilder::Reserve(double cols, long rows) {
  if (d_.p == 0) d_.n = rows;
  const double p = static_cast<double>(d_.p == 0 ? 1 : d_.p) + cols;
  if (p * std::max(static_cast<double>(rows), p) > kMaxDesignCells) Raise(err::kOutOfMemory);
  if (rows != d_.n) Raise(err::kSubscript);
}

// Names of the effects of factor j: its levels but the last, each after the
// name of its cell and "|" when there are cells.
std::vector<std::string> DesignBuilder::LevelNames(long j, const std::vector<std::string>* cells) {
  const FactorColumns::Sorted& f = factors_.SortedColumn(j);
  std::vector<std::string> names;
  const std::vector<std::string> none = {""};
  for (const std::string& c : cells ? *cells : none)
    for (long g = 1; g < f.Count(); ++g)
      names.push_back(cells ? c + "|" + f.levels(g) : f.levels(g));
  return names;
}

// Effects of factor j within cells into the zeroed columns at out: the
// columns run over the cells and, within each, over the levels but the last.
// A row of level g < L - 1 holds 1 in column (its cell, g); a row of the
// last level holds -1 in every column of its cell.
void DesignBuilder::FillEffects(long j, const std::vector<int32_t>* cell, double* out) {
  const FactorColumns::Sorted& f = factors_.SortedColumn(j);
  const long m = f.Count() - 1;
  const size_t rows = f.code.size();
  for (size_t r = 0; r < rows; ++r) {
    const long g = f.code[r];
    const size_t first = static_cast<size_t>((cell ? (*cell)[r] : 0) * m);
    if (g < m) {
      out[(first + static_cast<size_t>(g)) * rows + r] = 1;
    } else {
      for (long k = 0; k < m; ++k)
        out[(first + static_cast<size_t>(k)) * rows + r] = -1;
    }
  }
}

// The product columns of an interaction: for the parts' columns a1, ..., am
// (the last part's running fastest), row r holds the product, from the left,
// of the parts' values in row r: a factor part's effect column (1 at level
// a, -1 at the last level, 0 otherwise) or a covariate's value.
void DesignBuilder::FillProduct(const Plan& plan, double* out) {
  struct Part {
    const FactorColumns::Sorted* factor = nullptr;
    const double* covariate = nullptr;
    long cols = 1;
    long at = 0;  // the part's column in the product column being filled
  };
  std::vector<Part> parts;
  for (size_t q = 0; q < plan.index.size(); ++q) {
    Part part;
    if (plan.partKind[q] == 'F') {
      part.factor = &factors_.SortedColumn(plan.index[q]);
      part.cols = part.factor->Count() - 1;
    } else {
      part.covariate = &dc_(1, plan.index[q]);
    }
    parts.push_back(part);
  }
  const size_t n = static_cast<size_t>(d_.n);
  bool finite = true;
  for (long c = 0; c < plan.cols; ++c) {
    double* o = out + static_cast<size_t>(c) * n;
    for (size_t q = 0; q < parts.size(); ++q) {
      const Part& part = parts[q];
      if (part.covariate) {
        for (size_t r = 0; r < n; ++r)
          o[r] = q == 0 ? part.covariate[r] : o[r] * part.covariate[r];
        continue;
      }
      const int32_t* code = part.factor->code.data();
      const int32_t level = static_cast<int32_t>(part.at), last = static_cast<int32_t>(part.cols);
      for (size_t r = 0; r < n; ++r) {
        const double e = code[r] == level ? 1.0 : code[r] == last ? -1.0 : 0.0;
        o[r] = q == 0 ? e : o[r] * e;
      }
    }
    for (size_t r = 0; r < n; ++r)
      finite = finite && std::isfinite(o[r]);
    for (size_t q = parts.size(); q-- > 0;) {
      if (++parts[q].at < parts[q].cols) break;
      parts[q].at = 0;
    }
  }
  if (!finite) Raise(err::kOverflow);
}

void DesignBuilder::SingleTerm(long i) {
  const std::string& s = terms_.text[static_cast<size_t>(i - 1)];
  Plan plan;
  if (kf_ > 0) {
    if (long j = FactorByName(s)) {
      Reserve(static_cast<double>(factors_.Levels(j) - 1), factors_.Rows());
      plan.kind = 'F';
      plan.index = {j};
      Add(i, std::move(plan), LevelNames(j, nullptr));
      return;
    }
  }
  if (kc_ > 0) {
    if (long j = CovariateByName(s)) {
      Reserve(1, CovariateRows(j));
      plan.kind = 'C';
      plan.index = {j};
      Add(i, std::move(plan), {dCn_(j)});
      return;
    }
  }
  throw Message{kIllegalTerms};
}

bool DesignBuilder::IsTermHierarchical(const std::string& term) const {
  std::vector<std::string> parts = SplitParts(term);
  for (std::string& part : parts)
    part = UCase(part);
  const size_t m = parts.size();
  std::vector<long> counter(m, 0);
  for (long k = 0; k < terms_.Count(); ++k) {
    const char kind = terms_.kind[static_cast<size_t>(k)];
    if (kind == 'N') continue;
    const std::string& text = terms_.text[static_cast<size_t>(k)];
    std::vector<std::string> comps =
        kind == 'I' ? SplitParts(text) : std::vector<std::string>{text};
    for (std::string& c : comps)
      c = UCase(c);
    const bool counts = std::all_of(comps.begin(), comps.end(), [&](const std::string& c) {
      return std::find(parts.begin(), parts.end(), c) != parts.end();
    });
    if (!counts) continue;
    for (const std::string& c : comps)
      for (size_t q = 0; q < m; ++q)
        if (parts[q] == c) ++counter[q];
  }
  // 2^(m - 1) is beyond every counter once it no longer fits a double.
  const double subsets = std::ldexp(1.0, static_cast<int>(std::min<size_t>(m, 2000)) - 1);
  return std::all_of(counter.begin(), counter.end(),
                     [&](long c) { return static_cast<double>(c) == subsets; });
}

void DesignBuilder::Interaction(long i) {
  const std::string& s = terms_.text[static_cast<size_t>(i - 1)];
  if (!IsTermHierarchical(s)) throw Message{kNotHierarchical};
  const std::vector<std::string> parts = SplitParts(s);
  // Every part is classified before any column is built; in an interaction
  // a name in both lists is the covariate.
  Plan plan;
  plan.kind = 'I';
  plan.partKind.assign(parts.size(), 0);
  for (size_t q = 0; q < parts.size(); ++q) {
    if (kf_ > 0 && InList(factorList_, parts[q])) plan.partKind[q] = 'F';
    if (kc_ > 0 && InList(covariateList_, parts[q])) plan.partKind[q] = 'C';
    if (plan.partKind[q] == 0) throw Message{kIllegalTerms};
  }
  double cols = 1;
  long rows = 0;
  for (size_t q = 0; q < parts.size(); ++q) {
    const bool factor = plan.partKind[q] == 'F';
    // A part with a "," can pass the list test without being a name.
    const long j = factor ? FactorByName(parts[q]) : CovariateByName(parts[q]);
    if (j == 0) throw Message{kIllegalTerms};
    plan.index.push_back(j);
    cols *= factor ? static_cast<double>(factors_.Levels(j) - 1) : 1.0;
    const long r = factor ? factors_.Rows() : CovariateRows(j);
    if (q > 0 && r != rows) Raise(err::kSubscript);
    rows = r;
  }
  Reserve(cols, rows);
  std::vector<std::string> names;
  for (size_t q = 0; q < parts.size(); ++q) {
    const long j = plan.index[q];
    std::vector<std::string> part =
        plan.partKind[q] == 'F' ? LevelNames(j, nullptr) : std::vector<std::string>{dCn_(j)};
    if (q == 0) {
      names = std::move(part);
      continue;
    }
    std::vector<std::string> product;
    product.reserve(names.size() * part.size());
    for (const std::string& a : names)
      for (const std::string& b : part)
        product.push_back(a + "*" + b);
    names = std::move(product);
  }
  Add(i, std::move(plan), names);
}

void DesignBuilder::NestedTerm(long i, Array<std::string>& model2) {
  if (kf_ == 0) throw Message{kNestedNotFactors};
  const size_t at = static_cast<size_t>(i - 1);
  const long t = terms_.Count();
  // The nested terms by upper-cased nested name, in model order.
  std::unordered_map<std::string, std::vector<long>> byName;
  for (long k = 0; k < t; ++k)
    if (terms_.kind[static_cast<size_t>(k)] == 'N')
      byName[UCase(terms_.nested[static_cast<size_t>(k)])].push_back(k);

  // Chain c1 (nested name), c2 (enclosing name), then the enclosing name of
  // the first other nested term whose nested name is the last element. A
  // name already in the chain would repeat the chain without end.
  std::vector<std::string> chain = {terms_.nested[at], terms_.enclosing[at]};
  std::unordered_set<std::string> seen = {UCase(chain[0]), UCase(chain[1])};
  for (;;) {
    auto found = byName.find(UCase(chain.back()));
    long next = -1;
    if (found != byName.end())
      for (long k : found->second)
        if (k != i - 1) {
          next = k;
          break;
        }
    if (next < 0) break;
    const std::string& name = terms_.enclosing[static_cast<size_t>(next)];
    if (!seen.insert(UCase(name)).second) throw Message{kNotHierarchical};
    chain.push_back(name);
  }
  const size_t K = chain.size();

  // The outermost factor must be a term, no nested factor may be one.
  std::unordered_set<std::string> termKeys;
  for (const std::string& text : terms_.text)
    termKeys.insert(UCase(text));
  if (!termKeys.count(UCase(chain[K - 1]))) throw Message{kNotHierarchical};
  for (size_t q = 0; q + 1 < K; ++q)
    if (termKeys.count(UCase(chain[q]))) throw Message{kNotHierarchical};

  std::string rewritten = "(" + chain[K - 1];
  for (size_t q = K - 1; q >= 2; --q)
    rewritten += " " + chain[q - 1];
  model2(i) = rewritten + ") " + chain[0];

  // (L(c1) - 1) x L(c2) x ... x L(cK) columns.
  Plan plan;
  plan.kind = 'N';
  double cols = 1;
  for (size_t q = 0; q < K; ++q) {
    const long j = FactorByName(chain[q]);  // a name with a "," can pass the first pass
    if (j == 0) throw Message{kNestedNotFactors};
    plan.index.push_back(j);
    const double L = static_cast<double>(factors_.Levels(j));
    cols *= q == 0 ? L - 1 : L;
  }
  Reserve(cols, factors_.Rows());

  // Cells of the enclosing factors, outermost first, named by their levels
  // joined by "|" (the inner factor's level running fastest).
  const FactorColumns::Sorted& outer = factors_.SortedColumn(plan.index[K - 1]);
  std::vector<std::string> cells(outer.levels.begin(), outer.levels.end());
  for (size_t q = K - 1; q >= 2; --q) {
    const FactorColumns::Sorted& inner = factors_.SortedColumn(plan.index[q - 1]);
    std::vector<std::string> names;
    names.reserve(cells.size() * static_cast<size_t>(inner.Count()));
    for (const std::string& c : cells)
      for (long g = 1; g <= inner.Count(); ++g)
        names.push_back(c + "|" + inner.levels(g));
    cells = std::move(names);
  }
  const std::vector<std::string> names = LevelNames(plan.index[0], &cells);
  Add(i, std::move(plan), names);
}

void DesignBuilder::Add(long i, Plan plan, const std::vector<std::string>& names) {
  if (i == 1) {
    d_.p = 1;
    d_.names = {"Constant"};
    d_.owner = {0};
  }
  plan.first = d_.p;
  plan.cols = static_cast<long>(names.size());
  d_.p += plan.cols;
  for (const std::string& name : names) {
    d_.names.push_back(name);
    d_.owner.push_back(i);
  }
  plans_.push_back(std::move(plan));
}

void DesignBuilder::AddTerm(long i, Array<std::string>& model2) {
  switch (terms_.kind[static_cast<size_t>(i - 1)]) {
    case 'I':
      Interaction(i);
      break;
    case 'N':
      NestedTerm(i, model2);
      break;
    default:
      SingleTerm(i);
  }
}

void DesignBuilder::Fill() {
  d_.X.ReDim(1, d_.n, 1, d_.p);
  if (d_.n < 1 || d_.p < 1) return;
  const size_t n = static_cast<size_t>(d_.n);
  double* x = d_.X.data();
  std::fill(x, x + n, 1.0);
  for (const Plan& plan : plans_) {
    double* out = x + static_cast<size_t>(plan.first) * n;
    switch (plan.kind) {
      case 'F':
        FillEffects(plan.index[0], nullptr, out);
        break;
      case 'C':
        std::copy(&dc_(1, plan.index[0]), &dc_(1, plan.index[0]) + d_.n, out);
        break;
      case 'I':
        FillProduct(plan, out);
        break;
      default: {
        // Each row's cell: the indicator steps give every row exactly one.
        const size_t K = plan.index.size();
        std::vector<int32_t> cell = factors_.SortedColumn(plan.index[K - 1]).code;
        for (size_t q = K - 1; q >= 2; --q) {
          const FactorColumns::Sorted& inner = factors_.SortedColumn(plan.index[q - 1]);
          for (size_t r = 0; r < cell.size(); ++r)
            cell[r] = static_cast<int32_t>(cell[r] * inner.Count() + inner.code[r]);
        }
        FillEffects(plan.index[0], &cell, out);
      }
    }
  }
}

}  // namespace kovex::glm
