// yGLM: the general linear model. One response is fitted on a model written
// as a list of terms (factors, covariates, their interactions and factors
// nested in other factors) through an effect-coded design matrix; the result
// is the ANOVA table with sequential and adjusted sums of squares (from the
// effects of the centred design), the coefficient table and, for fully nested designs,
// variance components.
//
// The methods are spread over files by family:
//   yGLM.cpp         GLMOutput: the order of the steps, the first pass over
//                    the terms and the messages
//   yGLM_terms.cpp   the second pass: design columns of every term kind
//   yGLM_fit.cpp     full fit, sums of squares of the terms, the tables
//   yGLM_nested.cpp  CheckBalance, fully nested F tests, variance components
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yGLM : public HostAttached {
 public:
  // dy: the response, n x 1. df / dfn: factor columns (texts) and their
  // names; dc / dCn: covariate columns and their names (dfn and dCn may be
  // passed without bounds). model: the terms 1..t ("A", "A*B", "B(A)").
  // Results: ANOVAtable (t + 2 rows: DF, Seq SS, Adj SS, F, P), ANOVAlabel,
  // regtable (p rows: coefficient, SE, t, P), Reglabel, DS, r2, R2a,
  // FittedV, Residual (zeros unless ResidualPlot), mterm (owning term of each
  // design column, "0" for the constant), model2 (nested terms written outer
  // first), varcomp (fully nested mode on balanced data). A failing check
  // writes one message into ErrorCode and returns; results are written step
  // by step, so each message leaves what the steps before it wrote. From the
  // full fit on, any run-time failure is the message "Error: Collinearity".
  // ResidualPlot True returns after the full fit.
  void GLMOutput(Array<double>& dy, std::string dyn, Array<std::string>& df,
                 Array<std::string>& dfn, Array<double>& dc, Array<std::string>& dCn,
                 Array<std::string>& model, Array<double>& ANOVAtable,
                 Array<std::string>& ANOVAlabel, Array<double>& regtable,
                 Array<std::string>& Reglabel, double& DS, double& r2, double& R2a,
                 Array<double>& FittedV, Array<double>& Residual, Array<std::string>& mterm,
                 Array<std::string>& model2, Array<double>& varcomp, bool FNANOVA,
                 std::string& ErrorCode, bool& ResidualPlot);
  // The same with ResidualPlot omitted (False).
  void GLMOutput(Array<double>& dy, std::string dyn, Array<std::string>& df,
                 Array<std::string>& dfn, Array<double>& dc, Array<std::string>& dCn,
                 Array<std::string>& model, Array<double>& ANOVAtable,
                 Array<std::string>& ANOVAlabel, Array<double>& regtable,
                 Array<std::string>& Reglabel, double& DS, double& r2, double& R2a,
                 Array<double>& FittedV, Array<double>& Residual, Array<std::string>& mterm,
                 Array<std::string>& model2, Array<double>& varcomp, bool FNANOVA,
                 std::string& ErrorCode);
};

}  // namespace kovex
