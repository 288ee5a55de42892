// The host bridge: the worksheet functions that the analyses evaluate, the
// running-host registry (attach / withdraw), the message sink and the
// runtime's uniform generator.
//
// Analysis code calls the typed members (ExcelApp->TInv(p, df)); the call by
// member name with variants serves the dispatch layer and tests. A member
// whose arguments lie outside its domain raises Error 1004; no member ever
// returns a NaN or an infinity.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/variant.h"

namespace kovex {

class Host {
 public:
  virtual ~Host() = default;

  // Late-bound call on the worksheet-function object: a rejected call raises
  // Error 1004, an unknown member Error 438. Member names ignore case.
  Variant Call(const std::string& member, const std::vector<Variant>& args);
  // Late-bound call on the application object itself: a function that rejects
  // its arguments answers an error value (#NUM!) instead of raising.
  Variant CallApp(const std::string& member, const std::vector<Variant>& args);
  // The members that Call knows, in alphabetical order.
  static std::vector<std::string> Members();

  // Distributions.
  virtual double NormSDist(double z) = 0;
  virtual double NormSInv(double p) = 0;
  virtual double NormDist(double x, double mean, double sd, bool cumulative) = 0;
  virtual double NormInv(double p, double mean, double sd) = 0;
  virtual double LogNormDist(double x, double mean, double sd) = 0;
  virtual double LogInv(double p, double mean, double sd) = 0;
  virtual double ExponDist(double x, double lambda, bool cumulative) = 0;
  virtual double Weibull(double x, double shape, double scale, bool cumulative) = 0;
  virtual double GammaLn(double x) = 0;
  virtual double GammaInv(double p, double shape, double scale) = 0;
  virtual double GammaDist(double x, double shape, double scale, bool cumulative) = 0;
  virtual double TInv(double p, double df) = 0;
  virtual double TDist(double x, double df, double tails) = 0;
  virtual double FDist(double x, double df1, double df2) = 0;
  virtual double FInv(double p, double df1, double df2) = 0;
  virtual double ChiDist(double x, double df) = 0;
  virtual double ChiInv(double p, double df) = 0;
  virtual double BetaDist(double x, double alpha, double beta, double a = 0, double b = 1) = 0;
  virtual double BetaInv(double p, double alpha, double beta, double a = 0, double b = 1) = 0;
  virtual double BinomDist(double k, double n, double p, bool cumulative) = 0;
  virtual double Poisson(double k, double mean, bool cumulative) = 0;
  virtual double HypGeomDist(double k, double sample, double successes, double population) = 0;

  // Arithmetic helpers.
  virtual double Ceiling(double x, double significance) = 0;
  virtual double RoundUp(double x, double digits) = 0;
  virtual double Pi() = 0;
  virtual double Gcd(const std::vector<double>& values) = 0;
  double Gcd(double a, double b) { return Gcd(std::vector<double>{a, b}); }

  // Aggregates over the numbers of an array (text and empty cells ignored).
  virtual double Max(const Array<double>& a) = 0;
  virtual double Min(const Array<double>& a) = 0;
  virtual double Sum(const Array<double>& a) = 0;
  virtual double Average(const Array<double>& a) = 0;
  double Max(double a, double b) { return a >= b ? a : b; }
  double Min(double a, double b) { return a <= b ? a : b; }

  // Paired arrays (same number of elements).
  virtual double Correl(const Array<double>& a, const Array<double>& b) = 0;
  virtual double Intercept(const Array<double>& known_y, const Array<double>& known_x) = 0;
  virtual double Slope(const Array<double>& known_y, const Array<double>& known_x) = 0;
  // Least-squares line or plane: known_x a column or a matrix of columns;
  // the result is (1 to 1 or 5, 1 to k + 1) with the coefficients in reverse
  // column order and the constant last; unused statistic cells hold #N/A.
  virtual VArray LinEst(const Array<double>& known_y, const Array<double>& known_x, bool constant,
                        bool stats) = 0;
  virtual Array<double> MInverse(const Array<double>& m) = 0;
};

// The running host: the built-in one from the start, until SetRunningHost
// replaces or withdraws it. AttachHost fails with error 429 when none runs.
std::shared_ptr<Host> AttachHost();
bool HostRunning();
// Replace the running host (nullptr withdraws it); returns the previous one.
std::shared_ptr<Host> SetRunningHost(std::shared_ptr<Host> host);
// The built-in host (a new instance).
std::shared_ptr<Host> MakeBuiltinHost();

// Withdraws the running host for the lifetime of the guard (tests).
class HostWithdrawn {
 public:
  HostWithdrawn() : saved_(SetRunningHost(nullptr)) {}
  ~HostWithdrawn() { SetRunningHost(saved_); }
  HostWithdrawn(const HostWithdrawn&) = delete;
  HostWithdrawn& operator=(const HostWithdrawn&) = delete;

 private:
  std::shared_ptr<Host> saved_;
};

// Message box (OK only, default title): recorded in order and written to
// standard error.
void MsgBox(const std::string& text);
const std::vector<std::string>& Messages();
// Clears the messages and the warnings.
void ClearMessages();
// A note for the caller beside the call's outcome, not shown as a message box:
// a row the method could not read, a fallback it took, a part of the results
// it left unwritten and why. Recorded in order, not echoed; the command
// returns them under "warnings".
void Warn(const std::string& text);
const std::vector<std::string>& MethodWarnings();
// Whether messages are echoed to standard error (on by default).
void EchoMessages(bool on);

}  // namespace kovex
