#pragma once
// The one random generator of the game. Every random choice goes through it, so a run started
// with the same seed and fed the same input repeats exactly. The mapping from the generator's
// bits to ranges is our own, so it does not depend on the standard library's distributions.

#include <cstdint>
#include <random>

namespace vt {

// The generator's exact state: its seed and how many draws were made since. (A replay starts
// its generator there.)
struct RandomState {
  uint32_t seed = 1;
  uint64_t draws = 0;
};

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed), seed_(seed) {}

  void Seed(uint32_t seed) {
    gen_.seed(seed);
    seed_ = seed;
    draws_ = 0;
  }
  uint32_t seed() const { return seed_; }

  RandomState state() const { return {seed_, draws_}; }
  // Seeds the generator and draws `draws` times.
  void Restore(const RandomState& s) {
    Seed(s.seed);
    gen_.discard(s.draws);
    draws_ = s.draws;
  }

  // Uniform integer in [min, max); gives min when the range is empty.
  int Range(int min, int max);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  uint32_t NextBits() {
    ++draws_;
    return static_cast<uint32_t>(gen_());
  }

 private:
  std::mt19937 gen_;
  uint32_t seed_;
  uint64_t draws_ = 0;
};

}  // namespace vt
