#include "foundation/random.h"

#include <chrono>
#include <cstring>

namespace kovex {

namespace {

constexpr uint32_t kMask = 0xFFFFFF;
constexpr uint32_t kDefaultSeed = 0x50000;

uint32_t& State() {
  static uint32_t state = kDefaultSeed;
  return state;
}

// The seed that Randomize() uses instead of the clock while a FixedRandomize lives.
bool fixed_set = false;
double fixed_seed = 0;
// Set by HoldSeed: a reseeding from the clock leaves the sequence as it is.
bool held = false;

}  // namespace

float Rnd() {
  uint32_t& x = State();
  x = (x * 0x43FD43FDu + 0xC39EC3u) & kMask;
  return static_cast<float>(x) / 16777216.0f;
}

void Randomize(double seed) {
  // The seed's bits folded into the 24-bit state.
  uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  State() = static_cast<uint32_t>(bits ^ (bits >> 24) ^ (bits >> 48)) & kMask;
}

void Randomize() {
  if (held) return;
  if (fixed_set) {
    Randomize(fixed_seed);
    return;
  }
  auto now = std::chrono::system_clock::now().time_since_epoch();
  double secs =
      static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) / 1e6;
  Randomize(secs);
}

void ResetRnd() {
  State() = kDefaultSeed;
  held = false;
}

void HoldSeed(double seed) {
  Randomize(seed);
  held = true;
}

FixedRandomize::FixedRandomize(double seed) : saved_set_(fixed_set), saved_seed_(fixed_seed) {
  fixed_set = true;
  fixed_seed = seed;
}

FixedRandomize::~FixedRandomize() {
  fixed_set = saved_set_;
  fixed_seed = saved_seed_;
}

}  // namespace kovex
