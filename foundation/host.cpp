/*
 * Dispatches late-bound worksheet-function calls by name to the typed virtual members of Host, and
 * keeps the process-wide running host and the message and warning records. Call upper-cases the
 * member name and looks it up in a table built once on first use. Each table entry checks the
 * argument count, converts the variants to doubles, flags or number arrays, and forwards them to
 * the virtual member, so every Host subclass is reached through the same table. Conversion
 * failures raise the same host-function error that the members raise, which CallApp turns into a
 * #NUM! value. The running host lives in a mutex-guarded slot that starts with a built-in host and
 * can be swapped or emptied.
 */
#include "foundation/host.h"

#include <functional>
#include <iostream>
#include <map>
#include <mutex>

#include "foundation/error.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// Raised when the argument count is out of range; it is not the host-function error, so CallApp
// rethrows it instead of answering #NUM!.
constexpr int kWrongArgCount = 450;

using Args = std::vector<Variant>;
using Member = std::function<Variant(Host&, const Args&)>;

// Uses the same error number and message as a rejected computation, so bad input and a refused
// calculation look alike to callers.
[[noreturn]] void BadArgs(const std::string& member) {
  throw Error(err::kHostFunction,
              "Unable to get the " + member + " property of the WorksheetFunction class");
}

// Bounds are inclusive: Count(m, a, 3, 5) accepts three, four or five arguments.
void Count(const std::string& m, const Args& a, size_t lo, size_t hi) {
  if (a.size() < lo || a.size() > hi)
    throw Error(kWrongArgCount, "Wrong number of arguments or invalid property assignment");
  (void)m;
}

double Num(const std::string& m, const Args& a, size_t i, double def = 0) {
  // A missing or empty argument yields def; this is how BetaDist and BetaInv get bounds 0 and 1
  // when their last two arguments are omitted.
  if (i >= a.size() || a[i].IsEmpty()) return def;
  try {
    return a[i].ToDouble();
  } catch (const Error&) {
    BadArgs(m);
  }
}

// Has no default and reads a[i] directly; every table entry calls Count first, and LinEst also
// tests size and emptiness, so the index exists.
bool Flag(const std::string& m, const Args& a, size_t i) {
  try {
    return a[i].ToBool();
  } catch (const Error&) {
    BadArgs(m);
  }
}

// An argument as an array of numbers; a scalar is a one-element array.
Array<double> Arr(const std::string& m, const Variant& v) {
  try {
    if (v.IsArray()) return v.ToDoubleArray();
    // A scalar such as 2.5 becomes the one-element array {2.5}, so the paired members also accept
    // single values.
    return Array<double>::Of({v.ToDouble()});
  } catch (const Error&) {
    BadArgs(m);
  }
}

// All numbers of all arguments, arrays flattened; text and empty array cells skipped.
Array<double> Flatten(const std::string& m, const Args& a) {
  std::vector<double> out;
  for (const Variant& v : a) {
    // Variant arrays may mix types: numbers are kept, text and empty cells are skipped, and an
    // error cell rejects the whole call.
    if (v.type() == VType::ArrayVariant) {
      for (const Variant& e : v.ToVariantArray())
        if (e.IsNumeric())
          out.push_back(e.ToDouble());
        else if (e.IsError())
          BadArgs(m);
    } else if (v.IsArray()) {
      for (double d : Arr(m, v))
        out.push_back(d);
    } else {
      // A scalar is read through Arr with 1-based indexing, for example Sum(2, {3, 4}) flattens to
      // 2, 3, 4.
      out.push_back(Arr(m, v)(1));
    }
  }
  return Array<double>::From(std::move(out));
}

const std::map<std::string, Member>& Table() {
  // Built once, through a function-local static. Keys are upper-cased, so lookup ignores case, and
  // std::map keeps them sorted, which gives Members its alphabetical order.
  static const std::map<std::string, Member> table = [] {
    std::map<std::string, Member> t;
    // f1 to f3b each register a wrapper for one member signature, capturing the display name for
    // messages and the member pointer so the virtual call reaches whichever Host is passed.
    auto f1 = [&t](const std::string& name, double (Host::*fn)(double)) {
      t[UCase(name)] = [name, fn](Host& h, const Args& a) {
        Count(name, a, 1, 1);
        return Variant((h.*fn)(Num(name, a, 0)));
      };
    };
    auto f2 = [&t](const std::string& name, double (Host::*fn)(double, double)) {
      t[UCase(name)] = [name, fn](Host& h, const Args& a) {
        Count(name, a, 2, 2);
        return Variant((h.*fn)(Num(name, a, 0), Num(name, a, 1)));
      };
    };
    auto f3 = [&t](const std::string& name, double (Host::*fn)(double, double, double)) {
      t[UCase(name)] = [name, fn](Host& h, const Args& a) {
        Count(name, a, 3, 3);
        return Variant((h.*fn)(Num(name, a, 0), Num(name, a, 1), Num(name, a, 2)));
      };
    };
    auto f2b = [&t](const std::string& name, double (Host::*fn)(double, double, bool)) {
      t[UCase(name)] = [name, fn](Host& h, const Args& a) {
        Count(name, a, 3, 3);
        return Variant((h.*fn)(Num(name, a, 0), Num(name, a, 1), Flag(name, a, 2)));
      };
    };
    auto f3b = [&t](const std::string& name, double (Host::*fn)(double, double, double, bool)) {
      t[UCase(name)] = [name, fn](Host& h, const Args& a) {
        Count(name, a, 4, 4);
        return Variant(
            (h.*fn)(Num(name, a, 0), Num(name, a, 1), Num(name, a, 2), Flag(name, a, 3)));
      };
    };
    f1("NormSDist", &Host::NormSDist);
    f1("NormSInv", &Host::NormSInv);
    f3b("NormDist", &Host::NormDist);
    f3("NormInv", &Host::NormInv);
    f3("LogNormDist", &Host::LogNormDist);
    f3("LogInv", &Host::LogInv);
    f2b("ExponDist", &Host::ExponDist);
    f3b("Weibull", &Host::Weibull);
    f1("GammaLn", &Host::GammaLn);
    f3("GammaInv", &Host::GammaInv);
    f3b("GammaDist", &Host::GammaDist);
    f2("TInv", &Host::TInv);
    f3("TDist", &Host::TDist);
    f3("FDist", &Host::FDist);
    f3("FInv", &Host::FInv);
    f2("ChiDist", &Host::ChiDist);
    f2("ChiInv", &Host::ChiInv);
    f2b("Poisson", &Host::Poisson);
    f3b("BinomDist", &Host::BinomDist);
    f2("Ceiling", &Host::Ceiling);
    f2("RoundUp", &Host::RoundUp);
    t["BETADIST"] = [](Host& h, const Args& a) {
      Count("BetaDist", a, 3, 5);
      return Variant(h.BetaDist(Num("BetaDist", a, 0), Num("BetaDist", a, 1), Num("BetaDist", a, 2),
                                Num("BetaDist", a, 3, 0), Num("BetaDist", a, 4, 1)));
    };
    t["BETAINV"] = [](Host& h, const Args& a) {
      Count("BetaInv", a, 3, 5);
      return Variant(h.BetaInv(Num("BetaInv", a, 0), Num("BetaInv", a, 1), Num("BetaInv", a, 2),
                               Num("BetaInv", a, 3, 0), Num("BetaInv", a, 4, 1)));
    };
    t["HYPGEOMDIST"] = [](Host& h, const Args& a) {
      Count("HypGeomDist", a, 4, 4);
      const char* m = "HypGeomDist";
      return Variant(h.HypGeomDist(Num(m, a, 0), Num(m, a, 1), Num(m, a, 2), Num(m, a, 3)));
    };
    t["PI"] = [](Host& h, const Args& a) {
      Count("Pi", a, 0, 0);
      return Variant(h.Pi());
    };
    // The aggregates take one to thirty arguments, each a scalar or an array, flattened into one
    // list before the call.
    t["GCD"] = [](Host& h, const Args& a) {
      Count("Gcd", a, 1, 30);
      return Variant(h.Gcd(Flatten("Gcd", a).values()));
    };
    t["MAX"] = [](Host& h, const Args& a) {
      Count("Max", a, 1, 30);
      return Variant(h.Max(Flatten("Max", a)));
    };
    t["MIN"] = [](Host& h, const Args& a) {
      Count("Min", a, 1, 30);
      return Variant(h.Min(Flatten("Min", a)));
    };
    t["SUM"] = [](Host& h, const Args& a) {
      Count("Sum", a, 1, 30);
      return Variant(h.Sum(Flatten("Sum", a)));
    };
    t["AVERAGE"] = [](Host& h, const Args& a) {
      Count("Average", a, 1, 30);
      return Variant(h.Average(Flatten("Average", a)));
    };
    t["CORREL"] = [](Host& h, const Args& a) {
      Count("Correl", a, 2, 2);
      // Each argument is converted on its own; equal lengths are checked by the member.
      return Variant(h.Correl(Arr("Correl", a[0]), Arr("Correl", a[1])));
    };
    t["INTERCEPT"] = [](Host& h, const Args& a) {
      Count("Intercept", a, 2, 2);
      return Variant(h.Intercept(Arr("Intercept", a[0]), Arr("Intercept", a[1])));
    };
    t["SLOPE"] = [](Host& h, const Args& a) {
      Count("Slope", a, 2, 2);
      return Variant(h.Slope(Arr("Slope", a[0]), Arr("Slope", a[1])));
    };
    t["LINEST"] = [](Host& h, const Args& a) {
      Count("LinEst", a, 1, 4);
      Array<double> y = Arr("LinEst", a[0]);
      Array<double> x;
      // An absent or empty known_x becomes 1..n; for four y values x is {1, 2, 3, 4}.
      if (a.size() > 1 && !a[1].IsEmpty()) {
        x = Arr("LinEst", a[1]);
      } else {
        std::vector<double> seq(static_cast<size_t>(y.size()));
        for (size_t i = 0; i < seq.size(); ++i)
          seq[i] = static_cast<double>(i + 1);
        x = Array<double>::From(seq);
      }
      // The constant defaults to on and the statistics to off when these arguments are missing or
      // empty.
      bool c = a.size() > 2 && !a[2].IsEmpty() ? Flag("LinEst", a, 2) : true;
      bool s = a.size() > 3 && !a[3].IsEmpty() ? Flag("LinEst", a, 3) : false;
      return Variant(h.LinEst(y, x, c, s));
    };
    t["MINVERSE"] = [](Host& h, const Args& a) {
      Count("MInverse", a, 1, 1);
      return Variant(h.MInverse(Arr("MInverse", a[0])));
    };
    return t;
  }();
  return table;
}

struct HostSlot {
  // Guards reading and swapping the pointer only, not calls made on the host.
  std::mutex mu;
  std::shared_ptr<Host> host = MakeBuiltinHost();
};

HostSlot& Slot() {
  static HostSlot slot;
  return slot;
}

struct MessageSink {
  std::vector<std::string> messages;
  std::vector<std::string> warnings;
  bool echo = true;
};

MessageSink& Sink() {
  static MessageSink sink;
  return sink;
}

}  // namespace

Variant Host::Call(const std::string& member, const std::vector<Variant>& args) {
  const auto& t = Table();
  auto it = t.find(UCase(member));
  // An unknown name fails before any argument is examined.
  if (it == t.end()) Raise(err::kNoSuchMember);
  return it->second(*this, args);
}

Variant Host::CallApp(const std::string& member, const std::vector<Variant>& args) {
  try {
    return Call(member, args);
  } catch (const Error& e) {
    // Only the host-function error becomes #NUM!; count errors, unknown members and all other
    // errors propagate.
    if (e.number() == err::kHostFunction) return Variant(ErrorValue{kErrNum});
    throw;
  }
}

std::vector<std::string> Host::Members() {
  std::vector<std::string> names;
  for (const auto& [k, v] : Table())
    names.push_back(k);
  return names;
}

std::shared_ptr<Host> AttachHost() {
  HostSlot& s = Slot();
  std::lock_guard<std::mutex> lock(s.mu);
  if (!s.host) throw Error(err::kCannotCreateObject, "ActiveX component can't create object");
  // Callers hold a shared reference, so a host withdrawn later stays alive for them.
  return s.host;
}

bool HostRunning() {
  HostSlot& s = Slot();
  std::lock_guard<std::mutex> lock(s.mu);
  return s.host != nullptr;
}

std::shared_ptr<Host> SetRunningHost(std::shared_ptr<Host> host) {
  HostSlot& s = Slot();
  std::lock_guard<std::mutex> lock(s.mu);
  // The new host goes into the slot and the old one into the parameter, which is returned;
  // HostWithdrawn relies on this to restore the saved host.
  std::swap(s.host, host);
  return host;
}

void MsgBox(const std::string& text) {
  Sink().messages.push_back(text);
  // Recorded even when echo is off; echo only controls the standard-error copy.
  if (Sink().echo) std::cerr << text << std::endl;
}

const std::vector<std::string>& Messages() {
  return Sink().messages;
}
void ClearMessages() {
  Sink().messages.clear();
  Sink().warnings.clear();
}

void Warn(const std::string& text) {
  Sink().warnings.push_back(text);
}

const std::vector<std::string>& MethodWarnings() {
  return Sink().warnings;
}
void EchoMessages(bool on) {
  Sink().echo = on;
}

}  // namespace kovex
