// Internal steps of yGLM.GLMOutput: the term lists, the coding of the factor
// columns, the design matrix of the terms, the fits and the fully
// nested mode. Only the yGLM files and their tests include this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex {
class Host;
class yRegression;
}  // namespace kovex

namespace kovex::glm {

// The messages of GLMOutput.
inline const std::string kOneLevel = "Factors must have more than 1 level";
inline const std::string kIllegalTerms = "Illegal terms in model";
inline const std::string kNestedNotFactors = "Nested terms must be factors";
inline const std::string kNotHierarchical = "Model is not hierarchical";
inline const std::string kInsufficientData = "Insufficient data points";
inline const std::string kCollinearity = "Error: Collinearity";

// A failed check: GLMOutput writes the text into ErrorCode and returns.
struct Message {
  std::string text;
};

// The design (n x p) and its cross products (p x p) may hold at most this
// many cells each; a larger one fails with error 7 before it is allocated.
inline constexpr double kMaxDesignCells = 134217728.0;  // 2^27 doubles, 1 GiB

// The model terms after the first pass (index 0 = term 1).
struct TermList {
  std::vector<std::string> text;       // as written
  std::vector<char> kind;              // 'S' single, 'I' interaction, 'N' nested
  std::vector<std::string> nested;     // kind 'N': the nested name, trimmed
  std::vector<std::string> enclosing;  // kind 'N': the enclosing name, trimmed
  long Count() const { return static_cast<long>(text.size()); }
};

// First pass over model(1..t): kinds and the split of nested terms; throws
// Message ("Illegal terms in model", "Nested terms must be factors").
TermList FirstPass(const Array<std::string>& model, const Array<std::string>& dfn, long kf);

// The factor columns of df, each indexed once per call by a hashing pass;
// the sorted order of a column's levels is formed when a term first uses it.
class FactorColumns {
 public:
  FactorColumns(const Array<std::string>& df, const Array<std::string>& dfn);

  // Indexes column j (1-based) of df (rows 1..UBound), reading its name
  // dfn(j) as the factor-column procedure does (error 9 beyond either array).
  void Index(long j);
  // The number of distinct levels of column j (exact comparison).
  long Levels(long j);
  // Column j as indexed (Index(j) first).
  const LevelIndex& Column(long j) {
    Index(j);
    return index_[static_cast<size_t>(j - 1)];
  }
  // Rows of df (error 9 when df has no dimensions).
  long Rows() const { return df_.UBound(1); }

  // The levels of column j sorted (numeric texts by value, others without
  // regard to case), and for each row the 0-based position of its level.
  struct Sorted {
    Array<std::string> levels;
    std::vector<int32_t> code;
    long Count() const { return static_cast<long>(levels.Extent()); }
  };
  const Sorted& SortedColumn(long j);

 private:
  const Array<std::string>& df_;
  const Array<std::string>& dfn_;
  std::vector<LevelIndex> index_;  // by column - 1
  std::vector<Sorted> sorted_;
  std::vector<char> has_index_, has_sorted_;
};

// The design matrix as it grows term by term.
struct Design {
  long n = 0;                      // rows, from the first term's columns
  long p = 0;                      // columns, the constant included
  Array<double> X;                 // n x p once filled
  std::vector<std::string> names;  // 1..p as 0..p-1: "Constant", then the blocks' names
  std::vector<long> owner;         // the term of each column, 0 for the constant
};

// The second pass, one term at a time: the checks, the column names and the
// owning terms; the columns themselves are filled into the design in one
// allocation once every term has passed.
class DesignBuilder {
 public:
  DesignBuilder(const Array<std::string>& dfn, const Array<double>& dc,
                const Array<std::string>& dCn, long kf, long kc, const TermList& terms,
                FactorColumns& factors);

  // Term i (1-based): its columns are named and counted, a nested term is
  // rewritten in model2(i). Throws Message for the checks of the second pass.
  void AddTerm(long i, Array<std::string>& model2);
  // The design matrix of the terms added: the constant column, then the
  // columns of each term in order.
  void Fill();

  const Design& design() const { return d_; }
  Design& design() { return d_; }

  // True when every part of the interaction `term` appears, among the single
  // and interaction terms of the model, as often as in all the subsets of the
  // parts (2^(m-1) times for m parts).
  bool IsTermHierarchical(const std::string& term) const;

 private:
  // How the columns of one term are made: kind 'F' the effects of factor
  // index[0], 'C' covariate index[0], 'I' the product of the parts (partKind
  // 'F' or 'C' with their index), 'N' the effects of factor index[0] within
  // the cells of the factors index[K - 1] (outermost) .. index[1].
  struct Plan {
    char kind = 0;
    std::vector<char> partKind;
    std::vector<long> index;
    long first = 0, cols = 0;  // design columns first + 1 .. first + cols
  };
  long FactorByName(const std::string& name) const;     // 0 when none
  long CovariateByName(const std::string& name) const;  // 0 when none
  long CovariateRows(long j) const;
  void Reserve(double cols, long rows);
  std::vector<std::string> LevelNames(long j, const std::vector<std::string>* cells);
  void FillEffects(long j, const std::vector<int32_t>* cell, double* out);
  void FillProduct(const Plan& plan, double* out);
  void SingleTerm(long i);
  void Interaction(long i);
  void NestedTerm(long i, Array<std::string>& model2);
  void Add(long i, Plan plan, const std::vector<std::string>& names);

  const Array<std::string>& dfn_;
  const Array<double>& dc_;
  const Array<std::string>& dCn_;
  long kf_, kc_;
  const TermList& terms_;
  FactorColumns& factors_;
  std::vector<std::string> factorKeys_, covariateKeys_;  // upper-cased names
  std::string factorList_, covariateList_;               // ",A,B," forms
  std::vector<Plan> plans_;
  Design d_;
};

// The results of GLMOutput that the fit steps write, and what they read.
struct FitCall {
  Host& host;
  Array<double>& dy;
  Array<double>& ANOVAtable;
  Array<std::string>& ANOVAlabel;
  Array<double>& regtable;
  Array<std::string>& Reglabel;
  double& DS;
  double& r2;
  double& R2a;
  Array<double>& FittedV;
  Array<double>& Residual;
  Array<double>& varcomp;
  bool FNANOVA;
  bool& ResidualPlot;
  const Array<std::string>& df;
  long kf;
};

// The full fit, the coefficient table, the terms' sums of squares and the
// ANOVA table, in this order; lets run-time errors through.
void FitAndTables(FitCall& call, Design& d, const TermList& terms, FactorColumns& factors);

// Level counts and balance of the cells formed by all factor columns of df.
void CheckBalance(FactorColumns& factors, const Array<std::string>& df, bool& balanced,
                  Array<double>& levelCounts, double& cellSize);

// The ANOVA working columns, rows 1..t + 2 as 0..t + 1.
struct AnovaColumns {
  std::vector<double> DF, SeqSS, AdjSS, F, P;
};

// Fully nested mode: F of each term against the next row and the variance
// components written into varcomp (when the cells are balanced).
void FullyNested(FactorColumns& factors, const Array<std::string>& df, long kf, AnovaColumns& a,
                 Array<double>& varcomp);

}  // namespace kovex::glm
