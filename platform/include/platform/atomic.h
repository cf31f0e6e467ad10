#pragma once
// Interlocked counters: the engine's only lock-free primitive (reference counts).

#include <atomic>
#include <cstdint>

namespace norv::platform {

// Both return the new value, as the Windows calls they stand in for do.
inline std::int32_t interlocked_increment(std::int32_t* count)
{
    return std::atomic_ref<std::int32_t>(*count).fetch_add(1, std::memory_order_acq_rel) + 1;
}

inline std::int32_t interlocked_decrement(std::int32_t* count)
{
    return std::atomic_ref<std::int32_t>(*count).fetch_sub(1, std::memory_order_acq_rel) - 1;
}

} // namespace norv::platform
