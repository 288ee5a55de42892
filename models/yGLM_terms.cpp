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

long DesignBuilder::CovariateRows() const {
  return dc_.UBound(1);
}

void DesignBuilder::CheckRoom(double cols, long rows) const {
  const double p = static_cast<double>(d_.p == 0 ? 1 : d_.p) + cols;
  if (p * static_cast<double>(std::max(rows, 1L)) > kMaxDesignCells) Raise(err::kOutOfMemory);
}

// Effects of factor j within cells: the columns run over the cells and,
// within each, over the levels but the last. A row of level g < L - 1 holds
// 1 in column (its cell, g); a row of the last level holds -1 in every
// column of its cell. Names: the level, after the cell's name and "|".
DesignBuilder::Block DesignBuilder::EffectsBlock(long j, long cells,
                                                 const std::vector<int32_t>* cell,
                                                 const std::vector<std::string>* cellNames) {
  const FactorColumns::Sorted& f = factors_.SortedColumn(j);
  const long L = f.Count(), m = L - 1;
  Block b;
  b.rows = factors_.Rows();
  b.cols = cells * m;
  b.x.assign(static_cast<size_t>(b.rows) * static_cast<size_t>(b.cols), 0.0);
  for (long c = 0; c < cells; ++c)
    for (long g = 1; g <= m; ++g)
      b.names.push_back(cellNames ? (*cellNames)[static_cast<size_t>(c)] + "|" + f.levels(g)
                                  : f.levels(g));
  const size_t rows = static_cast<size_t>(b.rows);
  for (size_t r = 0; r < rows; ++r) {
    const long g = f.code[r];
    const long c = cell ? (*cell)[r] : 0;
    const size_t first = static_cast<size_t>(c * m);
    if (g < m) {
      b.x[(first + static_cast<size_t>(g)) * rows + r] = 1;
    } else {
      for (long k = 0; k < m; ++k)
        b.x[(first + static_cast<size_t>(k)) * rows + r] = -1;
    }
  }
  return b;
}

DesignBuilder::Block DesignBuilder::CovariateBlock(long j) const {
  Block b;
  b.rows = CovariateRows();
  b.cols = 1;
  b.names.push_back(dCn_(j));
  b.x.resize(static_cast<size_t>(std::max(b.rows, 0L)));
  if (b.rows >= 1) {
    const double* src = &dc_(1, j);
    (void)dc_(b.rows, j);
    std::copy(src, src + b.rows, b.x.begin());
  }
  return b;
}

// Column (a, b) = a's column a times b's column b, named An(a) & "*" & Bn(b);
// the columns of b run fastest.
DesignBuilder::Block DesignBuilder::Multiply(const Block& a, const Block& b) {
  if (a.rows != b.rows) Raise(err::kSubscript);
  Block x;
  x.rows = a.rows;
  x.cols = a.cols * b.cols;
  const size_t rows = static_cast<size_t>(x.rows);
  x.x.resize(rows * static_cast<size_t>(x.cols));
  bool finite = true;
  for (long ca = 0; ca < a.cols; ++ca) {
    for (long cb = 0; cb < b.cols; ++cb) {
      x.names.push_back(a.names[static_cast<size_t>(ca)] + "*" + b.names[static_cast<size_t>(cb)]);
      const double* pa = a.x.data() + static_cast<size_t>(ca) * rows;
      const double* pb = b.x.data() + static_cast<size_t>(cb) * rows;
      double* out = x.x.data() + static_cast<size_t>(ca * b.cols + cb) * rows;
      for (size_t r = 0; r < rows; ++r) {
        out[r] = pa[r] * pb[r];
        finite = finite && std::isfinite(out[r]);
      }
    }
  }
  if (!finite) Raise(err::kOverflow);
  return x;
}

DesignBuilder::Block DesignBuilder::SingleTerm(long i) {
  const std::string& s = terms_.text[static_cast<size_t>(i - 1)];
  if (kf_ > 0) {
    if (long j = FactorByName(s)) {
      CheckRoom(static_cast<double>(factors_.Levels(j) - 1), factors_.Rows());
      return EffectsBlock(j, 1, nullptr, nullptr);
    }
  }
  if (kc_ > 0) {
    if (long j = CovariateByName(s)) {
      CheckRoom(1, CovariateRows());
      return CovariateBlock(j);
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

DesignBuilder::Block DesignBuilder::Interaction(long i) {
  const std::string& s = terms_.text[static_cast<size_t>(i - 1)];
  if (!IsTermHierarchical(s)) throw Message{kNotHierarchical};
  const std::vector<std::string> parts = SplitParts(s);
  // Every part is classified before any column is built; in an interaction
  // a name in both lists is the covariate.
  std::vector<char> kind(parts.size(), 0);
  for (size_t q = 0; q < parts.size(); ++q) {
    if (kf_ > 0 && InList(factorList_, parts[q])) kind[q] = 'F';
    if (kc_ > 0 && InList(covariateList_, parts[q])) kind[q] = 'C';
    if (kind[q] == 0) throw Message{kIllegalTerms};
  }
  // The columns of the product, before any block is built.
  std::vector<long> index(parts.size());
  double cols = 1;
  long rows = 0;
  for (size_t q = 0; q < parts.size(); ++q) {
    // A part with a "," can pass the list test without being a name.
    index[q] = kind[q] == 'F' ? FactorByName(parts[q]) : CovariateByName(parts[q]);
    if (index[q] == 0) throw Message{kIllegalTerms};
    cols *= kind[q] == 'F' ? static_cast<double>(factors_.Levels(index[q]) - 1) : 1.0;
    if (q == 0) rows = kind[q] == 'F' ? factors_.Rows() : CovariateRows();
  }
  CheckRoom(cols, rows);
  Block block;
  for (size_t q = 0; q < parts.size(); ++q) {
    Block b =
        kind[q] == 'F' ? EffectsBlock(index[q], 1, nullptr, nullptr) : CovariateBlock(index[q]);
    block = q == 0 ? std::move(b) : Multiply(block, b);
  }
  return block;
}

DesignBuilder::Block DesignBuilder::NestedTerm(long i, Array<std::string>& model2) {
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

  // Columns: (L(c1) - 1) x L(c2) x ... x L(cK).
  std::vector<long> j(K);
  double cols = 1;
  for (size_t q = 0; q < K; ++q) {
    j[q] = FactorByName(chain[q]);  // a name with a "," can pass the first pass
    if (j[q] == 0) throw Message{kNestedNotFactors};
    const double L = static_cast<double>(factors_.Levels(j[q]));
    cols *= q == 0 ? L - 1 : L;
  }
  CheckRoom(cols, factors_.Rows());

  // Cells of the enclosing factors, outermost first: the indicator steps
  // give each row exactly one cell, numbered level by level (the inner
  // factor's level running fastest) and named by the levels joined by "|".
  const FactorColumns::Sorted& outer = factors_.SortedColumn(j[K - 1]);
  std::vector<int32_t> cell = outer.code;
  std::vector<std::string> cellNames(outer.levels.begin(), outer.levels.end());
  for (size_t q = K - 1; q >= 2; --q) {
    const FactorColumns::Sorted& inner = factors_.SortedColumn(j[q - 1]);
    const long L = inner.Count();
    if (inner.code.size() != cell.size()) Raise(err::kSubscript);
    for (size_t r = 0; r < cell.size(); ++r)
      cell[r] = static_cast<int32_t>(cell[r] * L + inner.code[r]);
    std::vector<std::string> names;
    names.reserve(cellNames.size() * static_cast<size_t>(L));
    for (const std::string& c : cellNames)
      for (long g = 1; g <= L; ++g)
        names.push_back(c + "|" + inner.levels(g));
    cellNames = std::move(names);
  }
  return EffectsBlock(j[0], static_cast<long>(cellNames.size()), &cell, &cellNames);
}

void DesignBuilder::Append(long i, const Block& b) {
  if (i == 1) {
    d_.n = b.rows;
    d_.p = 1;
    d_.X.ReDim(1, d_.n, 1, 1);
    d_.X.Fill(1.0);
    d_.names = {"Constant"};
    d_.owner = {0};
  }
  if (b.rows != d_.n) Raise(err::kSubscript);
  const long first = d_.p;
  d_.p += b.cols;
  d_.X.ReDimPreserve(d_.p);
  if (d_.n > 0 && b.cols > 0) std::copy(b.x.begin(), b.x.end(), &d_.X(1, first + 1));
  for (long c = 0; c < b.cols; ++c) {
    d_.names.push_back(b.names[static_cast<size_t>(c)]);
    d_.owner.push_back(i);
  }
}

void DesignBuilder::AddTerm(long i, Array<std::string>& model2) {
  switch (terms_.kind[static_cast<size_t>(i - 1)]) {
    case 'I':
      Append(i, Interaction(i));
      break;
    case 'N':
      Append(i, NestedTerm(i, model2));
      break;
    default:
      Append(i, SingleTerm(i));
  }
}

}  // namespace kovex::glm
