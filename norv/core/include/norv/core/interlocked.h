#pragma once
// Interlocked counters: the only lock-free primitive the engine uses (string
// and representation reference counts).

#include <cstdint>

#include "platform/atomic.h"

namespace norv {

// Both return the new value.
inline std::int32_t interlocked_increment(std::int32_t* count)
{
    return platform::interlocked_increment(count);
}

inline std::int32_t interlocked_decrement(std::int32_t* count)
{
    return platform::interlocked_decrement(count);
}

} // namespace norv
