#pragma once
// The largest single operator new request of the program while a watch is
// on, so a test can tell that a size a file only states is never taken.
// Replaces the global operator new and delete: include it in one source of
// a test program only.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace norv::testing_support {

inline std::atomic<bool> watching_allocations{false};
inline std::atomic<std::size_t> largest_allocation{0};

inline void* watched_allocate(std::size_t size)
{
    if (watching_allocations.load(std::memory_order_relaxed)) {
        std::size_t largest = largest_allocation.load(std::memory_order_relaxed);
        while (size > largest && !largest_allocation.compare_exchange_weak(largest, size)) {
        }
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// The largest single allocation while the call runs.
template <class Call>
std::size_t largest_allocation_during(Call&& call)
{
    largest_allocation = 0;
    watching_allocations = true;
    call();
    watching_allocations = false;
    return largest_allocation.load();
}

} // namespace norv::testing_support

void* operator new(std::size_t size)
{
    return norv::testing_support::watched_allocate(size);
}

void* operator new[](std::size_t size)
{
    return norv::testing_support::watched_allocate(size);
}

// The standard library's temporary buffers (stable sorts) come from here;
// left to the sanitizer's own they would be freed by the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return norv::testing_support::watched_allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, nothrow);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
