#pragma once
// A seedable pseudo-random source. Every random choice of the engine and the game goes through
// the process-wide source, so a run with the same seed makes the same choices on every machine.

#include <cstdint>

namespace stage {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { seed_(seed); }
    void seed(uint64_t value) { seed_(value); }

    uint32_t nextU32();
    // [0, 1)
    double nextDouble() { return (nextU32() >> 5) * (1.0 / 134217728.0); }
    // [lo, hi)
    float uniform(float lo, float hi) { return lo + static_cast<float>(nextDouble()) * (hi - lo); }
    // [-1, 1)
    float minus1To1() { return uniform(-1.0f, 1.0f); }
    // [lo, hi] for integers, lo <= hi
    int range(int lo, int hi);

    // The process-wide source.
    static Random& global();

private:
    void seed_(uint64_t value);
    uint64_t _state = 0;
    uint64_t _increment = 0;
};

// The largest value rand() returns.
constexpr int kRandMax = 0x7fffffff;
// The process-wide source as the C library's rand() and srand(): the game calls these.
int rand();
void srand(uint64_t seed);

}  // namespace stage
