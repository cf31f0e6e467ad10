#pragma once
// The reference count every object of the device shares: the last Release
// deletes the object, whichever of its interfaces it came through.

#include <atomic>
#include <cstdint>

namespace norv::platform::dsound {

template <class... Interfaces>
class Counted : public Interfaces... {
public:
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override
    {
        const std::uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    Counted() = default;
    virtual ~Counted() = default;

private:
    std::atomic<std::uint32_t> references_{1};
};

} // namespace norv::platform::dsound
