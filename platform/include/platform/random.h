#pragma once
// The engine's random generator: the 15-bit linear congruential generator of the
// original runtime (state * 214013 + 2531011, bits 16 to 30), so every
// rand() / 32767 in the game lies in [0, 1]. Each thread has its own state,
// starting as if seeded with 1.

#include <cstdint>

namespace norv::platform {

inline constexpr int rand15_max = 32767;

void srand15(std::uint32_t seed);
int rand15();

} // namespace norv::platform
