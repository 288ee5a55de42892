#include "models/yGLM.h"

#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/level_index.h"
#include "foundation/shown_text.h"
#include "models/yGLM_terms.h"

namespace kovex {

namespace {

// The owning term of each design column as decimal texts, "0" for the constant.
Array<std::string> TermNumbers(const glm::Design& d) {
  Array<std::string> m(1, d.p);
  for (long c = 1; c <= d.p; ++c)
    m(c) = std::to_string(d.owner[static_cast<size_t>(c - 1)]);
  return m;
}

// Says which labels of the factor columns 1..cols differ only in surrounding
// blanks, each column named with its factor's name.
void WarnFactorLabelsApartByBlanks(glm::FactorColumns& factors, const Array<std::string>& dfn,
                                   long cols) {
  std::vector<std::pair<std::string, const LevelIndex*>> named;
  for (long j = 1; j <= cols; ++j)
    named.emplace_back("df column " + std::to_string(j) + " (" + ShownName(dfn(j)) + ")",
                       &factors.Column(j));
  WarnLevelsApartByBlanks(named);
}

}  // namespace

void yGLM::GLMOutput(Array<double>& dy, std::string dyn, Array<std::string>& df,
                     Array<std::string>& dfn, Array<double>& dc, Array<std::string>& dCn,
                     Array<std::string>& model, Array<double>& ANOVAtable,
                     Array<std::string>& ANOVAlabel, Array<double>& regtable,
                     Array<std::string>& Reglabel, double& DS, double& r2, double& R2a,
                     Array<double>& FittedV, Array<double>& Residual, Array<std::string>& mterm,
                     Array<std::string>& model2, Array<double>& varcomp, bool FNANOVA,
                     std::string& ErrorCode) {
  bool residualPlot = false;
  GLMOutput(dy, dyn, df, dfn, dc, dCn, model, ANOVAtable, ANOVAlabel, regtable, Reglabel, DS, r2,
            R2a, FittedV, Residual, mterm, model2, varcomp, FNANOVA, ErrorCode, residualPlot);
}

void yGLM::GLMOutput(Array<double>& dy, std::string /*dyn*/, Array<std::string>& df,
                     Array<std::string>& dfn, Array<double>& dc, Array<std::string>& dCn,
                     Array<std::string>& model, Array<double>& ANOVAtable,
                     Array<std::string>& ANOVAlabel, Array<double>& regtable,
                     Array<std::string>& Reglabel, double& DS, double& r2, double& R2a,
                     Array<double>& FittedV, Array<double>& Residual, Array<std::string>& mterm,
                     Array<std::string>& model2, Array<double>& varcomp, bool FNANOVA,
                     std::string& ErrorCode, bool& ResidualPlot) {
  using namespace glm;
  try {
    // Counts: t terms, kf factor names, kc covariate names.
    const long t = model.UBound();
    const long kf = IsDimmedS(dfn) ? dfn.UBound() : 0;
    const long kc = IsDimmedS(dCn) ? dCn.UBound() : 0;

    // Every factor column, used in the model or not, needs two levels.
    FactorColumns factors(df, dfn);
    if (kf >= 1)
      for (long j = 1; j <= df.UBound(2); ++j)
        if (factors.Levels(j) == 1) throw Message{kOneLevel};
    WarnFactorLabelsApartByBlanks(factors, dfn, kf >= 1 ? df.UBound(2) : 0);

    Array<std::string> copy(1, t);
    for (long i = 1; i <= t; ++i)
      copy(i) = model(i);
    model2 = std::move(copy);

    const TermList terms = FirstPass(model, dfn, kf);

    // Second pass: the columns of each term; mterm follows term by term.
    DesignBuilder builder(dfn, dc, dCn, kf, kc, terms, factors);
    for (long i = 1; i <= t; ++i) {
      builder.AddTerm(i, model2);
      mterm = TermNumbers(builder.design());
    }
    Design& d = builder.design();
    if (d.p == 0) Raise(err::kSubscript);  // no term, no design
    if (d.p > d.n) throw Message{kInsufficientData};
    builder.Fill();

    // From here on a run-time failure is a failed fit.
    FitCall call{*ExcelApp, dy,      ANOVAtable, ANOVAlabel, regtable, Reglabel,     DS, r2,
                 R2a,       FittedV, Residual,   varcomp,    FNANOVA,  ResidualPlot, df, kf};
    try {
      FitAndTables(call, d, terms, factors);
    } catch (const Error&) {
      ErrorCode = kCollinearity;
    }
  } catch (const Message& m) {
    ErrorCode = m.text;
  }
}

}  // namespace kovex
