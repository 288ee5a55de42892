// Standard deviations of the log-location-scale life distributions in forms
// that keep their digits when the distribution is narrow (a Weibull shape in
// the millions, a lognormal or loglogistic scale near 0), where the textbook
// differences of two nearly equal moments lose them all.
#pragma once

#include "foundation/host.h"

namespace kovex::perc {

// Weibull of scale eta and shape k: eta sqrt(G(1 + 2/k) - G(1 + 1/k)^2), with
// ln G from the host.
double WeibullSD(Host& host, double eta, double k);

// Lognormal, mu and sigma those of ln t: sqrt(exp(2 mu + sigma^2)
// (exp(sigma^2) - 1)).
double LognormalSD(double mu, double sigma);

// Loglogistic, mu and b the location and scale of ln t (|b| < 1/2):
// e^mu sqrt(G(1 + 2b) G(1 - 2b) - G(1 + b)^2 G(1 - b)^2).
double LoglogisticSD(double mu, double b);

}  // namespace kovex::perc
