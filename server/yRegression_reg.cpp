#include "foundation/yRegression.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using RegOutputFull = void (yRegression::*)(Array<double>&, Array<double>&, Array<double>&,
                                            Array<double>&, Array<double>&, Array<double>&,
                                            Array<double>&, Array<double>&, Array<double>&, bool,
                                            bool&);

// The response (n x 1) and the design (n x p) are matrices.
const P Y = P("M_Y").Rank(2);
const P X = P("M_X").Rank(2);

// The interface in slot order.
const bool registered =
    ClassBuilder<yRegression>("yRegression", /*attaches=*/true)
        .Method("RegOutput", static_cast<RegOutputFull>(&yRegression::RegOutput),
                {Y, X, P("coef").Out(), P("SECoef").Out(), P("tStat").Out(), P("PV").Out(),
                 P("FittedV").Out(), P("Residual").Out(), P("RegMain").Out(), P("FitIntercept"),
                 P("CalculateResidual", false)})
        .Method("RegResiOutput", &yRegression::RegResiOutput,
                {Y, X, P("FitIntercept"), P("coef"), P("FittedV").Out(), P("Residual").Out(),
                 P("order").Out()})
        .Method("GetSSSeq", &yRegression::GetSSSeq, {Y, X, P("FitIntercept"), P("SSSeq").Out()})
        .Method("GetSSAdj", &yRegression::GetSSAdj, {Y, X, P("FitIntercept"), P("SSAdj").Out()})
        .Method("GetVIF", &yRegression::GetVIF, {X, P("FitIntercept"), P("VIF").Out()})
        .Method("GetDurbinWatson", &yRegression::GetDurbinWatson, {P("Residual")})
        .Method("GetPRESS", &yRegression::GetPRESS, {P("Residual"), X, P("FitIntercept")})
        .Method("GetPreRsq", &yRegression::GetPreRsq, {P("PRESS"), P("SST")})
        .Method("GetPredictNew", &yRegression::GetPredictNew,
                {X, P("M_X_new").Rank(2), P("coef"), P("dDoFR"), P("dDoFT"), P("dMSE"),
                 P("FitIntercept"), P("CLevel"), P("NewFit").Out(), P("NewSEFit").Out(),
                 P("NewLCL").Out(), P("NewUCL").Out(), P("NewLPL").Out(), P("NewUPL").Out()})
        .Method("RegressionCheck", &yRegression::RegressionCheck,
                {X.InOut(), P("M_Xname").InOut(), P("FitIntercept")})
        .Method("RegSOutput", &yRegression::RegSOutput,
                {Y, X, P("CLevel"), P("FV").Out(), P("Resi").Out(), P("order").Out(),
                 P("LCL").Out(), P("UCL").Out(), P("LPL").Out(), P("UPL").Out()})
        .Method("GetNonLinear", &yRegression::GetNonLinear,
                {P("dataarrayX").Rank(2), P("XName"), P("modeltype"), P("dx").Out().Rank(2),
                 P("dxN").Out()})
        .Register();

}  // namespace
}  // namespace kovex
