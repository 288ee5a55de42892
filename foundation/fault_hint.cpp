#include "foundation/fault_hint.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

#include "foundation/error.h"
#include "foundation/naming_cause.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// The error is held here, so that its object (and so its address, which
// tells it from any other error) lives as long as the hint.
struct Kept {
  std::exception_ptr error;
  const Error* address = nullptr;
  std::string hint;
};

// Each thread's kept error lives on the heap behind a plain pointer: a
// thread-local object with a destructor would register it on its first use,
// which the runtime cannot do once memory has run out (and then ends the
// process). A thread that exits lets go of its own through the key.
pthread_key_t* Key() {
  static pthread_key_t key;
  static const bool made =
      pthread_key_create(&key, [](void* p) { delete static_cast<Kept*>(p); }) == 0;
  return made ? &key : nullptr;
}

thread_local Kept* t_kept = nullptr;

Kept& Held() {
  if (t_kept == nullptr) {
    pthread_key_t* key = Key();
    Kept* k = new Kept();  // std::bad_alloc when memory has run out: error 7
    if (key != nullptr && pthread_setspecific(*key, k) != 0) {
      delete k;
      throw std::bad_alloc();
    }
    t_kept = k;
  }
  return *t_kept;
}

[[noreturn]] void RaiseKept(Error&& error, const std::string& hint) {
  Kept& k = Held();
  k.error = std::make_exception_ptr(std::move(error));
  k.hint = hint;
  try {
    std::rethrow_exception(k.error);
  } catch (const Error& e) {
    k.address = &e;
    throw;
  }
}

}  // namespace

void RaiseWithHint(int number, const std::string& hint) {
  RaiseKept(Error(number), hint);
}

void RaiseWithHint(const Error& e, const std::string& hint) {
  RaiseKept(Error(e.number(), e.description()), hint);
}

std::string FaultHint(const Error& e) {
  return t_kept != nullptr && &e == t_kept->address ? t_kept->hint : std::string();
}

void ClearFaultHint() {
  if (t_kept != nullptr) *t_kept = Kept();
}

namespace {

[[noreturn]] void RaiseBeyond16Bits(const std::string& what, const std::string& shown, bool below,
                                    const char* instead) {
  RaiseWithHint(err::kOverflow, what + " is " + shown +
                                    (below ? ", below the -32768" : ", more than the 32767") +
                                    " a 16-bit count holds; " + instead);
}

}  // namespace

void RaiseBeyond16Bits(const std::string& what, long long count, const char* instead) {
  RaiseBeyond16Bits(what, std::to_string(count), count < 0, instead);
}

int16_t Count16Of(double value, const std::string& what, const char* instead) {
  const double r = std::nearbyint(value);
  if (std::isfinite(r) && (r < INT16_MIN || r > INT16_MAX))
    RaiseBeyond16Bits(what, NumToText(value), r < 0, instead);
  return CInt(value);
}

void NamingCause(std::initializer_list<int> numbers, const std::function<std::string()>& cause,
                 const std::function<void()>& body) {
  try {
    body();
  } catch (const Error& e) {
    if (std::find(numbers.begin(), numbers.end(), e.number()) == numbers.end() ||
        !FaultHint(e).empty())
      throw;
    const std::string hint = cause();
    if (!hint.empty()) RaiseWithHint(e, hint);
    throw;
  }
}

}  // namespace kovex
