/*
 * Produces 15-bit pseudo-random numbers from a linear congruential state that each thread keeps
 * for itself.
 */
#include "platform/random.h"

namespace norv::platform {

namespace {
thread_local std::uint32_t state = 1;
}

void srand15(std::uint32_t seed)
{
    state = seed;
}

int rand15()
{
    // Unsigned wrap-around serves as the modulus. State 1 becomes 2745024, which gives 41.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

} // namespace norv::platform
