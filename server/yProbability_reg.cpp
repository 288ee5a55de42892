#include "lifedata/yProbability.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

// One method; the p-value text routine is private.
const bool registered =
    ClassBuilder<yProbability>("yProbability", /*attaches=*/true)
        .Header("lifedata/yProbability.h")
        .About(
            "Probability plot of one column of measurements against a life distribution, "
            "with the Anderson-Darling goodness-of-fit statistic and its p-value.")
        .Method(
            "ProbPlotOutput", &yProbability::ProbPlotOutput,
            {P("dataarrayY")
                 .Doc("The sample; every value is taken as an exact failure (complete data)")
                 .Empty("not given: required; []: fails with 11")
                 .Required(),
             P("Distribution")
                 .Doc("The distribution to plot against")
                 .Texts({"Weibull", "Smallest Extreme Value", "Exponential", "Normal", "Lognormal",
                         "Logistic", "Loglogistic"},
                        TextMatch::Exact)
                 .Empty("another text: the call fails with 11"),
             P("HistPara1")
                 .Number()
                 .BlanksGiven()
                 .Doc("Given value of the first parameter, as text: Weibull shape, Exponential "
                      "mean, location (of ln t for Lognormal and Loglogistic); the Weibull "
                      "shape and the mean at 0 or below fail with 5 naming it")
                 .Empty("\"\": estimated from the data (a blank is not empty and fails with 13)")
                 .MayLeaveOut(),
             P("HistPara2")
                 .Number()
                 .BlanksGiven()
                 .InOut()
                 .Doc("Given value of the second parameter, as text: Weibull scale, scale for "
                      "the others (ignored for Exponential). For Weibull it comes back holding "
                      "the HistPara1 text; a scale below 0 fails with 5 naming it, a scale of 0 "
                      "with 11 for Logistic and Smallest Extreme Value and with 5 for the others")
                 .Empty("\"\": estimated from the data"),
             P("CLevel")
                 .Fraction(0.95)
                 .Outside(
                     "between -1 and 0: the band of the level without its sign, lower and upper "
                     "swapped; any other: the band has no width: both bounds equal the "
                     "fitted line")
                 .Doc("Confidence level of the band of PlotHVLU")
                 .Unit("fraction (0.95)"),
             P("pp")
                 .Out()
                 .Doc("Fit summary")
                 .Cells({"First parameter: Weibull shape, Exponential mean, location (sample mean "
                         "for Normal, mean of ln x for Lognormal)",
                         "Second parameter: Weibull scale, scale (sample standard deviation for "
                         "Normal, of ln x for Lognormal); Exponential: the mean again",
                         "N", "Anderson-Darling statistic"}),
             P("Pvalue").Out().Doc(
                 "p-value of the Anderson-Darling statistic as text: a number, or \">0.25\", "
                 "\"<0.01\", \"<0.005\", \"<0.0025\", or \"None\" where no table applies"),
             P("PlotX").Out().Doc("Plotted values, ascending").Layout("one cell per value"),
             P("PlotY")
                 .Out()
                 .Doc("Their median-rank positions on the linearised probability "
                      "scale")
                 .Layout("one cell per value"),
             P("PlotHVLU")
                 .Out()
                 .Rank(2)
                 .Doc("Fitted line with its confidence band; where the fit's information "
                      "matrix has no inverse, both bounds equal the fitted line and a warning "
                      "says so")
                 .Rows("15 rows, one per probability 0.001, 0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, "
                       "0.6, 0.7, 0.8, 0.9, 0.95, 0.99, 0.999")
                 .Cols("1 probability p, 2 plot ordinate (p on the linearised scale), 3 lower "
                       "confidence bound of the value at p, 4 upper bound, 5 fitted value at p")
                 .Missing("1E+99")})
        .Summary(
            "Probability plot of a complete sample: maximum-likelihood fit (a parameter "
            "given as text is held), plotted points with median ranks, fitted line with "
            "its band, and the Anderson-Darling statistic with its p-value.")
        .Register();

}  // namespace
}  // namespace kovex
