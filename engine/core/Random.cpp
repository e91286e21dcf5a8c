/*
 * Turns a seed into a repeatable sequence; every draw steps the state through nextU32, so an extra
 * draw shifts all later ones.
 */
#include "core/Random.h"

namespace stage {

// PCG32 (O'Neill): small state, good statistics, identical output on every platform.
void Random::seed_(uint64_t value)
{
    _state = 0;
    // The increment must be odd for the full period.
    _increment = (value << 1u) | 1u;
    nextU32();
    _state += value;
    nextU32();
}

uint32_t Random::nextU32()
{
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; shifting by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::range(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    // In 64 bits the full int range gives 2^32, not 0.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return lo + static_cast<int>(nextU32() % span);
}

Random& Random::global()
{
    static Random source;
    return source;
}

int rand() { return static_cast<int>(Random::global().nextU32() >> 1); }
void srand(uint64_t seed) { Random::global().seed(seed); }

}  // namespace stage
