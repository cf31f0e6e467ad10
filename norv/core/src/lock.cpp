/*
 * Forwards every call to a platform recursive mutex held behind a pointer, so the thread that owns
 * it may lock again and must unlock as many times.
 */
#include "norv/core/lock.h"

#include "platform/thread.h"

namespace norv {

struct CriticalSection::Rep {
    platform::RecursiveMutex mutex;
};

CriticalSection::CriticalSection() : rep_(std::make_unique<Rep>()) {}

CriticalSection::~CriticalSection() = default;

void CriticalSection::lock()
{
    rep_->mutex.lock();
}

void CriticalSection::unlock()
{
    rep_->mutex.unlock();
}

bool CriticalSection::try_lock()
{
    return rep_->mutex.try_lock();
}

} // namespace norv
