#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

namespace norv {

// An owned, counted array that stages vertex data and holds model streams.
// Copies are deep: streams are copied into maps and from one model to another,
// and a shared pointer would be freed twice.
template <class T>
class SimpleArray {
public:
    SimpleArray() = default;

    // count value-initialised elements
    explicit SimpleArray(std::size_t count)
        : count_(count), data_(count == 0 ? nullptr : new T[count]())
    {
    }

    SimpleArray(const SimpleArray& other)
        : count_(other.count_), data_(other.count_ == 0 ? nullptr : new T[other.count_])
    {
        std::copy_n(other.data_, count_, data_);
    }

    SimpleArray(SimpleArray&& other) noexcept
        : count_(std::exchange(other.count_, 0)), data_(std::exchange(other.data_, nullptr))
    {
    }

    // By value: the copy is made before anything is freed, so self-assignment
    // and a failed allocation leave this array as it was.
    SimpleArray& operator=(SimpleArray other) noexcept
    {
        std::swap(count_, other.count_);
        std::swap(data_, other.data_);
        return *this;
    }

    virtual ~SimpleArray() { delete[] data_; }

    std::size_t count() const { return count_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    std::size_t count_ = 0;
    T* data_ = nullptr;
};

} // namespace norv
