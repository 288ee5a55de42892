// The runtime's uniform generator: single-precision draws in [0, 1) from a
// 24-bit linear congruential sequence. Without seeding it runs its fixed
// default sequence; Randomize seeds it from the clock.
#pragma once

#include <cstdint>

namespace kovex {

// The next draw, in [0, 1).
float Rnd();
// Seed from the system clock.
void Randomize();
// Seed from a given number (tests, reproducible runs).
void Randomize(double seed);
// Back to the unseeded default sequence.
void ResetRnd();

}  // namespace kovex
