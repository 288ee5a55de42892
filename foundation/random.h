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
// Seeds from the given number and holds the sequence: from then on Randomize()
// leaves the generator as it is, so that code which reseeds itself from the
// clock draws the sequence of that seed (the command's --seed). ResetRnd
// releases the hold.
void HoldSeed(double seed);

// Tests: while a guard lives, Randomize() seeds from the given number instead
// of the clock, so that code which seeds itself draws a known sequence.
class FixedRandomize {
 public:
  explicit FixedRandomize(double seed);
  ~FixedRandomize();
  FixedRandomize(const FixedRandomize&) = delete;
  FixedRandomize& operator=(const FixedRandomize&) = delete;

 private:
  bool saved_set_;
  double saved_seed_;
};

}  // namespace kovex
