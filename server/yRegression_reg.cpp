#include "foundation/yRegression.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

using RegOutputFull = void (yRegression::*)(Array<double>&, Array<double>&, Array<double>&,
                                            Array<double>&, Array<double>&, Array<double>&,
                                            Array<double>&, Array<double>&, Array<double>&, bool,
                                            bool&);

// The interface in slot order.
const bool registered =
    ClassBuilder<yRegression>("yRegression", /*attaches=*/true)
        .Method("RegOutput", static_cast<RegOutputFull>(&yRegression::RegOutput),
                {P("M_Y"), P("M_X"), P("coef"), P("SECoef"), P("tStat"), P("PV"), P("FittedV"),
                 P("Residual"), P("RegMain"), P("FitIntercept"), P("CalculateResidual", false)})
        .Method("RegResiOutput", &yRegression::RegResiOutput,
                {P("M_Y"), P("M_X"), P("FitIntercept"), P("coef"), P("FittedV"), P("Residual"),
                 P("order")})
        .Method("GetSSSeq", &yRegression::GetSSSeq,
                {P("M_Y"), P("M_X"), P("FitIntercept"), P("SSSeq")})
        .Method("GetSSAdj", &yRegression::GetSSAdj,
                {P("M_Y"), P("M_X"), P("FitIntercept"), P("SSAdj")})
        .Method("GetVIF", &yRegression::GetVIF, {P("M_X"), P("FitIntercept"), P("VIF")})
        .Method("GetDurbinWatson", &yRegression::GetDurbinWatson, {P("Residual")})
        .Method("GetPRESS", &yRegression::GetPRESS, {P("Residual"), P("M_X"), P("FitIntercept")})
        .Method("GetPreRsq", &yRegression::GetPreRsq, {P("PRESS"), P("SST")})
        .Method("GetPredictNew", &yRegression::GetPredictNew,
                {P("M_X"), P("M_X_new"), P("coef"), P("dDoFR"), P("dDoFT"), P("dMSE"),
                 P("FitIntercept"), P("CLevel"), P("NewFit"), P("NewSEFit"), P("NewLCL"),
                 P("NewUCL"), P("NewLPL"), P("NewUPL")})
        .Method("RegressionCheck", &yRegression::RegressionCheck,
                {P("M_X"), P("M_Xname"), P("FitIntercept")})
        .Method("RegSOutput", &yRegression::RegSOutput,
                {P("M_Y"), P("M_X"), P("CLevel"), P("FV"), P("Resi"), P("order"), P("LCL"),
                 P("UCL"), P("LPL"), P("UPL")})
        .Method("GetNonLinear", &yRegression::GetNonLinear,
                {P("dataarrayX"), P("XName"), P("modeltype"), P("dx"), P("dxN")})
        .Register();

}  // namespace
}  // namespace kovex
