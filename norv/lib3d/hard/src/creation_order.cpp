/*
 * Hands out increasing numbers from 1, distinct even across threads, since the increment is
 * atomic.
 */
#include "norv/lib3d/hard/creation_order.h"

#include <atomic>

namespace norv::lib3d::hard {

std::uint64_t next_creation_order()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace norv::lib3d::hard
